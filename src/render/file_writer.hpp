#pragma once
// Writing a file whole or not at all.

#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace heatbal::render {

// A file that could not be written; the message names the path and the reason.
class FileWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes `bytes` to `file` whole or not at all, as write_file_whole (files/whole_file_write.hpp)
// does: readers see the old file or the whole new one, a link's target is replaced, a replaced
// file keeps its mode. On failure `file` is left as it was and FileWriteError is thrown.
void write_file_atomically(const std::filesystem::path& file, std::string_view bytes);

// Makes and removes a temporary file beside `file`, as writing it would, so that a folder that
// is missing or not writable shows before there is anything to write. Throws FileWriteError as
// write_file_atomically does; `file` itself is not touched.
void check_file_writable(const std::filesystem::path& file);

}  // namespace heatbal::render
