// The rules of a board game that the world's referee and the client both apply.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Lumaville::BoardGameProtocol {

// The one player with strictly more votes than every other, walking the players in order; "" on a
// tie for the most votes or without any vote.
std::string HighestVotePlayer(const std::vector<std::string>& order, const std::map<std::string, std::int32_t>& votes);

}  // namespace Lumaville::BoardGameProtocol
