/*
 * Describes work jobs, a work action with its start and finish times, and a dialogue line as plain
 * records with JSON conversions. WorkBoardWorkData and WorkBoardAction both hold lists of
 * WorkCardRewardData, which is why that type comes first. Both keep each currency as a 64-bit
 * amount next to a separate float rate.
 */
#pragma once
// The work-board records (a running work action, the jobs of the board and their item rewards) and
// a line of the wedding dialogue.
#include <boost/json/value.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "base/date_time.hpp"
#include "base/json/json.hpp"
#include "protocol/item_enums.hpp"
#include "protocol/shared_enums.hpp"
#include "protocol/work_records.hpp"

namespace Lumaville {

struct WorkCardRewardData {
  std::int32_t amount = 0;
  std::string itemId;
  float rate = 0;
};
LV_JSON_STRUCT(WorkCardRewardData, (), (amount, itemId, rate))

// A value record; JSON names in camelCase ("workboardId", "startTime", ...).
struct WorkBoardAction {
  // The members are in PascalCase while the JSON keys are not, so a new field needs an entry in
  // both the struct list and the rename list below. For example, BaseExp is read and written as
  // "baseExp".
  std::string WorkboardId;
  lv::DateTimeOffset StartTime;
  lv::DateTimeOffset FinishTime;
  std::uint32_t BaseExp = 0;
  std::uint32_t JobExp = 0;
  std::int64_t Currency01 = 0;
  float Currency01Rate = 0;
  std::int64_t Currency02 = 0;
  float Currency02Rate = 0;
  std::vector<WorkCardRewardData> ItemRewards;
};
LV_JSON_STRUCT(WorkBoardAction, (),
               (WorkboardId, StartTime, FinishTime, BaseExp, JobExp, Currency01, Currency01Rate, Currency02,
                Currency02Rate, ItemRewards))
LV_JSON_RENAME(WorkBoardAction, {"WorkboardId", "workboardId"}, {"StartTime", "startTime"},
               {"FinishTime", "finishTime"}, {"BaseExp", "baseExp"}, {"JobExp", "jobExp"}, {"Currency01", "currency01"},
               {"Currency01Rate", "currency01Rate"}, {"Currency02", "currency02"}, {"Currency02Rate", "currency02Rate"},
               {"ItemRewards", "itemRewards"})

struct WorkBoardWorkData {
  // These member names already have the form of the JSON keys, so this record needs no rename
  // list.
  std::string id;
  CareerType career = CareerType::car_0000;
  std::string name;
  std::string description;
  std::int64_t coin = 0;
  float coinRate = 0;
  std::int64_t diamond = 0;
  float diamondRate = 0;
  std::vector<WorkCardRewardData> itemRewards;
  std::uint32_t baseExp = 0;
  std::uint32_t jobExp = 0;
  // The narrow types limit the values: stamina holds at most 65535 and tier at most 255.
  std::uint16_t stamina = 0;
  std::uint8_t tier = 0;
  std::int32_t timeSec = 0;
  // Any JSON value, held as read.
  boost::json::value rewards;
};
LV_JSON_STRUCT(WorkBoardWorkData, (),
               (id, career, name, description, coin, coinRate, diamond, diamondRate, itemRewards, baseExp, jobExp,
                stamina, tier, timeSec, rewards))

struct DialogueWeddingData {
  std::string talkId;
  std::string npcId;
  MentionType mention = MentionType::none;
  std::int32_t duration = 0;
};
LV_JSON_STRUCT(DialogueWeddingData, (), (talkId, npcId, mention, duration))

}  // namespace Lumaville

// A type added here also needs its entry in the LV_JSON_INSTANTIATE list of the source file.
LV_JSON_EXTERN(Lumaville::WorkCardRewardData, Lumaville::WorkBoardAction, Lumaville::WorkBoardWorkData,
               Lumaville::DialogueWeddingData)
