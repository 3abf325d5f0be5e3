#pragma once
// The outputs of one run held in memory until the whole run has succeeded, then written in the
// order of the option table's files (app/run_outputs.hpp checks them beforehand).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/run_outputs.hpp"

namespace heatbal {

class RunOutputs {
 public:
  // The bytes of the option's file (an option of the table that writes a file).
  void add(std::string_view option, std::string file, std::string bytes);
  bool empty() const { return outputs_.empty(); }

  // Writes every output, each whole or not at all, in the order of the table's files. When one
  // cannot be written the rest are not tried, and the message says why and which files were
  // written before it ("cannot write b.svg: No space left on device (written: a.scr)"); the
  // files are named as given, not escaped.
  std::optional<std::string> write() const;

 private:
  struct Output {
    std::string option;
    std::string file;
    std::string bytes;
  };
  std::vector<Output> outputs_;
};

}  // namespace heatbal
