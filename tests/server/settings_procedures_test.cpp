// The world's side of the review prompt, the account deletion and the radio: what each keeps or
// takes, and every refusal leaving the player as he was.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/json/json.hpp"
#include "protocol/settings_records.hpp"
#include "server/reply.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

// Calls the world's procedures for reviews, account deletion, the radio charge and code redemption
// as two signed-in players, then reads the stored records back to see what was kept. A successful
// call is judged by its reply together with those records. A refused call is judged by its reply
// code and, in most tests, by a text snapshot taken before it, which must be equal afterwards.
// Setup that writes records therefore has to come before the snapshot. The helpers read or prepare
// state directly, without going through the procedures under test.
class SettingsProcedures : public WorldFixture {
 protected:
  SettingsProcedures() : alice(SignIn("alice-000001")), bob(SignIn("bob-00000001")) {}
  std::int64_t Coins(const gs::Session& player) { return Wallet(player.UserId).at("currency01").as_int64(); }
  boost::json::array Reviews(const gs::Session& player) {
    // A player without a stored record yields an empty array, so tests can check that nothing was
    // kept without a special case.
    const auto stored = server.AdminReadStorage({{"Reviews", player.UserId, ""}});
    if (stored.empty()) return {};
    return boost::json::parse(stored.front().Value).at("reviews").as_array();
  }
  // Marries the two in their records, as the marriage feature would.
  void Marry(const gs::Session& a, const gs::Session& b, const std::string& marryId) {
    // The first pass writes a's record with b as partner, the second the reverse, so both sides
    // carry the same marriage id.
    for (const auto& [self, partner] : {std::pair{a, b}, std::pair{b, a}}) {
      // Starts from the stored info and replaces one member, so the write carries the player's
      // other members along.
      boost::json::object info = PlayerInfo(self.UserId);
      info["marry"] = boost::json::object{{"state", 1}, {"marryUid", marryId}, {"partnerUid", partner.UserId}};
      PlayerRecords(server).Write(self.UserId, info);
    }
  }
  gs::Session alice;
  gs::Session bob;
};

TEST_F(SettingsProcedures, AReviewIsKeptWithTheAccount) {
  const Reply first = Call(alice, "player_comment", R"({"rating":2,"comment":"More fish, please"})");
  ASSERT_TRUE(first.ok) << first.message;
  ASSERT_TRUE(Call(alice, "player_comment", R"({"rating":5,"comment":""})").ok) << "an empty comment counts";
  const boost::json::array reviews = Reviews(alice);
  // Must stop the test on failure, since the lines below index both entries. They also fix the
  // order: a new review goes after the older ones.
  ASSERT_EQ(reviews.size(), 2u);
  EXPECT_EQ(reviews[0].at("rating").as_int64(), 2);
  EXPECT_EQ(reviews[0].at("comment").as_string(), "More fish, please");
  EXPECT_EQ(reviews[1].at("rating").as_int64(), 5);
  EXPECT_TRUE(Reviews(bob).empty());

  // A comment of 1000 characters is kept (Thai letters are three bytes each), a longer one refused.
  std::string thai;
  // The text is 1000 characters but 3000 bytes, so a limit that counted bytes would refuse it.
  for (int i = 0; i < 1000; ++i) thai += "\u0e01";
  ASSERT_TRUE(Call(alice, "player_comment", R"({"rating":3,"comment":")" + thai + R"("})").ok);
  const std::string tooLong = R"({"rating":3,"comment":")" + std::string(1001, 'x') + R"("})";
  for (const std::string& payload : {std::string(R"({"rating":0,"comment":"x"})"), std::string(R"({"rating":6})"),
                                    std::string(R"({"rating":"5"})"), std::string(R"({"rating":4.5})"),
                                    std::string(R"({"comment":"no stars"})"), std::string(R"([5])"), tooLong}) {
    // Shortened because the last payload holds over a thousand characters.
    SCOPED_TRACE(payload.substr(0, 40));
    const Reply refused = Call(bob, "player_comment", payload);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.code, static_cast<int>(ReplyCode::BadRequest));
  }
  EXPECT_TRUE(Reviews(bob).empty());
}

TEST_F(SettingsProcedures, ADeactivationSetsTheDeletionTimeAfterTheGracePeriod) {
  EXPECT_FALSE(PlayerInfo(alice.UserId).contains("toBeDeleteAt"));
  const Reply reply = Call(alice, "account_deactivate", R"({"marryGroupId":null,"marryPartner":null})");
  ASSERT_TRUE(reply.ok) << reply.message;
  // 30 days of the server configuration after noon.
  const std::string expected = IsoTime(kNoon + 30LL * 24 * 60 * 60);
  // The fixture's clock stands at noon, so the expected time is kNoon plus 30 * 86400 = 2592000
  // seconds.
  EXPECT_EQ(PlayerInfo(alice.UserId).at("toBeDeleteAt").as_string(), expected);
  EXPECT_EQ(reply.data.at("toBeDeleteAt").as_string(), expected);
  EXPECT_EQ(Metadata(alice.UserId).count("toBeDeleteAt"), 0u) << "not part of the public record";
}

TEST_F(SettingsProcedures, AMarriedPlayerNamesHisOwnMarriage) {
  Marry(alice, bob, "marry-0001");
  const std::string married = R"({"marryGroupId":"marry-0001","marryPartner":")" + bob.UserId + R"("})";
  // Taken after the marriage is written and over both players, so a refusal that touched the
  // partner's record would show too.
  const std::string state = Snapshot({alice.UserId, bob.UserId});
  // In turn: no marriage named, a wrong marriage id with the right partner, and the right id with
  // the caller named as his own partner.
  for (const std::string& payload :
       {std::string(R"({"marryGroupId":null,"marryPartner":null})"),
        R"({"marryGroupId":"marry-0002","marryPartner":")" + bob.UserId + R"("})",
        R"({"marryGroupId":"marry-0001","marryPartner":")" + alice.UserId + R"("})"}) {
    SCOPED_TRACE(payload);
    const Reply refused = Call(alice, "account_deactivate", payload);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.code, static_cast<int>(ReplyCode::Forbidden));
  }
  EXPECT_EQ(Snapshot({alice.UserId, bob.UserId}), state);
  // The marriage survived the three refusals, so the matching payload still works. It dates the
  // caller's deletion and leaves the partner's account alone.
  EXPECT_TRUE(Call(alice, "account_deactivate", married).ok);
  EXPECT_TRUE(PlayerInfo(alice.UserId).contains("toBeDeleteAt"));
  EXPECT_FALSE(PlayerInfo(bob.UserId).contains("toBeDeleteAt"));
}

TEST_F(SettingsProcedures, AMemberOfAClubCannotDeactivate) {
  // The club has to exist before the snapshot, so that the comparison covers just the refused
  // call.
  WorldGroup(server, kClubKind, alice.UserId, "Club:Sunflowers");
  const std::string state = Snapshot({alice.UserId});
  const Reply refused = Call(alice, "account_deactivate", R"({"marryGroupId":null,"marryPartner":null})");
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.code, static_cast<int>(ReplyCode::Forbidden));
  EXPECT_EQ(Snapshot({alice.UserId}), state);
}

TEST_F(SettingsProcedures, TheRadioChargeTakesItsPriceOrNothing) {
  const std::int64_t coins = Coins(alice);
  const Reply paid = Call(alice, "radio_confirm_channel");
  ASSERT_TRUE(paid.ok) << paid.message;
  EXPECT_EQ(Coins(alice), coins - 100);
  // The reply carries the balance after the charge, not the amount taken.
  EXPECT_EQ(paid.data.at("rewardSet").at("updatedWallet").at("currency01").as_int64(), coins - 100);
  EXPECT_TRUE(paid.data.at("playerInfo").is_object());

  boost::json::object poor = Wallet(bob.UserId);
  // One coin short of the price of 100, the closest balance that must be refused.
  poor["currency01"] = 99;
  PlayerRecords(server).WriteWallet(bob.UserId, poor);
  const std::string state = Snapshot({bob.UserId});
  const Reply refused = Call(bob, "radio_confirm_channel");
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.code, static_cast<int>(ReplyCode::NotEnough));
  EXPECT_EQ(Snapshot({bob.UserId}), state);
}

TEST_F(SettingsProcedures, ThePayloadsTheClientWritesAreReadAndAMemberOfTheWrongKindIsRefused) {
  // Serializing the request types themselves ties their member names to the ones the server reads.
  ReviewRequest review;
  review.rating = 4;
  review.comment = "Nice pier";
  ASSERT_TRUE(Call(alice, "player_comment", lv::json::WriteText(review)).ok);
  ASSERT_EQ(Reviews(alice).size(), 1u);
  EXPECT_EQ(Reviews(alice)[0].at("rating").as_int64(), 4);
  // NotFound shows that the code was read and looked up. A payload the server could not read would
  // give BadRequest, as in the cases below.
  const Reply unknown = Call(alice, "redeem", lv::json::WriteText(RedeemRequest{"NO-SUCH-CODE"}));
  EXPECT_EQ(unknown.code, static_cast<int>(ReplyCode::NotFound)) << unknown.message;
  const std::string single = lv::json::WriteText(Setting::DeactivateRequest{});
  // An unset member must be written out as null rather than left out.
  ASSERT_NE(single.find(R"("marryGroupId":null)"), std::string::npos) << single;
  // Bob deactivates here, which leaves alice's account without a deletion time for the cases
  // below.
  const Reply deactivated = Call(bob, "account_deactivate", single);
  ASSERT_TRUE(deactivated.ok) << deactivated.message;
  EXPECT_TRUE(deactivated.data.as_object().contains("toBeDeleteAt"));

  struct Case {
    const char* procedure;
    const char* payload;
    // The member name that the refusal's message must contain.
    const char* member;
  };
  // Null is a wrong kind for a redeem code, though the marriage members accept it.
  const std::vector<Case> cases = {
      {"redeem", R"({"Code":12345})", "Code"},
      {"redeem", R"({"Code":null})", "Code"},
      {"player_comment", R"({"rating":5,"comment":["great"]})", "comment"},
      {"account_deactivate", R"({"marryGroupId":7,"marryPartner":null})", "marryGroupId"},
      {"account_deactivate", R"({"marryGroupId":null,"marryPartner":{"id":"x"}})", "marryPartner"},
  };
  // The reviews are appended to the snapshot, so a review kept from the refused comment would
  // lengthen the text and fail the final comparison.
  const std::string before = Snapshot({alice.UserId}) + boost::json::serialize(Reviews(alice));
  for (const Case& c : cases) {
    const Reply reply = Call(alice, c.procedure, c.payload);
    EXPECT_FALSE(reply.ok) << c.procedure << " " << c.payload;
    EXPECT_EQ(reply.code, static_cast<int>(ReplyCode::BadRequest)) << c.procedure << ": " << reply.message;
    EXPECT_NE(reply.message.find(c.member), std::string::npos) << c.procedure << ": " << reply.message;
  }
  EXPECT_EQ(Snapshot({alice.UserId}) + boost::json::serialize(Reviews(alice)), before);
}

}  // namespace
}  // namespace Lumaville::Server::test
