/*
 * Drives an NPC's look, its idle, action, emotion and bubble loops, its quest icon and its dialog.
 * InitFuniture and InitPropNpc store the id and run Init, which loads the content, picks an avatar
 * or a flat picture and starts the loops. What is to be shown is recorded in view_, and animations
 * also go to the animator when there is one. Two flags pause the action and emotion loops without
 * ending them, while StopLoops ends all three loops. Quest updates and the dialog come from
 * outside and work on the state that Init has set up.
 */
#include "world/npc_character.hpp"

#include "world/level/level_controller.hpp"
#include "world/level/level_room.hpp"

#include <sstream>
#include <utility>

#include "avatar/view/avatar_manager.hpp"
#include "content/in_game_color_const.hpp"
#include "core/time_utils.hpp"
#include "engine/transform.hpp"
#include "data/character_spine_data.hpp"
#include "data/default_animation.hpp"
#include "data/game_database.hpp"
#include "world/level/level_controller.hpp"
#include "data/npc_data_container.hpp"
#include "data/records/npc_records.hpp"
#include "engine/debug.hpp"
#include "engine/random.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "world/characters/character_animator.hpp"
#include "town/dialog_quests.hpp"
#include "town/world_doors.hpp"
#include "world/world_town.hpp"

namespace Lumaville {

using lv::engine::CancellationToken;
using lv::engine::Routines;
using lv::engine::Task;

namespace {

// Spaces and inner empty parts are kept, a trailing comma adds nothing: "a,,b" gives "a", "" and
// "b", and "a," gives only "a".
std::vector<std::string> SplitComma(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  std::string part;
  while (std::getline(stream, part, ',')) parts.push_back(part);
  return parts;
}

// The NPC's figure wears the look once its skin is built.
lv::engine::Task<void> WearLook(lv::engine::Ref<::Orvenic::Hollowmere::Avatar::AvatarManager> manager, AvatarData look) {
  if (!manager) co_return;
  co_await manager->ApplyAvatarDataAsync(look);
  // Tested again because the figure can be gone by the time the look has been applied.
  if (manager) manager->SetVisible(true);
}

// The front idle of the animation table, else the NPC's own idle.
std::string IdleAnimationId() {
  std::string idle =
      DefaultAnimation::GetDefaultForwardAnimationId(AvatarAnimationType::Idle, AvatarAnimationSubtype::None);
  return idle.empty() ? std::string(NpcCharacter::IdleAnimation) : idle;
}

// Loops the animation on the NPC's figure, front, from the reset pose, and shows it in the view.
void PlayLoopAction(NpcCharacter::View& view, CharacterAnimator* animator, const std::string& animationId) {
  // Recorded even without an animator, so the view names the current animation either way.
  view.animation = animationId;
  if (animator != nullptr) animator->PlayLoopAnimation(animationId, true, eAnimationOffsetTarget::Skipped, true, false);
}

// The quests as the NPCs read them, none while the world is not handed them.
DialogQuests* Quests() {
  WorldDoors* doors = WorldTown::Door<WorldDoors>();
  return doors != nullptr ? doors->Quests() : nullptr;
}

bool IsPanelShowing() {
  SceneNavigator* navigator = SceneNavigator::GetExitInstance();
  // Without a navigator no panel counts as showing, so bubbles go on.
  return navigator != nullptr && navigator->IsPanelShowing();
}

}  // namespace

// Ranks the status icons for CheckQuestStatus, the highest number winning. An unset icon counts as
// 0 there, so even the lowest rank replaces it, and names missing from this table are passed over.
const std::map<std::string, int, std::less<>>& NpcCharacter::QuestIconPriority() {
  static const std::map<std::string, int, std::less<>> priority = {{"Completed", 3}, {"Unlocked", 2}, {"Active", 1}};
  return priority;
}

void NpcCharacter::InitFuniture(std::string id, std::vector<std::string> features) {
  currentFeatures_ = std::move(features);
  // Set before Init, which makes the NPC interactable only when FunctionId is not empty.
  FunctionId = std::string(NpcObjectId);
  npcId_ = std::move(id);
  Init();
}

void NpcCharacter::InitPropNpc(std::string id) {
  npcId_ = std::move(id);
  // Set before Init so that the action and emotion loops wait for StartPlayNpc; the bubble loop
  // starts all the same.
  isManualPlayNpc_ = true;
  Init();
}

void NpcCharacter::Init() {
  // An NPC initialised again keeps one loop of each kind.
  StopLoops();
  if (!FunctionId.empty()) SetInteractable();
  isRandomAnimation_ = true;
  isRandomEmotion_ = true;
  // An unknown id gives no data: the NPC then has no talk lines, an empty name and no dialog.
  npcData_ = WorldTown::Database().NpcDataContainer().GetNpcDataById(npcId_);
  talkIds_ = npcData_ ? npcData_->talkIds : std::vector<std::string>{};
  // Has to come before the routines start, because it fills the action and emotion lists they draw
  // from.
  isAvatar_ = SetNpcGraphic();
  if (isAvatar_ && !isManualPlayNpc_) {
    StartAnimationRoutine();
    StartEmotionRoutine();
  }
  // Made once and kept when Init runs again; the features are then handed over anew.
  if (!conversation_ && WorldTown::Own().npcConversation != nullptr) conversation_ = WorldTown::Own().npcConversation();
  if (conversation_) {
    conversation_->SetFeatures(currentFeatures_);
    conversation_->Prepare(*this);
  }
  CharacterName = npcData_ ? LocalizationSystem::GetNpcName(npcData_->id) : std::string();
  SetNameText();
  SetNameTextColor(InGameColor::InGameColorConst::NpcName());
  StartBubbleRoutine();
}

void NpcCharacter::SetNpcTalkIds(std::vector<std::string> ids) { talkIds_ = std::move(ids); }

bool NpcCharacter::SetNpcGraphic() {
  AvatarData avatarData;
  std::shared_ptr<const CharacterSpineData> spineData;
  std::string skinId;
  // The look can depend on finished quests. While no quests are available, each one asked about
  // counts as unfinished.
  const bool hasAvatar = WorldTown::Database().NpcDataContainer().TryGetCharacterAvatarData(
      npcId_, avatarData, spineData, skinId, [quests = Quests()](std::string_view questId) {
        return quests != nullptr && quests->IsFinished(std::string(questId));
      });
  const float scale = spineData ? spineData->scale : 1.0f;
  if (hasAvatar) {
    view_.avatarActive = true;
    view_.look = avatarData;
    view_.scale = scale;
    view_.facing = FacingDirection::ForwardRight;
    SetupActionAndEmotion(spineData ? spineData->action : "", spineData ? spineData->emotion : "");
    view_.flatShown = false;
    // A figure built for the NPC wears the look: the skin the content names for it.
    if (CharacterAnimator* animator = Animator(); animator != nullptr && animator->avatarManager) {
      animator->InitAvatarAndCostumeVfx();
      animator->SetScaleAvatar(scale);
      animator->avatarManager->InitAvatarCustomizer();
      // Not awaited: Init goes on at once, and the figure becomes visible when the look has been
      // applied.
      WearLook(animator->avatarManager, avatarData).Forget();
    }
    return true;
  }
  if (CharacterAnimator* animator = Animator(); animator != nullptr && animator->avatarManager) {
    animator->avatarManager->SetVisible(false);
  }
  view_.avatarActive = false;
  view_.look.reset();
  view_.flatShown = false;
  view_.flatSprite.clear();
  if (npcData_) {
    // The skin id names the picture, else the NPC's own id: "guard" without a skin gives
    // "npc/guard.png", with the skin "guard_red" it gives "npc/guard_red.png". Without NPC data no
    // picture is shown.
    view_.flatSprite = "npc/" + (skinId.empty() ? npcId_ : skinId) + ".png";
    // Mirrored stands for ForwardRight, as in FlipNpc, so flat NPCs start out facing the same way
    // as avatars.
    view_.flatMirrored = true;
    view_.scale = scale;
    view_.flatShown = true;
  }
  return false;
}

void NpcCharacter::SetupActionAndEmotion(const std::string& action, const std::string& emotion) {
  // An empty text keeps the list from an earlier call instead of clearing it.
  if (!action.empty()) possibleActionArray_ = SplitComma(action);
  if (!emotion.empty()) possibleEmotionArray_ = SplitComma(emotion);
}

void NpcCharacter::UpdateQuestIds(std::vector<std::uint32_t> questIds) {
  // Compared before the move replaces the old list. The order counts: the same ids in another
  // order are a change. The new list is stored in any case, but the conversation is prepared again
  // only while it is not running.
  const bool changed = questIds != questIds_;
  questIds_ = std::move(questIds);
  if (changed && npcData_ && conversation_ && !conversation_->IsRunning()) conversation_->Prepare(*this);
}

bool NpcCharacter::IsNpcInCurrentMap(const std::string& npcId, bool defaultValue) {
  LevelController* level = WorldTown::Level();
  // The default answers only when there is no level or its room lists no NPCs; otherwise the
  // search decides.
  if (level == nullptr || level->Room().Npcs().empty()) return defaultValue;
  const auto& npcs = level->Room().Npcs();
  return std::any_of(npcs.begin(), npcs.end(), [&](const NpcCharacter* npc) { return npc != nullptr && npc->npcId() == npcId; });
}

void NpcCharacter::CheckQuestStatus(std::vector<std::uint32_t> questIds) {
  questIds_ = std::move(questIds);
  questIcon_.clear();
  bool changed = false;
  DialogQuests* quests = Quests();
  const auto& priority = QuestIconPriority();
  for (std::size_t i = 0; quests != nullptr && i < questIds_.size(); ++i) {
    const std::string icon = quests->StatusIconName(npcId_, questIds_[i]);
    lv::engine::Debug::LogWarning("onQuestStatusUpdate: " + std::to_string(i + 1) + ": " +
                                  std::to_string(questIds_[i]) + " -> " + icon);
    const auto next = priority.find(icon);
    // A status without a ranked icon neither sets nor clears the icon chosen so far.
    if (next == priority.end()) continue;
    const auto current = priority.find(questIcon_);
    const int currentPriority = current == priority.end() ? 0 : current->second;
    // Only a strictly higher rank replaces the icon: Active, Completed, Unlocked gives ranks 1, 3,
    // 2, and Completed stays.
    if (next->second > currentPriority) questIcon_ = icon;
    changed = true;
  }
  if (!questIcon_.empty() && !questIds_.empty() && changed) {
    view_.bubbleSprite = "icon_Quest_" + questIcon_;
  } else {
    view_.bubbleSprite.clear();
  }
}

void NpcCharacter::StartPlayNpc() {
  StartAnimationRoutine();
  StartEmotionRoutine();
}

void NpcCharacter::StartAnimationRoutine() {
  animationRoutine_.Stop();
  animationRoutine_ = Routines::Start(*this, [this](CancellationToken token) { return ActionLoop(token); });
}

void NpcCharacter::StartEmotionRoutine() {
  faceEmoteRoutine_.Stop();
  // Comes after the stop, so an NPC without emotions ends with no emotion loop at all.
  if (possibleEmotionArray_.empty()) return;
  faceEmoteRoutine_ = Routines::Start(*this, [this](CancellationToken token) { return EmotionLoop(token); });
}

void NpcCharacter::StartBubbleRoutine() {
  bubblePopupRoutine_.Stop();
  bubblePopupRoutine_ = Routines::Start(*this, [this](CancellationToken token) { return BubbleLoop(token); });
}

void NpcCharacter::StopLoops() {
  bubblePopupRoutine_.Stop();
  animationRoutine_.Stop();
  faceEmoteRoutine_.Stop();
}

int NpcCharacter::RunningLoops() const {
  return static_cast<int>(bubblePopupRoutine_.IsRunning()) + static_cast<int>(animationRoutine_.IsRunning()) +
         static_cast<int>(faceEmoteRoutine_.IsRunning());
}

Task<void> NpcCharacter::ActionLoop(CancellationToken token) {
  // Played before the list is tested, so an NPC without actions still idles; its loop then ends.
  PlayLoopAction(view_, Animator(), IdleAnimationId());
  if (possibleActionArray_.empty()) co_return;
  while (true) {
    const float wait = lv::engine::Random::Range(MinRandomTime, MaxRandomTime);
    // After this delay the loop waits frame by frame while isRandomAnimation_ is off. A pause thus
    // holds back the next action, while one already showing runs out its time and returns to idle.
    co_await Routines::Delay(wait, token);
    while (!isRandomAnimation_) co_await Routines::NextFrame(token);
    if (!possibleActionArray_.empty()) {
      const auto index = lv::engine::Random::Range(0, static_cast<std::int32_t>(possibleActionArray_.size()));
      PlayLoopAction(view_, Animator(), possibleActionArray_[static_cast<std::size_t>(index)]);
      ++actionsPlayed_;
    }
    co_await Routines::Delay(AniamtionEmotionDisplayTime, token);
    PlayLoopAction(view_, Animator(), IdleAnimationId());
  }
}

Task<void> NpcCharacter::EmotionLoop(CancellationToken token) {
  while (!possibleEmotionArray_.empty()) {
    const auto index = lv::engine::Random::Range(0, static_cast<std::int32_t>(possibleEmotionArray_.size()));
    // A copy, because it is used after the awaits, when the list may have been replaced.
    const std::string emotion = possibleEmotionArray_[static_cast<std::size_t>(index)];
    const float wait = lv::engine::Random::Range(MinRandomTime, MaxRandomTime);
    co_await Routines::Delay(wait, token);
    while (!isRandomEmotion_) co_await Routines::NextFrame(token);
    view_.faceEmotion = emotion;
    if (CharacterAnimator* animator = Animator())
      animator->PlayLoopFaceEmotion(emotion, true, AniamtionEmotionDisplayTime);
    ++emotionsPlayed_;
  }
}

Task<void> NpcCharacter::BubbleLoop(CancellationToken token) {
  while (true) {
    const int extra = lv::engine::Random::Range(0, MessageDelayDuration);
    // Each round waits at least MessageDelayDuration plus a fresh random extra, which keeps NPCs
    // from speaking in step.
    co_await Routines::Delay(static_cast<double>(MessageDelayDuration + extra), token);
    // With a panel open the bubble is skipped, not put off: the next chance comes after another
    // full wait.
    if (!IsPanelShowing()) StartBubble();
  }
}

// Only lifts the pause: loops that were stopped need the Start routines as well.
void NpcCharacter::StartNpcAnimationAndEmotion() {
  isRandomAnimation_ = true;
  isRandomEmotion_ = true;
}

void NpcCharacter::StopNpcAnimationAndEmotion() {
  // The loops keep running and wait at their flag; the bubble loop reads neither flag and goes on.
  isRandomAnimation_ = false;
  isRandomEmotion_ = false;
}

void NpcCharacter::FlipNpc(FacingDirection facingDirection) {
  // Only the two front directions are handled; any other leaves the NPC as it is.
  if (facingDirection != FacingDirection::ForwardRight && facingDirection != FacingDirection::ForwardLeft) return;
  if (view_.avatarActive) {
    view_.facing = facingDirection;
  } else {
    view_.flatMirrored = facingDirection == FacingDirection::ForwardRight;
  }
}

void NpcCharacter::EnableNpcEventDialoge(bool isBeginWedding) {
  if (isBeginWedding) {
    // Ends the loops altogether, so the other branch has to start them again and not just set the
    // flags.
    StopLoops();
    StopNpcAnimationAndEmotion();
    return;
  }
  StartNpcAnimationAndEmotion();
  StartAnimationRoutine();
  StartEmotionRoutine();
  StartBubbleRoutine();
}

void NpcCharacter::ShowEventDialogMessage(std::string message, float stayDuration) {
  view_.bubbleText = std::move(message);
  view_.bubbleStay = stayDuration;
}

void NpcCharacter::StartBubble() {
  // Also keeps the remainder below from dividing by zero.
  if (talkIds_.empty()) return;
  // The clock picks the line, in windows of 30 seconds: at 95000 ms the window is 3, which with
  // two lines gives index 1. Two bubbles within one window show the same line.
  const std::int64_t window = TimeUtils::Now().ToUnixTimeMilliseconds() / 30000;
  const auto count = static_cast<std::int64_t>(talkIds_.size());
  // Adding count keeps the index in range for a negative window: -1 with three lines gives 2.
  const auto index = static_cast<std::size_t>(((window % count) + count) % count);
  ShowEventDialogMessage(LocalizationSystem::GetNpcTalk(talkIds_[index]), MessageStayDuration);
  ++talkLinesShown_;
}

bool NpcCharacter::ExecuteNpcInteraction() {
  if (IsLocationGuideMode) return false;
  InitializeExecuteCharacterWithMainCharacter();
  // The callbacks may run after the NPC is gone, so they hold a Ref and ask it again each time
  // instead of keeping this.
  lv::engine::Ref<NpcCharacter> self(this);
  std::function<void()> onReady = [self] {
    if (NpcCharacter* npc = self.Get()) npc->OpenDialog();
  };
  // The executing character walks to a spot by the NPC.
  std::function<std::optional<lv::engine::Vector3>()> spot = [self]() -> std::optional<lv::engine::Vector3> {
    NpcCharacter* npc = self.Get();
    if (npc == nullptr) return std::nullopt;
    // Read when the spot is asked for, so it is the NPC's position at that moment.
    return npc->transform()->position();
  };
  return OnAutoExecute(std::move(onReady), InteractSetting::Default(), SpotType::Around, FacingDirection::ForwardRight,
                       nullptr, std::move(spot));
}

void NpcCharacter::OpenDialog() {
  view_.dialogOpened = true;
  // A quest icon stays up while the dialog is open; without one the bubble is cleared.
  if (questIcon_.empty()) view_.bubbleSprite.clear();
  // Told before the checks below, so it is also told when no dialog node can be opened.
  if (WorldDoors* doors = WorldTown::Door<WorldDoors>()) doors->NpcDialogOpened(npcId_);
  SceneNavigator* navigator = WorldTown::Navigator();
  if (navigator == nullptr || !npcData_) return;
  lv::engine::Ref<NpcCharacter> self(this);
  navigator->GoToNode(
      Node::NpcDialog,
      [self](NavigationNode* node) {
        NpcCharacter* npc = self.Get();
        // The node arrives through a callback, so both the NPC and its conversation are tested
        // again here.
        if (npc != nullptr && npc->conversation_) npc->conversation_->Show(*npc, node);
      },
      false, true);
}

void NpcCharacter::UpdateFeature() {
  if (conversation_) {
    conversation_->SetFeatures(currentFeatures_);
    offeredFeatures_ = conversation_->AvailableFeatures();
  } else {
    // Without a conversation nothing is offered, so an earlier offer must not remain.
    offeredFeatures_.clear();
  }
  ++featureUpdates_;
}

void NpcCharacter::OnDestroy() {
  // Disposed before the base class tears down, while the NPC is still whole.
  if (conversation_) conversation_->Dispose();
  InteractableObjectByCondition::OnDestroy();
  view_.flatSprite.clear();
  view_.flatShown = false;
  view_.look.reset();
}

}  // namespace Lumaville
