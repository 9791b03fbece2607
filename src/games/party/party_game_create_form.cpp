/*
 * Turns the choices made for a new room into a match record, then into the create request for the
 * chosen game. The constructor fills the record once, and CreateMatch copies from it, so the
 * connector and the server see the same values.
 */
#include "games/party/party_game_create_form.hpp"

#include <optional>
#include <utility>

#include "net/network_api.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"

namespace Lumaville {

PartyGameCreateForm::PartyGameCreateForm(ePartyGame game, std::string matchName, std::int32_t maxPlayer,
                                         std::int32_t difficulty, std::string ghostType)
    : game_(game) {
  PartyGameMatchMeta& meta = target_.meta;
  meta.gameId = EnumPartyGameExtention::ToGameId(game);
  meta.matchName = std::move(matchName);
  meta.maxPlayer = maxPlayer;
  meta.hostUserId = PlayerData::UserId;
  // For hideandseek the difficulty and ghost passed in are ignored and the fixed pair is used.
  meta.difficulty = game == ePartyGame::hideandseek ? 1 : difficulty;
  meta.ghostType = game == ePartyGame::hideandseek ? std::string(kRuDiruDivoveGhost) : std::move(ghostType);
}

lv::engine::Task<std::string> PartyGameCreateForm::CreateMatch() {
  QueryMinigameMatchRequest request;
  request.hostUserId = PlayerData::UserId;
  request.gameId = target_.meta.gameId;
  request.matchName = target_.meta.matchName;
  request.maxPlayer = target_.meta.maxPlayer;
  request.difficulty = target_.meta.difficulty;
  request.ghostType = target_.meta.ghostType;
  const eNetworkApi api =
      game_ == ePartyGame::hideandseek ? eNetworkApi::RpcCreatePartyGameHideAndSeek : eNetworkApi::RpcCreatePartyGameKKR;
  std::optional<PartyGameCreateResponse> response =
      co_await NetworkService::SendAndReceiveRpcAsync<std::optional<PartyGameCreateResponse>, QueryMinigameMatchRequest>(
          api, std::move(request));
  // An empty id stands for a request without a response. The id is only returned; the record in
  // target_ does not receive it here.
  co_return response ? response->matchId : std::string();
}

}  // namespace Lumaville
