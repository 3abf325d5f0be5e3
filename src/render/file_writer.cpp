/*
 * Calls the whole-file helpers and turns the problem they return, if any, into a FileWriteError
 * built in one place, so both functions report a failure in the same form.
 */
#include "render/file_writer.hpp"

#include "files/whole_file_write.hpp"

namespace heatbal::render {

namespace {

[[noreturn]] void fail(const std::filesystem::path& file, const std::string& why) {
  throw FileWriteError("cannot write " + file.string() + ": " + why);
}

}  // namespace

void write_file_atomically(const std::filesystem::path& file, std::string_view bytes) {
  if (const auto problem = write_file_whole(file.string(), bytes)) fail(file, *problem);
}

void check_file_writable(const std::filesystem::path& file) {
  if (const auto problem = file_writable_problem(file.string())) fail(file, *problem);
}

}  // namespace heatbal::render
