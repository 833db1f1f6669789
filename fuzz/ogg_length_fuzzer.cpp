// Feeds arbitrary bytes to the Ogg (Vorbis, Opus, FLAC) reader.

#include <cstddef>
#include <cstdint>

#include "tracks/ogg_length.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sorvane::Memory_byte_source source({data, size});
  (void)sorvane::Ogg_length_ms(source);
  return 0;
}
