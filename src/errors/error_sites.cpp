/*
 * Describes the operation behind a module and operation number. One constant table pairs inclusive
 * number ranges with descriptions; the lookup finds the range a site falls in, and the renderer
 * turns the same rows into Markdown, so a new row reaches both. Row order does not matter to the
 * lookup, but the renderer needs the rows of one module to stand together.
 */
#include "heatbal/error_sites.hpp"

#include <algorithm>
#include <array>

namespace heatbal {
namespace {

using enum Module;

// The offsets text is written by hand beside the numeric bounds, so the two must change together.
// Ranges of one module do not overlap; if they did, the earlier row would win the lookup. A
// vertical bar in a description would split its Markdown cell. The array size counts the rows:
// adding one without raising it does not compile.
constexpr std::array<ErrorSiteEntry, 28> TABLE{{
    {driver, 0x0B01, 0x0B01, "0B01",
     "`--set` value beyond the single-precision range (\"Overflow\")"},
    {console, 0x0001, 0x0001, "0001", "cursor position off the screen (\"Illegal function call\")"},
    {console, 0x0002, 0x0002, "0002", "reading a screen position off the screen"},
    {console, 0x0003, 0x0003, "0003", "a colour outside the 16-colour palette"},
    {console, 0x0004, 0x0004, "0004", "a number beyond the double range (\"Overflow\")"},
    {form, 0x0001, 0x0001, "0001",
     "opening the screen file (\"File not found\", \"Screen file cannot be read\")"},
    {form, 0x0002, 0x0002, "0002", "reading its first line (\"Input past end of file\")"},
    {form, 0x0003, 0x0003, "0003", "more than 24 lines"},
    {form, 0x0004, 0x0004, "0004", "more than 100 fields"},
    {form, 0x0005, 0x0005, "0005",
     "a field read back beyond the single-precision range (\"Overflow\")"},
    {form, 0x0006, 0x0006, "0006", "a line longer than the screen's 80 columns"},
    {steam, 0x0100, 0x01FF, "01xx", "`sat_temp`"},
    {steam, 0x0200, 0x02FF, "02xx", "`sat_vapor_enthalpy`"},
    {steam, 0x0300, 0x03FF, "03xx", "`sat_liquid_enthalpy`"},
    {steam, 0x0400, 0x04FF, "04xx",
     "`liquid_enthalpy` (0401: a temperature below 32 F under the real power)"},
    {steam, 0x0500, 0x05FF, "05xx", "`steam_enthalpy` (0502: the exponential overflows)"},
    {steam, 0x0600, 0x06FF, "06xx",
     "`superheat_isentropic_drop` (0601: the pressure ratio, 0602: its power)"},
    {steam, 0x0700, 0x07FF, "07xx",
     "`wet_isentropic_drop` (0701, 0702: the two logarithms, 0703: the division)"},
    {steam, 0x0800, 0x08FF, "08xx",
     "`saturation_margin` (0802: the pressure ratio, 0803: its power)"},
    {steam, 0x0900, 0x09FF, "09xx", "`enthalpy_residual` (0902: the exponential)"},
    {steam, 0x1001, 0x1005, "1001-1005",
     "the crossing-pressure iteration of a turbine section: shifted pressure, division by equal "
     "margins, step, new iterate, no convergence"},
    {steam, 0x1011, 0x1015, "1011-1015",
     "the exit-temperature iteration: the same five operations"},
    {steam, 0x1021, 0x1023, "1021-1023",
     "the isentropic end temperature (pressure ratio, power, result)"},
    {steam, 0x1031, 0x1035, "1031-1035",
     "section drop, exit enthalpy, quality (division, result), wet-inlet scaling"},
    {steam, 0x1041, 0x1043, "1041-1043",
     "the logarithm of the inlet, exit or crossing pressure of a turbine section"},
    {balance, 0x0002, 0x0008, "0002-0008",
     "loading the plant inputs: 0002 blowdown flow, 0003 turbine inlet pressure, 0005 condenser "
     "pressure, 0006 a leak-off flow, 0008 their sum"},
    {balance, 0x0101, 0x0113, "0101-0113",
     "the calculation, 0100 plus its step: 0101 feedwater temperatures, 0102 turbine inlet, 0103 "
     "extraction pressures, 0104 reheater outlet, 0105 first expansion line, 0107 second "
     "expansion line, 0109 liquid enthalpies, 010A-010D heaters 1 to 4, 010E exhaust flow, 010F "
     "section outputs, 0111 boiler heat input, 0112 reheat heat input, 0113 gross heat rate"},
    {report, 0x0001, 0x0002, "0001, 0002",
     "the optimizer's raised, lowered trial pressure beyond the single-precision range"},
}};

}  // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const ErrorSiteEntry> error_site_table() {
  return TABLE;
}

// Steam operation 0x0502 lies in 0x0500 to 0x05FF and gives the row 05xx. A number between the
// ranges, such as steam 0x1006, gives null, so a caller must test the result. The pointer leads
// into the static table and is not to be freed.
const ErrorSiteEntry* find_error_site(const ErrorSite& site) {
  const auto* entry = std::ranges::find_if(TABLE, [&](const ErrorSiteEntry& candidate) {
    return candidate.module == site.module && site.operation >= candidate.first_operation &&
           site.operation <= candidate.last_operation;
  });
  return entry == TABLE.end() ? nullptr : entry;
}

std::string error_site_table_markdown() {
  std::string table = "| Segment | Module | Offset | Failing operation |\n|---|---|---|---|\n";
  const ErrorSiteEntry* previous = nullptr;
  for (const ErrorSiteEntry& entry : TABLE) {
    std::string segment;
    std::string module;
    if (previous == nullptr || previous->module != entry.module) {
      // An error built only for its formatting, so that the segment reads here as it does in an
      // error report; the operation 0 is dropped with all that follows the first four characters.
      const RunTimeError named("", ErrorSite{entry.module, 0});
      segment = named.address().substr(0, 4);
      module = named.module_name();
      // The name comes padded to eight columns: FORM loses four trailing blanks here.
      module.erase(module.find_last_not_of(' ') + 1);
    }
    const std::string lead = segment.empty() ? "| | | " : "| " + segment + " | " + module + " | ";
    table += lead + entry.offsets + " | " + entry.operation + " |\n";
    previous = &entry;
  }
  return table;
}

}  // namespace heatbal
