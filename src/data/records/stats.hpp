#pragma once
// Stats: a character's fighting and working values in the party games (hit points, attack, speeds,
// multipliers), carried by the VuduvAdido spawn push and its master data.
#include "base/json/json.hpp"

namespace Lumaville {

struct Stats {
  float hp = 0;
  float attackRange = 0;
  float attackDamage = 0;
  float attackSpeed = 0;
  float attackTime = 0;
  float moveSpeed = 0;
  float consumableMultiplier = 0;
  float pullUpSpeed = 0;
  float searchSpeed = 0;
  float debuffDurationReduction = 0;

  bool operator==(const Stats&) const = default;
};
LV_JSON_STRUCT(Stats, (),
               (hp, attackRange, attackDamage, attackSpeed, attackTime, moveSpeed, consumableMultiplier, pullUpSpeed,
                searchSpeed, debuffDurationReduction))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::Stats)
