// The command line on arbitrary argument vectors: the input's bytes split at NUL bytes are the
// arguments after the program's name. A command line for the batch mode is run as the program
// runs it (screen files are named relative to the working directory, the repository's root
// under scripts/run-fuzzers.sh, where hb.scr stands).
//
// The status is 0, 1 or 2; output comes only with status 0 and then holds something, valid
// JSON under --json; a usage error names no help on standard output; and no message carries a
// control character other than its line end, whatever bytes the arguments hold.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/batch_mode.hpp"
#include "cli/command_line.hpp"
#include "console/utf8_text.hpp"
#include "fuzz_checks.hpp"

namespace {

using heatbal::fuzz::require;

// At most this many arguments: enough for every option twice over.
constexpr std::size_t MAX_ARGUMENTS = 24;

std::vector<std::string> arguments_of(std::string_view bytes) {
  std::vector<std::string> arguments;
  std::size_t start = 0;
  while (start <= bytes.size() && arguments.size() < MAX_ARGUMENTS) {
    const std::size_t end = bytes.find('\0', start);
    arguments.emplace_back(bytes.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return arguments;
}

// Well-formed UTF-8 without a control character but the line end: none of 0-31 and 127, and
// none of the 8-bit controls U+0080 to U+009F, which some terminals act on.
void require_plain_lines(const std::string& text, std::string_view what) {
  for (std::size_t i = 0; i < text.size();) {
    const auto code = static_cast<unsigned char>(text[i]);
    if (code < 0x80) {
      require(text[i] == '\n' || (code >= 0x20 && code != 0x7F), what);
      ++i;
      continue;
    }
    const std::string_view rest = std::string_view(text).substr(i);
    const std::size_t length = heatbal::utf8_sequence_length(rest);
    require(length > 0 && !heatbal::is_utf8_c1_control(rest), what);
    i += length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> arguments =
      arguments_of(std::string_view(reinterpret_cast<const char*>(data), size));
  std::vector<const char*> argv{"heatbal"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());

  std::ostringstream out;
  std::ostringstream err;
  const heatbal::CommandLine command_line =
      heatbal::parse_command_line(static_cast<int>(argv.size()), argv.data(), out, err);
  require_plain_lines(err.str(), "a control character in a command-line message");
  if (command_line.exit_status) {
    const int status = *command_line.exit_status;
    require(status == 0 || status == 2, "the command line ended with a status it does not give");
    require(status == 0 || out.str().empty(), "a usage error wrote to standard output");
    require(status == 2 || err.str().empty(), "help or version wrote to standard error");
    return 0;
  }
  require(out.str().empty() && err.str().empty(), "the command line spoke before the run");
  if (!command_line.batch) return 0;  // the interactive program: it needs a terminal

  const heatbal::BatchResult result = heatbal::run_batch(*command_line.batch, err);
  require(result.status == 0 || result.status == 1 || result.status == 2,
          "a batch run ended with a status it does not give");
  require_plain_lines(err.str(), "a control character in a batch message");
  if (result.status != 0) {
    require(result.output.empty(), "a failed run has output");
    return 0;
  }
  require(!result.output.empty(), "a successful run has no output");
  if (command_line.batch->json) {
    require(nlohmann::json::accept(result.output), "the JSON document does not parse");
  }
  return 0;
}
