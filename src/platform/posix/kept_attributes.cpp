/*
 * Copies owner, extended attributes and permission bits from one open file to another, working on
 * descriptors throughout. The steps run in a fixed order and stop at the first that fails, which
 * can leave the copy partly changed. The outcome is then read back from the copy before success is
 * reported.
 */
#include "platform/posix/kept_attributes.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

namespace sorvane {

namespace {

// The names of a file's extended attributes; none where the file system has none.
std::optional<std::vector<std::string>> Attribute_names(int fd) {
  std::vector<char> names;
  for (;;) {
    const ssize_t size = ::flistxattr(fd, nullptr, 0);
    if (size < 0) {
      if (errno == ENOTSUP) return std::vector<std::string>{};
      return std::nullopt;
    }
    names.resize(static_cast<std::size_t>(size));
    const ssize_t got = ::flistxattr(fd, names.data(), names.size());
    if (got >= 0) {
      names.resize(static_cast<std::size_t>(got));
      break;
    }
    if (errno != ERANGE) return std::nullopt;  // ERANGE: one was added meanwhile
  }
  std::vector<std::string> result;
  // The names lie end to end, each closed by a zero byte: "user.a" and "user.b" fill 14 bytes, so
  // start goes 0, 7, 14 and the loop ends.
  for (std::size_t start = 0; start < names.size();) {
    result.emplace_back(names.data() + start);
    start += result.back().size() + 1;
  }
  return result;
}

std::optional<std::vector<char>> Attribute_value(int fd, const std::string& name) {
  std::vector<char> value;
  for (;;) {
    const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
    if (size < 0) return std::nullopt;
    value.resize(static_cast<std::size_t>(size));
    const ssize_t got = ::fgetxattr(fd, name.c_str(), value.data(), value.size());
    if (got >= 0) {
      value.resize(static_cast<std::size_t>(got));
      return value;
    }
    if (errno != ERANGE) return std::nullopt;
  }
}

// Both lists are read before the copy's attributes are touched. Names only the copy has are
// removed, then each of the original's is written, replacing a value already there.
bool Keep_extended_attributes(int original, int copy, const System_calls& calls) {
  const auto wanted = Attribute_names(original);
  const auto present = Attribute_names(copy);
  if (!wanted || !present) return false;
  for (const std::string& name : *present) {
    if (std::find(wanted->begin(), wanted->end(), name) != wanted->end()) continue;
    // ENODATA means the attribute is already gone, which is the state wanted.
    if (::fremovexattr(copy, name.c_str()) != 0 && errno != ENODATA) return false;
  }
  for (const std::string& name : *wanted) {
    const auto value = Attribute_value(original, name);
    if (!value || calls.set_attribute(copy, name.c_str(), value->data(), value->size(), 0) != 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool Keep_attributes(int original, const struct stat& status, int copy, const System_calls& calls) {
  // The mask drops the file type: 0100644 becomes 0644.
  const mode_t permissions = status.st_mode & 07777;
  // The owner first: a change of owner clears the set-user-ID and set-group-ID bits, which the
  // permission bits then give back. They come last, as setting an ACL changes the group bits.
  const bool kept = ::fchown(copy, status.st_uid, status.st_gid) == 0 &&
                    Keep_extended_attributes(original, copy, calls) &&
                    ::fchmod(copy, permissions) == 0;
  // Success of the calls is not enough: fchmod can succeed and still drop the set-group-ID bit
  // when an unprivileged caller is not in the file's group.
  struct stat result;
  return kept && ::fstat(copy, &result) == 0 && result.st_uid == status.st_uid &&
         result.st_gid == status.st_gid && (result.st_mode & 07777) == permissions;
}

}  // namespace sorvane
