#include "cli/sweep_chart_file.hpp"

#include <filesystem>
#include <stdexcept>

#include "console/escaped_text.hpp"
#include "heatbal/chart/chart_layout.hpp"
#include "heatbal/plant/plant_balance.hpp"
#include "heatbal/unit_factors.hpp"
#include "render/file_writer.hpp"
#include "render/image_format.hpp"
#include "render/pango_text_measurer.hpp"
#include "render/scene_renderer.hpp"

namespace heatbal {

void SweepChartCases::take(StudyRow&& row) {
  chart::SweepCase shown;
  if (row.result.balance) {
    row.result.balance.read(BalanceReader{[&](const plant::PlantBalance& plant) {
                                            // The chart takes heat rates in Btu/kWh and shows them
                                            // in its units.
                                            shown.heat_rate = plant.units == plant::UnitSystem::si
                                                                  ? plant.totals.gross_heat_rate /
                                                                        unit_factors::KJ_PER_BTU
                                                                  : plant.totals.gross_heat_rate;
                                            shown.generator_output = plant.totals.generator_output;
                                          },
                                          [&](const auto& classic) {
                                            shown.heat_rate = classic.gross_heat_rate;
                                            shown.generator_output = classic.generator_output;
                                          }});
  }
  if (row.result.failed()) {
    shown = chart::SweepCase{};
    shown.error = row.result.error;
  }
  cases_.push_back(std::move(shown));
}

chart::SweepChartInput sweep_chart_input(const std::vector<SweepRange>& sweeps,
                                         std::vector<chart::SweepCase> cases) {
  const auto swept = [](const SweepRange& range) {
    chart::SweptField field{range.field, {}};
    for (std::int64_t i = 0; i < range.count; ++i) field.values.push_back(range.value(i));
    return field;
  };
  chart::SweepChartInput input;
  input.x = swept(sweeps.at(0));
  if (sweeps.size() > 1) input.curves = swept(sweeps[1]);
  input.cases = std::move(cases);
  return input;
}

SweepChartFile::SweepChartFile(std::string file, std::string_view screen_file,
                               chart::ChartUnits units, std::optional<drawing::PaperSize> page)
    : file_(std::move(file)),
      plant_name_(std::filesystem::path(screen_file).filename().string()),
      units_(units),
      page_(page) {}

void SweepChartFile::check() const {
  try {
    render::check_file_writable(std::filesystem::path(file_));
  } catch (const render::FileWriteError& error) {
    throw ChartFileError(escape_control_characters(error.what()));
  }
  try {
    const render::PangoTextMeasurer measurer;
  } catch (const std::runtime_error& error) {
    throw ChartFileError(escape_control_characters("cannot draw " + file_ + ": " + error.what()));
  }
}

void SweepChartFile::write(chart::SweepChartInput input) const {
  input.plant_name = plant_name_;
  input.units = units_;
  std::string bytes;
  try {
    const render::PangoTextMeasurer measurer;
    const chart::Chart chart = chart::sweep_chart(input);
    const drawing::Scene scene =
        page_ ? chart::layout_chart(chart, measurer, *page_) : chart::layout_chart(chart, measurer);
    bytes = render::render_image(scene, *render::image_format_for(std::filesystem::path(file_)),
                                 measurer);
  } catch (const std::exception& error) {
    throw ChartFileError(escape_control_characters("cannot draw " + file_ + ": " + error.what()));
  }
  try {
    render::write_file_atomically(std::filesystem::path(file_), bytes);
  } catch (const render::FileWriteError& error) {
    throw ChartFileError(escape_control_characters(error.what()));
  }
}

}  // namespace heatbal
