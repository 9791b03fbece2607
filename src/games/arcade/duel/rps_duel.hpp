#pragma once
// The rock-paper-scissors duel between two players of one match: the challenge from a profile and
// its acceptance (InvitationControl, RpsInvitationController), and the duel itself, drawn as a
// bubble over each avatar (RpsBattlePanel) and run by the duel controller on every character
// (ActionGameCharacterController with its RpsCharacterController). On the local player's own
// character the controller runs the duel: a 9 s choice, the answer sent when it ends, the
// opponent's answer awaited up to 3 s after that, a 3 s reveal, the answer for 3 s, the result for
// 3 s. On the opponent's character it mirrors the opponent's answer and result. Each side computes
// its own result from the winner table. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "core/count_down.hpp"
#include "core/state_manager.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/tasks/cancellation.hpp"
#include "engine/tasks/task.hpp"
#include "net/realtime/match_message.hpp"
#include "protocol/duel_codes.hpp"
#include "world/characters/character_duel.hpp"

namespace lv::engine {
class GameObject;
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace lv::engine

namespace Lumaville {

class Character;

enum class RpsGameState : std::int32_t { None = 0, ShowChoice = 1, ShowAnswer = 2, ShowResult = 3, GameEnd = 4 };
enum class ActionGameResultType : std::int32_t { win = 0, lose = 1, draw = 2 };

// The result of the own pick against the opponent's; none when either side picked nothing.
std::optional<ActionGameResultType> RpsResult(RpsChoice own, RpsChoice opponent);
const char* ActionGameResultName(ActionGameResultType result);

// The bubble's widgets and sprites.
class RpsBattlePanel {
 public:
  static constexpr const char* RpsChoicePath = "icon_";
  static constexpr const char* NumberPath = "char_number_0";
  static constexpr const char* NumberStrokePath = "char_stroke_0";
  static constexpr const char* ResultPath = "label_";
  static constexpr int MaxNumber = 10;
  static constexpr float AnimTime = 1.0f;
  static constexpr float MoveYAnimationValue = -40.0f;

  lv::engine::Color ShowChoiceColor{0, 1, 0, 1};
  lv::engine::Color ShowAnswerColor{0, 1, 1, 1};
  lv::engine::Ref<lv::engine::GameObject> bubble;
  lv::engine::Ref<lv::engine::GameObject> rpsChoiceBox;
  lv::engine::Ref<lv::engine::ui::Button> rockButton;
  lv::engine::Ref<lv::engine::ui::Button> paperButton;
  lv::engine::Ref<lv::engine::ui::Button> scissorsButton;
  lv::engine::Ref<lv::engine::GameObject> answerBox;
  lv::engine::Ref<lv::engine::ui::Image> selectAnswerImg;
  lv::engine::Ref<lv::engine::ui::Image> countdownImg;
  lv::engine::Ref<lv::engine::ui::Image> countdownStrokeImg;
  lv::engine::Ref<lv::engine::ui::Image> gameResultImg;

  // The bubble, built under the character's canvas in the world (hidden).
  void Build(lv::engine::GameObject* canvas);
  // The sprite names, once per panel.
  void LoadSprite();
  void InitButton(std::function<void(RpsChoice)> onPick);
  void ShowRpsChoice();
  void HideRpsChoice();
  void AnimateSelectChoiceButton(RpsChoice choice);
  void ResetChoiceButton();
  void ShowRpsAnswer();
  void HideRpsAnswer();
  void SetRpsAnswer(RpsChoice choice);
  void PlayAnswerAnimate();
  // The digit of the seconds rounded up, with its stroke, when both tables have it.
  void SetRpsCountdownTime(float seconds);
  void ShowCountdown();
  void HideCountdown();
  void ShowResult();
  void HideResult();
  void SetGameResult(std::optional<ActionGameResultType> result);
  void SetCountdownNumberColorForShowChoice();
  void SetCountdownNumberColorForShowAnswer();

  bool IsSpriteLoaded() const { return !rpsChoiceSprite.empty(); }
  // What the bubble shows (tests and the answer script read it).
  bool IsChoiceShown() const;
  bool IsAnswerShown() const;
  bool IsCountdownShown() const;
  bool IsResultShown() const;
  std::string AnswerSprite() const;
  std::string CountdownSprite() const;
  std::string ResultSprite() const;

 // The choice box's button of that sign; null for none.
  lv::engine::ui::Button* ButtonOf(RpsChoice choice) const;

 private:
  std::map<RpsChoice, std::string> rpsChoiceSprite;
  std::map<int, std::string> rpsNumberSprite;
  std::map<int, std::string> rpsStrokeSprite;
  std::map<ActionGameResultType, std::string> actionGameResultTypeSprite;
};

// The duel part of one character's duel controller.
class RpsCharacterController {
 public:
  static constexpr float ShowChoiceCountDownMax = 9;
  static constexpr float ShowAnswerCountDownMax = 3;
  static constexpr std::int64_t AnswerDelay = 3000;
  static constexpr std::int64_t ShowResultDuration = 3000;
  static constexpr std::int64_t AnswerTimeout = 3000;

  RpsCharacterController();
  ~RpsCharacterController();
  RpsCharacterController(const RpsCharacterController&) = delete;
  RpsCharacterController& operator=(const RpsCharacterController&) = delete;

  RpsBattlePanel rpsBattlePanel;

  // The local player's character: the state machine, the countdowns and the buttons.
  void Initialize();
  void ResetRpsUi();
  void Show();
  void HideActionGame();
  // The local duel against that player (the local player's own character).
  void StartPlayRps(std::string opponentUserId);
  void ChangeState(RpsGameState newState);
  void ForceEndState();
  void SelectedRpsChoice(RpsChoice choice);
  static RpsChoice GetRandomChoice();
  bool IsAnswerSent() const { return isAnswerSent; }
  // The opponent's answer arrived (the local player's own character); taken only while choosing.
  lv::engine::Task<void> StarShowRpsAnswer(RpsChoice opponentChoice);
  // The mirror on the opponent's character.
  void StartPlayRpsForOpponent(Character* opponentCharacter);
  void StartShowRpsAnswerOpponent(RpsChoice choice, RpsChoice mainPlayerChoice);
  // The local answer was not met in time: the mirror shows nothing any more.
  void ResetOpponentMirror();
  // One frame while the bubble is shown.
  void Process(float deltaTime);

  RpsChoice SelectChoice() const { return selectChoice; }
  RpsChoice OpponentChoice() const { return opponentChoice; }
  RpsGameState State() const { return state.Current(); }
  const std::string& OpponentUserId() const { return opponentUserId; }
  Character* OpponentCharacter() const { return opponentCharacter; }
  bool IsShown() const;
  bool IsMirror() const { return opponentCharacter != nullptr; }
  std::optional<ActionGameResultType> LastResult() const { return lastResult_; }

 private:
  void OnEnterShowRpsChoice();
  void OnShowRpsChoiceUpdate();
  void OnEnterShowRpsAnswer();
  void OnShowRpsAnswertUpdate();
  void OnEnterShowResult();
  void OnEnterGameEnd();
  void OnUpdateRpsChoiceCountdown(float seconds);
  void OnCompleteRpsChoiceCountdown();
  void OnUpdateRpsAnswerCountdown(float seconds);
  void OnCompleteRpsAnswerCountdown();
  // The steps that belong to the running duel, cancelled by the next one.
  lv::engine::CancellationToken DuelToken();
  lv::engine::CancellationToken MirrorToken();
  lv::engine::Task<void> SendAnswerToOpponent(lv::engine::CancellationToken token);
  lv::engine::Task<void> WaitSendAnswerTimeout(lv::engine::CancellationToken token);
  lv::engine::Task<void> DelayHideRpsAnswer(lv::engine::CancellationToken token);
  lv::engine::Task<void> DelayEndGame(lv::engine::CancellationToken token);
  lv::engine::Task<void> UpdateOpponentRpsAnswerCountdown(int countDownMax, lv::engine::CancellationToken token);

  std::map<ActionGameResultType, std::string> resultAnimation;
  StateManager<RpsGameState> state{true};
  CountDown showChoiceCountdown;
  CountDown showAnswerCountdown;
  RpsChoice selectChoice = RpsChoice::none;
  RpsChoice opponentChoice = RpsChoice::none;
  bool isAnswerSent = false;
  std::string opponentUserId;
  Character* opponentCharacter = nullptr;
  bool hasResponse = false;
  float frameDelta_ = 0;
  std::optional<ActionGameResultType> lastResult_;
  std::unique_ptr<lv::engine::CancellationTokenSource> duel_;
  std::unique_ptr<lv::engine::CancellationTokenSource> mirror_;
};

// A character's duel controller, on every character object (the world's maker of duel parts is
// AddTo).
class ActionGameCharacterController : public CharacterDuel {
 public:
  RpsCharacterController rpsBattleController;
  RpsCharacterController& RpsBattleController() { return rpsBattleController; }

  static CharacterDuel* AddTo(lv::engine::GameObject* object);
  // The duel controller of that character's duel part, or null.
  static ActionGameCharacterController* Of(CharacterDuel* duel);

  void BuildBubble(lv::engine::GameObject* canvas) override { rpsBattleController.rpsBattlePanel.Build(canvas); }
  // The local player's character: prepares its duel.
  void Initialize() override;
  // Any other character: its bubble hidden.
  void ResetActions() override;
  // The messages go to the invitations (InvitationControl).
  void ReceiveInvitation(const Data& data, std::function<void()> onConfirm) override;
  void ReceiveAcceptance(const Data& data, const std::string& target) override;
  // A confirmation between the local player and this character's player starts the mirror over it
  // while the local duel against it waits for the choice; an answer counts only from the opponent
  // of the local duel, about itself, to the local player.
  void MirrorConfirmation(Character* character, const Data& data) override;
  void MirrorAnswer(Character* character, const Data& data) override;
  bool IsInitialized() const { return initialized_; }
  void Update() override;

 private:
  bool initialized_ = false;
};

// The local player's challenges.
class RpsInvitationController {
 public:
  static constexpr float RpsRequestDuration = 30.0f;

  // Challenges that player: the invitation goes out and the waiting row shows.
  void SendRpsRequest(std::string userId);
  // A challenge that names the local player; onConfirm starts the mirror on the inviter.
  void OnReceiveRpsRequest(const std::string& senderName, const std::string& senderUserId,
                           const std::string& receiverUserId, std::function<void()> onConfirm);
  // Accepts a challenge and starts the duel.
  static lv::engine::Task<void> SendAcceptRequest(std::string senderUserId, std::function<void()> onConfirm);
  // The challenged player accepted: the duel starts on the inviter's side.
  void OnAcceptRpsComplete(const std::string& senderUserId);
  void OnSendRpsRequestComplete();
  const std::string& LastInvitedUserId() const { return lastInvitedUserId_; }

 private:
  static lv::engine::Task<void> SendRpsRequestAsync(std::string selectedUserId);
  std::string lastInvitedUserId_;
};

// Where the duel's invitation messages arrive.
class InvitationControl {
 public:
  static InvitationControl& Instance();

  RpsInvitationController rpsInvitationController;

  // A SendInvitation (21) of the sender's character; queued to the main thread.
  void OnReceiveInviteRequest(const std::map<OperationHashKey, MatchValue>& data, std::function<void()> onConfirm);
  // A ConfirmInvitation (22) of the sender's character; queued to the main thread.
  void OnAcceptInviteComplete(const std::map<OperationHashKey, MatchValue>& data, const std::string& receiver);
  void OnReceiveInviteRequest(FeatureType type, const std::string& senderName, const std::string& senderUserId,
                              const std::string& receiverUserId, std::function<void()> onConfirm);
  void OnAcceptInviteComplete(FeatureType type, const std::string& senderId);
  void OnSendInviteRequestComplete(FeatureType type);
  void ResetForTests();
};

// The duel controller of the local player's own character, or null.
RpsCharacterController* LocalRpsController();

}  // namespace Lumaville
