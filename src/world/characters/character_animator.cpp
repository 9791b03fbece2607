/*
 * Turns requests about a character's look and motion into calls on one AvatarManager.
 * CharacterAnimator owns two helpers, and Init hands both of them the same manager and character;
 * until then they hold null pointers and test for that. A look travels from the character's avatar
 * data through ApplyAsync to the manager, and the avatar is shown once the build has finished.
 * Looping clips come in front and back halves chosen by facing, which CharacterAnimationControl
 * stores and Flip also copies into the character's move controller. An action requested during a
 * walk to a point is stored and played by the next Stop.
 */
#include "world/characters/character_animator.hpp"

#include <exception>
#include <utility>

#include "avatar/helpers/avatar_util.hpp"
#include "avatar/build/avatar_skin_load_controller.hpp"
#include "avatar/view/avatar_manager.hpp"
#include "data/career_records.hpp"
#include "data/default_animation.hpp"
#include "data/game_database.hpp"
#include "data/player_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/tasks.hpp"
#include "engine/transform.hpp"
#include "player/player_data.hpp"
#include "player/player_records.hpp"
#include "social/chat/chat_panel.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "world/characters/character.hpp"
#include "world/characters/character_control.hpp"
#include "world/characters/character_state_receiver.hpp"
#include "world/characters/interactable_object_by_condition.hpp"
#include "world/areas/area_data.hpp"
#include "world/world_town.hpp"
#include "town/world_doors.hpp"

namespace Lumaville {

using ::Orvenic::Hollowmere::Avatar::AvatarPlayerController;

namespace {

// Gives the first part of a skin key. GetAndApplyAvatarDataAsync joins it to the user id with an
// underscore, so the type player and the user id u1 give player_u1; that text is compared whole
// with the manager's current skin id.
const char* SkinTypeName(::Orvenic::Hollowmere::Avatar::SkinType type) {
  using ::Orvenic::Hollowmere::Avatar::SkinType;
  switch (type) {
    case SkinType::player: return "player";
    case SkinType::iconPlayer: return "iconPlayer";
    case SkinType::iconPartAvatar: return "iconPartAvatar";
    case SkinType::iconChat: return "iconChat";
    case SkinType::characterData: return "characterData";
    case SkinType::playerGrayscale: return "playerGrayscale";
  }
  return "";
}

}  // namespace

// ---- CharacterAnimationControl

void CharacterAnimationControl::Init(AvatarManager* avatarManager, Character* playerCharacter) {
  // Both pointers are borrowed and may be null, so the methods of this class test them before each
  // use.
  avatarManager_ = avatarManager;
  playerCharacter_ = playerCharacter;
}

// Only the half of the clip follows the facing passed in. The stored facing stays as it was, so a
// caller that also wants the character to turn uses SetAnimationDirection.
void CharacterAnimationControl::PlayWalkingAnimation(const std::string& animationId, FacingDirection facing) {
  PlayLoopAnimation(animationId, MoveAnimationData::IsFront(facing), eAnimationOffsetTarget::Default, false, false);
}

void CharacterAnimationControl::SetDirection(FacingDirection facing) {
  if (animator_) animator_->SetCharacterAnimationState(CharacterAnimationState::Normal);
  Flip(facing);
}

// Starts the clip and then turns, so that one call leaves the clip's half, the stored facing and
// the animator's state in agreement.
void CharacterAnimationControl::SetAnimationDirection(const std::string& animationId, FacingDirection facing) {
  PlayWalkingAnimation(animationId, facing);
  SetDirection(facing);
}

void CharacterAnimationControl::Flip(FacingDirection facing) {
  if (playerCharacter_) {
    // The move controller keeps its own copy of the facing. Writing it here keeps the two copies
    // equal, even while no avatar manager is bound.
    if (CharacterControl* control = playerCharacter_->Control()) control->characterMoveController.CurrentFaceDirection = facing;
  }
  facingDirection_ = facing;
  if (avatarManager_) avatarManager_->Flip(facing);
}

void CharacterAnimationControl::PlayLoopAnimation(const std::string& animationId, bool isFront,
                                                  eAnimationOffsetTarget offsetTarget, bool isResetPose,
                                                  bool isActionAnimation) {
  // Without a manager the request is dropped, not remembered; it has to be made again after Init.
  if (avatarManager_) avatarManager_->PlayLoopAnimationWithOffset(animationId, isFront, offsetTarget, isResetPose, isActionAnimation);
}

std::pair<std::string, bool> CharacterAnimationControl::GetCorrespondentAnimationWithFacingDir(const std::string& front,
                                                                                             const std::string& back,
                                                                                             FacingDirection facing) {
  switch (facing) {
    case FacingDirection::ForwardRight:
    case FacingDirection::ForwardLeft:
      return {front, true};
    case FacingDirection::BackwardLeft:
    case FacingDirection::BackwardRight:
      return {back, false};
  }
  return {std::string(), false};
}

// Chooses by the stored facing, so a caller that wants a new direction must turn the character
// first. With front id a and back id b, a character facing BackwardLeft gets b with isFront false.
// The pose is reset here, unlike in the walk and idle loops.
void CharacterAnimationControl::PlayLoopAnimationFacing(const std::string& front, const std::string& back,
                                                        eAnimationOffsetTarget offsetTarget) {
  const auto [id, isFront] = GetCorrespondentAnimationWithFacingDir(front, back, facingDirection_);
  PlayLoopAnimation(id, isFront, offsetTarget, true, false);
}

void CharacterAnimationControl::PlayExecuteAnimation(const std::string& animationId) {
  CharacterControl* control = playerCharacter_ ? playerCharacter_->Control() : nullptr;
  // The action's loop would replace the walk clip while the character is still moving, so only its
  // id is kept. A second request during the same walk overwrites the first, and Stop plays the
  // later one. Without a control there is no walk to wait for and the action starts at once.
  if (control && control->IsMoveToPosition()) {
    waitingExecuteAnimationId_ = animationId;
    return;
  }
  PlayLoopAnimation(animationId, true, eAnimationOffsetTarget::Skipped, false, true);
}

void CharacterAnimationControl::Stop(lv::engine::Vector3 position) {
  // A waiting action takes the place of idle: the idle clip and the emotion layer are left alone
  // for this call.
  if (!waitingExecuteAnimationId_.empty()) {
    ExecuteWaitingAnimation(position);
    return;
  }
  const std::string idle = GetIdleAnimation();
  switch (facingDirection_) {
    case FacingDirection::ForwardRight:
    case FacingDirection::ForwardLeft:
      PlayLoopAnimation(idle, true, eAnimationOffsetTarget::Default, false, false);
      SetEmoSortLayer(true);
      break;
    case FacingDirection::BackwardLeft:
    case FacingDirection::BackwardRight:
      SetEmoSortLayer(false);
      PlayLoopAnimation(idle, false, eAnimationOffsetTarget::Default, false, false);
      break;
  }
  // The facing has not changed here, but SetFacingDirection may have written the stored value
  // alone. Flipping to it brings the move controller and the avatar into line.
  Flip(facingDirection_);
}

void CharacterAnimationControl::ExecuteWaitingAnimation(lv::engine::Vector3 position) {
  PlayLoopAnimation(waitingExecuteAnimationId_, true, eAnimationOffsetTarget::Skipped, false, false);
  // Cleared only after the id has been played; clearing it lets the next Stop return to idle
  // instead of repeating the action.
  waitingExecuteAnimationId_.clear();
  CharacterControl* control = playerCharacter_ ? playerCharacter_->Control() : nullptr;
  BaseInteractableObject* target = control ? control->CurrentTarget() : nullptr;
  // The target is the one the control reports at this moment. A null target, or one of another
  // type, leaves the facing as it was.
  if (auto* spot = dynamic_cast<InteractableObjectByCondition*>(target)) {
    // The direction runs from the given position to the spot, so the position must be the place
    // where the character came to rest.
    const FacingDirection facing = spot->GetDirectionToSpot(position, spot->transform()->position());
    facingDirection_ = facing;
    Flip(facing);
  }
}

std::string CharacterAnimationControl::GetIdleAnimation() const {
  CharacterControl* control = playerCharacter_ ? playerCharacter_->Control() : nullptr;
  // Without a control there is no move data for this character, so the default idle for the stored
  // facing stands in. Otherwise the id comes from the control's data, which MoveToPosition can
  // replace.
  if (!control) return MoveAnimationData::GetDefaultIdle(facingDirection_);
  return control->GetMoveAnimationData().GetIdleAnimation(facingDirection_);
}

void CharacterAnimationControl::PlayWorkAnimtion(const WorkAnimationData& work) {
  // The turn also changes the stored facing, so a Stop after the work picks the front idle unless
  // something turns the character in between.
  Flip(FacingDirection::ForwardLeft);
  if (avatarManager_) avatarManager_->PlayWorkAnimation(work, false, eAnimationOffsetTarget::WorkingInWorld);
}

void CharacterAnimationControl::PlayOneTimeAnimation(const std::string& animationName, std::function<void()> onFinish,
                                                     bool isResetPose) {
  // The callback is moved into the manager. With no manager it is dropped without being called.
  if (avatarManager_) avatarManager_->PlayOneTimeAnimation(animationName, std::move(onFinish), isResetPose);
}

void CharacterAnimationControl::SetEmoSortLayer(bool isFront) {
  if (avatarManager_) avatarManager_->SetEmoSortLayer(isFront);
}

void CharacterAnimationControl::PlayLoopFaceEmotion(const std::string& animationName, bool isLoop, float time) {
  if (avatarManager_) avatarManager_->PlayFaceEmotion(animationName, isLoop, time);
}

// ---- CharacterAvatarSkinControl

void CharacterAvatarSkinControl::Init(CharacterAnimator* mono, Character* playerCharacter, AvatarManager* avatarManager) {
  // A non-null mono is what Bound reports, so this call also ends the binding on demand in
  // CharacterAnimator's apply methods.
  mono_ = mono;
  playerCharacter_ = playerCharacter;
  avatarManager_ = avatarManager;
}

void CharacterAvatarSkinControl::ApplyAvatar(bool ignoreOnsenMode) {
  // Both tasks are detached with Forget, so this returns without waiting for the skin and the code
  // after it can't assume that the look is on.
  if (ignoreOnsenMode || !AreaConfig::IsOnsenMode) {
    GetAndApplyAvatarDataAsync().Forget();
  } else {
    ApplyOnsenSkin().Forget();
  }
}

lv::engine::Task<void> CharacterAvatarSkinControl::GetAndApplyAvatarDataAsync() {
  co_await lv::engine::SwitchToMainThread();
  // Read after the switch, so the look is the one the character has when the main thread
  // continues. A null look ends the task and leaves the visible avatar untouched.
  std::shared_ptr<const AvatarData> look = playerCharacter_ ? playerCharacter_->GetAvatarData() : nullptr;
  if (!look) co_return;
  // The built skin's key is never recorded (every apply rebuilds), so this holds only when a caller
  // recorded it: the local player's own look is then only posed again.
  if (avatarManager_ && playerCharacter_->IsSelf() && !isOnsenSkin_) {
    const std::string key = std::string(SkinTypeName(avatarManager_->skinType)) + "_" + playerCharacter_->UserId;
    if (avatarManager_->CurrentSkinId() == key) {
      avatarManager_->ResetSpinePose();
      // This path never reaches OnApplySkinComplete, so it has to fade the loading screen out
      // itself.
      SceneNavigator::FadeOutLoadingAndShowUI();
      co_return;
    }
  }
  // From here the ordinary look counts as the current one, which opens the shortcut above to later
  // calls. The avatar is hidden so that the old skin isn't seen during the build.
  isOnsenSkin_ = false;
  SetActiveAvatarGraphic(false);
  ApplyAvatarDataNewSkin(*look, nullptr);
}

lv::engine::Task<void> CharacterAvatarSkinControl::ApplyOnsenSkin() {
  // Set before the switch and the build, so IsOnsenSkin already answers true while the outfit is
  // being made.
  isOnsenSkin_ = true;
  std::shared_ptr<const AvatarData> look = playerCharacter_ ? playerCharacter_->GetAvatarData() : nullptr;
  AvatarData onsen;
  if (look) {
    // The costumes of the look are left out on purpose of the outfit below, which supplies its
    // own. Without a look, default-constructed data is dressed instead.
    onsen.info = look->info;
    onsen.appearances = look->appearances;
    onsen.skin = look->skin;
  }
  // The outfit is chosen by the gender copied above, so the copy has to come first. A null outfit
  // leaves the costumes unset.
  if (const AvatarData* outfit = WorldTown::Database().PlayerDataContainer().GetOnsenDataByGender(onsen.info.gender)) {
    for (const auto& [subtype, itemId] : outfit->costumes) onsen.costumes.Set(subtype, itemId);
  }
  co_await lv::engine::SwitchToMainThread();
  SetActiveAvatarGraphic(false);
  ApplyAvatarDataNewSkin(onsen, nullptr);
}

void CharacterAvatarSkinControl::ApplyAvatarDataNewSkin(const AvatarData& avatarData, std::function<void()> onComplete) {
  // The loader must exist before the build is queued on it.
  (void)::Orvenic::Hollowmere::Avatar::AvatarSkinLoadController::Instance();
  // ApplyAsync takes the data by value, so the caller's object may go away during the build. The
  // Ref lets the task notice that the animator has gone.
  ApplyAsync(this, avatarData, true, std::move(onComplete), lv::engine::Ref<CharacterAnimator>(mono_)).Forget();
}

// Passes false for newSkin, so completion only shows the avatar again: the loading screen, the
// chat boxes and the avatar queue are not touched.
void CharacterAvatarSkinControl::ApplyExistOrNewSkin(const AvatarData& avatarData, std::function<void()> onComplete) {
  SetActiveAvatarGraphic(false);
  ApplyAsync(this, avatarData, false, std::move(onComplete), lv::engine::Ref<CharacterAnimator>(mono_)).Forget();
}

lv::engine::Task<void> CharacterAvatarSkinControl::ApplyAsync(CharacterAvatarSkinControl* self, AvatarData avatarData,
                                                              bool newSkin, std::function<void()> onComplete,
                                                              lv::engine::Ref<CharacterAnimator> host) {
  // The skin control belongs to the animator, so self may be used only while host is set; that is
  // why the method is static and tests host again after the wait. When host is gone, onComplete is
  // not called.
  if (!host) co_return;
  // Recorded before the build, so CurrentAvatarData already reports the requested look while its
  // skin is still being made.
  host->appliedAvatarData_ = avatarData;
  // With no manager there is nothing to build, yet the completion steps and onComplete below still
  // run.
  if (host->avatarManager) {
    lv::engine::Ref<AvatarManager> manager = host->avatarManager;
    co_await manager->ApplyAvatarDataAsync(avatarData);
    // The character went while its skin was built: nothing is left to show.
    if (!host) co_return;
  }
  if (newSkin) {
    self->OnApplySkinComplete();
  } else {
    self->SetActiveAvatarGraphic(true);
  }
  if (onComplete) onComplete();
}

void CharacterAvatarSkinControl::OnApplySkinComplete() {
  // Only the local player's own avatar ends the loading screen; another character that finishes
  // first leaves it up.
  if (playerCharacter_ && playerCharacter_->IsSelf()) SceneNavigator::FadeOutLoadingAndShowUI();
  if (MainSceneDoors* doors = WorldTown::MainScene()) {
    if (ChatPanel* chat = doors->ChatPanelOf()) chat->UpdateAllChatBoxes();
  }
  if (AvatarPlayerController* queue = AvatarPlayerController::GetExitInstance()) queue->OnCustomizeAvatarQueueComplete();
  // Shown last, after the chat boxes and the queue have been told.
  SetActiveAvatarGraphic(true);
}

void CharacterAvatarSkinControl::SetActiveAvatarGraphic(bool isActive) {
  // Written even when no manager is bound, so IsAvatarShown gives the last request made through a
  // bound control.
  if (mono_) mono_->avatarShown_ = isActive;
  if (avatarManager_) avatarManager_->SetVisible(isActive);
}

const std::optional<AvatarData>& CharacterAvatarSkinControl::CurrentAvatarData() const {
  // The method returns a reference, so the empty case needs an object that outlives the call.
  static const std::optional<AvatarData> none;
  return mono_ ? mono_->appliedAvatarData_ : none;
}

// ---- CharacterAnimator

CharacterAnimator::CharacterAnimator()
    : avatarSkinControl_(std::make_unique<CharacterAvatarSkinControl>()),
      avatarAnimationControl_(std::make_unique<CharacterAnimationControl>()) {
  // Set here and not in Init, so the control can write the animator's state before a character is
  // bound.
  avatarAnimationControl_->SetAnimator(this);
}

// The helpers are members, so they still exist while EndLifetime runs and are destroyed after it.
CharacterAnimator::~CharacterAnimator() { EndLifetime(); }

void CharacterAnimator::SetCharacterActionState() {
  if (CharacterControl* control = playerCharacter_ != nullptr ? playerCharacter_->Control() : nullptr) {
    control->SetAnimationStateToActionState();
  }
}

lv::engine::Task<void> CharacterAnimator::Init(Character* playerCharacter) {
  // Compares with the previous owner, so it must come before playerCharacter_ is overwritten. The
  // test of the old owner comes first, which keeps a null argument from being dereferenced.
  // Binding the local player's character twice keeps the customizer; going from one character to
  // another initialises it again.
  const bool keepsCustomizer = playerCharacter_ && playerCharacter_ == playerCharacter && playerCharacter->IsSelf();
  if (!keepsCustomizer && avatarManager) avatarManager->InitAvatarCustomizer();
  playerCharacter_ = playerCharacter;
  if (playerCharacter_) playerCharacter_->SetNameText();
  InitAvatarAndCostumeVfx();
  // Needs the helpers bound by the call above, because the skin control reads the look through its
  // own character pointer.
  avatarSkinControl_->ApplyAvatar(IgnoreOnsenMode);
  ApplyPlayerVfxFromSkill();
  co_return;
}

void CharacterAnimator::InitAvatarAndCostumeVfx() {
  // Takes raw pointers from avatarManager as it is now. If the manager is replaced, the helpers
  // keep the old one until this runs again.
  avatarSkinControl_->Init(this, playerCharacter_, avatarManager.Get());
  avatarAnimationControl_->Init(avatarManager.Get(), playerCharacter_);
}

void CharacterAnimator::ApplyPlayerVfxFromSkill() {
  if (!playerCharacter_) return;
  if (WorldDoors* doors = WorldTown::Door<WorldDoors>()) doors->ApplySkillLooks(*playerCharacter_);
}

void CharacterAnimator::HideAvatarGraphic() { avatarSkinControl_->SetActiveAvatarGraphic(false); }

void CharacterAnimator::ReleaseAvatar(bool fully) {
  ResetSpinePose();
  HideAvatarGraphic();
  if (AvatarManager* manager = avatarManager.Get()) {
    if (fully) {
      manager->Clear();
    } else {
      manager->RemoveRefCurrentSkin();
    }
    manager->SetEmptyAnimation();
  }
  // After a partial release the look stays recorded, so CurrentAvatarData still reports it
  // although the avatar is hidden.
  if (fully) appliedAvatarData_.reset();
}

void CharacterAnimator::ShowAvatarGraphic() { avatarSkinControl_->SetActiveAvatarGraphic(true); }

void CharacterAnimator::ApplyAvatarDataNewSkin(const AvatarData& avatarData, std::function<void()> onComplete) {
  // A look may be applied before Init has run, so the control is bound on demand. The owner can
  // still be null here, and the completion step allows for that.
  if (!avatarSkinControl_->Bound()) avatarSkinControl_->Init(this, playerCharacter_, avatarManager.Get());
  avatarSkinControl_->ApplyAvatarDataNewSkin(avatarData, std::move(onComplete));
}

void CharacterAnimator::ApplyExistOrNewSkin(const AvatarData& avatarData, std::function<void()> onComplete) {
  if (!avatarSkinControl_->Bound()) avatarSkinControl_->Init(this, playerCharacter_, avatarManager.Get());
  avatarSkinControl_->ApplyExistOrNewSkin(avatarData, std::move(onComplete));
}

void CharacterAnimator::SetAnimationDirection(const std::string& animationId, FacingDirection facing) {
  avatarAnimationControl_->SetAnimationDirection(animationId, facing);
}

void CharacterAnimator::SetDirection(FacingDirection facing) {
  characterAnimationState_ = CharacterAnimationState::Normal;
  Flip(facing);
}

void CharacterAnimator::Flip(FacingDirection facing) { avatarAnimationControl_->Flip(facing); }

// Writes only the stored value; the avatar does not turn until a later Flip.
void CharacterAnimator::SetFacingDirection(FacingDirection facing) { avatarAnimationControl_->SetFacingDirection(facing); }

FacingDirection CharacterAnimator::GetFacingDirection() const { return avatarAnimationControl_->GetFacingDirection(); }

void CharacterAnimator::ForceRotateToForward() {
  const FacingDirection facing = avatarAnimationControl_->GetFacingDirection();
  // Both back facings end in ForwardLeft, so BackwardRight changes side as well. Front facings are
  // left alone.
  if (facing == FacingDirection::BackwardLeft || facing == FacingDirection::BackwardRight) Flip(FacingDirection::ForwardLeft);
}

void CharacterAnimator::PlayOneTimeAnimation(const std::string& animationName, std::function<void()> onFinish,
                                             bool isResetPose) {
  if (avatarManager) avatarManager->PlayOneTimeAnimation(animationName, std::move(onFinish), isResetPose);
}

void CharacterAnimator::PlayLoopFaceEmotion(const std::string& animationName, bool isLoop, float time) {
  if (avatarManager) avatarManager->PlayFaceEmotion(animationName, isLoop, time);
}

void CharacterAnimator::SetEmoSortLayer(bool isFront) {
  if (avatarManager) avatarManager->SetEmoSortLayer(isFront);
}

// Goes to the manager without the animation control, so the waiting action and the stored facing
// are untouched and it works before the helpers are bound.
void CharacterAnimator::PlayLoopAnimation(const std::string& animationId, bool isFront, eAnimationOffsetTarget offsetTarget,
                                          bool isResetPose, bool isActionAnimation) {
  if (avatarManager) avatarManager->PlayLoopAnimationWithOffset(animationId, isFront, offsetTarget, isResetPose, isActionAnimation);
}

void CharacterAnimator::PlayLoopAnimationFacing(const std::string& animationIdFront, const std::string& animationIdBack,
                                                eAnimationOffsetTarget offsetTarget) {
  avatarAnimationControl_->PlayLoopAnimationFacing(animationIdFront, animationIdBack, offsetTarget);
}

void CharacterAnimator::PlayExecuteAnimation(const std::string& animationId) {
  avatarAnimationControl_->PlayExecuteAnimation(animationId);
}

void CharacterAnimator::Stop() { avatarAnimationControl_->Stop(transform()->position()); }

void CharacterAnimator::PlayWorkAnimation(const WorkAnimationData& work) { avatarAnimationControl_->PlayWorkAnimtion(work); }

void CharacterAnimator::ResetSpinePose() {
  if (avatarManager) avatarManager->ResetSpinePose();
}

void CharacterAnimator::SetAnimationSpeed(float speed) {
  if (avatarManager) avatarManager->SetAnimationSpeed(speed);
}

// Multiplies the current scale, so calls build on each other: from 1, a factor of 2 gives 2, a
// second one gives 4, and 0.5 then brings it back to 2.
void CharacterAnimator::SetScaleAvatar(float scale) {
  const lv::engine::Vector3 s = transform()->localScale();
  transform()->SetLocalScale({s.x * scale, s.y * scale, s.z * scale});
}

std::string CharacterAnimator::GetCurrentAnimation() const {
  return avatarManager ? avatarManager->CurrentAnimationName() : std::string();
}

std::optional<WorkAnimationData> CharacterAnimator::GetCurrentWorkAnimation() const {
  if (!avatarManager) return std::nullopt;
  return avatarManager->CurrentWorkAnimation();
}

void CharacterAnimator::SetLocalPosition(lv::engine::Vector3 pos) { transform()->SetLocalPosition(pos); }

lv::engine::Vector3 CharacterAnimator::GetLocalPosition() const { return transform()->localPosition(); }

void CharacterAnimator::TrySetActive(bool isActive) {
  if (gameObject()->activeSelf() != isActive) gameObject()->SetActive(isActive);
}

}  // namespace Lumaville
