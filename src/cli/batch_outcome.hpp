#pragma once
// What a batch run produces once its screen file is loaded, shared by the runs of every
// property model: the output or the failure, the warnings, and the pieces every output has.

#include <optional>
#include <string>
#include <vector>

#include "checks/error_cause.hpp"
#include "checks/plausibility_rules.hpp"
#include "cli/batch_options.hpp"
#include "cli/json_text.hpp"
#include "app/run_outputs.hpp"
#include "heatbal/screen_form.hpp"
#include "heatbal/steam_model.hpp"

namespace heatbal {

using Warnings = std::vector<PlausibilityWarning>;

// Why a run failed after the command line was read.
struct BatchFailure {
  std::string message;  // after "heatbal: FILE: "
  std::optional<ErrorCause> cause;

  // The message with its cause, as standard error shows it after "heatbal: FILE: ".
  std::string line() const { return cause ? message + ": " + cause->text : message; }
};

// What a run produced: the output, or a usage error or a failure found on the way, and the
// warnings of the plausibility rules either way.
struct BatchOutcome {
  std::string output;
  std::optional<std::string> usage_error;
  std::optional<BatchFailure> failure;
  Warnings warnings;
  // The files of --diagram and the charts, written only once the whole run has succeeded.
  RunOutputs files;
};

// A line holding a single form feed: it goes before every report of an optimizer run, so that
// the reports separate like pages.
inline constexpr const char* PAGE_SEPARATOR = "\f\n";

// Report lines as the screen shows them, row by row without trailing blanks, each row ending
// with a line end.
std::string screen_text(const std::vector<std::string>& lines);

// The members every --json document of one balance has: the version, the file, the property
// model, the field values, the balance and the warnings.
JsonValue::Object balance_document(const BatchOptions& options, const ScreenForm& form,
                                   SteamModel model, JsonValue balance, const Warnings& warnings);

// Adds the warnings not yet among `warnings`.
void add_new_warnings(Warnings& warnings, const Warnings& more);

}  // namespace heatbal
