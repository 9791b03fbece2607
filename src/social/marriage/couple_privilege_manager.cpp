/*
 * Decides which couples in the match have a line and keeps the list of lines in use. Joins,
 * leaves, room editing and restarts arrive through handlers set in Subscribe; a join leads through
 * the marriage checks to CreateEffectCouple, which takes a line from the pool. A line leaves the
 * list in two ways: a Clear method removes it and returns it to the pool, or it returns itself and
 * reports through OnLineReturnedItself. Since either partner's id identifies a line, one couple is
 * not given two.
 */
#include "social/marriage/couple_privilege_manager.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "world/match/main_game_match_manager.hpp"
#include "core/pooling.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/material.hpp"
#include "engine/line_renderer.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/player_records.hpp"
#include "room/room_manager.hpp"
#include "social/marriage/marriage_town.hpp"
#include "town/main_scene_modules.hpp"
#include "world/characters/character.hpp"
#include "world/handle_join_leave_match.hpp"
#include "world/level/level_controller.hpp"
#include "world/player_character.hpp"

namespace Lumaville {

namespace {

constexpr const char* kTemplateName = "CoupleEffect";

std::shared_ptr<lv::engine::Material> TierMaterial(int tier) {
  auto material = std::make_shared<lv::engine::Material>("Sprites/Default");
  material->name = "CoupleLineTier" + std::to_string(tier);
  return material;
}

// The line's template: an inactive object with the effect and, on a child, its line.
CoupleEffect* MakeTemplate() {
  lv::engine::GameObject* root = lv::engine::GameObject::Create(kTemplateName);
  root->SetActive(false);
  // The line sits on a child so that CoupleEffect can switch it off without switching off its own
  // object.
  lv::engine::GameObject* lineObject = lv::engine::GameObject::Create("Line", root->transform());
  auto* line = lineObject->AddComponent<lv::engine::LineRenderer>();
  auto* effect = root->AddComponent<CoupleEffect>();
  effect->lineRenderer = line;
  effect->lineTier1 = TierMaterial(1);
  effect->lineTier2 = TierMaterial(2);
  effect->lineTier3 = TierMaterial(3);
  effect->lineTier4 = TierMaterial(4);
  effect->lineTier5 = TierMaterial(5);
  return effect;
}

}  // namespace

CouplePrivilegeManager::CouplePrivilegeManager() = default;

CouplePrivilegeManager::~CouplePrivilegeManager() { Unsubscribe(); }

CouplePrivilegeManager* CouplePrivilegeManager::Current() {
  const MainSceneModules* modules = MarriageTown::Door<MainSceneModules>();
  return modules != nullptr ? modules->CouplePrivilege() : nullptr;
}

lv::engine::Task<void> CouplePrivilegeManager::HandleDivorceNotification(std::int32_t, std::string, std::string) {
  // The records are refreshed before the line is cleared; otherwise a check in between could still
  // read the old marriage and create the line again. Current() is looked up after the waits
  // because the manager may have changed by then.
  co_await PlayerHub::RefreshPlayerInfo(true);
  ::Lumaville::Metadata fromServer;
  co_await PlayerHub::RefreshMetadata(true, std::move(fromServer));
  if (CouplePrivilegeManager* couples = Current()) couples->ClearEffectCouple(PlayerData::UserId);
}

lv::engine::Task<void> CouplePrivilegeManager::InitializeModule(HandleJoinLeaveMatch* joinLeave, RoomManager* roomManager) {
  Subscribe(joinLeave, roomManager);
  co_return;
}

void CouplePrivilegeManager::Subscribe(HandleJoinLeaveMatch* joinLeave, RoomManager* roomManager) {
  // Old handlers are dropped first, so subscribing twice does not handle one event twice.
  Unsubscribe();
  if (joinLeave != nullptr) {
    joinHandler_ = joinLeave->OnUserJoin.Add([this](const HandleJoinLeaveMatch::Presences& users) { OnUserJoinMatch(users); });
    leaveHandler_ = joinLeave->OnUserLeave.Add([this](const std::vector<std::string>& users) { OnUserLeaveMatch(users); });
  }
  if (roomManager != nullptr) {
    startEditHandler_ = roomManager->onStartEditRoom.Add([this] { ShowEffect(false); });
    endEditHandler_ = roomManager->onEndEditRoom.Add([this] { ShowEffect(true); });
  }
  const lv::core::LifetimeToken alive = AliveToken();
  // The token is checked before any member is touched, so a call arriving after this manager is
  // gone does nothing.
  restartHandler_ = RestartEvent::Add([this, alive] {
    if (!alive) return;
    // Zero stands for no registration, and Unsubscribe then skips Remove.
    restartHandler_ = 0;
    ClearAllEffect();
  });
  if (!coupleEffectTemplate) coupleEffectTemplate = MakeTemplate();
  PoolHelper::InitPool<CoupleEffect>(coupleEffectTemplate.Get(), 1);
}

void CouplePrivilegeManager::Unsubscribe() {
  joinHandler_.Disconnect();
  leaveHandler_.Disconnect();
  startEditHandler_.Disconnect();
  endEditHandler_.Disconnect();
  if (restartHandler_ != 0) RestartEvent::Remove(restartHandler_);
  restartHandler_ = 0;
}

void CouplePrivilegeManager::OnUserJoinMatch(const std::map<std::string, std::string>& userPresences) {
  for (const auto& [userId, name] : userPresences) {
    // The local player is skipped; its line appears when the partner joins, as the check on the
    // partner finds the local character.
    if (userId == PlayerData::UserId) continue;
    CheckAndCreateEffect(userId).Forget();
  }
}

void CouplePrivilegeManager::OnUserLeaveMatch(const std::vector<std::string>& userIds) {
  // One partner leaving is enough to remove the line they share.
  for (const std::string& userId : userIds) ClearEffectCouple(userId);
}

// Takes the marriage record from the nearest source: local data for the own player, then the
// metadata on the user's character, and a network request when neither serves. Only the last one
// waits, so only it needs the lifetime check.
lv::engine::Task<void> CouplePrivilegeManager::CheckAndCreateEffect(std::string userId) {
  if (userId.empty()) co_return;
  if (userId == PlayerData::UserId) {
    CheckAndCreateEffect(userId, PlayerData::PlayerInfo.Marry);
    co_return;
  }
  if (const Character* character = CoupleEffect::CharacterOf(userId)) {
    if (const Metadata* metadata = character->GetMetadata()) {
      CheckAndCreateEffect(userId, metadata->Marry);
      co_return;
    }
  }
  const lv::core::LifetimeToken alive = AliveToken();
  ::Lumaville::Metadata metadata = co_await NetworkService::GetPlayerInfoAsyncByUserId(userId);
  if (!alive) co_return;
  CheckAndCreateEffect(userId, metadata.Marry);
}

void CouplePrivilegeManager::CheckAndCreateEffect(const std::string& userId, const PlayerMarryInfo& marryData) {
  if (marryData.MarryState() != MarryState::Married || marryData.PartnerUid.empty()) return;
  // A line needs both ends. If A joins while B is absent, nothing is made; when B joins, the check
  // starts from B and finds A.
  if (CoupleEffect::CharacterOf(marryData.PartnerUid) == nullptr) return;
  CreateEffectCouple(userId, marryData);
}

void CouplePrivilegeManager::CreateEffectCouple(const std::string& userId, const PlayerMarryInfo& marryData) {
  // Matches either owner, so after a line for A and B was made from A's side, a check on B stops
  // here.
  if (HasEffect(userId)) return;
  if (!coupleEffectTemplate) coupleEffectTemplate = MakeTemplate();
  CoupleEffect* effect = PoolHelper::GetPool<CoupleEffect>(coupleEffectTemplate.Get());
  if (effect == nullptr) {
    lv::engine::Debug::LogWarning("No couple line could be taken from its pool");
    return;
  }
  // A copy made when the pool is empty comes as the template is, inactive: a line in use is active.
  if (!effect->gameObject()->activeSelf()) effect->gameObject()->SetActive(true);
  const lv::core::LifetimeToken alive = AliveToken();
  // Set before Initialize starts, so the line can report from its first frame on. The token covers
  // a line that outlives this manager.
  effect->onReturnedItself = [this, alive](CoupleEffect& returned) {
    if (alive) OnLineReturnedItself(returned);
  };
  // The template's name goes along as the pool name, which ReturnPool later hands back with the
  // object.
  effect->Initialize(userId, marryData, coupleEffectTemplate->gameObject()->name()).Forget();
  coupleEffects_.emplace_back(effect);
  // Lines are hidden during room editing, and one created meanwhile must be hidden as well.
  if (RoomManager::IsEditing) ShowEffect(false);
}

void CouplePrivilegeManager::ShowEffect(bool isShow) {
  for (const lv::engine::Ref<CoupleEffect>& effect : coupleEffects_) {
    if (!effect) continue;
    lv::engine::GameObject* object = effect->gameObject();
    if (object->activeSelf() != isShow) object->SetActive(isShow);
  }
}

bool CouplePrivilegeManager::HasEffect(const std::string& userId) const {
  return std::any_of(coupleEffects_.begin(), coupleEffects_.end(),
                     [&](const lv::engine::Ref<CoupleEffect>& effect) { return effect && effect->IsOwner(userId); });
}

void CouplePrivilegeManager::ClearEffectCouple(const std::string& userId) {
  for (auto it = coupleEffects_.begin(); it != coupleEffects_.end(); ++it) {
    if (!*it) break;
    if (!(*it)->IsOwner(userId)) continue;
    // The pointer is taken out first because erase invalidates the iterator; for the same reason
    // the method returns instead of going on with the loop.
    CoupleEffect* effect = it->Get();
    coupleEffects_.erase(it);
    effect->ReturnPool();
    return;
  }
}

void CouplePrivilegeManager::ClearAllEffect() {
  // ReturnPool does not call onReturnedItself, so the list has to be emptied here. Moving it out
  // first means the loop runs over a list of its own.
  std::vector<lv::engine::Ref<CoupleEffect>> effects = std::move(coupleEffects_);
  coupleEffects_.clear();
  for (const lv::engine::Ref<CoupleEffect>& effect : effects) {
    if (effect) effect->ReturnPool();
  }
}

void CouplePrivilegeManager::OnLineReturnedItself(CoupleEffect& effect) {
  // Compared by address because the line has already cleared its owner ids by the time it reports.
  std::erase_if(coupleEffects_, [&](const lv::engine::Ref<CoupleEffect>& held) { return held.Get() == &effect; });
}

}  // namespace Lumaville
