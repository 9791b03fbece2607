#pragma once
// PartyGameLobbyPanel: what every party game's lobby has in common. The rows of the players (name,
// ready or "Host"), the room line "name-(players/limit)", and the buttons Leave, Ready, Start and
// Settings. A player marks himself ready with a request and sees it when the server pushes the
// room's ready map (616); the host is always ready and starts once everybody is. Each game derives
// its panel and supplies the match, the host test, the limits, the ticket and the button actions.
// The rows are touched from presence events, pushes and peers, always under the rows' lock (a
// re-entrant lock, main thread only, never held across a wait).
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/count_down.hpp"
#include "core/lifetime.hpp"
#include "data/records/party_game/party_game_records.hpp"
#include "engine/component.hpp"
#include "engine/tasks.hpp"
#include "games/party/party_game_localize_key.hpp"
#include "protocol/party_game_codes.hpp"

namespace Lumaville {

class PartyGameLobbyPanel : public lv::engine::Behaviour, public lv::core::WithLifetime {
 public:
  // The ready request waits this long for the ready map that confirms it.
  static constexpr std::int32_t kReadyConfirmMs = 5000;
  // Ready and Start are locked this long after each accepted press.
  static constexpr float kButtonCooldown = 1.0f;

  PartyGameLobbyPanel() = default;
  PartyGameLobbyPanel(const PartyGameLobbyPanel& other);

  // What the game supplies.
  virtual const PartyGameMatchData& GetMatchData() = 0;
  virtual bool IsLocalIsHost() = 0;
  virtual std::int32_t PlayerRequirmenetCount() = 0;
  virtual std::int32_t MaxPlayerCount() = 0;
  virtual std::string TicketId() = 0;
  // Whether the row's player is still in the game.
  virtual bool IsElementAvaliable(const PartyGamePlayerLobbyInfo& element) = 0;
  virtual void OnLeaveTrigger() = 0;
  virtual void OnSettingTrigger() = 0;
  virtual void OnRequestStartGame() = 0;

  // The rows from the players present at the join (user id to name); the host first.
  void GeneratePlayerListOnEntry(const std::map<std::string, std::string>& players);
  void AddPlayerOnJoined(const std::map<std::string, std::string>& players);
  void RemovePlayerOnLeaved(const std::vector<std::string>& userIds);
  void ClearAllPlayerElement();
  // The room's ready map (push 616): each named row takes its flag (the host's stays "Host"), a row
  // is made for an unknown id (its name fetched); rows the map does not name keep theirs. An entry
  // for the local player confirms a pending ready request.
  void UpdatePlayerReadyStatus(const std::map<std::string, bool>& readyMap);
  // One player's ready state from his own peer message (616): stale rows dropped first, the host
  // flag taken from the match, the row updated or made with the name the message gives.
  void UpdatePlayerReadyStatus(PartyGamePlayerLobbyInfo playerInfo);
  // The rows whose player is no longer in the game are dropped.
  void ClearUnexpedtedElementWithLock();

  // Ready: ignored while the ready cooldown (kButtonCooldown from the press) runs; a player who is
  // not the host asks for the other state and waits for the map that confirms it (kReadyConfirmMs
  // at most), Ready locked meanwhile. Nothing without a row of the local player.
  void OnReadyTrigger();
  // The ready mask's fill: the cooldown's remaining seconds (1 down to 0).
  float ReadyMaskFill() const { return readyDuration_.isProcessing ? readyDuration_.currentDuration() : 0.0f; }
  // The host's kick of a row's player: the peer message naming him when he is still in the game,
  // else the stale rows are dropped. The row stays until his leave arrives.
  void TryKickPlayer(const std::string& userId);
  // A free party-game play left today, or a usable ticket (`TicketId`); a locked ticket shows the
  // locked-item popup and sets `isLocked`.
  bool IsHasEnoughTriketToPlay(bool& isLocked);
  // The room line: "name-(players/limit)", the name through the word filter.
  std::string RoomLine();
  // Whether every row still in the game is ready (true for none); stale rows are dropped first.
  bool IsAllPlayerAreaReady();

  // The rows in their order (a copy, taken under the lock).
  std::vector<PartyGamePlayerLobbyInfo> Rows();
  bool ReadyLocked() const { return readyLocked_; }
  // The Ready button's label key: "Lobby_Ready" until a ready map names the local player ready,
  // then "Lobby_NotReady" (what a press asks for), and back.
  std::string_view ReadyButtonKey() const { return readyButtonKey_; }
  bool StartLocked() const { return startDuration_.isProcessing; }
  // Locks Start for kButtonCooldown (the game's accepted start press).
  void StartCooldown() { startDuration_.Start(kButtonCooldown); }

 protected:
  void Update() override;
  void OnDestroy() override;
  // The local player's row, or none (under the lock).
  PartyGamePlayerLobbyInfo* LocalRow();

 private:
  lv::engine::Task<void> SendReady(bool ready, lv::core::LifetimeToken alive);
  // Caller holds the lock.
  void ClearUnexpectedElement();
  // The player's display name from the server, into the row when it still stands.
  lv::engine::Task<void> FetchName(std::string userId, lv::core::LifetimeToken alive);
  // A row for the player (none when the lobby is full); its display name fetched when asked.
  PartyGamePlayerLobbyInfo* AddRow(const std::string& userId, const std::string& name, bool loadUserName = true);

  // A re-entrant lock that a copied panel does not share.
  struct RowsLock {
    RowsLock() = default;
    RowsLock(const RowsLock&) {}
    RowsLock& operator=(const RowsLock&) { return *this; }
    std::recursive_mutex mutex;
  };
  RowsLock rowsLock_;
  std::vector<PartyGamePlayerLobbyInfo> rows_;
  // A ready request waits for its confirmation (a ready map naming the local player).
  bool awaitingReady_ = false;
  bool readyLocked_ = false;
  std::string_view readyButtonKey_ = PartyGameLocalizeKey::Ready;
  CountDown readyDuration_;
  CountDown startDuration_;
};

}  // namespace Lumaville
