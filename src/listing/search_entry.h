#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sorvane {

inline constexpr std::uint32_t Attribute_hidden = 0x02;
inline constexpr std::uint32_t Attribute_system = 0x04;
inline constexpr std::uint32_t Attribute_folder = 0x10;
// A symbolic link (on Windows, a symbolic link or a junction). With the folder bit it is a link
// to a folder, which a walk down a tree lists but does not enter. A search for names only always
// tells it; one with details may not, on a file system whose folders give no entry types.
inline constexpr std::uint32_t Attribute_link = 0x40;
// An entry whose size and last-write time could not be read, in a search that was asked for
// them (a folder that may be read but not searched): it is listed without them, and the search
// tells why (Search_result::Unreadable_details).
inline constexpr std::uint32_t Attribute_details_unknown = 0x08;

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

// The years whose dates a listing shows: every date text writes its year in at most four
// digits and without a sign (an ISO 8601 date, a short date such as "dd/MM/yyyy"). A time
// outside them (a file time of 2^62 seconds, which a tmpfs keeps; one set before year 1) or one
// the system cannot convert to local time is no date at all, shown as an entry without a date,
// never as another date.
inline constexpr int First_shown_year = 1;
inline constexpr int Last_shown_year = 9999;

// The date as a listing holds it: `when` when its year can be shown, else none.
inline std::optional<Local_date_time> Shown_date(const std::optional<Local_date_time>& when) {
  if (!when || when->year < First_shown_year || when->year > Last_shown_year) return std::nullopt;
  return when;
}

// One entry of a directory search, holding its own name: what a made-up folder is made of.
// The runs read the packed form, Search_result.
struct Search_entry {
  std::string name;
  std::uint32_t attributes = 0;
  // Size in bytes and last-write time: filled only when the search was asked for details. No
  // last-write time where the listings could not show it (see Shown_date).
  std::int64_t size = 0;
  std::optional<Local_date_time> last_write{};
  // How far local time was ahead of UTC at the last-write time, in minutes (60 in a Paris
  // winter, 120 in its summer): what makes the local time a moment.
  int utc_offset_minutes = 0;

  bool Is_folder() const { return (attributes & Attribute_folder) != 0; }
  bool Is_hidden_or_system() const {
    return (attributes & (Attribute_hidden | Attribute_system)) != 0;
  }
  bool Is_link() const { return (attributes & Attribute_link) != 0; }
  bool Details_unknown() const { return (attributes & Attribute_details_unknown) != 0; }
};

}  // namespace sorvane
