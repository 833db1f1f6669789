// Feeds arbitrary bytes to the ASF length reader.

#include <cstddef>
#include <cstdint>

#include "tracks/asf_length.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sorvane::Memory_byte_source source({data, size});
  (void)sorvane::Asf_length_ms(source);
  return 0;
}
