#pragma once
// What a batch run produces, whatever its plant source and property model: the balances (as
// documents) and the optimizer's passes, the output for standard output (the report pages or
// the JSON document), the files to write once it has succeeded, the warnings, the messages for
// standard error, the failure and the exit status. Nothing here prints or writes: a front-end
// does, from the outcome.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/batch_request.hpp"
#include "app/json_text.hpp"
#include "checks/error_cause.hpp"
#include "checks/plausibility_rules.hpp"
#include "document/classic_balance.hpp"
#include "heatbal/document/balance_document.hpp"
#include "heatbal/screen_form.hpp"
#include "heatbal/steam_model.hpp"

namespace heatbal {

// Why a run failed after the command line was read: a calculation's failure, or the run's own.
using BatchFailure = document::CalculationFailure;

namespace app {

// A file the run writes, whole, once it has succeeded: the option that names it, its name and
// its bytes.
struct OutputFile {
  std::string option;  // "--diagram", "--ts-chart", "--save", ...
  std::string file;
  std::string bytes;
};

// The files of a run, in the order the run made them (a writer puts them in its own order).
struct OutputFiles {
  std::vector<OutputFile> files;

  void add(std::string_view option, std::string file, std::string bytes) {
    files.push_back({std::string(option), std::move(file), std::move(bytes)});
  }
  bool empty() const { return files.empty(); }
};

// One pass of the optimizer's search: its number, its heat rate and the balance it keeps.
struct PassDocument {
  int number = 0;
  double heat_rate = 0;
  document::BalanceDocument kept;
};

struct RunOutcome {
  int status = EXIT_BATCH_OK;  // EXIT_RUN_TIME_ERROR after a failure, EXIT_USAGE_ERROR
  // The balances first calculated: one, or with --steam compare those of the models that
  // calculated (the fits' first).
  std::vector<document::BalanceDocument> balances;
  std::optional<document::BalanceDocument> final_balance;  // after --optimize
  std::vector<PassDocument> passes;                        // after --optimize, in order
  std::string output;  // for standard output, on success: the report pages or the JSON
  OutputFiles files;   // to write once the run has succeeded; none after a failure
  Warnings warnings;   // of the plausibility rules, success or not
  // The lines for standard error, in order, each whole ("heatbal: FILE: warning: ..."), every
  // outside text in it escaped; after a failure its JSON object too when --json was given.
  std::vector<std::string> messages;
  std::optional<BatchFailure> failure;     // why the run failed, when it did
  std::optional<std::string> usage_error;  // status 2: shown with the hint to --help

  bool succeeded() const { return status == EXIT_BATCH_OK; }
};

}  // namespace app

// A line holding a single form feed: it goes before every report of an optimizer run, so that
// the reports separate like pages.
inline constexpr const char* PAGE_SEPARATOR = "\f\n";

// Report lines as the screen shows them, row by row without trailing blanks, each row ending
// with a line end.
std::string screen_text(const std::vector<std::string>& lines);

// The members every --json document of one balance has: the version, the file, the property
// model, the field values, the balance and the warnings.
JsonValue::Object balance_document(const app::BatchRequest& options, const ScreenForm& form,
                                   SteamModel model, JsonValue balance, const Warnings& warnings);

// Adds the warnings not yet among `warnings`.
void add_new_warnings(Warnings& warnings, const Warnings& more);

}  // namespace heatbal
