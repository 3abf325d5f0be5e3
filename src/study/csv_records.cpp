#include "study/csv_records.hpp"

#include <array>

namespace heatbal {

namespace {

// The stream is read in blocks of this size, so a case file of any length holds one block and
// the records it completes.
constexpr std::size_t BLOCK_SIZE = 64 * 1024;

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

}  // namespace

CsvRecords::CsvRecords(std::istream& input) : input_(input) {
  if (csv_init(&parser_, 0) != 0) throw CsvReadError("the CSV parser cannot start");
}

CsvRecords::~CsvRecords() {
  csv_free(&parser_);
}

void CsvRecords::on_field(void* text, std::size_t size, void* self) {
  auto& records = *static_cast<CsvRecords*>(self);
  records.fields_.emplace_back(static_cast<const char*>(text), size);
}

void CsvRecords::on_record(int /*terminator*/, void* self) {
  auto& records = *static_cast<CsvRecords*>(self);
  if (records.first_record_ && !records.fields_.empty() &&
      records.fields_.front().starts_with(BYTE_ORDER_MARK)) {
    records.fields_.front().erase(0, BYTE_ORDER_MARK.size());
  }
  records.first_record_ = false;
  records.records_.push_back(std::move(records.fields_));
  records.fields_.clear();
}

bool CsvRecords::read_block() {
  if (finished_) return false;
  std::array<char, BLOCK_SIZE> block;
  input_.read(block.data(), block.size());
  const auto size = static_cast<std::size_t>(input_.gcount());
  if (input_.bad()) throw CsvReadError("the case file cannot be read");
  if (size > 0 && csv_parse(&parser_, block.data(), size, on_field, on_record, this) != size) {
    throw CsvReadError(std::string("the case file cannot be parsed: ") +
                       csv_strerror(csv_error(&parser_)));
  }
  if (input_.eof()) {
    csv_fini(&parser_, on_field, on_record, this);
    finished_ = true;
  }
  return true;
}

std::optional<std::vector<std::string>> CsvRecords::next() {
  while (records_.empty() && read_block()) {
  }
  if (records_.empty()) return std::nullopt;
  std::vector<std::string> record = std::move(records_.front());
  records_.pop_front();
  return record;
}

}  // namespace heatbal
