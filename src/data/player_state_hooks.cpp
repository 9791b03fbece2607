/*
 * Lets the data layer ask about the local player through a single process-wide set of functions.
 * Install fills the set, and each query looks up its own function at the moment of the call, so a
 * hook installed later takes effect at once. A query whose function is empty returns a fixed
 * neutral answer instead of calling it. Nothing here locks, so installing must not overlap with
 * queries on another thread.
 */
#include "data/player_state_hooks.hpp"

#include "core/slot_list.hpp"

#include <utility>

namespace Lumaville {

namespace {

PlayerStateHooks::Hooks& PlayerStateHooksState() {
  static PlayerStateHooks::Hooks hooks;
  return hooks;
}

}  // namespace

// Merges field by field: installing only GetGender after a full set replaces that one and keeps
// the others.
void PlayerStateHooks::Install(Hooks hooks) {
  Hooks& state = PlayerStateHooksState();
  if (hooks.IsDeveloper) state.IsDeveloper = std::move(hooks.IsDeveloper);
  if (hooks.GetGender) state.GetGender = std::move(hooks.GetGender);
  if (hooks.HasQuestProgressKey) state.HasQuestProgressKey = std::move(hooks.HasQuestProgressKey);
  if (hooks.HasQuestRewardKey) state.HasQuestRewardKey = std::move(hooks.HasQuestRewardKey);
  if (hooks.GetItemAmount) state.GetItemAmount = std::move(hooks.GetItemAmount);
  if (hooks.GetStickerBookStatValue) state.GetStickerBookStatValue = std::move(hooks.GetStickerBookStatValue);
}

// Assigns an empty set directly, because Install skips empty functions and so could not clear
// anything.
void PlayerStateHooks::ResetForTests() { PlayerStateHooksState() = Hooks{}; }

bool PlayerStateHooks::IsDeveloper() {
  const auto& f = PlayerStateHooksState().IsDeveloper;
  return f ? f() : false;
}

Gender PlayerStateHooks::GetGender() {
  const auto& f = PlayerStateHooksState().GetGender;
  return f ? f() : Gender::all;
}

bool PlayerStateHooks::HasQuestProgressKey(std::string_view dialogKey) {
  const auto& f = PlayerStateHooksState().HasQuestProgressKey;
  return f ? f(dialogKey) : false;
}

bool PlayerStateHooks::HasQuestRewardKey(std::string_view rewardKey) {
  const auto& f = PlayerStateHooksState().HasQuestRewardKey;
  return f ? f(rewardKey) : false;
}

std::int32_t PlayerStateHooks::GetStickerBookStatValue(std::string_view key) {
  const auto& f = PlayerStateHooksState().GetStickerBookStatValue;
  return f ? f(key) : 0;
}

std::int32_t PlayerStateHooks::GetItemAmount(std::string_view itemId) {
  const auto& f = PlayerStateHooksState().GetItemAmount;
  return f ? f(itemId) : 0;
}

void PlayerStateHooks::AddSlots(SlotList& list) {
  list.Add("`PlayerStateHooks` the developer mark, gender, quest keys and sticker-book values", "data",
           "`PlayerData::InstallPlayerStateHooks();`",
           [] {
             // The slot counts as filled only when every hook tested here is set, so a partial
             // Install can leave it open.
             const Hooks& hooks = PlayerStateHooksState();
             return hooks.IsDeveloper && hooks.GetGender && hooks.HasQuestProgressKey && hooks.HasQuestRewardKey &&
                    hooks.GetStickerBookStatValue;
           },
           [] { PlayerStateHooksState() = Hooks{}; });
}

}  // namespace Lumaville
