/*
 * Feeds a stream to libcsv a line at a time and queues the records that its callbacks complete.
 * next() calls read_line() until a record is queued; read_line() has take_line() gather a line
 * from what refill() takes off the stream, and the parser calls on_field and on_record while it
 * works through that line. A quoted cell left open at a line's end stays in the parser until later
 * lines close it.
 */
#include "study/csv_records.hpp"

#include <algorithm>

namespace heatbal {

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// The most taken from the stream at once.
constexpr std::streamsize READ_BYTES = std::streamsize{1} << 16;

std::string too_long_message(std::int64_t line_number) {
  return "line " + std::to_string(line_number) + ": the row is longer than " +
         std::to_string(MAX_CSV_ROW_BYTES >> 20) + " MiB";
}

}  // namespace

CsvRecords::CsvRecords(std::istream& input) : input_(input) {
  if (csv_init(&parser_, 0) != 0) throw CsvReadError("the CSV parser cannot start");
}

CsvRecords::~CsvRecords() {
  csv_free(&parser_);
}

void CsvRecords::on_field(void* text, std::size_t size, void* self) {
  auto& records = *static_cast<CsvRecords*>(self);
  // The parser uses its buffer again for the next field, so the text is copied here, by its size
  // because it has no terminating zero.
  records.fields_.emplace_back(static_cast<const char*>(text), size);
}

void CsvRecords::on_record(int /*terminator*/, void* self) {
  auto& records = *static_cast<CsvRecords*>(self);
  // Only the first record of the text is looked at: a later cell that begins with the same three
  // bytes keeps them.
  if (records.first_record_ && !records.fields_.empty() &&
      records.fields_.front().starts_with(BYTE_ORDER_MARK)) {
    records.fields_.front().erase(0, BYTE_ORDER_MARK.size());
  }
  records.first_record_ = false;
  records.records_.push_back(std::move(records.fields_));
  // A moved-from vector holds unspecified content; clearing it makes sure that the next record
  // starts empty.
  records.fields_.clear();
}

void CsvRecords::take_line() {
  line_.clear();
  ++line_number_;
  for (;;) {
    const std::size_t line_end = pending_.find('\n', pending_start_);
    const std::size_t stop = line_end == std::string::npos ? pending_.size() : line_end + 1;
    line_.append(pending_, pending_start_, stop - pending_start_);
    pending_start_ = stop;
    // The limit counts the text without its line end. It is tested after each block, so a text
    // without line ends fails within one block of the limit.
    const std::size_t text_bytes = line_.size() - (line_end == std::string::npos ? 0 : 1);
    if (text_bytes > MAX_CSV_ROW_BYTES) throw CsvReadError(too_long_message(line_number_));
    if (line_end != std::string::npos) return;
    if (!refill()) return;
  }
}

bool CsvRecords::refill() {
  // take_line() has moved everything pending into line_ before it calls this, so nothing is lost.
  pending_.clear();
  pending_start_ = 0;
  std::streambuf* buffer = input_.rdbuf();
  const std::streamsize available = buffer->in_avail();
  if (available > 0) {
    // What the stream holds already, without waiting.
    pending_.resize(static_cast<std::size_t>(std::min(available, READ_BYTES)));
    const std::streamsize got =
        buffer->sgetn(pending_.data(), static_cast<std::streamsize>(pending_.size()));
    pending_.resize(static_cast<std::size_t>(std::max<std::streamsize>(got, 0)));
    return !pending_.empty();
  }
  // Nothing held: one character through the stream's own read, which may wait for it.
  const int ch = buffer->sbumpc();
  if (ch == std::char_traits<char>::eof()) return false;
  pending_.push_back(static_cast<char>(ch));
  return true;
}

std::size_t CsvRecords::record_bytes() const {
  // entry_pos counts the bytes of the field the parser is still building; the extra byte for each
  // finished field stands for its separator.
  std::size_t bytes = parser_.entry_pos;
  for (const std::string& field : fields_) bytes += field.size() + 1;
  return bytes;
}

bool CsvRecords::read_line() {
  if (finished_) return false;
  take_line();
  const bool ended = !line_.empty() && line_.back() == '\n';
  if (!line_.empty() &&
      csv_parse(&parser_, line_.data(), line_.size(), on_field, on_record, this) != line_.size()) {
    throw CsvReadError(std::string("the case file cannot be parsed: ") +
                       csv_strerror(csv_error(&parser_)));
  }
  // A quoted cell that runs over many lines grows its record a line at a time.
  if (record_bytes() > MAX_CSV_ROW_BYTES) throw CsvReadError(too_long_message(line_number_));
  // csv_fini completes a last row without a line end through the same callbacks. A text that does
  // end with one comes here on a further call, with an empty line.
  if (!ended) {
    csv_fini(&parser_, on_field, on_record, this);
    finished_ = true;
  }
  return true;
}

bool CsvRecords::ready() const {
  // A finished text counts as ready too, because next() then answers without touching the stream.
  return !records_.empty() || finished_ ||
         pending_.find('\n', pending_start_) != std::string::npos || input_.rdbuf()->in_avail() > 0;
}

std::optional<std::vector<std::string>> CsvRecords::next() {
  // One line may complete no record, being blank or inside a quoted cell, so lines are read until
  // a record is there or the text ends.
  while (records_.empty() && read_line()) {
  }
  if (records_.empty()) return std::nullopt;
  std::vector<std::string> record = std::move(records_.front());
  records_.pop_front();
  return record;
}

}  // namespace heatbal
