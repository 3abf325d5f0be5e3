#pragma once
// The files a run writes (--save, --diagram, the charts, --sweep-chart, --export-plant,
// --output): the checks every such file passes before anything is calculated, and the outputs
// of a run held in memory until the whole run has succeeded. Which options write a file, and in
// which order, is the option table's (run_request.hpp): a new output joins by its row there.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "heatbal/app/run_request.hpp"

namespace heatbal::app {

// The usage error of the first output that may not be written: one where something other than
// a regular file (or a link to one) stands, one that is an input, or one that another output
// names too. Nothing when every output may be written.
std::optional<std::string> outputs_problem(const std::vector<NamedFile>& inputs,
                                           const std::vector<NamedFile>& outputs);

// The same for the request's outputs (in the order a run writes them) and its inputs.
std::optional<std::string> outputs_problem(const RunRequest& request);

// The first output whose folder does not take a new file: "cannot write OUT: reason".
std::optional<std::string> output_folders_problem(const std::vector<NamedFile>& outputs);

// The outputs of one run, in memory until written.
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

}  // namespace heatbal::app

namespace heatbal {
// The front-ends' names for them.
using app::NamedFile;
using app::output_folders_problem;
using app::outputs_problem;
using app::RunOutputs;
}  // namespace heatbal
