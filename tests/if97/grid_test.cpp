// The US-unit reference grid (tests/if97/data/grid.csv): h, s, v at 3793 single-phase states
// and the saturation properties at 87 pressures, held within 1e-6 relative or 1e-9 absolute.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "heatbal/if97/us.hpp"

namespace heatbal::if97 {
namespace {

constexpr double RELATIVE_TOLERANCE = 1e-6;
constexpr double ABSOLUTE_TOLERANCE = 1e-9;

struct GridRow {
  std::string kind;  // "pt" or "sat"
  double p;          // psia
  double t;          // F (the saturation temperature for "sat")
  int region;
  std::vector<double> values;  // h, s, v for "pt"; hf, hg, sf, sg, vf, vg for "sat"
};

std::vector<GridRow> read_grid() {
  std::ifstream file(HEATBAL_IF97_GRID);
  std::vector<GridRow> rows;
  std::string line;
  std::getline(file, line);  // the header
  while (std::getline(file, line)) {
    std::vector<std::string> cells;
    std::stringstream stream(line);
    std::string cell;
    while (std::getline(stream, cell, ',')) cells.push_back(cell);
    GridRow row{
        cells.at(0), std::stod(cells.at(1)), std::stod(cells.at(2)), std::stoi(cells.at(3)), {}};
    const std::size_t first = row.kind == "pt" ? 4 : 7;
    const std::size_t count = row.kind == "pt" ? 3 : 6;
    for (std::size_t k = first; k < first + count; ++k)
      row.values.push_back(std::stod(cells.at(k)));
    rows.push_back(row);
  }
  return rows;
}

// The worst deviation of one quantity over the grid, as a fraction of its tolerance and
// relative to the reference.
struct Worst {
  const char* name;
  double relative = 0;
  double of_tolerance = 0;
  std::string where{};

  void add(double computed, double reference, const GridRow& row) {
    const double deviation = std::abs(computed - reference);
    const double tolerance = std::max(RELATIVE_TOLERANCE * std::abs(reference), ABSOLUTE_TOLERANCE);
    EXPECT_LE(deviation, tolerance) << name << " at " << row.p << " psia, " << row.t << " F ("
                                    << row.kind << "): " << computed << " against " << reference;
    if (deviation / tolerance > of_tolerance) {
      of_tolerance = deviation / tolerance;
      relative = reference != 0 ? deviation / std::abs(reference) : deviation;
      where = std::to_string(row.p) + " psia " + std::to_string(row.t) + " F";
    }
  }
};

void report(const std::vector<Worst>& worst) {
  for (const Worst& w : worst) {
    std::cout << "[ grid     ] " << w.name << ": worst relative deviation " << w.relative << " ("
              << w.of_tolerance << " of the tolerance) at " << w.where << "\n";
  }
}

TEST(If97Grid, FileHoldsTheWholeGrid) {
  const std::vector<GridRow> rows = read_grid();
  const auto pt = std::ranges::count(rows, std::string("pt"), &GridRow::kind);
  EXPECT_EQ(pt, 3793);
  EXPECT_EQ(std::ssize(rows) - pt, 87);
}

TEST(If97Grid, SinglePhaseStatesFromPressureAndTemperature) {
  std::vector<Worst> worst{{"h"}, {"s"}, {"v"}};
  for (const GridRow& row : read_grid()) {
    if (row.kind != "pt") continue;
    const us::Properties properties = us::properties_pt(row.p, row.t);
    EXPECT_EQ(static_cast<int>(properties.region), row.region)
        << row.p << " psia, " << row.t << " F";
    worst[0].add(properties.enthalpy, row.values[0], row);
    worst[1].add(properties.entropy, row.values[1], row);
    worst[2].add(properties.specific_volume, row.values[2], row);
  }
  report(worst);
}

TEST(If97Grid, SaturationLineFromPressure) {
  std::vector<Worst> worst{{"tsat"}, {"hf"}, {"hg"}, {"sf"}, {"sg"}, {"vf"}, {"vg"}};
  for (const GridRow& row : read_grid()) {
    if (row.kind != "sat") continue;
    const us::Saturation s = us::saturation_at_pressure(row.p);
    worst[0].add(s.temperature, row.t, row);
    const double computed[] = {s.hf, s.hg, s.sf, s.sg, s.vf, s.vg};
    for (std::size_t k = 0; k < 6; ++k) worst[k + 1].add(computed[k], row.values[k], row);
  }
  report(worst);
}

}  // namespace
}  // namespace heatbal::if97
