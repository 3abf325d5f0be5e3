/*
 * Offers the chart options, records the optimizer's search as it runs and renders the requested
 * charts to image bytes. A ChartRun gives the optimizer an observer, which fills a recorder during
 * the search; draw later lays out that record and the final balance as scenes and renders them.
 * The observer therefore has to be handed out before the search, and draw called after it. The
 * finished bytes go to RunOutputs, not to the disk.
 */
#include "cli/chart_files.hpp"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/run_outputs.hpp"
#include "heatbal/chart/chart_layout.hpp"
#include "if97_cycle/if97_balance.hpp"
#include "render/image_format.hpp"
#include "render/pango_text_measurer.hpp"
#include "render/scene_renderer.hpp"

namespace heatbal {

namespace {

// An empty result accepts the name, as CLI11 expects of a check function; other text becomes the
// error message.
std::string chart_file_problem(const std::string& file) {
  if (render::image_format_for(std::filesystem::path(file))) return {};
  return "the chart's type follows its extension: .svg, .pdf or .png, not '" + file + "'";
}

}  // namespace

// Records the search for its chart and passes every report on, for either property model's
// search.
template <typename Balance, typename Recorder>
class RecordingObserver : public BasicOptimizerObserver<Balance> {
 public:
  // `also` may be null and is not owned, so it has to outlive the search.
  RecordingObserver(const Balance& start, BasicOptimizerObserver<Balance>* also)
      : recorder(start), also_(also) {}
  void on_trial(const BasicOptimizerTrial<Balance>& trial) override {
    recorder.on_trial(trial);
    if (also_ != nullptr) also_->on_trial(trial);
  }
  void on_pass(const BasicOptimizerPass<Balance>& pass) override {
    recorder.on_pass(pass);
    if (also_ != nullptr) also_->on_pass(pass);
  }
  Recorder recorder;

 private:
  BasicOptimizerObserver<Balance>* also_;
};

class ChartRun::Observer : public RecordingObserver<PlantModel, chart::SearchRecorder> {
  using RecordingObserver::RecordingObserver;
};

class ChartRun::If97Observer : public RecordingObserver<If97Balance, chart::If97SearchRecorder> {
  using RecordingObserver::RecordingObserver;
};

void add_chart_options(CLI::App& app, ChartFiles& files, CLI::Option* optimize) {
  const auto check = [](const std::string& file) { return chart_file_problem(file); };
  app.add_option("--ts-chart", files.ts_chart,
                 "Draw the cycle on the temperature-entropy chart into OUT (.svg, .pdf, .png)")
      ->option_text("OUT")
      ->check(check, "OUT");
  app.add_option("--hs-chart", files.hs_chart,
                 "Draw the expansion on the enthalpy-entropy chart into OUT (.svg, .pdf, .png)")
      ->option_text("OUT")
      ->check(check, "OUT");
  app.add_option("--search-chart", files.search_chart,
                 "Draw the optimizer's search, every trial's heat rate and the heater pressures, "
                 "into OUT (.svg, .pdf, .png)")
      ->option_text("OUT")
      ->check(check, "OUT")
      ->needs(optimize);
}

ChartRun::ChartRun(ChartFiles files, std::string_view screen_file)
    : files_(std::move(files)),
      plant_name_(std::filesystem::path(screen_file).filename().string()) {}

// Defined here, where Observer and If97Observer are complete types, because the unique_ptr members
// need that to delete them.
ChartRun::~ChartRun() = default;

// Without a search chart the caller's own observer comes back unchanged, null included. Otherwise
// the returned pointer belongs to this ChartRun and is valid until another call replaces it or the
// ChartRun is destroyed.
OptimizerObserver* ChartRun::search_observer(const PlantModel& start, OptimizerObserver* also) {
  if (files_.search_chart.empty()) return also;
  observer_ = std::make_unique<Observer>(start, also);
  return observer_.get();
}

BasicOptimizerObserver<If97Balance>* ChartRun::if97_search_observer(
    const If97Balance& start, BasicOptimizerObserver<If97Balance>* also) {
  if (files_.search_chart.empty()) return also;
  if97_observer_ = std::make_unique<If97Observer>(start, also);
  return if97_observer_.get();
}

void ChartRun::draw(const PlantModel* fits, const If97Balance* if97, RunOutputs& outputs) const {
  if (!files_.any()) return;
  struct Drawn {
    const std::string* file;
    std::string bytes;
  };
  // Images gather here and reach `outputs` only after the last one is drawn, so a chart that fails
  // leaves none of this run's charts added.
  std::vector<Drawn> drawn;
  // An optional lets the construction fail inside the try while the measurer lives on for the
  // charts below.
  std::optional<render::PangoTextMeasurer> fonts;
  try {
    fonts.emplace();
  } catch (const std::runtime_error& error) {
    // The text measurer found no fonts.
    const std::string& first = !files_.ts_chart.empty()   ? files_.ts_chart
                               : !files_.hs_chart.empty() ? files_.hs_chart
                                                          : files_.search_chart;
    throw ChartFileError("cannot draw " + first + ": " + error.what());
  }
  const render::PangoTextMeasurer& measurer = *fonts;
  const chart::CycleChartInput input{fits, if97, plant_name_, files_.units};
  // The chart comes as a callable so that one not asked for is never built.
  const auto draw = [&](const std::string& file, const auto& make_chart) {
    if (file.empty()) return;
    try {
      const drawing::Scene scene = files_.page
                                       ? chart::layout_chart(make_chart(), measurer, *files_.page)
                                       : chart::layout_chart(make_chart(), measurer);
      // Dereferencing the format relies on the extension check made when the option was parsed.
      drawn.push_back(
          {&file, render::render_image(
                      scene, *render::image_format_for(std::filesystem::path(file)), measurer)});
    } catch (const std::exception& error) {
      throw ChartFileError("cannot draw " + file + ": " + error.what());
    }
  };
  draw(files_.ts_chart, [&] { return chart::temperature_entropy_chart(input); });
  draw(files_.hs_chart, [&] { return chart::enthalpy_entropy_chart(input); });
  // An observer exists only when a search chart was asked for and an optimizer was given one; with
  // neither, there is no record to draw and this step is passed over.
  if (observer_) {
    draw(files_.search_chart, [&] {
      return chart::search_chart(observer_->recorder.record(), plant_name_, files_.units);
    });
  } else if (if97_observer_) {
    draw(files_.search_chart, [&] {
      return chart::search_chart(if97_observer_->recorder.record(), plant_name_, files_.units);
    });
  }
  for (Drawn& chart_file : drawn) {
    const std::string& file = *chart_file.file;
    // Addresses are compared, not names, because `file` points at the member string itself: two
    // options given the same file name are still told apart.
    const char* option = &file == &files_.ts_chart   ? "--ts-chart"
                         : &file == &files_.hs_chart ? "--hs-chart"
                                                     : "--search-chart";
    outputs.add(option, file, std::move(chart_file.bytes));
  }
}

}  // namespace heatbal
