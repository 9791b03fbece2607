// The work board and the careers' skills: "workboard_start" {workboardIds} runs jobs of the caller's
// careers one after another, "workboard_finish" {finishCount} pays the jobs that ended and clears
// the running work, "workboard_rent" {} rents the extra work slot for moon. The careers' skills live
// in the caller's skill log ("activities"."activeSkills", keyed by skill id): the passive skill of
// every unlocked career and the active skill of the active career, without end.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json.hpp>

#include "protocol/level_records.hpp"
#include "protocol/master_records.hpp"
#include "protocol/master_tables.hpp"
#include "protocol/world_master_records.hpp"
#include "protocol/procedure_names.hpp"
#include "protocol/server_config_records.hpp"
#include "protocol/storage_documents.hpp"
#include "protocol/work_records.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/procedures/work_rules.hpp"
#include "server/records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace json = boost::json;
namespace gs = lv::services::gameserver;

namespace {

constexpr const char* kNoEnd = "0001-01-01T00:00:00+00:00";
constexpr const char* kWorkMoon = "currency02";
constexpr const char* kWorkMint = "currency01";
constexpr const char* kStartCareer = kStartCareerId;
// The career tiers players may take now; a career of a later tier waits for its release.
constexpr std::int64_t kReleasedTier = 4;

const json::object* WorkObjectAt(const json::object& object, std::string_view key) {
  const json::value* value = object.if_contains(key);
  return value && value->is_object() ? &value->as_object() : nullptr;
}

// "player"."workboard" of the server configuration, read as the record the client reads: the
// rent's cost and skill.
Lumaville::WorkboardConfig WorkRentConfig(gs::LocalServer& server) {
  return ConfigTable<PlayerServerConfigs>(server, StorageDocuments::kServerConfigs).player.workboard;
}

// The lowest base level of a career's condition ("level>=10"); 0 without one. A condition of
// another form is met by nobody.
std::int64_t RequiredLevel(const CareerPrototypeRecord& career) {
  const std::string& text = career.condition;
  if (text.empty()) return 0;
  constexpr std::string_view prefix = "level>=";
  std::int64_t level = 0;
  if (std::string_view(text).starts_with(prefix)) {
    const std::string_view number = std::string_view(text).substr(prefix.size());
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), level);
    if (error == std::errc() && end == number.data() + number.size()) return level;
  }
  return INT64_MAX;
}

// The active skill entries of the record, started and not ended (an entry without end lasts).
struct WorkActiveSkill {
  std::string skillId;
  const DropSkillRecord* skill;  // the master record; null when the master data lacks it
};

std::vector<WorkActiveSkill> WorkActiveSkills(const json::object& info, const DropSkillsRecord& masters, std::int64_t now) {
  std::vector<WorkActiveSkill> active;
  for (std::string& skillId : RunningSkillIds(info, now)) {
    const DropSkillRecord* master = masters.Find(skillId);
    active.push_back(WorkActiveSkill{std::move(skillId), master});
  }
  return active;
}

// The record's running work: "activities"."workboardActions" present and not null (an empty list
// is running work with nothing left to do).
const json::array* RunningWork(const json::object& info) {
  const json::object* activities = WorkObjectAt(info, "activities");
  const json::value* actions = activities ? activities->if_contains("workboardActions") : nullptr;
  return actions && actions->is_array() ? &actions->as_array() : nullptr;
}

// The careers the caller has unlocked: the keys of "jobLevels"; the first career when none.
std::vector<std::string> UnlockedCareers(const json::object& info) {
  std::vector<std::string> ids;
  if (const json::object* levels = WorkObjectAt(info, "jobLevels")) {
    for (const auto& [careerId, level] : *levels) ids.emplace_back(careerId);
  }
  if (ids.empty()) ids.emplace_back(kStartCareer);
  return ids;
}

json::object& SkillLog(json::object& info) { return ObjectMember(ObjectMember(info, "activities"), "activeSkills"); }

void PutSkill(json::object& log, const std::string& skillId, std::int64_t now, const char* endAt) {
  if (skillId.empty()) return;
  log[skillId] = json::object{{"skillId", skillId}, {"effectStartAt", IsoTime(now)}, {"effectEndAt", endAt}};
}

// Every career the caller's base level opens (released tier, condition met) gets its job level
// (level 1) and its passive skill; the active career's active skill is in the log and no other
// career's is. Entries already in the log keep their start.
void SyncCareers(json::object& info, const CareerTable& careers, std::int64_t now) {
  const std::int64_t level = [&] {
    const json::object* base = WorkObjectAt(info, "baseLevel");
    return base ? IntMember(*base, "level") : 0;
  }();
  json::object& jobLevels = ObjectMember(info, "jobLevels");
  for (const auto& [careerId, career] : careers) {
    if (career.tier > kReleasedTier || level < RequiredLevel(career)) continue;
    if (!jobLevels.contains(careerId)) jobLevels[careerId] = json::object{{"level", 1}, {"exp", 0}};
  }
  if (jobLevels.empty()) jobLevels[kStartCareer] = json::object{{"level", 1}, {"exp", 0}};
  const std::string active = TextMember(info, "career");
  json::object& log = SkillLog(info);
  for (const auto& [careerId, career] : careers) {
    const bool unlocked = jobLevels.contains(careerId);
    const std::string& passive = career.passiveSkillId;
    const std::string& activeSkill = career.activeSkillId;
    if (!passive.empty()) {
      if (!unlocked) log.erase(passive);
      else if (!log.contains(passive)) PutSkill(log, passive, now, kNoEnd);
    }
    if (!activeSkill.empty()) {
      if (!unlocked || careerId != active) log.erase(activeSkill);
      else if (!log.contains(activeSkill)) PutSkill(log, activeSkill, now, kNoEnd);
    }
  }
}

// Adds experience to a level record {level, exp}: the row of the level held says the experience
// needed in that level; while it asks for more than 0 and the experience reaches it, the level
// rises and the requirement is spent (the highest level's row asks 0). True on a level-up.
template <typename Row>
bool AddExperience(json::object& level, std::int64_t amount, const std::vector<Row>& rows) {
  std::int64_t exp = IntMember(level, "exp") + amount;
  std::int64_t current = std::max<std::int64_t>(IntMember(level, "level"), 1);
  bool up = false;
  while (true) {
    const BaseLevelData* held = nullptr;
    for (const BaseLevelData& row : rows) {
      if (row.currentLevel == current) held = &row;
    }
    const std::int64_t requirement = held ? held->expRequirment : 0;
    if (requirement <= 0 || exp < requirement) break;
    exp -= requirement;
    ++current;
    up = true;
  }
  level["level"] = current;
  level["exp"] = exp;
  return up;
}

// Adds job experience to the career's job level, by the level table of the career's tier.
bool AddJobExperience(json::object& info, const CareerTable& careers, const StaminaAndExpResponse& levels,
                      const std::string& careerId, std::int64_t amount) {
  const CareerPrototypeRecord* career = careers.Find(careerId);
  const std::int64_t tier = career ? career->tier : 1;
  std::vector<BaseLevelData> rows;
  if (tier >= 1 && static_cast<std::size_t>(tier) <= levels.jobLevels.size()) {
    rows = levels.jobLevels[static_cast<std::size_t>(tier - 1)];
  }
  json::object& jobLevels = ObjectMember(info, "jobLevels");
  json::object& level = ObjectMember(jobLevels, careerId);
  if (!level.contains("level")) level["level"] = 1;
  return AddExperience(level, amount, rows);
}

struct WorkCaller {
  WorkCaller(const Call& call) : call(call), records(call.world.Server()), info(records.Read(call.userId)) {}
  const Call& call;
  PlayerRecords records;
  json::object info;
  DropSkillsRecord Masters() const { return MasterTable<DropSkillsRecord>(call.world.Server(), MasterTables::kSkills); }
  WorkBonuses Bonuses() const {
    const DropSkillsRecord masters = Masters();
    std::vector<WorkSkill> skills;
    for (const WorkActiveSkill& active : WorkActiveSkills(info, masters, call.now)) {
      if (active.skill == nullptr) continue;
      skills.push_back(WorkSkill{active.skillId, active.skill->effectId, static_cast<float>(active.skill->value),
                                 active.skill->valueType, active.skill->system});
    }
    return SumWorkBonuses(skills, call.world.Rules().workEffects);
  }
};

// The rent skill's end in the record's log; nullopt when it is not running now.
std::optional<std::int64_t> RentEnd(const json::object& info, const std::string& rentSkill, std::int64_t now) {
  const json::object* activities = WorkObjectAt(info, "activities");
  const json::object* skills = activities ? WorkObjectAt(*activities, "activeSkills") : nullptr;
  const json::object* entry = skills ? WorkObjectAt(*skills, rentSkill) : nullptr;
  if (entry == nullptr) return std::nullopt;
  const std::optional<std::int64_t> endAt = ParseTime(*entry, "effectEndAt");
  if (!endAt || *endAt <= now) return std::nullopt;
  return endAt;
}

// "workboard_start" {workboardIds}: refused while work runs, for no job or more jobs than the
// caller's usable slots, for a job the master data lacks or of a career the caller has not
// unlocked, and for too little stamina for the jobs' final costs. Takes the stamina and writes one
// action per job, each starting when the one before it finishes, with its drawn item rewards.
CommonResponseRecord WorkboardStart(const Call& call, const WorkboardActionIds& request) {
  if (!request.workboardIds) throw Refusal(ReplyCode::BadRequest, "No \"workboardIds\"");
  WorkCaller caller(call);
  json::object& info = caller.info;
  if (RunningWork(info) != nullptr) throw Refusal(ReplyCode::AlreadyDone, "Work is running");
  const Lumaville::WorkboardConfig config = WorkRentConfig(call.world.Server());
  const WorkBonuses bonuses = caller.Bonuses();
  const bool rented = RentEnd(info, config.rentSkill, call.now).has_value();
  const std::int64_t slots = UsableWorkSlots(bonuses, rented);
  const std::vector<std::string>& jobIds = *request.workboardIds;
  if (jobIds.empty()) throw Refusal(ReplyCode::BadRequest, "No job");
  if (static_cast<std::int64_t>(jobIds.size()) > slots) {
    throw Refusal(ReplyCode::LimitReached, "More jobs than the " + std::to_string(slots) + " work slots");
  }
  const WorkBoardsRecord jobs = MasterTable<WorkBoardsRecord>(call.world.Server(), MasterTables::kWorkBoards);
  const std::vector<std::string> unlocked = UnlockedCareers(info);
  std::vector<const WorkBoardJobRecord*> chosen;
  std::int64_t cost = 0;
  for (const std::string& id : jobIds) {
    const WorkBoardJobRecord* job = jobs.Find(id);
    if (job == nullptr) throw Refusal(ReplyCode::NotFound, "No job " + id);
    if (std::find(unlocked.begin(), unlocked.end(), job->career) == unlocked.end()) {
      throw Refusal(ReplyCode::Forbidden, "The career of " + id + " is locked");
    }
    cost += FinalWorkStamina(job->stamina, bonuses);
    chosen.push_back(job);
  }
  json::object& stamina = ObjectMember(info, "stamina");
  const std::int64_t held = IntMember(stamina, "stamina");
  if (held < cost) throw Refusal(ReplyCode::NotEnough, "Too little stamina for the work");
  stamina["stamina"] = held - cost;

  std::mt19937_64 random(std::hash<std::string>{}(call.userId) ^ static_cast<std::uint64_t>(call.now));
  std::uniform_real_distribution<double> draw(0.0, 1.0);
  json::array actions;
  std::int64_t start = call.now;
  for (const WorkBoardJobRecord* job : chosen) {
    const std::int64_t finish = start + std::max<std::int64_t>(job->timeSec, 0);
    json::array dropped;
    for (const WorkItemRewardRecord& entry : job->itemRewards) {
      const double base = entry.rate;
      const double rate = std::clamp(base + bonuses.itemDropRate * base, 0.0, 1.0);
      if (entry.itemId.empty() || entry.amount < 1 || draw(random) >= rate) continue;
      dropped.push_back(json::object{{"itemId", entry.itemId}, {"amount", entry.amount}, {"rate", rate}});
    }
    actions.push_back(json::object{{"workboardId", job->id},
                                   {"startTime", IsoTime(start)},
                                   {"finishTime", IsoTime(finish)},
                                   {"baseExp", job->baseExp},
                                   {"jobExp", job->jobExp},
                                   {"currency01", job->coin},
                                   {"currency01Rate", job->coinRate},
                                   {"currency02", job->diamond},
                                   {"currency02Rate", job->diamondRate},
                                   {"itemRewards", std::move(dropped)}});
    start = finish;
  }
  ObjectMember(info, "activities")["workboardActions"] = std::move(actions);
  caller.records.Write(call.userId, info);
  RewardSetRecord rewardSet;
  rewardSet.Give(&RewardSetRecord::consumeStamina, cost)
      .Give(&RewardSetRecord::items, json::object())
      .Give(&RewardSetRecord::updatedWallet, caller.records.Wallet(call.userId))
      .Give(&RewardSetRecord::walletChangeSet, json::object());
  return CommonResponseRecord{std::move(info), std::move(rewardSet)};
}

// "workboard_finish" {finishCount}: refused without running work and for a count above the
// actions that have finished. Pays the first finishCount actions (experience to the base level
// and to the job's career, mint, moon, the dropped items; the caller's work bonuses on top) and
// clears the running work; a count of 0 only clears it.
CommonResponseRecord WorkboardFinish(const Call& call, const WorkboardFinishRequest& request) {
  if (!request.FinishCount) throw Refusal(ReplyCode::BadRequest, "No \"finishCount\"");
  const std::int64_t count = *request.FinishCount;
  WorkCaller caller(call);
  json::object& info = caller.info;
  const json::array* running = RunningWork(info);
  if (running == nullptr) throw Refusal(ReplyCode::NotFound, "No running work");
  std::int64_t finished = 0;
  for (const json::value& action : *running) {
    if (!action.is_object()) break;
    const std::optional<std::int64_t> finishTime = ParseTime(action.as_object(), "finishTime");
    if (!finishTime || *finishTime > call.now) break;
    ++finished;
  }
  if (count < 0 || count > finished) {
    throw Refusal(ReplyCode::Forbidden, std::to_string(finished) + " jobs have finished, not " + std::to_string(count));
  }
  const json::array actions = *running;
  const WorkBonuses bonuses = caller.Bonuses();
  const WorkBoardsRecord jobs = MasterTable<WorkBoardsRecord>(call.world.Server(), MasterTables::kWorkBoards);
  const CareerTable careers = CareerTableOf(call.world.Server());
  const StaminaAndExpResponse levels = MasterTable<StaminaAndExpResponse>(call.world.Server(), MasterTables::kLevels);
  std::int64_t baseExp = 0;
  Amounts currencies;
  Amounts items;
  std::vector<std::pair<std::string, std::int64_t>> jobExp;
  for (std::int64_t i = 0; i < count; ++i) {
    const json::object& action = actions[static_cast<std::size_t>(i)].as_object();
    baseExp += ApplyWorkBonus(IntMember(action, "baseExp"), bonuses.baseExp);
    const WorkBoardJobRecord* job = jobs.Find(TextMember(action, "workboardId"));
    const std::string career = job ? job->career : std::string();
    if (!career.empty()) jobExp.emplace_back(career, ApplyWorkBonus(IntMember(action, "jobExp"), bonuses.jobExp));
    currencies[kWorkMint] += ApplyWorkBonus(IntMember(action, "currency01"), bonuses.mint);
    currencies[kWorkMoon] += IntMember(action, "currency02");
    if (const json::value* dropped = action.if_contains("itemRewards"); dropped && dropped->is_array()) {
      for (const json::value& entry : dropped->as_array()) {
        if (!entry.is_object()) continue;
        const std::string itemId = TextMember(entry.as_object(), "itemId");
        const std::int64_t amount = IntMember(entry.as_object(), "amount");
        if (!itemId.empty() && amount > 0) items[itemId] += amount;
      }
    }
  }
  ObjectMember(info, "activities").erase("workboardActions");

  bool baseUp = false;
  bool jobUp = false;
  std::int64_t totalJobExp = 0;
  if (baseExp > 0) baseUp = AddExperience(ObjectMember(info, "baseLevel"), baseExp, levels.baseLevels);
  for (const auto& [careerId, amount] : jobExp) {
    if (amount <= 0) continue;
    totalJobExp += amount;
    jobUp = AddJobExperience(info, careers, levels, careerId, amount) || jobUp;
  }
  SyncCareers(info, careers, call.now);

  json::object wallet = caller.records.Wallet(call.userId);
  json::array rewards;
  json::object change;
  for (const auto& [currency, amount] : currencies) {
    if (amount <= 0) continue;
    rewards.push_back(json::object{{"rewardClass", "currency"}, {"itemId", currency}, {"amount", amount}});
  }
  for (const auto& [itemId, amount] : items) {
    rewards.push_back(json::object{{"rewardClass", "item"}, {"itemId", itemId}, {"amount", amount}});
  }
  RewardSetRecord rewardSet = GiveRewards(info, wallet, rewards);
  rewardSet.Give(&RewardSetRecord::baseExp, baseExp);
  rewardSet.Give(&RewardSetRecord::jobExp, totalJobExp);
  rewardSet.Give(&RewardSetRecord::isBaseLevelUp, baseUp);
  rewardSet.Give(&RewardSetRecord::isJobLevelUp, jobUp);
  caller.records.WriteWallet(call.userId, wallet);
  caller.records.Write(call.userId, info);
  json::object answerInfo = info;
  // The client keeps the record's running work unless the answer says there is none.
  ObjectMember(answerInfo, "activities")["workboardActions"] = nullptr;
  return CommonResponseRecord{std::move(answerInfo), std::move(rewardSet)};
}

// "workboard_rent" {}: the rent slot for the configuration's rentCost in moon, for the rent
// skill's duration. Refused while a rent runs and for too little moon.
CommonResponseRecord WorkboardRent(const Call& call, const EmptyPayload&) {
  const Lumaville::WorkboardConfig config = WorkRentConfig(call.world.Server());
  const std::string rentSkill = config.rentSkill;
  const std::int64_t cost = config.rentCost;
  if (rentSkill.empty() || cost <= 0) throw Refusal(ReplyCode::Internal, "The work slot has no rent");
  WorkCaller caller(call);
  json::object& info = caller.info;
  if (RentEnd(info, rentSkill, call.now)) throw Refusal(ReplyCode::AlreadyDone, "The work slot is rented");
  const DropSkillsRecord masters = caller.Masters();
  const DropSkillRecord* skill = masters.Find(rentSkill);
  const std::int64_t duration = skill ? skill->duration : 0;
  if (duration <= 0) throw Refusal(ReplyCode::Internal, "The rent skill " + rentSkill + " has no duration");
  json::object wallet = caller.records.Wallet(call.userId);
  TakeFromWallet(wallet, Amounts{{kWorkMoon, cost}});
  PutSkill(SkillLog(info), rentSkill, call.now, "");
  SkillLog(info)[rentSkill].as_object()["effectEndAt"] = IsoTime(call.now + duration);
  caller.records.WriteWallet(call.userId, wallet);
  caller.records.Write(call.userId, info);
  RewardSetRecord rewardSet;
  rewardSet.Give(&RewardSetRecord::items, json::object())
      .Give(&RewardSetRecord::updatedWallet, wallet)
      .Give(&RewardSetRecord::walletChangeSet, json::object{{kWorkMoon, -cost}});
  return CommonResponseRecord{std::move(info), std::move(rewardSet)};
}

// "activate_career" {"careerId"}: a career the caller has unlocked (its job level) of a released
// tier becomes the active career; the active career skill follows. Answers the changed record.
StoredDocument ActivateCareer(const Call& call, const ActivateCareerRequest& request) {
  const std::string& careerId = Required(request.CareerId, "careerId");
  const CareerTable careers = CareerTableOf(call.world.Server());
  const CareerPrototypeRecord* career = careers.Find(careerId);
  if (career == nullptr) throw Refusal(ReplyCode::NotFound, "No such career");
  if (career->tier > kReleasedTier) throw Refusal(ReplyCode::Forbidden, "The career's tier is not released");
  WorkCaller caller(call);
  json::object& info = caller.info;
  SyncCareers(info, careers, call.now);
  const std::vector<std::string> unlocked = UnlockedCareers(info);
  if (std::find(unlocked.begin(), unlocked.end(), careerId) == unlocked.end()) {
    throw Refusal(ReplyCode::Forbidden, "The career " + careerId + " is locked");
  }
  info["career"] = careerId;
  SyncCareers(info, careers, call.now);
  caller.records.Write(call.userId, info);
  return info;
}

}  // namespace

void SyncCareerSkills(json::object& info, const CareerTable& careers, std::int64_t now) { SyncCareers(info, careers, now); }

CareerTable CareerTableOf(gs::LocalServer& server) { return MasterTable<CareerTable>(server, MasterTables::kCareerPrototypes); }

std::int64_t FinalWorkStamina(std::int64_t base, const WorkBonuses& bonuses) {
  const float baseValue = static_cast<float>(base);
  const std::int64_t point = static_cast<std::int64_t>(bonuses.staminaPoint);
  const std::int64_t percent = static_cast<std::int64_t>(bonuses.staminaPercent * baseValue);
  return std::max<std::int64_t>(base - point - percent, 0);
}

std::int64_t ApplyWorkBonus(std::int64_t amount, const WorkBonus& bonus) {
  if (amount <= 0) return amount;
  return amount + static_cast<std::int64_t>(bonus.point) + static_cast<std::int64_t>(bonus.percent * static_cast<float>(amount));
}

std::int64_t UsableWorkSlots(const WorkBonuses& bonuses, bool rented) {
  std::int64_t slots = 2;  // the two default slots
  if (rented) ++slots;
  if (bonuses.levelSlot > 0.0f) ++slots;
  if (bonuses.subscribeSlot > 0.0f) ++slots;
  slots += std::clamp<std::int64_t>(static_cast<std::int64_t>(bonuses.vipSlot), 0, 2);
  return slots;
}

WorkBonuses SumWorkBonuses(const std::vector<WorkSkill>& skills, const std::map<std::string, WorkEffect>& effects) {
  WorkBonuses sum;
  for (const WorkSkill& skill : skills) {
    const auto found = effects.find(skill.effectId);
    if (found == effects.end()) continue;
    const WorkEffect& effect = found->second;
    if (effect.feature != "Workboard") continue;
    const bool percent = skill.valueType == kWorkValuePercentage;
    if (effect.method == "Capacity") {
      if (skill.system == kWorkSystemLevelUp) sum.levelSlot += skill.value;
      else if (skill.system == kWorkSystemSubscribe) sum.subscribeSlot += skill.value;
      else if (skill.system == kWorkSystemVip) sum.vipSlot += skill.value;
    } else if (effect.method == "Discount" && effect.target == "Stamina") {
      (percent ? sum.staminaPercent : sum.staminaPoint) += skill.value;
    } else if (effect.method == "DropRate" && effect.target == "AllItem") {
      sum.itemDropRate += skill.value;
    } else if (effect.method == "DropBonus") {
      WorkBonus* bonus = effect.target == "BaseExp"      ? &sum.baseExp
                         : effect.target == "JobExp"     ? &sum.jobExp
                         : effect.target == "Currency01" ? &sum.mint
                                                         : nullptr;
      if (bonus != nullptr) (percent ? bonus->percent : bonus->point) += skill.value;
    }
  }
  return sum;
}

std::int64_t ActivityDropBonus(const std::vector<ActivityBonusSkill>& skills, const std::string& target, std::int64_t amount) {
  float sum = 0.0f;
  for (const ActivityBonusSkill& skill : skills) {
    if (skill.successRate < 1.0f || skill.target != target) continue;
    if (skill.valueType == kWorkValuePercentage) {
      sum += skill.value * static_cast<float>(amount);
    } else if (skill.valueType == kWorkValuePoint) {
      sum += skill.value;
    }
  }
  return static_cast<std::int64_t>(sum);
}

std::int64_t ActivityExperienceKind(std::string_view itemId) {
  // The client's order of key parts: a currency, a quest key or a percent of a level comes first.
  for (std::string_view before : {"currency", "key_qsm", "key_q", "base-lv-micro", "job-lv-micro"}) {
    if (itemId.find(before) != std::string_view::npos) return 0;
  }
  if (itemId.find("base") != std::string_view::npos) return 1;
  if (itemId.find("job") != std::string_view::npos) return 2;
  return 0;
}

void PayActivityExperience(const Call& call, json::object& info, const std::vector<RewardRecord>& rewards,
                           RewardSetRecord& rewardSet) {
  std::int64_t baseExp = 0;
  std::int64_t jobExp = 0;
  std::vector<ActivityBonusSkill> skills;
  bool skillsRead = false;
  for (const RewardRecord& reward : rewards) {
    const std::int64_t kind = ActivityExperienceKind(reward.itemId);
    if (kind == 0 || reward.amount <= 0) continue;
    if (!skillsRead) {
      const DropSkillsRecord masters = MasterTable<DropSkillsRecord>(call.world.Server(), MasterTables::kSkills);
      const auto& effects = call.world.Rules().workEffects;
      for (const WorkActiveSkill& active : WorkActiveSkills(info, masters, call.now)) {
        if (active.skill == nullptr) continue;
        const auto effect = effects.find(active.skill->effectId);
        if (effect == effects.end() || effect->second.feature != "PlayerData" || effect->second.method != "DropBonus") continue;
        skills.push_back(ActivityBonusSkill{effect->second.target, static_cast<float>(active.skill->successRate),
                                            static_cast<float>(active.skill->value), active.skill->valueType});
      }
      skillsRead = true;
    }
    if (kind == 1) baseExp += reward.amount + ActivityDropBonus(skills, "BaseExp", reward.amount);
    if (kind == 2) jobExp += reward.amount + ActivityDropBonus(skills, "JobExp", reward.amount);
  }
  if (baseExp <= 0 && jobExp <= 0) return;
  const CareerTable careers = CareerTableOf(call.world.Server());
  const StaminaAndExpResponse levels = MasterTable<StaminaAndExpResponse>(call.world.Server(), MasterTables::kLevels);
  bool baseUp = false;
  bool jobUp = false;
  if (baseExp > 0) baseUp = AddExperience(ObjectMember(info, "baseLevel"), baseExp, levels.baseLevels);
  if (jobExp > 0) {
    std::string careerId = TextMember(info, "career");
    if (careerId.empty()) careerId = kStartCareer;
    jobUp = AddJobExperience(info, careers, levels, careerId, jobExp);
  }
  SyncCareers(info, careers, call.now);
  rewardSet.Give(&RewardSetRecord::baseExp, baseExp);
  rewardSet.Give(&RewardSetRecord::jobExp, jobExp);
  rewardSet.Give(&RewardSetRecord::isBaseLevelUp, baseUp);
  rewardSet.Give(&RewardSetRecord::isJobLevelUp, jobUp);
}

void AddWorkFeature(World& world) {
  AddProcedure<ProcedureId::RpcWorkBoardStart>(world, WorkboardStart);
  AddProcedure<ProcedureId::RpcWorkBoardFinish>(world, WorkboardFinish);
  AddProcedure<ProcedureId::RpcWorkboardRent>(world, WorkboardRent);
  AddProcedure<ProcedureId::RpcActivateCareer>(world, ActivateCareer);
}

}  // namespace Lumaville::Server
