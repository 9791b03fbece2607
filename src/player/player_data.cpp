/*
 * Holds the hub's static state and the entry points that change it. Record updates are passed to
 * the updater pipeline, which writes its results back into these statics. The installed hooks go
 * the other way and let the master data query the current record.
 */
#include "player/player_data.hpp"

#include "data/default_animation.hpp"
#include "data/player_state_hooks.hpp"
#include "player/player_data_updater.hpp"
#include "player/player_social.hpp"

namespace Lumaville {

PlayerInventory PlayerData::Inventory;
::Lumaville::LevelAndExp PlayerData::LevelAndExp;
MarryData PlayerData::Marry;
std::string PlayerData::Name;
std::string PlayerData::UserId;
lv::DateTimeOffset PlayerData::CreateTime;
std::shared_ptr<::Lumaville::AvatarData> PlayerData::AvatarData;
::Lumaville::PlayerInfo PlayerData::PlayerInfo;
::Lumaville::Metadata PlayerData::Metadata;
lv::Event<> PlayerData::OnFinishUpdatePlayerInfo;

bool PlayerData::UpdatePlayerInfoData(::Lumaville::PlayerInfo record, const std::shared_ptr<RewardSetData>& rewardSet) {
  return Data::PlayerDataUpdater::UpdatePlayerInfoData(std::move(record), rewardSet);
}

void PlayerData::UpdatePlayerInfoDataPartial(::Lumaville::PlayerInfo record) {
  // The empty reward set gives nothing to merge, and the result is dropped, so a caller that must
  // know about a refusal needs UpdatePlayerInfoData.
  Data::PlayerDataUpdater::UpdatePlayerInfoData(std::move(record), std::shared_ptr<RewardSetData>());
}

bool PlayerData::UpdatePlayerInfoDataAll(::Lumaville::PlayerInfo record) {
  return Data::PlayerDataUpdater::UpdatePlayerInfoDataAll(std::move(record));
}

void PlayerData::UpdateAvatarData(std::shared_ptr<::Lumaville::AvatarData> avatarData) {
  if (!avatarData) return;
  // The move leaves the parameter empty, so the check after it has to read the member.
  // PlayerInfo.AvatarData is not touched: the next accepted update replaces this look with a clone
  // of the record's avatar.
  AvatarData = std::move(avatarData);
  ::Lumaville::DefaultAnimation::CheckCostumeAnimationSet(*AvatarData);
}

void PlayerData::Reset() {
  // Lets PlayerHub::Init run its whole load again. The record, metadata, name and id keep their
  // values until that load overwrites them.
  IsInitialized = false;
  OnFinishUpdatePlayerInfo.Clear();
  LevelAndExp.ClearOnBaseLevelAndExpUpdateCallbacks();
  PlayerSocial::Popular().Clear();
  Inventory.ClearData();
  if (const auto& reset = Data::PlayerDataUpdater::WorkHooks().reset) reset();
}

void PlayerData::InstallPlayerStateHooks() {
  PlayerStateHooks::Hooks hooks;
  // The lambdas capture nothing and read the statics at each call, so they follow later record
  // updates without a new installation.
  hooks.IsDeveloper = [] { return IsDeveloper(); };
  hooks.GetGender = [] { return PlayerInfo.Profile.Gender(); };
  hooks.HasQuestProgressKey = [](std::string_view key) { return PlayerInfo.Quest && PlayerInfo.Quest->HasProgressKey(key); };
  hooks.HasQuestRewardKey = [](std::string_view key) { return PlayerInfo.Quest && PlayerInfo.Quest->HasRewardKey(key); };
  hooks.GetItemAmount = [](std::string_view itemId) { return Inventory.GetItemAmount(itemId); };
  hooks.GetStickerBookStatValue = [](std::string_view key) -> std::int32_t {
    const auto& activity = PlayerInfo.Activity;
    return activity && activity->StickerBook ? activity->StickerBook->GetStatValue(key) : 0;
  };
  PlayerStateHooks::Install(std::move(hooks));
}

void PlayerData::ResetForTests() {
  Inventory.ResetForTests();
  // This bonus and the two daily events are static, so the fresh records assigned below would not
  // clear them.
  ClubInventory::SetLocalClubCapacityBonus(0);
  PlayerClubInfo::OnDailyReset.Clear();
  PlayerRewardCount::OnDailyReset.Clear();
  LevelAndExp = ::Lumaville::LevelAndExp();
  Marry = MarryData();
  Name.clear();
  UserId.clear();
  CreateTime = lv::DateTimeOffset();
  AvatarData.reset();
  PlayerInfo = ::Lumaville::PlayerInfo();
  Metadata = ::Lumaville::Metadata();
  IsInitialized = false;
  OnFinishUpdatePlayerInfo.Clear();
}

}  // namespace Lumaville
