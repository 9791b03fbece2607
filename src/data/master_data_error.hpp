#pragma once
// MasterDataError: master data that a container needs is missing or malformed. Containers throw it
// in their callbacks and initialisation; the game database catches it and fails the load.
#include <stdexcept>

namespace Lumaville {

class MasterDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace Lumaville
