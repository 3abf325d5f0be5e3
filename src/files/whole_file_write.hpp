#pragma once
// Writing a file whole or not at all.

#include <optional>
#include <string>
#include <string_view>

namespace heatbal {

// Writes `bytes` into a new file with a short name of its own in the folder of the file it
// replaces, and renames it over that file, so that the file either keeps its old content or has
// the new content in full. The file replaced is `path`, or the target of `path` when it is a
// symbolic link (the link stays). A replaced file keeps its permissions, and its owner and group
// where the process may set them; a new file gets 0666 less the umask. Anything but a regular
// file (output_path.hpp) is not written over. Returns the reason when nothing was written.
std::optional<std::string> write_file_whole(const std::string& path, std::string_view bytes);

// Makes and removes a new file in the folder `path`'s file would be written in, as
// write_file_whole would, so that a folder that is missing or not writable shows before there
// is anything to write. Returns the reason when no file could be made there; `path` itself is
// not touched.
std::optional<std::string> file_writable_problem(const std::string& path);

}  // namespace heatbal
