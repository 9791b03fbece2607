#pragma once
// The features a confirmation or an invitation belongs to, and the kinds of confirmation.
#include <cstdint>

namespace Lumaville {

enum class FeatureType : std::int32_t { unknown = 0, engage = 1, marry = 2, wedding = 3, rps = 4, coupleBed = 5 };
enum class ConfirmationType : std::int32_t {
  unknown = 0,
  SendInvitation = 1,
  SendConfirmation = 2,
  CoupleActivity = 3,
  CancelInvitation = 4,
};

}  // namespace Lumaville
