#pragma once
// What the RuDiruDivove manager and phases tell the game's panels and characters. The panels
// (skills, profile, ranking, role, announcements, match info, player-out) and the characters'
// controllers fill these when they are built; an empty hook is skipped, so the game plays in text
// before any of them exists. Every hook runs on the main thread; `onRoleInitialized` runs while the
// player records' lock is held (it may look records up again: the lock is re-entrant).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Lumaville {

class MTFPlayerRuntimeInfo;

struct MTFGameHooks {
  // A character took its role at a role update (its controller's InitializeRole).
  std::function<void(const std::string& playerId, const MTFPlayerRuntimeInfo& record)> onRoleInitialized;
  // The local record's skills, profile and role (the role panel shows it for `seconds`).
  std::function<void(const MTFPlayerRuntimeInfo& local)> skillPanelSetDisplay;
  std::function<void(const MTFPlayerRuntimeInfo& local)> profileSetDisplay;
  std::function<void(const MTFPlayerRuntimeInfo& local)> profileUpdateScoreAndRank;
  std::function<void()> profileResetDisplay;
  std::function<void(const MTFPlayerRuntimeInfo& local, float seconds)> showRole;
  // The ranking list: built from a copy of the records, a row refreshed, players marked.
  std::function<void(const std::vector<MTFPlayerRuntimeInfo>& records)> rankingGenerate;
  std::function<void(const MTFPlayerRuntimeInfo& record)> rankingUpdateSlot;
  std::function<void(const std::string& playerId)> rankingMarkDead;
  std::function<void(const std::string& playerId)> rankingMarkAlive;
  std::function<void(const std::vector<std::string>& playerIds)> rankingMarkDisconnected;
  std::function<void()> rankingClear;
  // The player-out panel: its slots for the new roles, and the clear of the lobby.
  std::function<void(const std::vector<MTFPlayerRuntimeInfo>& records)> playerOutGenerate;
  std::function<void()> playerOutClear;
  // A line of the announcement panel, shown `seconds`.
  std::function<void(const std::string& text, float seconds)> announce;
  // The match info panel: round and match (shown from 1 by the panel) and the phase countdown.
  std::function<void(std::int32_t round, std::int32_t match)> matchInfoSetDisplay;
  std::function<void(float seconds)> parseCountdown;
};

}  // namespace Lumaville
