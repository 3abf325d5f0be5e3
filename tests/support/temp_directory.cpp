/*
 * Gives tests a uniquely named scratch directory, byte-exact file access and a temporary change of
 * working directory, each undone by its destructor where there is something to undo.
 */
#include "support/temp_directory.hpp"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace heatbal::testing_support {

TempDirectory::TempDirectory() {
  // mkdtemp replaces the six X in place, so it needs a writable string, and path_ is set only
  // afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "heatbal-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDirectory::~TempDirectory() {
  // The overload without an error code could throw, and an exception leaving a destructor ends the
  // program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDirectory::write_file(const std::string& name,
                                                std::string_view content) const {
  const std::filesystem::path file = path_ / name;
  std::ofstream out(file, std::ios::binary);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
  return file;
}

std::string TempDirectory::read_file(const std::string& name) const {
  return read_whole_file(path_ / name);
}

std::string read_whole_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ScopedWorkingDirectory::ScopedWorkingDirectory(const std::filesystem::path& directory)
    : previous_(std::filesystem::current_path()) {
  // If this throws, the destructor does not run, and none is needed because the directory has not
  // changed.
  std::filesystem::current_path(directory);
}

ScopedWorkingDirectory::~ScopedWorkingDirectory() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

}  // namespace heatbal::testing_support
