/*
 * Runs the hide and seek characters, local and online, through a state machine (normal, hiding,
 * dead) and a role controller for hider or seeker. A local action or skill is checked against the
 * radar's bush and sent to the server; hiding, leaving a bush and dying take effect when the
 * matching Execute...ServerMsg call arrives. That call stores or clears the bush first and then
 * changes the state, whose Enter and Exit switch graphics, movement and spirit effects. Requests
 * that expect an answer wait on a shared signal, which the server message sets, a newer request
 * cancels, or a timeout ends. InitCharacter has to come before any role or state change, because
 * it builds the states.
 */
#include "games/rudirudivove/mtf_characters.hpp"

#include <utility>

#include "base/json/json.hpp"
#include "core/pooling.hpp"
#include "data/default_animation.hpp"
#include "data/records/party_game/party_game_records.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/particle_system.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/tasks/cancellation.hpp"
#include "engine/player_loop.hpp"
#include "engine/transform.hpp"
#include "avatar/view/avatar_manager.hpp"
#include "games/arcade/arcade_helpers.hpp"
#include "games/rudirudivove/mtf_bushes.hpp"
#include "games/rudirudivove/mtf_character_manager.hpp"
#include "player/player_data.hpp"
#include "world/characters/character.hpp"
#include "world/characters/character_animator.hpp"

namespace Lumaville::PartyGame::RuDiruDivove {

namespace en = lv::engine;
using en::Debug;
using ::Orvenic::Hollowmere::Avatar::eAnimationOffsetTarget;

namespace {

constexpr const char* kTransformSoundName = "ubutu_sekker_transform";

void MtfSetActive(const en::Ref<en::GameObject>& object, bool value) {
  if (en::GameObject* o = object.Get()) o->SetActive(value);
}

std::string MtfForward(AvatarAnimationType type) {
  return DefaultAnimation::GetForwardAnimationId(type, AvatarAnimationSubtype::None);
}

// A pooled effect at the character: back in its pool at the end of its life.
void MtfPlayEffect(MTFCharacterLooks& looks, const en::Ref<EffectPool>& prefabRef, en::Vector3 at) {
  // No prefab, or none to be had from the pool, means no effect and no entry in effectsPlayed.
  const EffectPool* prefab = prefabRef.Get();
  if (prefab == nullptr) return;
  EffectPool* effect = PoolHelper::GetPool(prefab);
  if (effect == nullptr) return;
  // The place comes from the character but the rotation from the prefab, so the effect does not
  // turn with the player.
  effect->transform()->SetPositionAndRotation(at, prefab->transform()->rotation());
  effect->Initialize(prefab->gameObject()->name());
  if (auto* particle = effect->GetComponent<en::ParticleSystem>()) particle->Play();
  looks.effectsPlayed.push_back(prefab->gameObject()->name());
}

// Prefers the transform of the Character over the control's own position, which serves as the
// fallback while there is no Character.
en::Vector3 MtfStandingAt(const CharacterControl& control) {
  const Character* character = control.GetCharacter();
  return character != nullptr ? character->transform()->position() : control.Position();
}

void MtfScaleGraphic(MTFCharacterLooks& looks, float scale) {
  if (en::GameObject* graphic = looks.graphic.Get()) graphic->transform()->SetLocalScale(en::Vector3(scale, scale, scale));
}

void MtfTransformLook(MTFCharacterLooks& looks, CharacterControl& control, bool totem, bool playVfx) {
  if (playVfx) {
    MtfPlayEffect(looks, looks.transformParticlePrefab, MtfStandingAt(control));
    if (looks.context != nullptr && looks.context->playSound) looks.context->playSound(kTransformSoundName);
  }
  // The look is switched even when playVfx is false; that flag covers just the effect and the
  // sound.
  looks.isTotem = totem;
  MtfScaleGraphic(looks, totem ? MTFCharacterLooks::kTotemScale : 1.0f);
  // A negative defaultSpeed means ResetAll has not measured the agent yet, so its speed is left
  // alone. Working from defaultSpeed rather than the current speed keeps repeated calls from
  // compounding: with a default of 4, two totem calls in a row both give 4 * kTotemSpeed, and
  // normal gives 4 again.
  if (en::NavMeshAgent* agent = control.NavAgent(); agent != nullptr && looks.defaultSpeed >= 0) {
    agent->speed = totem ? looks.defaultSpeed * MTFCharacterLooks::kTotemSpeed : looks.defaultSpeed;
  }
}

void MtfLoop(CharacterControl& control, const std::string& animationId) {
  // A control may have no Character yet; the animation is then skipped, as it is for an empty id.
  CharacterAnimator* animator = control.GetCharacter() != nullptr ? control.GetCharacter()->Animator() : nullptr;
  if (animator != nullptr && !animationId.empty()) {
    animator->PlayLoopAnimation(animationId, true, eAnimationOffsetTarget::Skipped, true, false);
  }
}

// Builds the three states for one character and hands them its controller before they are
// registered, since their Enter and Exit call straight through charController without a null
// check.
template <class States>
void MtfBindStates(States& owner, IMTFCharacterController* self) {
  owner.m_normalState = std::make_shared<MTFCharacterNormalState>();
  owner.m_hideState = std::make_shared<MTFCharacterHideState>();
  owner.m_deadState = std::make_shared<MTFCharacterDeadState>();
  owner.m_normalState->Initialize(self);
  owner.m_hideState->Initialize(self);
  owner.m_deadState->Initialize(self);
  owner.state.SetContein(owner.m_normalState);
  owner.state.SetContein(owner.m_hideState);
  owner.state.SetContein(owner.m_deadState);
}

// Empty while the machine has no current state, which the three checks below treat differently.
std::optional<eMTFCharacterStateType> MtfCurrent(const StateMachine<eMTFCharacterStateType>& machine) {
  const auto* current = machine.CurrentState();
  if (current == nullptr) return std::nullopt;
  return current->Type();
}

// Without a context or its callback the phase counts as ParseWaiting, in which no role controller
// here turns on a radar.
eMTFParseStateType MtfParseNow(const MTFCharacterContext* context) {
  return context != nullptr && context->currentParse ? context->currentParse() : eMTFParseStateType::ParseWaiting;
}

// Null when the context or its bush set is missing; callers store that null as "no bush".
MTFBush* MtfBushAt(const MTFCharacterContext* context, std::int32_t index) {
  return context != nullptr && context->bushes != nullptr ? context->bushes->GetBush(index) : nullptr;
}

// A character's role: its role controller by the record's role (none for a spectator), its state
// back to normal, and the controller entered in the phase under way. The local and the online
// characters take their role the same way, each with its own controllers.
template <class Seeker, class Hider, class Character>
void MtfInitializeRole(Character& character, const MTFPlayerRuntimeInfo& playerInfo) {
  // Replaces whatever Info() had cached, so the new role is seen from here on.
  character.m_info = playerInfo;
  if (playerInfo.role == eMTFPlayerRole::RoleSeeker) {
    character.m_roleController = std::make_unique<Seeker>();
  } else if (playerInfo.role == eMTFPlayerRole::RoleHider) {
    character.m_roleController = std::make_unique<Hider>();
  }
  // Normal has to come before ExecuteParseEntry: the local hider ignores a phase entry while its
  // character is dead or has no state, and its radar would stay off.
  character.state.ChangeByType(eMTFCharacterStateType::Normal);
  if (!character.m_roleController) return;
  // The controller gets its character before the phase entry, which dereferences it.
  character.m_roleController->Initialize(&character);
  character.m_roleController->ExecuteParseEntry(MtfParseNow(character.context));
}

// With no current state the character counts as alive, because the missing value is read as
// Normal.
bool MtfIsAlive(const StateMachine<eMTFCharacterStateType>& state) {
  return MtfCurrent(state).value_or(eMTFCharacterStateType::Normal) != eMTFCharacterStateType::Dead;
}
// An empty optional never equals Hide, so a character with no state is not hiding.
bool MtfIsHiding(const StateMachine<eMTFCharacterStateType>& state) {
  return MtfCurrent(state) == eMTFCharacterStateType::Hide;
}
// Stricter than MtfIsAlive: a state must exist as well. Before the first state change IsAlive is
// true but IsTriggerable is false; in Normal or Hide both are true; in Dead both are false.
bool MtfIsTriggerable(const StateMachine<eMTFCharacterStateType>& state) {
  return MtfCurrent(state).has_value() && MtfIsAlive(state);
}

void MtfLookUpInfo(std::optional<MTFPlayerRuntimeInfo>& info, bool initialized, const MTFCharacterContext* context,
                   const std::string& userId) {
  // The record is asked for until one is found and then kept, so later changes in the records
  // reach the character through InitializeRole and not through here. Before InitCharacter has run,
  // nothing is looked up.
  if (info || !initialized || context == nullptr || !context->playerInfo) return;
  info = context->playerInfo(userId);
}

}  // namespace

// Decides by role and skill id whether a cast may be sent. For a hider, skill0001 without a bush
// gives false while skill0002 gives true either way; for a seeker just skill0006 needs a bush. A
// skill of the other role, an unknown id and a role that is neither hider nor seeker all give
// false.
bool MTFSkillCastable(eMTFPlayerRole role, const std::string& skillId, bool hasTargetBush) {
  if (role == eMTFPlayerRole::RoleHider) {
    if (skillId == "skill0001" || skillId == "skill0003") return hasTargetBush;
    return skillId == "skill0002";
  }
  if (role == eMTFPlayerRole::RoleSeeker) {
    if (skillId == "skill0006") return hasTargetBush;
    return skillId == "skill0004" || skillId == "skill0005";
  }
  return false;
}

// ---- states

void MTFCharacterNormalState::Enter() {
  // Gives movement back after a state that took it away; MoveToDirection of the local character
  // obeys this flag.
  charController->SetMovementable(true);
  charController->PlayAnimation(MtfForward(AvatarAnimationType::Idle));
}

// Movement stops on leaving Normal, so a hider cannot walk on inside its bush; a state that allows
// walking has to turn it on itself.
void MTFCharacterNormalState::Exit() { charController->SetMovementable(false); }

void MTFCharacterHideState::Enter() {
  // Relies on the bush having been stored before the state change. Without one the character is
  // hidden where it stands.
  if (MTFBush* bush = charController->HidingBush()) {
    charController->SetCharacterPosition(bush->transform()->position(), std::nullopt, FacingDirection::ForwardRight);
  }
  charController->MakeCharacterHide();
}

// For the local character this also turns movement back on.
void MTFCharacterHideState::Exit() { charController->MakeCharacterShow(); }

// The dead may walk about, so movement is turned on again after the exit of Normal turned it off.
void MTFCharacterDeadState::Enter() {
  charController->SetMovementable(true);
  charController->MakeCharacterDead();
}

// Undoes the spirit look on the way out, so any way back to life, such as Revive or ResetAll,
// clears it without extra calls.
void MTFCharacterDeadState::Exit() {
  charController->SetMovementable(false);
  charController->MakeCharacterAlive();
}

// ---- radar

MTFBush* MTFInteractionSystem::highlightingBush() const {
  // A bush that was switched off counts as no highlight although the reference still holds it;
  // Step then clears the marker and searches anew.
  MTFBush* bush = highlighting_.Get();
  return bush != nullptr && bush->gameObject()->activeInHierarchy() ? bush : nullptr;
}

// The point Step searches around; without a centerPoint it is the radar's own position.
en::Vector3 MTFInteractionSystem::Center() const {
  const en::Transform* center = centerPoint.Get();
  return center != nullptr ? center->position() : transform()->position();
}

void MTFInteractionSystem::ClearHighlight() {
  if (en::GameObject* marker = hilightField.Get()) {
    if (marker->activeSelf()) marker->SetActive(false);
    // Step detaches the marker from the radar, so it is put back here and does not stay behind in
    // the scene on its own.
    if (marker->transform()->parent() != transform()) marker->transform()->SetParent(transform());
  }
  highlighting_ = nullptr;
}

// Starts from an empty highlight, so a bush marked in an earlier phase cannot be acted on before
// Step finds it again.
void MTFInteractionSystem::EnableRadar() {
  ClearHighlight();
  active_ = true;
}

void MTFInteractionSystem::DisableRadar() {
  active_ = false;
  ClearHighlight();
}

// Keeps the marked bush while it is near enough and looks for another only after it is lost, so a
// closer bush does not take the mark away. The 0.5 of slack stops flicker at the edge: with radius
// 2 a marked bush is held at 2.4 and let go at 2.5.
void MTFInteractionSystem::Step() {
  MTFBush* current = highlightingBush();
  if (current != nullptr) {
    const en::Vector3 at = current->transform()->position();
    if (en::GameObject* marker = hilightField.Get()) marker->transform()->SetPosition(at);
    if (en::Vector3::Distance(transform()->position(), at) >= radius + 0.5f) current = nullptr;
  }
  if (current != nullptr) return;
  ClearHighlight();
  // A fixed buffer: with more than kMaxColliders hits, the surplus is not considered, so layerMask
  // should keep unrelated colliders out.
  en::Collider* found[kMaxColliders];
  const en::Vector3 center = Center();
  const int count = en::Physics::OverlapSphereNonAlloc(center, radius, found, kMaxColliders, layerMask);
  MTFBush* best = nullptr;
  // Wider than the search radius because a collider can touch the sphere while its transform lies
  // outside it. With radius 2, a bush whose transform is 3 away still qualifies and one at 3.1
  // does not.
  float bestDistance = radius + 1;
  for (int i = 0; i < count; ++i) {
    MTFBush* bush = found[i]->GetComponent<MTFBush>();
    if (bush == nullptr) continue;
    const float distance = en::Vector3::Distance(center, found[i]->transform()->position());
    // On equal distances the later hit wins, because the comparison includes equality.
    if (distance <= bestDistance) {
      best = bush;
      bestDistance = distance;
    }
  }
  if (best == nullptr) return;
  highlighting_ = best;
  if (en::GameObject* marker = hilightField.Get()) {
    marker->SetActive(true);
    // Detached so that the marker stays on the bush while the player moves; the position is set
    // afterwards, in world space.
    marker->transform()->SetParent(nullptr);
    marker->transform()->SetPosition(best->transform()->position());
  }
}

void MTFCameraScreenEffectController::ActiveSpiritEffect(bool active) { MtfSetActive(spiritVolume, active); }

// ---- role controllers

template <class T>
void MTFBaseRoleController<T>::SendMessageToServer(std::int64_t opcode, std::string data) {
  // Without a controller, context or sender the message is dropped silently; a request that waits
  // for an answer then runs into its timeout.
  MTFCharacterContext* context = charController != nullptr ? charController->context : nullptr;
  if (context != nullptr && context->sendRequest) context->sendRequest(opcode, std::move(data));
}

// The member template is defined in this .cpp, so the two controller types are instantiated here
// for other files to link against. A further character type needs its own line.
template class MTFBaseRoleController<MTFLocalCharacterController>;
template class MTFBaseRoleController<MTFOnlineCharacterController>;

// Polls the signal once a frame and ends in one of three ways: set returns, cancelled throws
// OperationCanceled, too late throws MTFAnswerTimeout. With seconds at 1 and frames of 0.4, waited
// reaches 0.4, 0.8 and 1.2, so the fourth check times out. The shared pointer is taken by value,
// so the signal outlives a renewed or emptied slot.
en::Task<void> MTFAwaitAnswer(std::shared_ptr<MTFAnswerSignal> signal, float seconds) {
  float waited = 0;
  while (true) {
    if (signal->IsCancelled()) throw en::OperationCanceled();
    // Tested before the time limit, so an answer that arrives in the last frame still counts.
    if (signal->IsSet()) co_return;
    if (waited >= seconds) {
      signal->Expire();
      throw MTFAnswerTimeout();
    }
    co_await en::NextFrame();
    // Unscaled time, so slowing or pausing the game does not lengthen the wait.
    waited += en::Time::UnscaledDeltaTime();
  }
}

namespace {

// A new wait in place of the earlier one, which ends cancelled.
std::shared_ptr<MTFAnswerSignal> MtfRenewSignal(std::shared_ptr<MTFAnswerSignal>& slot) {
  // The older request sees this at its next poll and throws, so two requests never wait on the
  // same slot.
  if (slot) slot->Cancel();
  slot = std::make_shared<MTFAnswerSignal>();
  return slot;
}

void MtfSetSignal(const std::shared_ptr<MTFAnswerSignal>& slot) {
  // The slot is empty when the server speaks without a request from this player; there is no one
  // to wake then.
  if (slot) slot->Set();
}

}  // namespace

MTFBush* MTFLocalHiderController::selectBush() const { return selectBush_.Get(); }
void MTFLocalHiderController::SetSelectBush(MTFBush* bush) { selectBush_ = bush; }

MTFBush* MTFLocalHiderController::TargetBush() const {
  if (charController == nullptr) return nullptr;
  // While hiding the radar is off and has no highlight, so the target is the bush the hider sits
  // in. That lets bush skills work from inside.
  if (charController->IsHiding()) return selectBush();
  MTFInteractionSystem* radar = charController->interactionSystem.Get();
  return radar != nullptr ? radar->highlightingBush() : nullptr;
}

bool MTFLocalHiderController::IsCastable(const std::string& skillId) const {
  return MTFSkillCastable(eMTFPlayerRole::RoleHider, skillId, TargetBush() != nullptr);
}

bool MTFLocalHiderController::IsActionTriggerable() const { return TargetBush() != nullptr; }

void MTFLocalHiderController::ExecuteParseEntry(eMTFParseStateType parseType) {
  // A dead hider, or one without a state, gets neither its skills nor its radar back when a phase
  // begins.
  if (!charController->IsTriggerable()) return;
  charController->blockSkillUsable = false;
  if (parseType == eMTFParseStateType::ParseHide) {
    // Hiders may pick a bush in the hide phase, so no other phase entry turns the radar on.
    if (MTFInteractionSystem* radar = charController->interactionSystem.Get()) radar->EnableRadar();
  }
}

void MTFLocalHiderController::ExecuteParseExist(eMTFParseStateType parseType) {
  if (parseType != eMTFParseStateType::ParseHide || !charController->IsTriggerable()) return;
  if (MTFInteractionSystem* radar = charController->interactionSystem.Get()) radar->DisableRadar();
}

en::Task<void> MTFLocalHiderController::RequestTriggerAction() {
  // One action serves both directions: a hider outside asks to enter the marked bush, a hider
  // inside asks to leave. Neither changes the state here; that waits for the server's message.
  MTFBush* bush = TargetBush();
  if (bush == nullptr) return en::CompletedTask();
  MTFCharacterContext* context = charController->context;
  // A blocked bush refuses entry with an announcement and no message to the server, but a hider
  // already inside can still ask to leave.
  if (!charController->IsHiding() && bush->isBlocking) {
    if (context != nullptr && context->announce) context->announce("Bush_Is_Blocked");
    return en::CompletedTask();
  }
  // Created before the message goes out, so an answer that arrives during the send already finds a
  // signal to set.
  std::shared_ptr<MTFAnswerSignal> answer = MtfRenewSignal(m_utcsAction);
  // Leaving is sent as a move to the place where the character stands, while entering names the
  // bush.
  if (charController->IsHiding()) {
    const en::Vector3 at = MtfStandingAt(*charController);
    const std::string id = charController->Info() ? charController->Info()->id : charController->UserId();
    SendMessageToServer(static_cast<std::int64_t>(MTFGameOpCode::PlayerMoved),
                        lv::json::WriteText(MTFPlayerMoveMessage{id, at.x, at.z}));
  } else {
    SendMessageToServer(static_cast<std::int64_t>(MTFGameOpCode::PlayerHide),
                        lv::json::WriteText(MTFPlayerHideMessage{PlayerData::UserId, true, bush->bushID}));
  }
  // Ends when OnReceiveHideServerMsg or OnReceiveUnhideServerMsg sets the signal.
  return MTFAwaitAnswer(std::move(answer), kAnswerWaitSec);
}

en::Task<void> MTFLocalHiderController::RequestUseSkill(const std::string& skillId) {
  if (!IsCastable(skillId)) return en::CompletedTask();
  std::shared_ptr<MTFAnswerSignal> answer = MtfRenewSignal(m_utcsSkill);
  MTFBush* bush = TargetBush();
  // The target is 0 for the skill that needs no bush: with bush 7 marked, skill0001 sends 7 and
  // skill0002 sends 0.
  const std::int32_t target = skillId == "skill0002" || bush == nullptr ? 0 : bush->bushID;
  SendMessageToServer(static_cast<std::int64_t>(MTFGameOpCode::PlayerUseSkill),
                      lv::json::WriteText(MTFPlayerUseSkillMessage{PlayerData::UserId, skillId, target}));
  return MTFAwaitAnswer(std::move(answer), kAnswerWaitSec);
}

void MTFLocalHiderController::OnReceiveUsedSkillServerMsg() {
  MtfSetSignal(m_utcsSkill);
  // Emptying the slot does not disturb the waiting request, which holds its own pointer; the next
  // request then has nothing to cancel.
  m_utcsSkill.reset();
}

void MTFLocalHiderController::OnReceiveHideServerMsg(std::int32_t targetBush) {
  // Stored before the change to Hide, whose Enter reads it through HidingBush to place the
  // character.
  selectBush_ = MtfBushAt(charController->context, targetBush);
  MtfSetSignal(m_utcsAction);
  // The radar goes off inside a bush; from here TargetBush answers with selectBush_.
  if (MTFInteractionSystem* radar = charController->interactionSystem.Get()) radar->DisableRadar();
  charController->state.ChangeByType(eMTFCharacterStateType::Hide);
  charController->blockSkillUsable = true;
}

void MTFLocalHiderController::OnReceiveUnhideServerMsg() {
  // Cleared so that TargetBush and HidingBush do not go on naming the bush that was left.
  selectBush_ = nullptr;
  MtfSetSignal(m_utcsAction);
  // The radar comes straight back, so the hider can choose another bush.
  if (MTFInteractionSystem* radar = charController->interactionSystem.Get()) radar->EnableRadar();
  charController->state.ChangeByType(eMTFCharacterStateType::Normal);
  charController->blockSkillUsable = false;
}

void MTFLocalHiderController::OnReceiveDeadServerMsg() {
  // The bush is forgotten and the radar stopped before the change to Dead, so a dead hider keeps
  // no target.
  selectBush_ = nullptr;
  if (MTFInteractionSystem* radar = charController->interactionSystem.Get()) radar->DisableRadar();
  charController->state.ChangeByType(eMTFCharacterStateType::Dead);
  charController->blockSkillUsable = false;
}

MTFBush* MTFLocalSeekController::Highlighted() const {
  MTFInteractionSystem* radar = charController != nullptr ? charController->interactionSystem.Get() : nullptr;
  return radar != nullptr ? radar->highlightingBush() : nullptr;
}

bool MTFLocalSeekController::IsCastable(const std::string& skillId) const {
  return MTFSkillCastable(eMTFPlayerRole::RoleSeeker, skillId, Highlighted() != nullptr);
}

// One attack at a time: isAttacked stays set after a swing until ResetActionLimit clears it.
bool MTFLocalSeekController::IsActionTriggerable() const { return Highlighted() != nullptr && !isAttacked; }

void MTFLocalSeekController::ExecuteParseEntry(eMTFParseStateType parseType) {
  // Seekers act on bushes in the seek phase, so other phases leave their radar as it is.
  if (parseType != eMTFParseStateType::ParseSeek) return;
  if (MTFInteractionSystem* radar = charController->interactionSystem.Get()) radar->EnableRadar();
}

void MTFLocalSeekController::ExecuteParseExist(eMTFParseStateType parseType) {
  if (parseType != eMTFParseStateType::ParseSeek) return;
  if (MTFInteractionSystem* radar = charController->interactionSystem.Get()) radar->DisableRadar();
}

en::Task<void> MTFLocalSeekController::RequestTriggerAction() {
  if (!IsActionTriggerable()) return en::CompletedTask();
  // Built before the radar is disabled: DisableRadar clears the highlight, and Highlighted() would
  // return null afterwards.
  const MTFPlayerAttactMessage attack{PlayerData::UserId, Highlighted()->bushID};
  isAttacked = true;
  if (MTFInteractionSystem* radar = charController->interactionSystem.Get()) radar->DisableRadar();
  // Played at once on this client; the peer message below lets the others show the same swing, and
  // the attack message asks the server to judge it.
  MtfLoop(*charController, MtfForward(AvatarAnimationType::Mining));
  MTFCharacterContext* context = charController->context;
  if (context != nullptr && context->sendPeer) context->sendPeer(static_cast<std::int64_t>(MTFGameOpCode::PlayAttackAnimation));
  SendMessageToServer(static_cast<std::int64_t>(MTFGameOpCode::PlayerAttack), lv::json::WriteText(attack));
  // No answer is awaited, so the caller continues at once and isAttacked is what prevents a second
  // swing.
  return en::CompletedTask();
}

en::Task<void> MTFLocalSeekController::RequestUseSkill(const std::string& skillId) {
  if (!IsCastable(skillId)) return en::CompletedTask();
  std::shared_ptr<MTFAnswerSignal> answer = MtfRenewSignal(m_utcsSkill);
  MTFBush* bush = Highlighted();
  // Just skill0006 names a bush: with bush 4 marked it sends 4, while skill0004 and skill0005 send
  // 0.
  const std::int32_t target = skillId == "skill0006" && bush != nullptr ? bush->bushID : 0;
  SendMessageToServer(static_cast<std::int64_t>(MTFGameOpCode::PlayerUseSkill),
                      lv::json::WriteText(MTFPlayerUseSkillMessage{PlayerData::UserId, skillId, target}));
  return MTFAwaitAnswer(std::move(answer), kAnswerWaitSec);
}

// The set signal stays in the slot until the next request replaces it.
void MTFLocalSeekController::OnReceiveUsedSkillServerMsg() { MtfSetSignal(m_utcsSkill); }

// ---- the local player's character

void MTFLocalCharacterController::InitCharacter(Character* character) {
  // The base takes the character first; the states are bound after it, and initialized_ comes last
  // because it allows Info() to look up the player's record.
  PartyGameLocalCharacterControl::InitCharacter(character);
  MtfBindStates(*this, this);
  initialized_ = true;
}

void MTFLocalCharacterController::MoveToDirection(en::Vector3 direction, FacingDirection facingDirection,
                                                  const std::string& animationId) {
  // Input is ignored while a state forbids movement, which is what holds a hider still in its
  // bush.
  if (!movementable()) return;
  PartyGameLocalCharacterControl::MoveToDirection(direction, facingDirection, animationId);
}

void MTFLocalCharacterController::InitializeRole(const MTFPlayerRuntimeInfo& playerInfo) {
  MtfInitializeRole<MTFLocalSeekController, MTFLocalHiderController>(*this, playerInfo);
}

bool MTFLocalCharacterController::IsAlive() const { return MtfIsAlive(state); }
bool MTFLocalCharacterController::IsHiding() const { return MtfIsHiding(state); }
bool MTFLocalCharacterController::IsTriggerable() const { return MtfIsTriggerable(state); }

// Not const because the first successful lookup is stored in m_info.
const std::optional<MTFPlayerRuntimeInfo>& MTFLocalCharacterController::Info() {
  MtfLookUpInfo(m_info, initialized_, context, UserId());
  return m_info;
}

MTFBush* MTFLocalCharacterController::HidingBush() const {
  // Seekers and characters without a role give null, since dynamic_cast of a null pointer is null
  // too.
  const auto* hider = dynamic_cast<const MTFLocalHiderController*>(m_roleController.get());
  return hider != nullptr ? hider->selectBush() : nullptr;
}

std::string MTFLocalCharacterController::UserName() const {
  return GetCharacter() != nullptr ? GetCharacter()->CharacterName : std::string();
}

void MTFLocalCharacterController::SetCharacterPosition(en::Vector3 position, std::optional<MoveAnimationData> moveAnimationData,
                                                       FacingDirection facingDirection) {
  CharacterControl::SetCharacterPosition(position, std::move(moveAnimationData), facingDirection);
  // Written directly as well, so that MtfStandingAt, and with it effects and move messages, reads
  // the new place at once.
  if (Character* character = GetCharacter()) character->transform()->SetPosition(position);
}

void MTFLocalCharacterController::HideName() { MtfSetActive(nameField, false); }
void MTFLocalCharacterController::ShowName() { MtfSetActive(nameField, true); }
void MTFLocalCharacterController::TransformToTotem(bool playVfx) { MtfTransformLook(*this, *this, true, playVfx); }
void MTFLocalCharacterController::TransformToNormal(bool playVfx) { MtfTransformLook(*this, *this, false, playVfx); }
void MTFLocalCharacterController::MakeCharacterHide() { MtfSetActive(graphic, false); }

void MTFLocalCharacterController::MakeCharacterShow() {
  MtfSetActive(graphic, true);
  // The local player also gets control back here, which the online version has no need to do.
  SetMovementable(true);
}

void MTFLocalCharacterController::MakeCharacterDead() {
  // A dead local player may see the other dead, so the hidden online characters are shown;
  // MakeCharacterAlive hides them again.
  if (context != nullptr && context->characters != nullptr) context->characters->ShowAllOnlineCharacter();
  if (context != nullptr && context->spiritEffect) context->spiritEffect(true);
  MtfSetActive(spiritField, true);
  MtfPlayEffect(*this, deadParticlePrefab, MtfStandingAt(*this));
}

void MTFLocalCharacterController::MakeCharacterAlive() {
  if (context != nullptr && context->characters != nullptr) context->characters->HideDeadOnlineCharacter();
  if (context != nullptr && context->spiritEffect) context->spiritEffect(false);
  MtfSetActive(spiritField, false);
}

void MTFLocalCharacterController::Revive() {
  // Leaving Dead runs MakeCharacterAlive, so the spirit look is gone before the revive effect
  // plays.
  state.ChangeByType(eMTFCharacterStateType::Normal);
  MtfPlayEffect(*this, reviveParticlePrefab, MtfStandingAt(*this));
  SetMovementable(true);
}

void MTFLocalCharacterController::PlayAnimation(const std::string& animationId) { MtfLoop(*this, animationId); }

void MTFLocalCharacterController::ExecuteHideServerMsg(std::int32_t targetBush) {
  // The message goes to a hider controller; for a seeker or a player without a role it does
  // nothing.
  if (auto* hider = dynamic_cast<MTFLocalHiderController*>(m_roleController.get())) hider->OnReceiveHideServerMsg(targetBush);
}

std::shared_ptr<const AvatarData> MTFLocalCharacterController::GetCurrentAvatarData() const {
  return GetCharacter() != nullptr ? GetCharacter()->GetAvatarData() : nullptr;
}

void MTFLocalCharacterController::ExecuteUnhideServerMsg() {
  if (auto* hider = dynamic_cast<MTFLocalHiderController*>(m_roleController.get())) hider->OnReceiveUnhideServerMsg();
}

void MTFLocalCharacterController::ExecuteDeadServerMsg() {
  if (auto* hider = dynamic_cast<MTFLocalHiderController*>(m_roleController.get())) hider->OnReceiveDeadServerMsg();
}

void MTFLocalCharacterController::ResetAll() {
  // Measured once, and before TransformToNormal writes the speed. An agent at 3.5 gives 3.5, and a
  // later reset of a totem does not mistake the scaled speed for the default.
  if (defaultSpeed < 0) {
    const en::NavMeshAgent* agent = NavAgent();
    defaultSpeed = agent != nullptr ? agent->speed : 0;
  }
  state.ChangeByType(eMTFCharacterStateType::Normal);
  // Without effect or sound, since a reset is not a transformation the players should notice.
  TransformToNormal(false);
  MakeCharacterShow();
  ShowName();
  MtfSetActive(spiritField, false);
}

void MTFLocalCharacterController::DisableOnDespawn() {
  MakeCharacterHide();
  HideName();
  MtfSetActive(spiritField, false);
}

// Needs a local role controller, a living character with a state, and the role's own consent: a
// target bush for hiders, and for seekers also an unused attack.
bool MTFLocalCharacterController::IsActionTriggerable() const {
  const auto* local = dynamic_cast<const IMTFLocalRoleController*>(m_roleController.get());
  return local != nullptr && IsTriggerable() && local->IsActionTriggerable();
}

en::Task<void> MTFLocalCharacterController::RequestTriggerAction() {
  auto* local = dynamic_cast<IMTFLocalRoleController*>(m_roleController.get());
  // Ends at once for a dead player or one without a role, so a caller that awaits the task is not
  // kept waiting for an answer.
  if (local == nullptr || !IsTriggerable()) return en::CompletedTask();
  return local->RequestTriggerAction();
}

en::Task<void> MTFLocalCharacterController::RequestUseSkill(const std::string& skillId) {
  auto* local = dynamic_cast<IMTFLocalRoleController*>(m_roleController.get());
  // The same early end lets the skill panel unlock itself again without a timeout.
  if (local == nullptr || !IsTriggerable()) return en::CompletedTask();
  return local->RequestUseSkill(skillId);
}

void MTFLocalCharacterController::ExecuteParseEntry(eMTFParseStateType parseType) {
  if (m_roleController) m_roleController->ExecuteParseEntry(parseType);
}

void MTFLocalCharacterController::ExecuteParseExist(eMTFParseStateType parseType) {
  if (m_roleController) m_roleController->ExecuteParseExist(parseType);
}

void MTFLocalCharacterController::ResetActionLimit() {
  // Gives a seeker the next attack; a hider has no such limit, so nothing happens for it.
  if (auto* seeker = dynamic_cast<MTFLocalSeekController*>(m_roleController.get())) seeker->isAttacked = false;
}

void MTFLocalCharacterController::ExecuteUsedSkillServerMsg(const std::string& skillId) {
  // The effect is shown even when no request is pending or no role is set; the waiting request is
  // released afterwards.
  ShowActiveSkillVFX(skillId);
  if (m_roleController) m_roleController->OnReceiveUsedSkillServerMsg();
}

void MTFLocalCharacterController::ShowActiveSkillVFX(const std::string& skillId) {
  for (const SkillVFXSlot& slot : skillVFXSlots) {
    // The first slot with the id decides: if its particle is missing, the search ends without an
    // effect and without an entry in skillVfxPlayed.
    if (slot.id != skillId) continue;
    en::GameObject* particle = slot.particle.Get();
    if (particle == nullptr) return;
    particle->SetActive(true);
    if (auto* system = particle->GetComponent<en::ParticleSystem>()) system->Play();
    skillVfxPlayed.push_back(skillId);
    return;
  }
}

void MTFLocalCharacterController::ForceDead() {
  // Kills hiders alone; a seeker keeps its state.
  if (dynamic_cast<MTFLocalHiderController*>(m_roleController.get()) != nullptr) ExecuteDeadServerMsg();
}

// ---- another player's character

void MTFOnlineCharacterController::InitCharacter(Character* character) {
  PartyGameOnlineCharacterControl::InitCharacter(character);
  // The states are the same classes as for the local character; what differs is how this
  // controller shows, hides and kills.
  MtfBindStates(*this, this);
  initialized_ = true;
}

void MTFOnlineCharacterController::InitializeRole(const MTFPlayerRuntimeInfo& playerInfo) {
  MtfInitializeRole<MTFOnlineSeekerController, MTFOnlineHiderController>(*this, playerInfo);
}

bool MTFOnlineCharacterController::IsAlive() const { return MtfIsAlive(state); }
bool MTFOnlineCharacterController::IsHiding() const { return MtfIsHiding(state); }
bool MTFOnlineCharacterController::IsTriggerable() const { return MtfIsTriggerable(state); }

const std::optional<MTFPlayerRuntimeInfo>& MTFOnlineCharacterController::Info() {
  MtfLookUpInfo(m_info, initialized_, context, UserId());
  return m_info;
}

MTFBush* MTFOnlineCharacterController::HidingBush() const {
  // The bush is known here from the server's hide message alone, as online characters have no
  // radar.
  const auto* hider = dynamic_cast<const MTFOnlineHiderController*>(m_roleController.get());
  return hider != nullptr ? hider->selectBush.Get() : nullptr;
}

std::string MTFOnlineCharacterController::UserName() const {
  return GetCharacter() != nullptr ? GetCharacter()->CharacterName : std::string();
}

void MTFOnlineCharacterController::SetCharacterPosition(en::Vector3 position, std::optional<MoveAnimationData> moveAnimationData,
                                                        FacingDirection facingDirection) {
  CharacterControl::SetCharacterPosition(position, std::move(moveAnimationData), facingDirection);
  if (Character* character = GetCharacter()) character->transform()->SetPosition(position);
}

void MTFOnlineCharacterController::HideName() { MtfSetActive(nameField, false); }
void MTFOnlineCharacterController::ShowName() { MtfSetActive(nameField, true); }
void MTFOnlineCharacterController::TransformToTotem(bool playVfx) { MtfTransformLook(*this, *this, true, playVfx); }
void MTFOnlineCharacterController::TransformToNormal(bool playVfx) { MtfTransformLook(*this, *this, false, playVfx); }
void MTFOnlineCharacterController::ShowSeekerVision() { MtfSetActive(seekerVision, true); }
void MTFOnlineCharacterController::HideSeekerVision() { MtfSetActive(seekerVision, false); }
void MTFOnlineCharacterController::MakeCharacterHide() { MtfSetActive(graphic, false); }
void MTFOnlineCharacterController::MakeCharacterShow() { MtfSetActive(graphic, true); }

void MTFOnlineCharacterController::MakeCharacterDead() {
  // The dead are visible to the dead: while the local player lives, the whole character object is
  // switched off, and it is switched on when the local player is dead too.
  const bool localDead = context != nullptr && context->characters != nullptr && context->characters->IsLocalDead();
  if (Character* character = GetCharacter()) character->gameObject()->SetActive(localDead);
  // Played from the pool as an object of its own, so the death can be seen even where the
  // character has just been switched off.
  MtfPlayEffect(*this, deadParticlePrefab, MtfStandingAt(*this));
  MtfSetActive(spiritField, true);
}

void MTFOnlineCharacterController::MakeCharacterAlive() {
  // Switched on again regardless of the local player, since everyone may see the living.
  if (Character* character = GetCharacter()) character->gameObject()->SetActive(true);
  MtfSetActive(spiritField, false);
}

void MTFOnlineCharacterController::Revive() {
  // Leaving Dead makes the object active again through MakeCharacterAlive before the effect is
  // placed.
  state.ChangeByType(eMTFCharacterStateType::Normal);
  MtfPlayEffect(*this, reviveParticlePrefab, MtfStandingAt(*this));
}

void MTFOnlineCharacterController::PlayAnimation(const std::string& animationId) { MtfLoop(*this, animationId); }

void MTFOnlineCharacterController::ExecuteHideServerMsg(std::int32_t targetBush) {
  auto* hider = dynamic_cast<MTFOnlineHiderController*>(m_roleController.get());
  if (hider == nullptr) return;
  // The bush comes before the state change, because entering Hide moves the character to it.
  hider->selectBush = MtfBushAt(context, targetBush);
  state.ChangeByType(eMTFCharacterStateType::Hide);
}

std::shared_ptr<const AvatarData> MTFOnlineCharacterController::GetCurrentAvatarData() const {
  return GetCharacter() != nullptr ? GetCharacter()->GetAvatarData() : nullptr;
}

void MTFOnlineCharacterController::ExecuteUnhideServerMsg() {
  auto* hider = dynamic_cast<MTFOnlineHiderController*>(m_roleController.get());
  if (hider == nullptr) return;
  // Cleared first, so HidingBush is already empty when the state changes.
  hider->selectBush = nullptr;
  state.ChangeByType(eMTFCharacterStateType::Normal);
}

void MTFOnlineCharacterController::ExecuteDeadServerMsg() {
  auto* hider = dynamic_cast<MTFOnlineHiderController*>(m_roleController.get());
  if (hider == nullptr) return;
  hider->selectBush = nullptr;
  state.ChangeByType(eMTFCharacterStateType::Dead);
}

void MTFOnlineCharacterController::ResetAll() {
  // Taken at the first reset, before any totem speed has been applied from it, and kept for later
  // resets.
  if (defaultSpeed < 0) {
    const en::NavMeshAgent* agent = NavAgent();
    defaultSpeed = agent != nullptr ? agent->speed : 0;
  }
  state.ChangeByType(eMTFCharacterStateType::Normal);
  TransformToNormal(false);
  MakeCharacterShow();
  ShowName();
  MtfSetActive(spiritField, false);
  // The vision marker belongs to online characters, so this step has no match in the local reset.
  HideSeekerVision();
}

void MTFOnlineCharacterController::DisableOnDespawn() {
  MakeCharacterHide();
  HideName();
  MtfSetActive(spiritField, false);
}

void MTFOnlineCharacterController::ExecuteGameCommand(const PartyGameMessage& msgDict, const std::optional<MatchValue>&) {
  const std::optional<std::string> text = MessageStateData::TryGetText(msgDict, OperationHashKey::Value1);
  std::optional<MTFGameOpCode> code;
  if (text) {
    try {
      // The quotes turn the text into a JSON string for the enum parser; a text it throws on
      // leaves code empty and goes on to the number check.
      code = lv::json::Parse<MTFGameOpCode>("\"" + *text + "\"");
    } catch (const std::exception&) {
    }
    // The attack code is also accepted as its decimal number; other codes sent as numbers are not
    // matched here.
    if (!code && *text == std::to_string(static_cast<int>(MTFGameOpCode::PlayAttackAnimation))) {
      code = MTFGameOpCode::PlayAttackAnimation;
    }
  }
  if (!code) {
    Debug::Log("Can't parse enum <" + text.value_or(std::string()) + "> to kkr game commnad op code");
    return;
  }
  // Any other known code is ignored without a log line, unlike an unreadable one.
  if (*code != MTFGameOpCode::PlayAttackAnimation) return;
  // Counted even when there is no animator to show the swing.
  ++attackAnimations;
  CharacterAnimator* animator = GetCharacter() != nullptr ? GetCharacter()->Animator() : nullptr;
  if (animator != nullptr) {
    animator->PlayLoopAnimation(MtfForward(AvatarAnimationType::Mining), true, eAnimationOffsetTarget::Skipped, true, true);
  }
}

void MTFOnlineCharacterController::ExecuteLobbyCommand(const PartyGameMessage& msgDict, const std::optional<MatchValue>& data) {
  const std::optional<std::string> text = MessageStateData::TryGetText(msgDict, OperationHashKey::Value1);
  // The kick may come as its number or its name, and both spellings are treated alike.
  const bool isKick = text && (*text == "3" || *text == "UnitKick");
  if (!isKick) {
    // These lobby codes are known but need nothing from a character, so they pass silently; a
    // missing or different text is logged.
    if (!text || !(*text == "615" || *text == "EditMatch" || *text == "616" || *text == "UpdateReadyState")) {
      Debug::Log("Can't parse enum <" + text.value_or(std::string()) + "> to kkr lobby command op code");
    }
    return;
  }
  if (!data) return;
  // The kick counts if this character's player is the host; without a host callback it is refused.
  const bool fromHost = context != nullptr && context->hostUserId && context->hostUserId() == UserId();
  // The data names the player to remove, so a host's kick aimed at someone else leaves the local
  // player in the lobby.
  if (data->Text() == PlayerData::UserId && fromHost && context->kicked) context->kicked();
}

}  // namespace Lumaville::PartyGame::RuDiruDivove
