#pragma once
// What may stand where the program writes an output, and when two paths name one file.
//
// An output goes to a path where nothing stands, to a regular file, or to a symbolic link to a
// regular file (the link's target is replaced and the link kept). A device, a FIFO, a socket, a
// directory, a link to one of them or a link to nothing is never written over.

#include <string>

namespace heatbal {

// Why nothing may be written to `path`, in words that follow its name ("is a FIFO", "is a
// symbolic link to a directory"); empty when an output may go there.
std::string output_path_problem(const std::string& path);

// The file that writing to `path` replaces or creates: the final target of a symbolic link
// (followed through every link), otherwise `path` itself.
std::string output_target(const std::string& path);

// Which file a path names: an existing file by its device and inode (so that a link, a second
// hard link or another spelling of the path is the same file), a path where nothing stands by
// its absolute form with every folder that exists resolved.
class FileIdentity {
 public:
  explicit FileIdentity(const std::string& path);
  bool operator==(const FileIdentity&) const = default;

 private:
  bool exists_ = false;
  unsigned long long device_ = 0;
  unsigned long long inode_ = 0;
  std::string resolved_;
};

}  // namespace heatbal
