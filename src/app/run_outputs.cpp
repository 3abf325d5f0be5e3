#include "app/run_outputs.hpp"

#include <algorithm>

#include "files/output_path.hpp"
#include "files/whole_file_write.hpp"

namespace heatbal::app {

std::optional<std::string> outputs_problem(const std::vector<NamedFile>& inputs,
                                           const std::vector<NamedFile>& outputs) {
  for (const NamedFile& output : outputs) {
    const std::string problem = output_path_problem(output.path);
    if (!problem.empty()) {
      return output.role + ": " + output.path + " " + problem +
             "; an output goes only to a regular file or where none is";
    }
  }
  std::vector<FileIdentity> identities;
  for (const NamedFile& output : outputs) identities.emplace_back(output.path);
  for (std::size_t k = 0; k < outputs.size(); ++k) {
    for (const NamedFile& input : inputs) {
      if (identities[k] == FileIdentity(input.path)) {
        return outputs[k].role + ": " + outputs[k].path + " is " + input.role +
               "; an output never replaces what the run reads";
      }
    }
    for (std::size_t earlier = 0; earlier < k; ++earlier) {
      if (identities[k] == identities[earlier]) {
        return outputs[k].role + ": " + outputs[k].path + " is also the file of " +
               outputs[earlier].role + "; every output needs a file of its own";
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string> outputs_problem(const RunRequest& request) {
  return outputs_problem(request.inputs, request_outputs(request));
}

std::optional<std::string> output_folders_problem(const std::vector<NamedFile>& outputs) {
  for (const NamedFile& output : outputs) {
    if (const auto problem = file_writable_problem(output.path)) {
      return "cannot write " + output.path + ": " + *problem;
    }
  }
  return std::nullopt;
}

void RunOutputs::add(std::string_view option, std::string file, std::string bytes) {
  outputs_.push_back({std::string(option), std::move(file), std::move(bytes)});
}

std::optional<std::string> RunOutputs::write() const {
  std::vector<const Output*> in_order;
  for (const Output& output : outputs_) in_order.push_back(&output);
  std::stable_sort(in_order.begin(), in_order.end(), [](const Output* a, const Output* b) {
    return file_order(a->option) < file_order(b->option);
  });
  std::string written;
  for (const Output* output : in_order) {
    if (const auto problem = write_file_whole(output->file, output->bytes)) {
      return "cannot write " + output->file + ": " + *problem +
             (written.empty() ? " (no file written)" : " (written: " + written + ")");
    }
    written += (written.empty() ? "" : ", ") + output->file;
  }
  return std::nullopt;
}

}  // namespace heatbal::app
