/*
 * Writes real files through write_file_whole and then looks at the disk. The function returns
 * nullopt on success and otherwise a text giving the reason. Every test works in its own temporary
 * directory, and several end by counting its entries, which is how a leftover temporary file would
 * show.
 */
#include "files/whole_file_write.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/temp_directory.hpp"

namespace heatbal {
namespace {

namespace fs = std::filesystem;

// Counts the entries directly in the directory: links, FIFOs and subdirectories count as one each,
// and nothing below them is visited. The default-constructed iterator is the end.
std::size_t files_in(const fs::path& directory) {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(directory), fs::directory_iterator()));
}

TEST(WriteFileWhole, CreatesOrReplacesTheFileAndLeavesNothingElse) {
  const testing_support::TempDirectory scratch;
  const std::string path = (scratch.path() / "plant.scr").string();
  EXPECT_EQ(write_file_whole(path, "first\r\n"), std::nullopt);
  EXPECT_EQ(scratch.read_file("plant.scr"), "first\r\n");
  // The length 7 is the six letters and the 0x1A byte, which must reach the file like any other
  // character.
  EXPECT_EQ(write_file_whole(path, std::string("second\x1a", 7)), std::nullopt);
  EXPECT_EQ(scratch.read_file("plant.scr"), std::string("second\x1a", 7));
  EXPECT_EQ(files_in(scratch.path()), 1u);
}

TEST(WriteFileWhole, AReplacedFileKeepsItsPermissions) {
  const testing_support::TempDirectory scratch;
  const fs::path path = scratch.write_file("plant.scr", "old");
  // Mode 0640 differs from the 0644 a new file gets under the usual umask 022, so a replacement
  // made with default permissions would be noticed.
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_EQ(write_file_whole(path.string(), "new"), std::nullopt);
  EXPECT_EQ(fs::status(path).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(WriteFileWhole, AFileThatCannotBeWrittenIsReportedAndNothingChanges) {
  const testing_support::TempDirectory scratch;
  // The directory does not exist.
  const auto missing = write_file_whole((scratch.path() / "no" / "plant.scr").string(), "x");
  ASSERT_TRUE(missing.has_value());
  EXPECT_EQ(*missing, "No such file or directory");
  // A directory stands where the file would go: the old directory stays, no temporary file.
  fs::create_directory(scratch.path() / "taken");
  // Just the failure is checked here, not its wording.
  EXPECT_TRUE(write_file_whole((scratch.path() / "taken").string(), "x").has_value());
  EXPECT_TRUE(fs::is_directory(scratch.path() / "taken"));
  EXPECT_EQ(files_in(scratch.path()), 1u);
}

TEST(WriteFileWhole, ALinkKeepsItselfAndItsTargetIsReplaced) {
  const testing_support::TempDirectory scratch;
  const fs::path target = scratch.write_file("target.scr", "old");
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  // The link's target is relative, so it resolves against the link's own directory and not against
  // the working directory of the test.
  fs::create_symlink("target.scr", scratch.path() / "link.scr");
  ASSERT_EQ(write_file_whole((scratch.path() / "link.scr").string(), "new"), std::nullopt);
  EXPECT_TRUE(fs::is_symlink(scratch.path() / "link.scr"));
  EXPECT_EQ(scratch.read_file("target.scr"), "new");
  EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(files_in(scratch.path()), 2u);
}

TEST(WriteFileWhole, NothingButARegularFileIsWrittenOver) {
  const testing_support::TempDirectory scratch;
  const fs::path fifo = scratch.path() / "pipe";
  // Nothing reads from this FIFO, so an ordinary blocking open for writing would hang the test
  // instead of failing it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  fs::create_symlink("pipe", scratch.path() / "to-pipe");
  fs::create_symlink("nowhere", scratch.path() / "dangling");
  EXPECT_EQ(write_file_whole(fifo.string(), "x"), "it is a FIFO");
  EXPECT_EQ(write_file_whole((scratch.path() / "to-pipe").string(), "x"),
            "it is a symbolic link to a FIFO");
  EXPECT_EQ(write_file_whole((scratch.path() / "dangling").string(), "x"),
            "it is a symbolic link to nothing");
  EXPECT_TRUE(fs::is_fifo(fifo));
  // Writing through the dangling link would have created this file.
  EXPECT_FALSE(fs::exists(scratch.path() / "nowhere"));
  // The FIFO and the two links.
  EXPECT_EQ(files_in(scratch.path()), 3u);
}

TEST(WriteFileWhole, TheTemporaryNameIsShortWhateverTheFilesName) {
  const testing_support::TempDirectory scratch;
  // A temporary name made by adding a suffix to this one would pass the limit, and the write would
  // fail.
  const std::string longest(255, 'n');  // NAME_MAX on the usual file systems
  ASSERT_EQ(write_file_whole((scratch.path() / longest).string(), "x"), std::nullopt);
  EXPECT_EQ(scratch.read_file(longest), "x");
}

}  // namespace
}  // namespace heatbal
