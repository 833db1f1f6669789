#include "platform/posix/folder_descriptor_cache.h"

#include <fcntl.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>

#include "platform/posix/error_codes.h"

namespace sorvane {

namespace {

// Enough for the folders above the reads in flight and their neighbours, and a small share of
// the descriptors the process may have (1,024 by default), the rest being the reads' own.
std::size_t Capacity_for_this_process() {
  constexpr std::size_t Most = 128;
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return Most;
  return std::clamp<std::size_t>(static_cast<std::size_t>(limit.rlim_cur) / 16, 4, Most);
}

// The folder above `path` and the name of `path` in it, when `path` ends in a plain name: none
// for "/", ".", "..", "a/." or a path ending in "/", which are opened by their path.
struct Parent_and_name {
  std::string parent;
  std::string_view name;
};
bool Split(const std::string& path, Parent_and_name& split) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return false;
  const std::string_view name = std::string_view(path).substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return false;
  split.parent = slash == 0 ? std::string("/") : path.substr(0, slash);
  split.name = name;
  return true;
}

// Whether `above` is a folder on the way to `path`, and what is left of `path` below it.
bool Lies_below(std::string_view path, std::string_view above, std::string_view& rest) {
  if (above.empty() || path.size() <= above.size() || !path.starts_with(above)) return false;
  if (above.back() != '/' && path[above.size()] != '/') return false;
  rest = path.substr(above.size());
  return rest.find_first_not_of('/') != std::string_view::npos;
}

}  // namespace

class Folder_descriptor_cache::Run final : public Search_run {
 public:
  explicit Run(Folder_descriptor_cache& cache) : cache_(cache) {}
  ~Run() override { cache_.End_run(); }

 private:
  Folder_descriptor_cache& cache_;
};

Folder_descriptor_cache::Folder_descriptor_cache(const System_calls& calls, std::size_t capacity)
    : calls_(calls), capacity_(capacity > 0 ? capacity : Capacity_for_this_process()) {}

std::unique_ptr<Search_run> Folder_descriptor_cache::Begin_run() {
  const std::lock_guard lock(mutex_);
  ++runs_;
  return std::make_unique<Run>(*this);
}

void Folder_descriptor_cache::End_run() {
  std::list<Shared_folder> let_go;
  {
    const std::lock_guard lock(mutex_);
    if (--runs_ > 0) return;
    by_path_.clear();
    let_go.swap(order_);
  }
  // Closed here, out of the lock; a folder still in use is closed by its last user.
}

std::size_t Folder_descriptor_cache::Held() const {
  const std::lock_guard lock(mutex_);
  return order_.size();
}

Folder_descriptor_cache::Shared_folder Folder_descriptor_cache::Find(const std::string& path) {
  const std::lock_guard lock(mutex_);
  const auto found = by_path_.find(path);
  if (found == by_path_.end()) return nullptr;
  order_.splice(order_.begin(), order_, found->second);
  return *found->second;
}

// Few folders are held, and this is asked only when the parent is not one of them.
Folder_descriptor_cache::Shared_folder Folder_descriptor_cache::Nearest_above(
    const std::string& path) {
  const std::lock_guard lock(mutex_);
  Shared_folder nearest;
  for (const auto& held : order_) {
    std::string_view rest;
    if (Lies_below(path, held->path, rest) &&
        (!nearest || held->path.size() > nearest->path.size())) {
      nearest = held;
    }
  }
  return nearest;
}

void Folder_descriptor_cache::Hold(const std::string& path, int descriptor) {
  // A copy of the descriptor, which lives on once the caller has closed its own. Without one
  // (no descriptor left) the folder is simply not held.
  Unique_descriptor copy(::fcntl(descriptor, F_DUPFD_CLOEXEC, 0), calls_);
  if (!copy) return;
  auto held = std::make_shared<Held_folder>(Held_folder{path, std::move(copy)});
  std::list<Shared_folder> let_go;
  const std::lock_guard lock(mutex_);
  if (runs_ == 0) return;
  if (const auto found = by_path_.find(path); found != by_path_.end()) {
    let_go.splice(let_go.end(), order_, found->second);
    by_path_.erase(found);
  }
  order_.push_front(std::move(held));
  by_path_.emplace(order_.front()->path, order_.begin());
  while (order_.size() > capacity_) {
    by_path_.erase(order_.back()->path);
    let_go.splice(let_go.end(), order_, std::prev(order_.end()));
  }
}

Unique_descriptor Folder_descriptor_cache::Open(const std::string& path, Folder_link link) {
  {
    const std::lock_guard lock(mutex_);
    if (runs_ == 0) return Open_folder(path, calls_, link);
  }
  Unique_descriptor folder;
  Parent_and_name split;
  if (Split(path, split)) {
    if (const auto parent = Find(split.parent)) {
      const std::string name(split.name);
      const int flags =
          O_RDONLY | O_DIRECTORY | O_CLOEXEC | (link == Folder_link::Refused ? O_NOFOLLOW : 0);
      folder = Unique_descriptor(calls_.open_at(parent->descriptor.Get(), name.c_str(), flags, 0),
                                 calls_);
      if (!folder) Throw_errno(errno, path);
    } else if (const auto above = Nearest_above(path)) {
      std::string_view rest;
      Lies_below(path, above->path, rest);
      folder = Open_folder_below(above->descriptor.Get(), rest, path, link, calls_);
    }
  }
  if (!folder) folder = Open_folder(path, calls_, link);
  Hold(path, folder.Get());
  return folder;
}

Unique_descriptor Folder_descriptor_cache::Open_for_entries(const std::string& path) {
  if (const auto held = Find(path)) {
    Unique_descriptor copy(::fcntl(held->descriptor.Get(), F_DUPFD_CLOEXEC, 0), calls_);
    if (copy) return copy;
  }
  return Open(path, Folder_link::Followed);
}

}  // namespace sorvane
