/*
 * Keeps a table of party-game matches from the server's answers and passes the board-game and list
 * calls on to NetworkService. A query rebuilds the table and returns the same records as a list,
 * while UpdateMatch and AddMatch change single records in between. The player panel works in two
 * steps: UpdateUserPresences stores the names and raises a flag, and the next Update writes the
 * text.
 */
#include "world/match/party_game_match_manager.hpp"

#include <utility>

#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/text.hpp"
#include "net/network_api.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"

namespace Lumaville {

using lv::engine::Task;

Task<std::vector<PartyGameMatchData>> PartyGameMatchManager::QueryPartyGameMatch(QueryMinigameMatchRequest request) {
  std::optional<QueryMinigameMatchResponse> response =
      co_await NetworkService::SendAndReceiveRpcAsync<std::optional<QueryMinigameMatchResponse>,
                                                      QueryMinigameMatchRequest>(eNetworkApi::RpcQueryPartyGame,
                                                                                 std::move(request));
  if (!response || response->matchInfos.empty()) {
    lv::engine::Debug::Log(std::string(kMatchNotFound));
    co_return std::vector<PartyGameMatchData>();
  }
  // Cleared only once the answer has entries; if none of them is a party game, the table ends up
  // empty.
  matchDataDict_.clear();
  std::vector<PartyGameMatchData> matches;
  for (PartyGameMatchData& match : response->matchInfos) {
    if (!IsPartyGameId(match.meta.gameId)) continue;
    if (matchDataDict_.count(match.matchId)) {
      // Two entries of one match: the later one stands, in the table and in the list.
      lv::engine::Debug::LogWarning("The party-game match " + match.matchId + " is listed twice: the last entry is kept");
      // The repeated match moves to its later place: A, B, A gives the list B, A.
      std::erase_if(matches, [&match](const PartyGameMatchData& kept) { return kept.matchId == match.matchId; });
    }
    // Copied into the table first, because the next line moves the record into the list.
    matchDataDict_[match.matchId] = match;
    matches.push_back(std::move(match));
  }
  co_return matches;
}

Task<std::optional<std::string>> PartyGameMatchManager::CreateBoardGameMatch(BoardGameType gameType) {
  // The new id is only returned; matchDataDict_ does not change.
  std::optional<std::string> id = co_await NetworkService::CreateBoardGameMatch(PlayerData::UserId, gameType);
  co_return id;
}

Task<std::optional<lv::services::gameserver::IApiMatchList>> PartyGameMatchManager::GetMatchList(std::int32_t min,
                                                                                                std::int32_t max) {
  auto list = co_await NetworkService::GetMatchList(min, max);
  co_return list;
}

void PartyGameMatchManager::UpdateMatch(const std::string& matchId, PartyGameMatchData data) {
  // Inserts or overwrites, whereas AddMatch leaves an existing record alone.
  matchDataDict_[matchId] = std::move(data);
}

void UiMatchUserPanel::UpdateUserPresences(std::vector<lv::services::gameserver::UserPresence> presences) {
  userPresences = std::move(presences);
  updateUser = true;
}

void UiMatchUserPanel::Update() {
  if (!updateUser) return;
  updateUser = false;
  std::string text;
  // Each name ends with a line break, the last one too; an empty list blanks the text.
  for (const auto& presence : userPresences) text += presence.Username + "\n";
  if (textMesh) textMesh->SetText(std::move(text));
}

void UiMatchPanel::Start() {
  if (userPanel) userPanel->gameObject()->SetActive(false);
}

}  // namespace Lumaville
