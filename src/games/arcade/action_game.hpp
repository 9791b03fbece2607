#pragma once
// The duels of the world, as far as the characters reach them: a character's duel controller with
// its rock-paper-scissors part, the invitation handling, and the duel's shared values. Main thread
// only.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/component.hpp"
#include "engine/tasks/task.hpp"
#include "games/arcade/feature_types.hpp"
#include "net/realtime/match_message.hpp"

namespace Lumaville {

class Character;

enum class RpsStateEnum : std::int32_t { none = 0, selectAnswer = 1, showAnswer = 2, battleResult = 3 };
enum class RpsChoice : std::int32_t { none = 0, rock = 1, paper = 2, scissors = 3 };

// A member of the enum by its name or its number; none for anything else.
std::optional<FeatureType> ParseFeatureType(const std::string& text);
std::optional<RpsStateEnum> ParseRpsState(const std::string& text);
std::optional<RpsChoice> ParseRpsChoice(const std::string& text);

// The rock-paper-scissors part of a character's duel controller.
class RpsCharacterController {
 public:
  // The local player's chosen answer.
  RpsChoice selectChoice = RpsChoice::none;

  // Shows the choice phase against the opponent's character.
  void StartPlayRpsForOpponent(Character* opponentCharacter);
  // Keeps the opponent's choice, waits until the local answer phase allows it, then shows the answer.
  lv::engine::Task<void> StarShowRpsAnswer(RpsChoice opponentChoice);
  // Shows the opponent's answer countdown (3) with the two choices.
  void StartShowRpsAnswerOpponent(RpsChoice choice, RpsChoice mainPlayerChoice);

  // What the controller shows (tests read it).
  Character* Opponent() const { return opponent_; }
  std::optional<RpsChoice> OpponentChoice() const { return opponentChoice_; }
  std::optional<std::pair<RpsChoice, RpsChoice>> ShownAnswer() const { return shownAnswer_; }
  int Countdown() const { return countdown_; }
  bool IsAnswerPhase() const { return answerPhase_; }
  void SetAnswerPhase(bool value) { answerPhase_ = value; }

 private:
  Character* opponent_ = nullptr;
  std::optional<RpsChoice> opponentChoice_;
  std::optional<std::pair<RpsChoice, RpsChoice>> shownAnswer_;
  int countdown_ = 0;
  bool answerPhase_ = true;
};

// A character's duel controller.
class ActionGameCharacterController : public lv::engine::Behaviour {
 public:
  RpsCharacterController rpsBattleController;

  // The local player's: prepares the rock-paper-scissors controller.
  void Initialize();
  // Another player's: resets what it shows.
  void ResetActions();
  bool IsInitialized() const { return initialized_; }
  int ResetCount() const { return resetCount_; }

 private:
  bool initialized_ = false;
  int resetCount_ = 0;
};

// The local player's duel invitations.
class RpsInvitationController {
 public:
  // Sends the duel invitation to userId's client (SendInvitation: State "rps", Value1 the target,
  // Value2 and Value3 the sender's id and name) and shows the waiting notice "rps_request".
  void SendRpsRequest(std::string userId);
  const std::string& LastInvitedUserId() const { return lastInvitedUserId_; }

 private:
  std::string lastInvitedUserId_;
};

// The invitations of the duels.
class InvitationControl {
 public:
  static InvitationControl& Instance();

  // Marks the invitation sent to the receiver accepted and starts the duel with it.
  void OnAcceptInviteComplete(const std::map<OperationHashKey, MatchValue>& data, const std::string& receiver);
  // Shows a received invitation (a duel only when it is addressed to the local player); onConfirm
  // runs when the local player accepts.
  void OnReceiveInviteRequest(const std::map<OperationHashKey, MatchValue>& data, std::function<void()> onConfirm);
  // The local player accepts the invitation shown last.
  void AcceptShownInvitation();

  RpsInvitationController rpsInvitationController;

  const std::optional<std::map<OperationHashKey, MatchValue>>& ShownInvitation() const { return shown_; }
  const std::string& AcceptedReceiver() const { return acceptedReceiver_; }
  void ResetForTests();

 private:
  std::optional<std::map<OperationHashKey, MatchValue>> shown_;
  std::function<void()> onConfirm_;
  std::string acceptedReceiver_;
};

}  // namespace Lumaville
