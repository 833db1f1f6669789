#include "platform/posix/posix_directory_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <string>

#include "names/wildcard_mask.h"
#include "parallel/in_order.h"
#include "platform/found_entries.h"
#include "platform/local_day_cache.h"
#include "platform/posix/error_codes.h"
#include "platform/posix/folder_descriptor.h"

namespace sorvane {

namespace {

struct Folder_stream_closer {
  void operator()(DIR* stream) const { ::closedir(stream); }
};
using Folder_stream = std::unique_ptr<DIR, Folder_stream_closer>;

bool Is_dot_or_dot_dot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Local time from the zone's rules that TZ names (or /etc/localtime), with the offset that held
// on the file's date.
class Local_time_converter {
 public:
  Search_result::Packed_time Convert(std::time_t when) {
    // localtime_r need not look at TZ again by itself.
    if (!tz_set_) {
      ::tzset();
      tz_set_ = true;
    }
    int utc_offset_minutes = 0;
    const auto local = days_.Convert(when, &Local_time_of, utc_offset_minutes);
    return Search_result::Pack(local, utc_offset_minutes);
  }

 private:
  static bool Local_time_of(std::int64_t seconds, Local_date_time& local, int& utc_offset_minutes) {
    const auto when = static_cast<std::time_t>(seconds);
    std::tm fields{};
    if (::localtime_r(&when, &fields) == nullptr) return false;
    local = {fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday,
             fields.tm_hour,        fields.tm_min,     fields.tm_sec};
    utc_offset_minutes = static_cast<int>(fields.tm_gmtoff / 60);
    return true;
  }

  bool tz_set_ = false;
  Local_day_cache days_;
};

class Entry_collector {
 public:
  Entry_collector(const std::string& folder_path, int folder, const System_calls& calls,
                  Search_filter filter, Entry_details details)
      : folder_path_(folder_path),
        folder_(folder),
        calls_(calls),
        filter_(filter),
        details_(details),
        entries_(details) {}

  void Reserve(std::size_t entries, std::size_t name_bytes) {
    entries_.Reserve(entries, name_bytes);
  }
  void Add(const dirent& entry);
  void Read_all_details(Thread_pool& pool, unsigned reads_in_flight);
  Search_result Sorted_entries();

 private:
  std::uint32_t Type_bits(const dirent& entry) const;
  std::uint32_t Folder_bit_of_target(const char* name) const;
  void Read_details(std::uint32_t index, const char* name, int& error,
                    Local_time_converter& local_time);
  void Read_details_of(std::uint32_t first, std::uint32_t end);

  const std::string& folder_path_;
  int folder_;
  const System_calls& calls_;
  Search_filter filter_;
  Entry_details details_;
  Found_entries entries_;
  // With details, by index: whether readdir said the entry is a folder, which is all that is
  // known of one whose details cannot be read.
  std::vector<bool> folder_by_type_;
  // The entries whose details could not be read, by index, with their errno.
  std::vector<std::pair<std::uint32_t, int>> unreadable_;
  std::mutex unreadable_mutex_;
};

void Entry_collector::Add(const dirent& entry) {
  const char* name = entry.d_name;
  const bool hidden = name[0] == '.' && !Is_dot_or_dot_dot(name);
  if (hidden && filter_ == Search_filter::Not_hidden_entries) return;

  std::uint32_t attributes = hidden ? Attribute_hidden : 0;
  // With details, the folder bit comes with them, in Read_all_details.
  if (details_ == Entry_details::Names_only) {
    attributes |= Type_bits(entry);
  } else {
    if (entry.d_type == DT_LNK) attributes |= Attribute_link;
    folder_by_type_.push_back(entry.d_type == DT_DIR);
  }
  entries_.Add(name, static_cast<std::uint8_t>(attributes));
}

// Sizes and times are read in a pass of their own once every name is in: one stat after
// another keeps the kernel's path through them warm in the caches, where the work on each name
// in between pushed it out (some 6% of a listing with dates of 100,000 files). The pass is cut
// into runs of entries that several threads take in turn: on a share each stat waits on a round
// trip, and even on a local disk two cores stat nearly twice as fast as one.
void Entry_collector::Read_all_details(Thread_pool& pool, unsigned reads_in_flight) {
  if (details_ != Entry_details::Size_and_time) return;
  const auto count = static_cast<std::uint32_t>(entries_.Size());
  entries_.Make_room_for_details();
  // Runs long enough that a thread's turn costs little beside its stats, short enough that
  // every thread gets some.
  const std::uint32_t run =
      std::clamp<std::uint32_t>(count / (reads_in_flight * 4), 1, reads_in_flight > 4 ? 16 : 512);
  const std::uint32_t runs = (count + run - 1) / run;
  if (runs <= 1 || reads_in_flight <= 1) {
    Read_details_of(0, count);
    return;
  }
  For_each_index(pool, runs, reads_in_flight, [this, run, count](std::size_t index) {
    const auto first = static_cast<std::uint32_t>(index) * run;
    Read_details_of(first, std::min(count, first + run));
  });
}

void Entry_collector::Read_details_of(std::uint32_t first, std::uint32_t end) {
  Local_time_converter local_time;
  std::vector<std::pair<std::uint32_t, int>> unreadable;
  std::string name;  // the names' buffer holds no terminating zeros
  for (std::uint32_t index = first; index < end; ++index) {
    name.assign(entries_.Name(index));
    int error = 0;
    Read_details(index, name.c_str(), error, local_time);
    if (error != 0) unreadable.emplace_back(index, error);
  }
  if (unreadable.empty()) return;
  const std::lock_guard lock(unreadable_mutex_);
  unreadable_.insert(unreadable_.end(), unreadable.begin(), unreadable.end());
}

// The folder and link bits, from the type that readdir gives where it gives one. Names only
// promise no details: an entry that cannot be asked about is taken for a file.
std::uint32_t Entry_collector::Type_bits(const dirent& entry) const {
  if (entry.d_type == DT_DIR) return Attribute_folder;
  if (entry.d_type == DT_LNK) return Attribute_link | Folder_bit_of_target(entry.d_name);
  if (entry.d_type != DT_UNKNOWN) return 0;
  struct stat status;
  if (calls_.stat_at(folder_, entry.d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) return 0;
  if (S_ISLNK(status.st_mode)) return Attribute_link | Folder_bit_of_target(entry.d_name);
  return S_ISDIR(status.st_mode) ? Attribute_folder : 0;
}

// A link has the folder bit when it leads to a folder.
std::uint32_t Entry_collector::Folder_bit_of_target(const char* name) const {
  struct stat status;
  if (calls_.stat_at(folder_, name, &status, 0) != 0) return 0;
  return S_ISDIR(status.st_mode) ? Attribute_folder : 0;
}

// A link shows what it points to; a dangling one, or one that leads nowhere readable, shows
// itself. An entry that vanished since readdir named it is left out. Any other failure (a
// folder that may be read but not searched refuses every stat) leaves the entry without its
// details, a folder where readdir said so, and is kept in `error` for the result to tell.
void Entry_collector::Read_details(std::uint32_t index, const char* name, int& error,
                                   Local_time_converter& local_time) {
  struct stat status;
  if (calls_.stat_at(folder_, name, &status, 0) != 0 &&
      calls_.stat_at(folder_, name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) {
      entries_.Leave_out(index);
    } else {
      error = errno;
      entries_.Add_attributes(
          index, static_cast<std::uint8_t>(Attribute_details_unknown |
                                           (folder_by_type_[index] ? Attribute_folder : 0)));
    }
    return;
  }
  Search_result::Details& details = entries_.Details(index);
  details.last_write = local_time.Convert(status.st_mtim.tv_sec);
  if (S_ISDIR(status.st_mode)) {
    entries_.Add_attributes(index, Attribute_folder);
  } else {
    details.size = static_cast<std::int64_t>(status.st_size);
  }
}

Search_result Entry_collector::Sorted_entries() {
  if (unreadable_.empty()) return entries_.Sorted_result();
  std::vector<std::uint32_t> indices;
  for (const auto& [index, error] : unreadable_) indices.push_back(index);
  std::vector<std::size_t> positions;
  Search_result result = entries_.Sorted_result(indices, positions);
  std::vector<Search_result::Unreadable_details> failures;
  failures.reserve(positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) {
    std::string path = folder_path_;
    path += '/';
    path.append(result[positions[i]].name);
    failures.push_back({positions[i], Error_of_errno(unreadable_[i].second, std::move(path))});
  }
  std::sort(failures.begin(), failures.end(),
            [](const auto& a, const auto& b) { return a.position < b.position; });
  result.Set_details_not_read(std::move(failures));
  return result;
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

Search_result Posix_directory_search::Search(std::string_view folder, std::string_view mask,
                                             Search_filter filter, Entry_details details) {
  return Search_folder(folder, Folder_link::Followed, mask, filter, details, nullptr);
}

Folders_to_walk Posix_directory_search::Sub_folders_to_walk(std::string_view folder) {
  Folders_to_walk below;
  Search_folder(folder, Folder_link::Followed, "", Search_filter::Not_hidden_entries,
                Entry_details::Names_only, &below);
  return below;
}

Walked_entries Posix_directory_search::Walk_folder(std::string_view folder, Folder_link link,
                                                   std::string_view mask, Search_filter filter,
                                                   Entry_details details) {
  Walked_entries walked;
  walked.entries = Search_folder(folder, link, mask, filter, details, &walked.below);
  return walked;
}

std::unique_ptr<Search_run> Posix_directory_search::Begin_run() {
  return folders_->Begin_run();
}

// The entries and, for a walk, the sub-folders it enters, from one reading of the folder. The
// identity is read from the descriptor the search opens: what was read is what lies there, bind
// mounts and all, however the path led to it.
Search_result Posix_directory_search::Search_folder(std::string_view folder, Folder_link link,
                                                    std::string_view mask, Search_filter filter,
                                                    Entry_details details, Folders_to_walk* below) {
  const std::string folder_path(folder);
  // The folder is opened first, whatever the mask: a folder that cannot be read is a failure
  // even where the mask would have matched nothing in it.
  Unique_descriptor descriptor = folders_->Open(folder_path, link);
  if (below != nullptr) {
    struct stat status;
    if (calls_.stat_at(descriptor.Get(), "", &status, AT_EMPTY_PATH) != 0) {
      Throw_errno(errno, folder_path);
    }
    below->identity = Folder_identity{static_cast<std::uint64_t>(status.st_dev),
                                      static_cast<std::uint64_t>(status.st_ino)};
  }
  const Wildcard_mask compiled_mask(mask);
  if (compiled_mask.Matches_no_name() && below == nullptr) return {};
  const int folder_fd = descriptor.Get();
  const Folder_stream stream(calls_.open_folder_stream(folder_fd));
  if (!stream) Throw_errno(errno, folder_path);
  descriptor.Release();  // the stream owns it now

  struct statfs file_system;
  const bool file_system_known = calls_.stat_file_system(folder_fd, &file_system) == 0;
  const bool remote = file_system_known && Is_remote_file_system(file_system);
  Entry_collector collector(folder_path, folder_fd, calls_, filter, details);
  // The folders a walk enters: never a link, a hidden folder or one whose name begins with a
  // dot, so only folders and entries of unknown type are asked about.
  Entry_collector walked(folder_path, folder_fd, calls_, Search_filter::Not_hidden_entries,
                         Entry_details::Names_only);
  // On a share the folder's size would cost a round trip of its own, for a mere hint.
  if (!remote) Reserve_for_folder(folder_fd, collector);
  const bool no_name = compiled_mask.Matches_no_name();
  const bool every_name = compiled_mask.Matches_every_name();
  for (;;) {
    errno = 0;
    const dirent* entry = calls_.read_folder(stream.get());
    if (entry == nullptr) {
      // A folder that fails part way must not pass for one that holds fewer entries.
      if (errno != 0) Throw_errno(errno, folder_path);
      break;
    }
    if (!no_name && (every_name || compiled_mask.Matches(entry->d_name))) collector.Add(*entry);
    if (below != nullptr && entry->d_name[0] != '.' &&
        (entry->d_type == DT_DIR || entry->d_type == DT_UNKNOWN)) {
      walked.Add(*entry);
    }
  }
  if (below != nullptr) {
    below->names = Folders_to_walk_among(walked.Sorted_entries()).names;
  }
  const unsigned reads_in_flight =
      std::min(most_reads_in_flight_,
               file_system_known ? Reads_in_flight(file_system) : Local_reads_in_flight());
  collector.Read_all_details(pool_, reads_in_flight);
  auto entries = collector.Sorted_entries();
  entries.Set_reads_in_flight(reads_in_flight);
  return entries;
}

}  // namespace sorvane
