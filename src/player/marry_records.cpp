#include "player/marry_records.hpp"

#include "player/player_data.hpp"

namespace Lumaville {

PlayerMarryInfo MarryData::Info() const { return PlayerData::PlayerInfo.Marry; }

}  // namespace Lumaville

LV_JSON_INSTANTIATE(Lumaville::PlayerMarryInfo, Lumaville::MarryProfile, Lumaville::MarryRewardCount,
                    Lumaville::MarryQuest, Lumaville::MarryProfileInfo)
