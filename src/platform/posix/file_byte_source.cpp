#include "platform/posix/file_byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/posix/error_codes.h"

namespace sorvane {

namespace {

// A name that the folder no longer holds, as if the folder had been read a moment later, or a
// link that leads to nothing or round in a loop: no track is there.
bool Leads_nowhere(int errnum) {
  return errnum == ENOENT || errnum == ENOTDIR || errnum == ELOOP;
}

std::string Joined(std::string_view folder, std::string_view name) {
  std::string path(folder);
  path += '/';
  path.append(name);
  return path;
}

}  // namespace

std::unique_ptr<File_byte_source> File_byte_source::Open_regular(int folder,
                                                                 std::string_view folder_path,
                                                                 std::string_view name,
                                                                 const System_calls& calls) {
  const std::string name_text(name);
  struct stat status {};
  // The type is looked at first, through any link.
  if (calls.stat_at(folder, name_text.c_str(), &status, 0) != 0) {
    if (Leads_nowhere(errno)) return nullptr;
    Throw_errno(errno, Joined(folder_path, name));
  }
  if (!S_ISREG(status.st_mode)) return nullptr;
  // Between the look and the open the name may come to mean something else: O_NONBLOCK keeps
  // the open of a FIFO from waiting for a writer, O_NOCTTY a terminal from becoming ours, and
  // the type is checked again on the open descriptor.
  Unique_descriptor file(
      calls.open_at(folder, name_text.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0),
      calls);
  if (!file) {
    if (Leads_nowhere(errno)) return nullptr;
    Throw_errno(errno, Joined(folder_path, name));
  }
  if (calls.stat_at(file.Get(), "", &status, AT_EMPTY_PATH) != 0) {
    Throw_errno(errno, Joined(folder_path, name));
  }
  if (!S_ISREG(status.st_mode) || status.st_size < 0) return nullptr;
  return std::make_unique<File_byte_source>(std::move(file),
                                            static_cast<std::uint64_t>(status.st_size),
                                            Joined(folder_path, name), calls);
}

std::size_t File_byte_source::Read_at(std::uint64_t offset, std::span<std::uint8_t> out) {
  std::size_t done = 0;
  while (done < out.size() && offset + done < size_) {
    const ssize_t got = calls_.read_at(file_.Get(), out.data() + done, out.size() - done,
                                       static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Throw_errno(errno, path_);
    if (got == 0) break;  // the file shrank since it was opened
    done += static_cast<std::size_t>(got);
  }
  return done;
}

}  // namespace sorvane
