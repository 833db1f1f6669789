// Feeds arbitrary bytes to the ADTS AAC reader.

#include <cstddef>
#include <cstdint>

#include "tracks/adts_length.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sorvane::Memory_byte_source source({data, size});
  (void)sorvane::Adts_length_ms(source);
  return 0;
}
