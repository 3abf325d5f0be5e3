#include "cli/batch_options.hpp"
#include "heatbal/version.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace heatbal {
namespace {

struct ParseRun {
  ParsedCommandLine parsed;
  std::string out;
  std::string err;
};

ParseRun parse(const std::vector<std::string>& args) {
  std::vector<const char*> argv{"heatbal"};
  for (const auto& arg : args) argv.push_back(arg.c_str());
  std::ostringstream out;
  std::ostringstream err;
  ParsedCommandLine parsed =
      parse_batch_options(static_cast<int>(argv.size()), argv.data(), out, err);
  return {std::move(parsed), out.str(), err.str()};
}

TEST(BatchOptionsTest, FieldSettingTakesFieldNumberAndTextAfterTheFirstEquals) {
  struct Case {
    const char* text;
    int field;
    const char* value_text;
  };
  const Case cases[] = {
      {"11=650", 11, "650"},         {"1=", 1, ""},
      {"100=.5", 100, ".5"},         {"8=0.985=x", 8, "0.985=x"},
      {"20= 1 E 3 ", 20, " 1 E 3 "}, {"007=3", 7, "3"},
  };
  for (const auto& c : cases) {
    const auto setting = parse_field_setting(c.text);
    ASSERT_TRUE(setting.has_value()) << c.text;
    EXPECT_EQ(setting->field, c.field) << c.text;
    EXPECT_EQ(setting->value_text, c.value_text) << c.text;
  }
}

TEST(BatchOptionsTest, FieldSettingRejectsAnythingButFieldNumberEqualsValue) {
  for (const char* text : {"11", "=650", "x=1", "1.5=2", "-1=2", "+1=2", "0=1", "101=1", " 1=2",
                           "1 =2", "99999999999=1", ""}) {
    EXPECT_FALSE(parse_field_setting(text).has_value()) << '"' << text << '"';
  }
}

TEST(BatchOptionsTest, ReadsReportFileFlagsAndSettingsInOrder) {
  const ParseRun run = parse({"--report", "plant.scr", "--json", "--set", "11=650", "--optimize",
                              "--set", "13=150", "--set", "11=700"});
  ASSERT_TRUE(run.parsed.options.has_value()) << run.err;
  const BatchOptions& options = *run.parsed.options;
  EXPECT_EQ(options.report_file, "plant.scr");
  EXPECT_TRUE(options.optimize);
  EXPECT_TRUE(options.json);
  ASSERT_EQ(options.settings.size(), 3u);
  EXPECT_EQ(options.settings[0].field, 11);
  EXPECT_EQ(options.settings[0].value_text, "650");
  EXPECT_EQ(options.settings[1].field, 13);
  EXPECT_EQ(options.settings[2].value_text, "700");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
}

TEST(BatchOptionsTest, PlainReportHasNoFlagsAndNoSettings) {
  const ParseRun run = parse({"--report=hb.scr"});
  ASSERT_TRUE(run.parsed.options.has_value()) << run.err;
  EXPECT_EQ(run.parsed.options->report_file, "hb.scr");
  EXPECT_FALSE(run.parsed.options->optimize);
  EXPECT_FALSE(run.parsed.options->json);
  EXPECT_TRUE(run.parsed.options->settings.empty());
}

TEST(BatchOptionsTest, UsageErrorsExitWithStatusTwoAndAMessageOnStandardError) {
  const std::vector<std::vector<std::string>> cases = {
      {"--optimize"},
      {"--json"},
      {"--set", "11=650"},
      {"--report"},
      {"--report", "hb.scr", "--set", "x=1"},
      {"--report", "hb.scr", "--set", "11"},
      {"--report", "hb.scr", "--set", "0=1"},
      {"--report", "hb.scr", "--set", "101=1"},
      {"--report", "hb.scr", "--set"},
      {"--report", "hb.scr", "--set", "11=1", "12=2"},
      {"--report", "hb.scr", "--bogus"},
      {"--report", "hb.scr", "extra.scr"},
      {"hb.scr"},
      {"--report", "a.scr", "--report", "b.scr"},
  };
  for (const auto& args : cases) {
    std::string shown;
    for (const auto& arg : args) shown += arg + ' ';
    const ParseRun run = parse(args);
    EXPECT_FALSE(run.parsed.options.has_value()) << shown;
    EXPECT_EQ(run.parsed.exit_status, EXIT_USAGE_ERROR) << shown;
    EXPECT_EQ(run.out, "") << shown;
    EXPECT_NE(run.err.find("--help"), std::string::npos) << shown << run.err;
  }
}

TEST(BatchOptionsTest, HelpListsTheOptionsOnStandardOutput) {
  const ParseRun run = parse({"--help"});
  EXPECT_FALSE(run.parsed.options.has_value());
  EXPECT_EQ(run.parsed.exit_status, EXIT_BATCH_OK);
  for (const char* option : {"--report", "--optimize", "--json", "--set", "--version"}) {
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(run.err, "");
}

TEST(BatchOptionsTest, VersionPrintsProgramNameAndVersion) {
  const ParseRun run = parse({"--version"});
  EXPECT_FALSE(run.parsed.options.has_value());
  EXPECT_EQ(run.parsed.exit_status, EXIT_BATCH_OK);
  EXPECT_EQ(run.out, version_text() + "\n");
  EXPECT_EQ(run.out.rfind(std::string("heatbal ") + VERSION, 0), 0u);
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace heatbal
