#pragma once
// The rules of the world's event games, apart from the records they change (event_games.cpp).
#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "protocol/section_event_type.hpp"

namespace Lumaville::Server::EventGames {

// The dice: the treasure hunt's board and the feature whose price one roll costs.
inline constexpr std::string_view kDiceBoard = "rwe00017";
inline constexpr std::string_view kDiceFeature = "reward-event-1year-rwe00017";
inline constexpr std::int64_t kDiceSection = static_cast<std::int64_t>(SectionEventType::sectionevent00049);
inline constexpr std::int64_t kDiceFaces = 6;

// The bingo: a square table of distinct numbers from 1 to kBingoHighestNumber; its lines are the
// rows (top first), the columns (left first), the falling diagonal and the rising one, and line i
// grants entry i of the sheet.
inline constexpr std::string_view kBingoBoard = "rwe00028";
inline constexpr std::int64_t kBingoSection = static_cast<std::int64_t>(SectionEventType::sectionevent00028);
inline constexpr int kBingoSide = 4;
inline constexpr int kBingoCells = kBingoSide * kBingoSide;
inline constexpr int kBingoLineCount = 2 * kBingoSide + 2;
inline constexpr std::int64_t kBingoHighestNumber = 50;

// The pairs: boards of five pairs, ten cards; board s (from 1), pair p (from 0) grants the sheet's
// entry whose time is (s - 1) * 5 + p + 1.
inline constexpr std::string_view kPairsBoard = "rwe00019";
inline constexpr std::int64_t kPairsSection = static_cast<std::int64_t>(SectionEventType::sectionevent00019);
inline constexpr int kPairsPerBoard = 5;
inline constexpr int kCardsPerBoard = 2 * kPairsPerBoard;

// The draw points a new account starts each game with.
inline constexpr std::int64_t kStartingPoints = 5;

// The cells of each line, in line order.
std::array<std::array<int, kBingoSide>, kBingoLineCount> BingoLines();
// The lines of the table (numbers by cell) whose every number is revealed; none for a table
// shorter than kBingoCells.
std::vector<int> CompletedBingoLines(const std::vector<std::int64_t>& numberIds, const std::vector<std::int64_t>& revealed);
// kBingoCells distinct numbers of 1..kBingoHighestNumber, in cell order.
std::vector<std::int64_t> DealBingoNumbers(std::mt19937_64& random);
// Per card position the pair number: each of 0..4 twice, shuffled.
std::vector<std::int64_t> DealPairs(std::mt19937_64& random);
inline std::int64_t PairEntryTime(std::int64_t set, std::int64_t pair) { return (set - 1) * kPairsPerBoard + pair + 1; }
// The position (from 1) reached from the board counter `number` (position - 1) by `value` steps on
// a loop of `entries` positions.
std::int64_t DicePosition(std::int64_t number, std::int64_t value, std::int64_t entries);
// Which of a node's rewards a landing gives by the node's claim count before it: none yet the
// first, 1 to 4 the second, any other count the third.
std::size_t DiceRewardTier(std::optional<std::int64_t> claimCount);

}  // namespace Lumaville::Server::EventGames
