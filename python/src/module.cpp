// The extension module heatbal._core: the calculation core for the Python package. Every
// calculation runs without the interpreter's lock, so that threads calculate side by side.

#include <pybind11/functional.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <thread>

#include "core_balance.hpp"
#include "core_failure.hpp"
#include "core_if97.hpp"
#include "core_pictures.hpp"
#include "core_plant.hpp"
#include "core_plant_balance.hpp"
#include "core_plant_study.hpp"
#include "core_study.hpp"
#include "heatbal/version.hpp"

namespace py = pybind11;
using namespace heatbal;
using namespace heatbal::python;

namespace {

using PlantHandle = std::shared_ptr<const CorePlant>;

const char* kind_name(FailureKind kind) {
  switch (kind) {
    case FailureKind::run_time:
      return "run_time";
    case FailureKind::cycle:
      return "cycle";
    case FailureKind::usage:
      return "usage";
    case FailureKind::property:
      return "property";
    case FailureKind::input:
      return "input";
    case FailureKind::plant_file:
      return "plant_file";
    case FailureKind::unsupported:
      return "unsupported";
  }
  // Reached for a value that matches no case above; such a failure is then reported under the
  // run_time name instead of running off the end of the function.
  return "run_time";
}

// The package's exception for a failure of the core (heatbal.errors builds it).
void raise_core_failure(const CoreFailure& failure) {
  // Building the dict and setting the error both need the interpreter's lock. It is held here
  // because the exception has already unwound the gil_scoped_release guards of the binding that
  // threw before the translator calls this function.
  py::dict details;
  details["report_line"] = failure.report_line;
  details["module"] = failure.module;
  details["address"] = failure.address;
  details["cause"] = failure.cause;
  details["field"] = failure.field;
  details["state"] = failure.state;
  // Importing heatbal.errors or calling _from_core can itself fail with a Python exception. That
  // is caught below, so a translator call for a CoreFailure still leaves a Python error set.
  try {
    const py::object error =
        py::module_::import("heatbal.errors")
            .attr("_from_core")(kind_name(failure.kind), failure.what(), details);
    // PyErr_SetObject takes its own references to the type and the value, so the borrowed type
    // pointer is enough and error may be released at the end of the block. The type is read from
    // the object, which leaves the choice of exception class to _from_core.
    PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(error.ptr())), error.ptr());
  } catch (const py::error_already_set&) {
    // The fallback keeps the message but loses the kind and the details. The caught
    // error_already_set has taken the earlier Python error out of the interpreter, so this one
    // replaces it.
    PyErr_SetString(PyExc_RuntimeError, failure.what());
  }
}

// The match is exact and case-sensitive: "IF97" or an empty name is a usage failure. The bindings
// call this before they start a calculation, so a wrong name costs no work.
SteamModel steam_model(const std::string& name) {
  if (name == "fits") return SteamModel::fits;
  if (name == "if97") return SteamModel::if97;
  throw CoreFailure(FailureKind::usage, "steam is \"fits\" or \"if97\", not '" + name + "'");
}

// Turns the jobs argument into a thread count of at least 1. A given 0 or -3 becomes 1, while None
// asks for the number of hardware threads.
int study_jobs(std::optional<int> jobs) {
  if (jobs) return std::max(1, *jobs);
  // hardware_concurrency may return 0 when the number is not known, and max then makes it 1. The
  // 1u keeps both arguments unsigned, as std::max needs one common type.
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// Both arms are wrapped as py::object because the conditional operator needs one type, and a float
// and None have different wrapper types.
py::object optional_value(const std::optional<double>& value) {
  return value ? py::object(py::float_(*value)) : py::object(py::none());
}

// The balance's values as plain Python data: each state table as a list indexed by state
// number (None where the balance has no value), the totals, the heaters.
py::dict balance_values(const CoreBalance& balance) {
  // The values and the entropies are each fetched once and then read in the same loop, so index k
  // means the same state in every list built below.
  const diagram::DiagramInput values = balance.values();
  const std::vector<double> entropy = balance.state_entropy();
  py::list pressure, temperature, enthalpy, flow, quality, section_power, state_entropy;
  // The bound is inclusive: each list has LAST_STATE + 1 entries, with the entry at 0 kept so that
  // a state's number is its index without an offset.
  for (int k = 0; k <= diagram::LAST_STATE; ++k) {
    const diagram::StateValues& state = values.state[static_cast<std::size_t>(k)];
    pressure.append(optional_value(state.pressure));
    temperature.append(optional_value(state.temperature));
    enthalpy.append(optional_value(state.enthalpy));
    flow.append(optional_value(state.flow));
    quality.append(optional_value(state.quality));
    section_power.append(optional_value(state.section_power));
    // An undefined state gets NaN here, where the other lists hold None. Python code has to test
    // this list with isnan, since a comparison with None would not find the gaps.
    state_entropy.append(state.defined() ? py::float_(entropy[static_cast<std::size_t>(k)])
                                         : py::float_(std::nan("")));
  }
  py::list heater_present, leakoff_flow;
  // Index 0 is kept here as well, so heater 1 is at index 1 and both lists have HEATERS + 1
  // entries.
  for (int k = 0; k <= diagram::HEATERS; ++k) {
    heater_present.append(values.heater_present[static_cast<std::size_t>(k)]);
    leakoff_flow.append(optional_value(values.leakoff_flow[static_cast<std::size_t>(k)]));
  }
  py::dict totals;
  totals["generator_output"] = optional_value(values.generator_output);
  totals["gross_heat_rate"] = optional_value(values.gross_heat_rate);
  totals["boiler_heat_input"] = optional_value(values.boiler_heat_input);
  totals["reheat_heat_input"] = optional_value(values.reheat_heat_input);
  totals["flash_fraction"] = optional_value(values.flash_fraction);
  totals["hot_reheat_pressure"] = optional_value(values.hot_reheat_pressure);
  totals["hot_reheat_temperature"] = optional_value(values.hot_reheat_temperature);
  totals["hot_reheat_enthalpy"] = optional_value(values.hot_reheat_enthalpy);

  py::dict result;
  result["pressure"] = pressure;
  result["temperature"] = temperature;
  result["enthalpy"] = enthalpy;
  result["entropy"] = state_entropy;
  result["flow"] = flow;
  result["quality"] = quality;
  result["section_power"] = section_power;
  result["heater_present"] = heater_present;
  result["leakoff_flow"] = leakoff_flow;
  result["reheat"] = values.reheat;
  result["totals"] = totals;
  return result;
}

// A plant file's balance as plain Python data: lists of records for the streams, heaters,
// expansions and pumps, the totals, and the unit of each kind of value.
py::dict plant_balance_values(const CorePlantBalance& result) {
  // A reference into result, not a copy. Everything taken from it below is converted to Python
  // objects before the function returns, so the dict does not depend on the balance's lifetime.
  const plant::PlantBalance& balance = result.balance;
  const plant::UnitNames names = plant::unit_names(balance.units);
  py::dict units;
  units["pressure"] = names.pressure;
  units["temperature"] = names.temperature;
  units["enthalpy"] = names.enthalpy;
  units["entropy"] = names.entropy;
  units["flow"] = names.flow;
  units["power"] = names.power;
  units["heat_flow"] = names.heat_flow;
  units["heat_rate"] = names.heat_rate;

  py::list streams;
  for (const plant::Stream& stream : balance.streams) {
    py::dict row;
    row["name"] = stream.name;
    // The state number is optional for a stream: None marks a stream without one, so Python code
    // should find such streams by name.
    row["state"] = stream.state ? py::object(py::int_(*stream.state)) : py::object(py::none());
    row["pressure"] = stream.pressure;
    row["temperature"] = stream.temperature;
    row["enthalpy"] = stream.enthalpy;
    row["entropy"] = stream.entropy;
    row["quality"] = optional_value(stream.quality);
    row["flow"] = stream.flow;
    streams.append(row);
  }
  py::list heaters;
  // Heaters are numbered by their position in balance.heaters, starting from 1 because of the
  // increment before use. Reordering that list would change the numbers Python sees.
  int number = 0;
  for (const plant::HeaterResult& heater : balance.heaters) {
    py::dict row;
    row["heater"] = ++number;
    row["name"] = heater.name;
    // Each type other than open is reported as closed, so a further HeaterType would need its own
    // text here.
    row["type"] = heater.type == plant::HeaterType::open ? "open" : "closed";
    row["in_service"] = heater.in_service;
    row["pressure"] = heater.shell_pressure;
    row["extraction_pressure"] = heater.extraction_pressure;
    row["extraction_flow"] = heater.extraction_flow;
    row["extraction_enthalpy"] = heater.extraction_enthalpy;
    row["leakoff_flow"] = heater.leak_off_flow;
    row["feedwater_flow"] = heater.feedwater_flow;
    row["inlet_temperature"] = heater.feedwater_in_temperature;
    row["outlet_temperature"] = heater.feedwater_out_temperature;
    // The drain values and the two temperature differences may be missing for a heater and then
    // come out as None; the keys are still present, so every row has the same set of keys.
    row["drain_temperature"] = optional_value(heater.drain_temperature);
    row["drain_flow"] = optional_value(heater.drain_flow);
    row["ttd"] = optional_value(heater.ttd);
    row["dca"] = optional_value(heater.dca);
    heaters.append(row);
  }
  py::list expansions;
  for (const plant::Expansion& expansion : balance.expansions) {
    py::dict row;
    row["name"] = expansion.name;
    row["enthalpy_drop"] = expansion.enthalpy_drop;
    row["flow"] = expansion.flow;
    row["power"] = expansion.power;
    row["generator_power"] = expansion.generator_power;
    expansions.append(row);
  }
  py::list pumps;
  for (const plant::PumpResult& pump : balance.pumps) {
    py::dict row;
    row["name"] = pump.name;
    row["flow"] = pump.flow;
    row["inlet_pressure"] = pump.inlet_pressure;
    row["outlet_pressure"] = pump.outlet_pressure;
    row["enthalpy_rise"] = pump.enthalpy_rise;
    row["shaft_power"] = pump.shaft_power;
    row["power"] = pump.power;
    pumps.append(row);
  }
  const plant::Totals& t = balance.totals;
  py::dict totals;
  totals["turbine_power"] = t.turbine_power;
  totals["generator_output"] = t.generator_output;
  totals["pump_power"] = t.pump_power;
  totals["pump_shaft_power"] = t.pump_shaft_power;
  totals["auxiliary_load"] = t.auxiliary_load;
  totals["net_output"] = t.net_output;
  totals["cycle_heat_input"] = t.cycle_heat_input;
  totals["boiler_heat_input"] = t.boiler_heat_input;
  totals["reheat_heat_input"] = t.reheat_heat_input;
  totals["condenser_duty"] = t.condenser_duty;
  totals["gross_heat_rate"] = t.gross_heat_rate;
  totals["turbine_cycle_heat_rate"] = t.turbine_cycle_heat_rate;
  totals["net_heat_rate"] = t.net_heat_rate;
  totals["thermal_efficiency"] = t.thermal_efficiency;

  py::dict values;
  values["units"] = units;
  values["streams"] = streams;
  values["heaters"] = heaters;
  values["expansions"] = expansions;
  values["pumps"] = pumps;
  values["totals"] = totals;
  return values;
}

// Each warning becomes a tuple of text, field and state, in that order. A field or state of 0
// means that the warning names none; it is passed on as 0 here, while the JSON output leaves the
// key out.
py::list warning_list(const Warnings& warnings) {
  py::list list;
  for (const PlausibilityWarning& warning : warnings) {
    list.append(py::make_tuple(warning.text, warning.field, warning.state));
  }
  return list;
}

// Converts the Python pairs to axes in the order given, which matters because the first field
// varies slowest. The values are narrowed to single precision, so 0.1 is studied as about
// 0.10000000149; a repeated value stays a separate case.
std::vector<GridAxis> grid_axes(const std::vector<std::pair<int, std::vector<double>>>& grid) {
  std::vector<GridAxis> axes;
  for (const auto& [field, values] : grid) {
    GridAxis axis{field, {}};
    for (const double value : values) axis.values.push_back(static_cast<float>(value));
    // The axis is moved because it is not used again in this pass of the loop; this avoids a copy
    // of its values.
    axes.push_back(std::move(axis));
  }
  return axes;
}

// The counterpart of grid_axes for plant files: the axes are named by key instead of field number,
// and the values stay doubles with no rounding to float.
std::vector<KeyAxis> key_axes(
    const std::vector<std::pair<std::string, std::vector<double>>>& grid) {
  std::vector<KeyAxis> axes;
  for (const auto& [key, values] : grid) axes.push_back(KeyAxis{key, values});
  return axes;
}

// Image bytes drawn without the interpreter's lock.
template <typename Draw>
py::bytes drawn_unlocked(Draw draw) {
  // Declared outside the unlocked block so that the image outlives it. The draw function fills
  // this plain C++ string and must not touch Python objects, as it runs without the lock.
  std::string bytes;
  {
    py::gil_scoped_release unlocked;
    bytes = draw();
  }
  // Creating the bytes object needs the lock, which the guard has taken back at the end of the
  // block above. If draw throws, the guard takes it back during unwinding too.
  return py::bytes(bytes);
}

// The c_style flag makes pybind11 supply contiguous row-major data, copying if necessary, so the
// pointers below can be walked with a single index. Without it, a slice with a stride would be
// read at the wrong places.
py::tuple if97_evaluate(const std::string& name, py::array_t<double, py::array::c_style> a,
                        std::optional<py::array_t<double, py::array::c_style>> b,
                        bool stop_at_failure) {
  If97Function function;
  // The lookup fills function through its reference parameter and reports success by its result,
  // so function is used below only after a true return.
  if (!if97_function_named(name, function)) {
    throw CoreFailure(FailureKind::usage, "no IF97 function '" + name + "'");
  }
  // The total sizes are compared, not the shapes: arrays of 2 by 3 and of 6 values are paired
  // element by element in row-major order.
  if (b && b->size() != a.size()) {
    throw CoreFailure(FailureKind::usage, "the two arrays differ in size");
  }
  // The result is one-dimensional whatever the shape of the input: a 2 by 3 array gives 6 values
  // in row-major order, and restoring the shape is left to the caller.
  py::array_t<double> out(a.size());
  const double* first = a.data();
  // A null pointer tells evaluate_if97 that there is no second argument. The pointers are taken
  // while the lock is held, and the array objects in this function keep their buffers alive during
  // the unlocked run.
  const double* second = b ? b->data() : nullptr;
  double* result = out.mutable_data();
  const auto count = static_cast<std::size_t>(a.size());
  If97Outcome outcome;
  {
    py::gil_scoped_release unlocked;
    outcome = evaluate_if97(function, first, second, result, count, stop_at_failure);
  }
  // Points that failed are described in the tuple beside the array, so one bad point need not cost
  // the caller the whole result. A wrong name or a size mismatch, in contrast, is thrown above.
  return py::make_tuple(out, outcome.failed, outcome.first_failed, outcome.first_message);
}

}  // namespace

// The name _core has to match the file name of the built extension, because Python looks for the
// initialization function by that name when it imports heatbal._core.
PYBIND11_MODULE(_core, m) {
  m.doc() = "The heatbal calculation core (use the heatbal package, not this module).";
  // The handler catches CoreFailure alone. Another exception leaves the lambda again, which is how
  // pybind11 passes it to the translators registered earlier, including its own for the standard
  // exceptions.
  py::register_exception_translator([](std::exception_ptr raised) {
    try {
      if (raised) std::rethrow_exception(raised);
    } catch (const CoreFailure& failure) {
      raise_core_failure(failure);
    }
  });

  m.attr("VERSION") = VERSION;

  // The shared_ptr holder lets Python and the C++ balances own one plant together. The setting
  // methods work on a const plant and return a new object, so a plant that a balance or another
  // thread still uses keeps its values.
  py::class_<CorePlant, std::shared_ptr<CorePlant>>(m, "CorePlant")
      .def_static("load",
                  [](const std::string& file) {
                    return std::make_shared<CorePlant>(CorePlant::load(file));
                  })
      .def_static("from_bytes",
                  [](const std::string& file, const py::bytes& bytes) {
                    return std::make_shared<CorePlant>(CorePlant::from_bytes(file, bytes));
                  })
      .def("with_setting",
           [](const CorePlant& plant, int field, const std::string& text) {
             return std::make_shared<CorePlant>(plant.with_setting(field, text));
           })
      .def("with_key_setting",
           [](const CorePlant& plant, const std::string& key, const std::string& text) {
             return std::make_shared<CorePlant>(plant.with_key_setting(key, text));
           })
      .def("plant_file_text", &CorePlant::plant_file_text)
      .def_property_readonly("is_plant_file", &CorePlant::is_plant_file)
      .def_property_readonly("key_settings",
                             [](const CorePlant& plant) {
                               py::list list;
                               for (const plant_file::KeySetting& setting : plant.key_settings()) {
                                 list.append(py::make_tuple(setting.key(), setting.value_text));
                               }
                               return list;
                             })
      .def_property_readonly("title",
                             [](const CorePlant& plant) {
                               // The plant file is read only after the is_plant_file test; a plant
                               // of the other kind gets an empty title instead of a failure.
                               return plant.is_plant_file() ? plant.plant_file().plant.title
                                                            : std::string();
                             })
      .def_property_readonly("file", &CorePlant::file)
      .def_property_readonly("bytes",
                             [](const CorePlant& plant) { return py::bytes(plant.bytes()); })
      .def_property_readonly("field_values", &CorePlant::field_values)
      .def_property_readonly("settings", [](const CorePlant& plant) {
        py::list list;
        for (const FieldSetting& setting : plant.settings()) {
          list.append(py::make_tuple(setting.field, setting.value_text));
        }
        return list;
      });

  // No constructor is bound, so Python code gets these objects from a calculation or an
  // optimization and cannot make an empty one.
  py::class_<CoreBalance>(m, "CoreBalance")
      .def_property_readonly(
          "steam_model",
          [](const CoreBalance& b) { return std::string(steam_model_name(b.model)); })
      .def_property_readonly("file", [](const CoreBalance& b) { return b.plant->file(); })
      .def_property_readonly("pass_number", [](const CoreBalance& b) { return b.pass; })
      .def_property_readonly("warnings",
                             [](const CoreBalance& b) { return warning_list(b.warnings); })
      .def("values", &balance_values)
      .def("report_lines", &CoreBalance::report_lines)
      .def("json_text", &CoreBalance::json_text)
      .def("diagram",
           [](const CoreBalance& balance, const std::string& format, const std::string& units) {
             std::string bytes;
             {
               // The lock is released just for the drawing; the inner block ends before py::bytes
               // is built, as in drawn_unlocked.
               py::gil_scoped_release unlocked;
               bytes = balance.diagram(format, units);
             }
             return py::bytes(bytes);
           })
      .def("chart", [](const CoreBalance& balance, const std::string& kind,
                       const std::string& format, const std::string& units) {
        // Capturing by reference is enough because drawn_unlocked runs the lambda before it
        // returns, while the arguments of this call are still alive.
        return drawn_unlocked([&] { return balance_chart(balance, kind, format, units); });
      });

  py::class_<CorePass>(m, "CorePass")
      .def_readonly("number", &CorePass::number)
      .def_readonly("heat_rate", &CorePass::heat_rate)
      .def_readonly("balance", &CorePass::balance);

  py::class_<CoreOptimization>(m, "CoreOptimization")
      .def_readonly("first", &CoreOptimization::first)
      .def_readonly("final", &CoreOptimization::final)
      .def_readonly("passes", &CoreOptimization::passes)
      .def_readonly("settled", &CoreOptimization::settled)
      .def_readonly("pass_heat_rate", &CoreOptimization::pass_heat_rate)
      .def_readonly("pass_balances", &CoreOptimization::pass_balances)
      .def("report_lines", &CoreOptimization::report_lines)
      .def("json_text", &CoreOptimization::json_text);

  // Offers the same method names as CoreBalance where both have them, so Python code can treat the
  // two alike. The warnings differ: they go out in the form the plant balance stores, not as the
  // tuples of warning_list.
  py::class_<CorePlantBalance>(m, "CorePlantBalance")
      .def_property_readonly("file", [](const CorePlantBalance& b) { return b.plant->file(); })
      .def_property_readonly("warnings",
                             [](const CorePlantBalance& b) { return b.balance.warnings; })
      .def_property_readonly("pass_number", [](const CorePlantBalance& b) { return b.pass; })
      .def("values", &plant_balance_values)
      .def("report_lines", &CorePlantBalance::report_lines)
      .def("json_text", &CorePlantBalance::json_text)
      .def(
          "diagram",
          [](const CorePlantBalance& balance, const std::string& format, const std::string& units) {
            return drawn_unlocked([&] { return balance.diagram(format, units); });
          })
      .def("chart", [](const CorePlantBalance& balance, const std::string& kind,
                       const std::string& format, const std::string& units) {
        return drawn_unlocked([&] { return plant_balance_chart(balance, kind, format, units); });
      });

  py::class_<CorePlantPass>(m, "CorePlantPass")
      .def_readonly("number", &CorePlantPass::number)
      .def_readonly("heat_rate", &CorePlantPass::heat_rate)
      .def_readonly("balance", &CorePlantPass::balance);

  py::class_<CorePlantOptimization>(m, "CorePlantOptimization")
      .def_readonly("first", &CorePlantOptimization::first)
      .def_readonly("final", &CorePlantOptimization::final)
      .def_readonly("passes", &CorePlantOptimization::passes)
      .def_readonly("settled", &CorePlantOptimization::settled)
      .def_readonly("pass_heat_rate", &CorePlantOptimization::pass_heat_rate)
      .def_readonly("pass_balances", &CorePlantOptimization::pass_balances)
      .def_readonly("warnings", &CorePlantOptimization::warnings)
      .def("report_lines", &CorePlantOptimization::report_lines)
      .def("json_text", &CorePlantOptimization::json_text)
      .def("search_chart", [](const CorePlantOptimization& run, const std::string& format) {
        return drawn_unlocked([&] { return run.search_chart(format); });
      });

  m.def("is_plant_file_name", [](const std::string& name) { return is_plant_file_name(name); });

  m.def(
      "calculate_plant_file",
      [](const PlantHandle& plant) {
        // Refuses the wrong kind of plant with a usage failure before the calculation starts.
        if (!plant->is_plant_file()) {
          throw CoreFailure(FailureKind::usage, plant->file() + " is not a plant file");
        }
        // The guard lives until the lambda has its return value, and its destructor takes the lock
        // back before pybind11 turns that value into a Python object. On an exception it does so
        // before the translator runs.
        py::gil_scoped_release unlocked;
        return calculate_plant_file(plant);
      },
      py::arg("plant"));

  m.def(
      "calculate",
      [](const PlantHandle& plant, const std::string& steam) {
        const SteamModel model = steam_model(steam);
        py::gil_scoped_release unlocked;
        return calculate(plant, model);
      },
      py::arg("plant"), py::arg("steam"));

  m.def(
      "optimize",
      [](const PlantHandle& plant, const std::string& steam, std::optional<py::function> on_pass) {
        const SteamModel model = steam_model(steam);
        // Left empty when on_pass is None, which is how optimize is told that nobody follows the
        // passes.
        PassCallback callback;
        if (on_pass) {
          // Captured by reference so that a copy of the callback made inside optimize changes no
          // Python reference count while the lock is released. The reference stays valid because
          // on_pass lives until optimize has returned. The call copies the pass into a Python
          // object, so the function may keep it.
          callback = [&on_pass](const CorePass& pass) {
            // The search runs without the lock, so it must be taken for each call into Python and
            // is given back when the callback ends. An exception in the Python function is thrown
            // into optimize as py::error_already_set.
            py::gil_scoped_acquire locked;
            (*on_pass)(pass);
          };
        }
        // Released after the callback is set up and held off until the search ends; other Python
        // threads run in the meantime, apart from the moments when the callback holds the lock.
        py::gil_scoped_release unlocked;
        return optimize(plant, model, callback);
      },
      py::arg("plant"), py::arg("steam"), py::arg("on_pass"));

  m.def(
      "optimize_plant_file",
      [](const PlantHandle& plant, std::optional<py::function> on_pass) {
        if (!plant->is_plant_file()) {
          throw CoreFailure(FailureKind::usage, plant->file() + " is not a plant file");
        }
        PlantPassCallback callback;
        if (on_pass) {
          // Follows the same rules as the callback of optimize: a captured reference, and the lock
          // taken around the Python call alone.
          callback = [&on_pass](const CorePlantPass& pass) {
            py::gil_scoped_acquire locked;
            (*on_pass)(pass);
          };
        }
        py::gil_scoped_release unlocked;
        return optimize_plant_file(plant, callback);
      },
      py::arg("plant"), py::arg("on_pass"));

  m.def("plant_grid_case_count",
        [](const PlantHandle& plant,
           const std::vector<std::pair<std::string, std::vector<double>>>& grid) {
          // The grid has already been converted from Python lists to C++ containers by pybind11,
          // so nothing after this line needs the lock.
          const std::vector<KeyAxis> axes = key_axes(grid);
          py::gil_scoped_release unlocked;
          return plant_grid_case_count(*plant, axes);
        });

  m.def(
      "plant_grid_study_csv",
      [](const PlantHandle& plant,
         const std::vector<std::pair<std::string, std::vector<double>>>& grid, std::int64_t first,
         std::int64_t last, bool optimize, std::optional<int> jobs,
         const std::vector<std::string>& columns) {
        const std::vector<KeyAxis> axes = key_axes(grid);
        // The members are filled by position, so this order has to follow the declaration of
        // PlantStudyRequest. The steam model is absent, unlike in StudyRequest.
        const PlantStudyRequest request{optimize, study_jobs(jobs), columns};
        py::gil_scoped_release unlocked;
        return plant_grid_study_csv(*plant, axes, first, last, request);
      },
      py::arg("plant"), py::arg("grid"), py::arg("first"), py::arg("last"), py::arg("optimize"),
      py::arg("jobs"), py::arg("columns") = std::vector<std::string>{});

  m.def(
      "plant_case_table_study_csv",
      [](const PlantHandle& plant, const std::string& table, bool optimize, std::optional<int> jobs,
         const std::vector<std::string>& columns) {
        // The jobs argument has no default in the binding, so Python passes it explicitly, with
        // None for all hardware threads; columns may be left out and is then empty.
        const PlantStudyRequest request{optimize, study_jobs(jobs), columns};
        py::gil_scoped_release unlocked;
        return plant_case_table_study_csv(*plant, table, request);
      },
      py::arg("plant"), py::arg("table"), py::arg("optimize"), py::arg("jobs"),
      py::arg("columns") = std::vector<std::string>{});

  m.def("plant_sweep_values", [](double from, double to, std::int64_t count) {
    const std::vector<double> values = plant_sweep_values(from, to, count);
    // NumPy owns this new array, and the values are copied into it because the vector is destroyed
    // on return. An empty vector gives an array of length 0.
    py::array_t<double> array(static_cast<py::ssize_t>(values.size()));
    std::copy(values.begin(), values.end(), array.mutable_data());
    return array;
  });

  m.def("grid_case_count",
        [](const PlantHandle& plant, const std::vector<std::pair<int, std::vector<double>>>& grid) {
          // Takes numbered fields, where plant_grid_case_count takes keys. The count gives the
          // upper bound for the last argument of grid_study_csv.
          return grid_case_count(*plant, grid_axes(grid));
        });

  m.def(
      "grid_study_csv",
      [](const PlantHandle& plant, const std::vector<std::pair<int, std::vector<double>>>& grid,
         std::int64_t first, std::int64_t last, const std::string& steam, bool optimize,
         std::optional<int> jobs, const std::vector<std::string>& columns) {
        // A large grid can be run in pieces through first and last. With axes of 3 and 4 values
        // there are 12 cases; first 5 and last 12 run seven of them, named 6 to 12, starting at
        // the second value of both axes, since 5 = 1 * 4 + 1. Each piece carries its own header
        // row.
        const std::vector<GridAxis> axes = grid_axes(grid);
        const StudyRequest request{steam_model(steam), optimize, study_jobs(jobs), columns};
        py::gil_scoped_release unlocked;
        return grid_study_csv(*plant, axes, first, last, request);
      },
      py::arg("plant"), py::arg("grid"), py::arg("first"), py::arg("last"), py::arg("steam"),
      py::arg("optimize"), py::arg("jobs"), py::arg("columns") = std::vector<std::string>{});

  m.def(
      "case_table_study_csv",
      [](const PlantHandle& plant, const std::string& table, const std::string& steam,
         bool optimize, std::optional<int> jobs, const std::vector<std::string>& columns) {
        // An unknown steam name throws here, before the table is looked at, so that failure comes
        // first when both are wrong.
        const StudyRequest request{steam_model(steam), optimize, study_jobs(jobs), columns};
        py::gil_scoped_release unlocked;
        return case_table_study_csv(*plant, table, request);
      },
      py::arg("plant"), py::arg("table"), py::arg("steam"), py::arg("optimize"), py::arg("jobs"),
      py::arg("columns") = std::vector<std::string>{});

  m.def("sweep_range_values", [](double from, double to, std::int64_t count) {
    const std::vector<float> values = sweep_range_values(from, to, count);
    // A float32 array, while plant_sweep_values gives float64. These values can go back into a
    // grid as doubles without change, since widening a float and narrowing it again in grid_axes
    // returns the same float.
    py::array_t<float> array(static_cast<py::ssize_t>(values.size()));
    std::copy(values.begin(), values.end(), array.mutable_data());
    return array;
  });

  // The argument b is optional in type but has no default, so Python must pass None for a function
  // of one argument.
  m.def("if97_evaluate", &if97_evaluate, py::arg("name"), py::arg("a"), py::arg("b"),
        py::arg("stop_at_failure"));
}
