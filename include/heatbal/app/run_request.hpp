#pragma once
// What a run is asked to do, as the application layer sees it: the plant source, the steam
// model, the settings and the options given; and the table of those options (what each needs,
// what it does not go with, how its output is written), from which every usage error of a
// request follows. No command-line parser here: a front-end fills the request.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace heatbal::app {

enum class PlantSource {
  none,         // no --report: the interactive program
  screen_file,  // the classic plant's screen file
  plant_file,   // a plant file (FILE.toml)
};

enum class SteamModelChoice { fits, if97, compare };

// How an option's result leaves the run.
enum class Written {
  nothing,          // it changes the run (--optimize, --strict, --set, --steam, ...)
  standard_output,  // in place of the report (--json)
  file,             // a file of its own, whole or not at all, once the whole run has succeeded
};

// What an option needs besides itself.
enum class Needs {
  alone,          // nothing: it works in both modes
  report,         // a batch run: --report FILE
  drawing,        // the diagram, a chart or the sweep chart
  study_diagram,  // a study with --diagram
};

// One option of the table: its name, what it needs, what it goes with, and how it is written.
// An option of Written::file names its file; the run writes its files, each whole or not at
// all, in the order of `file_order`, and checks them all before it calculates anything.
struct OptionRule {
  std::string_view name;
  Needs needs;
  Written written;
  bool draws;            // a drawing, which --units and --page apply to
  bool with_compare;     // --steam compare takes it
  bool with_plant_file;  // a plant file takes it
  // The usage error when a study (--sweep, --cases) comes with it; empty: a study takes it.
  std::string_view study_conflict;
  // The option that lets a study take it after all (--diagram-case for --diagram).
  std::string_view study_unless = {};
  // The usage error when it comes without what it needs (Needs::drawing, Needs::study_diagram).
  std::string_view needs_message = {};
  // Written::file: the file's place among the run's files, from 1 (--save first).
  int file_order = 0;
};

// Every option whose combinations the layer checks, in the order it checks them: the first
// given option of a conflict is the one named.
std::span<const OptionRule> option_rules();

// The rule of an option, or null.
const OptionRule* option_rule(std::string_view name);

// The place of the option's file among a run's files (OptionRule::file_order); past every file
// of the table for an option that writes none.
int file_order(std::string_view option);

// A file a run reads or writes: the option or the input it belongs to, and its name.
struct NamedFile {
  std::string role;  // "--diagram", "the screen file"
  std::string path;
};

// One --set as given, and whether it names a field number (a screen file's) rather than a key
// (a plant file's).
struct SettingText {
  std::string text;
  bool by_field = false;
};

struct RunRequest {
  PlantSource source = PlantSource::none;
  std::string file;                       // --report's file
  std::optional<SteamModelChoice> steam;  // --steam, when given
  std::vector<SettingText> settings;      // --set, in order
  std::vector<std::string> options;       // the options of the table that were given
  // A screen file named besides --report (which takes the file itself): not wanted.
  std::optional<std::string> extra_argument;
  // The file each given option of Written::file names (role: the option), in any order.
  std::vector<NamedFile> outputs;
  // The files the run reads, which no output may replace: the screen file, the case file.
  std::vector<NamedFile> inputs;

  bool given(std::string_view option) const;
  bool is_study() const { return given("--sweep") || given("--cases"); }
  // The steam model the run calculates with: a plant file's is IF97.
  SteamModelChoice steam_model() const;
};

// The request's outputs in the order a run writes them.
std::vector<NamedFile> request_outputs(const RunRequest& request);

// "fits", "if97", "compare".
std::string_view steam_model_name(SteamModelChoice model);

// The usage error of an option --steam compare does not take.
std::string steam_compare_conflict(std::string_view option_name);

// The usage error (status 2) of the first combination the request may not have, or nothing.
std::optional<std::string> request_problem(const RunRequest& request);

}  // namespace heatbal::app
