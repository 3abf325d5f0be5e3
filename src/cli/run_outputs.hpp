#pragma once
// The files a run writes (--save, --diagram, the charts, --sweep-chart): one table of the options
// that name them, the checks every such file passes before anything is calculated, and the
// outputs of a run held in memory until the whole run has succeeded.
//
// A new output joins by one line in OUTPUT_OPTIONS.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/batch_options.hpp"

namespace heatbal {

// An option that writes a file, and where a batch command line keeps its file's name (empty
// when the option was not given).
struct OutputOption {
  const char* name;
  std::string (*file)(const BatchOptions&);
};

// Every option that writes a file, in the order a run writes them.
inline constexpr OutputOption OUTPUT_OPTIONS[] = {
    {"--save", [](const BatchOptions& o) { return o.study.save_file.value_or(""); }},
    {"--diagram", [](const BatchOptions& o) { return o.diagram ? o.diagram->file : ""; }},
    {"--ts-chart", [](const BatchOptions& o) { return o.charts.ts_chart; }},
    {"--hs-chart", [](const BatchOptions& o) { return o.charts.hs_chart; }},
    {"--search-chart", [](const BatchOptions& o) { return o.charts.search_chart; }},
    {"--sweep-chart", [](const BatchOptions& o) { return o.study.sweep_chart; }},
    {"--export-plant", [](const BatchOptions& o) { return o.export_plant.value_or(""); }},
    {"--output", [](const BatchOptions& o) { return o.study.output; }},
};

// A file of the command line: the option or the input it belongs to, and its name.
struct NamedFile {
  std::string role;  // "--diagram", "the screen file"
  std::string path;
};

// The outputs a batch command line names, in table order.
std::vector<NamedFile> batch_outputs(const BatchOptions& options);
// The files a batch command line reads: the screen file and the case file (not "-").
std::vector<NamedFile> batch_inputs(const BatchOptions& options);

// The usage error of the first output that may not be written: one where something other than
// a regular file (or a link to one) stands, one that is an input, or one that another output
// names too. Nothing when every output may be written.
std::optional<std::string> outputs_problem(const std::vector<NamedFile>& inputs,
                                           const std::vector<NamedFile>& outputs);

// The first output whose folder does not take a new file: "cannot write OUT: reason".
std::optional<std::string> output_folders_problem(const std::vector<NamedFile>& outputs);

// The outputs of one run, in memory until written.
class RunOutputs {
 public:
  // The bytes of the option's file (an option of OUTPUT_OPTIONS).
  void add(std::string_view option, std::string file, std::string bytes);
  bool empty() const { return outputs_.empty(); }

  // Writes every output, each whole or not at all, in the order of OUTPUT_OPTIONS. When one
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
