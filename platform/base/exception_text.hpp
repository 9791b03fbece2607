#pragma once
// The text of any exception, for logs and messages.
#include <exception>
#include <string>
#include <string_view>

namespace lv {

// The text of the exception: what() of a std::exception, `unknown` for anything else thrown, ""
// for a null pointer.
std::string DescribeException(const std::exception_ptr& error,
                              std::string_view unknown = "Unknown exception");

}  // namespace lv
