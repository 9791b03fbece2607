#include "player/marry_records.hpp"

#include "player/player_data.hpp"
#include "player/player_services.hpp"

namespace Lumaville {

PlayerMarryInfo MarryData::Info() const { return PlayerData::PlayerInfo.Marry; }

lv::engine::Task<void> MarryData::Initialize() {
  Uid = Info().MarryUid;
  co_await RefreshMetadata();
}

lv::engine::Task<std::shared_ptr<MarryProfileInfo>> MarryData::RefreshMetadata() {
  if (Uid.empty()) {
    Metadata.reset();
  } else {
    IMarriageService& marriage = PlayerServices::Marriage();
    const std::string uid = Uid;
    auto loaded = co_await marriage.GetMarryInfoAsync(uid);
    Metadata = std::move(loaded);
  }
  if (Metadata) {
    AchievementStats = Metadata->Quest.achievementStats;
    if (Metadata->Owners.size() >= 2) {
      const std::string first = Metadata->Owners[0];
      const std::string second = Metadata->Owners[1];
      IMarriageService& marriage = PlayerServices::Marriage();
      auto name = co_await marriage.GetCoupleNameAsync(first, second);
      CoupleName = std::move(name);
    }
  } else {
    CoupleName.clear();
  }
  Uid = Info().MarryUid;
  co_return Metadata;
}

}  // namespace Lumaville

LV_JSON_INSTANTIATE(Lumaville::PlayerMarryInfo, Lumaville::MarryProfile, Lumaville::MarryRewardCount,
                    Lumaville::MarryQuest, Lumaville::MarryProfileInfo)
