#pragma once
// A study: one plant calculated for many cases, each case setting some of its fields. These are
// the plain data a study is made of: what it varies, its cases, and what each case gave.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "heatbal/screen_form.hpp"
#include "heatbal/steam_model.hpp"
#include "study/case_balance.hpp"
#include "study/study_columns.hpp"

namespace heatbal {

struct PlantStudyPlan;

// Field values indexed by field number (entry 0 unused), as ScreenForm::field_value.
using FieldValues = std::array<float, MAX_FIELDS + 1>;

// What a study varies and what each case computes; together they fix the study's columns.
struct StudyPlan {
  std::vector<int> fields;                // the fields every case sets, in column order
  bool optimize = false;                  // each case runs the optimizer from its balance
  SteamModel steam = SteamModel::fits;    // the properties every case is calculated with
  std::vector<StudyColumn> columns = {};  // the columns asked for, before the error
  // A plant file's study: the dotted keys every case sets, in column order (then `fields` is
  // empty and the values are the case's key_values).
  std::vector<std::string> keys = {};
  std::shared_ptr<const PlantStudyPlan> plant = {};  // a plant file's units and columns
};

// One case: its name and the values it gives the plan's fields.
struct StudyCase {
  std::string name;           // the case column: the case's own name, or its number from 1
  std::vector<float> values;  // one per plan field; empty when the input could not be read
  std::string input_error;    // why the case's input row could not be read; empty when it could
  std::vector<double> key_values = {};  // a plant file's study: one per plan key, instead of values
};

// The optimizer's outcome for a case, besides its final balance.
struct OptimizerSummary {
  int passes = 0;
  bool settled = false;
};

// What a case gave: its balance of whichever model (with the optimizer, the final balance), or
// why it has none.
struct CaseResult {
  CaseBalance balance;
  std::optional<OptimizerSummary> optimizer;  // present when the plan optimizes and it ran
  std::string error;  // the error report's first line, or the input problem; empty on success

  bool failed() const { return !error.empty(); }
};

// A case with its result, as the output receives it.
struct StudyRow {
  std::int64_t number = 0;  // the case's position in the study, from 1
  StudyCase input;
  CaseResult result;
  std::string text;  // the row as the output format writes it, line end included
};

}  // namespace heatbal
