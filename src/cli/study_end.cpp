/*
 * Turns a study's outcome into an exit status, with a message on `err` for a usage error or an
 * explained failure.
 */
#include "cli/study_end.hpp"

#include <ostream>

#include "cli/batch_options.hpp"
#include "cli/standard_output.hpp"

namespace heatbal {

int report_study_end(const app::StudyOutcome& outcome, std::ostream& err,
                     const std::function<void()>& hide_progress) {
  // Calling an empty std::function throws, and the default argument is empty, hence the test.
  const auto hide = [&hide_progress] {
    if (hide_progress) hide_progress();
  };
  switch (outcome.status) {
    case app::StudyStatus::usage_error:
      // The usage error's printer escapes what it prints.
      report_usage_error(err, outcome.message);
      return EXIT_USAGE_ERROR;
    case app::StudyStatus::output_closed:
      hide();
      return EXIT_CLOSED_PIPE;
    case app::StudyStatus::failed:
      // A failure without a message prints nothing and leaves the progress line alone; only the
      // status tells of it.
      if (!outcome.message.empty()) {
        hide();
        err << "heatbal: " << outcome.message << '\n';
      }
      return EXIT_RUN_TIME_ERROR;
    case app::StudyStatus::done:
      break;
  }
  return EXIT_BATCH_OK;
}

}  // namespace heatbal
