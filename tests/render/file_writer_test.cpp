/*
 * Exercises write_file_atomically and check_file_writable against real folders on disk, each test
 * in a TempDirectory of its own. The checks look at the folder as well as the file: names_in lists
 * what is left there, so a stray temporary shows up as an extra name. Failures are expected as
 * FileWriteError, and failure_of_writing turns one into its message so that the path and the
 * reason can be searched for in it.
 */
#include "render/file_writer.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_directory.hpp"

namespace heatbal::render {
namespace {

using testing_support::read_whole_file;
using testing_support::TempDirectory;

// Lists one level only, in whatever order the file system gives. The callers compare against a
// single name, a count or an empty list, so nothing is sorted; a test that expects several names
// would have to sort first.
std::vector<std::string> names_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// The message of the FileWriteError that writing throws; empty when it succeeds.
std::string failure_of_writing(const std::filesystem::path& file) {
  try {
    // An exception of another type is not caught here and fails the calling test.
    write_file_atomically(file, "bytes");
  } catch (const FileWriteError& error) {
    return error.what();
  }
  return {};
}

TEST(FileWriter, WritesTheBytesAndLeavesNothingElse) {
  const TempDirectory folder;
  // The explicit length keeps the embedded zero: 4 + 1 + 4 + 1 + 3 + 2 + 9 = 24 bytes. Without it
  // the string would end after "with".
  const std::string bytes("with\0zero\nand\r\nline ends", 24);
  const auto file = folder.path() / "diagram.svg";
  write_file_atomically(file, bytes);
  EXPECT_EQ(read_whole_file(file), bytes);
  EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"diagram.svg"});
}

TEST(FileWriter, ReplacesAnExistingFileWhole) {
  const TempDirectory folder;
  // The old content is far longer than the new, so a write over it in place without truncation
  // would leave a tail of x and fail the comparison.
  const auto file = folder.write_file("diagram.png", std::string(10000, 'x'));
  write_file_atomically(file, "short");
  EXPECT_EQ(read_whole_file(file), "short");
  EXPECT_EQ(names_in(folder.path()).size(), 1u);
}

TEST(FileWriter, WritesAnEmptyFile) {
  const TempDirectory folder;
  const auto file = folder.path() / "empty.pdf";
  write_file_atomically(file, "");
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(std::filesystem::file_size(file), 0u);
}

TEST(FileWriter, NewFilesTakeThePermissionsOfAnyNewFile) {
  const TempDirectory folder;
  const auto written = folder.path() / "diagram.svg";
  // A temporary created for its owner alone and then renamed would keep that narrower mode, which
  // the comparison with an ordinary file shows.
  write_file_atomically(written, "x");
  // The same umask applies to a file created the ordinary way.
  const auto ordinary = folder.write_file("ordinary.svg", "x");
  EXPECT_EQ(std::filesystem::status(written).permissions(),
            std::filesystem::status(ordinary).permissions());
}

TEST(FileWriter, FailureNamesThePathAndTheReasonAndLeavesNoFile) {
  const TempDirectory folder;
  const auto not_a_folder = folder.write_file("plain_file", "keep");
  struct Case {
    const char* name;
    std::filesystem::path file;
    const char* reason;
  };
  // Joining an empty name leaves a trailing separator, so the last path has an empty file name and
  // denotes the existing folder itself.
  const Case cases[] = {
      {"missing folder", folder.path() / "missing" / "diagram.svg", "No such file or directory"},
      {"folder is a file", not_a_folder / "diagram.svg", "Not a directory"},
      {"no file name", folder.path() / "", "not a file name"},
  };
  for (const Case& c : cases) {
    const std::string message = failure_of_writing(c.file);
    EXPECT_NE(message.find(c.file.string()), std::string::npos) << c.name << ": " << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << c.name << ": " << message;
    // Existence alone would not do: the path of the "no file name" case is the folder, which
    // exists but is no regular file.
    EXPECT_FALSE(std::filesystem::exists(c.file) && std::filesystem::is_regular_file(c.file))
        << c.name;
  }
  EXPECT_EQ(read_whole_file(not_a_folder), "keep");
  EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"plain_file"});
}

TEST(FileWriter, AFolderInTheWayIsNotReplacedAndTheTemporaryIsRemoved) {
  const TempDirectory folder;
  const auto occupied = folder.path() / "diagram.svg";
  std::filesystem::create_directory(occupied);
  // The inner folder gives the occupied one content, so the test can tell that it survived and was
  // not removed and recreated.
  std::filesystem::create_directory(occupied / "inside");
  EXPECT_THROW(write_file_atomically(occupied, "bytes"), FileWriteError);
  EXPECT_TRUE(std::filesystem::is_directory(occupied / "inside"));
  EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"diagram.svg"});
}

TEST(FileWriter, CheckingAFileLeavesTheFolderAsItWasAndFailsAsWritingWould) {
  const TempDirectory folder;
  const auto existing = folder.write_file("diagram.svg", "keep");
  check_file_writable(existing);
  check_file_writable(folder.path() / "new.png");
  EXPECT_EQ(read_whole_file(existing), "keep");
  EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"diagram.svg"});

  const auto missing = folder.path() / "missing" / "diagram.svg";
  // Caught by hand, since the message is examined as well as the type.
  try {
    check_file_writable(missing);
    ADD_FAILURE() << "no failure for a missing folder";
  } catch (const FileWriteError& error) {
    EXPECT_NE(std::string(error.what()).find(missing.string()), std::string::npos) << error.what();
  }
}

TEST(FileWriter, AFolderWithoutWritePermissionFailsWithoutAFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write into any folder";
  const TempDirectory folder;
  const auto locked = folder.path() / "locked";
  std::filesystem::create_directory(locked);
  // Read and search permission without write: names in the folder can be looked up, but no entry
  // can be created.
  std::filesystem::permissions(
      locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_NE(failure_of_writing(locked / "diagram.svg").find("Permission denied"),
            std::string::npos);
  EXPECT_THROW(check_file_writable(locked / "diagram.svg"), FileWriteError);
  std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
  EXPECT_TRUE(names_in(locked).empty());
}

}  // namespace
}  // namespace heatbal::render
