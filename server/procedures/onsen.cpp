// The onsen: the soak pings of the players in an onsen zone's match (requests 301, and 305 for the
// holders of the VIP onsen skill). The first ping starts a stay, which ends a fixed time after its
// start; pings within the ping window of the last one continue it; a ping after a longer pause
// starts a new stay, and the soak time of the day's earlier stays is answered with it. Leaving the
// onsen's match writes the skills of the soak steps the day's soak reached into the skill log.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json.hpp>

#include "protocol/master_tables.hpp"
#include "protocol/op_code_const.hpp"
#include "server/match_requests.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace json = boost::json;

namespace {

constexpr const char* kVipSkill = "skill0254";
constexpr const char* kOnsenZonePrefix = "zone_onsen";
constexpr std::int64_t kStaySeconds = 1800;        // a stay's length from its first ping
constexpr std::int64_t kPingWindowSeconds = 30;    // three missed pings end the stay
constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

struct Stay {
  std::int64_t startedAt = 0;
  std::int64_t expiredAt = 0;
  std::int64_t lastPingAt = 0;
  std::int64_t day = 0;            // the daily reset after which the stay's day ends
  std::int64_t earlierSeconds = 0; // soak time of the day's earlier stays
  std::string matchId;             // the onsen match the stay's pings came from
};

// Every player's last stay; the world's own memory (a restarted world starts the day afresh).
class OnsenStays {
 public:
  json::value Ping(const MatchCall& call) {
    if (call.zoneId.rfind(kOnsenZonePrefix, 0) != 0) throw Refusal(ReplyCode::Forbidden, "The match is no onsen");
    const std::int64_t now = call.world.Server().Now();
    const std::string& userId = call.sender.UserId;
    if (call.code == Code(OpCodeConst::OpCodeOnsenVip) && !HasActiveSkill(PlayerRecords(call.world.Server()).Read(userId), kVipSkill, now)) {
      throw Refusal(ReplyCode::Forbidden, "The VIP onsen needs the skill " + std::string(kVipSkill));
    }
    const std::int64_t day = NextDailyReset(now);
    Stay& stay = stays_[userId];
    if (stay.startedAt == 0 || now - stay.lastPingAt > kPingWindowSeconds) {
      // A new stay; the one before it counts for its day.
      std::int64_t earlier = stay.day == day ? stay.earlierSeconds + Soaked(stay) : 0;
      stay = Stay{now, now + kStaySeconds, now, day, earlier, call.match.MatchId()};
    } else if (now >= stay.expiredAt) {
      // Still in the water after the stay ended: refused, and the pause that would start a new
      // stay counts from this ping.
      stay.lastPingAt = now;
      throw Refusal(ReplyCode::AlreadyDone, "The onsen stay has expired");
    } else {
      stay.lastPingAt = now;
    }
    stay.matchId = call.match.MatchId();
    return json::object{{"startedAt", IsoTime(stay.startedAt)},
                        {"expiredAt", IsoTime(stay.expiredAt)},
                        {"lastDuration", stay.earlierSeconds * kNanosecondsPerSecond}};
  }

  // The player left the onsen's match: per effect, the skill of the longest soak step the day's
  // soak reached goes into the skill log (from now, for the skill's duration; none: no end), unless
  // an entry of it started since the day's reset; the earlier steps' skills of that effect leave
  // the log. A stay of an earlier day earns nothing.
  void Leave(World& world, const std::string& matchId, const std::string& userId) {
    const auto found = stays_.find(userId);
    if (found == stays_.end() || found->second.matchId != matchId) return;
    const Stay& stay = found->second;
    const std::int64_t now = world.Server().Now();
    const std::int64_t day = NextDailyReset(now);
    if (stay.day != day) return;
    const std::int64_t soaked = stay.earlierSeconds + Soaked(stay);
    const SkillsRecord masters = MasterTable<SkillsRecord>(world.Server(), MasterTables::kSkills);
    std::map<std::string, std::string> byEffect;  // effect id -> the skill of the longest step reached
    std::map<std::string, std::string> effectOf;  // every step skill -> its effect id
    for (const OnsenSoakStep& step : world.Rules().onsenSoakSteps) {
      const SkillRecord* master = masters.Find(step.skillId);
      if (master == nullptr) continue;
      const std::string effectId = master->effectId;
      effectOf[step.skillId] = effectId;
      if (step.soakDuration <= soaked) byEffect[effectId] = step.skillId;
    }
    if (byEffect.empty()) return;
    PlayerRecords records(world.Server());
    json::object info = records.Read(userId);
    json::object& log = ObjectMember(ObjectMember(info, "activities"), "activeSkills");
    const std::int64_t dayStart = day - 86400;
    bool changed = false;
    for (const auto& [effectId, skillId] : byEffect) {
      bool earnedToday = false;
      for (const auto& [key, entry] : log) {
        if (std::string_view(key).find(skillId) == std::string_view::npos || !entry.is_object()) continue;
        const std::optional<std::int64_t> startAt = ParseTime(entry.as_object(), "effectStartAt");
        if (startAt && *startAt >= dayStart) earnedToday = true;
      }
      if (earnedToday) continue;
      std::vector<std::string> replaced;
      for (const auto& [key, entry] : log) {
        const std::string named = entry.is_object() ? TextMember(entry.as_object(), "skillId") : std::string();
        const auto step = effectOf.find(named.empty() ? std::string(key) : named);
        if (step != effectOf.end() && step->second == effectId) replaced.emplace_back(key);
      }
      for (const std::string& key : replaced) log.erase(key);
      const std::int64_t duration = masters.Find(skillId)->duration;
      log[skillId] = json::object{{"skillId", skillId},
                                  {"effectStartAt", IsoTime(now)},
                                  {"effectEndAt", duration > 0 ? IsoTime(now + duration) : std::string(kNoEnd)}};
      changed = true;
    }
    if (changed) records.Write(userId, info);
  }

 private:
  static constexpr const char* kNoEnd = "0001-01-01T00:00:00+00:00";  // the log's "no end"

  static std::int64_t Soaked(const Stay& stay) {
    if (stay.startedAt == 0) return 0;
    const std::int64_t end = stay.lastPingAt < stay.expiredAt ? stay.lastPingAt : stay.expiredAt;
    return end > stay.startedAt ? end - stay.startedAt : 0;
  }

  // The player record's active skill of that id ("activities"."activeSkills"), started and not
  // ended (an entry without an end lasts).
  static bool HasActiveSkill(const json::object& info, const std::string& skillId, std::int64_t now) {
    const json::value* activity = info.if_contains("activities");
    const json::value* skills =
        activity && activity->is_object() ? activity->as_object().if_contains("activeSkills") : nullptr;
    if (skills == nullptr || !skills->is_object()) return false;
    for (const auto& [key, entry] : skills->as_object()) {
      if (!entry.is_object()) continue;
      const json::object& log = entry.as_object();
      const json::value* id = log.if_contains("skillId");
      const std::string named = id && id->is_string() && !id->as_string().empty() ? std::string(id->as_string()) : std::string(key);
      if (named != skillId) continue;
      const std::optional<std::int64_t> startAt = ParseTime(log, "effectStartAt");
      const std::optional<std::int64_t> endAt = ParseTime(log, "effectEndAt");
      if (startAt && *startAt > now) continue;
      if (!endAt || *endAt > now) return true;
    }
    return false;
  }

  std::map<std::string, Stay> stays_;
};

}  // namespace

void AddOnsenFeature(World& world) {
  auto stays = std::make_shared<OnsenStays>();
  world.AddMatchRequest(Code(OpCodeConst::OpCodeOnsen), [stays](const MatchCall& call) { return stays->Ping(call); });
  world.AddMatchRequest(Code(OpCodeConst::OpCodeOnsenVip), [stays](const MatchCall& call) { return stays->Ping(call); });
  world.AddMatchLeaveListener([stays, &world](const std::string& matchId, const std::string& userId) {
    stays->Leave(world, matchId, userId);
  });
}

}  // namespace Lumaville::Server
