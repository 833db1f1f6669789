#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sorvane::bench {

// What a program that simply asks TagLib gets: the audio properties' length in milliseconds,
// 0 included, or nothing when TagLib cannot open the file.
std::optional<std::int64_t> Bare_taglib_length_ms(const std::string& path);

}  // namespace sorvane::bench
