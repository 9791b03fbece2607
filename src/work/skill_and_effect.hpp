#pragma once
// The skill and buff effects shown on characters: LocalSkillAndEffect for the local player (its
// active skills from its activity log) and RemoteSkillAndEffect for another player's character (the
// active skills of its server record). Main thread only.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/skill_effect_records.hpp"
#include "player/activity_records.hpp"
#include "player/player_json.hpp"

namespace Lumaville {

class Character;
struct ChatEffectData;
struct Metadata;

class LocalSkillAndEffect {
 public:
  LocalSkillAndEffect() = delete;

  // Nothing before the player data is loaded. Without a log the local player's active skills are
  // taken; the effects are set up again unless they were set up from an equal log (the same keys in
  // the same order, each entry equal) and forceInit is false.
  static void InitSelf(std::optional<SharedTextMap<SkillRecieveLog>> skillLog, bool forceInit);
  // The skill ids the local player's effects show.
  static const std::vector<std::string>& Skills();
  // The summed effect values of the local player's active skills (0 and absent before the first
  // refresh); the integer form is cut toward zero.
  static float GetEffectValue(SkillAndEffect::RawEffectValueType type);
  static std::int32_t GetEffectValueInt(SkillAndEffect::RawEffectValueType type);
  static bool HasEffectValue(SkillAndEffect::RawEffectValueType type);
  // The next InitSelf sets the effects up in full (the player hub's reset).
  static void ClearData();
  // How often the effects were set up (tests).
  static int InitCount();
  static void ResetForTests();
};

class RemoteSkillAndEffect {
 public:
  RemoteSkillAndEffect() = delete;

  // Sets the looks of the skills of the log still active now on the character, then a game
  // master's or else a customer-service account's own skills; only looks of a Public impression
  // show on another player's character.
  static void InitOtherPlayer(Character& character, const SharedTextMap<SkillRecieveLog>& activeSkillLog, bool isGM,
                              bool isCS);
  // The log's skill ids in force on that user's character at its last set-up.
  static std::vector<std::string> SkillsOf(const std::string& userId);
  // The chat look of that user's skills that set no look on the character.
  static ChatEffectData ChatEffectOf(const std::string& userId);
  static void ResetForTests();
};

// The name of the profile-frame effect the skills grant: the result of the last skill of the list
// (read from its end, up to an empty id) whose effect acts in the chat's character info by chat;
// "" when none. A skill or effect the master data lacks is passed over.
std::string GetPlayerProfileFrameVfx(const std::vector<std::string>& skillIds);

// The walking-speed multiplier a player's skills give in a party game: the account's active skills
// still in force now, then a game master's or else a customer-service account's own skills (0 when
// none moves faster).
float PartyGameMovementSpeedMultiplier(const Metadata& metadata);

// The skills in force on a user's character, each with its effect: skill i goes with effect i.
struct SkillAndEffectGroup {
  std::int32_t Count = 0;
  std::vector<SkillMasterData> SkillDatas;
  std::vector<EffectMasterData> EffectDatas;
};
// The active skills of a user: the local player's own, another player's as his character was last
// set up (game-master and customer-service skills among them); a skill or effect the master data
// lacks is passed over with a log line. None when nothing is left.
std::optional<SkillAndEffectGroup> GetActiveSkill(const std::string& userId);
// The active skills of a user as his account's metadata tells them (a player with no character
// here): the log's skills still in force now, then a game master's or else a customer-service
// account's own skills.
std::optional<SkillAndEffectGroup> GetActiveSkill(const std::string& userId, const Metadata& metadata);

// The skill ids of the log whose effect has not ended at the time (an empty end never ends).
std::vector<std::string> ActiveSkillIds(const SharedTextMap<SkillRecieveLog>& log, const lv::DateTimeOffset& now);

}  // namespace Lumaville
