#pragma once
// The marriage records: the small state inside every player record and account metadata, the
// couple's shared record kept in server storage, and the local player's marriage data of the hub.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/date_time.hpp"
#include "base/json/json.hpp"
#include "engine/tasks.hpp"
#include "protocol/shared_enums.hpp"
#include "player/player_json.hpp"

namespace Lumaville {

// The marriage state of a player (value record).
struct PlayerMarryInfo {
  std::int32_t State = 0;  // a MarryState as a number
  std::string MarryUid;    // empty when single
  std::string PartnerUid;

  ::Lumaville::MarryState MarryState() const { return static_cast<::Lumaville::MarryState>(State); }

  friend bool operator==(const PlayerMarryInfo&, const PlayerMarryInfo&) = default;
};
LV_JSON_STRUCT(PlayerMarryInfo, (), (State, MarryUid, PartnerUid))
LV_JSON_RENAME(PlayerMarryInfo, {"MarryUid", "marryUid"}, {"PartnerUid", "partnerUid"})

struct MarryProfile {
  float VisitPoint = 0;
  float ComplimentPoint = 0;
};
LV_JSON_STRUCT(MarryProfile, (), (VisitPoint, ComplimentPoint))
LV_JSON_RENAME(MarryProfile, {"VisitPoint", "visitPoint"}, {"ComplimentPoint", "complimentPoint"})

struct MarryRewardCount {
  std::int32_t loveActivity = 0;
};
LV_JSON_STRUCT(MarryRewardCount, (), (loveActivity))

struct MarryQuest {
  SharedTextMap<std::int32_t> achievementStats;
};
LV_JSON_STRUCT(MarryQuest, (), (achievementStats))

// The couple's shared record ("MarryMetadata", key marriage id + ":MarryInfo").
struct MarryProfileInfo {
  MarryProfile Profile;
  std::vector<std::string> Owners;
  std::int32_t Level = 0;
  std::int32_t State = 0;
  MarryRewardCount RewardCount;
  lv::DateTimeOffset ResetTimer;
  MarryQuest Quest;
};
LV_JSON_STRUCT(MarryProfileInfo, (), (Profile, Owners, Level, State, RewardCount, ResetTimer, Quest))
LV_JSON_RENAME(MarryProfileInfo, {"Profile", "profile"}, {"Owners", "owners"}, {"Level", "level"},
               {"State", "state"}, {"RewardCount", "rewardCount"}, {"ResetTimer", "resetTimer"}, {"Quest", "quest"})

// The local player's marriage data (PlayerData.Marry). The couple record and name are the marriage
// feature's: it reads them from the server and hands them over with SetCoupleRecord.
class MarryData {
 public:
  std::string Uid;
  std::string CoupleName;
  std::shared_ptr<MarryProfileInfo> Metadata;
  SharedTextMap<std::int32_t> AchievementStats;

  // The Marry of the hub's current player record, read afresh.
  PlayerMarryInfo Info() const;
  ::Lumaville::MarryState MarryState() const { return Info().MarryState(); }
  bool IsMarried() const { return MarryState() == ::Lumaville::MarryState::Married; }

  // Uid from the current record; no couple record and no couple name until the marriage feature
  // hands them over (the statistics stay).
  lv::engine::Task<void> Initialize();
  // The couple record of Uid (none: no record, the couple name becomes empty, the statistics
  // stay). With a record, the statistics become its own and, when it has two owners, the couple
  // name becomes coupleName; with fewer owners the name keeps its value.
  void SetCoupleRecord(std::shared_ptr<MarryProfileInfo> record, std::string coupleName);
};

}  // namespace Lumaville

LV_PLAYER_JSON_ANY_CASE(Lumaville::PlayerMarryInfo)
LV_JSON_EXTERN(Lumaville::PlayerMarryInfo, Lumaville::MarryProfile, Lumaville::MarryRewardCount, Lumaville::MarryQuest,
               Lumaville::MarryProfileInfo)
