#pragma once
// The error types of the base layer, shared by its parsers and value types: a text that does not
// have the expected form, an argument outside its range, and an arithmetic overflow.
#include <stdexcept>
#include <string>

namespace lv {

// A text or format pattern that does not have the expected form.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An argument that is not acceptable to the operation.
class ArgumentError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// An argument outside the range the operation accepts (a date before year 1, a month 13, ...).
class ArgumentOutOfRange : public ArgumentError {
 public:
  using ArgumentError::ArgumentError;
};

// A result too large for its type (a time span beyond its 64-bit tick range, an integer parse).
class OverflowError : public std::overflow_error {
 public:
  using std::overflow_error::overflow_error;
};

}  // namespace lv
