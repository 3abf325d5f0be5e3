/*
 * Writes a text to a file descriptor, repeating after partial writes, and turns a failure into an
 * exit status.
 */
#include "cli/standard_output.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>

#include "cli/batch_options.hpp"

namespace heatbal {

int write_output(int descriptor, std::string_view text, std::ostream& err) {
  while (!text.empty()) {
    const ssize_t written = ::write(descriptor, text.data(), text.size());
    // The signal came before any byte was taken, so the same text is tried again.
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EPIPE) return EXIT_CLOSED_PIPE;
    if (written <= 0) {
      // A write of zero bytes sets no errno, so EIO stands in.
      const int error_number = written < 0 ? errno : EIO;
      err << "heatbal: cannot write the output: " << std::strerror(error_number) << '\n';
      return EXIT_RUN_TIME_ERROR;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return EXIT_BATCH_OK;
}

}  // namespace heatbal
