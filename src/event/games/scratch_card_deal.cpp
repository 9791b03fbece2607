/*
 * Turns a pattern number into the symbols of nine cells. A random focus cell and match type settle
 * which cells form the line, then one pass from cell 0 to cell 8 writes the prize's symbol or
 * draws a filler. The used list goes through the whole pass, which keeps the fillers distinct.
 */
#include "event/games/scratch_card_deal.hpp"

#include <algorithm>
#include <string>

#include "engine/random.hpp"

namespace Lumaville::Event {

namespace scratch_deal {

using Random = lv::engine::Random;

// A filler: drawn from 1 to 9 until it is none of the symbols already on the card.
void SetRemainNode(ScratchCardDeal& deal, std::vector<int>& used, int cell) {
  int pattern = 0;
  // The upper bound is exclusive. The loop ends only while a number from 1 to 9 is unused; nine
  // fillers from an empty list use up exactly all nine.
  do {
    pattern = Random::Range(1, 10);
  } while (std::find(used.begin(), used.end(), pattern) != used.end());
  deal.patterns[static_cast<std::size_t>(cell)] = pattern;
  used.push_back(pattern);
}

bool IsLineCell(ScratchCardDeal::MatchType match, int focus, bool rightDiagonal, int cell) {
  // With focus 5, Vertical gives 5 % 3 = 2, so cells 2, 5 and 8; Horizontal gives 5 / 3 = 1, so
  // cells 3, 4 and 5.
  switch (match) {
    case ScratchCardDeal::MatchType::Vertical:
      return cell % 3 == focus % 3;
    case ScratchCardDeal::MatchType::Horizontal:
      return cell / 3 == focus / 3;
    case ScratchCardDeal::MatchType::Cross:
      return rightDiagonal ? (cell == 2 || cell == 4 || cell == 6) : (cell == 0 || cell == 4 || cell == 8);
    default:
      return false;
  }
}

}  // namespace scratch_deal

ScratchCardDeal ScratchCardDeal::Deal(int pattern) {
  ScratchCardDeal deal;
  std::vector<int> used;
  if (pattern == 1) {
    for (int cell = 0; cell < MaxNode; ++cell) scratch_deal::SetRemainNode(deal, used, cell);
    return deal;
  }
  // Listing the prize's symbol first keeps it out of the six fillers around the line.
  used.push_back(pattern);
  deal.focus = scratch_deal::Random::Range(0, MaxNode);
  deal.match = static_cast<MatchType>(scratch_deal::Random::Range(1, 4));
  bool right = false;
  if (deal.match == MatchType::Cross) {
    // The focus need not lie on the diagonal: 1 selects cells 0, 4, 8 and 3 selects 2, 4, 6, while
    // 4 and 5 draw one of the two.
    switch (deal.focus) {
      case 0:
      case 1:
      case 8:
        right = false;
        break;
      case 2:
      case 3:
      case 6:
      case 7:
        right = true;
        break;
      default:
        right = scratch_deal::Random::Range(0, 2) == 1;
        break;
    }
  }
  for (int cell = 0; cell < MaxNode; ++cell) {
    if (scratch_deal::IsLineCell(deal.match, deal.focus, right, cell)) {
      deal.patterns[static_cast<std::size_t>(cell)] = pattern;
      deal.rewardCells.push_back(cell);
    } else {
      scratch_deal::SetRemainNode(deal, used, cell);
    }
  }
  return deal;
}

int ScratchCardDeal::GetCardPatternFromRewardAmount(const std::vector<BaseReward>& gachaRewards, const BaseReward& reward) {
  for (std::size_t i = 0; i < gachaRewards.size(); ++i) {
    const BaseReward& entry = gachaRewards[i];
    if (entry.IsEqual(reward)) {
      return static_cast<int>(i) + 1;
    }
  }
  return 0;
}

std::string ScratchCardDeal::SpriteName(int pattern) { return "card_pattern_0" + std::to_string(pattern); }

}  // namespace Lumaville::Event
