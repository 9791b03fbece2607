/*
 * Runs as one coroutine chain: Initialize takes a lifetime token, ReadAndShow awaits the document
 * read, and the entry found there is moved into the statue.
 */
#include "games/party/party_game_hall_of_frame.hpp"

#include <optional>
#include <utility>

#include "room/furniture/function/public_document.hpp"

namespace Lumaville {

void PartyGameHallOfFrame::Initialize(std::string leaderboardId) { ReadAndShow(std::move(leaderboardId), AliveToken()).Forget(); }

// Touches no member, so it needs no lifetime token; key is taken by value to stay valid across the
// wait.
lv::engine::Task<TopLeaderboardEntry> PartyGameHallOfFrame::GetTopLeaderboardStorage(std::string key) {
  const PublicDocumentRead read = co_await ReadPublicDocumentAsync(std::string(Collection), std::string(Key), "the top leaderboards");
  if (!read.isRead || !read.text) co_return TopLeaderboardEntry();
  std::optional<TopLeaderboardEntry> entry = TopLeaderboardFurniture::EntryOf(*read.text, key);
  co_return entry ? std::move(*entry) : TopLeaderboardEntry();
}

lv::engine::Task<void> PartyGameHallOfFrame::ReadAndShow(std::string leaderboardId, lv::core::LifetimeToken alive) {
  TopLeaderboardEntry entry = co_await GetTopLeaderboardStorage(std::move(leaderboardId));
  // The object can be destroyed during the read, so the token is tested before a member is used.
  // An empty userId covers a failed read and a missing entry alike.
  if (!alive || entry.userId.empty()) co_return;
  // The statue reacts to a released tap (its own execute type) and opens nothing.
  if (TopLeaderboardFurniture* statue = topLeaderboardFurniture.Get()) {
    statue->SetLeaderboardPlayerAvatar(std::move(entry.playerMetadata), std::move(entry.userId), std::move(entry.username),
                                       false);
  }
}

}  // namespace Lumaville
