// Item icons as sprites or skeletons: the sprite path, reuse of an icon of the same subtype, a new
// template for another subtype with the previous handle released, skins, and missing templates.
#include "core/icon_spine_utils.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/content_hooks.hpp"
#include "core/widget_fixture.hpp"
#include "engine/tasks.hpp"
#include "support/log_capture.hpp"

namespace Lumaville {
namespace {

// The avatar layer's icon, as far as the helper sees it: it notes what it was dressed with.
class TestSpineIcon : public lv::engine::Cloneable<TestSpineIcon, SpineIconBase> {
 public:
  // Item ids in the order they were applied; an empty list means the icon was created or kept but
  // not dressed.
  std::vector<std::string> dressed;

  lv::engine::Task<void> AddQueueReplaceItemAvatar(std::string itemId, SpineIconCategory category,
                                                   std::function<void()> onFinish) override {
    // Setting categoryData matters as much as noting the id, because the helper compares its
    // subtype on the next call to decide whether the icon can be reused. Everything, the finish
    // callback included, happens before the call returns, so tests can check the results without
    // ticking.
    dressed.push_back(itemId);
    categoryData = category;
    if (onFinish) onFinish();
    return lv::engine::CompletedTask();
  }
};

// The last two flags choose the special routes: sprite for items that can be shown as a plain
// image, skin for those that are not dressed.
SpineIconCategory Category(std::int32_t subtype, std::string skeleton, bool sprite = false, bool skin = false) {
  SpineIconCategory c;
  c.subtype = subtype;
  c.iconSkeletonName = std::move(skeleton);
  c.useSpriteIcon = sprite;
  c.isSkin = skin;
  return c;
}

class IconSpineUtilsTest : public test::WidgetFixture {
 protected:
  // Templates are stored under the full path the helper asks for, prefix plus skeleton name.
  // Icon_cos_hat has none, and the sprite test relies on that to reach the missing template case.
  void SetUp() override {
    container = Box("Icon Slot", root, 0, 0, 100, 100);
    for (const char* name : {"Icon_cos_upper", "Icon_cos_lower", "Icon_skn_head"}) {
      auto* go = lv::engine::GameObject::Create(std::string(name) + " template");
      go->AddComponent<TestSpineIcon>();
      templates[std::string(IconSpineUtils::IconPrefabPath) + name] = go;
    }
    // Writes each load down as "path | key", with "| kept" added when the loader is asked to keep
    // it. An unknown path returns null, as a loader would for content that does not exist.
    ContentHooks::SetPrefabLoader([this](std::string_view path, std::string_view key, bool keep) {
      loads.push_back(std::string(path) + " | " + std::string(key) + (keep ? " | kept" : ""));
      auto it = templates.find(std::string(path));
      return it == templates.end() ? nullptr : it->second;
    });
    ContentHooks::SetHandleReleaser([this](std::string_view key) { releases.emplace_back(key); });
  }

  // The sprite callback stays an empty function unless asked for, and that emptiness is what the
  // helper tests. The finish callback is passed every time, so finished counts its calls over the
  // whole test.
  SpineIconBase* Show(SpineIconBase* icon, const std::string& itemId, const SpineIconCategory& category,
                      bool withSpriteCallback = false) {
    std::function<void()> sprite;
    if (withSpriteCallback) sprite = [this] { ++spriteCalls; };
    return IconSpineUtils::GetAndApplySpineIcon(icon, itemId, category, container, sprite, [this] { ++finished; });
  }

  lv::engine::RectTransform* container = nullptr;
  std::map<std::string, lv::engine::GameObject*> templates;
  std::vector<std::string> loads;
  std::vector<std::string> releases;
  int spriteCalls = 0;
  int finished = 0;
};

// Two categories with different subtypes and skeletons, so going from one to the other forces a
// new template.
const SpineIconCategory kUpper = Category(14, "Icon_cos_upper");
const SpineIconCategory kLower = Category(15, "Icon_cos_lower");

TEST_F(IconSpineUtilsTest, TheFirstIconComesFromItsSkeletonTemplate) {
  EXPECT_EQ(IconSpineUtils::currentSpineIconKey(), "");
  SpineIconBase* icon = Show(nullptr, "csh10001__", kUpper);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->transform()->parent(), container);
  EXPECT_NE(icon->gameObject(), templates["Prefabs/UI/SpineIcon/Icon_cos_upper"]) << "an instance, not the template";
  // The path also serves as the key, and the load asks for the template to be kept, since the
  // handle is released later by that key.
  EXPECT_EQ(loads, std::vector<std::string>{
                       "Prefabs/UI/SpineIcon/Icon_cos_upper | Prefabs/UI/SpineIcon/Icon_cos_upper | kept"});
  EXPECT_TRUE(releases.empty());
  EXPECT_EQ(IconSpineUtils::currentSpineIconKey(), "Prefabs/UI/SpineIcon/Icon_cos_upper");
  EXPECT_EQ(static_cast<TestSpineIcon*>(icon)->dressed, std::vector<std::string>{"csh10001__"});
  EXPECT_EQ(finished, 1);
}

// The subtype 14 matches, so the same object comes back with the second item added. The load count
// staying at 1 shows that the template was not fetched again.
TEST_F(IconSpineUtilsTest, AnIconOfTheSameSubtypeIsDressedAgain) {
  SpineIconBase* icon = Show(nullptr, "csh10001__", kUpper);
  SpineIconBase* again = Show(icon, "csh10002__", kUpper);
  EXPECT_EQ(again, icon);
  EXPECT_EQ(static_cast<TestSpineIcon*>(icon)->dressed, (std::vector<std::string>{"csh10001__", "csh10002__"}));
  EXPECT_EQ(loads.size(), 1u);
  EXPECT_EQ(finished, 2);
}

TEST_F(IconSpineUtilsTest, AnotherSubtypeReplacesTheIconAndReleasesThePreviousTemplate) {
  SpineIconBase* icon = Show(nullptr, "csh10001__", kUpper);
  // A Ref compares equal to null once its object is destroyed, which a raw pointer could not show.
  // Destruction takes effect with the next tick, hence the Tick before that check.
  lv::engine::Ref<SpineIconBase> old(icon);
  SpineIconBase* lower = Show(icon, "clw10001__", kLower);
  ASSERT_NE(lower, nullptr);
  EXPECT_NE(lower, icon);
  EXPECT_EQ(releases, std::vector<std::string>{"Prefabs/UI/SpineIcon/Icon_cos_upper"});
  EXPECT_EQ(IconSpineUtils::currentSpineIconKey(), "Prefabs/UI/SpineIcon/Icon_cos_lower");
  Tick();
  EXPECT_EQ(old, nullptr) << "the old icon was destroyed";

  // An icon that never showed a category is replaced too; the same path is not released again.
  SpineIconBase* blank = Show(nullptr, "clw10002__", kLower);
  // With no category there is no subtype to compare, so the icon cannot be reused even though it
  // has the right kind.
  blank->categoryData.reset();
  SpineIconBase* replaced = Show(blank, "clw10003__", kLower);
  EXPECT_NE(replaced, blank);
  // Four loads were made: upper once and lower three times. Only the change from upper to lower
  // changed the path, so there is still one release.
  EXPECT_EQ(releases.size(), 1u);
  EXPECT_EQ(loads.size(), 4u);
}

// With a callback, the sprite route returns null and neither destroys nor dresses the icon passed
// in, so the caller still owns it and decides what to do with it.
TEST_F(IconSpineUtilsTest, SpriteItemsUseTheCallbackOnlyWhenThereIsOne) {
  const SpineIconCategory hat = Category(13, "Icon_cos_hat", true);
  SpineIconBase* icon = Show(nullptr, "csh10001__", kUpper);
  lv::engine::Ref<SpineIconBase> keep(icon);
  EXPECT_EQ(Show(icon, "chat10001__", hat, true), nullptr);
  EXPECT_EQ(spriteCalls, 1);
  Tick();
  EXPECT_NE(keep, nullptr) << "the existing icon is left alone";
  EXPECT_EQ(static_cast<TestSpineIcon*>(icon)->dressed.size(), 1u);

  // Without a sprite callback the item goes the skeleton way.
  lv::test::LogCapture log;
  // The same category without a callback goes on to load a skeleton. That path has no template, so
  // the result is null with a logged error, and the sprite count stays at 1.
  EXPECT_EQ(Show(nullptr, "chat10001__", hat, false), nullptr);
  EXPECT_EQ(loads.back(), "Prefabs/UI/SpineIcon/Icon_cos_hat | Prefabs/UI/SpineIcon/Icon_cos_hat | kept");
  EXPECT_TRUE(log.Contains("No skeleton icon template at \"Prefabs/UI/SpineIcon/Icon_cos_hat\""));
  EXPECT_EQ(spriteCalls, 1);
}

// A new skin icon is not dressed, so no dressing step could report the end; the finish callback
// still runs once.
TEST_F(IconSpineUtilsTest, SkinsAreNotDressedAndFinishAtOnce) {
  const SpineIconCategory head = Category(0, "Icon_skn_head", false, true);
  SpineIconBase* icon = Show(nullptr, "shd00001_fff6ed_", head);
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(static_cast<TestSpineIcon*>(icon)->dressed.empty());
  EXPECT_EQ(finished, 1);

  // An existing icon of the subtype is kept for a skin, but neither dressed nor finished.
  icon->categoryData = head;
  // The category was set by hand because dressing, which normally stores it here, was skipped.
  // Callers must not wait for the finish callback when they pass in an existing skin icon: the
  // count stays at 1.
  EXPECT_EQ(Show(icon, "shd00002__", head), icon);
  EXPECT_TRUE(static_cast<TestSpineIcon*>(icon)->dressed.empty());
  EXPECT_EQ(finished, 1);
}

// Releasing leaves the key in place, so a later load of the same path sees no change and does not
// release again. With an empty key there is nothing to release.
TEST_F(IconSpineUtilsTest, ReleaseKeepsTheKeyRemembered) {
  IconSpineUtils::ReleaseIconSpine();
  EXPECT_TRUE(releases.empty()) << "nothing loaded yet";
  Show(nullptr, "csh10001__", kUpper);
  IconSpineUtils::ReleaseIconSpine();
  EXPECT_EQ(releases, std::vector<std::string>{"Prefabs/UI/SpineIcon/Icon_cos_upper"});
  EXPECT_EQ(IconSpineUtils::currentSpineIconKey(), "Prefabs/UI/SpineIcon/Icon_cos_upper");
  Show(nullptr, "csh10002__", kUpper);
  EXPECT_EQ(releases.size(), 1u) << "the same path is not released again";
}

TEST_F(IconSpineUtilsTest, WithoutAContentLoaderTheIconIsMissingWithAnError) {
  // Takes away the loader that SetUp installed. The helper then returns null and does not call
  // finish, so a caller has to check the returned icon.
  ContentHooks::ResetForTests();
  lv::test::LogCapture log;
  EXPECT_EQ(Show(nullptr, "csh10001__", kUpper), nullptr);
  EXPECT_TRUE(log.Contains("No content loader is installed"));
  EXPECT_EQ(finished, 0);
}

}  // namespace
}  // namespace Lumaville
