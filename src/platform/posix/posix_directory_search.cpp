#include "platform/posix/posix_directory_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

#include "names/folded_name_order.h"
#include "names/wildcard_mask.h"
#include "platform/huge_page_allocator.h"

namespace sorvane {

namespace {

int System_stat_at(int folder, const char* name, struct stat* status, int flags) {
  return ::fstatat(folder, name, status, flags);
}

struct Folder_closer {
  void operator()(DIR* folder) const { ::closedir(folder); }
};
using Open_folder = std::unique_ptr<DIR, Folder_closer>;

struct Pattern_parts {
  std::string folder;
  std::string_view mask;
};

// "/music/*.mp3" reads "/music"; "/*.*" and "//*.*" read "/"; a bare mask reads the current
// folder, as a relative pattern would.
Pattern_parts Split_pattern(std::string_view pattern) {
  const std::size_t last = pattern.rfind(Path_separator);
  if (last == std::string_view::npos) return {".", pattern};
  const std::string_view mask = pattern.substr(last + 1);
  if (last == 0) return {"/", mask};
  return {std::string(pattern.substr(0, last)), mask};
}

bool Is_dot_or_dot_dot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Converting to local time looks up the zone's rules for every call; the entries of a folder
// mostly fall on a few days. So the local day of the last conversion is kept, and a time within
// it is split into hours, minutes and seconds by arithmetic alone. A day is kept only when its
// midnight and its last second both convert as a day without a change of offset would, so a
// day on which the clocks change is converted second by second as before.
class Local_time_converter {
 public:
  Search_result::Packed_time Convert(std::time_t when) {
    // localtime_r need not look at TZ again by itself.
    if (!tz_set_) {
      ::tzset();
      tz_set_ = true;
    }
    if (have_day_ && when >= day_start_ && when - day_start_ < Seconds_per_day) {
      const auto seconds = static_cast<int>(when - day_start_);
      Local_date_time value = day_;
      value.hour = seconds / 3600;
      value.minute = seconds / 60 % 60;
      value.second = seconds % 60;
      return Search_result::Pack(value);
    }
    std::tm local{};
    if (::localtime_r(&when, &local) == nullptr) return Search_result::Pack({});
    const Local_date_time value{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                local.tm_hour,        local.tm_min,     local.tm_sec};
    Keep_day_of(when, local);
    return Search_result::Pack(value);
  }

 private:
  static constexpr std::time_t Seconds_per_day = 86400;

  void Keep_day_of(std::time_t when, const std::tm& local) {
    have_day_ = false;
    const std::time_t start = when - (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
    const std::time_t last = start + Seconds_per_day - 1;
    std::tm at_start{};
    std::tm at_last{};
    if (::localtime_r(&start, &at_start) == nullptr || ::localtime_r(&last, &at_last) == nullptr) {
      return;
    }
    const auto same_day = [&local](const std::tm& other) {
      return other.tm_year == local.tm_year && other.tm_yday == local.tm_yday;
    };
    if (!same_day(at_start) || !same_day(at_last) || at_start.tm_gmtoff != at_last.tm_gmtoff ||
        at_start.tm_hour != 0 || at_start.tm_min != 0 || at_start.tm_sec != 0 ||
        at_last.tm_hour != 23 || at_last.tm_min != 59 || at_last.tm_sec != 59) {
      return;
    }
    day_ = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, 0, 0, 0};
    day_start_ = start;
    have_day_ = true;
  }

  bool tz_set_ = false;
  bool have_day_ = false;
  std::time_t day_start_ = 0;
  Local_date_time day_{};
};

const Search_result::Packed_time No_time = Search_result::Pack({});

// Size and time of one entry, kept only when the search was asked for them.
using Entry_details_read = Search_result::Details;

// What a result points into: the names' buffer and the entries in order.
struct Sorted_entries_storage {
  Folded_name_order::Text text;
  std::vector<Search_result::Record, Huge_page_allocator<Search_result::Record>> records;
  std::vector<Entry_details_read, Huge_page_allocator<Entry_details_read>> details;
};

class Entry_collector {
 public:
  Entry_collector(int folder, Stat_at_function stat_at, Search_filter filter, Entry_details details)
      : folder_(folder), stat_at_(stat_at), filter_(filter), details_(details) {}

  void Reserve(std::size_t entries, std::size_t name_bytes);
  void Add(const dirent& entry);
  void Read_all_details();
  Search_result Sorted_entries();

 private:
  std::uint32_t Folder_bit_from_type(const dirent& entry) const;
  std::uint32_t Read_details(const char* name, unsigned char type, Entry_details_read& read);

  int folder_;
  Stat_at_function stat_at_;
  Search_filter filter_;
  Entry_details details_;
  Local_time_converter local_time_;
  Folded_name_order names_;
  std::vector<std::uint8_t, Huge_page_allocator<std::uint8_t>> attributes_;  // by the names' index
  // By the names' index, with details only.
  std::vector<Entry_details_read, Huge_page_allocator<Entry_details_read>> details_read_;
  std::vector<unsigned char, Huge_page_allocator<unsigned char>> types_;  // with details only
};

void Entry_collector::Reserve(std::size_t entries, std::size_t name_bytes) {
  names_.Reserve(entries, name_bytes);
  attributes_.reserve(entries);
  if (details_ == Entry_details::Size_and_time) {
    details_read_.reserve(entries);
    types_.reserve(entries);
  }
}

void Entry_collector::Add(const dirent& entry) {
  const char* name = entry.d_name;
  const bool hidden = name[0] == '.' && !Is_dot_or_dot_dot(name);
  if (hidden && filter_ == Search_filter::Not_hidden_entries) return;

  std::uint32_t attributes = hidden ? Attribute_hidden : 0;
  if (details_ == Entry_details::Size_and_time) {
    types_.push_back(entry.d_type);  // the details come later, in Read_all_details
  } else {
    attributes |= Folder_bit_from_type(entry);
  }
  names_.Add(name);
  attributes_.push_back(static_cast<std::uint8_t>(attributes));
}

// Sizes and times are read in a pass of their own once every name is in: one stat after
// another keeps the kernel's path through them warm in the caches, where the work on each name
// in between pushed it out (some 6% of a listing with dates of 100,000 files).
void Entry_collector::Read_all_details() {
  if (details_ != Entry_details::Size_and_time) return;
  details_read_.resize(attributes_.size());
  std::string name;  // the names' buffer holds no terminating zeros
  for (std::uint32_t index = 0; index < attributes_.size(); ++index) {
    name.assign(names_.Name_of_index(index));
    details_read_[index] = Entry_details_read{0, No_time};
    attributes_[index] |=
        static_cast<std::uint8_t>(Read_details(name.c_str(), types_[index], details_read_[index]));
  }
}

std::uint32_t Entry_collector::Folder_bit_from_type(const dirent& entry) const {
  if (entry.d_type == DT_DIR) return Attribute_folder;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return 0;
  struct stat status;
  if (stat_at_(folder_, entry.d_name, &status, 0) != 0) return 0;
  return S_ISDIR(status.st_mode) ? Attribute_folder : 0;
}

// A link shows what it points to; a dangling one shows itself. An entry that vanished since
// readdir named it is still listed, with no size and no time, rather than ending the search.
std::uint32_t Entry_collector::Read_details(const char* name, unsigned char type,
                                            Entry_details_read& read) {
  struct stat status;
  if (stat_at_(folder_, name, &status, 0) != 0 &&
      stat_at_(folder_, name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
    return type == DT_DIR ? Attribute_folder : 0;
  }
  read.last_write = local_time_.Convert(status.st_mtim.tv_sec);
  if (S_ISDIR(status.st_mode)) return Attribute_folder;
  read.size = static_cast<std::int64_t>(status.st_size);
  return 0;
}

// The result points into the names' own buffer: only the small records are put in order.
Search_result Entry_collector::Sorted_entries() {
  names_.Sort();
  const std::size_t count = names_.Size();
  auto storage = std::make_shared<Sorted_entries_storage>();
  auto& records = storage->records;
  auto& details = storage->details;
  records.resize(count);
  details.resize(details_read_.empty() ? 0 : count);
  for (std::size_t position = 0; position < count; ++position) {
    const std::uint32_t index = names_.Index_at(position);
    records[position] = {names_.Name_offset_at(position),
                         static_cast<std::uint16_t>(names_.Name_at(position).size()),
                         attributes_[index]};
    if (!details.empty()) details[position] = details_read_[index];
  }
  storage->text = names_.Release_text();
  const char* text = storage->text.data();
  return Search_result(storage, text, records, details);
}

// The folder's own size hints at how many entries it holds (ext4 spends some 16 to 40 bytes on
// each): reserving once spares the copies of growing by doubling. A wrong guess costs little.
void Reserve_for_folder(int folder, Entry_collector& collector) {
  struct stat status;
  if (::fstat(folder, &status) != 0 || status.st_size <= 0) return;
  constexpr std::size_t Most_reserved = std::size_t{1} << 22;
  const auto size = static_cast<std::size_t>(status.st_size);
  collector.Reserve(std::min(size / 16, Most_reserved), std::min(size, Most_reserved * 32));
}

}  // namespace

Posix_directory_search::Posix_directory_search() : stat_at_(&System_stat_at) {}

Search_result Posix_directory_search::Search(std::string_view pattern, Search_filter filter,
                                             Entry_details details) {
  const Pattern_parts parts = Split_pattern(pattern);
  const Wildcard_mask mask(parts.mask);
  if (mask.Matches_no_name()) return {};
  const Open_folder folder(::opendir(parts.folder.c_str()));
  if (!folder) return {};

  Entry_collector collector(::dirfd(folder.get()), stat_at_, filter, details);
  Reserve_for_folder(::dirfd(folder.get()), collector);
  const bool every_name = mask.Matches_every_name();
  // A read error part way through keeps what was read: the entries seen are real.
  while (const dirent* entry = ::readdir(folder.get())) {
    if (every_name || mask.Matches(entry->d_name)) collector.Add(*entry);
  }
  collector.Read_all_details();
  return collector.Sorted_entries();
}

}  // namespace sorvane
