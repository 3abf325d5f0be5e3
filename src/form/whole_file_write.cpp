#include "form/whole_file_write.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

namespace heatbal {

namespace {

constexpr int TEMPORARY_NAME_TRIES = 100;

std::string errno_text(int error) {
  return std::error_code(error, std::generic_category()).message();
}

// Opens a new file with a name of its own in the directory of `path`: the name, a dot and a
// random suffix. The permissions are those a new file gets (the process's file mode mask
// applies).
int open_temporary_beside(const std::string& path, std::string& temporary) {
  std::random_device random;
  for (int attempt = 0; attempt < TEMPORARY_NAME_TRIES; ++attempt) {
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
    temporary = path + suffix;
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

std::optional<std::string> write_file_whole(const std::string& path, std::string_view bytes) {
  std::string temporary;
  const int fd = open_temporary_beside(path, temporary);
  if (fd < 0) return errno_text(errno);

  struct stat existing {};
  bool ok = true;
  int error = 0;
  if (::stat(path.c_str(), &existing) == 0 && ::fchmod(fd, existing.st_mode & 07777) != 0) {
    ok = false;
    error = errno;
  }
  if (ok && (!write_all(fd, bytes) || ::fsync(fd) != 0)) {
    ok = false;
    error = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    return errno_text(error);
  }
  // The rename itself reaches the disk with the directory.
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  const int directory = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY);
  if (directory >= 0) {
    ::fsync(directory);
    ::close(directory);
  }
  return std::nullopt;
}

}  // namespace heatbal
