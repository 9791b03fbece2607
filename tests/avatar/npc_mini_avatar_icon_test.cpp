// The NPC's mini portrait over the skin loader: an NPC drawn as an avatar renders its icon without
// waiting; a reset while the render is under way cancels it (nothing stays borrowed, nothing shows),
// and a reset or the icon's end after it gives the rendered icon back, also when the icon ends
// while its render runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "avatar_fixture.hpp"
#include "data/character_spine_data.hpp"
#include "data/container_fixture.hpp"
#include "data/game_database.hpp"
#include "data/npc_data_container.hpp"
#include "data/records/avatar_data.hpp"
#include "data/source_tree.hpp"
#include "data/text_asset_loader.hpp"
#include "dialog/relationship/npc_mini_avatar_icon.hpp"
#include "engine/file_io.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/raw_image.hpp"
#include "quest/quest_manager.hpp"

namespace Orvenic::Hollowmere::Avatar {
namespace {

using Lumaville::NpcMiniAvatarIcon;

class Delivery : public Lumaville::test::ContainerFixture {
 public:
  using ContainerFixture::Deliver;
};

class NpcMiniAvatarIconTest : public LoaderFixture {
 protected:
  NpcMiniAvatarIconTest() {
    Lumaville::GameDatabase::ResetForTests();
    Lumaville::QuestManager::Instance().ResetForTests();
    Lumaville::TextAssets::SetFolder(Lumaville::test::ResourcesFolder());
    Lumaville::GameDatabase& db = Lumaville::GameDatabase::Instance();
    const auto text = [](const char* key) {
      return lv::engine::File::ReadAllText(Lumaville::test::MasterdataFolder() / "Static" / (std::string(key) + ".json"));
    };
    EXPECT_TRUE(Delivery::Deliver(db.ItemDataContainer(), "Categories", text("Categories")));
    db.NpcDataContainer().SetItemDataContainer(&db.ItemDataContainer());
    EXPECT_TRUE(Delivery::Deliver(db.NpcDataContainer(), "Npcs", text("Npcs")));
    auto loaded = db.NpcDataContainer().InitAsync();
    EXPECT_TRUE(RunUntilCompleted(loaded));
    auto* go = lv::engine::GameObject::Create("MiniIcon");
    icon_ = go->AddComponent<NpcMiniAvatarIcon>();
    icon_->avatarRawImage = lv::engine::GameObject::Create("Avatar", go->transform())->AddComponent<lv::engine::ui::RawImage>();
    icon_->simpleImage = lv::engine::GameObject::Create("Simple", go->transform())->AddComponent<lv::engine::ui::RawImage>();
  }
  ~NpcMiniAvatarIconTest() override {
    Lumaville::QuestManager::Instance().ResetForTests();
    Lumaville::TextAssets::ResetForTests();
    Lumaville::GameDatabase::ResetForTests();
  }
  Lumaville::AvatarDataV2 Record(const std::string& npcId) {
    Lumaville::AvatarData avatar;
    std::shared_ptr<const Lumaville::CharacterSpineData> spine;
    std::string skin;
    EXPECT_TRUE(Lumaville::GameDatabase::Instance().NpcDataContainer().TryGetCharacterAvatarData(npcId, avatar, spine, skin));
    return Lumaville::AvatarDataV2::From(avatar);
  }
  bool Borrowed(const Lumaville::AvatarDataV2& record) {
    // A borrow given back once more fails: whether the icon still holds one.
    try {
      loader_->ReturnStaticIcon(record);
    } catch (const std::exception&) {
      return false;
    }
    return true;
  }

  NpcMiniAvatarIcon* icon_ = nullptr;
};

TEST_F(NpcMiniAvatarIconTest, AResetCancelsARenderUnderWayAndGivesARenderedIconBack) {
  const Lumaville::AvatarDataV2 record = Record("npc002");
  auto started = icon_->InitNpcAvatar("npc002");
  ASSERT_TRUE(RunUntilCompleted(started));
  ASSERT_TRUE(icon_->IsRendering()) << "the render runs without being awaited";
  icon_->ResetImage();
  EXPECT_FALSE(icon_->IsRendering());
  Ticks(60);
  EXPECT_FALSE(icon_->avatarRawImage->hasTexture()) << "a cancelled render shows nothing";
  EXPECT_FALSE(Borrowed(record)) << "a cancelled render keeps no icon";

  // Rendered, then reset: the icon goes back.
  auto again = icon_->InitNpcAvatar("npc002");
  ASSERT_TRUE(RunUntilCompleted(again));
  ASSERT_TRUE(TickUntil([this] { return icon_->avatarRawImage->hasTexture(); }));
  EXPECT_TRUE(icon_->avatarRawImage->color() == lv::engine::Color(1, 1, 1, 1));
  icon_->ResetImage();
  EXPECT_FALSE(icon_->avatarRawImage->hasTexture());
  EXPECT_TRUE(icon_->avatarRawImage->color() == NpcMiniAvatarIcon::ResetColor);
  EXPECT_FALSE(Borrowed(record)) << "the reset gave the icon back";

  // Rendered, then destroyed: the icon goes back too.
  auto third = icon_->InitNpcAvatar("npc002");
  ASSERT_TRUE(RunUntilCompleted(third));
  ASSERT_TRUE(TickUntil([this] { return icon_->avatarRawImage->hasTexture(); }));
  lv::engine::Object::DestroyImmediate(icon_->gameObject());
  EXPECT_FALSE(Borrowed(record)) << "the icon's end gave it back";
}

TEST_F(NpcMiniAvatarIconTest, AnIconDestroyedWhileItsRenderRunsKeepsNothing) {
  // A list rebuilt while its portraits render: the render ends after its icon.
  const Lumaville::AvatarDataV2 record = Record("npc002");
  auto started = icon_->InitNpcAvatar("npc002");
  ASSERT_TRUE(RunUntilCompleted(started));
  ASSERT_TRUE(icon_->IsRendering());
  lv::engine::Object::Destroy(icon_->gameObject());
  Ticks(60);
  EXPECT_FALSE(Borrowed(record)) << "the render's icon went back to the loader";
}

TEST_F(NpcMiniAvatarIconTest, AnUnknownNpcShowsNothing) {
  auto started = icon_->InitNpcAvatar("npc_nobody");
  ASSERT_TRUE(RunUntilCompleted(started));
  EXPECT_FALSE(icon_->IsRendering());
  EXPECT_FALSE(icon_->avatarRawImage->hasTexture());
  EXPECT_FALSE(icon_->simpleImage->hasTexture());
  EXPECT_TRUE(icon_->simpleImage->color() == NpcMiniAvatarIcon::ResetColor);
}

}  // namespace
}  // namespace Orvenic::Hollowmere::Avatar
