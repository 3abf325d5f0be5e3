#pragma once
// The files a study writes besides its rows, opened and checked before the first row: the
// workbook of --format xlsx (which takes the rows in place of the output), the writer of a
// case's diagram and the sweep chart. The screen file's and the plant file's studies open them
// alike.

#include <iosfwd>
#include <memory>
#include <optional>
#include <string_view>

#include "app/diagram_file.hpp"
#include "cli/batch_options.hpp"
#include "cli/study_workbook.hpp"
#include "cli/sweep_chart_file.hpp"
#include "heatbal/chart/cycle_charts.hpp"
#include "study/study_case.hpp"

namespace heatbal {

struct StudyFiles {
  std::unique_ptr<WorkbookRowSink> workbook;        // with --format xlsx
  std::optional<DiagramFileWriter> diagram_writer;  // with --diagram-case
  std::optional<SweepChartFile> chart_file;         // with --sweep-chart
};

// Opens the study's files into `files`: the workbook for the plan's columns, the chart naming
// `plant_file` in `chart_units`. A file that cannot be made or written is one line on `err`
// and false: the study then ends with status 1 before its first row.
bool open_study_files(const BatchOptions& options, const StudyPlan& plan,
                      std::string_view plant_file, chart::ChartUnits chart_units, StudyFiles& files,
                      std::ostream& err);

}  // namespace heatbal
