#pragma once
// The end of a VuduvAdido match on screen. KKRLogsPanel runs the play logs' slideshow: five
// activities, 2 s each, the players' rows ranked by the activity's counter. KKRRewardPanel shows
// the win or fail banner, the rank and difficulty, and one box per player with four face-down
// cards: the local player picks one within 7.5 s (or one is picked at random, request 618 either
// way); the world's rewards turn the picked card to the player's reward and the others to the
// rewards not won, the bonuses beside them, and the currency won.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "protocol/vuduvadido_records.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/transform.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "games/vuduvadido/kkr_avatar_icon.hpp"
#include "games/vuduvadido/kkr_game_manager.hpp"

namespace Lumaville {

enum class KKRActivityType : std::int32_t { EXPOLOER = 0, ENGINEER = 1, CONSUMER = 2, SAINT = 3, SLEEPER = 4 };

class LogsPlayerBox final : public lv::engine::Cloneable<LogsPlayerBox> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> nameText;
  lv::engine::Ref<lv::engine::ui::Text> countText;
  // The player's face.
  lv::engine::Ref<KKRAvatarIconUI> playerAvatarUi;
  PlayLog logData;
  std::string userId;
  bool Inited() const { return inited_; }

  void Init(const std::string& user, const PlayLog& log, const std::string& name);
  void Clear();

 private:
  bool inited_ = false;
};

class KKRLogsPanel final : public lv::engine::Cloneable<KKRLogsPanel> {
 public:
  static constexpr const char* IMAGE_PATH = "Partygames/KKR/UI/Singles/image/";
  static constexpr float DurationShow = 2.0f;
  std::vector<KKRActivityType> logsOrder{KKRActivityType::EXPOLOER, KKRActivityType::ENGINEER, KKRActivityType::CONSUMER,
                                         KKRActivityType::SAINT, KKRActivityType::SLEEPER};
  std::vector<lv::engine::Ref<LogsPlayerBox>> logPlayerBox;
  lv::engine::Ref<lv::engine::ui::Image> activityImage;
  // Shows a row's player's face (the scene's; none: no faces).
  KKRAvatarIconHook showAvatar;
  lv::engine::Ref<lv::engine::ui::Text> titleText;

  static const char* ActivityName(KKRActivityType type);
  static std::int32_t Counter(const PlayLog& log, KKRActivityType type);

  // The rows in the logs' order, at most four: the local player and the players still in the match.
  void InitLogPlayerBoxes(const lv::OrderedMap<std::string, PlayLog>& playLogs, const KKRGameManager& game);
  // The slideshow from its first activity; it hides the screen after the last.
  void ShowActionLogs();
  void ClearLogs();
  // The rows ranked for the activity, highest counter first.
  void SetPlayerActivity(KKRActivityType activity);
  // A row in the place of its rank (its index among its holder's children), two by two.
  static void PlaceRow(lv::engine::Transform& row);
  bool Showing() const { return step_.has_value(); }

 protected:
  void Update() override;

 private:
  void ShowStep();
  std::optional<std::size_t> step_;
  float stepLeft_ = 0;
};

class RewardSlot final : public lv::engine::Cloneable<RewardSlot> {
 public:
  lv::engine::Ref<lv::engine::ui::Image> frameTierImage;
  lv::engine::Ref<lv::engine::ui::Image> tierImage;
  lv::engine::Ref<lv::engine::ui::Image> rewardImage;
  lv::engine::Ref<lv::engine::ui::Text> amountText;
  lv::engine::Ref<lv::engine::GameObject> selectImage;
  lv::engine::Ref<lv::engine::ui::Button> rewardButton;
  std::int32_t index = 0;
  std::function<void(std::int32_t)> onPicked;
  bool isSelected = false;
  // The item the card shows ("" while face down).
  std::string itemId;

  void AddListener(std::int32_t cardIndex, std::function<void(std::int32_t)> picked);
  void SetRewardDisplay(const KKRRewardCard& item);
  void SetAmount(const std::string& text);
  void SetSelectImage();
  // Face down: the card's back, no amount, not selected.
  void SetDefault(bool isShowReward);
};

class RewardPlayerBox final : public lv::engine::Cloneable<RewardPlayerBox> {
 public:
  static constexpr std::int32_t HolySlotId = 0;
  static constexpr std::int32_t ThankyouSlotId = 1;
  static constexpr std::int32_t CipherSlotId = 2;
  static constexpr std::int32_t BoxSlotId = 3;
  static constexpr const char* kTemplate = "Partygames/VuduvAdido/Prefabs/Reward/RewardPlayerBox";

  lv::engine::Ref<lv::engine::GameObject> bonusGroup;
  lv::engine::Ref<lv::engine::GameObject> rewardGroup;
  std::vector<lv::engine::Ref<RewardSlot>> rewardSlot;
  std::vector<lv::engine::Ref<RewardSlot>> bonusSlot;
  lv::engine::Ref<lv::engine::GameObject> escapeImage;
  lv::engine::Ref<lv::engine::GameObject> deadImage;
  lv::engine::Ref<lv::engine::ui::Text> nameText;
  lv::engine::Ref<KKRAvatarIconUI> characterIconUI;

  // The box's template (four cards, four bonus cards), also the local player's box; laid out at
  // kRowSize, one of the other players' rows.
  static constexpr lv::engine::Vector2 kRowSize{1500, 80};
  static lv::engine::GameObject* Build(lv::engine::Transform* parent);
  // Lays the box out at `size`: the face at the left, the name beside it, the four cards in a row
  // after them and the bonus cards at the right.
  void LayOut(lv::engine::Vector2 size);

  void Initialize(const KKRPlayerRuntimeInfo& info);
  void AddListener(std::function<void(std::int32_t)> picked);
  // The picked card shows the reward, the others the left-over rewards in order.
  void SetReward(std::int32_t selectIndex, const KKRPlayerReward& reward);
  void SetBonusReward(const KKRPlayerReward& reward);
  void SetSelectReward(std::int32_t index);
  void SetDefualtReward();
  void RewardActive(bool value);
};

class KKRRewardPanel final : public lv::engine::Cloneable<KKRRewardPanel> {
 public:
  static constexpr const char* GHOST_PATH = "Partygames/KKR/UI/Singles/ghosts/";
  static constexpr const char* SCORERANK_PATH = "Partygames/KKR/UI/Singles/ranks/";
  static constexpr std::int32_t INDEX_REWARD_BEGIN = 0;
  static constexpr std::int32_t INDEX_REWARD_LENGTH = 4;
  static constexpr float AUTOPICKEDREWARD_TIME = 7.5f;
  static constexpr float kLobbyCountdown = 10;

  // A result of rank "s" at the hardest difficulty tells the whole world (notice KkrSSS, the
  // local player's name and the game's title); the hook posts it.
  static constexpr std::int32_t kNoticeDifficulty = 6;
  using NoticeSender = std::function<void(const std::string& playerName)>;
  NoticeSender sendRankSNotice;
  // Shows a box's player's face (the scene's; none: no faces).
  KKRAvatarIconHook showAvatar;

  lv::engine::Ref<lv::engine::GameObject> winElement;
  lv::engine::Ref<lv::engine::GameObject> failElement;
  lv::engine::Ref<RewardPlayerBox> localPlayerReward;
  lv::engine::Ref<lv::engine::Transform> onlinPlayerRewardBoxContainer;
  std::vector<lv::engine::Ref<lv::engine::GameObject>> difficulties;
  lv::engine::Ref<lv::engine::ui::Image> ghostImage;
  lv::engine::Ref<lv::engine::ui::Image> rankImage;
  lv::engine::Ref<lv::engine::ui::Text> currencyRewardText;
  lv::engine::Ref<lv::engine::ui::Text> rewardStateText;
  lv::engine::Ref<lv::engine::ui::Text> missionResultText;
  lv::engine::Ref<lv::engine::ui::Text> bonusLabel;
  lv::engine::Ref<lv::engine::ui::Text> difficultyText;
  std::optional<float> randomRewardTimer;
  std::optional<float> countdownToLobbyTimer;
  std::int32_t selectedNumberSlot = 0;
  bool isHoly = false;
  bool isThankYou = false;
  bool isSelected = false;
  EndGameInfoMessage endGameInfo;
  std::vector<lv::engine::Ref<RewardPlayerBox>> createdOnlinePlayerRewardBox;
  std::map<std::string, lv::engine::Ref<RewardPlayerBox>> rewardboxPresentDict;
  std::string continuseLabelDescription;
  lv::engine::Ref<KKRLogsPanel> logsPanel;
  // The round whose result and rewards are shown, its difficulty and ghost.
  KKRGameManager* game = nullptr;
  std::string ghostType;

  void Initialize();
  // The result (push 677): rank, difficulty, the logs' slideshow, the boxes; the cards and the pick
  // countdown once the slideshow has ended.
  void SetEndGameInfo(const EndGameInfoMessage& info);
  void Open(KKRGameManager::State gameState);
  void Close();
  // A press of card n of the local box, in the Victory state and before any pick.
  void SelectedRewardSlot(std::int32_t index);
  // The rewards (push 680): the cards turned, the currency, the 10 s to the lobby.
  void ExecuteEndGameRewardServerPushMsg(const EndGameRewardMessage& message);
  void ClearPlayerSlotsGroup();
  void SetImageDefaultSelectedReward();
  void SetImageDifficulty(std::int32_t difficulty);

 protected:
  void Update() override;

 private:
  void MarkPicked(std::int32_t index);
  void ShowCountdown(float left);
  // The local box's cards shown and the pick countdown started (the slideshow has ended).
  void ShowRewardCards();
  bool waitingForLogs_ = false;
};

}  // namespace Lumaville
