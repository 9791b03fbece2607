// Spyfall's rules as tables: the deal's spy count and distinct spies by party size, the keywords
// and answer group of a record, the outcast and the tied players of a vote, the end rule and the
// judgement of the spy's answer; the word record's group, the player record's reset and its JSON
// with the censored name.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "base/json/json.hpp"
#include "engine/random.hpp"
#include "games/board/spyfall/spyfall_rules.hpp"
#include "social/chat/profanity_checker.hpp"

namespace Lumaville::Spyfall {
namespace {

// The ids differ, p0 to p3 for four players, so the number of roles dealt can be compared with the
// party size.
std::vector<std::string> Players(int n) {
  std::vector<std::string> ids;
  for (int i = 0; i < n; ++i) ids.push_back("p" + std::to_string(i));
  return ids;
}

TEST(SpyfallRules, TheDealGivesOneSpyUpToFivePlayersAndTwoAbove) {
  // A fixed seed makes the twenty deals of each party size repeat exactly from run to run, so a
  // failure can be reproduced.
  lv::engine::Random::InitState(81);
  const struct {
    int players;
    int spies;
  } cases[] = {{4, 1}, {5, 1}, {6, 2}, {8, 2}};
  for (const auto& c : cases) {
    for (int round = 0; round < 20; ++round) {
      const Deal deal = DealRoles(Players(c.players));
      EXPECT_EQ(deal.totalSpyCount, c.spies) << c.players;
      ASSERT_EQ(deal.roles.size(), static_cast<std::size_t>(c.players));
      // The spies are counted in the roles themselves, so totalSpyCount and the roles have to
      // agree: with six players both must give 2.
      const auto spies = std::count_if(deal.roles.begin(), deal.roles.end(),
                                       [](const auto& r) { return r.second == SpyfallPlayerRole::Spy; });
      EXPECT_EQ(spies, c.spies) << c.players;
    }
  }
  // The same seed deals the same spies.
  lv::engine::Random::InitState(7);
  const Deal a = DealRoles(Players(8));
  // The first deal has already drawn from the sequence; without setting the seed again the second
  // would start further along and could pick other spies.
  lv::engine::Random::InitState(7);
  EXPECT_EQ(DealRoles(Players(8)).roles, a.roles);
}

TEST(SpyfallRules, TheAnswerGroupHoldsTheVillagersWordOnceAndNeverTheSpies) {
  lv::engine::Random::InitState(3);
  const struct {
    std::vector<std::string> words;
    // The expected size depends on the distinct words. The last row leaves a, b, c and d and
    // expects 2; with just two words the group is empty and lacks even the villagers' word.
    std::size_t groupSize;
  } cases[] = {
      {{"a", "b"}, 0},
      {{"a", "b", "c"}, 1},
      {{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n"}, 7},
      {{"a", "", "b", "a", "c", "d"}, 2},  // empty and repeated words are left out
  };
  for (const auto& c : cases) {
    for (int round = 0; round < 20; ++round) {
      const std::optional<Words> words = DrawWords(c.words);
      // The assertion ends the test when nothing was drawn, because the lines below dereference
      // the optional.
      ASSERT_TRUE(words);
      EXPECT_NE(words->villagerWord, words->spyWord);
      EXPECT_EQ(words->spyAnswerGroup.size(), c.groupSize);
      const std::set<std::string> distinct(words->spyAnswerGroup.begin(), words->spyAnswerGroup.end());
      // A set drops repeats, so equal sizes prove that no word is in the group twice.
      EXPECT_EQ(distinct.size(), words->spyAnswerGroup.size());
      EXPECT_FALSE(distinct.count(words->spyWord));
      EXPECT_EQ(distinct.count(words->villagerWord), c.groupSize > 0 ? 1u : 0u);
      for (const std::string& w : words->spyAnswerGroup) EXPECT_NE(std::find(c.words.begin(), c.words.end(), w), c.words.end());
    }
  }
  // A draw needs two different words, one for each side; the second call offers three entries but
  // one usable word, so it too gives nothing.
  EXPECT_FALSE(DrawWords({"only"}));
  EXPECT_FALSE(DrawWords({"same", "same", ""}));
}

TEST(SpyfallRules, OnlyAStrictLeaderIsVotedOutAndTheTieListsTheTopPlayers) {
  // The tied players are expected in this order, whatever their vote counts.
  const std::vector<std::string> order{"a", "b", "c", "d"};
  const struct {
    const char* what;
    // A player missing from the map counts as having zero votes, so with no votes at all the four
    // tie at zero.
    std::map<std::string, std::int32_t> votes;
    std::string out;
    // A clear leader is listed here too: with 3, 2, 2 the list is b alone, so one entry means
    // there is no tie.
    std::vector<std::string> tied;
  } cases[] = {
      {"no vote", {}, "", {"a", "b", "c", "d"}},
      {"2, 2, 1", {{"a", 2}, {"b", 2}, {"c", 1}}, "", {"a", "b"}},
      {"3, 2, 2", {{"a", 2}, {"b", 3}, {"c", 2}}, "b", {"b"}},
      {"one vote", {{"d", 1}}, "d", {"d"}},
      {"a tie after the leader", {{"a", 2}, {"d", 2}}, "", {"a", "d"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HighestVotePlayer(order, c.votes), c.out) << c.what;
    EXPECT_EQ(MatchesVotePlayers(order, c.votes), c.tied) << c.what;
  }
}

TEST(SpyfallRules, TheEndRuleAndTheSpysAnswer) {
  using R = SpyfallPlayerRole;
  const struct {
    const char* what;
    int players, spies, spiesOut, villagersOut;
    // No value means the game goes on. Both spy wins come when the sides left are level: 4
    // players, 1 spy and 2 villagers out leave 1 against 1, while one villager out leaves 1
    // against 2 and no winner.
    std::optional<R> winner;
  } cases[] = {
      {"four, the spy out", 4, 1, 1, 0, R::villager},
      {"four, one villager out", 4, 1, 0, 1, std::nullopt},
      {"four, two villagers out", 4, 1, 0, 2, R::Spy},
      {"six, one spy out", 6, 2, 1, 0, std::nullopt},
      {"six, both spies out", 6, 2, 2, 0, R::villager},
      {"six, two villagers out", 6, 2, 0, 2, R::Spy},
      {"eight, one of each out", 8, 2, 1, 1, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(EndWinner(c.players, c.spies, c.spiesOut, c.villagersOut), c.winner) << c.what;
  EXPECT_TRUE(IsSpyAnswerCorrect({{"s", "Apple"}}, "Apple"));
  // The comparison is exact, so a different case in the first letter makes the answer wrong.
  EXPECT_FALSE(IsSpyAnswerCorrect({{"s", "apple"}}, "Apple"));
  EXPECT_FALSE(IsSpyAnswerCorrect({}, "Apple"));
}

TEST(SpyfallRecords, TheWordGroupSkipsEmptyWordsAndTheResetKeepsTheName) {
  SpyfallWordMissionData record;
  record.word_1 = "first";
  record.word_3 = "third";
  // The group closes the gap left by word_2, so a position in it is not the field's number: word_3
  // comes second.
  EXPECT_EQ(record.WordGroup(), (std::vector<std::string>{"first", "third"}));
  // The role, both flags and the vote count start away from their reset values, so a field that
  // SetDefault missed would show.
  SpyfallPlayerInfo info{"Name", "id", SpyfallPlayerRole::Spy, true, true, 3};
  info.SetDefault();
  EXPECT_EQ(info.name, "Name");
  EXPECT_EQ(info.id, "id");
  EXPECT_EQ(info.role, SpyfallPlayerRole::villager);
  EXPECT_FALSE(info.isReady || info.isOutcast);
  EXPECT_EQ(info.voteCount, 0);
  // The role is written as its number, so reordering the enum would change the JSON.
  EXPECT_NE(lv::json::WriteText(info).find("\"role\":0"), std::string::npos);
}

TEST(SpyfallRules, ThePlayerRecordCarriesItsCensoredNameWhichAReaderIgnores) {
  // The checker's state is shared by the whole process, so the test clears what an earlier one may
  // have loaded.
  ProfanityChecker::ResetForTests();
  ProfanityChecker::Initialize();  // the shipped word lists
  SpyfallPlayerInfo info;
  info.name = "damn Ann";
  info.id = "u1";
  info.role = SpyfallPlayerRole::Spy;
  info.isReady = true;
  info.voteCount = 2;
  // The mask has one star per letter, four for the four-letter word, and leaves the rest of the
  // name as it was.
  EXPECT_EQ(ResultName(info), "**** Ann");
  EXPECT_EQ(info.name, "damn Ann") << "the name keeps the raw text";

  const boost::json::object record = boost::json::parse(PlayerInfoText(info)).as_object();
  // Six stored fields and the computed ResultName make 7; a field added to the record's JSON must
  // be counted here.
  EXPECT_EQ(record.size(), 7u);
  EXPECT_EQ(record.at("ResultName").as_string(), "**** Ann");
  EXPECT_EQ(record.at("name").as_string(), "damn Ann");
  EXPECT_EQ(record.at("id").as_string(), "u1");
  EXPECT_EQ(record.at("role").as_int64(), 1);
  EXPECT_EQ(record.at("isReady").as_bool(), true);
  EXPECT_EQ(record.at("isOutcast").as_bool(), false);
  EXPECT_EQ(record.at("voteCount").as_int64(), 2);

  // The text read back contains ResultName, which must neither stop the parse nor replace the raw
  // name.
  const SpyfallPlayerInfo read = lv::json::Parse<SpyfallPlayerInfo>(PlayerInfoText(info));
  EXPECT_EQ(read.name, "damn Ann");
  EXPECT_EQ(read.role, SpyfallPlayerRole::Spy);
  EXPECT_EQ(read.voteCount, 2);
  // The word lists must not stay loaded for later tests. The EXPECT checks above do not end the
  // test when they fail, so this reset still runs after them.
  ProfanityChecker::ResetForTests();
}

}  // namespace
}  // namespace Lumaville::Spyfall
