/*
 * Opens the workbook, the diagram writer and the sweep chart that the options ask for, in that
 * order, and stops at the first that fails. A member whose file was not asked for stays empty, and
 * the caller tests it to see what to write.
 */
#include "cli/study_files.hpp"

#include <ostream>

#include "console/escaped_text.hpp"

namespace heatbal {

bool open_study_files(const BatchOptions& options, const StudyPlan& plan,
                      std::string_view plant_file, chart::ChartUnits chart_units, StudyFiles& files,
                      std::ostream& err) {
  const StudyOptions& study = options.study;
  if (study.format == OutputFormat::xlsx) {
    try {
      files.workbook = std::make_unique<WorkbookRowSink>(study.output, plan);
    } catch (const WorkbookError& error) {
      err << "heatbal: " << error.what() << '\n';
      return false;
    }
  }
  // Both are needed: the case to draw and the file to draw it to.
  if (study.diagram_case && options.diagram) {
    try {
      files.diagram_writer.emplace(*options.diagram);
      // Checked now, so that a long study does not find out only at its end that the diagram
      // cannot be written.
      files.diagram_writer->check_writable();
    } catch (const DiagramFileError& error) {
      err << "heatbal: " << escape_control_characters(error.what()) << '\n';
      return false;
    }
  }
  if (!study.sweep_chart.empty()) {
    files.chart_file.emplace(study.sweep_chart, plant_file, chart_units, options.charts.page);
    try {
      files.chart_file->check();
    } catch (const ChartFileError& error) {
      err << "heatbal: " << escape_control_characters(error.what()) << '\n';
      return false;
    }
  }
  return true;
}

}  // namespace heatbal
