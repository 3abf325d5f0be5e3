// The diagram through the real program: no font means no drawing and a message naming the
// package; a screen file whose name is not UTF-8 still draws in every format without a library
// warning; --page puts the drawing on the sheet asked for.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "render/render_test_support.hpp"
#include "support/temp_directory.hpp"

namespace heatbal::diagram {
namespace {

using render_testing::run_command;
using testing_support::read_whole_file;
using testing_support::TempDirectory;

const std::string SAMPLE_PLANT = std::string(HEATBAL_SOURCE_DIR) + "/hb.scr";

// Wraps text in single quotes so that the shell passes it on as one literal word, whatever blanks
// or special characters it holds.
std::string quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'') {
      // Nothing can be escaped inside single quotes, so this closes the string, adds an escaped
      // quote and opens it again: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

struct ProgramRun {
  int status;
  std::string out;
  std::string err;
};

// Runs the program through the shell with its two streams redirected to files in the folder, then
// reads them back. The environment text goes in front of the command unquoted, so the caller must
// quote the value in it; an empty one leaves just a leading space. Each run overwrites the streams
// of the one before, so a test can reuse its folder.
ProgramRun run_heatbal(const TempDirectory& folder, const std::string& environment,
                       const std::vector<std::string>& args) {
  const std::string out = (folder.path() / "stdout").string();
  const std::string err = (folder.path() / "stderr").string();
  std::string command = environment;
  command.append(" ").append(quoted(HEATBAL_BINARY));
  for (const std::string& arg : args) command.append(" ").append(quoted(arg));
  command.append(" > ").append(quoted(out)).append(" 2> ").append(quoted(err));
  const auto result = run_command(command);
  return {result.status, read_whole_file(out), read_whole_file(err)};
}

TEST(DiagramBinary, WithoutAUsableFontNothingIsDrawnAndThePackageIsNamed) {
  const TempDirectory folder;
  // This configuration lists no font directory, so fontconfig finds nothing even on a machine
  // where DejaVu Sans is installed.
  const auto config = folder.write_file(
      "empty.conf",
      "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig/>\n");
  for (const char* name : {"plant.svg", "plant.png", "plant.pdf", "ts.svg"}) {
    SCOPED_TRACE(name);
    const auto file = folder.path() / name;
    const bool chart = std::string(name) == "ts.svg";
    const ProgramRun run =
        run_heatbal(folder, "FONTCONFIG_FILE=" + quoted(config.string()),
                    {"--report", SAMPLE_PLANT, chart ? "--ts-chart" : "--diagram", file.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "heatbal: cannot draw " + file.string() +
                           ": no font to draw with: DejaVu Sans is not installed (install the "
                           "Debian package fonts-dejavu-core)\n");
    // A failed drawing must not leave an empty or partial file behind.
    EXPECT_FALSE(std::filesystem::exists(file));
  }
}

TEST(DiagramBinary, ANameThatIsNotUtf8DrawsInEveryFormatWithItsBytesReplaced) {
  const TempDirectory folder;
  // The byte E9 starts a three-byte sequence in UTF-8, but a plain "." follows it, so the name is
  // invalid.
  const auto plant = folder.write_file("caf\xe9.scr", read_whole_file(SAMPLE_PLANT));
  for (const char* name : {"plant.pdf", "plant.svg", "plant.png"}) {
    SCOPED_TRACE(name);
    const auto file = folder.path() / name;
    const ProgramRun run =
        run_heatbal(folder, "", {"--report", plant.string(), "--diagram", file.string()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(std::filesystem::exists(file));
  }
  // The text of a PDF is usually compressed, so pdftotext extracts it; the SVG below is searched
  // as it stands.
  const auto text =
      run_command("pdftotext " + quoted((folder.path() / "plant.pdf").string()) + " - 2>&1");
  // EF BF BD is U+FFFD, the replacement character, here standing for the single bad byte.
  EXPECT_NE(text.output.find("Heat balance of caf\xEF\xBF\xBD.scr"), std::string::npos)
      << text.output;
  EXPECT_NE(read_whole_file(folder.path() / "plant.svg").find("caf\xEF\xBF\xBD.scr"),
            std::string::npos);
}

TEST(DiagramBinary, PageChoosesTheLandscapeSheet) {
  struct Case {
    const char* page;
    const char* size;  // as pdfinfo prints it
  };
  // A point is 1/72 inch: letter's 11 x 8.5 in gives 792 x 612, and A4's 297 mm / 25.4 * 72 gives
  // 841.89.
  const Case cases[] = {
      {"letter", "792 x 612 pts"},
      {"a4", "841.89 x 595.276 pts"},
      {"a3", "1190.55 x 841.89 pts"},
      {"tabloid", "1224 x 792 pts"},
  };
  const TempDirectory folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    const auto file = folder.path() / (std::string(c.page) + ".pdf");
    const ProgramRun run = run_heatbal(
        folder, "", {"--report", SAMPLE_PLANT, "--diagram", file.string(), "--page", c.page});
    // Stops here on failure, since pdfinfo would have no drawing to read.
    ASSERT_EQ(run.status, 0) << run.err;
    const auto info = run_command("pdfinfo " + quoted(file.string()) + " 2>&1");
    EXPECT_NE(info.output.find(c.size), std::string::npos) << info.output;
  }
}

TEST(DiagramBinary, PageNeedsADrawingAndAKnownSheet) {
  const TempDirectory folder;
  const auto file = (folder.path() / "plant.svg").string();
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--report", SAMPLE_PLANT, "--page", "a4"}, "--page chooses the sheet"},
      {{"--report", SAMPLE_PLANT, "--diagram", file, "--page", "legal"}, "--page"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = run_heatbal(folder, "", c.args);
    // Wrong usage exits with 2, unlike the 1 of a drawing that fails.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace heatbal::diagram
