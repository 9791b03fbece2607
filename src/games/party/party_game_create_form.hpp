#pragma once
// PartyGameCreateForm: what the create form hands the connector: the game, the room's name and
// player limit, the difficulty and (VuduvAdido) the ghost, sent as the game's create request
// (1073 VuduvAdido, 1074 RuDiruDivove) with the local player as the host.
#include <cstdint>
#include <string>

#include "games/party/party_game_match_connector.hpp"

namespace Lumaville {

class PartyGameCreateForm final : public IPartygameLobbyController {
 public:
  // RuDiruDivove's one ghost and difficulty.
  static constexpr std::string_view kRuDiruDivoveGhost = "ghost_002";

  PartyGameCreateForm(ePartyGame game, std::string matchName, std::int32_t maxPlayer, std::int32_t difficulty,
                      std::string ghostType);

  lv::engine::Task<std::string> CreateMatch() override;
  PartyGameMatchData& targetMatch() override { return target_; }

 private:
  ePartyGame game_;
  PartyGameMatchData target_;
};

}  // namespace Lumaville
