/*
 * Decides whether an output may go to a path, which file it lands in and whether two paths mean
 * one file. It asks lstat about the path itself and stat about what a link leads to. Each answer
 * holds for the moment of the call, since no file is opened or locked.
 */
#include "files/output_path.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace heatbal {

namespace {

// The kind of a file that is not regular, as the problem's words.
std::string kind_words(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  return "not a regular file";
}

std::string reason(int error_number) {
  return std::error_code(error_number, std::generic_category()).message();
}

}  // namespace

std::string output_path_problem(const std::string& path) {
  if (path.empty()) return "is no file name";
  struct stat own {};
  if (::lstat(path.c_str(), &own) != 0) {
    // Nothing stands there (a missing folder, or a file where a folder should be, shows when
    // the folder is asked for a new file).
    if (errno == ENOENT || errno == ENOTDIR) return {};
    // The other reasons start with "is ", which write_file_whole tests for before it puts "it " in
    // front.
    return "cannot be examined: " + reason(errno);
  }
  if (S_ISREG(own.st_mode)) return {};
  if (!S_ISLNK(own.st_mode)) return "is " + kind_words(own.st_mode);
  struct stat target {};
  if (::stat(path.c_str(), &target) != 0) {
    if (errno == ENOENT) return "is a symbolic link to nothing";
    return "is a symbolic link that cannot be followed: " + reason(errno);
  }
  if (S_ISREG(target.st_mode)) return {};
  return "is a symbolic link to " + kind_words(target.st_mode);
}

std::string output_target(const std::string& path) {
  struct stat own {};
  if (::lstat(path.c_str(), &own) != 0 || !S_ISLNK(own.st_mode)) return path;
  std::error_code error;
  // This overload reports failure through the error code instead of throwing; the path is then
  // used as given.
  const std::filesystem::path target = std::filesystem::canonical(path, error);
  return error ? path : target.string();
}

FileIdentity::FileIdentity(const std::string& path) {
  struct stat file {};
  if (::stat(path.c_str(), &file) == 0) {
    exists_ = true;
    // resolved_ stays empty for an existing file, so equality rests on device and inode.
    device_ = file.st_dev;
    inode_ = file.st_ino;
    return;
  }
  std::error_code error;
  // Made absolute first, because weakly_canonical leaves a relative path relative when its first
  // part does not exist.
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
  resolved_ = error ? absolute.lexically_normal().string() : resolved.string();
}

}  // namespace heatbal
