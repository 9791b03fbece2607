// The procedure names against the request table, and the record of the last joined match.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "base/json/json.hpp"
#include "net/nakama_service.hpp"
#include "net/network_api.hpp"
#include "net/realtime/join_match_data.hpp"
#include "net/realtime/rpc_const.hpp"

namespace {

using Lumaville::eNetworkApi;
using Lumaville::NakamaService;
using Lumaville::RpcConst;
using lv::services::gameserver::IMatch;

// Where the request table has a member of the constant's name, the two name the same procedure.
TEST(RpcConstTest, AgreesWithTheRequestTableWhereBothNameACall) {
  // Counts the pairs really compared. The loop skips constants without an enum member and members
  // without a procedure name, so without the check at the end the test would pass even if it
  // compared nothing.
  int compared = 0;
  for (const RpcConst::Entry& entry : RpcConst::Entries) {
    const auto api = lv::TryParseEnum<eNetworkApi>(entry.constant);
    if (!api) continue;
    const auto row = NakamaService::GetApiConfig(*api);
    // A member without a row gives a record with no name, which must not be dereferenced below.
    if (!row.rpcName) continue;
    EXPECT_EQ(*row.rpcName, entry.value) << entry.constant;
    ++compared;
  }
  EXPECT_GT(compared, 100);
}

// Pins the exceptions by value: one capitalised name, one empty name, and two constants that share
// one procedure.
TEST(RpcConstTest, NamesThatDifferFromTheRule) {
  std::set<std::string_view> capitalised;
  for (const auto& entry : RpcConst::Entries) {
    // The empty check has to come first, since front() on an empty string_view is undefined and
    // RpcSearchFriendByFB is empty.
    if (!entry.value.empty() && entry.value.front() >= 'A' && entry.value.front() <= 'Z') {
      capitalised.insert(entry.constant);
    }
  }
  EXPECT_EQ(capitalised, std::set<std::string_view>{"RpcSystemGetCommonStorage"});
  EXPECT_EQ(RpcConst::RpcSearchFriendByFB, "");
  EXPECT_EQ(RpcConst::RpcEvent1YearLogin, RpcConst::RpcClaimEvent1YearReward);
  EXPECT_EQ(RpcConst::ErrorExceptionRpcList().front(), "mail_delete");
}

IMatch Match(std::string id, std::string label, std::vector<std::string> userIds) {
  IMatch match;
  match.Id = std::move(id);
  match.Label = std::move(label);
  // The session id is derived from the user id, so "u1" gets "u1-s".
  for (auto& userId : userIds) match.Presences.push_back({.UserId = userId, .SessionId = userId + "-s"});
  return match;
}

struct Label {
  std::string segment;
  int channel = 0;
};
// A field added to Label has to be listed here too, or Boost.Describe does not know it.
BOOST_DESCRIBE_STRUCT(Label, (), (segment, channel))

TEST(JoinMatchDataTest, KeepsTheLastJoinAndTheOneBefore) {
  Lumaville::Match::JoinMatchData data;
  EXPECT_EQ(data.MatchId(), "");
  EXPECT_EQ(data.Label(), "");
  EXPECT_EQ(data.PreviousMatchId(), "");
  EXPECT_EQ(data.PreviousLabel(), "");
  EXPECT_TRUE(data.Presences().empty());
  EXPECT_EQ(data.GetLabel<Label>(), std::nullopt);

  data.SetMatchData(Match("A", R"({"segment":"town","channel":2})", {"u1", "u2"}));
  // The second join moves A's id and label to the previous slot and replaces the presences, so u1
  // and u2 are gone. A label that is not JSON gives no value from GetLabel and does not throw.
  data.SetMatchData(Match("B", "not json", {"u3"}));
  EXPECT_EQ(data.MatchId(), "B");
  EXPECT_EQ(data.PreviousMatchId(), "A");
  EXPECT_EQ(data.PreviousLabel(), R"({"segment":"town","channel":2})");
  ASSERT_EQ(data.Presences().size(), 1u);
  EXPECT_EQ(data.Presences()[0].UserId, "u3");
  EXPECT_EQ(data.GetLabel<Label>(), std::nullopt);

  // An empty presence list also replaces the old one, so u3 must not remain.
  data.SetMatchData(Match("C", R"({"segment":"park","channel":5})", {}));
  const auto label = data.GetLabel<Label>();
  ASSERT_TRUE(label.has_value());
  EXPECT_EQ(label->segment, "park");
  EXPECT_EQ(label->channel, 5);
  EXPECT_TRUE(data.Presences().empty());
}

TEST(JoinMatchDataTest, TellsWhetherTheClientIsStillInTheLastJoinedMatch) {
  Lumaville::Match::JoinMatchData data;
  EXPECT_FALSE(data.IsInMatch()) << "before any join";
  data.SetMatchData(Match("A", "", {}));
  EXPECT_TRUE(data.IsInMatch());
  // Only the id of the last joined match ends the membership, so a leave for B while in A is
  // ignored.
  data.SetLeft("B");
  EXPECT_TRUE(data.IsInMatch()) << "leaving another match changes nothing";
  data.SetLeft("A");
  EXPECT_FALSE(data.IsInMatch());
  EXPECT_EQ(data.MatchId(), "A") << "the ids are kept after the leave";
  // A join after a leave sets the state again, and the match that was left still becomes the
  // previous one.
  data.SetMatchData(Match("B", "", {}));
  EXPECT_TRUE(data.IsInMatch());
  EXPECT_EQ(data.PreviousMatchId(), "A");
}

}  // namespace
