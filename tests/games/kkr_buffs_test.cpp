// VuduvAdido's buffs on the virtual clock: each status id's effect on the local player and on
// another player and its undoing at the end; a repeated status restarting its time without
// stacking; the move-speed potion ending and keeping off the slows; the lasting frozen aura; going
// down ending every buff; the status boxes the HUD reads.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/records/vuduvadido/vuduvadido_messages.hpp"
#include "engine/file_io.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "games/vuduvadido/kkr_buffs.hpp"
#include "games/vuduvadido/kkr_characters.hpp"
#include "games/vuduvadido/kkr_game_manager.hpp"
#include "games/vuduvadido/kkr_hud.hpp"
#include "world/characters/character_fixture.hpp"

namespace Lumaville::test {
namespace {

class KKRBuffsTest : public CharacterFixture {
 protected:
  KKRBuffsTest() {
    game.SetLocalPlayer("me");
    game.SetSender([](std::int64_t, std::optional<std::string>) {});
    game.SetPeerSender([](std::int64_t, std::optional<std::string>) {});
    game.DefaultPlayerStats.hp = 100;
    game.DefaultPlayerStats.moveSpeed = 4;
    game.DefaultPlayerStats.searchSpeed = 3;
    game.DefaultPlayerStats.pullUpSpeed = 2;
    game.OnServerPush(671, "3");
    game.OnServerPush(631, R"({"randomZone":[1,2,3,4,5,6]})");
    game.OnServerPush(632, R"({"playerId":"me","posX":0,"posY":0,"stat":{"hp":100}})");
    game.OnServerPush(632, R"({"playerId":"you","posX":1,"posY":0,"stat":{"hp":100}})");
    local = dynamic_cast<VuduvAdidoLocalCharacterControl*>(Make<VuduvAdidoLocalCharacterControl>("me", {})->Control());
    local->game = &game;
    local->InitStats(game.DefaultPlayerStats);
    game.RegisterCharacter("me", local);
    online = dynamic_cast<VuduvAdidoOnlineCharacterControl*>(Make<VuduvAdidoOnlineCharacterControl>("you", {1, 0, 0})->Control());
    online->game = &game;
    online->InitStats(game.DefaultPlayerStats);
    game.RegisterCharacter("you", online);
  }

  static GhostActiveSkillMessage Skill(const std::string& target, const std::string& reduceId, float duration,
                                       float reduceAmount = 0.5f) {
    GhostActiveSkillMessage skill;
    skill.targetId = target;
    skill.reduceId = reduceId;
    skill.reduceAmount = reduceAmount;
    skill.duration = duration;
    return skill;
  }
  void Potion(const std::string& user, const std::string& itemId) {
    game.OnServerPush(634, R"({"playerId":")" + user + R"(","itemId":")" + itemId + R"("})");
  }
  // One frame of both characters' buffs and the HUD's reading of the local player's statuses.
  void Frame(float seconds) {
    local->buffManager.Update(seconds);
    online->buffManager.Update(seconds);
    shown = game.LocalStatuses();
    game.DropEndedStatuses();
  }
  float Speed(IKKRCharacterController& c) { return c.statsHandler()->stats.moveSpeed; }

  KKRGameManager game;
  VuduvAdidoLocalCharacterControl* local = nullptr;
  VuduvAdidoOnlineCharacterControl* online = nullptr;
  std::map<std::string, KKRGameManager::Status> shown;
};

// What a character looks like, to compare before, during and after a status.
struct Look {
  float move = 0;
  float search = 0;
  float pullup = 0;
  bool frozen = false;
  bool charmed = false;
  std::string hat;
  bool blindOverlay = false;
  bool operator==(const Look&) const = default;
};

TEST_F(KKRBuffsTest, EachStatusActsOnItsOwnerForItsTimeAndIsUndoneAtTheEnd) {
  const auto localLook = [this] {
    const Stats& s = local->statsHandler()->stats;
    return Look{s.moveSpeed, s.searchSpeed, s.pullUpSpeed, local->isFreezing, local->isCharm, local->shownHat, game.LocalBlind()};
  };
  const auto onlineLook = [this] {
    const Stats& s = online->statsHandler()->stats;
    return Look{s.moveSpeed, s.searchSpeed, s.pullUpSpeed, online->isFreezing, online->isCharm, online->shownHat, false};
  };
  struct Case {
    const char* status;
    bool potion;
    // The buffs made, on the local player and on another player.
    std::vector<std::string> localBuffs;
    std::vector<std::string> onlineBuffs;
    Look localDuring;
    Look onlineDuring;
    // The local player's status box shown during the status.
    std::vector<std::string> boxes;
  };
  // Base: move 4, search 3 s, revive 2 s; amounts 0.5 for the ghosts' statuses.
  const Look base{4, 3, 2, false, false, "", false};
  const std::vector<Case> cases = {
      {"BabyGhostTouch", false, {"BabyGhostTouch"}, {"BabyGhostTouch"}, {2, 3, 2}, {2, 3, 2}, {"BabyGhostTouch"}},
      {"MS", false, {"ReduceMoveSpeed"}, {"ReduceMoveSpeed"}, {2, 3, 2}, {2, 3, 2}, {"ReduceMoveSpeed"}},
      // Searches and revives are the local player's own: another player's client changes nothing.
      {"SS,PU", false, {"ReduceSearch", "ReducePullup"}, {}, {4, 4.5f, 3}, base, {"ReduceSearch", "ReducePullup"}},
      {"Freeze", false, {"Freeze"}, {"Freeze"}, {4, 3, 2, true}, {4, 3, 2, true}, {}},
      {"Charm", false, {"Charm"}, {"Charm"}, {4, 3, 2, false, true}, {4, 3, 2, false, true}, {}},
      {"VisionBlind", false, {"VisionBlind"}, {"VisionBlind"}, {4, 3, 2, false, false, "cht00282", true},
       {4, 3, 2, false, false, "cht00282"}, {}},
      // The empty status registers and goes at once.
      {"", false, {}, {}, base, base, {}},
      {"Unknown", false, {}, {}, base, base, {}},
      {"item016", true, {"PotionMoveSpeed"}, {"PotionMoveSpeed"}, {8, 3, 2}, {8, 3, 2}, {"PotionMoveSpeed"}},
      {"item017", true, {"PotionSearchSpeed"}, {}, {4, 1.5f, 2}, base, {"PotionSearchSpeed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    ASSERT_EQ(localLook(), base);
    ASSERT_EQ(onlineLook(), base);
    if (c.potion) {
      Potion("me", c.status);
      Potion("you", c.status);
    } else {
      game.AddNegativeBuff(Skill("me", c.status, 6), KKRBuffType::reduce);
      game.AddNegativeBuff(Skill("you", c.status, 6), KKRBuffType::reduce);
    }
    std::vector<std::string> localBuffs, onlineBuffs;
    for (const auto& b : local->buffManager.runtimeBuff) localBuffs.push_back(b->Data.id);
    for (const auto& b : online->buffManager.runtimeBuff) onlineBuffs.push_back(b->Data.id);
    EXPECT_EQ(localBuffs, c.localBuffs);
    EXPECT_EQ(onlineBuffs, c.onlineBuffs);
    EXPECT_EQ(localLook(), c.localDuring);
    EXPECT_EQ(onlineLook(), c.onlineDuring);
    Frame(2);
    std::vector<std::string> boxes;
    for (const auto& [id, status] : shown) {
      if (status.left > 0 && id != "Freeze" && id != "Charm" && id != "VisionBlind") boxes.push_back(id);
    }
    std::vector<std::string> expected = c.boxes;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(boxes, expected);
    // Still running until its whole time has passed, then undone and gone.
    EXPECT_EQ(localLook(), c.localDuring);
    const float total = c.potion ? KKRGameManager::kPotionSeconds : 6;
    Frame(total - 2 - 0.1f);
    EXPECT_EQ(localLook(), c.localDuring);
    Frame(0.2f);
    EXPECT_EQ(localLook(), base);
    EXPECT_EQ(onlineLook(), base);
    EXPECT_TRUE(local->buffManager.runtimeBuff.empty());
    EXPECT_TRUE(local->buffManager.buffs.empty());
    EXPECT_TRUE(online->buffManager.runtimeBuff.empty());
    for (const auto& [id, status] : shown) EXPECT_LE(status.left, 0) << id;
    EXPECT_TRUE(game.LocalStatuses().empty());
  }
}

TEST_F(KKRBuffsTest, ARepeatedStatusRestartsItsTimeAndKeepsTheFirstChange) {
  game.AddNegativeBuff(Skill("me", "MS", 5, 0.5f), KKRBuffType::reduce);
  EXPECT_FLOAT_EQ(Speed(*local), 2);
  Frame(4);
  // A second, stronger slow: only its time again, the change stays the first one.
  game.AddNegativeBuff(Skill("me", "MS", 5, 0.75f), KKRBuffType::reduce);
  EXPECT_FLOAT_EQ(Speed(*local), 2);
  EXPECT_FLOAT_EQ(local->buffManager.Find("ReduceMoveSpeed")->CurrentDuration, 5);
  Frame(4);
  EXPECT_FLOAT_EQ(Speed(*local), 2);
  EXPECT_FLOAT_EQ(shown.at("ReduceMoveSpeed").left, 1);
  Frame(1.5f);
  EXPECT_FLOAT_EQ(Speed(*local), 4);

  // Two slows of different ids add up, and each takes back exactly its own.
  game.AddNegativeBuff(Skill("me", "MS", 3, 0.5f), KKRBuffType::reduce);
  game.AddNegativeBuff(Skill("me", "BabyGhostTouch", 6, 0.5f), KKRBuffType::reduce);
  EXPECT_FLOAT_EQ(Speed(*local), 1);
  Frame(3.5f);
  EXPECT_FLOAT_EQ(Speed(*local), 3);
  Frame(3);
  EXPECT_FLOAT_EQ(Speed(*local), 4);
}

TEST_F(KKRBuffsTest, TheSpeedPotionEndsTheSlowsKeepsNewOnesOffAndItsEndLetsThemBack) {
  game.AddNegativeBuff(Skill("me", "BabyGhostTouch", 30), KKRBuffType::reduce);
  game.AddNegativeBuff(Skill("me", "FrozenAura", KKRStatusBox::kLasting), KKRBuffType::reduce);
  game.AddNegativeBuff(Skill("you", "MS", 30), KKRBuffType::reduce);
  local->isSlowingWithAura = true;
  EXPECT_FLOAT_EQ(Speed(*local), 1);
  EXPECT_FLOAT_EQ(Speed(*online), 2);

  Potion("me", "item016");
  Potion("you", "item016");
  EXPECT_FALSE(local->buffManager.Has("BabyGhostTouch"));
  EXPECT_FALSE(local->buffManager.Has("FrozenAura"));
  EXPECT_FALSE(online->buffManager.Has("ReduceMoveSpeed"));
  EXPECT_FLOAT_EQ(Speed(*local), 8);
  EXPECT_FLOAT_EQ(Speed(*online), 8);
  for (const char* slow : {"BabyGhostTouch", "FrozenAura", "MS"}) {
    game.AddNegativeBuff(Skill("me", slow, 5), KKRBuffType::reduce);
    game.AddNegativeBuff(Skill("you", slow, 5), KKRBuffType::reduce);
  }
  EXPECT_EQ(local->buffManager.Describe(), "PotionMoveSpeed 20s");
  EXPECT_EQ(online->buffManager.Describe(), "PotionMoveSpeed 20s");
  // Another status is not a slow: the potion lets it in.
  game.AddNegativeBuff(Skill("me", "Freeze", 5), KKRBuffType::reduce);
  EXPECT_TRUE(local->isFreezing);

  Frame(20.5f);
  EXPECT_FLOAT_EQ(Speed(*local), 4);
  EXPECT_FLOAT_EQ(Speed(*online), 4);
  EXPECT_FALSE(local->isSlowingWithAura);
  EXPECT_FALSE(local->isFreezing);
  game.AddNegativeBuff(Skill("me", "MS", 5), KKRBuffType::reduce);
  EXPECT_FLOAT_EQ(Speed(*local), 2);
}

// In the snow ghost's room the aura slows the local player; the potion ends that slow, and its
// end, with the player still in the room, brings the aura back.
TEST_F(KKRBuffsTest, TheSpeedPotionsEndInTheSnowGhostsRoomBringsTheFrozenAuraBack) {
  game.OnServerPush(651, R"({"typeId":"ghost_014","posX":0,"posY":0})");
  game.UpdateGhosts(0.1f);
  ASSERT_TRUE(local->buffManager.Has("FrozenAura"));
  EXPECT_TRUE(local->isSlowingWithAura);
  Potion("me", "item016");
  EXPECT_FALSE(local->buffManager.Has("FrozenAura"));
  // A room change meanwhile (the same room) slows nobody: the potion keeps the slows off.
  game.OnLocalRoomChanged();
  EXPECT_EQ(local->buffManager.Describe(), "PotionMoveSpeed 20s");
  Frame(20.5f);
  EXPECT_EQ(local->buffManager.Describe(), "FrozenAura lasting");
  EXPECT_TRUE(local->isSlowingWithAura);
  EXPECT_TRUE(game.GhostManager().CoolFilter());
}

TEST_F(KKRBuffsTest, TheFrozenAuraLastsWithAFullBoxUntilItIsEnded) {
  game.AddNegativeBuff(Skill("me", "FrozenAura", KKRStatusBox::kLasting, 0.25f), KKRBuffType::reduce);
  for (int i = 0; i < 50; ++i) Frame(1000);
  EXPECT_FLOAT_EQ(Speed(*local), 3);
  EXPECT_EQ(local->buffManager.Describe(), "FrozenAura lasting");
  Frame(0);
  EXPECT_FLOAT_EQ(game.LocalStatuses().at("FrozenAura").left, KKRStatusBox::kLasting);
  game.ClearBuff("me", "FrozenAura");
  EXPECT_FLOAT_EQ(Speed(*local), 4);
  Frame(0);
  EXPECT_FLOAT_EQ(shown.at("FrozenAura").left, 0);
  EXPECT_TRUE(game.LocalStatuses().empty());
}

TEST_F(KKRBuffsTest, GoingDownEndsEveryBuffAndRefusesNewOnesUntilTheRevive) {
  game.AddNegativeBuff(Skill("me", "MS", 10), KKRBuffType::reduce);
  game.AddNegativeBuff(Skill("me", "SS,PU", 10), KKRBuffType::reduce);
  game.AddNegativeBuff(Skill("me", "VisionBlind", 10), KKRBuffType::reduce);
  game.AddNegativeBuff(Skill("me", "Charm", 10), KKRBuffType::reduce);
  game.AddNegativeBuff(Skill("you", "Charm", 10), KKRBuffType::reduce);
  // The revive time was changed by something else meanwhile: the end puts the default back.
  local->statsHandler()->stats.pullUpSpeed += 7;
  game.OnServerPush(678, R"({"playerId":"me","hp":0,"Attacker":0})");
  game.OnServerPush(678, R"({"playerId":"you","hp":0,"Attacker":0})");
  EXPECT_TRUE(local->isDead());
  EXPECT_EQ(local->buffManager.Describe(), "none");
  EXPECT_EQ(online->buffManager.Describe(), "none");
  const Stats& s = local->statsHandler()->stats;
  EXPECT_FLOAT_EQ(s.moveSpeed, 4);
  EXPECT_FLOAT_EQ(s.searchSpeed, 3);
  EXPECT_FLOAT_EQ(s.pullUpSpeed, 2);
  EXPECT_EQ(local->shownHat, "");
  EXPECT_FALSE(game.LocalBlind());
  EXPECT_FALSE(online->isCharm);
  EXPECT_FALSE(local->isCharm);
  // The undone charm and blinding do not give a down player its emotes back.
  EXPECT_FALSE(local->GetCharacter()->GetIsAbleEmotional());

  for (const char* status : {"MS", "Freeze", "Charm"}) {
    game.AddNegativeBuff(Skill("me", status, 5), KKRBuffType::reduce);
    game.AddNegativeBuff(Skill("you", status, 5), KKRBuffType::reduce);
  }
  Potion("me", "item016");
  EXPECT_EQ(local->buffManager.Describe(), "none");
  EXPECT_EQ(online->buffManager.Describe(), "none");

  game.OnServerPush(679, R"({"sourcePlayerId":"you","targetPlayerId":"me"})");
  game.OnServerPush(678, R"({"playerId":"me","hp":100,"Attacker":-1})");
  ASSERT_FALSE(local->isDead());
  game.AddNegativeBuff(Skill("me", "MS", 5), KKRBuffType::reduce);
  EXPECT_TRUE(local->buffManager.Has("ReduceMoveSpeed"));
}

TEST_F(KKRBuffsTest, AStatusForNobodyAndABuffWithoutADeadCheckChangeNothing) {
  game.AddNegativeBuff(Skill("ghost-of-nobody", "MS", 5), KKRBuffType::reduce);
  Potion("stranger", "item016");
  KKRBuffOnlineCharacterController unbound;
  unbound.game = &game;
  EXPECT_FALSE(unbound.AddBuff("MS", Skill("you", "", 5)));
  EXPECT_FLOAT_EQ(Speed(*local), 4);
  EXPECT_FLOAT_EQ(Speed(*online), 4);
  // A buff whose target has no character runs its time and goes without touching anyone.
  KKRBuffOnlineCharacterController bound;
  bound.game = &game;
  bound.isDead = [] { return false; };
  EXPECT_TRUE(bound.AddBuff("Freeze", Skill("stranger", "", 2)));
  bound.Update(3);
  EXPECT_EQ(bound.Describe(), "none");
  EXPECT_FALSE(online->isFreezing);
}

// Every status the shipped ghost skills carry is one the buffs know: a skill whose status had no
// buff would cast to no effect on the players.
TEST_F(KKRBuffsTest, EveryStatusOfTheShippedGhostSkillsMakesABuff) {
  const boost::json::value data = boost::json::parse(
      lv::engine::File::ReadAllText(MasterdataBundle::SourceTreeFolder() / "Static" / "MinigameVuduvAdido.json"));
  std::size_t statuses = 0;
  for (const boost::json::value& skill : data.at("skillData").as_array()) {
    const std::string status(skill.at("reduceId").as_string());
    if (status.empty()) continue;
    SCOPED_TRACE(std::string(skill.at("id").as_string()) + " " + status);
    ++statuses;
    local->buffManager.ClearAllBuff();
    EXPECT_TRUE(local->buffManager.AddBuff(status, Skill("me", status, 5)));
  }
  EXPECT_GE(statuses, 5u);
}

}  // namespace
}  // namespace Lumaville::test
