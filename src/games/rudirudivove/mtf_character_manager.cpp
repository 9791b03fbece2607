/*
 * Builds the characters of the RuDiruDivove scene, reaches their controllers by player id, and
 * brings the scene in line with the game's own records. Templates are registered first; a created
 * character is then bound to the manager's shared context before it is used. The presenter's Sync
 * compares the records with what it last applied, and mostly acts on differences, so it can be
 * called repeatedly. It goes through bushes, then characters, then the phase, each step relying on
 * the one before.
 */
#include "games/rudirudivove/mtf_character_manager.hpp"

#include <cmath>
#include <exception>
#include <utility>

#include "data/default_animation.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/tags.hpp"
#include "engine/transform.hpp"
#include "engine/ui/text.hpp"
#include "games/rudirudivove/mtf_bushes.hpp"
#include "games/rudirudivove/mtf_game_root.hpp"
#include "games/rudirudivove/mtf_scene_view.hpp"
#include "games/rudirudivove/mtf_skill_effects.hpp"
#include "player/player_data.hpp"
#include "world/characters/character.hpp"
#include "world/characters/character_template.hpp"
#include "world/player_character.hpp"

namespace Lumaville::PartyGame::RuDiruDivove {

namespace en = lv::engine;
using en::Debug;
using en::Task;

namespace {

// Null for a missing character and also for one whose control is not of this game, so callers need
// a single null check.
IMTFCharacterController* MtfControllerOf(const PlayerCharacter* character) {
  return character != nullptr ? dynamic_cast<IMTFCharacterController*>(character->Control()) : nullptr;
}

// The factory runs later, so it captures its own copies of the name and the flag. The builder's
// Awake reads both fields to choose the controller, and so must run after they are set.
void RegisterMtfTemplate(const std::string& name, bool isOnlinePlayer) {
  en::PrefabRegistry::Register(std::string(MTFCharacterManager::kPrefabPath) + name, [name, isOnlinePlayer] {
    en::GameObject* root = en::GameObject::Create(name);
    auto* builder = root->AddComponent<MTFPlayerCharacterBuilder>();
    builder->isOnlinePlayer = isOnlinePlayer;
    builder->templateName = name;
    return root;
  });
}

// Parts start inactive and stay unseen until something activates them.
en::GameObject* MtfLookPart(const char* name, en::Transform* parent) {
  en::GameObject* part = en::GameObject::Create(name, parent);
  part->SetActive(false);
  return part;
}

// The character's scene parts: its body (the avatar), its name label, its spirit look and, for
// another player, the seeker's vision.
void MtfWireLooks(MTFCharacterLooks& looks, en::GameObject* root, Character* character) {
  // The avatar is looked up by name under the root, so it must already be in place; without it the
  // graphic stays unset.
  if (en::Transform* avatar = root->transform()->Find("Avatar")) looks.graphic = avatar->gameObject();
  if (character != nullptr && character->nameText) looks.nameField = character->nameText->gameObject();
  looks.spiritField = MtfLookPart("Spirit", root->transform());
  mtf_view::DressSpirit(looks.spiritField.Get());
}

}  // namespace

// Turns the bare root into a full character. The online kind gets a seeker's vision; the local
// kind gets the radar that finds bushes and its highlight. A failure in the build is logged and
// ends the method before the character pointer is used.
void MTFPlayerCharacterBuilder::Awake() {
  en::GameObject* root = gameObject();
  PlayerCharacter* character = nullptr;
  try {
    if (isOnlinePlayer) {
      character = CharacterTemplate::Build<PlayerCharacter, MTFOnlineCharacterController>(root);
      root->SetTag(en::Tags::Player);
      if (auto* control = dynamic_cast<MTFOnlineCharacterController*>(character->Control())) {
        MtfWireLooks(*control, root, character);
        control->seekerVision = MtfLookPart("SeekerVision", root->transform());
        mtf_view::DressSeekerVision(control->seekerVision.Get());
      }
    } else {
      character = CharacterTemplate::Build<PlayerCharacter, MTFLocalCharacterController>(root);
      auto* control = dynamic_cast<MTFLocalCharacterController*>(character->Control());
      auto* radar = root->AddComponent<MTFInteractionSystem>();
      // The mask has one bit per layer: layer 10 gives 1u << 10 = 1024, so the radar searches the
      // bushes' layer alone.
      radar->layerMask = 1u << MTFBushManager::kBushLayer;
      radar->hilightField = MtfLookPart("BushHighlight", root->transform());
      mtf_view::DressHighlight(radar->hilightField.Get());
      if (control != nullptr) {
        MtfWireLooks(*control, root, character);
        control->interactionSystem = radar;
      }
    }
  } catch (const std::exception& error) {
    Debug::LogError("The RuDiruDivove character template " + templateName + " could not be built: " + error.what());
    return;
  }
  character->isOnlinePlayer = isOnlinePlayer;
  character->SetTemplateName(templateName);
  character->ZoomOffset = root;
}

// ---- the manager

void MTFCharacterManager::RegisterTemplates() {
  RegisterMtfTemplate(kLocalPlayer, false);
  RegisterMtfTemplate(kOnlinePlayer, true);
}

// Gives the controller a pointer to the manager's own context, not a copy, so later changes to the
// context reach it and the manager must outlive its use. The context is set before ResetAll, which
// may then rely on it.
void MTFCharacterManager::Bind(PlayerCharacter& character) {
  if (auto* local = dynamic_cast<MTFLocalCharacterController*>(character.Control())) {
    local->context = &context;
  } else if (auto* online = dynamic_cast<MTFOnlineCharacterController*>(character.Control())) {
    online->context = &context;
  }
  if (IMTFCharacterController* controller = MtfControllerOf(&character)) controller->ResetAll();
}

// A null character is ignored, and a repeated id replaces the earlier entry. The local character
// goes into the active map but not the online one, which is why the methods that walk
// onlineCharacters leave it alone.
void MTFCharacterManager::Register(const std::string& userId, PlayerCharacter* character, bool isLocal) {
  if (character == nullptr) return;
  activeCharacters[userId] = character;
  if (isLocal) {
    localCharacter = character;
  } else {
    onlineCharacters[userId] = character;
  }
  Bind(*character);
}

Task<void> MTFCharacterManager::OnCreateAndInitlocalCharater() {
  // The base class creates the character, so there is nothing to bind or follow until this has
  // finished.
  co_await ExternalGameCharacterManager::OnCreateAndInitlocalCharater();
  if (PlayerCharacter* local = MainCharacter()) {
    Bind(*local);
    if (context.followLocal) context.followLocal(local);
  }
}

Task<PlayerCharacter*> MTFCharacterManager::CreateOnlineCharacter(std::string userId, std::string username) {
  PlayerCharacter* character = co_await ExternalGameCharacterManager::CreateOnlineCharacter(std::move(userId), std::move(username));
  if (character != nullptr) Bind(*character);
  co_return character;
}

void MTFCharacterManager::DespawnCharacter(const std::string& userId) {
  // The controller is told first, while the id can still be looked up.
  if (IMTFCharacterController* controller = GetCharController(userId)) controller->DisableOnDespawn();
  ExternalGameCharacterManager::DespawnCharacter(userId);
}

Task<void> MTFCharacterManager::DespawnCharacterAsync(std::string userId) {
  // This must also come before the id is moved into the base call.
  if (IMTFCharacterController* controller = GetCharController(userId)) controller->DisableOnDespawn();
  co_await ExternalGameCharacterManager::DespawnCharacterAsync(std::move(userId));
}

// The local player's id leads to the main character and other ids to the online ones. An empty id,
// an unknown player or a foreign controller gives null.
IMTFCharacterController* MTFCharacterManager::GetCharController(const std::string& playerId) const {
  if (playerId.empty()) return nullptr;
  if (playerId == PlayerData::UserId) return MtfControllerOf(MainCharacter());
  return MtfControllerOf(GetOnlineCharacter(playerId));
}

MTFLocalCharacterController* MTFCharacterManager::LocalController() const {
  const PlayerCharacter* local = MainCharacter();
  return local != nullptr ? dynamic_cast<MTFLocalCharacterController*>(local->Control()) : nullptr;
}

std::string MTFCharacterManager::GetCharacterName(const std::string& id) const {
  const IMTFCharacterController* controller = GetCharController(id);
  return controller != nullptr ? controller->UserName() : std::string();
}

// No value means there is no record, which differs from a record with an unassigned role. An empty
// result equals no role, so a test such as "not a seeker" is true for a player without a record.
std::optional<eMTFPlayerRole> MTFCharacterManager::RoleOf(const std::string& id) const {
  if (!context.playerInfo) return std::nullopt;
  const std::optional<MTFPlayerRuntimeInfo> info = context.playerInfo(id);
  if (!info) return std::nullopt;
  return info->role;
}

// The ids are copied before the first call, so the function may add or remove characters without
// breaking the loop. Each id is looked up again on its turn, and one that has gone by then is
// skipped.
template <class Fn>
void MTFCharacterManager::ForEachController(Fn&& fn) const {
  std::vector<std::string> ids;
  for (const auto& [id, character] : activeCharacters) ids.push_back(id);
  for (const std::string& id : ids) {
    if (IMTFCharacterController* controller = GetCharController(id)) fn(id, *controller);
  }
}

std::vector<std::string> MTFCharacterManager::GetAllSeekerName() const {
  std::vector<std::string> names;
  ForEachController([&](const std::string& id, IMTFCharacterController& c) {
    if (c.IsInitialized() && RoleOf(id) == eMTFPlayerRole::RoleSeeker) names.push_back(c.UserName());
  });
  return names;
}

// False when there is no local controller, so a missing character does not count as dead.
bool MTFCharacterManager::IsLocalDead() const {
  const MTFLocalCharacterController* local = LocalController();
  return local != nullptr && !local->IsAlive();
}

void MTFCharacterManager::ResetAllCharacter() {
  ForEachController([](const std::string&, IMTFCharacterController& c) { c.ResetAll(); });
}

void MTFCharacterManager::ReviveAllCharacter() {
  ForEachController([](const std::string&, IMTFCharacterController& c) {
    if (c.IsInitialized() && !c.IsAlive()) c.Revive();
  });
}

// The hider role shows the names of both sides, while another role shows only its own: with
// RoleSeeker, seekers' names appear and hiders' names go. A player without a record keeps the
// label as it is.
void MTFCharacterManager::SetVisibleAllMatchingRoleName(eMTFPlayerRole role) {
  ForEachController([&](const std::string& id, IMTFCharacterController& c) {
    const std::optional<eMTFPlayerRole> own = RoleOf(id);
    if (!c.IsInitialized() || !own) return;
    if (role == eMTFPlayerRole::RoleHider || role == *own) {
      c.ShowName();
    } else {
      c.HideName();
    }
  });
}

// Roles are read at the time of the call, here and in TransformSeekerToNormal. A player whose role
// changes between the two calls is therefore not turned back by the second one.
void MTFCharacterManager::TransformSeekerToTotem() {
  ForEachController([&](const std::string& id, IMTFCharacterController& c) {
    if (!c.IsInitialized() || RoleOf(id) != eMTFPlayerRole::RoleSeeker) return;
    c.TransformToTotem(true);
    c.ShowSeekerVision();
  });
}

void MTFCharacterManager::TransformSeekerToNormal() {
  ForEachController([&](const std::string& id, IMTFCharacterController& c) {
    if (!c.IsInitialized() || RoleOf(id) != eMTFPlayerRole::RoleSeeker) return;
    c.TransformToNormal(true);
    c.HideSeekerVision();
  });
}

void MTFCharacterManager::ForceUnhideAliveCharacter() {
  ForEachController([&](const std::string& id, IMTFCharacterController& c) {
    const std::optional<eMTFPlayerRole> own = RoleOf(id);
    // The record is checked before the role is read, so a player without one is left hidden rather
    // than taken for a hider.
    if (c.IsInitialized() && c.IsAlive() && own && *own != eMTFPlayerRole::RoleSeeker) c.ExecuteUnhideServerMsg();
  });
}

void MTFCharacterManager::PlayAttackAnimation(const std::string& playerId) {
  if (IMTFCharacterController* attacker = GetCharController(playerId)) {
    attacker->PlayAnimation(DefaultAnimation::GetForwardAnimationId(AvatarAnimationType::Mining, AvatarAnimationSubtype::None));
  }
}

void MTFCharacterManager::ShowAllOnlineCharacter() {
  for (const auto& [id, character] : onlineCharacters) {
    if (character) character->gameObject()->SetActive(true);
  }
}

void MTFCharacterManager::HideDeadOnlineCharacter() {
  for (const auto& [id, character] : onlineCharacters) {
    // A controller is found only for a character that exists, so the object needs no check of its
    // own below.
    const IMTFCharacterController* controller = MtfControllerOf(character.Get());
    if (controller != nullptr && !controller->IsAlive()) character->gameObject()->SetActive(false);
  }
}

en::Vector3 MTFCharacterManager::RandomLobbyPoint(std::mt19937& random) const {
  // The distribution leaves out its upper bound, so the bound is moved to the next float to let
  // the edge itself be drawn. The draw spans twice the size and is halved below: with a centre x
  // of 10 and a size of 4, it lies in -4 to 4 and the point in 8 to 12.
  std::uniform_real_distribution<float> across(-areaSize.x, std::nextafter(areaSize.x, areaSize.x + 1));
  std::uniform_real_distribution<float> deep(-areaSize.z, std::nextafter(areaSize.z, areaSize.z + 1));
  // A size of 0 draws nothing and keeps the centre's coordinate.
  const float a = areaSize.x > 0 ? across(random) : 0;
  const float b = areaSize.z > 0 ? deep(random) : 0;
  return en::Vector3(centerLobby.x + a * 0.5f, centerLobby.y, centerLobby.z + b * 0.5f);
}

void MTFCharacterManager::WarpMainCharacterToRandomPositionOnLobbyArea() {
  MTFLocalCharacterController* local = LocalController();
  if (local == nullptr) return;
  // Drawn once, so that the warp and the character's stored position agree; the facing is kept.
  const en::Vector3 target = RandomLobbyPoint(lobbyRandom_);
  local->WarpToPosition(target);
  local->SetCharacterPosition(target, std::nullopt, local->CurrentFaceDirection());
}

// ---- the presenter

std::optional<AvatarAnimationType> MTFRoundEndAnimation(eMTFPlayerRole localRole, bool localAlive,
                                                        const std::map<std::string, bool>& outOfRound) {
  // One player put out is enough for the seeker to be happy; an empty map gives Sad.
  if (localRole == eMTFPlayerRole::RoleSeeker) {
    for (const auto& [id, out] : outOfRound) {
      if (out) return AvatarAnimationType::Happy;
    }
    return AvatarAnimationType::Sad;
  }
  // A hider who is out, or a player of another role, gets no animation.
  if (localRole == eMTFPlayerRole::RoleHider && localAlive) return AvatarAnimationType::Happy;
  return std::nullopt;
}

// Records carry ids while the scene numbers its bushes by position, so the position in the record
// list is the scene index. With record ids 7, 9 and 4, id 9 gives 1. An unknown id gives -1.
std::int32_t MTFScenePresenter::SceneIndex(const ::Lumaville::MTFBushManager& records, std::int32_t id) {
  const auto& list = records.Bushes();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].id == id) return static_cast<std::int32_t>(i);
  }
  return -1;
}

// The order matters: characters hide in bushes by index, so the right set must be showing first,
// and the phase step reads who is alive after the characters have been updated. Nothing happens
// until both the root and the bushes are set.
void MTFScenePresenter::Sync() {
  if (!root || bushes.Get() == nullptr) return;
  SyncBushes();
  SyncCharacters();
  SyncPhase();
}

void MTFScenePresenter::SyncBushes() {
  MTFGameRoot& game = *root;
  MTFBushManager& scene = *bushes;
  const std::vector<::Lumaville::MTFBush>& records = game.bushManager.Bushes();
  const auto count = static_cast<std::int32_t>(records.size());
  bool reshow = count != shownCount_;
  // A set shown again (a new match) stands whole: a bush the scene broke stands in the records.
  for (std::int32_t broken : broken_) {
    // The count is checked first because the index may come from an earlier, larger set. If bush 2
    // was broken in the scene and its record stands again, the whole set is shown anew.
    if (broken < count && !records[static_cast<std::size_t>(broken)].broken) reshow = true;
  }
  if (reshow) {
    scene.HideAll();
    if (count > 0) scene.ActiveBush(count);
    shownCount_ = count;
    broken_.clear();
    // The remembered hiders are taken out of the counts and forgotten, so the loops below add them
    // to the fresh set from the records.
    for (const auto& [id, at] : hiddenIn_) scene.RemoveBushStackCount(id);
    hiddenIn_.clear();
  }
  if (count == 0) return;
  std::map<std::string, std::int32_t> hidden;
  for (std::int32_t i = 0; i < count; ++i) {
    const ::Lumaville::MTFBush& record = records[static_cast<std::size_t>(i)];
    MTFBush* bush = scene.GetBush(i);
    if (bush == nullptr) continue;
    // Remembering the index makes the scene break a bush once, not at each sync while the record
    // stays broken.
    if (record.broken && !broken_.contains(i)) {
      scene.BraakBush(i);
      broken_.insert(i);
    }
    // Flags the skill effects did not set yet are kept for the buffer only; cleared ones go.
    if (record.blocked && !bush->isBlocking && bush->isAlive) bush->Block(true);
    // Spray and warning are applied to a broken bush too, while block and camera need a standing
    // one.
    if (record.sprayed && !bush->isSplay) bush->Spray(true);
    if (record.camera && !bush->isHasCCB && bush->isAlive) bush->ClosedCircuitBox(true);
    if (record.warning && !bush->isWarning) bush->ShowWarning(true);
    // These three marks share one clearing call, so it waits until the record has none of them; a
    // bush that is still sprayed is not cleared here because its block ended.
    if (!record.blocked && !record.sprayed && !record.warning && (bush->isBlocking || bush->isSplay || bush->isWarning)) {
      bush->ClearSkillEffectPerRound();
    }
    // The warning's object goes as soon as the record drops the warning, even while another mark
    // holds back the clearing above.
    if (!record.warning && bush->WarningShown()) bush->HideWarning();
    if (!record.camera && bush->isHasCCB) bush->ClearSkillEffectPerMatch();
    for (const std::string& id : record.hidden) hidden[id] = i;
  }
  // Players who left their bush are taken out before new ones are counted. Erasing returns the
  // next entry, so the loop advances by itself only when nothing was erased.
  for (auto it = hiddenIn_.begin(); it != hiddenIn_.end();) {
    if (!hidden.contains(it->first)) {
      scene.RemoveBushStackCount(it->first);
      it = hiddenIn_.erase(it);
    } else {
      ++it;
    }
  }
  for (const auto& [id, at] : hidden) {
    const auto it = hiddenIn_.find(id);
    // A player already counted in this bush is skipped, so repeated syncs do not raise the count.
    if (it != hiddenIn_.end() && it->second == at) continue;
    scene.AddBushStackCount(id, at);
    hiddenIn_[id] = at;
  }
}

void MTFScenePresenter::SyncCharacters() {
  if (characters == nullptr || !root->gameManager) return;
  MTFGameRoot& game = *root;
  for (const auto& [id, record] : game.characterManager.Characters()) {
    IMTFCharacterController* controller = characters->GetCharController(id);
    // Skipped before the remembered role, life and totem state are touched, so the differences are
    // still there for a later sync once the controller is ready.
    if (controller == nullptr || !controller->IsInitialized()) continue;
    const std::optional<MTFPlayerRuntimeInfo> info = game.gameManager->GetPlayerInfo(id);
    const eMTFPlayerRole role = info ? info->role : eMTFPlayerRole::RoleUnassign;
    const auto known = roles_.find(id);
    // The role is set up the first time it is seen and again when it changes. A player whose
    // record disappears is reset once, as the remembered role is erased below.
    if (info && (known == roles_.end() || known->second != role)) controller->InitializeRole(*info);
    if (!info && known != roles_.end()) controller->ResetAll();
    if (info) {
      roles_[id] = role;
    } else {
      roles_.erase(id);
    }
    // A player seen for the first time counts as having been alive.
    const bool wasAlive = alive_.contains(id) ? alive_[id] : true;
    if (!record.alive && controller->IsAlive()) controller->ExecuteDeadServerMsg();
    // Reviving needs a record that was dead at the last sync and is alive now. A controller that
    // died ahead of its record is left dead, as the record has not changed from dead to alive.
    if (record.alive && !wasAlive && !controller->IsAlive()) controller->Revive();
    alive_[id] = record.alive;
    // Zero means not hidden; that and an unknown bush id both become -1, which brings a hiding
    // character out below.
    const std::int32_t bush = record.hiddenIn != 0 ? SceneIndex(game.bushManager, record.hiddenIn) : -1;
    MTFBush* hidingBush = controller->HidingBush();
    // A character hiding in another bush is sent to the recorded one as well, but a dead one is
    // not hidden.
    if (bush >= 0 && (hidingBush == nullptr || hidingBush->bushID != bush) && record.alive) {
      controller->ExecuteHideServerMsg(bush);
    } else if (bush < 0 && controller->IsHiding()) {
      controller->ExecuteUnhideServerMsg();
    }
    // The comparison is with the state last applied here, so the change of look runs once per
    // switch.
    const bool wasTotem = totem_.contains(id) && totem_[id];
    if (record.totem != wasTotem) {
      if (record.totem) {
        controller->TransformToTotem(true);
        controller->ShowSeekerVision();
      } else {
        controller->TransformToNormal(true);
        controller->HideSeekerVision();
      }
      totem_[id] = record.totem;
    }
    if (record.nameVisible) {
      controller->ShowName();
    } else {
      controller->HideName();
    }
    if (record.isLocal && !controller->IsHiding()) {
      const PlayerCharacter* character = characters->MainCharacter();
      // Only the local character is placed from the record, and only when it is more than 0.01
      // away, so tiny differences do not reset its position and facing. While it hides, its
      // position is left alone.
      if (character != nullptr && en::Vector3::Distance(character->transform()->position(), record.position) > 0.01f) {
        controller->SetCharacterPosition(record.position, std::nullopt, FacingDirection::ForwardRight);
      }
    }
  }
}

// Runs the exit of the old phase and the entry of the new one on the local controller. Outside the
// playing state there is no phase, and match and round are -1, so leaving play also counts as a
// change and ends the last phase.
void MTFScenePresenter::SyncPhase() {
  if (characters == nullptr || !root->gameManager) return;
  MTFGameManager& manager = *root->gameManager;
  const bool playing = manager.CurrentMainStateType() == eMTFMainStateType::Playing;
  const std::optional<eMTFParseStateType> parse = playing ? std::optional(manager.CurrentPlayParse()) : std::nullopt;
  const std::int32_t match = playing ? manager.PlayingState().CurrentMatch() : -1;
  const std::int32_t round = playing ? manager.PlayingState().CurrentRound() : -1;
  // Match and round are compared too, so the same phase in the next round is entered again even if
  // no sync saw the phases between.
  if (parse == parse_ && match == match_ && round == round_) return;
  MTFLocalCharacterController* local = characters->LocalController();
  // The exit gets the old phase, so it must run before the new one is stored.
  if (local != nullptr && parse_) local->ExecuteParseExist(*parse_);
  parse_ = parse;
  match_ = match;
  round_ = round;
  if (!parse || local == nullptr) return;
  if (*parse == eMTFParseStateType::ParseHide) {
    // Notes who is still in the game when hiding begins, so that the round's result counts only
    // those lost during this round.
    aliveAtHide_.clear();
    for (const auto& [id, character] : characters->ActiveCharacters()) {
      const IMTFCharacterController* c = characters->GetCharController(id);
      if (c != nullptr && c->IsAlive() && manager.RoleOf(id) != eMTFPlayerRole::RoleSeeker) aliveAtHide_.insert(id);
    }
  }
  if (*parse == eMTFParseStateType::ParseRoundResult) {
    std::map<std::string, bool> out;
    // Example: A was dead before the hide phase, and B was alive then but is dead now. Only B is
    // in the set, so the map holds B as out and a seeker is happy. A character that has since gone
    // is left out.
    for (const std::string& id : aliveAtHide_) {
      const IMTFCharacterController* c = characters->GetCharController(id);
      if (c != nullptr) out[id] = !c->IsAlive();
    }
    const std::optional<MTFPlayerRuntimeInfo> own = manager.LocalPlayerInfo();
    const std::optional<AvatarAnimationType> animation =
        MTFRoundEndAnimation(own ? own->role : eMTFPlayerRole::RoleUnassign, local->IsAlive(), out);
    if (animation) local->PlayAnimation(DefaultAnimation::GetForwardAnimationId(*animation, AvatarAnimationSubtype::None));
  }
  if (*parse == eMTFParseStateType::ParseSeek) {
    local->ResetActionLimit();
    const std::optional<MTFPlayerRuntimeInfo> own = manager.LocalPlayerInfo();
    // The cameras' warnings are started only where the local player is a seeker; the camera flags
    // were brought up to date by SyncBushes earlier in the same sync.
    if (own && own->role == eMTFPlayerRole::RoleSeeker && bushes.Get() != nullptr) {
      bushes->RunAllCloseCircuitBox(MTFHidingBushes(*characters));
    }
  }
  // Entry comes last, after the action limit has been reset and the round's animation chosen.
  local->ExecuteParseEntry(*parse);
}

// One line of text per bush, such as "RuDiruDivove: bush 2 at (4, -3) standing, 1 hidden, camera",
// with the position rounded to whole units. Marks are listed by whether their objects show, so a
// flag set for the buffer only does not appear.
std::vector<std::string> MTFScenePresenter::DescribeBushes() const {
  std::vector<std::string> lines;
  const MTFBushManager* scene = bushes.Get();
  if (scene == nullptr || scene->m_currentCount == 0) {
    lines.emplace_back("RuDiruDivove: no bushes shown");
    return lines;
  }
  const MTFInteractionSystem* radar = nullptr;
  if (characters != nullptr) {
    if (const MTFLocalCharacterController* local = characters->LocalController()) radar = local->interactionSystem.Get();
  }
  // Stays null without a local controller or a radar, and then no bush is called highlighted.
  const MTFBush* highlighted = radar != nullptr ? radar->highlightingBush() : nullptr;
  for (std::int32_t i = 0; i < scene->m_currentCount; ++i) {
    const MTFBush* bush = scene->GetBush(i);
    if (bush == nullptr) continue;
    const en::Vector3 at = bush->transform()->position();
    std::string line = "RuDiruDivove: bush " + std::to_string(i) + " at (" + std::to_string(static_cast<int>(std::lround(at.x))) +
                       ", " + std::to_string(static_cast<int>(std::lround(at.z)))  + ") " + (bush->isAlive ? "standing" : "broken");
    if (bush->animStackCount() > 0) line += ", " + std::to_string(bush->animStackCount()) + " hidden";
    if (bush->BlockShown()) line += ", blocked";
    if (bush->SprayShown()) line += ", sprayed";
    if (bush->CameraShown()) line += ", camera";
    if (bush->WarningShown()) line += ", warning";
    if (bush == highlighted) line += ", highlighted";
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<std::string> MTFScenePresenter::DescribeCharacters() const {
  std::vector<std::string> lines;
  if (characters == nullptr) return lines;
  for (const auto& [id, character] : characters->ActiveCharacters()) {
    const IMTFCharacterController* c = characters->GetCharController(id);
    if (c == nullptr || !character) continue;
    std::string line = "RuDiruDivove: character " + (c->UserName().empty() ? id : c->UserName());
    if (id == PlayerData::UserId) line += " (you)";
    // The first match wins: an inactive object is "unseen" even if the player is also dead or
    // hiding, and a dead one is a "spirit" before hiding is asked about.
    line += !character->gameObject()->activeSelf() ? " unseen" : !c->IsAlive() ? " spirit" : c->IsHiding() ? " hidden" : " standing";
    if (const auto* looks = dynamic_cast<const MTFCharacterLooks*>(c); looks != nullptr && looks->isTotem) line += ", totem";
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace Lumaville::PartyGame::RuDiruDivove
