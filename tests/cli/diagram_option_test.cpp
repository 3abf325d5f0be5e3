// The command line's --diagram and --units: how they parse, what the batch run draws (the
// balance of the last report, in the units asked for, beside unchanged standard output), and
// how a diagram that cannot be written ends the run.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/diagram_file.hpp"
#include "cli/batch_command.hpp"
#include "cli/batch_mode.hpp"
#include "cli/batch_options.hpp"
#include "cli/command_line.hpp"
#include "diagram/diagram_input_from.hpp"
#include "diagram/heat_balance_diagram.hpp"
#include "heatbal/document/pass_documents.hpp"
#include "heatbal/heat_balance.hpp"
#include "heatbal/optimizer.hpp"
#include "heatbal/screen_form.hpp"
#include "heatbal/version.hpp"
#include "render/image_format.hpp"
#include "render/pango_text_measurer.hpp"
#include "render/render_test_support.hpp"
#include "render/scene_renderer.hpp"
#include "support/temp_directory.hpp"

namespace heatbal {
namespace {

using diagram::Units;
using testing_support::read_whole_file;
using testing_support::TempDirectory;

// Tests the two options at two depths: parse() stops at the parsed command line, while
// run_batch_with() carries out the whole batch command and returns its status and both streams.
// The expected drawing is not a kept file: last_reported_diagram() recalculates the balance from
// the same screen file and drawn_file() renders it, so the comparison follows changes to the core
// or the layout. PDF drawings are read back as text instead and held against the numbers of the
// printed report. Tests that run the program write into a TempDirectory, and two of them count its
// entries to catch leftover files.
const std::string SAMPLE_PLANT = std::string(HEATBAL_SOURCE_DIR) + "/hb.scr";

// Builds the label of a failure message. The space after each argument also parts the label from
// the error text that some checks stream behind it: {"--units", "si"} gives "--units si ".
std::string joined(const std::vector<std::string>& args) {
  std::string text;
  for (const std::string& arg : args) text += arg + ' ';
  return text;
}

// What one call of the parser leaves behind. A usage error does not end the test process; it shows
// as exit_status in command_line and as text in err.
struct Parsed {
  CommandLine command_line;
  std::string out;
  std::string err;
};

Parsed parse(const std::vector<std::string>& args) {
  // The program's name fills argv[0], so {"--units", "si"} is passed with a count of 3. The
  // pointers borrow from args, which outlives the call.
  std::vector<const char*> argv{"heatbal"};
  for (const auto& arg : args) argv.push_back(arg.c_str());
  std::ostringstream out;
  std::ostringstream err;
  CommandLine parsed = parse_command_line(static_cast<int>(argv.size()), argv.data(), out, err);
  return {std::move(parsed), out.str(), err.str()};
}

TEST(DiagramOption, BatchRunsTakeTheFileAndTheUnits) {
  struct Case {
    std::vector<std::string> args;
    const char* file;
    Units units;
  };
  // The first row leaves --units out and still expects US units. The second reverses the order of
  // the options and expects the file name back with its capitals; the third uses the --name=value
  // form among other batch options.
  const Case cases[] = {
      {{"--report", "hb.scr", "--diagram", "plant.svg"}, "plant.svg", Units::us},
      {{"--diagram", "out/Plant.PDF", "--report", "hb.scr", "--units", "si"},
       "out/Plant.PDF",
       Units::si},
      {{"--report", "hb.scr", "--units=us", "--diagram=plant.png", "--optimize", "--json"},
       "plant.png",
       Units::us},
  };
  for (const Case& c : cases) {
    const Parsed run = parse(c.args);
    // An assertion, not an expectation, because the lines below dereference batch and then its
    // diagram; a failure has to stop the test here.
    ASSERT_TRUE(run.command_line.batch.has_value()) << joined(c.args) << run.err;
    EXPECT_FALSE(run.command_line.interactive_diagram.has_value());
    ASSERT_TRUE(run.command_line.batch->diagram.has_value()) << joined(c.args);
    EXPECT_EQ(run.command_line.batch->diagram->file, c.file);
    EXPECT_EQ(run.command_line.batch->diagram->units, c.units) << joined(c.args);
    EXPECT_EQ(run.err, "");
  }
  // The counterpart: a batch run that does not ask for a diagram leaves the optional empty, so an
  // empty value means "draw nothing" and not "draw with defaults".
  const Parsed without = parse({"--report", "hb.scr"});
  ASSERT_TRUE(without.command_line.batch.has_value());
  EXPECT_FALSE(without.command_line.batch->diagram.has_value());
}

TEST(DiagramOption, AloneItAsksTheInteractiveProgramForTheDiagram) {
  // The first element spells out its pair type so that the type of the braced list can be deduced;
  // the second is converted to it.
  for (const auto& [args, units] :
       {std::pair<std::vector<std::string>, Units>{{"--diagram", "plant.svg"}, Units::us},
        {{"--units", "si", "--diagram", "plant.svg"}, Units::si}}) {
    const Parsed run = parse(args);
    EXPECT_FALSE(run.command_line.batch.has_value()) << joined(args);
    // An empty exit_status means that the command line does not end the program, unlike the usage
    // errors below, which set it.
    EXPECT_FALSE(run.command_line.exit_status.has_value());
    ASSERT_TRUE(run.command_line.interactive_diagram.has_value()) << joined(args) << run.err;
    EXPECT_EQ(run.command_line.interactive_diagram->file, "plant.svg");
    EXPECT_EQ(run.command_line.interactive_diagram->units, units);
    EXPECT_EQ(run.err, "");
  }
}

TEST(DiagramOption, UsageErrorsEndWithStatusTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* message_part;
  };
  // The rows fall into five kinds: a file name whose last extension is not drawable (plant.svg.txt
  // counts as .txt), a missing value, unit names outside the exact lower-case us and si, options
  // that lack or exclude a partner, and a repeated --diagram.
  const Case cases[] = {
      {{"--report", "hb.scr", "--diagram", "plant.jpg"}, ".svg, .pdf or .png"},
      {{"--report", "hb.scr", "--diagram", "plant"}, ".svg, .pdf or .png"},
      {{"--report", "hb.scr", "--diagram", "plant.svg.txt"}, ".svg, .pdf or .png"},
      {{"--report", "hb.scr", "--diagram"}, "--diagram"},
      {{"--diagram", "plant.gif"}, ".svg, .pdf or .png"},
      {{"--report", "hb.scr", "--diagram", "plant.svg", "--units", "metric"}, "--units"},
      {{"--report", "hb.scr", "--diagram", "plant.svg", "--units", "SI"}, "--units"},
      {{"--report", "hb.scr", "--units", "si"}, "needs --diagram"},
      {{"--units", "si"}, "needs --diagram"},
      {{"--report", "hb.scr", "--steam", "compare", "--diagram", "plant.svg"}, "--diagram"},
      {{"--diagram", "plant.svg", "--json"}, "--json needs --report FILE"},
      {{"--diagram", "plant.svg", "--optimize"}, "--optimize needs --report FILE"},
      {{"--diagram", "plant.svg", "--set", "11=400"}, "--set needs --report FILE"},
      {{"--report", "hb.scr", "--diagram", "a.svg", "--diagram", "b.svg"}, "--diagram"},
  };
  for (const Case& c : cases) {
    const Parsed run = parse(c.args);
    EXPECT_FALSE(run.command_line.batch.has_value()) << joined(c.args);
    EXPECT_FALSE(run.command_line.interactive_diagram.has_value()) << joined(c.args);
    // Compares an optional with a plain value: an empty exit_status is unequal to any status, so
    // this also fails when the parser reports no error at all.
    EXPECT_EQ(run.command_line.exit_status, EXIT_USAGE_ERROR) << joined(c.args);
    // Only a part of the message is fixed, enough to show that the right rule refused the
    // arguments; the wording around it may change.
    EXPECT_NE(run.err.find(c.message_part), std::string::npos) << joined(c.args) << run.err;
    EXPECT_NE(run.err.find("--help"), std::string::npos) << joined(c.args);
    // Messages about wrong usage belong on standard error alone, so that a reader of standard
    // output gets nothing it could take for a report.
    EXPECT_EQ(run.out, "");
  }
}

TEST(DiagramOption, HelpNamesTheOptions) {
  const Parsed run = parse({"--help"});
  // The help is looked for on standard output, where the usage-error test above expects nothing.
  EXPECT_NE(run.out.find("--diagram OUT"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("--units us|si"), std::string::npos) << run.out;
}

using testing_support::BatchRun;

BatchRun run_batch_with(const std::vector<std::string>& args) {
  return testing_support::run_batch_command(args);
}

// The diagram of the last report of a run on the sample plant, calculated here from the core:
// its balance, and the notes of the title block (the form's title, the date, the program and,
// after the optimizer, the stamp).
diagram::DiagramInput last_reported_diagram(std::optional<std::pair<int, float>> setting,
                                            bool optimize) {
  // Reads the same file that the batch runs are given, so both sides start from equal field values
  // and the same form title.
  ScreenForm form = read_screen_form(read_whole_file(SAMPLE_PLANT));
  // Does what --set does on the command line, and has to come before the calculation: {11, 400}
  // stands for --set 11=400 and replaces the value read from the file.
  if (setting) form.field_value[setting->first] = setting->second;
  CalculationContext context;
  PlantModel plant = calculate_balance(form.field_value, context);
  // The last note, the optimizer's stamp, starts empty and is filled only in the branch below.
  diagram::DiagramNotes notes{form_title(form), diagram_date(), VERSION, std::nullopt};
  if (optimize) {
    // A copy of the balance before optimizing. The next line overwrites plant, and the stamp is
    // made from both states.
    const PlantModel start = plant;
    plant = optimize_extraction_pressures(plant, context).final_balance;
    notes.optimized = optimized_stamp(document::document_of(start), document::document_of(plant));
  }
  // The bare file name is expected although the runs pass the full path of the sample plant; a
  // drawing that showed the folder would fail the comparison.
  diagram::DiagramInput input = diagram::diagram_input_from(document::document_of(plant), "hb.scr");
  input.notes = notes;
  return input;
}

// The bytes of a diagram file with cairo's SVG surface numbers taken out: they count the
// surfaces the process has made.
std::string comparable(const std::string& bytes) {
  // Both drawings come from one process, so the second carries higher numbers: "surface3" and
  // "surface12" both become "surface" before they are compared.
  static const std::regex surface_number("surface[0-9]+");
  return std::regex_replace(bytes, surface_number, "surface");
}

// The file the diagram is, drawn here from the layout and the renderer.
std::string drawn_file(const diagram::DiagramInput& input, Units units,
                       render::ImageFormat format) {
  // One measurer serves both the layout and the rendering, so the widths used to place the text
  // are those it is drawn with.
  const render::PangoTextMeasurer measurer;
  return render::render_image(diagram::layout_heat_balance_diagram(input, {units}, measurer),
                              format, measurer);
}

TEST(DiagramOption, TheBatchRunDrawsTheLastReportsBalanceAndPrintsAsWithout) {
  struct Case {
    const char* name;
    std::vector<std::string> options;  // beside --report, --diagram and --units
    const char* file;
    Units units;
    // States again, for last_reported_diagram(), what a --set in options tells the program;
    // optimize does the same for --optimize. The two forms must agree in each row, or the expected
    // drawing belongs to another balance.
    std::optional<std::pair<int, float>> setting;
    bool optimize;
  };
  const Case cases[] = {
      {"report", {}, "plant.svg", Units::us, std::nullopt, false},
      {"report in SI", {}, "plant.png", Units::si, std::nullopt, false},
      {"a field set", {"--set", "11=400"}, "plant.svg", Units::us, std::pair{11, 400.0f}, false},
      {"optimizer pages", {"--optimize"}, "plant.svg", Units::us, std::nullopt, true},
      {"optimizer JSON in SI",
       {"--optimize", "--json"},
       "plant.svg",
       Units::si,
       std::nullopt,
       true},
      {"JSON, a field set",
       {"--json", "--set", "19=0"},
       "plant.png",
       Units::us,
       std::pair{19, 0.0f},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDirectory folder;
    const std::filesystem::path file = folder.path() / c.file;
    std::vector<std::string> plain = {"--report", SAMPLE_PLANT};
    plain.insert(plain.end(), c.options.begin(), c.options.end());
    // Starts as a copy of the plain arguments, so the two runs differ in the diagram options and
    // nothing else.
    std::vector<std::string> drawing = plain;
    drawing.insert(drawing.end(), {"--diagram", file.string()});
    // For US units the option is left out, so those rows also test the default in a complete run.
    if (c.units == Units::si) drawing.insert(drawing.end(), {"--units", "si"});

    const BatchRun without = run_batch_with(plain);
    const BatchRun with = run_batch_with(drawing);
    ASSERT_EQ(with.status, 0) << with.err;
    EXPECT_EQ(with.err, "");
    // Compared inside EXPECT_TRUE so that a failure prints the short message and not two whole
    // reports; the image bytes below are treated the same way.
    EXPECT_TRUE(with.out == without.out) << "standard output changed by --diagram";
    // Dereferenced without a check, so each file name in the table needs an extension the renderer
    // knows.
    const render::ImageFormat format = *render::image_format_for(file);
    EXPECT_TRUE(
        comparable(read_whole_file(file)) ==
        comparable(drawn_file(last_reported_diagram(c.setting, c.optimize), c.units, format)))
        << "the file is not the diagram of the last report's balance";
    // Exactly one entry, the drawing itself: a temporary file left beside it would make the count
    // 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);
  }
}

// The last number on the report row that holds `label`.
std::string reported_number(const std::string& report, const std::string& label) {
  // Searches from the end because a report may print the label several times, and the last one
  // belongs to the final balance. A row "LABEL   123.4" yields "123.4"; a missing label, or a row
  // that ends in a space, yields an empty text, which the callers assert against.
  const std::size_t at = report.rfind(label);
  if (at == std::string::npos) return {};
  const std::string row = report.substr(at, report.find('\n', at) - at);
  return row.substr(row.find_last_of(' ') + 1);
}

TEST(DiagramOption, ThePdfStatesTheResultsAsTheLastReportPrintsThem) {
  for (const bool optimize : {false, true}) {
    SCOPED_TRACE(optimize ? "optimized" : "calculated");
    const TempDirectory folder;
    const std::filesystem::path file = folder.path() / "plant.pdf";
    std::vector<std::string> args = {"--report", SAMPLE_PLANT, "--diagram", file.string()};
    if (optimize) args.push_back("--optimize");
    const BatchRun run = run_batch_with(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string output = run.out;
    // Kept as printed text, not turned into a number, so the PDF has to show the same digits with
    // the same rounding.
    const std::string generator_output = reported_number(output, "GENERATOR OUTPUT(kwe)");
    const std::string heat_rate = reported_number(output, "GROSS HEAT RATE(Btu/kwhr)");
    ASSERT_FALSE(generator_output.empty()) << output;
    ASSERT_FALSE(heat_rate.empty()) << output;
    // The "-" sends the extracted text to standard output, and 2>&1 adds the tool's own errors to
    // it, so a failed status can be explained. The test needs pdftotext on the machine.
    const auto text = render_testing::run_command("pdftotext '" + file.string() + "' - 2>&1");
    ASSERT_EQ(text.status, 0) << text.output;
    EXPECT_NE(text.output.find(generator_output + " kW"), std::string::npos)
        << generator_output << "\n"
        << text.output;
    // The number must match, the unit's spelling does not: the report writes Btu/kwhr, the drawing
    // Btu/kWh.
    EXPECT_NE(text.output.find(heat_rate + " Btu/kWh"), std::string::npos) << heat_rate << "\n"
                                                                           << text.output;
    EXPECT_NE(text.output.find("hb.scr"), std::string::npos);
  }
}

TEST(DiagramOption, WithIf97TheDiagramDrawsTheIf97BalanceAndSaysSo) {
  const TempDirectory folder;
  const std::filesystem::path file = folder.path() / "plant.pdf";
  const BatchRun run =
      run_batch_with({"--report", SAMPLE_PLANT, "--steam", "if97", "--diagram", file.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto text = render_testing::run_command("pdftotext '" + file.string() + "' - 2>&1");
  ASSERT_EQ(text.status, 0) << text.output;
  EXPECT_NE(text.output.find("Steam properties: IAPWS-IF97"), std::string::npos) << text.output;
  // last_reported_diagram() takes no choice of steam properties, so the expected figure comes from
  // this run's own report.
  const std::string heat_rate = reported_number(run.out, "GROSS HEAT RATE(Btu/kwhr)");
  ASSERT_FALSE(heat_rate.empty()) << run.out;
  EXPECT_NE(text.output.find(heat_rate + " Btu/kWh"), std::string::npos) << text.output;
}

TEST(DiagramOption, AFileThatCannotBeWrittenEndsWithStatusOneAndNoOutput) {
  const TempDirectory folder;
  const std::filesystem::path in_the_way = folder.path() / "taken.svg";
  // A directory with a valid drawing name: the extension passes, and what stands at the path is
  // the reason for the refusal.
  std::filesystem::create_directory(in_the_way);
  const std::filesystem::path plain_file = folder.write_file("plain", "x");
  struct Case {
    const char* name;
    std::filesystem::path file;
    std::vector<std::string> options;
    int status;
    std::string message_start;
  };
  // The expected texts stop after the path and a colon; the reason that follows is left unchecked.
  const std::string cannot_write = "heatbal: cannot write ";
  const Case cases[] = {
      {"missing folder",
       folder.path() / "missing" / "plant.svg",
       {},
       EXIT_RUN_TIME_ERROR,
       cannot_write + (folder.path() / "missing" / "plant.svg").string() + ": "},
      {"missing folder, JSON",
       folder.path() / "missing" / "plant.png",
       {"--json"},
       EXIT_RUN_TIME_ERROR,
       cannot_write + (folder.path() / "missing" / "plant.png").string() + ": "},
      {"folder is a file",
       plain_file / "plant.pdf",
       {"--optimize"},
       EXIT_RUN_TIME_ERROR,
       cannot_write + (plain_file / "plant.pdf").string() + ": "},
      // A folder where the file would go is no place for an output: a usage error.
      {"a folder in the way",
       in_the_way,
       {"--optimize", "--json"},
       EXIT_USAGE_ERROR,
       "--diagram: " + in_the_way.string() + " is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"--report", SAMPLE_PLANT, "--diagram", c.file.string()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const BatchRun run = run_batch_with(args);
    EXPECT_EQ(run.status, c.status);
    // The report must not appear when its drawing fails, in none of the forms: plain, JSON or
    // optimizer.
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with(c.message_start)) << run.err;
  }
  // Nothing was left behind: the folder in the way is untouched, no temporary file remains.
  EXPECT_TRUE(std::filesystem::is_directory(in_the_way));
  // The two entries are taken.svg and plain. The count also shows that the folder "missing" was
  // not created to make room for the drawing.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                          std::filesystem::directory_iterator()),
            2);
}

TEST(DiagramOption, APlantThatDoesNotCalculateLeavesTheFileAsItWas) {
  const TempDirectory folder;
  const std::filesystem::path earlier = folder.write_file("plant.svg", "an earlier diagram");
  const std::filesystem::path absent = folder.path() / "new.svg";
  // Reheat without heater 2 has no reheater inlet pressure.
  for (const std::filesystem::path& file : {earlier, absent}) {
    // Run once onto an existing file and once onto a free name, since the two could go wrong
    // differently: one by being emptied, the other by being created.
    const BatchRun run =
        run_batch_with({"--report", SAMPLE_PLANT, "--set", "13=0", "--diagram", file.string()});
    EXPECT_EQ(run.status, EXIT_RUN_TIME_ERROR);
    EXPECT_EQ(run.out, "");
    // This text marks an error of the calculation, so the run did not merely fail to write the
    // file.
    EXPECT_NE(run.err.find("in module"), std::string::npos) << run.err;
  }
  // The old content survives only if the file is not opened for writing before the balance has
  // succeeded.
  EXPECT_EQ(read_whole_file(earlier), "an earlier diagram");
  EXPECT_FALSE(std::filesystem::exists(absent));
}

}  // namespace
}  // namespace heatbal
