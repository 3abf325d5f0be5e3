// Every example in README.md and in docs/plant-files.md that shows a command ("$ ...") and its
// output is run with the built program first on PATH, from the repository's root, and must
// print what the document shows.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_directory.hpp"

namespace heatbal {
namespace {

struct Example {
  std::string command;
  std::string expected;  // README's lines after the command, without their indent
};

constexpr std::string_view CODE_INDENT = "    ";
constexpr std::string_view PROMPT = "    $ ";

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Without trailing empty lines and trailing blanks, which README cannot show.
std::string normalized(const std::string& text) {
  std::string result;
  for (std::string line : lines_of(text)) {
    line.erase(line.find_last_not_of(' ') + 1);
    result += line + '\n';
  }
  while (result.size() >= 2 && result.ends_with("\n\n")) result.pop_back();
  if (result == "\n") result.clear();
  return result;
}

std::vector<Example> examples_of(const std::string& document) {
  const std::vector<std::string> lines = lines_of(testing_support::read_whole_file(document));
  std::vector<Example> examples;
  bool in_example = false;
  for (const std::string& line : lines) {
    if (line.starts_with(PROMPT)) {
      examples.push_back({line.substr(PROMPT.size()), {}});
      in_example = true;
    } else if (in_example && (line.empty() || line.starts_with(CODE_INDENT))) {
      examples.back().expected += (line.empty() ? line : line.substr(CODE_INDENT.size())) + '\n';
    } else {
      in_example = false;
    }
  }
  return examples;
}

// Standard output and standard error of the command run by bash.
std::string run_in_shell(const std::string& command) {
  const testing_support::TempDirectory scratch;
  const std::string script = scratch.write_file("example.sh", command + "\n").string();
  const std::string bin_dir = std::filesystem::path(HEATBAL_BINARY).parent_path().string();
  const std::string shell_line = "cd '" HEATBAL_SOURCE_DIR "' && PATH='" + bin_dir +
                                 "':\"$PATH\" bash -o pipefail '" + script + "' 2>&1";
  std::string output;
  FILE* pipe = popen(shell_line.c_str(), "r");
  if (pipe == nullptr) return "popen failed";
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  pclose(pipe);
  return output;
}

void expect_examples_print_what_they_show(const std::vector<Example>& examples) {
  for (const Example& example : examples) {
    EXPECT_EQ(normalized(run_in_shell(example.command)), normalized(example.expected))
        << "$ " << example.command;
  }
}

TEST(ReadmeExamples, PrintWhatReadmeShows) {
  const std::vector<Example> examples = examples_of(HEATBAL_SOURCE_DIR "/README.md");
  ASSERT_GE(examples.size(), 5u) << "README's examples were not found";
  expect_examples_print_what_they_show(examples);
}

TEST(ReadmeExamples, ThePlantFileGuidePrintsWhatItShows) {
  const std::vector<Example> examples = examples_of(HEATBAL_SOURCE_DIR "/docs/plant-files.md");
  ASSERT_GE(examples.size(), 2u) << "the plant file guide's examples were not found";
  expect_examples_print_what_they_show(examples);
}

}  // namespace
}  // namespace heatbal
