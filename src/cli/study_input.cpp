/*
 * Opens a study's case file as one std::istream, whether it is a named file, the caller's standard
 * stream, or a descriptor read through a stream buffer of its own. CaseFileInput owns what is
 * opened here, while `in` only points at the stream to read.
 */
#include "cli/study_input.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <istream>
#include <ostream>

#include "console/escaped_text.hpp"

namespace heatbal {

bool open_case_file(const std::string& name, std::istream& standard_input, int in_descriptor,
                    CaseFileInput& input, std::ostream& err) {
  input.in = &standard_input;
  if (name != "-") {
    input.stream = std::make_unique<std::ifstream>(name, std::ios::binary);
    if (!*input.stream) {
      err << "heatbal: " << escape_control_characters(name) << ": the case file cannot be read\n";
      return false;
    }
    input.in = input.stream.get();
  } else if (in_descriptor >= 0) {
    // The stream keeps a bare pointer to this buffer. CaseFileInput declares the buffer before the
    // stream, so the stream is destroyed first.
    input.descriptor = std::make_unique<DescriptorInput>(in_descriptor);
    input.stream = std::make_unique<std::istream>(input.descriptor.get());
    input.in = input.stream.get();
  }
  return true;
}

DescriptorInput::int_type DescriptorInput::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  ssize_t got = 0;
  do {
    got = ::read(descriptor_, buffer_.data(), buffer_.size());
  } while (got < 0 && errno == EINTR);
  // A read error ends the input as its end does.
  if (got <= 0) return traits_type::eof();
  setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
  return traits_type::to_int_type(*gptr());
}

std::streamsize DescriptorInput::showmanyc() {
  pollfd ready{descriptor_, POLLIN, 0};
  // The zero timeout makes poll answer at once instead of waiting for input.
  return ::poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN) != 0 ? 1 : 0;
}

}  // namespace heatbal
