/*
 * Pins the exact text a run-time error reports for its module and address.
 */
#include "heatbal/run_time_error.hpp"

#include <gtest/gtest.h>

namespace heatbal {
namespace {

TEST(RunTimeErrorTest, ReportLineNamesModuleAndAddress) {
  const RunTimeError error(MSG_DIVISION_BY_ZERO, {Module::balance, 0x010D});
  EXPECT_EQ(error.module_name(), "BALANCE ");
  EXPECT_EQ(error.address(), "0005:010D");
  // The name's trailing blank gives the double space before "at".
  EXPECT_EQ(error.report_line(), "Division by zero in module BALANCE  at address 0005:010D");
}

}  // namespace
}  // namespace heatbal
