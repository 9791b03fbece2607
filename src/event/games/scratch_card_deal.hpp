#pragma once
// The scratch card's dressing of a prize the server drew: a 3 x 3 card whose winning line (a
// column, a row or a diagonal, picked at random) holds the prize's symbol, the other cells filled
// with distinct other symbols; the last prize of the list (pattern 1) has nine distinct symbols
// and no line. Every draw goes through the engine's Random, in the order the cells are filled.
#include <array>
#include <cstdint>
#include <vector>

#include "data/base_reward.hpp"

namespace Lumaville::Event {

enum class CardPattern : std::int32_t {
  card_pattern_00 = 0,
  card_pattern_01,
  card_pattern_02,
  card_pattern_03,
  card_pattern_04,
  card_pattern_05,
  card_pattern_06,
  card_pattern_07,
  card_pattern_08,
  card_pattern_09,
};

struct ScratchCardDeal {
  enum class MatchType : std::int32_t { None = 0, Vertical = 1, Horizontal = 2, Cross = 3 };
  static constexpr int MaxNode = 9;
  static constexpr int MaxPatternNode = 3;

  std::array<int, MaxNode> patterns{};  // the symbol number of each cell, index = row * 3 + column
  std::vector<int> rewardCells;          // the winning line's cells, in index order
  MatchType match = MatchType::None;
  int focus = -1;

  // The card of pattern p (1 + the prize's index in the reversed list; 0 for a reward not in it).
  static ScratchCardDeal Deal(int pattern);
  // 1 + the index of the first of gachaRewards equal to the reward (class, id and amount); 0 for none.
  static int GetCardPatternFromRewardAmount(const std::vector<BaseReward>& gachaRewards, const BaseReward& reward);
  // The symbol's sprite name: "card_pattern_0N".
  static std::string SpriteName(int pattern);
};

}  // namespace Lumaville::Event
