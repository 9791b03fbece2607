#pragma once
// AdsManager: the place of rewarded advertising. It holds only its settings; nothing in the client
// shows advertisements yet, so no advertisement is ever ready.
#include <string>
#include <string_view>

#include "core/singleton.hpp"
#include "net/shared_request_records.hpp"

namespace Lumaville {

class AdsManager : public Singleton<AdsManager> {
 public:
  // The answer of a watched advertisement's reward: the changed player info and the reward set.
  using ResponseWatchAd = BaseRewardResponse;

  AdsManager();

  // The ad network's unit id: a setting of the build (the LV_AD_UNIT_ID definition; empty when
  // the build sets none).
  static std::string_view DefaultAdUnitId();
  const std::string adUnitId;

  bool IsAdReady() const { return false; }
};

}  // namespace Lumaville
