#pragma once
// The rules of a Spyfall round as the host applies them: the deal of the roles, the draw of the
// two keywords and the spy's answer group from one word record, the outcast of a vote and the
// players tied at the top, the end rule and the judgement of the spy's answer. The draws use the
// engine's Random (seedable with Random::InitState).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/records/board_game_records.hpp"
#include "protocol/board_game_rules.hpp"

namespace Lumaville::Spyfall {

// The name as the players see it: the player's name through the profanity censor.
std::string ResultName(const SpyfallPlayerInfo& info);
// The record as the host sends it in the lobby data: its six fields and "ResultName" (which a
// reader ignores).
std::string PlayerInfoText(const SpyfallPlayerInfo& info);

struct Deal {
  std::int32_t totalSpyCount = BoardGameProtocol::kMinSpy;
  std::map<std::string, SpyfallPlayerRole> roles;
};

// One spy up to five players, two above; the spies drawn out of the players, so distinct.
Deal DealRoles(const std::vector<std::string>& playerIds);

struct Words {
  std::string villagerWord;
  std::string spyWord;
  // Up to seven words of the record: the villagers' word once, at a random place, never the spies'.
  std::vector<std::string> spyAnswerGroup;
};

// Draws from a record's word group; none when it holds fewer than two words.
std::optional<Words> DrawWords(std::vector<std::string> wordGroup);

// The one player with strictly the most votes, shared with the world's referee.
using BoardGameProtocol::HighestVotePlayer;
// Every player with the highest count, in order (everybody when nobody got a vote).
std::vector<std::string> MatchesVotePlayers(const std::vector<std::string>& order,
                                            const std::map<std::string, std::int32_t>& votes);

// The end rule over every dealt player (outcast and departed ones counted): the villagers win
// when no spy is left in, the spies when as many spies as villagers are left; none while the game
// goes on.
std::optional<SpyfallPlayerRole> EndWinner(std::int32_t players, std::int32_t totalSpyCount, std::int32_t spiesOut,
                                           std::int32_t villagersOut);

// Whether any chosen answer is the villagers' word (exact comparison).
bool IsSpyAnswerCorrect(const std::map<std::string, std::string>& answers, const std::string& villagerWord);

}  // namespace Lumaville::Spyfall
