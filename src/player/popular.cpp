/*
 * Works out which popularity icon the local player shows and whether another vote may be given.
 * Init sets the cap that the later vote checks compare against. A successful vote passes the
 * server's answer on to PlayerData and then re-evaluates the right to vote from the count in that
 * answer.
 */
#include "player/popular.hpp"

#include <exception>
#include <memory>
#include <utility>

#include "core/config.hpp"
#include "data/character_profile_data_container.hpp"
#include "data/game_database.hpp"
#include "data/skill_effect_records.hpp"
#include "player/player_data_updater.hpp"
#include "player/player_data.hpp"
#include "player/social_services.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

void Popular::Init(std::int32_t givePoint) {
  // The PopCap effect is added to the configured limit: a limit of 5 and an effect of 2 give 7, so
  // 6 votes given still allow one more and 7 do not.
  popCap = Data::PlayerDataUpdater::EffectValueInt(SkillAndEffect::RawEffectValueType::PopCap) + Config::PopularDailyLimit();
  CanGivePop = givePoint < popCap;
  RefreshPopSpriteName();
}

void Popular::CheckPopReachCap(std::int32_t popularAttemptCount) { CanGivePop = popularAttemptCount < popCap; }

void Popular::RefreshPopSpriteName() {
  currentPopId =
      GameDatabase::Instance().CharacterProfileDataContainer().GetCurrentPopularId(PlayerData::Profile().PopularPoint);
  // Cleared before the choice, so the early return below leaves no stale name; the event is not
  // raised in that case.
  CurrentPopSpriteName.clear();
  std::string name;
  // The first match wins: role, then the profile's own choice, then the step reached. A game
  // master's chosen icon is therefore ignored.
  if (PlayerData::IsGameMaster()) {
    name = GameMasterPopSpriteName;
  } else if (PlayerData::IsCustomerService()) {
    name = CustomerServicePopSpriteName;
  } else if (!PlayerData::Metadata.Profile.Pop.empty()) {
    name = PlayerData::Metadata.Profile.Pop;
  } else if (!currentPopId.empty()) {
    name = "icon_" + currentPopId;
  } else {
    return;
  }
  CurrentPopSpriteName = name;
  SocialEvents::OnLocalCharacterPopImage.Invoke(CurrentPopSpriteName);
}

lv::engine::Task<bool> Popular::GivePopular(std::string targetUserId) {
  NavigatorState::ShowClearOverlayNetwork();
  // The exception is held until the overlay is hidden, then rethrown to the awaiting caller.
  std::exception_ptr error;
  bool result = false;
  try {
    PlayerInfo answer = co_await SocialServices::Server().AddPopular(std::move(targetUserId));
    if (!answer.IsEmpty()) {
      auto rewardSet = std::make_shared<RewardSetData>();
      rewardSet->AchievementStat = std::make_shared<TextMap<std::int32_t>>();
      (*rewardSet->AchievementStat)[std::string(PopupularAchievementKeyId)] = 1;
      // Read before the answer is moved away on the next line. An answer without RewardCount
      // counts as 0 votes given.
      const std::int32_t given = answer.RewardCount ? answer.RewardCount->Popular : 0;
      PlayerData::UpdatePlayerInfoData(std::move(answer), rewardSet);
      CanGivePop = given < popCap;
      SocialEvents::OnAnalyticsEvent.Invoke("Pop");
      result = true;
    }
  } catch (...) {
    error = std::current_exception();
  }
  NavigatorState::HideClearOverlayNetwork();
  if (error) std::rethrow_exception(error);
  co_return result;
}

// Leaves popCap and CanGivePop as they are until the next Init.
void Popular::ClearData() {
  currentPopId.clear();
  CurrentPopSpriteName.clear();
}

}  // namespace Lumaville
