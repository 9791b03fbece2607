#pragma once
// WeddingLobby: how a player finds and enters wedding matches: the server's list of weddings and
// parties, joining one of them (refused when it ended, vanished or is full), and a married
// couple's creating (or re-entering) its own wedding room for one wedding-room ticket. Entering a
// match is the wedding travel to the wedding zone (or the party zone), after which the wedding
// controller is given the match's record.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "world/match/match_records.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

class WeddingLobby {
 public:
  // The most players a wedding match holds.
  static constexpr std::int32_t MaxPlayer = 50;
  // The server's zone id of a party match; joined on the party zone.
  static constexpr std::string_view PartyMatchZoneId = "zone_wedding02";

  enum class JoinResult { Joined, Expired, Full };

  // The live weddings and parties (1115); empty when there are none or the call failed.
  static lv::engine::Task<std::vector<WeddingMatchInfo>> QueryWeddingMatch();
  // The zone a match of that server zone id is joined on.
  static std::string ZoneId(const std::string& zoneId);
  // The match of that id, looked up afresh: gone or ended gives "Match_Is_Expaired", 50 players
  // "Room_Is_Full" (each as an alert); otherwise the player travels there and the wedding
  // controller gets the fresh record.
  static lv::engine::Task<JoinResult> JoinWedding(std::string matchId);
  // The travel into the match and the hand-over of its record.
  static lv::engine::Task<void> LoadSegment(WeddingMatchInfo info);
  // Whether the couple may open its wedding room: married, the partner's record pointing back, one
  // unlocked wedding-room ticket held; each refusal tells why.
  static lv::engine::Task<bool> IsAvailable();
  // The couple's wedding room (1114, one ticket for a new one) entered; false when refused.
  static lv::engine::Task<bool> RequestRoom();
  // The record of a wedding the player has just opened: the couple as owners, the player as its
  // creator.
  static WeddingMatchInfo DefualtWeddingMatch(std::string matchId);
};

}  // namespace Lumaville
