// Hand tools with the world's tool sprites: tools per action on their bone slots with their orders,
// pooled objects and cached sprites, the timed bone change, the load queue and a failed sprite.
#include <gtest/gtest.h>

#include "avatar/avatar_templates.hpp"
#include "avatar/helpers/avatar_bone_container.hpp"
#include "avatar/tools/avatar_tool_generator.hpp"
#include "avatar/ui/avatar_ui_manager.hpp"
#include "avatar/view/avatar_manager.hpp"
#include "content/addressable_helper.hpp"
#include "core/pooling.hpp"
#include "engine/game_object.hpp"
#include "engine/renderer.hpp"
#include "engine/transform.hpp"
#include "support/content_fixture.hpp"
#include "support/log_capture.hpp"
#include "ui/panels/ui_layer_handler.hpp"

namespace Orvenic::Hollowmere::Avatar {
namespace {

// The fixture builds a world avatar over the content catalog, and the tests drive its tool
// generator through Tools(). They load an action id, wait for the task, then look up tool objects
// by name and by bone in currentObjs. What one load leaves in the pool and in the sprite cache is
// what the next load starts from, so the order of the loads inside a test matters.
class AvatarToolGeneratorTest : public lv::test::ContentFixture {
 protected:
  void SetUp() override {
    BringUpCatalog();
    avatar_ = AvatarTemplates::BuildWorldAvatar(lv::engine::GameObject::Create("Avatar"), nullptr, nullptr);
    avatar_->InitActionTool();
  }
  void TearDown() override {
    Lumaville::AddressableHelper::ResetForTests();
    ContentFixture::TearDown();
  }
  AvatarToolGenerator& Tools() { return avatar_->AvatarGenerator(); }
  // Waits for the load to end before it asks whether it failed. A fatal assertion leaves just this
  // helper, so the calling test still runs its own checks after a failed load.
  void Load(const std::string& id) {
    auto load = Tools().LoadObjects(id);
    ASSERT_TRUE(WaitTask(load));
    ASSERT_FALSE(load.IsFaulted()) << id;
  }
  // Gives null when either the name or the bone is missing, so tests can also assert that a tool
  // is absent. The bone is part of the key because one action may hold two tools of the same name.
  lv::engine::GameObject* Tool(const std::string& name, BoneAttachment bone) {
    auto byName = Tools().currentObjs().find(name);
    if (byName == Tools().currentObjs().end()) return nullptr;
    auto it = byName->second.find(bone);
    return it == byName->second.end() ? nullptr : it->second.Get();
  }
  lv::engine::Transform* Bone(BoneAttachment type) { return avatar_->GetComponent<AvatarBoneContainer>()->GetBone(type)->Follower()->transform(); }
  AvatarManager* avatar_ = nullptr;
};

TEST(ActionToolTable, HasEveryActionOfTheGameAndTheKrathongsBoneChange) {
  ActionToolInfo info;
  EXPECT_EQ(info.size(), 49u);
  ASSERT_NE(info.GetMatchesToolSlot("eca00072"), nullptr);
  EXPECT_EQ(info.GetMatchesToolSlot("eca00072")->size(), 3u);
  EXPECT_EQ(info.GetMatchesToolSlot("eca00081")->front().layer, ToolLayer::Front);
  EXPECT_EQ(info.GetMatchesToolSlot("eca00235")->front().name, "tool_stargazing chair");
  // Both lookups answer with a pointer, and null means no entry. Action eca00116 has a tool but no
  // bone change, so its second lookup gives null.
  ASSERT_NE(info.GetMatchesChangeBoneEvents("eca00045"), nullptr);
  EXPECT_FLOAT_EQ(info.GetMatchesChangeBoneEvents("eca00045")->front().duration, 0.8f);
  EXPECT_EQ(info.GetMatchesChangeBoneEvents("eca00116"), nullptr);
}

TEST_F(AvatarToolGeneratorTest, AToolHangsOnItsBoneAndTheNextActionTakesItAgainFromThePoolWithTheCachedSprite) {
  Load("eca00116");
  lv::engine::GameObject* rod = Tool("tool_fishing_rod", BoneAttachment::tool_l);
  ASSERT_NE(rod, nullptr);
  EXPECT_EQ(rod->name(), "eca00116_tool_fishing_rod");
  EXPECT_EQ(rod->transform()->parent(), Bone(BoneAttachment::tool_l));
  auto* sprite = rod->GetComponent<lv::engine::SpriteRenderer>();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->sortingOrder, 10) << "the middle order";
  EXPECT_NE(sprite->sprite, nullptr);

  // The capture starts after the first load, so the line about the cached sprite must come from
  // the second one.
  lv::test::LogCapture log;
  Load("eca00117");
  EXPECT_TRUE(log.Contains("Use loaded sprite <tool_fishing_rod>"));
  EXPECT_EQ(Tool("tool_fishing_rod", BoneAttachment::tool_l), rod) << "the same pooled object";
  EXPECT_EQ(Tools().currentAnimationId(), "eca00117");

  // Two tools share one name here, so each must get its own object on its own bone.
  Load("eca00059");
  lv::engine::GameObject* right = Tool("tool_pompom", BoneAttachment::tool_r);
  lv::engine::GameObject* left = Tool("tool_pompom", BoneAttachment::tool_l);
  ASSERT_TRUE(right && left);
  EXPECT_NE(right, left);
  EXPECT_EQ(right->GetComponent<lv::engine::SpriteRenderer>()->sortingOrder, 20);
  EXPECT_EQ(left->GetComponent<lv::engine::SpriteRenderer>()->sortingOrder, 20);
  EXPECT_FALSE(Tools().HasLoadedSprite("tool_fishing_rod")) << "a sprite no tool uses is released";

  // An id without tools still clears the former action: the objects, the sprites and the current
  // id all go.
  Load("eca99999");
  EXPECT_TRUE(Tools().currentObjs().empty());
  EXPECT_EQ(Tools().loadedSpriteCount(), 0u);
  EXPECT_EQ(Tools().currentAnimationId(), "");
  // The rod and the two pompoms were three tools in turn, yet two objects lie idle: the rod's
  // object served again as one of the pompoms.
  EXPECT_EQ(Lumaville::Pooling::Instance()->IdleCount(AvatarTemplates::ToolTemplateName), 2) << "both pompoms went back to the one pool";
  EXPECT_EQ(right->GetComponent<lv::engine::SpriteRenderer>()->sprite, nullptr);
}

// The delay runs from the start of the load, so the load itself must take next to no frames for
// the tick counts below to hold.
TEST_F(AvatarToolGeneratorTest, TheKrathongMovesToTheRotateBoneEightTenthsOfASecondAfterItsLoadStarted) {
  Load("eca00068");  // the krathong's sprite is cached: the next load places it at once
  Load("eca00045");
  lv::engine::GameObject* krathong = Tool("item_krathong", BoneAttachment::tool_l);
  ASSERT_NE(krathong, nullptr);
  // At 60 ticks a second, 45 ticks are 0.75 s, short of the 0.8 s change. Four more make 49 ticks,
  // about 0.82 s, just past it.
  Ticks(45);  // 0.75 s
  EXPECT_EQ(krathong->transform()->parent(), Bone(BoneAttachment::tool_l));
  Ticks(4);
  EXPECT_EQ(krathong->transform()->parent(), Bone(BoneAttachment::rotate));
}

TEST_F(AvatarToolGeneratorTest, IdsAskedForDuringALoadAreLoadedOneAfterAnotherInOrder) {
  // The task is not waited for, so the generator is still busy when the next ids arrive and must
  // queue them.
  auto first = Tools().CreateToolForAnimation("eca00116");
  ASSERT_TRUE(Tools().IsGenerating());
  // An unknown id stands first in the queue to show that it does not hold up the ids behind it.
  for (const char* id : {"eca99999", "eca00118", "eca00117"}) {
    auto queued = Tools().CreateToolForAnimation(id);
    EXPECT_TRUE(queued.IsCompleted()) << "a queued id completes its caller at once";
  }
  EXPECT_EQ(Tools().queuedCount(), 3u);
  // An empty queue alone is not enough, as the last id leaves it before its load ends. The current
  // id tells that the last load really took effect.
  ASSERT_TRUE(Wait([&] { return !Tools().IsGenerating() && Tools().queuedCount() == 0 && Tools().currentAnimationId() == "eca00117"; }));
  EXPECT_NE(Tool("tool_fishing_rod", BoneAttachment::tool_l), nullptr);
  EXPECT_EQ(Tool("tool_pickaxe", BoneAttachment::tool_l), nullptr);
  EXPECT_FALSE(Tools().HasLoadedSprite("tool_pickaxe")) << "the pickaxe of eca00118 was loaded and then released";
}

TEST_F(AvatarToolGeneratorTest, ASpriteThatDoesNotLoadFailsItsLoadAndTheGeneratorGoesOn) {
  // LoadObjects is called directly because Load() asserts that the task did not fail.
  auto broken = Tools().LoadObjects("eca00128");  // no scissors among the world's tool sprites
  ASSERT_TRUE(WaitTask(broken));
  EXPECT_TRUE(broken.IsFaulted());
  // The busy state must end after a failure too, or later ids would wait in the queue for a load
  // that is already over.
  EXPECT_FALSE(Tools().IsGenerating());
  Load("eca00116");
  EXPECT_NE(Tool("tool_fishing_rod", BoneAttachment::tool_l), nullptr);
}

TEST_F(AvatarToolGeneratorTest, AnInterfaceAvatarOrdersItsToolsThroughTheOneToolSlot) {
  AvatarUiManager* ui = AvatarTemplates::BuildUiAvatar(lv::engine::GameObject::Create("Panel"), nullptr);
  ui->InitActionTool();
  // The panel avatar has a generator of its own; Tools() would reach the world avatar's.
  auto load = ui->AvatarGenerator().LoadObjects("eca00081");  // the petal, in front
  ASSERT_TRUE(WaitTask(load));
  ASSERT_FALSE(load.IsFaulted());
  auto* layers = ui->GetComponentInChildren<Lumaville::UILayerHandler>();
  lv::engine::Transform* toolLayer = ui->transform()->Find("Layers/Order12/ToolLayer");
  ASSERT_NE(toolLayer, nullptr) << "the tool slot moved into the container of the front order";
  // The path found by name and the handler's own list must lead to the same container, so both
  // ways of reaching order 12 agree.
  EXPECT_EQ(toolLayer->parent(), layers->orders[12].Get());
}

}  // namespace
}  // namespace Orvenic::Hollowmere::Avatar
