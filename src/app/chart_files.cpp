/*
 * Draws the requested charts of a run in memory and hands their bytes to the run's outputs. The
 * search chart needs search_recorder to be called before the optimizer runs, since draw takes that
 * chart's data from the recorder kept in between. Failures to find fonts, lay out or render all
 * leave draw as ChartFileError.
 */
#include "app/chart_files.hpp"

#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "app/run_outcome.hpp"
#include "heatbal/chart/chart_layout.hpp"
#include "render/image_format.hpp"
#include "render/pango_text_measurer.hpp"
#include "render/scene_renderer.hpp"

namespace heatbal {

std::string chart_file_problem(const std::string& file) {
  if (render::image_format_for(std::filesystem::path(file))) return {};
  return "the chart's type follows its extension: .svg, .pdf or .png, not '" + file + "'";
}

ChartRun::ChartRun(ChartFiles files, std::string_view screen_file)
    : files_(std::move(files)),
      plant_name_(std::filesystem::path(screen_file).filename().string()) {}

ChartRun::~ChartRun() = default;

document::PassObserver* ChartRun::search_recorder(const document::BalanceDocument& start) {
  if (files_.search_chart.empty()) return nullptr;
  // The recorder is built inside this object, so the pointer is good only while this ChartRun
  // lives and until another call replaces the recorder.
  return &recorder_.emplace(start);
}

void ChartRun::draw(std::vector<document::BalanceDocument> balances,
                    app::OutputFiles& outputs) const {
  if (!files_.any()) return;
  struct Drawn {
    const std::string* file;
    std::string bytes;
  };
  std::vector<Drawn> drawn;
  std::optional<render::PangoTextMeasurer> fonts;
  try {
    // Made only after the any() test, so a run without charts does not depend on fonts being
    // found.
    fonts.emplace();
  } catch (const std::runtime_error& error) {
    // The text measurer found no fonts.
    const std::string& first = !files_.ts_chart.empty()   ? files_.ts_chart
                               : !files_.hs_chart.empty() ? files_.hs_chart
                                                          : files_.search_chart;
    throw ChartFileError("cannot draw " + first + ": " + error.what());
  }
  const render::PangoTextMeasurer& measurer = *fonts;
  const chart::CycleChartInput input{std::move(balances), plant_name_, files_.units};
  const auto draw = [&](const std::string& file, const auto& make_chart) {
    if (file.empty()) return;
    try {
      const drawing::Scene scene = files_.page
                                       ? chart::layout_chart(make_chart(), measurer, *files_.page)
                                       : chart::layout_chart(make_chart(), measurer);
      // The format is dereferenced without a test, so the extension must already have passed
      // chart_file_problem.
      drawn.push_back(
          {&file, render::render_image(
                      scene, *render::image_format_for(std::filesystem::path(file)), measurer)});
    } catch (const std::exception& error) {
      throw ChartFileError("cannot draw " + file + ": " + error.what());
    }
  };
  draw(files_.ts_chart, [&] { return chart::temperature_entropy_chart(input); });
  draw(files_.hs_chart, [&] { return chart::enthalpy_entropy_chart(input); });
  // Without a recorder there was no search to draw, and a search chart's name alone adds no file.
  if (recorder_) {
    draw(files_.search_chart,
         [&] { return chart::search_chart(recorder_->record(), plant_name_, files_.units); });
  }
  // The outputs are touched only after the last drawing has succeeded, so a throw above leaves
  // them as they were.
  for (Drawn& chart_file : drawn) {
    const std::string& file = *chart_file.file;
    // Addresses are compared, not names, so two charts given the same file name still get their
    // own options.
    const char* option = &file == &files_.ts_chart   ? "--ts-chart"
                         : &file == &files_.hs_chart ? "--hs-chart"
                                                     : "--search-chart";
    outputs.add(option, file, std::move(chart_file.bytes));
  }
}

}  // namespace heatbal
