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
#include <vector>

#include "core/count_down.hpp"
#include "core/lifetime.hpp"
#include "data/records/party_game/party_game_records.hpp"
#include "engine/component.hpp"
#include "engine/tasks.hpp"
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
  // The room's ready map (push 616): each entry's row (made for an unknown id, with the name the
  // presences give) takes its flag; rows the map does not name are dropped.
  void UpdatePlayerReadyStatus(const std::map<std::string, bool>& readyMap);

  // Ready: a player who is not the host asks for the other state and waits for the map that
  // confirms it (kReadyConfirmMs at most); Ready is locked meanwhile and kButtonCooldown after.
  void OnReadyTrigger();
  // The room line: "name-(players/limit)".
  std::string RoomLine();
  // Whether every row is ready (true for none).
  bool IsAllPlayerAreaReady();

  // The rows in their order (a copy, taken under the lock).
  std::vector<PartyGamePlayerLobbyInfo> Rows();
  bool ReadyLocked() const { return readyLocked_; }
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
  // The player's display name from the server, into the row when it still stands.
  lv::engine::Task<void> FetchName(std::string userId, lv::core::LifetimeToken alive);
  void AddRow(const std::string& userId, const std::string& name);

  // A re-entrant lock that a copied panel does not share.
  struct RowsLock {
    RowsLock() = default;
    RowsLock(const RowsLock&) {}
    RowsLock& operator=(const RowsLock&) { return *this; }
    std::recursive_mutex mutex;
  };
  RowsLock rowsLock_;
  std::vector<PartyGamePlayerLobbyInfo> rows_;
  // The ready request's confirmation: the flag it waits for, until the map shows it.
  std::optional<bool> awaitedReady_;
  bool readyLocked_ = false;
  CountDown readyDuration_;
  CountDown startDuration_;
};

}  // namespace Lumaville
