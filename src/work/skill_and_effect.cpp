/*
 * Keeps the skill ids taken from activity logs, for the local player and by user id for others,
 * and answers questions about them. InitSelf stores the local log and ids, has EffectManager
 * refresh, and subscribes to career and level changes, which take the log again. InitOtherPlayer
 * sets up another player's character and stores the ids and chat look that SkillsOf and
 * ChatEffectOf later return. The value getters read EffectManager's summed values instead of this
 * state. All of it sits in one static SkillState without a lock, hence the main-thread rule.
 */
#include "work/skill_and_effect.hpp"

#include "core/time_utils.hpp"
#include "engine/debug.hpp"
#include "data/records/chat_effect_data.hpp"
#include "data/game_database.hpp"
#include "data/skill_effect_data_container.hpp"
#include "data/skill_effect_records.hpp"
#include "player/player_data.hpp"
#include "player/level_and_exp.hpp"
#include "player/player_records.hpp"
#include "work/career.hpp"
#include "work/effect_manager.hpp"
#include "work/work_town.hpp"
#include "world/characters/character.hpp"

namespace Lumaville {

namespace {

using LogEntries = std::vector<std::pair<std::string, SkillRecieveLog>>;

// One instance serves both the local and the remote class; each ResetForTests clears its own half
// only.
struct SkillState {
  // Ids in force when the log was last taken. The passing of time alone does not shorten this
  // list; a new InitSelf set-up or RefreshFromOwnLog does.
  std::vector<std::string> localSkills;
  // The log the local effects were last set up from, entry by entry in log order.
  LogEntries localLog;
  // False makes the next InitSelf run in full even when the log is equal; see ClearData.
  bool localInitialized = false;
  int localInitCount = 0;
  // Keyed by user id, log skills only. An entry stays until the same user is set up again or the
  // tests reset it.
  std::map<std::string, std::vector<std::string>> remoteSkills;
  std::map<std::string, ChatEffectData> remoteChat;
  // The refreshes on a career change and on a base-level update, one subscription each.
  lv::Connection careerChanged;
  lv::Connection levelUpdated;
};

// Copies the log into a plain list, so that InitSelf can compare contents and order even if the
// shared map is later changed or replaced. A null log gives the same empty list as a log without
// entries.
LogEntries EntriesOf(const SharedTextMap<SkillRecieveLog>& log) {
  LogEntries entries;
  if (!log) return entries;
  for (const auto& [key, entry] : *log) entries.emplace_back(key, entry);
  return entries;
}

SkillState& SkillAndEffectState() {
  static SkillState state;
  return state;
}

// The player's current log taken again, and the skills refreshed.
void RefreshFromOwnLog() {
  // Runs without the equality check of InitSelf, because a career or level change calls for a
  // refresh even when the log is the same. Without activity data the log stays null and both
  // stored lists become empty.
  SkillState& state = SkillAndEffectState();
  SharedTextMap<SkillRecieveLog> log;
  if (const auto& activity = PlayerData::Activities()) log = activity->ActiveSkills;
  // Stored here too, so that a later unforced InitSelf with an equal log returns early.
  state.localLog = EntriesOf(log);
  state.localSkills = ActiveSkillIds(log, TimeUtils::Now());
  WorkTown::Effects().Refresh();
}

// Runs at each full InitSelf. Dropping the old connection first keeps a single handler per event;
// otherwise one career change could refresh several times.
void SubscribeOnActionUpdate() {
  SkillState& state = SkillAndEffectState();
  state.careerChanged.Disconnect();
  state.careerChanged = Career::Instance().SubscribeOnChangeCareer([](const std::string&) { RefreshFromOwnLog(); });
  state.levelUpdated.Disconnect();
  state.levelUpdated =
      PlayerData::LevelAndExp.SubscribeOnBaseLevelAndExpUpdate([](std::uint8_t, float) { RefreshFromOwnLog(); });
}

}  // namespace

std::string GetPlayerProfileFrameVfx(const std::vector<std::string>& skillIds) {
  const auto& container = WorkTown::Database().SkillEffectDataContainer();
  for (auto it = skillIds.rbegin(); it != skillIds.rend(); ++it) {
    // An empty id ends the search: in {"a", "", "b"} only "b" is looked at, even when it grants no
    // frame.
    if (it->empty()) break;
    const SkillMasterData* skill = container.GetSkillData(*it);
    const EffectMasterData* effect = skill ? container.GetEffectData(skill->effectId) : nullptr;
    if (effect == nullptr) continue;
    if (effect->feature == eEffectFeature::Chat && effect->featureId == eEffectSubFeature::CharInfo &&
        effect->method == eEffectMethod::Chat) {
      // Returned even when the result is empty; earlier ids are then not tried.
      return skill->result;
    }
  }
  return {};
}

std::vector<std::string> ActiveSkillIds(const SharedTextMap<SkillRecieveLog>& log, const lv::DateTimeOffset& now) {
  std::vector<std::string> ids;
  if (!log) return ids;
  for (const auto& [key, entry] : *log) {
    // The end instant itself counts as ended: a skill ending at 12:00:00 is left out at exactly
    // 12:00:00. The default date must be tested first, as it means no end rather than a date long
    // past.
    if (entry.EffectEndAt != lv::DateTimeOffset() && entry.EffectEndAt <= now) continue;
    // An entry without a skill id is known by its map key. Ids are not made unique, so two entries
    // of one skill give its id twice.
    ids.push_back(entry.SkillId.empty() ? key : entry.SkillId);
  }
  return ids;
}

void LocalSkillAndEffect::InitSelf(std::optional<SharedTextMap<SkillRecieveLog>> skillLog, bool forceInit) {
  if (!PlayerData::IsInitialized) return;
  SharedTextMap<SkillRecieveLog> log;
  // A log that is passed but null still counts as given and means no skills; only nullopt falls
  // back to the player's own log.
  if (skillLog) {
    log = *skillLog;
  } else if (const auto& activity = PlayerData::Activities()) {
    log = activity->ActiveSkills;
  }
  LogEntries entries = EntriesOf(log);
  SkillState& state = SkillAndEffectState();
  // The same log (same keys, skills and instants) needs no new set-up, unless forced.
  if (state.localInitialized && !forceInit && entries == state.localLog) return;
  state.localLog = std::move(entries);
  // The state is complete before Refresh, so a listener that Refresh calls already reads the new
  // ids from Skills().
  state.localSkills = ActiveSkillIds(log, TimeUtils::Now());
  state.localInitialized = true;
  ++state.localInitCount;
  WorkTown::Effects().Refresh();
  SubscribeOnActionUpdate();
}

// Clears the flag only: ids, log and subscriptions stay in use until the next InitSelf replaces
// them.
void LocalSkillAndEffect::ClearData() { SkillAndEffectState().localInitialized = false; }

const std::vector<std::string>& LocalSkillAndEffect::Skills() { return SkillAndEffectState().localSkills; }

float LocalSkillAndEffect::GetEffectValue(SkillAndEffect::RawEffectValueType type) {
  return WorkTown::Effects().LocalBuffValues().GetValue(type);
}

std::int32_t LocalSkillAndEffect::GetEffectValueInt(SkillAndEffect::RawEffectValueType type) {
  // Suits point values; a fraction such as 0.1 becomes 0.
  return static_cast<std::int32_t>(GetEffectValue(type));
}

bool LocalSkillAndEffect::HasEffectValue(SkillAndEffect::RawEffectValueType type) {
  return WorkTown::Effects().LocalBuffValues().HasRawValue(type);
}

int LocalSkillAndEffect::InitCount() { return SkillAndEffectState().localInitCount; }

void LocalSkillAndEffect::ResetForTests() {
  SkillAndEffectState().careerChanged.Disconnect();
  SkillAndEffectState().levelUpdated.Disconnect();
  SkillAndEffectState().localSkills.clear();
  SkillAndEffectState().localLog.clear();
  SkillAndEffectState().localInitialized = false;
  SkillAndEffectState().localInitCount = 0;
}

void RemoteSkillAndEffect::InitOtherPlayer(Character& character, const SharedTextMap<SkillRecieveLog>& activeSkillLog,
                                           bool isGM, bool isCS) {
  std::vector<std::string> skills = ActiveSkillIds(activeSkillLog, TimeUtils::Now());
  // A game master's or customer-service account's own skills follow the log's on the character.
  std::vector<std::string> processed = skills;
  if (isGM) {
    processed.insert(processed.end(), std::begin(EffectManager::GMSkills), std::end(EffectManager::GMSkills));
  } else if (isCS) {
    processed.insert(processed.end(), std::begin(EffectManager::CSSkills), std::end(EffectManager::CSSkills));
  }
  // Old looks come off first, since a skill that has ended is no longer in the list and nothing
  // else here would remove its look.
  EffectManager::ClearSkillVfx(character, false);
  ChatEffectData chat;
  WorkTown::Effects().ProcessSkillEffect(&character, chat, processed);
  SkillState& state = SkillAndEffectState();
  // Stores the log's ids without the account's own skills, while the chat look below is built from
  // both.
  state.remoteSkills[character.UserId] = std::move(skills);
  state.remoteChat[character.UserId] = std::move(chat);
}

std::vector<std::string> RemoteSkillAndEffect::SkillsOf(const std::string& userId) {
  const auto it = SkillAndEffectState().remoteSkills.find(userId);
  return it == SkillAndEffectState().remoteSkills.end() ? std::vector<std::string>{} : it->second;
}

ChatEffectData RemoteSkillAndEffect::ChatEffectOf(const std::string& userId) {
  const auto it = SkillAndEffectState().remoteChat.find(userId);
  return it == SkillAndEffectState().remoteChat.end() ? ChatEffectData() : it->second;
}

void RemoteSkillAndEffect::ResetForTests() {
  SkillAndEffectState().remoteSkills.clear();
  SkillAndEffectState().remoteChat.clear();
}

namespace {

// The skills of the ids with their effects, pairwise; a skill or effect the master data lacks is
// passed over with a log line.
std::optional<SkillAndEffectGroup> GroupOf(const std::vector<std::string>& ids, const std::string& userId) {
  // Holds copies of the records, with Count equal to the size of both lists. A skipped id adds to
  // neither, so the index pairing holds.
  SkillAndEffectGroup group;
  for (const std::string& id : ids) {
    const SkillMasterData* skill = nullptr;
    const EffectMasterData* effect = nullptr;
    if (!EffectManager::TryGetSkillAndEffectData(id, skill, effect)) {
      lv::engine::Debug::LogWarning("The active skill " + id + " of " + userId + " is not in the master data");
      continue;
    }
    group.SkillDatas.push_back(*skill);
    group.EffectDatas.push_back(*effect);
    ++group.Count;
  }
  if (group.Count == 0) return std::nullopt;
  return group;
}

// The skills of an account's log in force now, then its game-master or customer-service skills.
std::vector<std::string> AccountSkillIds(const Metadata& metadata) {
  // Account skills go last, which matters to readers that search from the end. An account that is
  // both kinds gets the game-master skills only.
  std::vector<std::string> skills;
  if (metadata.Activity) skills = ActiveSkillIds(metadata.Activity->ActiveSkills, TimeUtils::Now());
  if (metadata.IsGameMaster) {
    skills.insert(skills.end(), std::begin(EffectManager::GMSkills), std::end(EffectManager::GMSkills));
  } else if (metadata.IsCustomerService) {
    skills.insert(skills.end(), std::begin(EffectManager::CSSkills), std::end(EffectManager::CSSkills));
  }
  return skills;
}

}  // namespace

float PartyGameMovementSpeedMultiplier(const Metadata& metadata) {
  return EffectManager::GetPlayerMovementSpeedMultiplier(AccountSkillIds(metadata));
}

std::optional<SkillAndEffectGroup> GetActiveSkill(const std::string& userId) {
  // Both sources hold ids from the log alone, as of the last set-up; the overload with metadata
  // evaluates the log now and adds the account's own skills.
  return GroupOf(userId == PlayerData::UserId ? LocalSkillAndEffect::Skills() : RemoteSkillAndEffect::SkillsOf(userId), userId);
}

std::optional<SkillAndEffectGroup> GetActiveSkill(const std::string& userId, const Metadata& metadata) {
  return GroupOf(AccountSkillIds(metadata), userId);
}

}  // namespace Lumaville
