#include "study/csv_records.hpp"

namespace heatbal {

namespace {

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

bool CsvRecords::read_line() {
  if (finished_) return false;
  std::getline(input_, line_);
  if (input_.bad()) throw CsvReadError("the case file cannot be read");
  // The line end the read dropped, unless the text ended without one.
  const bool ended = !input_.eof();
  if (ended) line_.push_back('\n');
  if (!line_.empty() &&
      csv_parse(&parser_, line_.data(), line_.size(), on_field, on_record, this) != line_.size()) {
    throw CsvReadError(std::string("the case file cannot be parsed: ") +
                       csv_strerror(csv_error(&parser_)));
  }
  if (!ended) {
    csv_fini(&parser_, on_field, on_record, this);
    finished_ = true;
  }
  return true;
}

std::optional<std::vector<std::string>> CsvRecords::next() {
  while (records_.empty() && read_line()) {
  }
  if (records_.empty()) return std::nullopt;
  std::vector<std::string> record = std::move(records_.front());
  records_.pop_front();
  return record;
}

}  // namespace heatbal
