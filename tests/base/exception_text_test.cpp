// DescribeException: the text of whatever was thrown.
#include "base/exception_text.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "base/errors.hpp"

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
