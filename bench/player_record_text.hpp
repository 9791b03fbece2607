#pragma once
// The text of a full player record for the benchmarks: `pairs` costumes ("cos00001__" on) and as
// many pieces of furniture ("fur00001__" on), 50 running quests, 200 achievement and sticker-book
// statistics, 20 daily missions, and the scalar parts of a record.
#include <cstdio>
#include <string>

namespace lv::bench {

inline std::string ItemId(const char* code, int n) {
  char id[16];
  std::snprintf(id, sizeof id, "%s%05d__", code, n);
  return id;
}

inline std::string FullRecord(int pairs = 250) {
  std::string items;
  for (int i = 1; i <= pairs; ++i) {
    items += "\"" + ItemId("cos", i) + "\": {\"amount\": 1}, \"" + ItemId("fur", i) + "\": {\"amount\": 2},";
  }
  items.pop_back();
  std::string logs;
  for (int i = 0; i < 50; ++i) logs += "{\"questId\": \"q" + std::to_string(i) + "\", \"keys\": [\"k" + std::to_string(i) + "\"]},";
  logs.pop_back();
  std::string stats;
  for (int i = 0; i < 200; ++i) stats += "\"stat_" + std::to_string(i) + "\": " + std::to_string(i) + ",";
  stats.pop_back();
  std::string missions;
  for (int i = 0; i < 20; ++i) {
    missions += "\"cat" + std::to_string(i) + "\": {\"categoryId\": \"cat" + std::to_string(i) +
                "\", \"missionIds\": [\"m1\", \"m2\"], \"point\": 3},";
  }
  missions.pop_back();
  return R"({"resetTimer": "2025-01-15T08:00:00+07:00", "profile": {"gender": 1},
    "avatar": {"costumes": {"hat": "cos00001__"}, "info": {"gender": "male"}, "appearances": {}, "skin": ""},
    "quest": {"questLogs": [)" + logs + R"(], "questKeys": {}, "questFinishes": {}, "questRewardeds": {},
              "achievementStats": {)" + stats + R"(}, "achievementFinishes": {}},
    "rewardCount": {"partyGame": 1, "lastVisitUids": ["a", "b", "c"]},
    "stamina": {"capacity": 100, "stamina": 50},
    "activities": {"dailyMissions": {)" + missions + R"(}, "dailyRewards": {"rwd00001": {"number": 1}},
                   "stickerbook": {"stats": {)" + stats + R"(}}},
    "club": {"clubUid": "c1"}, "career": "car_0001", "baseLevel": {"level": 20, "exp": 10},
    "jobLevels": {"car_0001": {"level": 3}}, "items": {)" + items + "}}";
}

}  // namespace lv::bench
