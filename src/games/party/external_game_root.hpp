#pragma once
// The frame every game that runs on a match and an additive scene of its own stands on (the party
// games, the board games, the toy-land skeleton): the scene's root, which joins the game's match
// when the scene starts, hands the match layer the game's receivers and character module and takes
// the main scene's calls (pause, resume, chat, error popups); and the game's manager, which knows
// whether the join has finished and hears the match's joins and leaves.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/event.hpp"
#include "core/lifetime.hpp"
#include "core/mono_singleton.hpp"
#include "data/records/party_game/party_game_records.hpp"
#include "engine/tasks.hpp"
#include "world/characters/external_character_module.hpp"
#include "world/match/party_game_match_manager.hpp"
#include "net/realtime/match_dispatch_tables.hpp"

namespace Lumaville {

class Character;
class ICharacterManager;

// The receiver of the game's server pushes, and the filter of its request errors.
class IExternalMessageReceiverServerPush {
 public:
  virtual ~IExternalMessageReceiverServerPush() = default;
  virtual void OnServerPush(std::int64_t opCode, const std::string& response, const std::string& targetUserId) = 0;
  // Whether the generic error popup may show for this error.
  virtual bool IsAllowShowErrorPopup(const MatchMessageData& response, std::int64_t opCode) = 0;
};

// The receiver of the answers to the game's requests.
class IExternalMessageReceiverServerResponse {
 public:
  virtual ~IExternalMessageReceiverServerResponse() = default;
  virtual void OnServerResponse(std::int64_t opCode, const std::string& response) = 0;
  virtual bool IsAllowShowErrorPopup(const MatchMessageData& response, std::int64_t opCode) {
    (void)response;
    (void)opCode;
    return true;
  }
};

namespace PartyGame::Definition {
enum class PartyGameMainState : std::int32_t {
  None = 0,
  Init = 1,
  Lobby = 2,
  Playing = 3,
  GameVictory = 4,
  GameLose = 5,
  GameError = 6
};
}  // namespace PartyGame::Definition

// The game's manager: the join's flag and the match's joins and leaves.
class ExternalGameManager : public lv::engine::Behaviour, public lv::core::WithLifetime {
 public:
  bool isJoinOrInitializeSuccess() const { return joinOrInitializeSuccess_; }

  // Subscribes to the match's joins and leaves (the match players' presence handling).
  virtual void OnSetup();
  // Ends the two subscriptions.
  virtual void PepareForLeave();
  virtual void OnJoinMatchSuccess(const std::string& matchId);
  // Players joined (user id to display name) or left (user ids).
  virtual void OnUserJoinMatch(const std::map<std::string, std::string>& userPresences) = 0;
  virtual void OnUserLeaveMatch(const std::vector<std::string>& userPresencesId) = 0;

  // Completes once the flag is set (tested once a frame).
  lv::engine::Task<void> WaitForJoinOrInitializeSuccess();

  // The handlers subscribed: a game's fault is logged and dropped.
  void PreventExceptionUserJoinMatch(const std::map<std::string, std::string>& userPresences);
  void PreventExceptionUserLeaveMatch(const std::vector<std::string>& userPresencesId);

 protected:
  void OnDestroy() override;

 private:
  bool joinOrInitializeSuccess_ = false;
  lv::Connection joinConnection_;
  lv::Connection leaveConnection_;
};

class ExternalGameRoot : public MonoSingletonNonCreation<ExternalGameRoot>, public lv::core::WithLifetime {
 public:
  // The join waits this long after the joined match's completion before telling the manager.
  static constexpr std::int32_t kJoinSettleMs = 1000;

  // Slots 1 to 4: the game's manager, character module and receivers (each may be null).
  virtual ExternalGameManager* GetExternalGameManager() { return nullptr; }
  virtual ExternalCharacterModule* GetExternalCharacterModule() { return characterModule; }
  virtual IExternalMessageReceiverServerPush* ExternalMessageServerPush() { return nullptr; }
  virtual IExternalMessageReceiverServerResponse* ExternalMessageServerResponse() { return nullptr; }
  // The character module a game sets, or none.
  ExternalCharacterModule* characterModule = nullptr;
  ExternalCharacterModule* GetCharacterModule() { return GetExternalCharacterModule(); }

  // Slot 6: joins the match (JoinMatch); the games set themselves up first.
  virtual lv::engine::Task<void> PrepareForJoin();
  // Slots 7 to 12: the socket came back, the chat panel opened or closed, an error popup is about
  // to show, the application paused or resumed.
  virtual lv::engine::Task<void> OnDisconnected() { co_return; }
  virtual void OnOpenWorldChat() {}
  virtual void OnCloseWorldChat() {}
  virtual void OnShowGameErrorPopup() {}
  virtual void OnPause() {}
  virtual void OnResume() {}

  // The join: the target match, joined with the password; after the joined match's completion and
  // kJoinSettleMs, the manager's OnJoinMatchSuccess. A refusal shows the server's text and goes
  // home (OnJoinRefused); false when the join did not happen.
  lv::engine::Task<bool> JoinMatch();
  // Tells the manager to prepare for leaving (the leave sequence calls it before the scene goes).
  virtual void PrepareForLeave();
  // The listed match of the target id of that game, from a fresh list; none when it is not listed.
  lv::engine::Task<std::optional<PartyGameMatchData>> RefreshMatch(std::string gameId);
  // (true, "") for the creator; else the expired, full and started checks in that order, each
  // with its party-game text.
  lv::engine::Task<std::pair<bool, std::string>> IsMatchAvailable(std::string gameId);

  // The record of the target match: the cached one, else the match module's table's.
  const PartyGameMatchData& MatchData();
  void SetMatchData(PartyGameMatchData data) { m_matchData = std::move(data); }
  bool IsLocalPlayeerIsHost();

  // The target the connector set (the match module's), or an empty one outside the main scene.
  static ExternalGameTarget Target();

 protected:
  // Start-up: the character module's manager takes the match's players; with a character module or
  // a manager, PrepareForJoin is queued on the main thread.
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  // A join the match refused, with the server's text: shown, then the way home of an unavailable
  // match. The base shows the text in an alert and leaves the party game.
  virtual void OnJoinRefused(const std::string& refusal);
  // The scene's game for the way home; the party games name theirs.
  virtual ePartyGame PartyGameType() const { return ePartyGame::All; }

 private:
  std::optional<PartyGameMatchData> m_matchData;
  lv::Connection errorPopupConnection_;
  bool handedCharacters_ = false;
};

// The match layer's pass-on of the external game: every message goes to the current root's
// receivers, none while no game scene is loaded. It keeps no state.
class ExternalGamePassOn final : public IServerMessagePassOn {
 public:
  void OnServerResponse(std::int64_t code, const std::string& response) override;
  void OnServerPush(std::int64_t code, const std::string& response, const std::string& targetUserId) override;
  bool IsAllowShowErrorPopup(const MatchMessageData& data, std::int64_t code) override;
};

}  // namespace Lumaville
