// Feeds arbitrary bytes to the whole track-length reader: the format is told by the content,
// so every reader is reached from the same input.

#include <cstddef>
#include <cstdint>

#include "tracks/track_length_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sorvane::Memory_byte_source source({data, size});
  (void)sorvane::Track_length_ms(source);
  return 0;
}
