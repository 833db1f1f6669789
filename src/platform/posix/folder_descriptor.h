#pragma once

#include <string>
#include <utility>

#include "listing/directory_search.h"
#include "platform/posix/system_calls.h"

namespace sorvane {

// A file descriptor that is closed with the object.
class Unique_descriptor {
 public:
  Unique_descriptor() = default;
  Unique_descriptor(int descriptor, const System_calls& calls)
      : descriptor_(descriptor), calls_(&calls) {}
  ~Unique_descriptor() { Reset(); }
  Unique_descriptor(Unique_descriptor&& other) noexcept
      : descriptor_(std::exchange(other.descriptor_, -1)), calls_(other.calls_) {}
  Unique_descriptor& operator=(Unique_descriptor&& other) noexcept {
    if (this != &other) {
      Reset();
      descriptor_ = std::exchange(other.descriptor_, -1);
      calls_ = other.calls_;
    }
    return *this;
  }

  int Get() const { return descriptor_; }
  explicit operator bool() const { return descriptor_ >= 0; }
  // Gives the descriptor up without closing it.
  int Release() { return std::exchange(descriptor_, -1); }
  void Reset() {
    if (descriptor_ >= 0) calls_->close(std::exchange(descriptor_, -1));
  }

 private:
  int descriptor_ = -1;
  const System_calls* calls_ = nullptr;
};

// Opens a folder for reading. A path longer than the system takes in one call (PATH_MAX) is
// walked one name at a time from the root or the current folder, each step relative to the
// folder before, so that no call needs the whole path. With Folder_link::Refused, a link at the
// path's end is refused (it is not a folder: ENOTDIR). Throws Listing_error naming the folder
// when it cannot be opened (missing, not a folder, refused, a loop of links, an I/O error).
Unique_descriptor Open_folder(const std::string& path, const System_calls& calls,
                              Folder_link link = Folder_link::Followed);

// Opens for reading the folder `relative` below the folder open as `from`, one name at a time,
// none of them through a link except the last where `link` allows: the folders on the way are
// folders that a search has found below `from`. `path` is the folder's full path, which a
// failure names.
Unique_descriptor Open_folder_below(int from, std::string_view relative, const std::string& path,
                                    Folder_link link, const System_calls& calls);

}  // namespace sorvane
