#pragma once
// The program-wide records of the interactive dialogue, made once at start-up and passed by
// reference.

#include <string>
#include <vector>

#include "checks/plausibility_rules.hpp"
#include "console/console.hpp"
#include "driver/report_listener.hpp"
#include "heatbal/calculation_context.hpp"
#include "heatbal/plant_model.hpp"
#include "heatbal/screen_form.hpp"

namespace heatbal {

class ReadBackSave;

struct Program {
  explicit Program(Console& program_console) : console(program_console) {}

  Console& console;
  ScreenForm form;
  // Kept from calculation to calculation: its tables start the next calculation's iterations.
  PlantModel plant;
  CalculationContext context;
  // The screen file the form was loaded from, as the user named it.
  std::string screen_file;
  // The warnings of the rules over the fields at the last read-back, with the fields whose
  // number stopped before their text did.
  std::vector<PlausibilityWarning> field_warnings;
  // Told of every results report shown; none when nobody asked.
  ReportListener* report_listener = nullptr;
  // When set, the loaded screen file is saved with the values of every read-back
  // (driver/read_back_save.hpp).
  ReadBackSave* read_back_save = nullptr;
};

}  // namespace heatbal
