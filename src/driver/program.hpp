#pragma once
// The program-wide records, made once at start-up and passed by reference.

#include "balance/plant_model.hpp"
#include "console/console.hpp"
#include "form/screen_form.hpp"
#include "report/optimizer_state.hpp"

namespace heatbal {

struct Program {
  explicit Program(Console& program_console) : console(program_console) {}

  Console& console;
  ScreenForm form;
  PlantModel plant;
  OptimizerState optimizer;
};

}  // namespace heatbal
