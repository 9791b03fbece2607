/*
 * Holds the game's tuning values as plain records that convert to and from JSON. VuduvAdidoData is
 * the root: it carries one Stats for the players and lists of ghosts, stages and skills, and each
 * ghost nests its own Stats and GhostAI. Nested types are declared before the records that hold
 * them. A new field must also be named in the LV_JSON_STRUCT list of its record, or the conversion
 * does not cover it.
 */
#pragma once
// VuduvAdido's master data ("Static"/"MinigameVuduvAdido"): the players' base stats, the ghosts,
// the stages and the ghosts' skills; and the score factors the client declares without reading.
#include <cstdint>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "data/records/stats.hpp"

namespace Lumaville {

// Held by value in GhostData, so each ghost has its own copy.
struct GhostAI {
  float vision = 0;
  float seekRange = 0;
  float moveRange = 0;
  float track = 0;
  float waitingTime = 0;
  float respawnTime = 0;
};
LV_JSON_STRUCT(GhostAI, (), (vision, seekRange, moveRange, track, waitingTime, respawnTime))

struct GhostData {
  std::string ghostId;
  Stats stat;
  std::int32_t apg2 = 0;
  std::int32_t apg3 = 0;
  std::int32_t apg4 = 0;
  std::int32_t apg5 = 0;
  std::int32_t apg6 = 0;
  GhostAI ai;
};
LV_JSON_STRUCT(GhostData, (), (ghostId, stat, apg2, apg3, apg4, apg5, apg6, ai))

struct VuduvAdidoStageData {
  std::int32_t rank = 0;
  std::int32_t slot = 0;
  std::int32_t item015 = 0;
  std::int32_t item016 = 0;
  std::int32_t item017 = 0;
  std::int32_t lighting = 0;
  std::int32_t babyGhostSpawn = 0;
};
LV_JSON_STRUCT(VuduvAdidoStageData, (), (rank, slot, item015, item016, item017, lighting, babyGhostSpawn))

struct GhostSkill {
  std::string id;
  std::string addId;
  float addAmount = 0;
  std::string reduceId;
  float reduceAmount = 0;
  float cooldown = 0;
  float cooldownRandomRange = 0;
  float castTime = 0;
  float duration = 0;
  float delayFirstCast = 0;
};
LV_JSON_STRUCT(GhostSkill, (),
               (id, addId, addAmount, reduceId, reduceAmount, cooldown, cooldownRandomRange, castTime, duration,
                delayFirstCast))

struct VuduvAdidoData {
  Stats playerStat;
  // The three lists are vectors without a key: they keep their order, and nothing here rejects two
  // entries with the same id or the same rank and slot.
  std::vector<GhostData> ghostDatas;
  std::vector<VuduvAdidoStageData> stageDatas;
  std::vector<GhostSkill> skillData;
};
LV_JSON_STRUCT(VuduvAdidoData, (), (playerStat, ghostDatas, stageDatas, skillData))

struct ScoreFactor {
  // Not a member of VuduvAdidoData, so converting that root record does not touch it.
  std::int32_t rank = 0;
  std::int32_t slot = 0;
  std::int32_t player = 0;
  std::int32_t alive = 0;
  std::int32_t time = 0;
  std::int32_t health = 0;
  std::int32_t death = 0;
  std::int32_t minTime = 0;
  std::int32_t reduceTimeInterval = 0;
  std::int32_t maxDeath = 0;
};
LV_JSON_STRUCT(ScoreFactor, (), (rank, slot, player, alive, time, health, death, minTime, reduceTimeInterval, maxDeath))

}  // namespace Lumaville

// Keep this list equal to the LV_JSON_INSTANTIATE list in the matching source file.
LV_JSON_EXTERN(Lumaville::GhostAI, Lumaville::GhostData, Lumaville::VuduvAdidoStageData, Lumaville::GhostSkill,
               Lumaville::VuduvAdidoData, Lumaville::ScoreFactor)
