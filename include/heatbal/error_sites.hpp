#pragma once
// The table of every place a run-time error can arise: its module, the operation codes it
// covers and what fails there. README's table of error addresses is this table.

#include <cstdint>
#include <span>
#include <string>

#include "heatbal/run_time_error.hpp"

namespace heatbal {

struct ErrorSiteEntry {
  Module module;
  std::uint16_t first_operation;  // the codes first..last (inclusive) belong to this entry
  std::uint16_t last_operation;
  const char* offsets;    // the codes as README writes them, e.g. "01xx" or "1001-1005"
  const char* operation;  // what fails, with the messages it can give
};

// Every entry, by module and code.
std::span<const ErrorSiteEntry> error_site_table();

// The entry a site belongs to, or nullptr when no entry covers it.
const ErrorSiteEntry* find_error_site(const ErrorSite& site);

// The table in README's Markdown form: a header, then one row per entry, the segment and the
// module named on the first row of each module only.
std::string error_site_table_markdown();

}  // namespace heatbal
