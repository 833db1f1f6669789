// A file system that passes every operation through to a folder and makes each lookup,
// attribute read, opening and read wait a fixed time first, as a network share waits on its
// round trips. It serves requests concurrently, as a NAS does, so that a client that keeps many
// requests in flight gains from it.
//
//   sorvane_slow_fs SOURCE MOUNT_POINT [DELAY_MICROSECONDS] [fuse options...]
//
// The kernel is told to cache nothing, so that every run pays the delays afresh.

#define FUSE_USE_VERSION 31

#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

int source = -1;
std::chrono::microseconds delay{1000};

void Wait() {
  std::this_thread::sleep_for(delay);
}

// The path within the source folder: "/a/b" is "a/b", "/" is ".".
const char* Relative(const char* path) {
  return path[1] == '\0' ? "." : path + 1;
}

int Get_attributes(const char* path, struct stat* status, fuse_file_info*) {
  Wait();
  return ::fstatat(source, Relative(path), status, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : -errno;
}

int Read_folder(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
                fuse_readdir_flags) {
  const int fd = ::openat(source, Relative(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -errno;
  DIR* folder = ::fdopendir(fd);
  if (folder == nullptr) {
    const int error = errno;
    ::close(fd);
    return -error;
  }
  while (const dirent* entry = ::readdir(folder)) {
    struct stat type {};
    type.st_mode = static_cast<mode_t>(DTTOIF(entry->d_type));
    type.st_ino = entry->d_ino;
    if (fill(buffer, entry->d_name, &type, 0, static_cast<fuse_fill_dir_flags>(0)) != 0) break;
  }
  ::closedir(folder);
  return 0;
}

int Open(const char* path, fuse_file_info* info) {
  Wait();
  const int fd = ::openat(source, Relative(path), (info->flags & O_ACCMODE) | O_CLOEXEC);
  if (fd < 0) return -errno;
  info->fh = static_cast<std::uint64_t>(fd);
  return 0;
}

int Read(const char*, char* buffer, size_t size, off_t offset, fuse_file_info* info) {
  Wait();
  const ssize_t got = ::pread(static_cast<int>(info->fh), buffer, size, offset);
  return got < 0 ? -errno : static_cast<int>(got);
}

int Release(const char*, fuse_file_info* info) {
  ::close(static_cast<int>(info->fh));
  return 0;
}

int Read_link(const char* path, char* buffer, size_t size) {
  Wait();
  const ssize_t length = ::readlinkat(source, Relative(path), buffer, size - 1);
  if (length < 0) return -errno;
  buffer[length] = '\0';
  return 0;
}

int File_system_status(const char*, struct statvfs* status) {
  return ::fstatvfs(source, status) == 0 ? 0 : -errno;
}

void* Start(fuse_conn_info*, fuse_config* config) {
  config->entry_timeout = 0;
  config->attr_timeout = 0;
  config->negative_timeout = 0;
  config->use_ino = 1;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s SOURCE MOUNT_POINT [DELAY_MICROSECONDS] [fuse options]\n",
                 argv[0]);
    return 2;
  }
  source = ::open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (source < 0) {
    std::perror(argv[1]);
    return 1;
  }
  int first_option = 3;
  if (argc > 3 && argv[3][0] != '-') {
    delay = std::chrono::microseconds(std::atoi(argv[3]));
    first_option = 4;
  }
  fuse_operations operations{};
  operations.getattr = &Get_attributes;
  operations.readdir = &Read_folder;
  operations.open = &Open;
  operations.read = &Read;
  operations.release = &Release;
  operations.readlink = &Read_link;
  operations.statfs = &File_system_status;
  operations.init = &Start;
  // Foreground, many threads, read only; the rest as given.
  std::vector<char*> arguments = {argv[0], argv[2], const_cast<char*>("-f"),
                                  const_cast<char*>("-o"),
                                  const_cast<char*>("ro,max_threads=64,max_idle_threads=64")};
  for (int i = first_option; i < argc; ++i) arguments.push_back(argv[i]);
  return fuse_main(static_cast<int>(arguments.size()), arguments.data(), &operations, nullptr);
}
