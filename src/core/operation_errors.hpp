#pragma once
// Errors of the game's own helpers that have no base-layer counterpart: an operation called on a
// value or at a time it does not support, and a value of an unexpected kind.
#include <stdexcept>

namespace Lumaville {

// The operation is not valid for the object's current state (an id too short to read, a table
// read before it was built).
class InvalidOperationError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// A boxed value does not hold the kind the operation needs.
class InvalidCastError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace Lumaville
