// The leader statue read from the world's public record of top leaderboards: the statue of the
// board's entry under its parent, none for a board without an entry, and none once the parent has
// gone before the answer.
#include "event/leader_statue.hpp"

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "app/settings/client_world_fixture.hpp"
#include "dialog/location_guide.hpp"
#include "engine/game_object.hpp"
#include "engine/renderer.hpp"
#include "engine/sprite.hpp"
#include "engine/texture.hpp"
#include "engine/transform.hpp"
#include "player/player_records.hpp"
#include "server/procedures/room_documents.hpp"

namespace Lumaville::test {
namespace {

namespace json = boost::json;

class LeaderStatueTest : public ClientWorldFixture {
 protected:
  // The constructor runs before SetUp, so the record is in the world's storage before a test reads
  // it. Two gaps in it matter: there is no rank_fame entry, which makes that board the empty one,
  // and the metadata has a career but no look, which the last test relies on.
  LeaderStatueTest() {
    Server::WritePublicDocument(
        server, Server::AreaDocument{"Configs", "TopLeaderboards", ""},
        json::object{{"rank_level", json::object{{"score", 12},
                                                 {"userId", "u-leader"},
                                                 {"username", "Ann"},
                                                 {"playerMetadata", json::object{{"Career", "chef"}}}}}});
  }
  // Gives null when no statue hangs under the parent, which is how the tests recognise a bare
  // piece.
  static TopLeaderboardFurniture* StatueUnder(lv::engine::GameObject& parent) {
    return parent.GetComponentInChildren<TopLeaderboardFurniture>(true);
  }
};

TEST_F(LeaderStatueTest, TheBoardsLeaderStandsOnThePieceAndAnEmptyBoardLeavesItBare) {
  lv::engine::GameObject* piece = lv::engine::GameObject::Create("statue piece");
  // The statue is made once the world has answered, so the read must be awaited before anything is
  // looked up under the piece.
  Await(TopLeaderboardFurniture::GetDataAndSetAvatar(piece->transform(), "rank_level"));
  TopLeaderboardFurniture* statue = StatueUnder(*piece);
  ASSERT_NE(statue, nullptr);
  EXPECT_EQ(statue->UserId(), "u-leader");
  EXPECT_EQ(statue->Username(), "Ann");
  ASSERT_NE(statue->PlayerMetadata(), nullptr);
  EXPECT_EQ(statue->PlayerMetadata()->Career, "chef");
  EXPECT_EQ(statue->GetExecuteType(), ExecuteType::OnMouseUpAsButton);
  EXPECT_TRUE(statue->gameObject()->activeSelf());

  lv::engine::GameObject* other = lv::engine::GameObject::Create("fame piece");
  // The document exists but has no rank_fame key. The read still has to finish normally and simply
  // add nothing.
  Await(TopLeaderboardFurniture::GetDataAndSetAvatar(other->transform(), "rank_fame"));
  EXPECT_EQ(StatueUnder(*other), nullptr);
}

TEST_F(LeaderStatueTest, APieceRemovedBeforeTheAnswerGetsNoStatue) {
  lv::engine::GameObject* piece = lv::engine::GameObject::Create("statue piece");
  // The task is kept instead of awaited at once, which leaves room to destroy the piece between
  // the request and its answer. The read must then notice that its parent is gone before it
  // attaches anything.
  lv::engine::Task<void> read = TopLeaderboardFurniture::GetDataAndSetAvatar(piece->transform(), "rank_level");
  lv::engine::Object::DestroyImmediate(piece);
  Await(std::move(read));
  // The piece can no longer be asked for its children, so the search covers all objects. It would
  // also find a statue that had been created without a parent.
  EXPECT_EQ(lv::engine::Object::FindObjectOfType<TopLeaderboardFurniture>(), nullptr);
}

TEST_F(LeaderStatueTest, ATapOpensNothingDuringTheGuideAndAPictureReleasesTheOneItReplaces) {
  lv::engine::GameObject* piece = lv::engine::GameObject::Create("statue piece");
  auto* statue = piece->AddComponent<TopLeaderboardFurniture>();
  // No metadata and an empty user id stand for a statue without a player. The tap must still
  // succeed, with no profile to open.
  statue->SetLeaderboardPlayerAvatar(nullptr, "", "", true);
  EXPECT_TRUE(statue->ExecuteInteraction()) << "no player: the base interaction only";
  statue->SetLeaderboardPlayerAvatar(nullptr, "u-leader", "Ann", false);
  EXPECT_FALSE(statue->IsEnable());
  EXPECT_TRUE(statue->ExecuteInteraction()) << "the hall of fame's statue opens no profile";
  // The mode is a static flag that would outlive this test, hence the reset right after the check.
  // The same tap returned true just before, so the flag alone makes the difference.
  LocationGuide::IsLocationGuideMode = true;
  EXPECT_FALSE(statue->ExecuteInteraction());
  LocationGuide::ResetForTests();

  // Each picture holds its sprite and texture; the next releases them, the end releases the last.
  auto render = std::make_shared<lv::engine::RenderTexture>(16, 32);
  const std::shared_ptr<lv::engine::Sprite> first = statue->ToTexture2D(render);
  ASSERT_NE(first, nullptr);
  // The pivot is normalised: 0.5 and 0 put it at the middle of the bottom edge, whatever the size
  // of the picture.
  EXPECT_EQ(first->normalizedPivot().x, 0.5f);
  EXPECT_EQ(first->normalizedPivot().y, 0.0f);
  EXPECT_EQ(first->texture()->width(), 16);
  // One sprite and one texture. The count is still 2 after the second picture, where keeping the
  // replaced pair would make it 4.
  EXPECT_EQ(statue->HeldPictureResources(), 2u);
  const std::weak_ptr<lv::engine::Texture2D> firstTexture = first->texture();
  const std::weak_ptr<lv::engine::Sprite> firstSprite = first;
  const std::shared_ptr<lv::engine::Sprite> second = statue->ToTexture2D(render);
  EXPECT_EQ(statue->HeldPictureResources(), 2u);
  const std::weak_ptr<lv::engine::Texture2D> secondTexture = second->texture();
  EXPECT_NE(first.get(), second.get());
  // Destroying the piece destroys the statue with it, which must give up the last picture. The
  // caller's sprite in second stays valid because it shares ownership.
  lv::engine::Object::DestroyImmediate(piece);
  EXPECT_TRUE(secondTexture.lock() != nullptr) << "held by the caller's sprite only";
  // A weak pointer is not counted, so the one owner left is the sprite in second. A texture still
  // held by the statue would make this 2.
  EXPECT_EQ(secondTexture.use_count(), 1) << "the statue holds none of it";
}

TEST_F(LeaderStatueTest, ALeaderWithoutALookLeavesThePieceBareRatherThanABlankPicture) {
  lv::engine::GameObject* piece = lv::engine::GameObject::Create("statue piece");
  Await(TopLeaderboardFurniture::GetDataAndSetAvatar(piece->transform(), "rank_level"));
  TopLeaderboardFurniture* statue = StatueUnder(*piece);
  ASSERT_NE(statue, nullptr);
  // Guards the premise: if the fixture's leader ever gained a look, the checks below would no
  // longer test the case they are meant for.
  ASSERT_EQ(statue->PlayerMetadata()->AvatarData, nullptr) << "the fixture's leader has no look";
  auto* renderer = statue->GetComponent<lv::engine::SpriteRenderer>();
  ASSERT_NE(renderer, nullptr);
  // The statue component is still created for such a leader. What is missing is the sprite, and
  // the renderer has to be switched off to match.
  EXPECT_EQ(statue->ShownSprite(), nullptr);
  EXPECT_FALSE(renderer->enabled) << "a renderer without a picture draws the missing picture's checker";
}

}  // namespace
}  // namespace Lumaville::test
