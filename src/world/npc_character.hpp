#pragma once
// NpcCharacter: a non-player character placed in a room or on a map. It takes its look from the
// NPC master data (an avatar, or a flat picture "npc/<skin>.png"), idles with random actions, face
// emotions and talk lines (every client shows the same line of an NPC within one 30-second window
// of Unix time), shows the icon of the most important quest it takes part in over its head, and
// opens its dialog when tapped. Running Init again (an appearance change) keeps one loop of each
// kind.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/records/avatar_animation_records.hpp"
#include "data/records/avatar_data.hpp"
#include "engine/routine.hpp"
#include "engine/tasks.hpp"
#include "town/beginner_guide_events.hpp"
#include "world/characters/interactable_object_by_condition.hpp"
#include "world/npc_conversation.hpp"

namespace Lumaville {

struct NpcData;

class NpcCharacter : public InteractableObjectByCondition {
 public:
  static constexpr int MessageDelayDuration = 30;
  static constexpr float MessageStayDuration = 5.0f;
  static constexpr float AniamtionEmotionDisplayTime = 5.0f;
  static constexpr float MinRandomTime = 20.0f;
  static constexpr float MaxRandomTime = 30.0f;
  static constexpr std::string_view NpcObjectId = "npc";
  // The quests' icon names by importance: Completed over Unlocked over Active; any other name
  // (Locked, Rewarded) shows none.
  static const std::map<std::string, int, std::less<>>& QuestIconPriority();

  // An NPC placed by furniture: its dialog features, the NPC function id, then Init.
  void InitFuniture(std::string id, std::vector<std::string> features);
  // A prop NPC whose loops others start.
  void InitPropNpc(std::string id);
  // Look, loops, name; stops the loops of an earlier Init first.
  void Init() override;

  void SetNpcTalkIds(std::vector<std::string> ids);
  // The look of the master data: an avatar (true), else the flat picture (false).
  bool SetNpcGraphic();
  // Comma-separated ids; an empty text keeps the list as it is.
  void SetupActionAndEmotion(const std::string& action, const std::string& emotion);
  void UpdateQuestIds(std::vector<std::uint32_t> questIds);
  // Chooses and shows the quest icon of the most important status among the quests, each as the
  // quests' door names its icon; none while the quests are not handed to the world.
  void CheckQuestStatus(std::vector<std::uint32_t> questIds);
  // Whether the current room's NPC list holds the NPC; defaultValue without a level or room.
  static bool IsNpcInCurrentMap(const std::string& npcId, bool defaultValue = true);

  void StartPlayNpc();
  void StartAnimationRoutine();
  void StartEmotionRoutine();
  void StartBubbleRoutine();
  // The running loops skip their actions while the flags are false.
  void StartNpcAnimationAndEmotion();
  void StopNpcAnimationAndEmotion();
  // ForwardRight or ForwardLeft turn the NPC; other facings are ignored.
  void FlipNpc(FacingDirection facingDirection);
  // A wedding: true stops the three loops and the random actions, false starts them again.
  void EnableNpcEventDialoge(bool isBeginWedding);
  void ShowEventDialogMessage(std::string message, float stayDuration);
  // One talk line of the current 30-second window, shown for 5 seconds.
  void StartBubble();
  // A tap on the NPC (or the interaction panel's main button): nothing while the location guide
  // runs (false); otherwise the executing character (the main character unless one is set) walks
  // to the NPC and its dialog opens there.
  bool ExecuteNpcInteraction();
  bool ExecuteInteraction() override { return ExecuteNpcInteraction(); }
  // The walk's end: the conversation panel opens and the NPC's conversation starts there.
  void OpenDialog();

  // Rebuilds the dialog's feature table from the NPC's feature ids and takes the features it
  // offers now.
  void UpdateFeature();
  // The features offered as the last UpdateFeature found them.
  const std::vector<std::string>& OfferedFeatures() const { return offeredFeatures_; }
  int FeatureUpdates() const { return featureUpdates_; }

  const std::string& npcId() const { return npcId_; }
  std::string CutsceneRefId() const override { return npcId_; }
  const std::shared_ptr<const NpcData>& GetNpcData() const { return npcData_; }
  const std::vector<std::uint32_t>& QuestIds() const { return questIds_; }
  // The name of the quest icon shown ("Completed"), empty for none.
  const std::string& questIcon() const { return questIcon_; }
  // The NPC's conversation, none when the world was handed no maker of it.
  NpcConversation* Conversation() const { return conversation_.get(); }

  // What is shown: the avatar or the flat picture, the bubble's text and image.
  struct View {
    bool avatarActive = false;
    std::optional<AvatarData> look;
    float scale = 1.0f;
    FacingDirection facing = FacingDirection::ForwardRight;
    std::string flatSprite;  // the flat picture's address, empty when none
    bool flatShown = false;
    bool flatMirrored = false;
    std::string animation;    // the looping animation playing
    std::string faceEmotion;  // the face emotion playing
    std::string bubbleText;
    float bubbleStay = 0;
    std::string bubbleSprite;  // the quest icon in the bubble, empty when hidden
    bool dialogOpened = false;
  };
  const View& view() const { return view_; }
  const std::vector<std::string>& possibleActions() const { return possibleActionArray_; }
  const std::vector<std::string>& possibleEmotions() const { return possibleEmotionArray_; }
  bool isRandomAnimation() const { return isRandomAnimation_; }
  // How many random actions, face emotions and talk lines were shown.
  int actionsPlayed() const { return actionsPlayed_; }
  int emotionsPlayed() const { return emotionsPlayed_; }
  int talkLinesShown() const { return talkLinesShown_; }
  // The loops running now (at most one of each kind).
  int RunningLoops() const;

  // Whether the beginner guide's location mode is on (a tap then does nothing).
  static inline bool& IsLocationGuideMode = BeginnerGuideEvents::LocationGuideMode();
  // The idle animation the action loop falls back to.
  static constexpr std::string_view IdleAnimation = "idle";

 protected:
  void OnDestroy() override;

 private:
  lv::engine::Task<void> ActionLoop(lv::engine::CancellationToken token);
  lv::engine::Task<void> EmotionLoop(lv::engine::CancellationToken token);
  lv::engine::Task<void> BubbleLoop(lv::engine::CancellationToken token);
  void StopLoops();

  std::string npcId_;
  std::shared_ptr<const NpcData> npcData_;
  std::vector<std::string> talkIds_;
  std::vector<std::uint32_t> questIds_;
  std::string questIcon_;
  std::vector<std::string> possibleActionArray_;
  std::vector<std::string> possibleEmotionArray_;
  std::vector<std::string> currentFeatures_;
  std::vector<std::string> offeredFeatures_;
  int featureUpdates_ = 0;
  bool isRandomAnimation_ = false;
  bool isRandomEmotion_ = false;
  bool isManualPlayNpc_ = false;
  bool isAvatar_ = false;
  lv::engine::Routine bubblePopupRoutine_;
  lv::engine::Routine animationRoutine_;
  lv::engine::Routine faceEmoteRoutine_;
  View view_;
  std::unique_ptr<NpcConversation> conversation_;
  int actionsPlayed_ = 0;
  int emotionsPlayed_ = 0;
  int talkLinesShown_ = 0;
};

}  // namespace Lumaville
