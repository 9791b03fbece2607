// Quests against the world: the sample main quest is started with its accept keys and claim item,
// its condition handed in and its reward paid and finished; the start gates (window, repeats, time
// of day, finished quest, level, items); rewards once per run; the claim-only update; cancels; the
// relationship ladder's step claims. Every refusal leaves the records as they were.
#include <functional>
#include <string>
#include <vector>

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "server/player_records.hpp"
#include "server/reply.hpp"
#include "tests/server/world_fixture.hpp"

namespace Lumaville::Server::test {
namespace {

namespace json = boost::json;

// Plays quests through the world's calls, with one helper for each action that builds its payload,
// and checks the replies against the stored player record and wallet. Hold and Edit go round the
// quest calls and write the record directly, to set up states that would take long to play. Owned,
// Log and Finishes read the record back. A run begins with Start, moves on by Update and Progress,
// and ends by Cancel or by a Reward that finishes it. Tests that depend on the time of day set the
// shared clock and sign alice in again before the next call.
json::array Texts(const std::vector<std::string>& texts) {
  json::array list;
  for (const std::string& text : texts) list.emplace_back(text);
  return list;
}

class Quests : public WorldFixture {
 protected:
  Quests() : alice(SignIn("alice-000001")) {}

  // Sends no claim items; what the player receives at the start is decided by the world from the
  // quest and the saved keys.
  Reply Start(const std::string& questId, const std::vector<std::string>& keys = {}) {
    return Call(alice, "quest_start",
                json::serialize(json::object{{"questId", questId}, {"claimItems", json::array()}, {"addKeyIds", Texts(keys)}}));
  }
  Reply Update(const std::string& questId, const std::vector<std::string>& add, const std::vector<std::string>& remove) {
    return Call(alice, "quest_update",
                json::serialize(json::object{{"questId", questId}, {"claimItems", json::array()},
                                             {"addKeyIds", Texts(add)}, {"removeKeyIds", Texts(remove)}}));
  }
  // Sends null for the lists where the other helpers send empty arrays, so both forms of "nothing"
  // pass through the tests.
  Reply Progress(const std::string& questId, const std::string& keyId) {
    return Call(alice, "quest_progress",
                json::serialize(json::object{{"questId", questId}, {"claimItems", nullptr}, {"addKeyIds", nullptr},
                                             {"removeKeyIds", nullptr}, {"keyId", keyId}}));
  }
  // With finish set, the run ends and is counted as a finish. Without it the run stays open, and
  // the reward key is remembered as paid.
  Reply Reward(const std::string& questId, const std::string& keyId, bool finish,
               const std::vector<std::string>& add = {}) {
    return Call(alice, "quest_reward",
                json::serialize(json::object{{"questId", questId}, {"claimItems", json::array()}, {"addKeyIds", Texts(add)},
                                             {"removeKeyIds", json::array()}, {"keyId", keyId}, {"isFinishQuest", finish}}));
  }
  Reply Cancel(const std::vector<std::string>& questIds) {
    return Call(alice, "quest_cancel", json::serialize(json::object{{"questIds", Texts(questIds)}}));
  }
  // Replaces the item's whole entry: the amount is set, not added, and other fields of that entry
  // are dropped.
  void Hold(const std::string& itemId, std::int64_t amount) {
    PlayerRecords records(server);
    json::object info = records.Read(alice.UserId);
    ObjectMember(info, "items")[itemId] = json::object{{"amount", amount}};
    records.Write(alice.UserId, info);
  }
  // The change works on a copy that is written back once it returns, so a change that throws
  // leaves the stored record alone.
  void Edit(const std::function<void(json::object&)>& change) {
    PlayerRecords records(server);
    json::object info = records.Read(alice.UserId);
    change(info);
    records.Write(alice.UserId, info);
  }
  // Gives 0 both for an item with no entry and for an entry whose amount is 0, so it cannot tell
  // the two apart.
  std::int64_t Owned(const std::string& itemId) {
    json::object info = PlayerInfo(alice.UserId);
    const json::value* item = ObjectMember(info, "items").if_contains(itemId);
    return item ? IntMember(item->as_object(), "amount") : 0;
  }
  // The result points into info, which must outlive its use. It is null when the quest has no run,
  // and also when the record has no quest data or no list of runs yet.
  const json::object* Log(const json::object& info, const std::string& questId) {
    const json::value* quest = info.if_contains("quest");
    if (!quest) return nullptr;
    const json::value* logs = quest->as_object().if_contains("questLogs");
    if (!logs) return nullptr;
    for (const json::value& log : logs->as_array()) {
      if (log.at("questId").as_string() == questId) return &log.as_object();
    }
    return nullptr;
  }
  std::int64_t Finishes(const std::string& questId) {
    json::object info = PlayerInfo(alice.UserId);
    const json::value* finish = ObjectMember(ObjectMember(info, "quest"), "questFinishes").if_contains(questId);
    return finish ? IntMember(finish->as_object(), "count") : 0;
  }
  // Finishes the sample main quest (qss0001).
  void FinishMainQuest() {
    // The accept key brings the three mat00001__ that the next step hands in, so the order
    // matters. A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(Start("qss0001", {"qss0001_accept02"}).ok);
    ASSERT_TRUE(Progress("qss0001", "qss0001_progress01").ok);
    ASSERT_TRUE(Reward("qss0001", "qss0001_reward01", true).ok);
  }

  gs::Session alice;
};

TEST_F(Quests, TheMainQuestIsStartedAdvancedHandedInAndPaidByTheWorld) {
  const std::int64_t coins = IntMember(Wallet(alice.UserId), "currency01");
  // The accept line saves its key; the world hands out the quest's own claim item for it.
  const Reply started = Start("qss0001", {"qss0001_accept02"});
  ASSERT_TRUE(started.ok) << started.message;
  const json::object& set = started.data.at("rewardSet").as_object();
  // Has to be fatal, as the next line reads the first element.
  ASSERT_EQ(set.at("questLogs").as_array().size(), 1u);
  const json::object& log = set.at("questLogs").at(0).as_object();
  EXPECT_EQ(log.at("questId").as_string(), "qss0001");
  EXPECT_EQ(log.at("startTime").as_string(), IsoTime(clock));
  EXPECT_EQ(log.at("keys"), json::array{"qss0001_accept02"});
  EXPECT_TRUE(log.at("progresses").as_array().empty());
  EXPECT_EQ(IntMember(set.at("items").at("mat00001__").as_object(), "amount"), 3);
  EXPECT_EQ(Owned("mat00001__"), 3);

  // Saving the same key again gives nothing more; a later key is added once and a listed key removed.
  const Reply updated = Update("qss0001", {"qss0001_accept02", "qss0001_choice01"}, {"qss0001_accept02"});
  ASSERT_TRUE(updated.ok) << updated.message;
  // The run held accept02. Adding accept02 and choice01 gives the two keys once each, and removing
  // accept02 leaves choice01 alone.
  EXPECT_EQ(updated.data.at("rewardSet").at("questLogs").at(0).at("keys"), json::array{"qss0001_choice01"});
  EXPECT_EQ(Owned("mat00001__"), 3);

  const Reply handedIn = Progress("qss0001", "qss0001_progress01");
  ASSERT_TRUE(handedIn.ok) << handedIn.message;
  EXPECT_EQ(Owned("mat00001__"), 0);
  EXPECT_EQ(handedIn.data.at("rewardSet").at("questLogs").at(0).at("progresses"), json::array{"qss0001_progress01"});
  // "finalItems" gives what is left and not what was taken: 3 held, 3 handed in, 0 left. The entry
  // is reported even at 0.
  EXPECT_EQ(IntMember(handedIn.data.at("rewardSet").at("finalItems").at("mat00001__").as_object(), "amount"), 0);

  const Reply paid = Reward("qss0001", "qss0001_reward01", true, {"qss0001_reward01"});
  ASSERT_TRUE(paid.ok) << paid.message;
  EXPECT_EQ(IntMember(Wallet(alice.UserId), "currency01"), coins + 300);
  EXPECT_EQ(Owned("eis00001__"), 1);
  // The finished run is gone from the reply along with the key saved in the same call; what stays
  // of it is the count and time in "questFinishes".
  EXPECT_TRUE(paid.data.at("rewardSet").at("questLogs").as_array().empty());
  EXPECT_EQ(Log(PlayerInfo(alice.UserId), "qss0001"), nullptr);
  EXPECT_EQ(Finishes("qss0001"), 1);
  EXPECT_EQ(paid.data.at("playerInfo").at("quest").at("questFinishes").at("qss0001").at("updatedAt").as_string(),
            IsoTime(clock));

  // Its one repeat is used up.
  const Reply again = Start("qss0001");
  EXPECT_FALSE(again.ok);
  EXPECT_EQ(again.code, static_cast<int>(ReplyCode::LimitReached));
}

TEST_F(Quests, RefusalsChangeNothing) {
  ASSERT_TRUE(Start("qss0002").ok);
  // Taken with qss0002 running, since several rows need a running quest to be refused for the
  // reason they name.
  const std::string before = Snapshot({alice.UserId});
  struct Case {
    const char* what;
    Reply reply;
    ReplyCode code;
  };
  // The calls happen here, in the order of the rows, while the array is being built; the loop
  // below only judges the replies. The single comparison after it therefore covers all rows
  // together and does not tell which one wrote something.
  const Case cases[] = {
      {"unknown quest", Start("qss9999"), ReplyCode::NotFound},
      {"running already", Start("qss0002"), ReplyCode::AlreadyDone},
      {"update of a quest not running", Update("qss0001", {"k"}, {}), ReplyCode::NotFound},
      {"items missing", Progress("qss0002", "qss0002_progress01"), ReplyCode::NotEnough},
      {"no such condition", Progress("qss0002", "nothing"), ReplyCode::NotFound},
      {"no such reward key", Reward("qss0002", "qss0002_bonus", false), ReplyCode::NotFound},
      {"reward of a quest not running", Reward("qss0001", "qss0001_reward01", false), ReplyCode::NotFound},
      {"finished quest missing", Start("qsd0001"), ReplyCode::Forbidden},
      {"outside its hours", Start("qss0003"), ReplyCode::Forbidden},
      {"cancel of nothing running", Cancel({"qss0001", "qss9999"}), ReplyCode::NotFound},
      {"update without change", Update("qss0002", {}, {}), ReplyCode::BadRequest},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(c.reply.ok) << c.what;
    EXPECT_EQ(c.reply.code, static_cast<int>(c.code)) << c.what << ": " << c.reply.message;
  }
  EXPECT_EQ(Snapshot({alice.UserId}), before);
  // The same quest and key start well in the main quest test when the key comes in a list, so what
  // is refused here is the bare text in its place.
  EXPECT_FALSE(Call(alice, "quest_start", R"({"questId":"qss0001","addKeyIds":"qss0001_accept02"})").ok);
  EXPECT_EQ(Snapshot({alice.UserId}), before);
}

// The dialog keys a run keeps are ids of the dialogs: a key longer than one, or keys past what a run
// keeps (added a hundred at a time), are refused and the record does not grow.
TEST_F(Quests, ARunKeepsDialogKeysOfABoundedLengthAndNumber) {
  ASSERT_TRUE(Start("qss0002").ok);
  const std::string before = Snapshot({alice.UserId});
  const Reply longKey = Update("qss0002", {std::string(65, 'k')}, {});
  EXPECT_EQ(longKey.code, static_cast<int>(ReplyCode::BadRequest)) << longKey.message;
  EXPECT_EQ(Snapshot({alice.UserId}), before);
  EXPECT_TRUE(Update("qss0002", {std::string(64, 'k')}, {}).ok) << "a key of 64 bytes";
  // The batch number keeps the keys of two batches apart. Repeated keys would be saved once and
  // would not bring the run nearer to its limit.
  auto hundred = [](int batch) {
    std::vector<std::string> keys;
    for (int i = 0; i < 100; ++i) keys.push_back("key_" + std::to_string(batch) + "_" + std::to_string(i));
    return keys;
  };
  EXPECT_TRUE(Update("qss0002", hundred(0), {}).ok);
  // A new snapshot, because the two accepted updates have changed the record since the first.
  const std::string kept = Snapshot({alice.UserId});
  const Reply past = Update("qss0002", hundred(1), {});
  EXPECT_EQ(past.code, static_cast<int>(ReplyCode::BadRequest)) << "101 keys held, another 100 would pass 200";
  // The batch is refused as a whole: 99 of its keys would still have fitted, yet none is kept.
  EXPECT_EQ(Snapshot({alice.UserId}), kept);
  EXPECT_TRUE(Update("qss0002", {}, hundred(0)).ok);
  // Only the 64-byte key was left, so the run now holds 101 keys again.
  EXPECT_TRUE(Update("qss0002", hundred(1), {}).ok) << "keys removed make room again";
}

TEST_F(Quests, ARewardKeyIsPaidOncePerRunAndAgainInTheNextRun) {
  ASSERT_TRUE(Start("qss0002").ok);
  const std::int64_t coins = IntMember(Wallet(alice.UserId), "currency01");
  // Paid without finishing, so the second request meets the same run and its remembered key.
  ASSERT_TRUE(Reward("qss0002", "qss0002_reward01", false).ok);
  const Reply second = Reward("qss0002", "qss0002_reward01", false);
  EXPECT_FALSE(second.ok);
  EXPECT_EQ(second.code, static_cast<int>(ReplyCode::AlreadyDone));
  EXPECT_EQ(IntMember(Wallet(alice.UserId), "currency01"), coins + 80);

  // A cancelled run ends; the repeatable quest starts a new run whose reward is paid again.
  const Reply cancelled = Cancel({"qss0002"});
  ASSERT_TRUE(cancelled.ok) << cancelled.message;
  EXPECT_TRUE(cancelled.data.at("rewardSet").at("questLogs").as_array().empty());
  // Gives the second run a start time of its own.
  clock += 60;
  ASSERT_TRUE(Start("qss0002").ok);
  ASSERT_TRUE(Reward("qss0002", "qss0002_reward01", true).ok);
  // One payment of 80 from each run; the refused request in between added nothing.
  EXPECT_EQ(IntMember(Wallet(alice.UserId), "currency01"), coins + 160);
  // The cancelled run is not counted, although its reward was paid.
  EXPECT_EQ(Finishes("qss0002"), 1);
}

TEST_F(Quests, StartGatesAtTheirEdges) {
  // The time-of-day quest runs 18:00 to 06:00 Thai time, both ends inclusive (the clock is noon).
  struct Hour {
    std::int64_t offset;
    bool open;
  };
  // Offsets are seconds from noon: 6 h is 18:00, 12 h is midnight and 18 h is 06:00 of the next
  // day. One second outside either end is closed, as is 11:59:59. The span crosses midnight, so
  // the closing hour is smaller than the opening one.
  const Hour hours[] = {{6 * 3600 - 1, false}, {6 * 3600, true}, {12 * 3600, true}, {18 * 3600, true},
                        {18 * 3600 + 1, false}, {-1, false}};
  for (const Hour& hour : hours) {
    clock = kNoon + hour.offset;
    alice = SignIn("alice-000001");
    const Reply reply = Start("qss0003");
    EXPECT_EQ(reply.ok, hour.open) << hour.offset << ": " << reply.message;
    // Ends the run again, or the next open hour would be refused because the quest is already
    // running.
    if (reply.ok) {
      ASSERT_TRUE(Cancel({"qss0003"}).ok);
    }
  }

  // The daily quest needs the main quest finished; once finished it is offered once a day.
  clock = kNoon;
  alice = SignIn("alice-000001");
  FinishMainQuest();
  ASSERT_TRUE(Start("qsd0001").ok);
  ASSERT_TRUE(Reward("qsd0001", "qsd0001_reward01", true).ok);
  // The first finish of the day has used up the daily run, so the refusal is now the limit and no
  // longer the missing main quest.
  EXPECT_EQ(Start("qsd0001").code, static_cast<int>(ReplyCode::LimitReached));
  clock = kNoon + 12 * 3600 - 1;  // 23:59:59 the same day
  alice = SignIn("alice-000001");
  EXPECT_FALSE(Start("qsd0001").ok);
  clock = kNoon + 12 * 3600;  // midnight: a new period
  alice = SignIn("alice-000001");
  ASSERT_TRUE(Start("qsd0001").ok);
  ASSERT_TRUE(Reward("qsd0001", "qsd0001_reward01", true).ok);
  EXPECT_EQ(Finishes("qsd0001"), 1);  // counted per period
}

TEST_F(Quests, LevelGenderCareerAndItemRequirementsAreJudgedByTheWorld) {
  // A quest of the master data with every judged requirement.
  json::object quests = SystemObject(server, "Static", "QuestPrototypes");
  // A copy, so qss0004 itself keeps its own condition.
  json::object gated = quests.at("qss0004").as_object();
  json::object& requirement = gated["condition"].as_object();
  requirement["baseLevel"] = 5;
  requirement["gender"] = 2;
  requirement["career"] = "car_0002";
  requirement["items"] = json::array{json::object{{"itemId", "mat00002__"}, {"itemAmount", 2}}};
  // This copies gated into the document, so the changes made through requirement have to come
  // before it.
  quests["qss0009"] = gated;
  gs::StorageObjectWrite write;
  write.Collection = "Static";
  write.Key = "QuestPrototypes";
  write.Value = json::serialize(quests);
  write.PermissionRead = gs::kStorageOwnerRead;
  write.PermissionWrite = gs::kStorageNoWrite;
  server.AdminWriteStorage("", {write});

  // From here each step meets one more requirement and tries again: level, gender, career, then
  // the items. The quest must stay closed until the last one is met.
  EXPECT_FALSE(Start("qss0009").ok);
  Edit([](json::object& info) { ObjectMember(info, "baseLevel")["level"] = 5; });
  EXPECT_FALSE(Start("qss0009").ok);
  Edit([](json::object& info) { ObjectMember(info, "profile")["gender"] = 2; });
  EXPECT_FALSE(Start("qss0009").ok);
  Edit([](json::object& info) { info["career"] = "car_0002"; });
  Hold("mat00002__", 1);
  // Level, gender and career are met by now, so what is left to refuse is the amount: 1 held of
  // the 2 asked for.
  EXPECT_EQ(Start("qss0009").code, static_cast<int>(ReplyCode::NotEnough));
  Hold("mat00002__", 2);
  const Reply started = Start("qss0009");
  EXPECT_TRUE(started.ok) << started.message;
  EXPECT_EQ(Owned("mat00002__"), 2);  // held, not taken
}

TEST_F(Quests, TheClaimOnlyUpdateGivesAnItemOfTheCurrentConditionUpToItsTarget) {
  ASSERT_TRUE(Start("qss0002").ok);
  // Built by hand because Update sends an empty claim list. Here the claim is filled and both key
  // lists are null.
  const auto claim = [this](const std::string& itemId, std::int64_t count) {
    return Call(alice, "quest_update",
                json::serialize(json::object{{"questId", "qss0002"},
                                             {"claimItems", json::array{json::object{{"itemId", itemId}, {"count", count}}}},
                                             {"addKeyIds", nullptr},
                                             {"removeKeyIds", nullptr}}));
  };
  EXPECT_EQ(claim("mat00003__", 1).code, static_cast<int>(ReplyCode::Forbidden));  // not asked for
  ASSERT_TRUE(claim("mat00002__", 1).ok);
  EXPECT_EQ(Owned("mat00002__"), 1);
  // One is held and the target is 2, so the request for 5 brings one more and still succeeds.
  ASSERT_TRUE(claim("mat00002__", 5).ok);  // capped at the target of 2
  EXPECT_EQ(Owned("mat00002__"), 2);
  // With the target reached there is nothing left to give, which is answered as already done and
  // not as a success of zero.
  EXPECT_EQ(claim("mat00002__", 1).code, static_cast<int>(ReplyCode::AlreadyDone));
  ASSERT_TRUE(Progress("qss0002", "qss0002_progress01").ok);
  EXPECT_EQ(claim("mat00002__", 1).code, static_cast<int>(ReplyCode::Forbidden));  // no condition left
}

TEST_F(Quests, RelationshipStepsAreClaimedOnceEachAsThePointsReachThem) {
  // npc001's ladder: 0, 100 (eis00001__), 300 (cht10001__).
  const auto points = [this](std::int64_t count, std::int64_t claimLevel) {
    Edit([&](json::object& info) {
      ObjectMember(ObjectMember(ObjectMember(info, "activities"), "npcRelationships"), "rel_npc001") =
          json::object{{"count", count}, {"claimLevel", claimLevel}};
    });
  };
  const auto claim = [this] { return Call(alice, "claim_relationship_reward", R"({"npcId":"npc001"})"); };
  EXPECT_EQ(claim().code, static_cast<int>(ReplyCode::NotFound));  // no relationship yet
  points(99, 0);
  // At 99 points the step at 100 is not reached, and the step at 0 counts as claimed.
  EXPECT_EQ(claim().code, static_cast<int>(ReplyCode::AlreadyDone));
  points(150, 0);
  const Reply first = claim();
  ASSERT_TRUE(first.ok) << first.message;
  EXPECT_EQ(Owned("eis00001__"), 1);
  // The claimed level becomes the player's points, 150, and not the step of 100 that was paid. The
  // next claim finds no step above 150 and is refused.
  EXPECT_EQ(IntMember(first.data.at("playerInfo").at("activities").at("npcRelationships").at("rel_npc001").as_object(),
                      "claimLevel"),
            150);
  EXPECT_EQ(claim().code, static_cast<int>(ReplyCode::AlreadyDone));
  points(300, 150);
  // Between the claimed 150 and the present 300 lies only the step at 300, so the claim pays that
  // one.
  ASSERT_TRUE(claim().ok);
  EXPECT_EQ(Owned("cht10001__"), 1);
  EXPECT_EQ(Call(alice, "claim_relationship_reward", R"({"npcId":"npc999"})").code,
            static_cast<int>(ReplyCode::NotFound));
}

}  // namespace
}  // namespace Lumaville::Server::test
