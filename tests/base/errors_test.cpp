// DescribeException: the text of whatever was thrown.
#include "base/errors.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace lv {
namespace {

TEST(DescribeException, GivesWhatWasThrownInWords) {
  EXPECT_EQ(DescribeException(std::make_exception_ptr(FormatError("bad text"))), "bad text");
  EXPECT_EQ(DescribeException(std::make_exception_ptr(std::out_of_range("far"))), "far");
  EXPECT_EQ(DescribeException(std::make_exception_ptr(42)), "Unknown exception");
  EXPECT_EQ(DescribeException(std::make_exception_ptr(42), "unknown error"), "unknown error");
  EXPECT_EQ(DescribeException(nullptr), "");
}

}  // namespace
}  // namespace lv
