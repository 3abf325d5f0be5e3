/*
 * Checks a run's output paths and reports the first problem as a message. The path checks compare
 * outputs with the inputs and with each other; a separate check asks whether each path can be
 * written.
 */
#include "app/run_outputs.hpp"

#include "files/output_path.hpp"
#include "files/whole_file_write.hpp"

namespace heatbal::app {

std::optional<std::string> outputs_problem(const std::vector<NamedFile>& inputs,
                                           const std::vector<NamedFile>& outputs) {
  // All paths pass this check before any identities are compared, so a bad path is reported ahead
  // of a clash.
  for (const NamedFile& output : outputs) {
    const std::string problem = output_path_problem(output.path);
    if (!problem.empty()) {
      return output.role + ": " + output.path + " " + problem +
             "; an output goes only to a regular file or where none is";
    }
  }
  // One identity per output at the same index, so that identities[k] belongs to outputs[k].
  std::vector<FileIdentity> identities;
  for (const NamedFile& output : outputs) identities.emplace_back(output.path);
  for (std::size_t k = 0; k < outputs.size(); ++k) {
    for (const NamedFile& input : inputs) {
      if (identities[k] == FileIdentity(input.path)) {
        return outputs[k].role + ": " + outputs[k].path + " is " + input.role +
               "; an output never replaces what the run reads";
      }
    }
    // Comparing with earlier outputs only tests each pair once and blames the later one: if the
    // first and third share a file, the third's role opens the message.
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
  // Uses the sorted outputs, so the writing order decides which problem is reported first.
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

}  // namespace heatbal::app
