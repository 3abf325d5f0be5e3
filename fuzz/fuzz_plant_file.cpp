// The plant file's reader on arbitrary bytes: the outcome is a plant description or one
// PlantFileError, whose message is a single line without control characters. A plant that was
// read, written back as a plant file, reads to the same plant: the written text reads and
// writes to itself.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_checks.hpp"
#include "plant_file/plant_file_reader.hpp"
#include "plant_file/plant_file_writer.hpp"

namespace {

using heatbal::fuzz::require;
namespace plant_file = heatbal::plant_file;

void check_message(std::string_view message) {
  for (const char ch : message) {
    const auto byte = static_cast<unsigned char>(ch);
    require(byte >= 0x20 && byte != 0x7f, "control character in a plant file message");
  }
  require(message.starts_with("fuzz.toml"), "message does not name the file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  plant_file::PlantFile file;
  try {
    file = plant_file::parse_plant_file(text, "fuzz.toml");
  } catch (const plant_file::PlantFileError& error) {
    check_message(error.what());
    return 0;
  }
  const std::string written = plant_file::plant_file_text(file.plant);
  plant_file::PlantFile again;
  try {
    again = plant_file::parse_plant_file(written, "fuzz.toml");
  } catch (const plant_file::PlantFileError& error) {
    heatbal::fuzz::finding(std::string("a written plant file does not read: ") + error.what());
  }
  require(plant_file::plant_file_text(again.plant) == written,
          "a written plant file reads to another plant");
  return 0;
}
