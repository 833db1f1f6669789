// Feeds arbitrary bytes to the MP4/M4A reader.

#include <cstddef>
#include <cstdint>

#include "tracks/mp4_length.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sorvane::Memory_byte_source source({data, size});
  (void)sorvane::Mp4_length_ms(source);
  return 0;
}
