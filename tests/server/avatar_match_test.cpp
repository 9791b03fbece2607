// The wardrobe's save inside a segment match (request 2): owned and empty costumes are stored over
// the player's avatar, the sender gets the player record and the others the sender's metadata;
// a costume the player may not wear, or a payload that is no avatar, is refused with nothing
// stored and nothing pushed. Only the costumes are read: the appearances stay as stored.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <boost/json.hpp>

#include "server/match_requests.hpp"
#include "server/player_records.hpp"
#include "server/world.hpp"
#include "services/realtime_fixture.hpp"

namespace Lumaville::Server {
namespace {

namespace json = boost::json;
using lv::test::Player;

constexpr std::int64_t kSaveEquipment = 2;

class AvatarMatchTest : public lv::test::RealtimeTest {
 protected:
  AvatarMatchTest() : world(std::make_unique<World>(server, WorldRules::Load(WorldRules::SourceTreeFile()))) {
    AddFeatures(*world);
    world->Install();
    match = server.CreateAuthoritativeMatch(kSegmentMatchHandler, "{}");
  }

  // A player with a record whose avatar is the male default look, in the match.
  Player& Join(const std::string& name) {
    Player& p = AddPlayer(name);
    world->SetUpAccount(p.Id());
    json::object record = Records().Read(p.Id());
    record["avatar"] = json::parse(
        R"({"costumes":{"upper":"csh00001__","lower":"clw00001__"},"info":{"gender":"male"},)"
        R"("appearances":{"hair":"ahr10001__"},"skin":"shd00001__"})");
    Records().Write(p.Id(), record);
    Await(p.socket->JoinMatchAsync(match));
    Ticks(3);
    return p;
  }
  void Give(Player& p, const std::string& itemId) {
    json::object record = Records().Read(p.Id());
    if (!record["items"].is_object()) record["items"] = json::object();
    record["items"].as_object()[itemId] = json::object{{"amount", 1}};
    Records().Write(p.Id(), record);
  }
  PlayerRecords Records() { return PlayerRecords(server); }
  json::object Avatar(Player& p) { return Records().Read(p.Id()).at("avatar").as_object(); }

  // Sends the save and gives what reached each of the two players, after the others' queues were
  // emptied.
  void Save(Player& sender, const std::string& payload, Player& other) {
    sender.states.clear();
    other.states.clear();
    Await(sender.socket->SendMatchStateAsync(match, 1000 + kSaveEquipment, payload));
    Ticks(3);
  }

  std::unique_ptr<World> world;
  std::string match;
};

TEST_F(AvatarMatchTest, ASavedCostumeIsStoredAnsweredToTheSenderAndShownToTheOthers) {
  Player& ann = Join("ann");
  Player& bob = Join("bob");
  Give(ann, "cht10001__");
  Save(ann,
       R"({"costumes":{"hat":"cht10001__","upper":"csh00000__","lower":"clw00001__"},)"
       R"("info":{"gender":"male"},"appearances":{"hair":"ahr99999__"},"skin":"shd99999__"})",
       bob);

  ASSERT_EQ(ann.states.size(), 1u) << "the sender gets its response only";
  EXPECT_EQ(ann.states[0].OpCode, 2000 + kSaveEquipment);
  const json::object reply = json::parse(ann.states[0].State).as_object();
  ASSERT_TRUE(reply.at("ok").as_bool()) << ann.states[0].State;
  const json::value& answered = reply.at("data").at("playerInfo").at("avatar");
  EXPECT_EQ(answered.at("costumes").at("hat"), "cht10001__");
  EXPECT_EQ(answered.at("costumes").at("upper"), "csh00000__") << "the empty item of a slot";
  EXPECT_EQ(answered.at("appearances").at("hair"), "ahr10001__") << "appearances are not the wardrobe's";
  EXPECT_EQ(answered.at("skin"), "shd00001__");
  EXPECT_EQ(json::value(Avatar(ann)), answered);

  ASSERT_EQ(bob.states.size(), 1u);
  EXPECT_EQ(bob.states[0].OpCode, 5000 + kSaveEquipment);
  ASSERT_TRUE(bob.states[0].UserPresence.has_value());
  EXPECT_EQ(bob.states[0].UserPresence->UserId, ann.Id()) << "pushed as from the sender";
  const json::value pushed = json::parse(bob.states[0].State);
  EXPECT_EQ(pushed.at("avatar"), answered) << "the sender's metadata carries the new look";
}

TEST_F(AvatarMatchTest, ARefusedSaveStoresNothingAndShowsNothingToTheOthers) {
  Player& ann = Join("ann");
  Player& bob = Join("bob");
  const json::object before = Avatar(ann);
  struct Case {
    const char* what;
    const char* payload;
  };
  for (const Case& c :
       {Case{"a costume not owned", R"({"costumes":{"hat":"cht10001__"},"info":{"gender":"male"}})"},
        Case{"costumes that are no object", R"({"costumes":["cht10001__"]})"},
        Case{"an id that is no text", R"({"costumes":{"hat":7}})"},
        Case{"a slot that is no item subtype", R"({"costumes":{"cape":"cht00000__"}})"},
        Case{"a part longer than a part may be", R"({"costumes":{"hat":"cht00000_)"
                                                 "__________________________________________________________"
                                                 R"("}})"},
        Case{"no object", R"([1])"}}) {
    SCOPED_TRACE(c.what);
    Save(ann, c.payload, bob);
    ASSERT_EQ(ann.states.size(), 1u);
    EXPECT_EQ(ann.states[0].OpCode, 2000 + kSaveEquipment);
    const json::object reply = json::parse(ann.states[0].State).as_object();
    EXPECT_FALSE(reply.at("ok").as_bool());
    EXPECT_TRUE(reply.at("data").is_null());
    EXPECT_TRUE(bob.states.empty()) << "nothing pushed";
    EXPECT_EQ(Avatar(ann), before);
  }
}

}  // namespace
}  // namespace Lumaville::Server
