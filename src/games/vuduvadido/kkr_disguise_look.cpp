/*
 * Builds a disguise's look in three layers: the fetch awaits an account and picks the name to
 * show, the next layer copies skin, icon and name out of the metadata, and the innermost one reads
 * the skills. Nothing is kept between calls, and a player whose metadata is already at hand can
 * enter at the middle layer.
 */
#include "games/vuduvadido/kkr_disguise_look.hpp"

#include <exception>
#include <utility>

#include "data/skill_effect_records.hpp"
#include "engine/debug.hpp"
#include "net/realtime/network_service.hpp"
#include "player/account_records.hpp"
#include "player/player_records.hpp"
#include "work/skill_and_effect.hpp"
#include "world/player_character.hpp"

namespace Lumaville {

KKRGhostManager::Hooks::SkillLooks SkillLooksOf(const std::optional<SkillAndEffectGroup>& group) {
  KKRGhostManager::Hooks::SkillLooks looks;
  if (!group) return looks;
  // Count bounds both lists at once, so each of them must hold at least Count entries.
  for (std::int32_t i = 0; i < group->Count; ++i) {
    const EffectMasterData& effect = group->EffectDatas[static_cast<std::size_t>(i)];
    const SkillMasterData& skill = group->SkillDatas[static_cast<std::size_t>(i)];
    if (static_cast<int>(effect.feature) == 3 && static_cast<int>(effect.featureId) == 6) looks.floorAura = skill.result;
    if (static_cast<int>(effect.feature) == 2 && static_cast<int>(effect.method) == 2) looks.nameColour = skill.result;
  }
  return looks;
}

KKRDisguiseLook DisguiseLookOf(const std::string& userId, const std::string& displayName, const Metadata& metadata) {
  KKRDisguiseLook look;
  look.displayName = displayName;
  look.skin = metadata.AvatarData;
  look.popIcon = PlayerCharacter::PopularIconNameOf(metadata);
  KKRGhostManager::Hooks::SkillLooks skills = SkillLooksOf(GetActiveSkill(userId, metadata));
  look.floorAura = std::move(skills.floorAura);
  look.nameColour = std::move(skills.nameColour);
  return look;
}

lv::engine::Task<std::optional<KKRDisguiseLook>> FetchDisguiseLook(std::string userId) {
  std::optional<AccountBulk> account;
  std::exception_ptr failure;
  try {
    account = co_await NetworkService::GetAccount(userId);
  } catch (const lv::engine::OperationCanceled&) {
    // Cancellation goes on to the awaiting caller instead of becoming an empty look with a
    // warning.
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  // This text stands when the request succeeds but brings no account; a caught standard exception
  // replaces it.
  std::string why = "no account came back";
  if (failure) {
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& error) {
      why = error.what();
    }
    account.reset();
  }
  if (account) {
    try {
      // The metadata has to be initialized before DisguiseLookOf reads it, and a failure here
      // drops the account so that both kinds of failure end in the single warning below.
      account->User.InitializeMetadata();
    } catch (const std::exception& error) {
      why = std::string("its metadata does not read: ") + error.what();
      account.reset();
    }
  }
  if (!account) {
    lv::engine::Debug::LogWarning("The account of " + userId + " for a disguise: " + why);
    co_return std::nullopt;
  }
  const std::string& name = account->User.Display_name.empty() ? account->User.Username : account->User.Display_name;
  co_return DisguiseLookOf(userId, name, account->User.Metadata);
}

}  // namespace Lumaville
