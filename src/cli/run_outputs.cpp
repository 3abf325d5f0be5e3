/*
 * Holds a run's files in memory and writes them in the option table's order, whatever order they
 * were added in.
 */
#include "cli/run_outputs.hpp"

#include <algorithm>

#include "files/whole_file_write.hpp"
#include "heatbal/app/run_request.hpp"

namespace heatbal {

void RunOutputs::add(std::string_view option, std::string file, std::string bytes) {
  outputs_.push_back({std::string(option), std::move(file), std::move(bytes)});
}

std::optional<std::string> RunOutputs::write() const {
  // Pointers are sorted because write is const and the bytes need no copying; the stable sort
  // keeps outputs of equal rank in the order added.
  std::vector<const Output*> in_order;
  for (const Output& output : outputs_) in_order.push_back(&output);
  std::stable_sort(in_order.begin(), in_order.end(), [](const Output* a, const Output* b) {
    return app::file_order(a->option) < app::file_order(b->option);
  });
  std::string written;
  for (const Output* output : in_order) {
    // Files written before a failure stay on disk, so the message lists them.
    if (const auto problem = write_file_whole(output->file, output->bytes)) {
      return "cannot write " + output->file + ": " + *problem +
             (written.empty() ? " (no file written)" : " (written: " + written + ")");
    }
    written += (written.empty() ? "" : ", ") + output->file;
  }
  return std::nullopt;
}

}  // namespace heatbal
