#pragma once
// The files a run writes (--save, --diagram, the charts, --sweep-chart, --export-plant,
// --output): the checks every such file passes before anything is calculated. Which options
// write a file, and in which order, is the option table's (run_request.hpp): a new output joins
// by its row there.

#include <optional>
#include <string>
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

}  // namespace heatbal::app

namespace heatbal {
// The front-ends' names for them.
using app::NamedFile;
using app::output_folders_problem;
using app::outputs_problem;
}  // namespace heatbal
