// Every command README.md and the guide under docs/ show is run with the built program first on
// PATH, in a scratch folder that holds the repository's files (so that what a command writes
// lands there): an example that shows a command ("$ ...") and its output must print what the
// page shows, and a batch command shown alone (an indented "heatbal --report ..." line, with no
// placeholder in it) must succeed.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/temp_directory.hpp"

namespace heatbal {
namespace {

namespace fs = std::filesystem;

struct Example {
  std::string page;
  std::string command;
  std::string expected;  // the page's lines after the command, without their indent
  bool output_shown = true;
};

constexpr std::string_view CODE_INDENT = "    ";
constexpr std::string_view PROMPT = "    $ ";
constexpr std::string_view BATCH_COMMAND = "    heatbal --report ";

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Without trailing empty lines and trailing blanks, which a page cannot show.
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

// A command line with a placeholder (FILE, OUT, [options]) or that goes on to the next line
// stands for many commands: it is a synopsis, not an example.
bool is_placeholder(const std::string& command) {
  static const std::regex placeholder(R"(\b(FILE|OUT|CSV|N=|KEY)|[\[\\<|])");
  return std::regex_search(command, placeholder);
}

std::vector<Example> examples_of(const fs::path& page) {
  const std::vector<std::string> lines = lines_of(testing_support::read_whole_file(page));
  const std::string name = page.lexically_relative(HEATBAL_SOURCE_DIR).string();
  std::vector<Example> examples;
  bool in_example = false;
  for (const std::string& line : lines) {
    if (line.starts_with(PROMPT)) {
      examples.push_back({name, line.substr(PROMPT.size()), {}});
      in_example = true;
    } else if (in_example && (line.empty() || line.starts_with(CODE_INDENT))) {
      examples.back().expected += (line.empty() ? line : line.substr(CODE_INDENT.size())) + '\n';
    } else {
      in_example = false;
      if (line.starts_with(BATCH_COMMAND) && !is_placeholder(line)) {
        examples.push_back({name, line.substr(CODE_INDENT.size()), {}, false});
      }
    }
  }
  return examples;
}

// The pages: README and every page of the guide.
std::vector<fs::path> documentation_pages() {
  std::vector<fs::path> pages{fs::path(HEATBAL_SOURCE_DIR) / "README.md"};
  for (const auto& entry :
       fs::recursive_directory_iterator(fs::path(HEATBAL_SOURCE_DIR) / "docs")) {
    if (entry.is_regular_file() && entry.path().extension() == ".md") pages.push_back(entry.path());
  }
  std::sort(pages.begin(), pages.end());
  return pages;
}

struct ShellRun {
  std::string output;  // standard output and standard error
  int status = -1;
};

// The command run by bash in `folder`.
ShellRun run_in_shell(const fs::path& folder, const std::string& command) {
  const std::string script = (folder / ".example.sh").string();
  {
    std::FILE* file = std::fopen(script.c_str(), "w");
    if (file == nullptr) return {"cannot write the script", -1};
    std::fputs((command + "\n").c_str(), file);
    std::fclose(file);
  }
  const std::string bin_dir = fs::path(HEATBAL_BINARY).parent_path().string();
  const std::string shell_line = "cd '" + folder.string() + "' && PATH='" + bin_dir +
                                 "':\"$PATH\" bash -o pipefail '" + script + "' 2>&1";
  ShellRun run;
  FILE* pipe = popen(shell_line.c_str(), "r");
  if (pipe == nullptr) return {"popen failed", -1};
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    run.output.append(buffer, n);
  run.status = pclose(pipe);
  return run;
}

// A scratch folder with a link to every file and folder of the repository's root.
void link_repository_into(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(HEATBAL_SOURCE_DIR)) {
    const std::string name = entry.path().filename().string();
    if (name == ".git" || name == "build") continue;
    fs::create_symlink(entry.path(), folder / name);
  }
}

TEST(DocumentationExamples, EveryCommandShownRunsAsThePageSays) {
  std::size_t with_output = 0;
  std::size_t in_readme = 0;
  for (const fs::path& page : documentation_pages()) {
    for (const Example& example : examples_of(page)) {
      const testing_support::TempDirectory scratch;
      link_repository_into(scratch.path());
      const ShellRun run = run_in_shell(scratch.path(), example.command);
      if (example.output_shown) {
        ++with_output;
        EXPECT_EQ(normalized(run.output), normalized(example.expected))
            << example.page << ": $ " << example.command;
      } else {
        EXPECT_EQ(run.status, 0) << example.page << ": " << example.command << "\n" << run.output;
      }
      if (example.page == "README.md") ++in_readme;
    }
  }
  EXPECT_GE(with_output, 20u) << "the guide's examples were not found";
  EXPECT_GE(in_readme, 3u) << "README's quick start was not found";
}

}  // namespace
}  // namespace heatbal
