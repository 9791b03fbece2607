// The world's event games: the treasure-hunt dice on the loop of "rwe00017" with its node tiers,
// the Valentine bingo's draws and lines, the new-year pairs with their hidden deal and board
// change; each refusal leaves the records as they were.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "server/procedures/event_game_rules.hpp"
#include "server/reply.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

namespace json = boost::json;
using namespace EventGames;

std::string BingoLineId(int line) { return "rwe00028_bingoline_" + std::string(line < 10 ? "0" : "") + std::to_string(line); }

// Strict on purpose: a value that is no array, or an element stored as anything but a signed
// integer, throws and so fails the test instead of being converted.
std::vector<std::int64_t> Ints(const json::value& array) {
  std::vector<std::int64_t> values;
  for (const json::value& value : array.as_array()) values.push_back(value.as_int64());
  return values;
}

TEST(EventGameRules, TheBingoLinesAreRowsColumnsAndBothDiagonals) {
  const auto lines = BingoLines();
  struct Case {
    int line;
    std::array<int, kBingoSide> cells;
  };
  const Case cases[] = {{0, {0, 1, 2, 3}}, {3, {12, 13, 14, 15}}, {4, {0, 4, 8, 12}},
                        {7, {3, 7, 11, 15}}, {8, {0, 5, 10, 15}}, {9, {3, 6, 9, 12}}};
  for (const Case& c : cases) EXPECT_EQ(lines[static_cast<std::size_t>(c.line)], c.cells) << "line " << c.line;

  // Cell i holds 100 + i, so a mix-up of cell indexes and the numbers on them cannot pass
  // unnoticed.
  std::vector<std::int64_t> table(16);
  for (int i = 0; i < 16; ++i) table[static_cast<std::size_t>(i)] = 100 + i;
  EXPECT_TRUE(CompletedBingoLines(table, {100, 101, 102}).empty());
  EXPECT_EQ(CompletedBingoLines(table, {100, 101, 102, 103}), (std::vector<int>{0}));
  // 100, 105, 110, 115 finish the diagonal (8) before 101 to 103 finish the first row (0), yet row
  // 0 comes first: the result follows the line index, not the order of the reveals.
  EXPECT_EQ(CompletedBingoLines(table, {100, 105, 110, 115, 101, 102, 103}), (std::vector<int>{0, 8}));
  // 103, 106, 109 and 112 lie on cells 3, 6, 9 and 12; 999 is on no cell and must be passed over.
  EXPECT_EQ(CompletedBingoLines(table, {103, 106, 109, 112, 999}), (std::vector<int>{9}));
  EXPECT_TRUE(CompletedBingoLines({1, 2, 3, 4}, {1, 2, 3, 4}).empty()) << "a short table has no line";
}

TEST(EventGameRules, DealsAndTheDiceLoop) {
  // A fixed seed makes the 200 deals the same on each run, so a failure can be repeated.
  std::mt19937_64 random(3);
  for (int deal = 0; deal < 200; ++deal) {
    const std::vector<std::int64_t> numbers = DealBingoNumbers(random);
    ASSERT_EQ(numbers.size(), 16u);
    EXPECT_EQ(std::set<std::int64_t>(numbers.begin(), numbers.end()).size(), 16u);
    EXPECT_GE(*std::min_element(numbers.begin(), numbers.end()), 1);
    EXPECT_LE(*std::max_element(numbers.begin(), numbers.end()), kBingoHighestNumber);
    std::vector<std::int64_t> pairs = DealPairs(random);
    std::sort(pairs.begin(), pairs.end());
    // Sorting takes the shuffle away and leaves what each deal must keep: five pairs, 0 to 4, each
    // on exactly two of the ten cards.
    EXPECT_EQ(pairs, (std::vector<std::int64_t>{0, 0, 1, 1, 2, 2, 3, 3, 4, 4}));
  }
  // The record's number counts from 0 and the position from 1, so the result is (number + value)
  // mod entries, plus 1: 10 + 3 = 13, mod 12 is 1, position 2. A number beyond the loop wraps as
  // well: 25 + 2 = 27, mod 12 is 3, position 4.
  struct Walk {
    std::int64_t number, value, entries, position;
  };
  // From position 11 of 12, three steps: 12, 1, 2.
  const Walk walks[] = {{10, 3, 12, 2}, {11, 1, 12, 1}, {0, 6, 12, 7}, {0, 1, 1, 1}, {25, 2, 12, 4}, {-1, 1, 12, 1}};
  for (const Walk& w : walks) {
    EXPECT_EQ(DicePosition(w.number, w.value, w.entries), w.position) << w.number << " + " << w.value;
  }
  // Tier 0 is kept for a node with no count at all; counts 1 to 4 give tier 1, and 5 is the first
  // that gives tier 2.
  EXPECT_EQ(DiceRewardTier(std::nullopt), 0u);
  EXPECT_EQ(DiceRewardTier(0), 2u) << "a record that counts 0 is no first claim";
  EXPECT_EQ(DiceRewardTier(1), 1u);
  EXPECT_EQ(DiceRewardTier(4), 1u);
  EXPECT_EQ(DiceRewardTier(5), 2u);
}

class EventGames : public OnePlayerWorld {
 protected:
  // Returns a copy, so a record taken before a call does not show what the call changed; read it
  // again after the call. A missing key throws.
  json::object Activity(const std::string& key) {
    return PlayerInfo(alice.UserId).at("activities").at(key).as_object();
  }
  // Replaces the whole record and merges nothing: a field left out of the value is gone, so a test
  // has to give each field the procedure is to find.
  void SetActivity(const std::string& key, const json::object& value) {
    Change([&](json::object& info) { ObjectMember(info, "activities")[key] = value; });
  }
  Reply Bingo(const std::string& boardId = "rwe00028") {
    return Call(alice, "claim_event_valentine2025_reward", json::serialize(json::object{{"boardId", boardId}}));
  }
  // The card is an index from 0 to 9, not a pair number. The default board is the right one; tests
  // pass another id to see it refused.
  Reply Turn(std::int64_t card, const std::string& boardId = "rwe00019") {
    return Call(alice, "claim_event_newyear25_reward",
                json::serialize(json::object{{"boardId", boardId}, {"cardIndex", card}}));
  }
  Reply Roll(const std::string& rewardId = "rwe00017_01", const std::string& boardId = "rwe00017") {
    return Call(alice, "claim_event_1year_reward", json::serialize(json::object{{"rewardId", rewardId}, {"boardId", boardId}}));
  }
  // Reads through the admin call because the deal is stored unreadable for the player. Entry i is
  // the pair of card i; with no deal stored the result is empty, so callers check the size before
  // indexing.
  std::vector<std::int64_t> HiddenPairs() {
    const std::vector<gs::StorageObject> kept = server.AdminReadStorage({{"EventGames", "newyear25", alice.UserId}});
    if (kept.empty()) return {};
    return Ints(json::parse(kept.front().Value).as_object().at("pairs"));
  }
  std::int64_t Mint() { return IntMember(Wallet(alice.UserId), "currency01"); }
};

TEST_F(EventGames, ANewAccountIsDealtBothGamesWithPointsAndTheDealStaysHidden) {
  const json::object bingo = Activity("eventValentine2025");
  const std::vector<std::int64_t> numbers = Ints(bingo.at("numberIds"));
  EXPECT_EQ(std::set<std::int64_t>(numbers.begin(), numbers.end()).size(), 16u);
  EXPECT_EQ(IntMember(bingo, "point01"), kStartingPoints);
  EXPECT_TRUE(bingo.at("revealedNumbers").as_array().empty());
  const json::object pairs = Activity("eventNewYear2025");
  EXPECT_EQ(IntMember(pairs, "currentSet"), 1);
  // -1 stands for a card face down; a turned card shows its pair number there, which starts at 0,
  // so 0 could not mark a hidden one.
  EXPECT_EQ(Ints(pairs.at("cardIds")), std::vector<std::int64_t>(10, -1)) << "no card is shown before it is turned";
  EXPECT_EQ(HiddenPairs().size(), 10u);
  // The same object that HiddenPairs just found: the player's own read gives an empty list, not
  // the deal.
  EXPECT_TRUE(server.ReadStorageObjects(alice, {{"EventGames", "newyear25", alice.UserId}}).empty())
      << "the player cannot read the cards face down";
}

TEST_F(EventGames, ABingoDrawSpendsAPointAndRevealsADealtNumber) {
  const std::vector<std::int64_t> numbers = Ints(Activity("eventValentine2025").at("numberIds"));
  std::set<std::int64_t> seen;
  // Each draw takes a new number out of 16, so this loop holds only while kStartingPoints is at
  // most 16.
  for (int draw = 1; draw <= kStartingPoints; ++draw) {
    const Reply reply = Bingo();
    ASSERT_TRUE(reply.ok) << reply.message;
    const json::object& record = reply.data.at("playerInfo").at("activities").at("eventValentine2025").as_object();
    EXPECT_EQ(IntMember(record, "point01"), kStartingPoints - draw);
    const std::vector<std::int64_t> revealed = Ints(record.at("revealedNumbers"));
    ASSERT_EQ(revealed.size(), static_cast<std::size_t>(draw));
    // A draw appends its number, so the last entry is the newest one.
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), revealed.back()), numbers.end());
    seen.insert(revealed.back());
  }
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(kStartingPoints)) << "no number is revealed twice";
  // The loop has used up the points. Both refusals below are compared with this one snapshot, so
  // neither may write anything.
  const std::string before = Snapshot({alice.UserId});
  EXPECT_EQ(Bingo().code, static_cast<std::int64_t>(ReplyCode::NotEnough));
  EXPECT_EQ(Bingo("rwe00019").code, static_cast<std::int64_t>(ReplyCode::NotFound));
  EXPECT_EQ(Snapshot({alice.UserId}), before);
}

TEST_F(EventGames, ACompletedLineGrantsItsRowOnce) {
  std::vector<std::int64_t> table(16);
  for (int i = 0; i < 16; ++i) table[static_cast<std::size_t>(i)] = i + 1;
  // Every number but 1 revealed: the draw must reveal 1, which completes every line; row 0 was
  // granted before.
  json::array revealed;
  for (int n = 2; n <= 16; ++n) revealed.emplace_back(n);
  json::array table_json;
  for (std::int64_t n : table) table_json.emplace_back(n);
  // Two points, so one is left after the draw and the later refusal cannot come from a lack of
  // points. Row 1 is listed as claimed although its number 1 is still hidden, which lets the draw
  // complete it without paying.
  SetActivity("eventValentine2025", json::object{{"numberIds", table_json},
                                                 {"point01", 2},
                                                 {"revealedNumbers", revealed},
                                                 {"claimed", json::array{"rwe00028_bingoline_01"}}});
  const std::int64_t mint = Mint();
  const std::int64_t moon = IntMember(Wallet(alice.UserId), "currency02");
  const Reply reply = Bingo();
  ASSERT_TRUE(reply.ok) << reply.message;
  const json::object& record = reply.data.at("playerInfo").at("activities").at("eventValentine2025").as_object();
  EXPECT_EQ(Ints(record.at("revealedNumbers")).back(), 1);
  std::vector<std::string> claimed;
  for (const json::value& id : record.at("claimed").as_array()) claimed.emplace_back(id.as_string());
  std::vector<std::string> expected;
  for (int line = 1; line <= 10; ++line) expected.push_back(BingoLineId(line));
  EXPECT_EQ(claimed, expected) << "the earlier claim first, then the lines in order";
  // Rows 2, 3, 5, 6 and 7 pay 100 mint a number; 9 and 10 five moon; 4 and 8 an item. Row 1 is
  // not granted again.
  EXPECT_EQ(Mint(), mint + 2300);
  EXPECT_EQ(IntMember(Wallet(alice.UserId), "currency02"), moon + 10);
  EXPECT_EQ(IntMember(reply.data.at("rewardSet").at("walletChangeSet").as_object(), "currency01"), 2300);
  // Every number revealed: refused though a point is left.
  const std::string before = Snapshot({alice.UserId});
  EXPECT_EQ(Bingo().code, static_cast<std::int64_t>(ReplyCode::AlreadyDone));
  EXPECT_EQ(Snapshot({alice.UserId}), before);
}

TEST_F(EventGames, PairsMatchMismatchAndTheBoardChange) {
  // The deal is random, so the test looks at the hidden pairs to choose a sure match or mismatch.
  const std::vector<std::int64_t> pairs = HiddenPairs();
  ASSERT_EQ(pairs.size(), 10u);
  // Gives the two cards of a pair in ascending order, so [0] and [1] are always different cards.
  auto cardsOf = [&](std::int64_t pair) {
    std::vector<std::int64_t> cards;
    for (std::int64_t i = 0; i < 10; ++i) {
      if (pairs[static_cast<std::size_t>(i)] == pair) cards.push_back(i);
    }
    return cards;
  };
  // A mismatch: both shown, no pair open, one point spent.
  const std::int64_t a = cardsOf(0)[0];
  const std::int64_t b = cardsOf(1)[0];
  Reply first = Turn(a);
  ASSERT_TRUE(first.ok) << first.message;
  json::object record = first.data.at("playerInfo").at("activities").at("eventNewYear2025").as_object();
  // The open card is kept as text, where "" means none; card index 0 is thus told apart from no
  // open card.
  EXPECT_EQ(TextMember(record, "pendingCard"), std::to_string(a));
  EXPECT_EQ(Ints(record.at("cardIds"))[static_cast<std::size_t>(a)], 0);
  EXPECT_EQ(IntMember(record, "point01"), kStartingPoints - 1);
  EXPECT_EQ(Turn(a).code, static_cast<std::int64_t>(ReplyCode::AlreadyDone)) << "the open card";
  const Reply second = Turn(b);
  ASSERT_TRUE(second.ok);
  record = second.data.at("playerInfo").at("activities").at("eventNewYear2025").as_object();
  EXPECT_EQ(TextMember(record, "pendingCard"), "");
  // Only matched cards are listed here; a mismatched one does not stay in the list.
  EXPECT_TRUE(record.at("revealCards").as_array().empty());
  EXPECT_EQ(IntMember(record, "point01"), kStartingPoints - 1) << "a second card is free";
  EXPECT_FALSE(second.data.at("rewardSet").as_object().contains("walletChangeSet")) << "a mismatch grants nothing";

  // Out of points: no first card, but an open pair can still be closed.
  Change([](json::object& info) { ObjectMember(ObjectMember(info, "activities"), "eventNewYear2025")["point01"] = 1; });
  ASSERT_TRUE(Turn(cardsOf(3)[0]).ok);
  const std::int64_t mint = Mint();
  const Reply matched = Turn(cardsOf(3)[1]);
  ASSERT_TRUE(matched.ok);
  EXPECT_EQ(Mint(), mint + 200) << "board 1, pair 3: the entry of time 4";
  record = matched.data.at("playerInfo").at("activities").at("eventNewYear2025").as_object();
  EXPECT_EQ(Ints(record.at("revealCards")), (std::vector<std::int64_t>{cardsOf(3)[0], cardsOf(3)[1]}));
  const std::string before = Snapshot({alice.UserId});
  // No card is open and no point is left, so this would be a first card that cannot be paid. The
  // three requests after it also come at 0 points but get their own codes: those checks go before
  // the one for points.
  EXPECT_EQ(Turn(cardsOf(0)[0]).code, static_cast<std::int64_t>(ReplyCode::NotEnough));
  EXPECT_EQ(Turn(cardsOf(3)[0]).code, static_cast<std::int64_t>(ReplyCode::AlreadyDone)) << "a matched card";
  EXPECT_EQ(Turn(10).code, static_cast<std::int64_t>(ReplyCode::BadRequest));
  EXPECT_EQ(Turn(0, "rwe00028").code, static_cast<std::int64_t>(ReplyCode::NotFound));
  EXPECT_EQ(Snapshot({alice.UserId}), before);

  // The rest of board 1: the finished board stays as it is until the next turn deals board 2.
  Change([](json::object& info) { ObjectMember(ObjectMember(info, "activities"), "eventNewYear2025")["point01"] = 20; });
  // Pair 3 is left out because it is matched already.
  for (std::int64_t pair : {0, 1, 2, 4}) {
    ASSERT_TRUE(Turn(cardsOf(pair)[0]).ok);
    ASSERT_TRUE(Turn(cardsOf(pair)[1]).ok);
  }
  record = Activity("eventNewYear2025");
  EXPECT_EQ(record.at("revealCards").as_array().size(), 10u);
  EXPECT_EQ(IntMember(record, "currentSet"), 1);
  // Card 0 is matched on the finished board, yet the turn is not refused: board 2 is dealt first,
  // and then card 0 is turned on it as an open first card.
  ASSERT_TRUE(Turn(0).ok);
  record = Activity("eventNewYear2025");
  EXPECT_EQ(IntMember(record, "currentSet"), 2);
  EXPECT_TRUE(record.at("revealCards").as_array().empty());
  EXPECT_EQ(TextMember(record, "pendingCard"), "0");
}

TEST_F(EventGames, TheLastBoardFinishedEndsTheGame) {
  // Board 3 of the sheet's three, all matched.
  json::array cards, revealed;
  for (int i = 0; i < 10; ++i) {
    cards.emplace_back(i / 2);
    revealed.emplace_back(i);
  }
  // Five points are left, so the refusal below can only come from the finished board.
  SetActivity("eventNewYear2025", json::object{{"point01", 5}, {"currentSet", 3}, {"cardIds", cards}, {"revealCards", revealed},
                                               {"pendingCard", ""}});
  // The hidden deal has to agree with the record, with the same set 3 and the same pairs 0, 0, 1,
  // 1 and so on, since the game is kept in both places.
  gs::StorageObjectWrite deal;
  deal.Collection = "EventGames";
  deal.Key = "newyear25";
  deal.Value = json::serialize(json::object{{"set", 3}, {"pairs", json::array{0, 0, 1, 1, 2, 2, 3, 3, 4, 4}}});
  deal.PermissionRead = gs::kStorageNoRead;
  deal.PermissionWrite = gs::kStorageNoWrite;
  server.AdminWriteStorage(alice.UserId, {deal});
  EXPECT_EQ(Turn(0).code, static_cast<std::int64_t>(ReplyCode::AlreadyDone));
}

TEST_F(EventGames, TheDiceWalksTheLoopAndGivesTheNodesTier) {
  const std::int64_t dice = IntMember(PlayerInfo(alice.UserId).at("items").at("con00033__").as_object(), "amount");
  ASSERT_GT(dice, 0);
  // From position 11 of 12; every node claimed three times: the second reward, mint 60 + 10k.
  Change([](json::object& info) {
    json::object& activity = ObjectMember(info, "activities");
    ObjectMember(ObjectMember(activity, "dailyRewards"), "rwe00017")["number"] = 10;
    json::object counts;
    for (int i = 0; i < 12; ++i) counts[std::to_string(i)] = json::object{{"claim", 3}};
    activity["event1YearReward"] = counts;
  });
  const std::int64_t mint = Mint();
  const std::int64_t moon = IntMember(Wallet(alice.UserId), "currency02");
  const json::object items = PlayerInfo(alice.UserId).at("items").as_object();
  const std::int64_t tickets = items.contains("con00001__") ? IntMember(items.at("con00001__").as_object(), "amount") : 0;
  const Reply reply = Roll();
  ASSERT_TRUE(reply.ok) << reply.message;
  const std::int64_t value = reply.data.at("value").as_int64();
  ASSERT_GE(value, 1);
  ASSERT_LE(value, 6);
  // The die is random, so what is expected is worked out from the value in the answer: 3 gives 13,
  // mod 12 is index 1, node 2.
  const std::int64_t index = (10 + value) % 12;
  const json::object& info = reply.data.at("playerInfo").as_object();
  EXPECT_EQ(IntMember(info.at("activities").at("dailyRewards").at("rwe00017").as_object(), "number"), index);
  EXPECT_EQ(IntMember(info.at("activities").at("event1YearReward").at(std::to_string(index)).as_object(), "claim"), 4);
  EXPECT_EQ(IntMember(info.at("items").at("con00033__").as_object(), "amount"), dice - 1);
  // From position 11 the die reaches nodes 12 and 1 to 5. Node 12 divides by both 4 and 3 and pays
  // moon, so the test for 4 has to come first; nodes 1, 2 and 5 pay 70, 80 and 110 mint.
  const std::int64_t k = index + 1;
  if (k % 4 == 0) {
    EXPECT_EQ(IntMember(Wallet(alice.UserId), "currency02"), moon + 5);
  } else if (k % 3 == 0) {
    EXPECT_EQ(IntMember(info.at("items").at("con00001__").as_object(), "amount"), tickets + 1);
  } else {
    EXPECT_EQ(Mint(), mint + 60 + 10 * k);
  }
  EXPECT_TRUE(reply.data.at("rewardSet").as_object().contains("event1YearReward"));
}

TEST_F(EventGames, TheDiceTiersFirstAndLateAndItsRefusals) {
  // Every node with the same count, from position 12: the value is the landing node. Nodes 1, 2
  // and 5 pay mint: 100 + 20k the first time, 30 + 5k once counted 0 or 5 and more.
  struct Case {
    std::optional<std::int64_t> claim;
  };
  // Each roll spends one die, so the new account must hold at least three. The cases are no count,
  // a count of 0, and a count past 5; the last two must pay alike.
  for (const Case& c : {Case{std::nullopt}, Case{0}, Case{7}}) {
    Change([&](json::object& info) {
      json::object& activity = ObjectMember(info, "activities");
      ObjectMember(ObjectMember(activity, "dailyRewards"), "rwe00017")["number"] = 11;  // position 12
      json::object counts;
      // Without a claim the counts stay an empty object, which is the first-time case and differs
      // from a stored 0.
      if (c.claim) {
        for (int i = 0; i < 12; ++i) counts[std::to_string(i)] = json::object{{"claim", *c.claim}};
      }
      activity["event1YearReward"] = counts;
    });
    const std::int64_t mint = Mint();
    const Reply reply = Roll();
    ASSERT_TRUE(reply.ok) << reply.message;
    const std::int64_t k = reply.data.at("value").as_int64();
    if (k == 1 || k == 2 || k == 5) {
      // On node 5 this is 200 mint the first time and 55 in the two other cases.
      const std::int64_t expected = !c.claim ? 100 + 20 * k : 30 + 5 * k;
      EXPECT_EQ(Mint(), mint + expected) << "node " << k;
    }
  }
  // Refusals: a reward id other than the board's first, no dice held.
  const std::string before = Snapshot({alice.UserId});
  EXPECT_EQ(Roll("rwe00017_02").code, static_cast<std::int64_t>(ReplyCode::Forbidden));
  EXPECT_EQ(Snapshot({alice.UserId}), before);
  Hold("con00033__", 0);
  // Taken anew because Hold has just changed the record; the earlier snapshot would no longer
  // match.
  const std::string empty = Snapshot({alice.UserId});
  EXPECT_EQ(Roll().code, static_cast<std::int64_t>(ReplyCode::NotEnough));
  EXPECT_EQ(Snapshot({alice.UserId}), empty);
  // The other event boards of the claim stay login boards.
  const Reply login = Roll("rwe00005_01", "rwe00005");
  ASSERT_TRUE(login.ok) << login.message;
  EXPECT_FALSE(login.data.as_object().contains("value"));
}

}  // namespace
}  // namespace Lumaville::Server::test
