#pragma once
// Writing a file whole or not at all.

#include <optional>
#include <string>
#include <string_view>

namespace heatbal {

// Writes `bytes` into a new file beside `path` and renames it over `path`, so that the file
// either keeps its old content or has the new content in full; an existing file keeps its
// permissions. Returns the reason when the file could not be written (and then nothing changed).
std::optional<std::string> write_file_whole(const std::string& path, std::string_view bytes);

}  // namespace heatbal
