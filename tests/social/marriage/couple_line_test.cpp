// The couple lines: the curve and the level tiers of one line, and the lines of the local player
// and a partner who joins the local player's room in the embedded world: one line per couple,
// hidden while the room is edited (and made hidden during an edit), shown only within the
// distance and while one partner is visible, gone when the partner leaves, and out of the list as
// soon as it returns itself because a partner's character is gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "world/match/match_fixture.hpp"
#include "avatar/helpers/avatar_bone_container.hpp"
#include "engine/game_object.hpp"
#include "engine/material.hpp"
#include "engine/line_renderer.hpp"
#include "engine/transform.hpp"
#include "player/player_data.hpp"
#include "room/room_manager.hpp"
#include "social/marriage/couple_effect.hpp"
#include "social/marriage/couple_privilege_manager.hpp"
#include "support/engine_fixture.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/player_character.hpp"

namespace Lumaville {
namespace {

namespace gs = lv::services::gameserver;
namespace avatar = ::Orvenic::Hollowmere::Avatar;
using lv::engine::Vector3;

bool Near(Vector3 a, Vector3 b) { return Vector3::Distance(a, b) < 1e-4f; }

using CoupleCurveTest = lv::test::EngineFixture;

TEST_F(CoupleCurveTest, TheCurveSagsByHalfTheOffsetAndCountsPointsBySmoothnessRoundedHalfToEven) {
  const Vector3 a{0, 2, 0};
  const Vector3 b{4, 2, 0};
  const Vector3 offset{0, 0.6f, 0};
  const std::vector<Vector3> curve = CoupleEffect::MakeSmoothCurve({a, (a + b) * 0.5f - offset, b}, 1);
  ASSERT_EQ(curve.size(), 3u);
  EXPECT_TRUE(Near(curve[0], a));
  EXPECT_TRUE(Near(curve[1], Vector3{2, 1.7f, 0})) << "half the offset below the midpoint";
  EXPECT_TRUE(Near(curve[2], b));
  struct Case {
    float smoothness;
    std::size_t points;
  };
  for (const Case c : {Case{0.2f, 3}, Case{2.5f, 6}, Case{3.5f, 12}, Case{2.6f, 9}}) {
    EXPECT_EQ(CoupleEffect::MakeSmoothCurve({a, a, b}, c.smoothness).size(), c.points) << c.smoothness;
  }
  EXPECT_EQ(CoupleEffect::MakeSmoothCurve({a}, 1).size(), 1u);
  EXPECT_TRUE(CoupleEffect::MakeSmoothCurve({}, 1).empty());
}

TEST_F(CoupleCurveTest, TheLevelChoosesTheWidthAndTheMaterial) {
  lv::engine::GameObject* root = lv::engine::GameObject::Create("line");
  lv::engine::GameObject* child = lv::engine::GameObject::Create("Line", root->transform());
  auto* line = child->AddComponent<lv::engine::LineRenderer>();
  auto* effect = root->AddComponent<CoupleEffect>();
  std::vector<std::shared_ptr<lv::engine::Material>> tiers;
  for (int i = 0; i < 5; ++i) tiers.push_back(std::make_shared<lv::engine::Material>("Sprites/Default"));
  effect->lineTier1 = tiers[0];
  effect->lineTier2 = tiers[1];
  effect->lineTier3 = tiers[2];
  effect->lineTier4 = tiers[3];
  effect->lineTier5 = tiers[4];
  struct Case {
    std::int32_t level;
    float width;
    int tier;
  };
  const Case cases[] = {{0, 0.05f, 0},   {49, 0.05f, 0},  {50, 0.05f, 1},  {99, 0.05f, 1},  {100, 0.15f, 2},
                        {149, 0.15f, 2}, {150, 0.15f, 3}, {199, 0.15f, 3}, {200, 0.05f, 4}, {999, 0.05f, 4}};
  for (const Case& c : cases) {
    effect->SetLineMaterialByCoupleLevel(c.level);
    EXPECT_FLOAT_EQ(line->startWidth, c.width) << c.level;
    EXPECT_FLOAT_EQ(line->endWidth, c.width) << c.level;
    EXPECT_EQ(line->sharedMaterial(), tiers[static_cast<std::size_t>(c.tier)]) << c.level;
  }
  lv::engine::Object::DestroyImmediate(root);
}

class CoupleLineWorldTest : public lv::test::MatchFixture {
 protected:
  void SetUp() override {
    ConnectSocket();
    ASSERT_TRUE(Await(NetworkService::UpdateLocalAccount()));
    ASSERT_TRUE(StartMatchModule(manager, characters));
    room = manager.currentMatchId;
    couples.Subscribe(&manager.MatchPlayerManager().JoinLeaveMatch(), &level->RoomManager);
    // The couple's record, of level 120: the strong width with the third material.
    gs::StorageObjectWrite write;
    write.Collection = "MarryMetadata";
    write.Key = "couple-1:MarryInfo";
    write.Value = R"({"owners":[],"level":120})";
    write.PermissionRead = gs::kStoragePublicRead;
    write.PermissionWrite = gs::kStorageNoWrite;
    server.AdminWriteStorage("", {write});
  }
  void TearDown() override {
    couples.ClearAllEffect();
    RoomManager::IsEditing = false;
    MatchFixture::TearDown();
  }

  // A partner married to the local player, in the local player's room.
  OtherPlayer& JoinPartner(const std::string& name) {
    OtherPlayer& player = AddOtherPlayer(name);
    server.AdminSetMetadata(player.session.UserId,
                            R"({"marry":{"State":2,"marryUid":"couple-1","partnerUid":")" + session.UserId + R"("}})");
    PlayerData::PlayerInfo.Marry = PlayerMarryInfo{2, "couple-1", player.session.UserId};
    Await(player.socket->JoinMatchAsync(room));
    EXPECT_TRUE(Until([this, &player] { return characters.GetPlayerCharacter(player.session.UserId) != nullptr; }));
    return player;
  }

  CoupleEffect* Line() {
    return couples.CoupleEffects().size() == 1 ? couples.CoupleEffects().front().Get() : nullptr;
  }

  bool LineShown() {
    CoupleEffect* effect = Line();
    return effect != nullptr && effect->gameObject()->activeInHierarchy() && effect->Line() != nullptr &&
           effect->Line()->gameObject()->activeInHierarchy();
  }

  // The character's left hand at that position.
  static void PutHand(Character* character, Vector3 position) {
    auto* bones = character->gameObject()->GetComponent<avatar::AvatarBoneContainer>();
    if (bones == nullptr) {
      bones = character->gameObject()->AddComponent<avatar::AvatarBoneContainer>();
      lv::engine::GameObject* hand = lv::engine::GameObject::Create("hand_l", character->transform());
      auto* follower = hand->AddComponent<avatar::ToolBoneFollowerMesh>();
      bones->slots.push_back(avatar::BoneSlot{avatar::BoneAttachment::hand_l, follower});
    }
    bones->slots.front().Follower()->transform()->SetPosition(position);
  }

  MainGameCharacterManager characters;
  MainGameMatchManager manager;
  CouplePrivilegeManager couples;
  std::string room;
};

TEST_F(CoupleLineWorldTest, OneLinePerCoupleHiddenWhileEditingAndGoneWhenThePartnerLeaves) {
  OtherPlayer& partner = JoinPartner("bea");
  ASSERT_TRUE(Until([this] { return Line() != nullptr && Line()->isInited; }));
  CoupleEffect* effect = Line();
  EXPECT_TRUE(effect->IsOwner(partner.session.UserId));
  EXPECT_TRUE(effect->IsOwner(session.UserId));
  EXPECT_EQ(effect->coupleLevel, 120);
  EXPECT_FLOAT_EQ(effect->Line()->startWidth, effect->StrongLineWidth);

  // A second join event of either partner, or the registration's check, makes no second line.
  couples.OnUserJoinMatch({{partner.session.UserId, "bea"}});
  Await(couples.CheckAndCreateEffect(session.UserId));
  Ticks(5);
  EXPECT_EQ(couples.CoupleEffects().size(), 1u);

  // Editing the room hides the lines and its end shows them.
  level->RoomManager.onStartEditRoom.Invoke();
  EXPECT_FALSE(effect->gameObject()->activeSelf());
  level->RoomManager.onEndEditRoom.Invoke();
  EXPECT_TRUE(effect->gameObject()->activeSelf());

  // A line made during an edit starts hidden.
  couples.ClearEffectCouple(partner.session.UserId);
  EXPECT_TRUE(couples.CoupleEffects().empty());
  RoomManager::IsEditing = true;
  Await(couples.CheckAndCreateEffect(session.UserId));
  ASSERT_NE(Line(), nullptr);
  EXPECT_FALSE(Line()->gameObject()->activeSelf());
  RoomManager::IsEditing = false;
  couples.ShowEffect(true);

  // The partner leaves the match: the line goes back to its pool.
  CoupleEffect* held = Line();
  Await(partner.socket->LeaveMatchAsync(room));
  ASSERT_TRUE(Until([this] { return couples.CoupleEffects().empty(); }));
  EXPECT_FALSE(held->gameObject()->activeSelf());
  EXPECT_TRUE(held->ownerId[0].empty());
}

TEST_F(CoupleLineWorldTest, TheLineShowsWithinTheDistanceWhileAPartnerIsVisibleAndLeavesTheListWhenAPartnerIsGone) {
  OtherPlayer& partner = JoinPartner("cora");
  ASSERT_TRUE(Until([this] { return Line() != nullptr && Line()->isInited; }));
  Character* self = characters.MainCharacter();
  Character* other = characters.GetPlayerCharacter(partner.session.UserId);
  ASSERT_NE(self, nullptr);
  ASSERT_NE(other, nullptr);

  PutHand(self, {0, 1, 0});
  PutHand(other, {10, 1, 0});
  Ticks(2);
  EXPECT_TRUE(LineShown()) << "10 units apart";
  // From one partner's hand to the other's (the partner who joined first), sagging in the middle.
  ASSERT_EQ(Line()->Line()->positionCount(), 3);
  EXPECT_TRUE(Near(Line()->Line()->GetPosition(0), Vector3{10, 1, 0}));
  EXPECT_TRUE(Near(Line()->Line()->GetPosition(1), Vector3{5, 0.7f, 0}));
  EXPECT_TRUE(Near(Line()->Line()->GetPosition(2), Vector3{0, 1, 0}));
  PutHand(other, {10.5f, 1, 0});
  Ticks(2);
  EXPECT_FALSE(LineShown()) << "10.5 units apart";

  PutHand(other, {3, 1, 0});
  other->IsVisible = false;
  Ticks(2);
  EXPECT_TRUE(LineShown()) << "one partner hidden";
  self->IsVisible = false;
  Ticks(2);
  EXPECT_FALSE(LineShown()) << "both partners hidden";
  self->IsVisible = true;
  other->IsVisible = true;
  Ticks(2);
  EXPECT_TRUE(LineShown());

  // The partner's character disappears without a leave: the line returns itself at the next
  // frame and is no longer listed, so a new couple gets a line of its own.
  CoupleEffect* held = Line();
  lv::engine::Object::DestroyImmediate(other->gameObject());
  Ticks(2);
  EXPECT_TRUE(couples.CoupleEffects().empty());
  EXPECT_FALSE(couples.HasEffect(partner.session.UserId));
  EXPECT_FALSE(held->gameObject()->activeSelf());
}

// Two couples in one match, the local player's and two others': each has its line, and each line
// follows its partners (the second line is a new copy, the pool holding only one).
TEST_F(CoupleLineWorldTest, TwoCouplesInOneMatchEachHaveALineThatFollowsItsPartners) {
  OtherPlayer& partner = JoinPartner("dana");
  OtherPlayer& eli = AddOtherPlayer("eli");
  OtherPlayer& fay = AddOtherPlayer("fay");
  for (const auto& [self, other] : {std::pair{&eli, &fay}, std::pair{&fay, &eli}}) {
    server.AdminSetMetadata(self->session.UserId,
                            R"({"marry":{"State":2,"marryUid":"couple-1","partnerUid":")" + other->session.UserId + R"("}})");
  }
  for (OtherPlayer* player : {&eli, &fay}) {
    Await(player->socket->JoinMatchAsync(room));
    ASSERT_TRUE(Until([this, player] { return characters.GetPlayerCharacter(player->session.UserId) != nullptr; }));
  }
  ASSERT_TRUE(Until([this] {
    if (couples.CoupleEffects().size() != 2) return false;
    for (const auto& effect : couples.CoupleEffects()) {
      if (!effect || !effect->isInited) return false;
    }
    return true;
  }));
  PutHand(characters.MainCharacter(), {0, 1, 0});
  PutHand(characters.GetPlayerCharacter(partner.session.UserId), {2, 1, 0});
  PutHand(characters.GetPlayerCharacter(eli.session.UserId), {4, 1, 0});
  PutHand(characters.GetPlayerCharacter(fay.session.UserId), {6, 1, 0});
  Ticks(2);
  for (const auto& effect : couples.CoupleEffects()) {
    ASSERT_TRUE(effect);
    EXPECT_TRUE(effect->gameObject()->activeInHierarchy()) << effect->ownerId[0];
    ASSERT_NE(effect->Line(), nullptr);
    EXPECT_TRUE(effect->Line()->gameObject()->activeInHierarchy()) << effect->ownerId[0];
    EXPECT_EQ(effect->Line()->positionCount(), 3) << effect->ownerId[0];
  }
  EXPECT_TRUE(couples.HasEffect(eli.session.UserId) || couples.HasEffect(fay.session.UserId));
}

}  // namespace
}  // namespace Lumaville
