#pragma once
// heatbal's calculation core: everything a program needs to calculate a plant from its screen
// file, in one header.
//
//   #include "heatbal/heatbal.hpp"
//
//   std::string bytes = read_the_file("hb.scr");               // the caller reads the file
//   heatbal::ScreenForm form = heatbal::read_screen_form(bytes);  // the field values
//   heatbal::CalculationContext context;                        // one per thread
//   heatbal::PlantModel plant = heatbal::calculate_balance(form.field_value, context);
//   for (const std::string& line : heatbal::results_report_lines(plant)) std::puts(line.c_str());
//
//   heatbal::OptimizerResult best = heatbal::optimize_extraction_pressures(plant, context);
//   // best.final_balance.gross_heat_rate, best.passes, best.settled
//
// Every failure (a pressure of 0 under a logarithm, a division by zero, a value beyond the
// single-precision range, a screen file the form cannot hold) throws heatbal::RunTimeError,
// whose report_line() names the message, the module and the address (error_sites.hpp).
// Nothing here reads or writes a file, a terminal or a global; calculations on different
// contexts may run on any number of threads at once.

#include "heatbal/calculation_context.hpp"
#include "heatbal/error_sites.hpp"
#include "heatbal/heat_balance.hpp"
#include "heatbal/optimizer.hpp"
#include "heatbal/plant_fields.hpp"
#include "heatbal/plant_model.hpp"
#include "heatbal/results_report.hpp"
#include "heatbal/run_time_error.hpp"
#include "heatbal/screen_form.hpp"
#include "heatbal/steam_model.hpp"
