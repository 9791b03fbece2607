// The world's content holds what the photo mode loads: a picture for each frame a new player
// starts with, made into the frame picker's buttons, and the icons of the starting stickers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/ui/image.hpp"
#include "player/player_data.hpp"
#include "server/world_rules.hpp"
#include "support/content_fixture.hpp"
#include "world/photo/camera_mode_frame.hpp"

namespace Lumaville {
namespace {

// What the frames belong to (the photo panel in the client).
class Owner : public lv::engine::Cloneable<Owner> {};

class PhotoContentTest : public lv::test::ContentFixture {
 protected:
  void TearDown() override {
    PlayerData::ResetForTests();
    ContentFixture::TearDown();
  }
};

TEST_F(PhotoContentTest, TheStartingFramesLoadIntoThePickersButtons) {
  BringUpCatalog();
  const Server::WorldRules rules = Server::WorldRules::Load(Server::WorldRules::SourceTreeFile());
  ASSERT_FALSE(rules.startingUnlocked.empty());
  PlayerData::PlayerInfo.Activity = std::make_shared<PlayerActivityInfo>();
  PlayerData::PlayerInfo.Activity->Unlocked = std::make_shared<std::vector<std::string>>(rules.startingUnlocked);

  CameraModeFrame frames;
  auto* owner = lv::engine::GameObject::Create("Panel")->AddComponent<Owner>();
  frames.owner = owner;
  frames.frameNodeContainer = owner->transform();
  auto load = frames.CreateFrameNodes();
  ASSERT_TRUE(WaitTask(load));
  load.GetResult();
  ASSERT_EQ(frames.FrameNodes().size(), rules.startingUnlocked.size());
  for (std::size_t i = 0; i < rules.startingUnlocked.size(); ++i) {
    const std::string key = "frame/" + rules.startingUnlocked[i] + ".png";
    EXPECT_EQ(frames.FrameNodes()[i]->image->sprite(), key);
    ASSERT_NE(frames.FrameNodes()[i]->Sprite(), nullptr);
    EXPECT_GT(frames.FrameNodes()[i]->Sprite()->rect().width, 0) << key;
  }
  frames.Dispose();
}

TEST_F(PhotoContentTest, TheStartingStickersHaveIcons) {
  BringUpCatalog();
  const Server::WorldRules rules = Server::WorldRules::Load(Server::WorldRules::SourceTreeFile());
  auto atlas = system->LoadAsset<lv::services::content::SpriteAtlas>("Sticker");
  ASSERT_TRUE(WaitFor(atlas));
  ASSERT_NE(atlas.Result(), nullptr) << atlas.ErrorText();
  int stickers = 0;
  for (const auto& [itemId, amount] : rules.startingItems) {
    if (!itemId.starts_with("ecs")) continue;
    ++stickers;
    EXPECT_NE(atlas.Result()->GetSprite(itemId), nullptr) << itemId;
  }
  EXPECT_GT(stickers, 0);
  atlas.Release();
}

}  // namespace
}  // namespace Lumaville
