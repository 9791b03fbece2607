/*
 * Turns the server's ghost messages into bodies on the floor, their states, skills and player
 * statuses, and passes the outcome on through hooks as lines, sounds and effects. The manager
 * keeps the bodies by index, the boss under kBossIndex. Message handlers set a body's target, room
 * and state; Update then glides the bodies, reacts to rooms they have settled in and runs down the
 * timers. Skills are chosen by playingGhostId_, which the boss's spawn sets, so that message has
 * to come first. A body keeps its own state and hands changes on to its look when one is bound.
 * Hooks are tested before they are called, so an unset one just drops its part.
 */
#include "games/vuduvadido/kkr_ghosts.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/debug.hpp"
#include "games/vuduvadido/kkr_ghost_animator.hpp"

namespace Lumaville {

using lv::engine::Debug;

namespace {

// Compares text, not pointers, since id is a std::string. An id that matches none, the empty one
// included, gives false.
bool GhostIsOneOf(const std::string& id, std::initializer_list<const char*> ids) {
  return std::any_of(ids.begin(), ids.end(), [&id](const char* each) { return id == each; });
}

// Asset names follow from the id: "ghost_022" gives "ghost_022_SkeletonData" and
// "VFX_ghost_022_Aura". What is not assigned here keeps its default, and the manager's Effect()
// drops an empty effect name, so a ghost without an effect needs no special case there.
KKRGhostLook GhostLookOf(const std::string& id, bool boss) {
  KKRGhostLook look;
  look.ghostId = id;
  look.skeleton = id + "_SkeletonData";
  look.controller = id + "_Controller";
  look.auraEffect = "VFX_" + id + "_Aura";
  // Of the babies only the white lady's clone strikes with an effect of its own.
  if (boss || id == "ghost_024") look.attackEffect = "VFX_" + id + "_Attack";
  // Skill and farewell effects are read from the boss's template alone, so babies go without them.
  if (boss) {
    look.skillEffect = "VFX_" + id + "_Skill";
    look.sendToHeavenEffect = "VFX_Ghost_SendToHeaven";
    look.sendToHellEffect = "VFX_Ghost_SendToHell";
  }
  // The same two ids lead to DisguiseToPlayer in ExecuteGhostActiveSkillServerPushMsg; a ghost
  // added to one place has to be added to the other.
  look.disguiseAvatar = id == "ghost_010" || id == "ghost_029";
  // The second form's assets belong to the ghost whose skills run through TaneeActiveSkill;
  // transformEffect plays both when the form is taken and when it is dropped.
  if (id == "ghost_022") {
    look.transformSkeleton = id + "_Form2_SkeletonData";
    look.transformController = id + "_Form2_Controller";
    look.transformAttackEffect = "VFX_" + id + "_Form2_Attack";
    look.transformEffect = "VFX_" + id + "_Transform";
  }
  return look;
}

}  // namespace

// ---- the looks

const std::vector<KKRGhostLook>& KKRGhostLook::All() {
  // Built once, on the first call, and constant from then on. Of() hands out pointers into this
  // vector and the bodies keep them, so it must not grow or be reordered later.
  static const std::vector<KKRGhostLook> looks = [] {
    std::vector<KKRGhostLook> all;
    for (const char* boss : {"ghost_002", "ghost_003", "ghost_005", "ghost_010", "ghost_014", "ghost_022", "ghost_023",
                             "ghost_026", "ghost_027", "ghost_028", "ghost_029", "ghost_030"}) {
      all.push_back(GhostLookOf(boss, true));
    }
    for (const char* baby : {"ghost_001", "ghost_021", "ghost_024"}) all.push_back(GhostLookOf(baby, false));
    return all;
  }();
  return looks;
}

// Null for an id not in the list. A pointer found may be kept, since the list lives as long as the
// program.
const KKRGhostLook* KKRGhostLook::Of(std::string_view ghostId) {
  for (const KKRGhostLook& look : All()) {
    if (look.ghostId == ghostId) return &look;
  }
  return nullptr;
}

// ---- the body

const std::map<std::string, float, std::less<>>& KKRGhostCharacter::OverrideLocalPosition() {
  // The transparent std::less<> lets LookHeightOf search with a string_view without building a
  // std::string.
  static const std::map<std::string, float, std::less<>> heights{{"ghost_001", 0.0f}, {"ghost_023", 0.0f}, {"ghost_024", 0.0f}};
  return heights;
}

// A listed ghost stands at its own height and any other id at the default: "ghost_023" gives 0,
// while "ghost_022" and an unknown id give 0.5.
float KKRGhostCharacter::LookHeightOf(std::string_view avatarId) {
  const auto& heights = OverrideLocalPosition();
  const auto it = heights.find(avatarId);
  return it == heights.end() ? 0.5f : it->second;
}

// Brings the body to a fresh start at the given place: no room, no disguise, no animator
// parameters, first form, alive. The bound look is not replaced here; ClearDisguiseTemp passes the
// cleared skin and floor aura on to it if there is one.
void KKRGhostCharacter::Initialize(std::int32_t index, std::string avatarId, std::string pool, KKRPoint at) {
  index_ = index;
  // An empty id falls back to ghost_001, so the template search below has a name to look for.
  avatarId_ = avatarId.empty() ? std::string("ghost_001") : std::move(avatarId);
  // An unknown id is only warned about. The body then lives with a null template, which is why
  // code that reads lookTemplate_ tests it first.
  lookTemplate_ = KKRGhostLook::Of(avatarId_);
  if (lookTemplate_ == nullptr) Debug::LogWarning("No look template " + std::string(KKRGhostLook::AnimatorAvatarPath) + avatarId_);
  pool_ = std::move(pool);
  active_ = true;
  position_ = at;
  // With the target on the spot itself the first Follow finds no distance to cover, and the ghost
  // does not glide in from an earlier place.
  target_ = at;
  pendingRoom_.reset();
  settled_.reset();
  arriveRoomId_.clear();
  effectsShown_ = true;
  visible_ = true;
  aura_ = true;
  disguisedAs_.clear();
  ClearDisguiseTemp();
  bools_.clear();
  dead_ = false;
  isTransform = false;
  state = "roaming";
}

// Ends the disguise while the body still exists to tell its look; the manager erases the body
// right after this.
void KKRGhostCharacter::Dispose() {
  StopDisguise();
  active_ = false;
}

// Eases towards the target by a share of what is left, and returns whether the ghost is still
// moving after the step. With 2 units to go and t = 0.25 it moves 0.5, then 0.375 of the remaining
// 1.5, so short frames come close without arriving; hence the distances tested below.
bool KKRGhostCharacter::Follow(float deltaTime) {
  // The clamp keeps a long frame from overshooting: at t = 1 the ghost lands exactly on its
  // target.
  const float t = std::clamp(deltaTime * Damping, 0.0f, 1.0f);
  position_.x += (target_.x - position_.x) * t;
  position_.z += (target_.z - position_.z) * t;
  // A room counts as reached only when the ghost has come near its target, not when the message
  // arrives. pendingRoom_ may hold an empty string: there is then no room to tell, but the effects
  // hidden by ChangeOrSetRoom still come back.
  if (pendingRoom_ && Distance(position_, target_) <= SettleDistance) {
    effectsShown_ = true;
    // A new room is told once; settling again in the same room is no change.
    if (!pendingRoom_->empty() && *pendingRoom_ != arriveRoomId_) {
      arriveRoomId_ = *pendingRoom_;
      // Waits here for TakeSettledRoom, which lets the manager react after the step rather than
      // from inside it.
      settled_ = *pendingRoom_;
    }
    pendingRoom_.reset();
  }
  // Measured after the step, so the walk ends in the same frame in which the ghost gets close
  // enough.
  const bool moving = Distance(position_, target_) > MinMoveDistance;
  if (!IsBaby()) SetBool("Movement", moving);
  return moving;
}

// Decides left or right as seen across the turned floor. From (0, 0), a target at (1, 0) turns to
// x = 0.707, z = -0.707 and faces left; one at (-1, 0) turns to x = -0.707, z = 0.707 and does
// not.
void KKRGhostCharacter::SetLookAt(KKRPoint at) {
  const float dx = at.x - position_.x;
  const float dz = at.z - position_.z;
  // The direction turned 45° about the vertical axis (cos 45° = sin 45°, so that a direction along
  // a diagonal turns to an exact 0).
  constexpr float kHalfRoot2 = 0.70710678f;
  const float x = (dx + dz) * kHalfRoot2;
  const float z = (dz - dx) * kHalfRoot2;
  // Directions that turn exactly onto an axis are settled here. A target at (1, -1) gives x = 0
  // and z below 0, so left; the ghost's own place gives 0 and 0, also left. For (-1, 1) and (-1,
  // -1) neither branch holds and the facing stays as it was, which avoids a needless flip.
  if (x > 0 || (x == 0 && z <= 0)) {
    facingLeft_ = true;
  } else if (x < 0 && z != 0) {
    facingLeft_ = false;
  }
}

// Sends the body to a place and notes the room it will be in once there. arriveRoomId_ keeps the
// old room until Follow settles, and the effects stay hidden during the way. A ghost that keeps no
// room gets an empty pending one rather than none, as Follow needs a pending value to show the
// effects again.
void KKRGhostCharacter::ChangeOrSetRoom(KKRPoint at, std::string roomId) {
  target_ = at;
  effectsShown_ = false;
  // Only the boss and the white lady's clones keep a room.
  pendingRoom_ = !IsBaby() || avatarId_ == "ghost_024" ? std::move(roomId) : std::string();
}

// Hands over an arrival once: the exchange leaves nothing behind, so a second call before the next
// new room returns nullopt.
std::optional<std::string> KKRGhostCharacter::TakeSettledRoom() { return std::exchange(settled_, std::nullopt); }

// An empty result means no strike is shown, be it because the ghost plays no attack, has no
// template or has no effect in it. In the second form that form's effect goes first, with the
// ordinary one as fallback.
std::string KKRGhostCharacter::AttackEffect() const {
  if (!PlaysAttack() || lookTemplate_ == nullptr) return std::string();
  if (isTransform && !lookTemplate_->transformAttackEffect.empty()) return lookTemplate_->transformAttackEffect;
  return lookTemplate_->attackEffect;
}

// Puts on a player's name, icon and skin. The clearing at the start also drops the name colour and
// floor aura, so SetFloorAura and SetNameTextColor have to be called after this, as SetGhostSkin
// does.
void KKRGhostCharacter::Disguise(const std::string& userId, const std::string& displayName,
                                 std::shared_ptr<const AvatarData> skin, std::string popImage) {
  ClearDisguiseTemp();
  disguisedAs_ = userId;
  displayName_ = displayName;
  popImage_ = std::move(popImage);
  disguiseSkin_ = std::move(skin);
  // A null skin is allowed: the body then carries the player's name and id, while its look starts
  // no disguise.
  if (look != nullptr && disguiseSkin_ != nullptr) look->StartDisguise(*disguiseSkin_);
}

// Drops what the disguise brought with it but leaves disguisedAs_ to the callers: Disguise sets it
// next, StopDisguise has just cleared it.
void KKRGhostCharacter::ClearDisguiseTemp() {
  disguiseSkin_.reset();
  displayName_.clear();
  nameColour_.clear();
  popImage_.clear();
  floorAura_.clear();
  if (look == nullptr) return;
  look->ClearSkin();
  look->SetDisguiseFloorAura(std::string());
}

void KKRGhostCharacter::StopDisguise() {
  // Both sides are asked, because a look can still be showing a disguise when the body's id is
  // already empty. With neither there is nothing to undo, so repeated calls do no harm.
  if (disguisedAs_.empty() && (look == nullptr || !look->DisguiseShown())) return;
  if (look != nullptr) look->StopDisguise();
  disguisedAs_.clear();
  ClearDisguiseTemp();
}

void KKRGhostCharacter::SetFloorAura(std::string asset) {
  floorAura_ = std::move(asset);
  if (look != nullptr) look->SetDisguiseFloorAura(floorAura_);
}

// Empty text takes the colour away; text shorter than six characters, such as "fff", is ignored
// and the colour before it stays.
void KKRGhostCharacter::SetNameTextColor(const std::string& colour) {
  if (colour.empty()) {
    nameColour_.clear();
    return;
  }
  if (colour.size() < 6) return;
  nameColour_ = colour;
}

// The value is stored before the look is asked for, so GetBool answers for a body without a look
// too. "Movement" goes to the look as a number, 1 or 0, through a call of its own.
void KKRGhostCharacter::SetBool(const std::string& name, bool value) {
  bools_[name] = value;
  if (look == nullptr) return;
  if (name == "Movement") {
    look->SetMovementAnimationState(value ? 1 : 0);
  } else {
    look->SetBool(name, value);
  }
}

// The flag is kept on the body as well, since AttackEffect chooses by it whether or not a look is
// bound.
void KKRGhostCharacter::TransformToNewForm() {
  isTransform = true;
  if (look != nullptr) look->TransformToNewForm();
}

void KKRGhostCharacter::TransformToDefualtForm() {
  isTransform = false;
  if (look != nullptr) look->TransformToDefualtForm();
}

// Looks the name up with find, so a parameter never set reads as false and is not added to the
// map.
bool KKRGhostCharacter::GetBool(const std::string& name) const {
  const auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

// Marks the body dead but leaves it in place; the manager removes it later. Dropping both rooms
// takes the ghost out of the same-room and knocking tests, and keeps a glide under way from giving
// it a room at its end. The disguise ends before the death animation, so the ghost does not die in
// a player's look.
void KKRGhostCharacter::Dead(SendGhostOption option) {
  arriveRoomId_.clear();
  pendingRoom_.reset();
  StopDisguise();
  dead_ = true;
  if (look != nullptr) look->PlayDeadAnimation();
  state = option == SendGhostOption::SendToHeaven ? "gone to heaven" : option == SendGhostOption::SendToHell ? "gone to hell" : "gone";
}

// ---- the manager

const KKRGhostCharacter* KKRGhostManager::GhostBoss() const { return Ghost(kBossIndex); }

const KKRGhostCharacter* KKRGhostManager::Ghost(std::int32_t index) const {
  const auto it = ghosts_.find(index);
  return it == ghosts_.end() ? nullptr : &it->second;
}

// The pointer stays valid while other ghosts come and go, since map nodes do not move, and ends
// when this ghost is erased.
KKRGhostCharacter* KKRGhostManager::Find(std::int32_t index) {
  const auto it = ghosts_.find(index);
  return it == ghosts_.end() ? nullptr : &it->second;
}

// Without a name hook the user id itself stands in for the name.
std::string KKRGhostManager::NameOf(const std::string& userId) const {
  return hooks_.nameOf ? hooks_.nameOf(userId) : userId;
}

void KKRGhostManager::Line(std::string text) const {
  if (hooks_.line) hooks_.line(std::move(text));
}

// Refuses a taken index and leaves the ghost there untouched, so callers must stop on false before
// they fetch the body. A dead boss holds its index until its removal.
bool KKRGhostManager::SpawnGhost(std::int32_t index, const std::string& pool, const std::string& avatarId, KKRPoint at) {
  if (ghosts_.contains(index)) {
    Debug::LogWarning("A ghost is under index " + std::to_string(index) + " already: the spawn is refused");
    return false;
  }
  ghosts_[index].Initialize(index, avatarId, pool, at);
  return true;
}

void KKRGhostManager::DespawnGhostBoss() {
  const auto it = ghosts_.find(kBossIndex);
  if (it == ghosts_.end()) {
    Debug::LogWarning("No boss ghost to send away");
    return;
  }
  // Dispose comes before the erase, as it needs the body to end the disguise on the look.
  it->second.Dispose();
  ghosts_.erase(it);
}

void KKRGhostManager::DespawnGhostBaby(std::int32_t index) {
  // The boss's index is treated as not found, so this path cannot take the boss away by mistake.
  const auto it = index == kBossIndex ? ghosts_.end() : ghosts_.find(index);
  if (it == ghosts_.end()) {
    Debug::LogWarning("No baby ghost under index " + std::to_string(index));
    return;
  }
  Debug::Log("DespawnBabyGhost " + std::to_string(index));
  it->second.Dispose();
  ghosts_.erase(it);
}

void KKRGhostManager::Clear() {
  // Makes the serial of any look still being fetched stale, so SetGhostSkin will not put it on a
  // boss of the next round.
  ++disguiseSerial_;
  for (auto& [index, ghost] : ghosts_) ghost.Dispose();
  ghosts_.clear();
  nightmare_ = false;
  nightmareLeft_.reset();
  coolFilter_ = false;
  if (bool* slowing = SlowingFlag()) *slowing = false;
  shadows_.clear();
  pendingShadows_.reset();
  // The hook is told to stop only if the knocking was on; the flag is reset in either case.
  if (knocking_ && hooks_.doorKnock) hooks_.doorKnock(false);
  knocking_ = false;
}

// Goes through the map in index order, giving for instance "2 ghost_024 in no room roaming; 3
// ghost_021 in no room roaming (unseen)", and "none" when no ghost is there.
std::string KKRGhostManager::Describe() const {
  std::string text;
  for (const auto& [index, ghost] : ghosts_) {
    text += (text.empty() ? "" : "; ") + std::to_string(index) + " " + ghost.avatarId() + " in " +
            (ghost.arriveRoomId().empty() ? std::string("no room") : ghost.arriveRoomId()) + " " + ghost.state;
    if (!ghost.Visible()) text += " (unseen)";
    if (!ghost.disguisedAs().empty()) text += " (as " + ghost.displayName() + ")";
    if (ghost.isTransform) text += " (second form)";
  }
  return text.empty() ? std::string("none") : text;
}

// The message's posY is the floor's second axis, z in a KKRPoint. A ghost is spawned at the place
// and then sent to that same place with its room, so the first Update settles it at once, shows
// its effects and, for the boss, runs the room change with its knocking and slowing.
void KKRGhostManager::ExecuteSpawnGhostServerPushMsg(const GhostSpawnMessage& message, bool boss) {
  const KKRPoint at{static_cast<float>(message.posX), static_cast<float>(message.posY)};
  const std::string room = hooks_.roomAt ? hooks_.roomAt(at) : std::string();
  if (!boss) {
    if (!SpawnGhost(message.babyId, "VuduvAdido_GhostBaby", message.babyAvatarId, at)) return;
    // Heard by every player, wherever the baby comes.
    if (hooks_.sound) hooks_.sound(SfxEnum::babyGhostSpawn, std::string());
    KKRGhostCharacter& baby = ghosts_.at(message.babyId);
    baby.ChangeOrSetRoom(at, room);
    Line("A baby ghost " + baby.avatarId() + " appears");
    return;
  }
  // Without this test Initialize would turn the empty id into ghost_001 and put a baby's look in
  // the boss's place.
  if (message.bossId.empty()) {
    Debug::LogWarning("A boss spawn names no ghost");
    return;
  }
  playingGhostId_ = message.bossId;
  if (!SpawnGhost(kBossIndex, "VuduvAdido_GhostBoss", message.bossId, at)) return;
  KKRGhostCharacter& ghost = ghosts_.at(kBossIndex);
  // A reused body never starts in a player's look.
  if (GhostIsOneOf(playingGhostId_, {"ghost_010", "ghost_029"})) ghost.StopDisguise();
  ghost.ChangeOrSetRoom(at, room);
  Line("The boss ghost " + playingGhostId_ + " is in the house");
}

// Handles two kinds of move. With no player named the ghost roams: it faces its goal and takes
// that place's room. With one named it chases: it goes to the place in the message but faces the
// player, and no room is looked up.
void KKRGhostManager::ExecuteGhostMoveServerPushMsg(const GhostMoveMessage& message) {
  KKRGhostCharacter* ghost = Find(message.ghostId);
  if (ghost == nullptr) {
    Debug::LogWarning("VuduvAdido ghost move names no ghost: " + std::to_string(message.ghostId));
    return;
  }
  const KKRPoint at{static_cast<float>(message.posX), static_cast<float>(message.posY)};
  if (message.targetingPlayerId.empty()) {
    ghost->SetLookAt(at);
    ghost->ChangeOrSetRoom(at, hooks_.roomAt ? hooks_.roomAt(at) : std::string());
    if (ghost->state != "roaming") ghost->state = "roaming";
    return;
  }
  const std::optional<KKRPoint> chased = hooks_.placeOf ? hooks_.placeOf(message.targetingPlayerId) : std::nullopt;
  // A chased player whose place is unknown leaves the facing alone; the move itself still happens.
  if (chased) ghost->SetLookAt(*chased);
  ghost->MoveToPosition(at);
  const std::string state = "chasing " + NameOf(message.targetingPlayerId);
  // Moves of one chase repeat the same state text, so the line is told when the chase begins or
  // its target changes, not for each message.
  if (ghost->state != state) {
    ghost->state = state;
    Line(ghost->avatarId() + " chases " + NameOf(message.targetingPlayerId));
  }
}

// Only turns the ghost and tells of the attack. Statuses, the strike's effect and its sound follow
// with ExecuteGhostDealDamageServerPushMsg.
void KKRGhostManager::ExecuteGhostBeginAttackServerPushMsg(std::int32_t indexId, const std::string& playerId) {
  KKRGhostCharacter* ghost = Find(indexId);
  const std::optional<KKRPoint> place = hooks_.placeOf ? hooks_.placeOf(playerId) : std::nullopt;
  if (ghost == nullptr || !place) {
    Debug::LogWarning("VuduvAdido ghost attack names an unknown ghost or player: " + std::to_string(indexId) + ", " + playerId);
    return;
  }
  ghost->SetLookAt(*place);
  ghost->state = "attacking " + NameOf(playerId);
  Line(ghost->avatarId() + " attacks " + NameOf(playerId));
}

// Applies what this ghost's hit does first, then turns the ghost and shows the strike at the
// player's place. An unknown ghost or player stops it before anything changes.
void KKRGhostManager::ExecuteGhostDealDamageServerPushMsg(std::int32_t indexId, const std::string& playerId) {
  KKRGhostCharacter* ghost = Find(indexId);
  const std::optional<KKRPoint> place = hooks_.placeOf ? hooks_.placeOf(playerId) : std::nullopt;
  if (ghost == nullptr || !place) {
    Debug::LogWarning("VuduvAdido ghost hit names an unknown ghost or player: " + std::to_string(indexId) + ", " + playerId);
    return;
  }
  if (indexId != kBossIndex) {
    BabyGhostDealDamage(*ghost, playerId);
  } else {
    BossGhostDealDamage(*ghost, playerId);
  }
  ghost->SetLookAt(*place);
  // The strike's effect on the player, heard only in the ghost's room.
  const std::string effect = ghost->AttackEffect();
  // No effect means no sound either, so a ghost that plays no attack strikes silently, though its
  // status has been applied by now.
  if (effect.empty()) return;
  Effect(effect, *place, 0);
  // A ghost in no room is heard nowhere.
  if (hooks_.sound && !ghost->arriveRoomId().empty()) hooks_.sound(ghost->AttackSound(), ghost->arriveRoomId());
}

// Takes empty names so that callers can pass a template's field without testing it.
void KKRGhostManager::Effect(const std::string& effect, KKRPoint at, std::int32_t delayMs) const {
  if (!effect.empty() && hooks_.effect) hooks_.effect(effect, at, delayMs);
}

void KKRGhostManager::PlaySkillEffect() {
  const KKRGhostCharacter* boss = GhostBoss();
  if (boss == nullptr || boss->lookTemplate() == nullptr) return;
  Effect(boss->lookTemplate()->skillEffect, boss->position(), 300);
}

// The touch hook gives the status that belongs to this kind of baby, and the player hit is filled
// in as its target. Babies outside the two ids, such as ghost_024, lay no status with their hit.
void KKRGhostManager::BabyGhostDealDamage(const KKRGhostCharacter& baby, const std::string& playerId) {
  if (!hooks_.touchOf) return;
  std::optional<GhostActiveSkillMessage> touch = hooks_.touchOf(baby.avatarId());
  if (!touch) return;
  touch->targetId = playerId;
  if (GhostIsOneOf(baby.avatarId(), {"ghost_001", "ghost_021"})) AddReduceBuff(playerId, *touch);
}

void KKRGhostManager::BossGhostDealDamage(KKRGhostCharacter& boss, const std::string& playerId) {
  if (GhostIsOneOf(playingGhostId_, {"ghost_003", "ghost_027"})) {
    // Undoes the skill of these two ghosts, which hides mesh and aura: a hit brings them back into
    // sight.
    boss.SetActiveMeshRenderer(true);
    boss.PlayAuraEffect();
  } else if (playingGhostId_ == "ghost_014") {
    // The snow ghost's hit thaws a frozen player.
    EndStatus(playerId, "Freeze");
  }
}

// Returns whether a character took the status. The line is told even when none was found, whereas
// a record without a reduceId does nothing at all.
bool KKRGhostManager::AddReduceBuff(const std::string& userId, const GhostActiveSkillMessage& record) {
  if (record.reduceId.empty()) return false;
  KKRBuffController* buffs = hooks_.buffsOf ? hooks_.buffsOf(userId) : nullptr;
  if (buffs == nullptr) {
    Debug::LogWarning("VuduvAdido status " + record.reduceId + " for " + userId + " finds no character");
  } else {
    buffs->AddBuff(record.reduceId, record);
  }
  Line(NameOf(userId) + " suffers " + record.reduceId);
  return buffs != nullptr;
}

void KKRGhostManager::EndStatus(const std::string& userId, const std::string& statusId) {
  // What the player's character runs decides: a freeze that ran out or a player who went down
  // (his buffs ended) has nothing left to end.
  KKRBuffController* buffs = hooks_.buffsOf ? hooks_.buffsOf(userId) : nullptr;
  if (buffs == nullptr || !buffs->Has(statusId)) return;
  buffs->ClearBuff(statusId);
  Line(NameOf(userId) + " is free of " + statusId);
}

// The ghost in play decides what a cast does, not the skill id; ghost_022 is the exception and
// tells its skills apart in TaneeActiveSkill. A ghost in none of the branches only gets its line.
void KKRGhostManager::ExecuteGhostActiveSkillServerPushMsg(GhostActiveSkillMessage message) {
  KKRGhostCharacter* boss = Find(kBossIndex);
  const std::string on = message.targetId.empty() ? std::string() : " on " + NameOf(message.targetId);
  Line(playingGhostId_ + " casts " + message.skillId + on);
  const std::string& id = playingGhostId_;
  if (GhostIsOneOf(id, {"ghost_010", "ghost_029"})) {
    DisguiseToPlayer(message);
    PlaySkillEffect();
  } else if (GhostIsOneOf(id, {"ghost_005", "ghost_028"})) {
    // The old nightmare has to end first: StartNightmareMode returns at once while one runs, and
    // the new duration would be lost.
    StopNightmareMode();
    StartNightmareMode(message.duration);
    PlaySkillEffect();
  } else if (id == "ghost_014") {
    FreezePlayer(message);
    PlaySkillEffect();
  } else if (GhostIsOneOf(id, {"ghost_003", "ghost_027"})) {
    if (boss != nullptr) {
      boss->SetActiveMeshRenderer(false);
      boss->StopAuraEffect();
    }
    PlaySkillEffect();
  } else if (GhostIsOneOf(id, {"ghost_002", "ghost_026"})) {
    // A cast on somebody other than the local player still shows its effect but lays no status
    // here.
    if (!message.targetId.empty() && message.targetId == LocalId()) AddReduceBuff(message.targetId, message);
    PlaySkillEffect();
  } else if (id == "ghost_022") {
    TaneeActiveSkill(message);
  }
}

// Takes the message by value because it rewrites it: the server's amount is dropped and the status
// gets the name that the hit of ghost_014 later ends by.
void KKRGhostManager::FreezePlayer(GhostActiveSkillMessage message) {
  message.reduceAmount = 0;
  message.reduceId = "Freeze";
  if (!message.targetId.empty()) AddReduceBuff(message.targetId, message);
}

// Skill_017 starts the second form and its timer, skill_018 shakes the house, skill_019 charms;
// any other id does nothing.
void KKRGhostManager::TaneeActiveSkill(const GhostActiveSkillMessage& message) {
  if (message.skillId == "skill_017") {
    if (KKRGhostCharacter* boss = Find(kBossIndex)) {
      boss->TransformToNewForm();
      if (boss->lookTemplate() != nullptr) Effect(boss->lookTemplate()->transformEffect, boss->position(), 0);
      Line(playingGhostId_ + " takes its second form");
    }
    // Update counts this down and calls ReturnDefaultForm at its end. Another cast sets the time
    // anew instead of adding to it.
    evolutionLeft_ = message.duration;
  } else if (message.skillId == "skill_018") {
    Line("The house shakes");
    if (hooks_.shake) hooks_.shake(4, 0.17f);
    PlaySkillEffect();
  } else if (message.skillId == "skill_019") {
    TaneeCharmAllInRoom(message);
    PlaySkillEffect();
  }
}

// Lays "Charm" on the one player the message names, and only while the local player shares the
// boss's room.
void KKRGhostManager::TaneeCharmAllInRoom(GhostActiveSkillMessage message) {
  const std::string localRoom = hooks_.localRoomId ? hooks_.localRoomId() : std::string();
  if (!IsPlayerSameRoomWidthGhostBoss(localRoom)) return;
  message.reduceAmount = 0;
  message.reduceId = "Charm";
  if (message.targetId.empty()) return;
  AddReduceBuff(message.targetId, message);
}

// Starts a disguise whose look may arrive later. The serial taken here is the ticket of this
// disguise: a newer disguise, StopDisguise or Clear raises the count and makes the ticket void.
void KKRGhostManager::DisguiseToPlayer(const GhostActiveSkillMessage& message) {
  const std::uint64_t disguise = ++disguiseSerial_;
  // Runs from the cast, so time spent fetching the look counts towards the disguise. It must be
  // set before SetGhostSkin, which refuses a look when no disguise time is running.
  disguiseLeft_ = message.duration;
  const std::string& userId = message.targetId;
  if (userId.empty() || !HasBoss()) return;
  // A player whose character is here lends its look at once; another's comes from his account.
  std::shared_ptr<const AvatarData> skin = hooks_.avatarOf ? hooks_.avatarOf(userId) : nullptr;
  // With no way to fetch an account the disguise goes ahead even without a skin: the ghost then
  // gets the player's name and keeps its own body.
  if (skin != nullptr || !hooks_.fetchLook) {
    if (skin == nullptr) Debug::LogWarning("The disguise finds no avatar of " + userId + ": the ghost keeps its own skin");
    KKRDisguiseLook look;
    look.displayName = NameOf(userId);
    look.skin = std::move(skin);
    look.popIcon = hooks_.popIconOf ? hooks_.popIconOf(userId) : std::string();
    if (hooks_.skillLooksOf) {
      Hooks::SkillLooks skills = hooks_.skillLooksOf(userId);
      look.floorAura = std::move(skills.floorAura);
      look.nameColour = std::move(skills.nameColour);
    }
    SetGhostSkin(disguise, userId, look);
    return;
  }
  Debug::Log("The disguise asks the world for the account of " + userId);
  // The serial and the user id are captured as copies, because the message they come from may be
  // gone when the answer arrives.
  hooks_.fetchLook(userId, [this, disguise, userId](std::optional<KKRDisguiseLook> look) {
    if (!look) {
      Debug::LogWarning("The disguise finds no account of " + userId + ": the ghost keeps its own look");
      return;
    }
    SetGhostSkin(disguise, userId, *look);
  });
}

void KKRGhostManager::SetGhostSkin(std::uint64_t disguise, const std::string& userId, const KKRDisguiseLook& look) {
  KKRGhostCharacter* boss = Find(kBossIndex);
  // A look that came after its disguise ended, or after a newer one began, is not taken.
  if (disguise != disguiseSerial_ || !disguiseLeft_ || boss == nullptr || boss->IsDead()) {
    Debug::Log("The look of " + userId + " came after its disguise: not taken");
    return;
  }
  // Disguise clears colour and floor aura, so those two are set after it, and only when the player
  // has them.
  boss->Disguise(userId, look.displayName, look.skin, look.popIcon);
  if (!look.floorAura.empty()) boss->SetFloorAura(look.floorAura);
  if (!look.nameColour.empty()) boss->SetNameTextColor(look.nameColour);
  // The ghost's own aura stays off during the disguise; StopDisguise turns it on again.
  boss->StopAuraEffect();
  Line(playingGhostId_ + " looks like " + look.displayName);
}

// Raises the serial even without a boss, so a look still on its way is refused.
void KKRGhostManager::StopDisguise() {
  ++disguiseSerial_;
  KKRGhostCharacter* boss = Find(kBossIndex);
  if (boss == nullptr) return;
  // Read before the body's StopDisguise empties the id; a boss that wore no disguise then gets no
  // line.
  const bool disguised = !boss->disguisedAs().empty();
  boss->PlayAuraEffect();
  boss->StopDisguise();
  if (disguised) Line(playingGhostId_ + " drops its disguise");
}

void KKRGhostManager::ReturnDefaultForm() {
  if (KKRGhostCharacter* boss = Find(kBossIndex)) {
    boss->TransformToDefualtForm();
    if (boss->lookTemplate() != nullptr) Effect(boss->lookTemplate()->transformEffect, boss->position(), 0);
    Line(playingGhostId_ + " is back in its first form");
  }
}

// An empty room equals nothing here. Otherwise a boss on its way to its first room and a player in
// none would count as together.
bool KKRGhostManager::IsPlayerSameRoomWidthGhostBoss(const std::string& playerRoomId) const {
  const KKRGhostCharacter* boss = GhostBoss();
  return boss != nullptr && !playerRoomId.empty() && boss->arriveRoomId() == playerRoomId;
}

// A missing flag reads as not slowed.
bool KKRGhostManager::SlowingWithAura() const {
  const bool* slowing = SlowingFlag();
  return slowing != nullptr && *slowing;
}

// Works on the change, not on the state: the status is added when the local player and the boss
// come to share a room and ended when they no longer do. Repeated calls in between leave it alone,
// while the cool filter is set each time, with or without the flag.
void KKRGhostManager::SlowLocalPlayerInTheSameYukiRoom() {
  if (playingGhostId_ != "ghost_014") return;
  const std::string localRoom = hooks_.localRoomId ? hooks_.localRoomId() : std::string();
  const bool same = IsPlayerSameRoomWidthGhostBoss(localRoom);
  coolFilter_ = same;
  bool* slowing = SlowingFlag();
  if (slowing == nullptr) return;
  const std::string local = LocalId();
  if (same && !*slowing) {
    GhostActiveSkillMessage aura;
    aura.targetId = local;
    aura.reduceId = "FrozenAura";
    aura.duration = 10000;
    if (hooks_.touchOf) {
      // The aura's slow is the amount of the snow ghost's room skill.
      if (const std::optional<GhostActiveSkillMessage> slow = hooks_.touchOf("ghost_014")) aura.reduceAmount = slow->reduceAmount;
    }
    AddReduceBuff(local, aura);
    *slowing = true;
  } else if (!same && *slowing) {
    EndStatus(local, "FrozenAura");
    *slowing = false;
  }
}

// Touches the filter alone; the slowing status is left to SlowLocalPlayerInTheSameYukiRoom.
void KKRGhostManager::ShowCoolfitlerLocalPlayerInTheSamePrimaryRoom() {
  if (playingGhostId_ != "ghost_014") return;
  coolFilter_ = IsPlayerSameRoomWidthGhostBoss(hooks_.localRoomId ? hooks_.localRoomId() : std::string());
}

// Judges by the room being previewed, so the filter can show while the local player stands
// elsewhere.
void KKRGhostManager::ShowCoolfilterOtherPlayerInTheSamePreviewRoom(const std::string& previewRoomId) {
  if (playingGhostId_ != "ghost_014") return;
  coolFilter_ = IsPlayerSameRoomWidthGhostBoss(previewRoomId);
}

// Does not ask which ghost is in play, so it can be called at any boss's end. The filter goes
// first, as it may be on when the status is not.
void KKRGhostManager::ClearSlowYuki() {
  coolFilter_ = false;
  bool* slowing = SlowingFlag();
  if (slowing == nullptr || !*slowing) return;
  EndStatus(LocalId(), "FrozenAura");
  *slowing = false;
}

// By now Follow has stored the new room in the body, and both checks at the end read it from
// there. A dead boss gets no line, but the checks still run.
void KKRGhostManager::ExecuteOnGhostBossChangeRoom(const std::string& roomId) {
  if (const KKRGhostCharacter* boss = GhostBoss()) {
    if (!boss->IsDead()) Line(boss->avatarId() + " went to room " + roomId);
  }
  CheckActiveGhostNearySound();
  SlowLocalPlayerInTheSameYukiRoom();
}

void KKRGhostManager::CheckActiveGhostNearySound() {
  const KKRGhostCharacter* boss = GhostBoss();
  const std::string localRoom = hooks_.localRoomId ? hooks_.localRoomId() : std::string();
  // Without a boss in a room or a local player in one there is nothing to decide.
  if (boss == nullptr || boss->IsDead() || boss->arriveRoomId().empty() || localRoom.empty()) {
    // A boss gone or dead ends the knocking. If just a room is unknown, the boss's or the
    // player's, the knocking stays as it was until both are known.
    if (boss == nullptr || boss->IsDead()) {
      if (knocking_ && hooks_.doorKnock) hooks_.doorKnock(false);
      knocking_ = false;
    }
    return;
  }
  // Next door means near but not the same: a boss that steps from the neighbouring room into the
  // player's own stops knocking.
  const auto next = [this, &localRoom](const std::string& room) {
    return !room.empty() && room != localRoom && hooks_.isNearRoom && hooks_.isNearRoom(room, localRoom);
  };
  bool knock = next(boss->arriveRoomId());
  // A clone in a neighbouring room is enough for a knock, even when the boss itself is further
  // off.
  if (!knock && playingGhostId_ == "ghost_023") {
    for (const auto& [index, ghost] : ghosts_) {
      if (index != kBossIndex && ghost.avatarId() == "ghost_024" && next(ghost.arriveRoomId())) knock = true;
    }
  }
  // Leaves when nothing changed, so the line and the hook come once per start and once per stop.
  if (knock == knocking_) return;
  knocking_ = knock;
  Line(knock ? "A ghost knocks at the door" : "The knocking stops");
  if (hooks_.doorKnock) hooks_.doorKnock(knock);
}

// Does nothing while a nightmare runs; whoever wants a new duration calls StopNightmareMode first.
// The shadows of an earlier nightmare are dropped, and new ones come with their own message.
void KKRGhostManager::StartNightmareMode(float duration) {
  if (nightmare_) return;
  if (KKRGhostCharacter* boss = Find(kBossIndex)) boss->SetBool("NightmareMode", true);
  nightmare_ = true;
  nightmareLeft_ = duration;
  shadows_.clear();
  if (hooks_.generatorWorking) hooks_.generatorWorking(false);
  Line("Nightmare: the generator goes dark");
}

void KKRGhostManager::StopNightmareMode() {
  if (!nightmare_) return;
  nightmare_ = false;
  nightmareLeft_.reset();
  // The generator is set working again only if it is active. If it is not, the boss keeps
  // "NightmareMode" and ExecuteOnGeneratorStatusUpdate lowers it when the generator comes on.
  const bool generator = hooks_.generatorActive && hooks_.generatorActive();
  if (generator) {
    if (hooks_.generatorWorking) hooks_.generatorWorking(true);
    if (KKRGhostCharacter* boss = Find(kBossIndex)) boss->SetBool("NightmareMode", false);
  }
  Line("The nightmare ends");
}

void KKRGhostManager::ExecuteOnGeneratorStatusUpdate(bool isGeneratorActive) {
  // Updates are ignored during a nightmare, so a generator reported active cannot end the boss's
  // nightmare state before its time.
  if (!GhostIsOneOf(playingGhostId_, {"ghost_005", "ghost_028"}) || nightmare_) return;
  if (KKRGhostCharacter* boss = Find(kBossIndex)) boss->SetBool("NightmareMode", !isGeneratorActive);
}

// The list replaces the one before it, so an empty one removes all shadows. If several come before
// the boss, the latest is kept, and Update applies it when the boss is there.
void KKRGhostManager::ExecuteShadowForDarksideServerPushMsg(const std::vector<DarkSideGirlShadowsMessage>& shadows) {
  if (!HasBoss()) {
    // Applied once the boss is there.
    pendingShadows_ = shadows;
    return;
  }
  shadows_.clear();
  for (const DarkSideGirlShadowsMessage& shadow : shadows)
    shadows_.push_back(KKRPoint{static_cast<float>(shadow.x), static_cast<float>(shadow.y)});
  Line("Shadows: " + std::to_string(shadows_.size()));
}

// Shows the boss's end and starts its removal; the dead body stays in the map until the timer in
// Update runs out.
void KKRGhostManager::ExecuteDespawnGhostBossServerPushMsg(const UnspawnGhostBossMessage& message) {
  Line(message.type == SendGhostOption::SendToHeaven ? "The boss is sent to heaven"
       : message.type == SendGhostOption::SendToHell ? "The boss is sent to hell"
                                                      : "The boss is gone");
  if (KKRGhostCharacter* boss = Find(kBossIndex)) {
    const KKRPoint at = boss->position();
    boss->Dead(message.type);
    if (const KKRGhostLook* look = boss->lookTemplate()) {
      Effect(message.type == SendGhostOption::SendToHeaven ? look->sendToHeavenEffect
             : message.type == SendGhostOption::SendToHell ? look->sendToHellEffect
                                                           : std::string(),
             at, 0);
    }
    // The body goes after its death shows.
    bossRemovalLeft_ = kBossRemovalSeconds;
  }
  // These follow Dead on purpose: CheckActiveGhostNearySound stops the knocking because it finds
  // the boss dead, and would take it for a living one if called earlier.
  ClearSlowYuki();
  StopNightmareMode();
  CheckActiveGhostNearySound();
}

void KKRGhostManager::ExecuteDespawnBabyGhostServerPushMsg(std::int32_t ghostIndex) {
  // Tested here as well as in DespawnGhostBaby, so that "A baby ghost leaves" is not told when
  // none did.
  if (!ghosts_.contains(ghostIndex) || ghostIndex == kBossIndex) {
    Debug::LogWarning("VuduvAdido baby despawn names no baby ghost: " + std::to_string(ghostIndex));
    return;
  }
  DespawnGhostBaby(ghostIndex);
  Line("A baby ghost leaves");
}

// One frame: the bodies move and settle, then waiting shadows are applied, then the timers run, so
// a room reached in this frame is dealt with before a disguise or a boss ends in it.
void KKRGhostManager::Update(float deltaTime) {
  // Nothing called in this loop may add or erase a ghost, as that could invalidate the iteration;
  // the boss's removal waits until after it.
  for (auto& [index, ghost] : ghosts_) {
    ghost.Follow(deltaTime);
    if (index == kBossIndex) {
      if (const std::optional<std::string> room = ghost.TakeSettledRoom()) ExecuteOnGhostBossChangeRoom(*room);
    } else if (ghost.TakeSettledRoom() && ghost.avatarId() == "ghost_024") {
      // A clone of the white lady knocks as the boss does.
      CheckActiveGhostNearySound();
    }
  }
  // The exchange empties pendingShadows_ before the call, and the list it returns lives until the
  // call is over.
  if (pendingShadows_ && HasBoss()) ExecuteShadowForDarksideServerPushMsg(*std::exchange(pendingShadows_, std::nullopt));
  // Counts one timer down and returns true in the single frame in which it runs out. From 0.05
  // with frames of 0.02 it goes 0.03, 0.01, -0.01: the third call resets it and returns true, and
  // later calls find it unset and return false.
  const auto run = [deltaTime](std::optional<float>& left) {
    if (!left) return false;
    *left -= deltaTime;
    if (*left > 0) return false;
    left.reset();
    return true;
  };
  if (run(disguiseLeft_)) StopDisguise();
  if (run(evolutionLeft_)) ReturnDefaultForm();
  if (run(nightmareLeft_)) StopNightmareMode();
  if (run(bossRemovalLeft_)) {
    // The body may have gone by another way during the wait, so presence and death are asked
    // again; a living boss is not removed.
    if (HasBoss() && GhostBoss()->IsDead()) DespawnGhostBoss();
  }
}

}  // namespace Lumaville
