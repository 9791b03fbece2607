#pragma once
// NakamaMatchConnect: the match finder. Before a travel enters a segment it asks the server for the
// segment's match (a channel of a public map, a player's room, a club room, a marital house),
// checks that the match has room for one more player, shows why not when it has none, and keeps the
// found id as the candidate the travel commits as the join target.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "world/match/match_records.hpp"
#include "core/segment_type.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

class NakamaMatchConnect {
 public:
  static constexpr std::string_view kChannelErrorKey = "popup_channel_error";
  static constexpr std::string_view kChannelFullKey = "popup_channel_full";
  static constexpr std::string_view kClubNotFoundKey = "club_not_found";
  static constexpr std::string_view kMarryNotFoundKey = "marry_not_found";
  // The limit of a segment whose size the server configuration does not give yet.
  static constexpr std::int32_t kFallbackMatchLimit = 20;

  // The player limit of a kind of segment: the server configuration's, or the fallback while it
  // gives none.
  static std::int32_t MatchLimit(SegmentType segmentType);

  // Finds and checks the match of the segment; true when a candidate was stored. A segment type
  // outside System to MaritalHouse: false, with no request and no popup.
  lv::engine::Task<bool> GetAndCheckMatch(SegmentType segmentType, std::string zoneId, std::int32_t currentChannel,
                                          std::string targetUserId, std::string clubId, std::string groupUId);

  lv::engine::Task<bool> GetSystemMatch(std::string zoneId, std::int32_t currentChannel);
  lv::engine::Task<bool> GetMyRoomMatch(std::string targetUserId, std::string myRoomZoneId);
  lv::engine::Task<bool> GetMyClubMatch(std::string clubId, std::string zoneId);
  lv::engine::Task<bool> GetMarriageMatch(std::string groupId, std::string zoneId);

  // (match id, players): none and 0 when the call failed.
  using FoundMatch = std::pair<std::optional<std::string>, std::int32_t>;
  lv::engine::Task<FoundMatch> ConnectCreateRoomMatch(std::string targetUserId, std::string myRoomZoneId);
  lv::engine::Task<FoundMatch> ConnectCreateClubMatch(std::string clubId, std::string zoneId);
  lv::engine::Task<FoundMatch> ConnectCreateMarryMatch(std::string marryId, std::string zoneId);

  // The channel query under the clear overlay; none (and the screen faded out) when no answer came.
  lv::engine::Task<std::optional<SystemChannelResponse>> QuerySystemArea(QuerySystemMatchRequest request);
  // One channel of one zone: the answer's entries, none without an answer.
  lv::engine::Task<std::optional<std::vector<SystemChannelInfo>>> QuerySystemArea(std::string roomId,
                                                                                std::int32_t channel);

  // True when the match may be entered; otherwise the alert with the reason, false.
  bool CheckMatchAvailable(const std::optional<std::string>& matchId, std::int32_t size, bool isBlockOwner,
                           bool isOwner) const;

  // The travel's commit: the candidate becomes the join target.
  void SetTmpToTargetMatchId() { TargetMatchId = tmpTargetMatchId; }
  const std::string& TmpTargetMatchId() const { return tmpTargetMatchId; }

  std::int32_t MaxPlayerClubAndRoom = 0;
  std::string TargetMatchId;

 private:
  // The found match becomes the candidate when it may be entered.
  bool KeepIfAvailable(FoundMatch found, bool isBlockOwner, bool isOwner);

  std::string tmpTargetMatchId;
};

}  // namespace Lumaville
