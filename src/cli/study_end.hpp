#pragma once
// How the command line ends a study from its outcome: the message, after the progress line is
// blanked, and the exit status.

#include <functional>
#include <iosfwd>

#include "app/classic_study.hpp"

namespace heatbal {

// 0 when every case was calculated; 2 with the usage error (its printer escapes it); 141 when
// the reader closed the output; 1 with the outcome's message, if any, when the study failed.
// `hide_progress`, when given, blanks the progress line before anything else is shown.
int report_study_end(const app::StudyOutcome& outcome, std::ostream& err,
                     const std::function<void()>& hide_progress = {});

}  // namespace heatbal
