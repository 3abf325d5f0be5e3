#pragma once
// A study's case file on standard input, read straight from the file descriptor, so that the
// study can tell whether the next rows are already there (and hand the ones it has to its
// threads) or would have to be waited for.

#include <array>
#include <streambuf>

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

}  // namespace heatbal
