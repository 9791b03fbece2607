/*
 * Turns a used-skill message into marks on bushes, sounds and result effects. The controller finds
 * an effect by skill id and calls its ApplyEffect, which first updates the bushes for whoever is
 * playing, passing true, and then lets the base class decide whether this player may see it. Only
 * then does the hook run and call the bush again with false. Initialize must come first, as it
 * creates the effects and points them at the controller's shared scene data.
 */
#include "games/rudirudivove/mtf_skill_effects.hpp"

#include <utility>

#include "engine/game_object.hpp"
#include "engine/particle_system.hpp"
#include "engine/transform.hpp"
#include "games/rudirudivove/mtf_bushes.hpp"
#include "games/rudirudivove/mtf_character_manager.hpp"
#include "games/rudirudivove/mtf_game_manager.hpp"

namespace Lumaville::PartyGame::RuDiruDivove {

namespace en = lv::engine;

namespace {
constexpr const char* kScanSound = "ububu_scan";
}  // namespace

// Lists the bushes that living, hiding characters sit in. A character without info is not taken
// for a seeker and stays in, and two in the same bush give its index twice.
std::vector<std::int32_t> MTFHidingBushes(const MTFCharacterManager& characters) {
  std::vector<std::int32_t> bushes;
  for (const auto& [id, character] : characters.ActiveCharacters()) {
    IMTFCharacterController* controller = characters.GetCharController(id);
    if (controller == nullptr) continue;
    const std::optional<MTFPlayerRuntimeInfo>& info = controller->Info();
    if (info && info->role == eMTFPlayerRole::RoleSeeker) continue;
    if (!controller->IsAlive() || !controller->IsHiding()) continue;
    if (const MTFBush* bush = controller->HidingBush()) bushes.push_back(bush->bushID);
  }
  return bushes;
}

// ---- the effects

bool MTFSkillEffect::MayBeSeen(eMTFPlayerRole localPlayerRole, const MTFPlayerUseSkillMessage& message,
                               bool IsSpiritModeActive) const {
  // Spirit mode overrides both the role and the caster rules.
  if (IsSpiritModeActive) return true;
  const bool caster = scene != nullptr && scene->isLocalPlayer && scene->isLocalPlayer(message.playerId);
  if (visibleOption() == SkillVisibleEffectOption::LocalOnly) return caster;
  // RoleUnassign as the visible role means open to all roles. With RoleSeeker, a hider who didn't
  // cast the skill gets false, while a seeker or the caster gets true.
  return caster || visibleRole() == eMTFPlayerRole::RoleUnassign || localPlayerRole == visibleRole();
}

// The result tells whether the effect was shown to this player; the overrides return it unchanged.
bool MTFSkillEffect::ApplyEffect(eMTFPlayerRole localPlayerRole, const MTFPlayerUseSkillMessage& message,
                                 bool IsSpiritModeActive) {
  if (!MayBeSeen(localPlayerRole, message, IsSpiritModeActive)) return false;
  OnApplyEffectMatchVisibleRole(message);
  return true;
}

bool MTFSkillBlockBush::ApplyEffect(eMTFPlayerRole localPlayerRole, const MTFPlayerUseSkillMessage& message,
                                    bool IsSpiritModeActive) {
  // Done before the visibility check, so the bush is updated even when this player may not see the
  // mark. Moved into the hook, it would be lost for those players.
  if (scene != nullptr && scene->bushes != nullptr) scene->bushes->BlockBush(message.targetIndex, true);
  return MTFSkillEffect::ApplyEffect(localPlayerRole, message, IsSpiritModeActive);
}

void MTFSkillBlockBush::OnApplyEffectMatchVisibleRole(const MTFPlayerUseSkillMessage& message) {
  if (scene == nullptr || scene->bushes == nullptr) return;
  if (MTFBush* bush = scene->bushes->GetBush(message.targetIndex)) bush->Block(false);
}

bool MTFSkillSprayBush::ApplyEffect(eMTFPlayerRole localPlayerRole, const MTFPlayerUseSkillMessage& message,
                                    bool IsSpiritModeActive) {
  // Ahead of the visibility check, as for blocking.
  if (scene != nullptr && scene->bushes != nullptr) scene->bushes->SprayBush(message.targetIndex, true);
  return MTFSkillEffect::ApplyEffect(localPlayerRole, message, IsSpiritModeActive);
}

void MTFSkillSprayBush::OnApplyEffectMatchVisibleRole(const MTFPlayerUseSkillMessage& message) {
  if (scene == nullptr || scene->bushes == nullptr) return;
  if (MTFBush* bush = scene->bushes->GetBush(message.targetIndex)) bush->Spray(false);
}

bool MTFSkillScanBush::ApplyEffect(eMTFPlayerRole localPlayerRole, const MTFPlayerUseSkillMessage& message,
                                   bool IsSpiritModeActive) {
  if (scene != nullptr && scene->bushes != nullptr && scene->characters != nullptr) {
    // A scan ignores the message's target and marks the bushes occupied at this moment, as the
    // scene's characters have them.
    for (std::int32_t index : MTFHidingBushes(*scene->characters)) {
      if (MTFBush* bush = scene->bushes->GetBush(index)) bush->ShowWarning(true);
    }
  }
  return MTFSkillEffect::ApplyEffect(localPlayerRole, message, IsSpiritModeActive);
}

void MTFSkillScanBush::OnApplyEffectMatchVisibleRole(const MTFPlayerUseSkillMessage&) {
  if (scene == nullptr) return;
  // The sound comes before the check for bushes and characters, so a player who may see the scan
  // hears it even when nothing can be marked.
  if (scene->playSound) scene->playSound(kScanSound);
  if (scene->bushes == nullptr || scene->characters == nullptr) return;
  for (std::int32_t index : MTFHidingBushes(*scene->characters)) {
    if (MTFBush* bush = scene->bushes->GetBush(index)) bush->ShowWarning(false);
  }
}

bool MTFSkillCameraBush::ApplyEffect(eMTFPlayerRole localPlayerRole, const MTFPlayerUseSkillMessage& message,
                                     bool IsSpiritModeActive) {
  if (scene != nullptr && scene->bushes != nullptr) scene->bushes->AddCloseCircuitBoxBush(message.targetIndex, true);
  return MTFSkillEffect::ApplyEffect(localPlayerRole, message, IsSpiritModeActive);
}

void MTFSkillCameraBush::OnApplyEffectMatchVisibleRole(const MTFPlayerUseSkillMessage& message) {
  if (scene == nullptr || scene->bushes == nullptr) return;
  if (MTFBush* bush = scene->bushes->GetBush(message.targetIndex)) bush->ClosedCircuitBox(false);
}

// ---- the controller

void SkillResultVFXSlot::PlayVFX(en::Vector3 position, const std::function<void(const std::string&)>& playSound) const {
  if (en::GameObject* object = particle.Get()) {
    // The object is moved before it is switched on, so it doesn't appear at its last place. A slot
    // has a single object, so playing it again takes it away from the earlier bush.
    object->transform()->SetPosition(position);
    object->SetActive(true);
    if (auto* system = object->GetComponent<en::ParticleSystem>()) system->Play();
  }
  if (!soundSfx.empty() && playSound) playSound(soundSfx);
}

// Copies the configured slots and the spirit flag only. The effects point into the source's scene
// data, so a copy needs its own scene values and its own Initialize.
MTFSkillEffectController::MTFSkillEffectController(const MTFSkillEffectController& other)
    : Cloneable(other), resultVFXSlots(other.resultVFXSlots), m_isSpiritModeActive(other.m_isSpiritModeActive) {}

void MTFSkillEffectController::Initialize() {
  m_effects.clear();
  m_effects["skill0001"] = std::make_shared<MTFSkillBlockBush>();
  m_effects["skill0003"] = std::make_shared<MTFSkillSprayBush>();
  m_effects["skill0004"] = std::make_shared<MTFSkillScanBush>();
  m_effects["skill0006"] = std::make_shared<MTFSkillCameraBush>();
  // The effects share one pointer to the member, so later changes to its fields reach them without
  // another Initialize.
  for (auto& [id, effect] : m_effects) effect->scene = &scene;
  m_resultVfxSlots.clear();
  // The slots are copied here, and later edits to resultVFXSlots need a new Initialize. Of two
  // slots with the same id, emplace keeps the first.
  for (const SkillResultVFXSlot& slot : resultVFXSlots) m_resultVfxSlots.emplace(slot.id, slot);
}

void MTFSkillEffectController::SpawnVFXResultOnBush(const std::string& skillId, std::int32_t bushIndex) {
  const auto slot = m_resultVfxSlots.find(skillId);
  if (slot == m_resultVfxSlots.end() || scene.bushes == nullptr) return;
  const MTFBush* bush = scene.bushes->GetBush(bushIndex);
  if (bush == nullptr) return;
  slot->second.PlayVFX(bush->transform()->position(), scene.playSound);
  // Counts only results that were played at a bush; an unknown skill or bush returns earlier.
  ++resultsPlayed[skillId];
}

bool MTFSkillEffectController::ExecuteServerPushMesshage(const std::optional<MTFPlayerRuntimeInfo>& localPlayerInfo,
                                                          const MTFPlayerUseSkillMessage& message) {
  SpawnVFXResultOnBush(message.skillId, message.targetIndex);
  const bool caster = scene.isLocalPlayer && scene.isLocalPlayer(message.playerId);
  // A skill with no entry in m_effects counts as seen by its caster alone.
  bool seen = caster;
  const auto effect = m_effects.find(message.skillId);
  if (effect != m_effects.end()) {
    // Without a local record the role is RoleUnassign, so the player sees only effects open to all
    // roles, their own casts, or everything in spirit mode.
    const eMTFPlayerRole role = localPlayerInfo ? localPlayerInfo->role : eMTFPlayerRole::RoleUnassign;
    seen = effect->second->ApplyEffect(role, message, m_isSpiritModeActive);
  }
  // The caster's controller hears of the skill whether or not an effect was found or shown.
  if (caster && scene.characters != nullptr) {
    if (MTFLocalCharacterController* local = scene.characters->LocalController()) local->ExecuteUsedSkillServerMsg(message.skillId);
  }
  return seen;
}

void MTFSkillEffectController::ActiveSpiritMode(bool isActive) {
  // Stored before the early return, because MayBeSeen needs the flag for later skills even if no
  // bushes are shown now.
  m_isSpiritModeActive = isActive;
  // No set shown (the lobby): nothing to show or hide.
  if (scene.bushes == nullptr || scene.bushes->m_currentCount == 0) return;
  if (isActive) {
    scene.bushes->ShowAllActiveBufffer();
  } else {
    scene.bushes->ShowNormalBuffer();
  }
}

}  // namespace Lumaville::PartyGame::RuDiruDivove
