#include "platform/posix/protected_links.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <deque>
#include <memory>
#include <string_view>

#include "platform/posix/error_codes.h"

namespace sorvane {

namespace {

// The system's own limit on the links of one path.
constexpr int Most_links = 40;

// The names of a path, in order; "." stands for a path that ends in "/" (which names a
// folder), so that what the last name is can be checked.
void Push_names_in_front(std::string_view text, std::deque<std::string>& names) {
  std::deque<std::string> these;
  std::size_t begin = 0;
  while (begin < text.size()) {
    const auto end = text.find('/', begin);
    const auto stop = end == std::string_view::npos ? text.size() : end;
    if (stop > begin) these.emplace_back(text.substr(begin, stop - begin));
    begin = stop + 1;
  }
  if (!text.empty() && text.back() == '/') these.emplace_back(".");
  names.insert(names.begin(), these.begin(), these.end());
}

Unique_descriptor Open_passage(int folder, const char* name, int extra, const std::string& path,
                               const System_calls& calls) {
  Unique_descriptor opened(calls.open_at(folder, name, O_PATH | O_CLOEXEC | extra, 0), calls);
  if (!opened) Throw_errno(errno, path);
  return opened;
}

bool On_proc(int descriptor, const System_calls& calls) {
  struct statfs file_system;
  return calls.stat_file_system(descriptor, &file_system) == 0 &&
         file_system.f_type == PROC_SUPER_MAGIC;
}

// The kernel's rule for following `link`, found in `folder` (fs/namei.c, may_follow_link).
bool May_follow(const struct stat& link, const struct stat& folder) {
  if (link.st_uid == ::geteuid()) return true;
  if ((folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return true;
  return link.st_uid == folder.st_uid;
}

struct Stat_of {
  struct stat status;
  Stat_of(int descriptor, const std::string& path, const System_calls& calls) {
    if (calls.stat_at(descriptor, "", &status, AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW) != 0) {
      Throw_errno(errno, path);
    }
  }
};

bool Same_file(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// The folder the walk has reached, and how to open it again for reading: by its name in the
// folder before it (or as "/" or "." from the process's own), never through a link it did not
// mean to follow.
class Walked_folder {
 public:
  Walked_folder(bool from_root, const std::string& path, const System_calls& calls)
      : passage_(Open_passage(AT_FDCWD, from_root ? "/" : ".", O_DIRECTORY, path, calls)),
        name_(from_root ? "/" : ".") {}

  int Get() const { return passage_.Get(); }

  // Into `entry`, found as `name` in this folder; `follow` where only the kernel can follow it.
  void Enter(Unique_descriptor entry, std::string name, bool follow) {
    above_ = std::make_shared<Unique_descriptor>(std::move(passage_));
    passage_ = std::move(entry);
    name_ = std::move(name);
    no_follow_ = follow ? 0 : O_NOFOLLOW;
  }

  // The same folder, open for reading as Open_folder opens one. A folder put in its place since
  // the walk went through it is not taken for it.
  Unique_descriptor Readable(const std::string& path, const System_calls& calls) const {
    Unique_descriptor readable(calls.open_at(above_ ? above_->Get() : AT_FDCWD, name_.c_str(),
                                             O_RDONLY | O_DIRECTORY | O_CLOEXEC | no_follow_, 0),
                               calls);
    if (!readable) Throw_errno(errno, path);
    if (!Same_file(Stat_of(readable.Get(), path, calls).status,
                   Stat_of(passage_.Get(), path, calls).status)) {
      Throw_errno(ENOENT, path);
    }
    return readable;
  }

 private:
  Unique_descriptor passage_;
  std::shared_ptr<Unique_descriptor> above_;
  std::string name_;
  int no_follow_ = 0;
};

}  // namespace

Resolved_path Resolve_with_protected_links(const std::string& path, const System_calls& calls) {
  std::deque<std::string> names;
  Push_names_in_front(path, names);
  if (names.empty()) Throw_errno(EISDIR, path);  // "/" itself
  Walked_folder folder(path.front() == '/', path, calls);
  int links = 0;
  for (;;) {
    std::string name = std::move(names.front());
    names.pop_front();
    const bool last = names.empty();
    if (name == "." || name == "..") {
      if (last) Throw_errno(EISDIR, path);  // a folder, not a file
      if (name == "..") {
        folder.Enter(Open_passage(folder.Get(), "..", O_DIRECTORY, path, calls), name, true);
      }
      continue;
    }
    Unique_descriptor entry(
        calls.open_at(folder.Get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC, 0), calls);
    if (!entry) {
      // A last name that is not there is where the file is to be made.
      if (errno == ENOENT && last) return {folder.Readable(path, calls), std::move(name), false};
      Throw_errno(errno, path);
    }
    const Stat_of found(entry.Get(), path, calls);
    if (!S_ISLNK(found.status.st_mode)) {
      if (last) return {folder.Readable(path, calls), std::move(name), false};
      if (!S_ISDIR(found.status.st_mode)) Throw_errno(ENOTDIR, path);
      folder.Enter(std::move(entry), std::move(name), false);
      continue;
    }
    if (++links > Most_links) Throw_errno(ELOOP, path);
    if (On_proc(entry.Get(), calls)) {
      // /proc's links lead where their texts cannot say; /proc has no sticky folder.
      if (last) return {folder.Readable(path, calls), std::move(name), true};
      auto passage = Open_passage(folder.Get(), name.c_str(), O_DIRECTORY, path, calls);
      folder.Enter(std::move(passage), std::move(name), true);
      continue;
    }
    // The rule and the text are read from the link that was opened, so that a link put in its
    // place meanwhile is not the one followed.
    if (!May_follow(found.status, Stat_of(folder.Get(), path, calls).status)) {
      Throw_errno(EACCES, path);
    }
    char text[PATH_MAX];
    const ssize_t length = calls.read_link_at(entry.Get(), "", text, sizeof text);
    if (length < 0) Throw_errno(errno, path);
    if (length == 0) Throw_errno(ENOENT, path);
    if (static_cast<std::size_t>(length) >= sizeof text) Throw_errno(ENAMETOOLONG, path);
    const std::string_view target(text, static_cast<std::size_t>(length));
    Push_names_in_front(target, names);
    if (target.front() == '/') folder = Walked_folder(true, path, calls);
    if (names.empty()) Throw_errno(EISDIR, path);  // a link to "/"
  }
}

}  // namespace sorvane
