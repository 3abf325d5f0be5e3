#include "console/error_report.hpp"

namespace heatbal {

void show_error_report(Console& console, const RunTimeError& error, std::string_view closing) {
  console.write_text("", true);
  console.write_text(error.report_line(), true);
  console.write_text("", true);
  console.write_text(closing, false);
  console.pause_and_flush_keys();
  console.wait_key();
  console.write_text("", true);
}

}  // namespace heatbal
