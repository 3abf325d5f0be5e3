/*
 * Builds the version line and prints usage errors in one common shape.
 */
#include "cli/batch_options.hpp"

#include <ostream>

#include "console/escaped_text.hpp"
#include "heatbal/version.hpp"

namespace heatbal {

std::string version_text() {
  std::string text = std::string("heatbal ") + VERSION;
  if (*GIT_REVISION != '\0') text += std::string(" (git ") + GIT_REVISION + ")";
  return text;
}

void report_usage_error(std::ostream& err, std::string_view message) {
  // Only the message is escaped; the hint's own line breaks must stay real.
  err << escape_control_characters(message) << "\nRun with --help for more information.\n";
}

}  // namespace heatbal
