#include "net/ads_manager.hpp"

namespace Lumaville {

std::string_view AdsManager::DefaultAdUnitId() {
#ifdef LV_AD_UNIT_ID
  return LV_AD_UNIT_ID;
#else
  return {};
#endif
}

AdsManager::AdsManager() : adUnitId(DefaultAdUnitId()) {}

}  // namespace Lumaville
