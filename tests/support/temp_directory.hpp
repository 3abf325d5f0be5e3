#pragma once
// Scratch directories and files for tests, removed when the test ends, and a scoped change of
// the working directory.

#include <filesystem>
#include <string>
#include <string_view>

namespace heatbal::testing_support {

class TempDirectory {
 public:
  TempDirectory();
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes `content` byte for byte into a file of that name and returns its full path.
  std::filesystem::path write_file(const std::string& name, std::string_view content) const;
  // The whole content of a file in this directory; empty when it does not exist.
  std::string read_file(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

// Changes the working directory for its lifetime.
class ScopedWorkingDirectory {
 public:
  explicit ScopedWorkingDirectory(const std::filesystem::path& directory);
  ~ScopedWorkingDirectory();
  ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
  ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

 private:
  std::filesystem::path previous_;
};

// The whole content of a file; empty when it does not exist.
std::string read_whole_file(const std::filesystem::path& file);

}  // namespace heatbal::testing_support
