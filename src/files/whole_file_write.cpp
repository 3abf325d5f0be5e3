#include "files/whole_file_write.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#include "files/output_path.hpp"

namespace heatbal {

namespace {

constexpr int TEMPORARY_NAME_TRIES = 100;

std::string errno_text(int error) {
  return std::error_code(error, std::generic_category()).message();
}

std::string folder_of(const std::string& file) {
  const std::filesystem::path parent = std::filesystem::path(file).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

// Opens a new file in `folder` with a short hidden name of its own (".heatbal-" and eight hex
// digits), whatever the length of the name of the file it stands in for. The permissions are
// those a new file gets (the process's file mode mask applies).
int open_temporary_in(const std::string& folder, std::string& temporary) {
  std::random_device random;
  for (int attempt = 0; attempt < TEMPORARY_NAME_TRIES; ++attempt) {
    char name[24];
    std::snprintf(name, sizeof name, ".heatbal-%08x", static_cast<unsigned>(random()));
    temporary = (std::filesystem::path(folder) / name).string();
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

// Gives the new file the owner, group and permissions of the one it replaces. A process may not
// give a file away: an owner or group it may not set is left as it is. The permissions come
// last, since a change of owner clears the set-user-ID and set-group-ID bits.
int take_over_attributes(int fd, const struct stat& existing) {
  if (::fchown(fd, existing.st_uid, existing.st_gid) != 0) {
    // Keeping the group alone may still be allowed.
    [[maybe_unused]] const int ignored = ::fchown(fd, static_cast<uid_t>(-1), existing.st_gid);
  }
  return ::fchmod(fd, existing.st_mode & 07777) == 0 ? 0 : errno;
}

}  // namespace

std::optional<std::string> write_file_whole(const std::string& path, std::string_view bytes) {
  if (std::filesystem::path(path).filename().empty()) return "not a file name";
  if (const std::string problem = output_path_problem(path); !problem.empty()) {
    return problem.starts_with("is ") ? "it " + problem : problem;
  }
  const std::string target = output_target(path);
  std::string temporary;
  const int fd = open_temporary_in(folder_of(target), temporary);
  if (fd < 0) return errno_text(errno);

  struct stat existing {};
  int error = 0;
  if (::stat(target.c_str(), &existing) == 0) error = take_over_attributes(fd, existing);
  if (error == 0 && (!write_all(fd, bytes) || ::fsync(fd) != 0)) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return errno_text(error);
  }
  // The rename itself reaches the disk with the directory.
  const int directory = ::open(folder_of(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory >= 0) {
    ::fsync(directory);
    ::close(directory);
  }
  return std::nullopt;
}

std::optional<std::string> file_writable_problem(const std::string& path) {
  if (std::filesystem::path(path).filename().empty()) return "not a file name";
  std::string temporary;
  const int fd = open_temporary_in(folder_of(output_target(path)), temporary);
  if (fd < 0) return errno_text(errno);
  ::close(fd);
  ::unlink(temporary.c_str());
  return std::nullopt;
}

}  // namespace heatbal
