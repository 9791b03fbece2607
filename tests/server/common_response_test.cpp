// The common answer's record: the world writes it with the stored parts as the store keeps them and
// the reward set's members in the order the procedure gave them, so that the answers' bytes are
// those of the pinned samples; a reader reads them back to the same bytes.
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "protocol/common_response_records.hpp"
#include "server/reply.hpp"
#include "tests/server/procedure_samples.hpp"

namespace Lumaville::test {
namespace {

namespace json = boost::json;

// Checks the text that common answers and reply envelopes are written as. Each record is filled
// in, written to a JSON value and turned into text by Written, and the text is compared, because
// Boost.JSON treats two objects with the same members in another order as equal and would hide a
// changed order. A separate pass reads pinned samples into the record and writes them again, which
// ties reader and writer together. The last test holds the envelope functions against a plainly
// built object.
std::string Written(const json::value& value) { return json::serialize(value); }

// The list of names stands for a sequence of Give calls: every name is turned into one call with
// the matching member pointer, and the written text must show the members in that sequence.
TEST(CommonResponseRecord, TheRewardSetKeepsTheOrderItsMembersWereGiven) {
  struct Case {
    const char* what;
    // A name without a branch in the chain below is passed over without a failure, so a case with
    // a new member needs a new branch as well.
    std::vector<std::string> given;  // JSON names, in the order given
    // The text of the reward set alone; the second check wraps it as the only member of an answer.
    const char* written;
  };
  const Case cases[] = {
      {"the declared order",
       {"items", "updatedWallet", "walletChangeSet"},
       R"({"items":{},"updatedWallet":{},"walletChangeSet":{}})"},
      {"items after the wallet",
       {"finalItems", "updatedWallet", "walletChangeSet", "items"},
       R"({"finalItems":{},"updatedWallet":{},"walletChangeSet":{},"items":{}})"},
      {"a member given again keeps its place",
       {"updatedWallet", "finalItems", "updatedWallet"},
       R"({"updatedWallet":{},"finalItems":{}})"},
      {"counts and flags among documents",
       {"consumeStamina", "items", "isSendToMail", "questLogs"},
       R"({"consumeStamina":0,"items":{},"isSendToMail":false,"questLogs":[]})"},
      {"nothing given", {}, R"({})"},
  };
  for (const Case& c : cases) {
    // A fresh record for each case, since the order of giving is kept in the record and would
    // otherwise run on into the next case.
    RewardSetRecord rewardSet;
    for (const std::string& name : c.given) {
      if (name == "consumeStamina") {
        // Zero is a given value like another: the member is written as 0 and not left out as if it
        // were absent. The same holds for false and for the empty list below.
        rewardSet.Give(&RewardSetRecord::consumeStamina, 0);
      } else if (name == "isSendToMail") {
        rewardSet.Give(&RewardSetRecord::isSendToMail, false);
      } else if (name == "questLogs") {
        rewardSet.Give(&RewardSetRecord::questLogs, json::array());
      } else if (name == "items") {
        rewardSet.Give(&RewardSetRecord::items, json::object());
      } else if (name == "finalItems") {
        rewardSet.Give(&RewardSetRecord::finalItems, json::object());
      } else if (name == "updatedWallet") {
        rewardSet.Give(&RewardSetRecord::updatedWallet, json::object());
      } else if (name == "walletChangeSet") {
        rewardSet.Give(&RewardSetRecord::walletChangeSet, json::object());
      }
    }
    EXPECT_EQ(Written(WriteRewardSet(rewardSet)), c.written) << c.what;
    // The empty optional in front must leave no key behind, so the text starts at rewardSet. With
    // nothing given the set is still present and is written as an empty object.
    EXPECT_EQ(Written(WriteCommonResponse(CommonResponseRecord{std::nullopt, rewardSet})),
              std::string(R"({"rewardSet":)") + c.written + "}")
        << c.what;
  }
}

TEST(CommonResponseRecord, AMemberSetWithoutGivingFollowsTheGivenOnesAndAnAbsentOneIsLeftOut) {
  RewardSetRecord rewardSet;
  // Assigned directly, without Give, so it has no place among the given members: it is set first
  // here and still written last.
  rewardSet.walletChangeSet = json::object{{"currency01", -5}};
  rewardSet.Give(&RewardSetRecord::finalItems, json::object());
  // DocumentOf is used on a member that is not set yet and, on the next line, on one already
  // given. The first has to yield a new object to write into; the second yields the object given
  // above, which keeps its place in front.
  rewardSet.DocumentOf(&RewardSetRecord::updatedWallet)["currency01"] = 95;
  rewardSet.DocumentOf(&RewardSetRecord::finalItems)["mat00001__"] = json::object{{"amount", 1}};
  EXPECT_EQ(Written(WriteRewardSet(rewardSet)),
            R"({"finalItems":{"mat00001__":{"amount":1}},"updatedWallet":{"currency01":95},)"
            R"("walletChangeSet":{"currency01":-5}})");
}

TEST(CommonResponseRecord, TheStoredRecordIsCarriedWholeInItsStoredOrderAndSpelling) {
  // Members no record of the client names, out of any declared order, dates in both stored spellings.
  const char* stored = R"({"zeta":1,"stamina":{"updatedAt":"2026-12-27T12:00:00.0000000+07:00","stamina":85},)"
                       R"("activities":{"effectEndAt":"0001-01-01T00:00:00+00:00"},"alpha":[null,{"b":2,"a":1}]})";
  CommonResponseRecord answer;
  // Parsing keeps the members in the order of the text, so zeta still comes before alpha when the
  // record is written. The dates stay plain text, which is why both spellings survive.
  answer.playerInfo = json::parse(stored).as_object();
  // An engaged but empty reward set is written as {}, unlike a disengaged one, which leaves no
  // key.
  answer.rewardSet.emplace();
  EXPECT_EQ(Written(WriteCommonResponse(answer)), std::string(R"({"playerInfo":)") + stored + R"(,"rewardSet":{}})");

  CraftResponseRecord craft;
  craft.playerInfo = json::object{{"z", 1}};
  craft.rewardSet.emplace().Give(&RewardSetRecord::items, json::object());
  // A false result must still appear, after the members it shares with the common answer.
  craft.isSuccess = false;
  EXPECT_EQ(Written(WriteCommonResponse(craft)),
            R"({"playerInfo":{"z":1},"rewardSet":{"items":{}},"isSuccess":false})");
}

// The members left out leave the others in their order, whichever are absent.
TEST(CommonResponseRecord, TheMembersAnAnswerCarriesKeepTheirOrder) {
  FusionResponseRecord fusion;
  fusion.clubInfo = json::object{{"name", "c"}};
  fusion.reward = RewardRecord{"item", "mat00001__", 2};
  EXPECT_EQ(Written(WriteCommonResponse(fusion)),
            R"({"clubInfo":{"name":"c"},"reward":{"rewardClass":"item","itemId":"mat00001__","amount":2}})");
  // Set after clubInfo and reward but written before them: here the order comes from the record's
  // layout, not from the order of assignment as in a reward set.
  fusion.playerInfo = json::object();
  fusion.clubRewardSet.emplace().items = json::object();
  EXPECT_EQ(Written(WriteCommonResponse(fusion)),
            R"({"playerInfo":{},"clubInfo":{"name":"c"},"clubRewardSet":{"items":{}},)"
            R"("reward":{"rewardClass":"item","itemId":"mat00001__","amount":2}})");
}

TEST(CommonResponseRecord, AMemberOfTheWrongKindIsRefusedWithItsPath) {
  // The wrong kinds sit at different depths: a list for a whole document, a list and a text inside
  // the reward set, and a number inside the club's set.
  const char* bad[] = {R"({"playerInfo":[]})", R"({"rewardSet":{"items":[]}})", R"({"rewardSet":{"baseExp":"x"}})",
                       R"({"clubRewardSet":{"items":3}})"};
  for (const char* text : bad) EXPECT_THROW(ReadCommonResponse(json::parse(text)), lv::json::JsonError) << text;
}

// Every pinned answer of the common shape reads into the record and writes back to its bytes.
TEST(CommonResponseRecord, EveryPinnedCommonAnswerReadsBackToItsBytes) {
  // Counts the samples that really reach the comparison.
  int common = 0;
  for (const Server::test::Sample& sample : Server::test::ReadSamples()) {
    if (sample.answer.empty() || sample.answer[0] != '{') continue;
    // With an error code the parser reports bad text instead of throwing, so such a sample is
    // skipped and the loop goes on.
    json::error_code error;
    const json::value answer = json::parse(sample.answer, error);
    if (error || !answer.is_object()) continue;
    const json::value* data = answer.as_object().if_contains("data");
    if (data == nullptr || !data->is_object() || data->as_object().empty()) continue;
    // A sample qualifies when it has a rewardSet and no key beyond the four below. One further
    // key, such as isSuccess, rules it out, because this record has no member to carry it back.
    bool shape = data->as_object().contains("rewardSet");
    for (const auto& member : data->as_object()) {
      const std::string_view key = member.key();
      shape = shape && (key == "playerInfo" || key == "rewardSet" || key == "clubInfo" || key == "clubRewardSet");
    }
    if (!shape) continue;
    ++common;
    // The sample's data is serialised again for the comparison, since it is only a part of the
    // sample's text and spacing should not matter.
    EXPECT_EQ(Written(WriteCommonResponse(ReadCommonResponse(*data))), Written(*data)) << sample.procedure;
  }
  // Without this the test would also pass if no sample matched the shape; at least 21 have to.
  EXPECT_GT(common, 20);
}

// The envelope is the text of the object of its four members, whatever the data or the message
// hold (escapes, non-ASCII, nesting, the empty ones).
TEST(ReplyEnvelope, IsTheTextOfTheObjectOfItsFourMembers) {
  // Builds the expected text from an object whose members stand in the order ok, code, message,
  // data, the order the envelope must have.
  const auto object = [](bool ok, int code, const std::string& message, const json::value& data) {
    return json::serialize(json::object{{"ok", ok}, {"code", code}, {"message", message}, {"data", data}});
  };
  const json::value data[] = {
      nullptr,
      json::object{},
      json::array{1, "two", 3.5, false, nullptr},
      json::parse(R"({"profile":{"description":"Out \"fishing\"\n\u0007 \u0e01","gift":-2},"list":[[],{}]})"),
      "a text",
      -9223372036854775807LL,
  };
  for (const json::value& d : data) {
    // A success carries code 0 and an empty message whatever its data is.
    EXPECT_EQ(Server::OkReply(d), object(true, 0, "", d)) << json::serialize(d);
  }
  // The messages hold quotes, a tab, line breaks, a backslash and the three UTF-8 bytes of U+0E01,
  // the same character that the data above gives as an escape.
  const std::pair<Server::ReplyCode, std::string> refusals[] = {
      {Server::ReplyCode::BadRequest, ""},
      {Server::ReplyCode::Forbidden, "\"frameLevel\" is not the player's"},
      {Server::ReplyCode::Internal, "Tab\there, line\nthere, \xe0\xb8\x81 and \\"},
  };
  for (const auto& [code, message] : refusals) {
    // A refusal still has all four members, with null as its data.
    EXPECT_EQ(Server::ErrorReply(code, message), object(false, static_cast<int>(code), message, nullptr)) << message;
  }
}

}  // namespace
}  // namespace Lumaville::test
