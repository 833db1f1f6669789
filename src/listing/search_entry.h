#pragma once

#include <cstdint>
#include <string>

namespace sorvane {

inline constexpr std::uint32_t Attribute_hidden = 0x02;
inline constexpr std::uint32_t Attribute_system = 0x04;
inline constexpr std::uint32_t Attribute_folder = 0x10;

// A moment in local time, as the directory search reports a last-write time.
struct Local_date_time {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;   // 0..23
  int minute = 0;
  int second = 0;

  friend bool operator==(const Local_date_time&, const Local_date_time&) = default;
};

// One entry of a directory search, holding its own name: what a made-up folder is made of.
// The runs read the packed form, Search_result.
struct Search_entry {
  std::string name;
  std::uint32_t attributes = 0;
  // Size in bytes and last-write time: filled only when the search was asked for details.
  std::int64_t size = 0;
  Local_date_time last_write{};

  bool Is_folder() const { return (attributes & Attribute_folder) != 0; }
  bool Is_hidden_or_system() const {
    return (attributes & (Attribute_hidden | Attribute_system)) != 0;
  }
};

}  // namespace sorvane
