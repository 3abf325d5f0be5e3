#pragma once
// A study's case file on standard input, read straight from the file descriptor, so that the
// study can tell whether the next rows are already there (and hand the ones it has to its
// threads) or would have to be waited for.

#include <array>
#include <iosfwd>
#include <memory>
#include <streambuf>
#include <string>

namespace heatbal {

class DescriptorInput : public std::streambuf {
 public:
  explicit DescriptorInput(int descriptor) : descriptor_(descriptor) {}

 protected:
  int_type underflow() override;
  // 1 when the descriptor has bytes to read now (or its end), 0 when a read would wait.
  std::streamsize showmanyc() override;

 private:
  int descriptor_;
  std::array<char, 1 << 16> buffer_{};
};

// A study's case file, open: `in` reads it.
struct CaseFileInput {
  std::unique_ptr<DescriptorInput> descriptor;
  std::unique_ptr<std::istream> stream;
  std::istream* in = nullptr;
};

// Opens the case file `name`: "-" is standard input, read straight from `in_descriptor` where
// the process has one (else `standard_input`); any other name the file. A file that cannot be
// read is one line on `err` and false.
bool open_case_file(const std::string& name, std::istream& standard_input, int in_descriptor,
                    CaseFileInput& input, std::ostream& err);

}  // namespace heatbal
