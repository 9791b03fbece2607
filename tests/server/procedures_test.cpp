// Each procedure of the world against the world: its main path, and every refusal as a row that
// leaves the players' records as they were.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <algorithm>

#include "base/date_time.hpp"
#include "base/json/json.hpp"
#include "net/shared_request_records.hpp"
#include "player/player_records.hpp"
#include "server/reply.hpp"
#include "support/notification_sink.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

class Procedures : public WorldFixture {
 protected:
  Procedures() : alice(SignIn("alice-000001")), bob(SignIn("bob-00000001")) {}
  gs::Session alice;
  gs::Session bob;
};

TEST_F(Procedures, EveryProcedureOfTheBuiltClientIsRegistered) {
  for (const char* name : {"now", "player_bind_account", "add_popular", "target_friend_count", "mail_delete", "redeem"}) {
    EXPECT_TRUE(server.HasRpc(name)) << name;
  }
}

TEST_F(Procedures, NowAnswersTheServerClockInTheEnvelope) {
  const Reply reply = Call(alice, "now");
  ASSERT_TRUE(reply.ok);
  EXPECT_EQ(reply.code, 0);
  const std::optional<lv::DateTimeOffset> time = lv::DateTimeOffset::TryParse(std::string(reply.data.as_string()));
  ASSERT_TRUE(time);
  EXPECT_EQ(time->ToUnixTimeSeconds(), kNoon);
}

TEST_F(Procedures, TheBindingGiftPaysOnce) {
  const std::int64_t before = Wallet(alice.UserId).at("currency02").as_int64();
  const Reply first = Call(alice, "player_bind_account");
  ASSERT_TRUE(first.ok) << first.message;
  const BaseRewardResponse answer = lv::json::Parse<BaseRewardResponse>(boost::json::serialize(first.data));
  ASSERT_TRUE(answer.playerInfo.RewardCount);
  EXPECT_TRUE(answer.playerInfo.RewardCount->HaveRecieveGivawayMoon());
  EXPECT_EQ(Wallet(alice.UserId).at("currency02").as_int64(), before + 100);

  const std::string state = Snapshot({alice.UserId});
  const Reply second = Call(alice, "player_bind_account");
  EXPECT_FALSE(second.ok);
  EXPECT_EQ(second.code, static_cast<int>(ReplyCode::AlreadyDone));
  EXPECT_EQ(Snapshot({alice.UserId}), state);
}

TEST_F(Procedures, APopularityVoteRaisesTheOtherPlayerAndCountsForTheVoter) {
  const Reply reply = Call(alice, "add_popular", R"({"uid":")" + bob.UserId + R"("})");
  ASSERT_TRUE(reply.ok) << reply.message;
  const ::Lumaville::PlayerInfo voter = lv::json::Parse<::Lumaville::PlayerInfo>(boost::json::serialize(reply.data));
  ASSERT_TRUE(voter.RewardCount);
  EXPECT_EQ(voter.RewardCount->Popular, 1);
  EXPECT_EQ(PlayerInfo(bob.UserId).at("profile").at("popularPoint").to_number<double>(), 1.0);
  EXPECT_EQ(Metadata(bob.UserId).at("profile").at("popularPoint").to_number<double>(), 1.0);
  EXPECT_FALSE(PlayerInfo(alice.UserId).at("profile").as_object().contains("popularPoint"));
}

TEST_F(Procedures, TheDailyVoteLimitHoldsUntilTheNextDay) {
  const std::string payload = R"({"uid":")" + bob.UserId + R"("})";
  // The shipped server configuration allows three votes a day.
  for (int vote = 0; vote < 3; ++vote) ASSERT_TRUE(Call(alice, "add_popular", payload).ok) << vote;
  const std::string state = Snapshot({alice.UserId, bob.UserId});
  const Reply refused = Call(alice, "add_popular", payload);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.code, static_cast<int>(ReplyCode::LimitReached));
  EXPECT_EQ(Snapshot({alice.UserId, bob.UserId}), state);
  // Midnight in Thai time, twelve hours after noon.
  clock = kNoon + 12 * 3600;
  alice = SignIn("alice-000001");  // a fresh token on the later clock
  const Reply nextDay = Call(alice, "add_popular", payload);
  ASSERT_TRUE(nextDay.ok) << nextDay.message;
  EXPECT_EQ(PlayerInfo(alice.UserId).at("rewardCount").at("popular").as_int64(), 1);
  EXPECT_EQ(PlayerInfo(bob.UserId).at("profile").at("popularPoint").to_number<double>(), 4.0);
}

TEST_F(Procedures, TheFriendCountOfAnotherPlayer) {
  Reply reply = Call(alice, "target_friend_count", R"({"targetId":")" + bob.UserId + R"("})");
  ASSERT_TRUE(reply.ok);
  EXPECT_EQ(reply.data.at("count").as_int64(), 0);
  server.AddFriends(alice, {bob.UserId}, {});
  server.AddFriends(bob, {alice.UserId}, {});
  reply = Call(alice, "target_friend_count", R"({"targetId":")" + bob.UserId + R"("})");
  ASSERT_TRUE(reply.ok);
  EXPECT_EQ(reply.data.at("count").as_int64(), 1);
}

TEST_F(Procedures, MailsAreDeletedFromTheCallersOwnMailbox) {
  const std::vector<std::string> starting{"announce-opening", "welcome"};
  const auto sorted = [](std::vector<std::string> keys) {
    std::sort(keys.begin(), keys.end());
    return keys;
  };
  ASSERT_EQ(sorted(MailKeys(alice.UserId)), starting);
  const Reply reply = Call(alice, "mail_delete", R"({"uuids":["welcome"]})");
  ASSERT_TRUE(reply.ok) << reply.message;
  EXPECT_EQ(MailKeys(alice.UserId), std::vector<std::string>{"announce-opening"});
  // The same key in another player's mailbox is that player's own mail.
  EXPECT_EQ(sorted(MailKeys(bob.UserId)), starting);
}

struct RefusalCase {
  const char* name;
  const char* procedure;
  // The payload; "{bob}" and "{alice}" stand for the players' ids.
  std::string payload;
  ReplyCode code;
};

std::string WithIds(std::string text, const std::string& alice, const std::string& bob) {
  for (auto [mark, id] : {std::pair<std::string, std::string>{"{alice}", alice}, {"{bob}", bob}}) {
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark)) text.replace(at, mark.size(), id);
  }
  return text;
}

std::string WithGroup(std::string text, const std::string& mark, const std::string& id = "{group}") {
  for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + id.size())) text.replace(at, mark.size(), id);
  return text;
}

TEST_F(Procedures, BadRequestsAreRefusedAndChangeNothing) {
  const RefusalCase cases[] = {
      {"a vote without a payload", "add_popular", "", ReplyCode::BadRequest},
      {"a vote whose payload is not JSON", "add_popular", "{uid:", ReplyCode::BadRequest},
      {"a vote whose payload is an array", "add_popular", R"(["{bob}"])", ReplyCode::BadRequest},
      {"a vote without a target", "add_popular", "{}", ReplyCode::BadRequest},
      {"a vote for an empty id", "add_popular", R"({"uid":""})", ReplyCode::BadRequest},
      {"a vote whose target is a number", "add_popular", R"({"uid":5})", ReplyCode::BadRequest},
      {"a vote for oneself", "add_popular", R"({"uid":"{alice}"})", ReplyCode::Forbidden},
      {"a vote for no player", "add_popular", R"({"uid":"no-such-player"})", ReplyCode::NotFound},
      {"a friend count without a target", "target_friend_count", R"({"target":"{bob}"})", ReplyCode::BadRequest},
      {"a friend count of no player", "target_friend_count", R"({"targetId":"no-such-player"})",
       ReplyCode::NotFound},
      {"a mail deletion without ids", "mail_delete", R"({"uuids":[]})", ReplyCode::BadRequest},
      {"a mail deletion whose ids are a text", "mail_delete", R"({"uuids":"welcome"})", ReplyCode::BadRequest},
      {"a mail deletion whose id is a number", "mail_delete", R"({"uuids":[7]})", ReplyCode::BadRequest},
      {"a mail deletion of a missing mail", "mail_delete", R"({"uuids":["no-such-mail"]})", ReplyCode::NotFound},
      {"a mail deletion with one missing mail deletes none", "mail_delete", R"({"uuids":["welcome","gone"]})",
       ReplyCode::NotFound},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string state = Snapshot({alice.UserId, bob.UserId});
    const Reply reply = Call(alice, c.procedure, WithIds(c.payload, alice.UserId, bob.UserId));
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.code, static_cast<int>(c.code)) << reply.message;
    EXPECT_TRUE(reply.data.is_null());
    EXPECT_EQ(Snapshot({alice.UserId, bob.UserId}), state);
  }
}

TEST_F(Procedures, APayloadNeverChoosesTheCaller) {
  // The claim is the session's own, whatever account the payload names.
  ASSERT_TRUE(Call(alice, "player_bind_account", WithIds(R"({"userId":"{bob}"})", alice.UserId, bob.UserId)).ok);
  EXPECT_EQ(PlayerInfo(alice.UserId).at("rewardCount").at("bindAccount").as_int64(), 0);
  EXPECT_EQ(PlayerInfo(bob.UserId).at("rewardCount").at("bindAccount").as_int64(), 1);
  // A mail deletion reaches only the caller's mailbox.
  ASSERT_TRUE(Call(bob, "mail_delete", WithIds(R"({"uuids":["welcome"],"userId":"{alice}"})", alice.UserId, bob.UserId)).ok);
  const std::vector<std::string> keys = MailKeys(alice.UserId);
  EXPECT_NE(std::find(keys.begin(), keys.end(), "welcome"), keys.end());
}

TEST_F(Procedures, AnAccountWithoutAPlayerRecordIsRefused) {
  server.AdminDeleteStorage({{"Metadata", "PlayerInfo", alice.UserId, ""}});
  for (const char* procedure : {"player_bind_account", "add_popular"}) {
    SCOPED_TRACE(procedure);
    const Reply reply = Call(alice, procedure, WithIds(R"({"uid":"{bob}"})", alice.UserId, bob.UserId));
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.code, static_cast<int>(ReplyCode::NotFound));
  }
  EXPECT_EQ(PlayerInfo(bob.UserId).at("profile").as_object().contains("popularPoint"), false);
}

// Requests a player can send from outside the client: payloads that are no object, amounts whose
// sums or products do not fit, a group of the wrong kind, profile values the player record cannot
// read. Each is refused and leaves the players, their wallets, the groups and the houses as they were.
class OutsideRequests : public Procedures {
 protected:
  OutsideRequests() {
    for (const gs::Session* player : {&alice, &bob}) {
      boost::json::object wallet = Wallet(player->UserId);
      wallet["currency01"] = 1'000'000;
      wallet["currency02"] = 1'000'000;
      PlayerRecords(server).WriteWallet(player->UserId, wallet);
    }
    gs::GroupCreate create;
    create.Name = "Alice's friends";  // a plain group: no club, no couple
    plain = server.CreateGroup(alice, create).Id;
    couple = WorldGroup(server, kCoupleKind, alice.UserId, "Couple:Alice and Bob", {bob.UserId}, false).Id;
  }
  // The players' records, the groups' metadata and the houses' floors.
  std::string State() {
    std::string text = Snapshot({alice.UserId, bob.UserId});
    for (const gs::UserGroup& entry : server.AdminListUserGroups(alice.UserId).UserGroups) text += entry.Group.Metadata;
    for (const char* collection : {"MarryMetadata", "ClubMetadata"}) {
      for (const gs::StorageObject& object : server.AdminListStorage(collection, "", 100, "").Objects) text += object.Value;
    }
    return text;
  }
  std::string plain;
  std::string couple;
};

TEST_F(OutsideRequests, AreRefusedAndChangeNothing) {
  // Round glasses cost 200 mint: this many cost 184 once the product wraps past 2^64.
  const std::string wrappingOrder = R"({"shopId":"shop_cos_00","items":[{"itemId":"cgs00001__","amount":92233720368547759}]})";
  // Two lines of one item whose sum does not fit.
  const std::string overflowingLines =
      R"({"shopId":"shop_cos_00","items":[{"itemId":"cgs00001__","amount":9223372036854775807},)"
      R"({"itemId":"cgs00001__","amount":1}]})";
  // A table of the build-mode shop costs 500 mint.
  const std::string wrappingBuildOrder =
      R"({"shopId":"shop_fur_00","items":[{"itemId":"fit00001__","amount":36893488147419104}],"areaInfo":{}})";
  const std::string marryArea = R"({"groupId":"{group}","areaInfo":{"areaId":"zone_coupleroom01","furnitures":[]}})";
  const RefusalCase cases[] = {
      {"a paid radio change whose payload does not parse", "radio_confirm_channel", R"({"oops)", ReplyCode::BadRequest},
      {"a paid radio change whose payload is an array", "radio_confirm_channel", "[]", ReplyCode::BadRequest},
      {"a paid radio change whose payload is a number", "radio_confirm_channel", "42", ReplyCode::BadRequest},
      {"a floor whose payload does not parse", "purchase_floor", "{", ReplyCode::BadRequest},
      {"a floor whose payload is an array", "purchase_floor", "[]", ReplyCode::BadRequest},
      {"a binding gift whose payload is a text", "player_bind_account", R"("gift")", ReplyCode::BadRequest},
      {"an order whose price wraps", "purchase", wrappingOrder, ReplyCode::BadRequest},
      {"an order whose lines do not fit together", "purchase", overflowingLines, ReplyCode::BadRequest},
      {"a build-mode order whose price wraps", "purchase_and_update_area", wrappingBuildOrder, ReplyCode::BadRequest},
      {"a club floor for a couple's group", "club_purchase_floor", R"({"groupId":"{couple}"})", ReplyCode::Forbidden},
      {"a club floor for a plain group", "club_purchase_floor", R"({"groupId":"{plain}"})", ReplyCode::Forbidden},
      {"a marital house saved in a plain group", "set_marry_area", WithGroup(marryArea, "{group}", "{plain}"), ReplyCode::Forbidden},
      {"a marital house protected in a plain group", "area_purchase_protect",
       R"({"roomId":"{plain}","zoneId":"zone_coupleroom01"})", ReplyCode::Forbidden},
      {"a splash for a player who is not online", "event_songkran_2504_splashwater",
       R"({"IsWin":false,"OtherPlayerId":"{bob}"})", ReplyCode::NotFound},
      {"a profile gift past 32 bits", "update_profile", R"({"gift":3000000000})", ReplyCode::BadRequest},
      {"a profile gift below 32 bits", "update_profile", R"({"gift":-2147483649})", ReplyCode::BadRequest},
      {"a profile gift of a fraction", "update_profile", R"({"gift":1.5})", ReplyCode::BadRequest},
      {"a subscription that is no date", "update_profile", R"({"subScribe":"not a date"})", ReplyCode::BadRequest},
      {"a subscription of an empty text", "update_profile", R"({"subScribe":""})", ReplyCode::BadRequest},
      {"a birth date that is no day", "update_profile", R"({"birthDate":"2001-02-30T00:00:00+07:00"})",
       ReplyCode::BadRequest},
      {"a birth date as a number", "update_profile", R"({"birthDate":20010228})", ReplyCode::BadRequest},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string state = State();
    std::string payload = WithIds(c.payload, alice.UserId, bob.UserId);
    payload = WithGroup(WithGroup(payload, "{plain}", plain), "{couple}", couple);
    const Reply reply = Call(alice, c.procedure, payload);
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.code, static_cast<int>(c.code)) << reply.message;
    EXPECT_TRUE(reply.data.is_null());
    EXPECT_EQ(State(), state);
  }
}

TEST_F(OutsideRequests, TheSameKindsOfRequestsAreServedWhenTheyAreSound) {
  // No payload, and an empty object, are what a request without members sends.
  EXPECT_TRUE(Call(alice, "radio_confirm_channel", "").ok);
  EXPECT_TRUE(Call(alice, "radio_confirm_channel", "{}").ok);
  EXPECT_TRUE(Call(alice, "purchase_floor", "").ok);
  // The largest gift a profile reads, and dates in the forms the record reads.
  const Reply profile = Call(alice, "update_profile",
                             R"({"gift":2147483647,"subScribe":"2027-01-01T00:00:00Z","birthDate":"2000-02-29T00:00:00.0000000+07:00"})");
  ASSERT_TRUE(profile.ok) << profile.message;
  EXPECT_EQ(PlayerInfo(alice.UserId).at("profile").at("gift").as_int64(), 2147483647);
  // The splash reaches an online player.
  auto bobsSocket = std::make_shared<lv::test::NotificationSink>();
  server.SocketConnect(bob, true, "en", bobsSocket);
  const Reply splash = Call(alice, "event_songkran_2504_splashwater", WithIds(R"({"IsWin":false,"OtherPlayerId":"{bob}"})", alice.UserId, bob.UserId));
  EXPECT_TRUE(splash.ok) << splash.message;
  // The splashed player is told (1018), by the splasher.
  const auto told = bobsSocket->Received();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].Code, 1018);
  EXPECT_EQ(told[0].SenderId, alice.UserId);
}

}  // namespace
}  // namespace Lumaville::Server::test

namespace Lumaville::Server::test {
namespace {

TEST(WorldRegistry, AProcedureThatFailsAnswersAnErrorEnvelopeAndTheServerGoesOn) {
  gs::LocalServer server;
  World world(server, WorldRules{});
  world.AddProcedure("breaks", [](const Call&) -> boost::json::value { throw std::runtime_error("a broken table"); });
  world.AddProcedure("echo", [](const Call& call) { return boost::json::value(call.userId); });
  EXPECT_THROW(world.AddProcedure("echo", [](const Call&) { return boost::json::value(); }), std::logic_error);
  world.Install();
  const gs::Session session = server.AuthenticateCustom("registry-player", std::nullopt, true, {});
  const Reply broken = ReadReply(server.CallRpc(session, "breaks", "").Payload);
  EXPECT_FALSE(broken.ok);
  EXPECT_EQ(broken.code, static_cast<int>(ReplyCode::Internal));
  EXPECT_EQ(broken.message.find("broken table"), std::string::npos);  // no inner detail reaches the caller
  const Reply echo = ReadReply(server.CallRpc(session, "echo", "").Payload);
  ASSERT_TRUE(echo.ok);
  EXPECT_EQ(echo.data.as_string(), session.UserId);
}

// The frame loop asks for the clock steps many times a second: they run once for each second of
// the server's clock it sees, and a procedure runs them first at its own time.
TEST(WorldRegistry, TheClockStepsRunOnceForEachSecondOfTheServersClock) {
  gs::LocalServer server;
  std::int64_t clock = 1'798'347'600;
  server.SetClock([&clock] { return clock; });
  World world(server, WorldRules{});
  std::vector<std::int64_t> runs;
  world.AddClockStep([&runs](World&, std::int64_t now) { runs.push_back(now); });
  world.AddProcedure("echo", [](const Call& call) { return boost::json::value(call.userId); });
  world.Install();
  for (int frame = 0; frame < 3; ++frame) world.AdvanceClock();
  EXPECT_EQ(runs, (std::vector<std::int64_t>{clock}));
  ++clock;
  world.AdvanceClock();
  world.AdvanceClock();
  EXPECT_EQ(runs.size(), 2u);
  const gs::Session session = server.AuthenticateCustom("clock-player", std::nullopt, true, {});
  ASSERT_TRUE(ReadReply(server.CallRpc(session, "echo", "").Payload).ok);
  EXPECT_EQ(runs.size(), 3u) << "a procedure runs them at its time";
  clock += 5;
  world.AdvanceClock();
  EXPECT_EQ(runs, (std::vector<std::int64_t>{clock - 6, clock - 5, clock - 5, clock}));
}

// A procedure runs the clock's steps in its own transaction before it: what they wrote stays when
// the procedure refuses or fails, and what the procedure wrote before that does not.
TEST(WorldRegistry, WhatTheClockStepsWroteStaysWhenTheProcedureRefusesOrFails) {
  gs::LocalServer server;
  World world(server, WorldRules{});
  int steps = 0;
  world.AddClockStep([&steps](World& w, std::int64_t) {
    WriteSystemObject(w.Server(), "Ticks", "count", boost::json::object{{"n", ++steps}});
  });
  world.AddProcedure("refuses", [](const Call& call) -> boost::json::value {
    WriteSystemObject(call.world.Server(), "Ticks", "refuses", boost::json::object{{"kept", true}});
    throw Refusal(ReplyCode::Forbidden, "Not now");
  });
  world.AddProcedure("breaks", [](const Call& call) -> boost::json::value {
    WriteSystemObject(call.world.Server(), "Ticks", "breaks", boost::json::object{{"kept", true}});
    throw std::runtime_error("a broken table");
  });
  world.Install();
  const gs::Session session = server.AuthenticateCustom("steps-player", std::nullopt, true, {});
  for (const char* name : {"refuses", "breaks"}) {
    SCOPED_TRACE(name);
    const int before = steps;
    EXPECT_FALSE(ReadReply(server.CallRpc(session, name, "").Payload).ok);
    EXPECT_EQ(steps, before + 1);
    EXPECT_EQ(SystemObject(server, "Ticks", "count"), (boost::json::object{{"n", steps}}));
    EXPECT_TRUE(SystemObject(server, "Ticks", name).empty());
  }
}

// A procedure that wrote its data's text already (a record's metadata it stored) keeps it: an answer
// whose data no answer step changed sends that text as it is, and one a step changed sends the
// data as the step left it. The kept text here is spaced, so the test sees which was sent.
TEST(WorldRegistry, AnAnswerSendsTheKeptDataTextUnlessAStepChangedTheData) {
  struct Case {
    const char* name;
    std::vector<bool> stepsChange;  // each step in its order: whether it changes the data
    const char* data;               // the data the answer sends
  };
  const Case cases[] = {
      {"no step", {}, R"({"n": 1})"},
      {"a step that changes nothing", {false}, R"({"n": 1})"},
      {"a step that changes the data", {true}, R"({"n":2})"},
      {"the change, then a step that changes nothing", {true, false}, R"({"n":2})"},
      {"a step that changes nothing, then the change", {false, true}, R"({"n":2})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gs::LocalServer server;
    World world(server, WorldRules{});
    world.AddProcedure("kept", [](const Call& call) {
      call.KeepDataText(R"({"n": 1})");
      return boost::json::value(boost::json::object{{"n", 1}});
    });
    // Its data kept in the call's storage, which outlives the steps and the answer's writing.
    world.AddProcedure("plain", [](const Call& call) {
      return boost::json::value(boost::json::object({{"n", 1}}, call.Storage()));
    });
    int stepsRun = 0;
    for (const bool changes : c.stepsChange) {
      world.AddAnswerStep([changes, &stepsRun](const Call&, boost::json::value& data) {
        ++stepsRun;
        if (changes) data.as_object()["n"] = 2;
        return changes;
      });
    }
    world.Install();
    const gs::Session session = server.AuthenticateCustom("steps-player", std::nullopt, true, {});
    EXPECT_EQ(server.CallRpc(session, "kept", "").Payload,
              std::string(R"({"ok":true,"code":0,"message":"","data":)") + c.data + "}");
    EXPECT_EQ(stepsRun, static_cast<int>(c.stepsChange.size())) << "every step runs";
    // Without a kept text the data is written as the steps left it.
    const Reply plain = ReadReply(server.CallRpc(session, "plain", "").Payload);
    ASSERT_TRUE(plain.ok);
    EXPECT_EQ(plain.data, boost::json::parse(c.data));
  }
}

TEST(WorldRegistry, AWorldThatIsGoneLeavesNoProcedureBehind) {
  gs::LocalServer server;
  {
    World world(server, WorldRules{});
    AddFeatures(world);
    world.Install();
    EXPECT_TRUE(server.HasRpc("now"));
  }
  EXPECT_FALSE(server.HasRpc("now"));
  // Sign-ins after it are not set up by it.
  EXPECT_NO_THROW(server.AuthenticateCustom("after-the-world", std::nullopt, true, {}));
}

}  // namespace
}  // namespace Lumaville::Server::test
