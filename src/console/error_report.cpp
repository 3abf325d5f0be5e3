#include "console/error_report.hpp"

namespace heatbal {

void show_error_report(Console& console, const RunTimeError& error, std::string_view closing) {
  show_problem_report(console, error.report_line(), closing);
}

void show_problem_report(Console& console, std::string_view line, std::string_view closing) {
  console.write_text("", true);
  console.write_text(line, true);
  console.write_text("", true);
  console.write_text(closing, false);
  console.pause_and_flush_keys();
  console.wait_key();
  console.write_text("", true);
}

}  // namespace heatbal
