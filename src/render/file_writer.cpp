#include "render/file_writer.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>

namespace heatbal::render {

namespace {

[[noreturn]] void fail(const std::filesystem::path& file, const std::string& why) {
  throw FileWriteError("cannot write " + file.string() + ": " + why);
}

std::string reason(int error_number) {
  return std::error_code(error_number, std::generic_category()).message();
}

// Writes all bytes to the descriptor; returns 0 or the errno of the failure.
int write_all(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

struct TemporaryFile {
  std::string path;
  int descriptor = -1;
};

// Creates a new hidden file beside `file`, with the permissions of any newly created file
// (0666 less the umask). Fails with the errno of the last attempt.
TemporaryFile create_temporary_beside(const std::filesystem::path& file) {
  constexpr int ATTEMPTS = 32;
  std::random_device seed;
  std::mt19937_64 random(static_cast<std::uint64_t>(seed()) << 32 ^ seed());
  const std::filesystem::path folder = file.parent_path();
  std::string stem = ".";
  stem.append(file.filename().string()).append(".tmp-");
  for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
    const std::string path = (folder / (stem + suffix)).string();
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0) return {path, descriptor};
    if (errno != EEXIST) fail(file, reason(errno));
  }
  fail(file, reason(EEXIST));
}

}  // namespace

void write_file_atomically(const std::filesystem::path& file, std::string_view bytes) {
  if (file.filename().empty()) fail(file, "not a file name");
  const TemporaryFile temporary = create_temporary_beside(file);
  int error_number = write_all(temporary.descriptor, bytes);
  if (error_number == 0 && ::fsync(temporary.descriptor) != 0) error_number = errno;
  if (::close(temporary.descriptor) != 0 && error_number == 0) error_number = errno;
  if (error_number == 0 && std::rename(temporary.path.c_str(), file.c_str()) != 0) {
    error_number = errno;
  }
  if (error_number != 0) {
    ::unlink(temporary.path.c_str());
    fail(file, reason(error_number));
  }
}

void check_file_writable(const std::filesystem::path& file) {
  if (file.filename().empty()) fail(file, "not a file name");
  const TemporaryFile temporary = create_temporary_beside(file);
  ::close(temporary.descriptor);
  ::unlink(temporary.path.c_str());
}

}  // namespace heatbal::render
