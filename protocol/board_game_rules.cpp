/*
 * Decides a vote in one pass over the listed players; votes for ids outside that list are ignored.
 */
#include "protocol/board_game_rules.hpp"

namespace Lumaville::BoardGameProtocol {

std::string HighestVotePlayer(const std::vector<std::string>& order, const std::map<std::string, std::int32_t>& votes) {
  std::int32_t highest = 0;
  std::string holder;
  bool strict = false;
  for (const std::string& id : order) {
    const auto found = votes.find(id);
    const std::int32_t count = found == votes.end() ? 0 : found->second;
    if (count > highest) {
      highest = count;
      holder = id;
      strict = true;
    } else if (count == highest) {
      // A later higher count clears the tie: 2, 2, 3 elects the third, 3, 3 nobody.
      strict = false;
    }
  }
  return strict ? holder : std::string();
}

}  // namespace Lumaville::BoardGameProtocol
