// The asset holders: loads started and awaited, lookups by kind, lists and groups with their
// release counts, the frame-by-frame disposal, and template instances.
#include "content/pin_asset.hpp"

#include <gtest/gtest.h>

#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "support/game/content_parts_fixture.hpp"
#include "support/log_capture.hpp"

namespace {

namespace content = lv::services::content;
namespace addressable = Lumaville::Orvenic::Hollowmere::Addressable;
using SpritePin = addressable::PinAsset<content::Sprite>;

// The component that the registered mayor prefab carries, used to ask a holder for a component the
// template has.
struct Lamp : lv::engine::Behaviour {};
// Never added to the prefab, so a holder asking for it finds nothing.
struct PinMarker : lv::engine::Behaviour {};

// Brings up the catalog and downloads the atlas and store groups beforehand, so most tests deal
// with loading and releasing and not with downloads. Checks rest on two counters of the content
// system: references per address and live operations overall. A test that ends with live
// operations at 0 has shown that no handle was left behind.
class PinAssetTest : public lv::test::ContentPartsFixture {
 protected:
  void SetUp() override {
    BringUpCatalog();
    Download("g_SpriteAtlas");
    Download("g_Store");
  }
};

TEST_F(PinAssetTest, AHolderLoadsAndReleasesOnce) {
  SpritePin pin = SpritePin::LoadAssetAsync("UI[icon_close]");
  EXPECT_FALSE(pin.Handle().IsDone()) << "started, not awaited";
  auto result = pin.GetResultOrDefaultAsync();
  ASSERT_TRUE(WaitTask(result));
  const auto loaded = result.GetResult();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(pin.GetResult(), loaded);
  // Awaiting the result and reading it again take no references of their own; the holder's single
  // load accounts for the count of 1.
  EXPECT_EQ(system->ReferenceCount("UI[icon_close]"), 1);

  // The capture starts before the first Dispose, so a warning from either call would be counted.
  lv::test::LogCapture log;
  pin.Dispose();
  pin.Dispose();
  EXPECT_EQ(system->ReferenceCount("UI[icon_close]"), 0);
  EXPECT_EQ(log.CountOf(lv::engine::LogType::Warning), 0) << "a second Dispose is harmless";

  // A holder whose load failed is disposed like any other, and only then is the live count
  // expected to be 0.
  SpritePin missing = SpritePin::LoadAssetAsync("UI[no_icon]");
  auto none = missing.GetResultOrDefaultAsync();
  ASSERT_TRUE(WaitTask(none));
  EXPECT_FALSE(none.IsFaulted()) << "a failed load does not throw";
  EXPECT_EQ(none.GetResult(), nullptr);
  EXPECT_EQ(missing.GetResult(), nullptr);
  missing.Dispose();
  EXPECT_EQ(system->Stats().liveOperations, 0);
}

// TryLoadAssetAsync looks the address up by kind before it holds anything, while IsExist asks for
// the address under whatever kind. InGameColor separates the two: it exists, but not as a sprite.
TEST_F(PinAssetTest, TryLoadNeedsALocationOfExactlyTheKind) {
  auto sprite = SpritePin::TryLoadAssetAsync("store/pack001.png");
  auto data = SpritePin::TryLoadAssetAsync("InGameColor");
  auto unknown = SpritePin::TryLoadAssetAsync("store/none.png");
  auto dataExists = SpritePin::IsExist("InGameColor");
  auto unknownExists = SpritePin::IsExist("store/none.png");
  // All five lookups run at the same time and are awaited together, so the live count further down
  // also shows that none of them left an operation open.
  ASSERT_TRUE(Wait([&] {
    return sprite.IsCompleted() && data.IsCompleted() && unknown.IsCompleted() && dataExists.IsCompleted() &&
           unknownExists.IsCompleted();
  }));
  auto held = sprite.GetResult();
  ASSERT_TRUE(held.has_value());
  EXPECT_EQ(held->GetResult()->name(), "pack001");
  EXPECT_FALSE(data.GetResult().has_value()) << "a data asset is no sprite";
  EXPECT_TRUE(dataExists.GetResult()) << "but the address exists";
  EXPECT_FALSE(unknown.GetResult().has_value());
  EXPECT_FALSE(unknownExists.GetResult());
  EXPECT_EQ(system->Stats().liveOperations, 1) << "only the holder's load is live: lookups are released";
  held->Dispose();
  EXPECT_EQ(system->Stats().liveOperations, 0);
}

TEST_F(PinAssetTest, AListLoadsTheUnionAndAwaitsItsLoad) {
  // Taken before the load starts, so the later difference covers the whole load.
  const std::int64_t startFrame = Loop().FrameCount();
  auto list = addressable::PinAssetList<content::Sprite>::LoadAssetAsync({"store/pack002.png", "g_Store"});
  auto all = list.WhenAll();
  EXPECT_FALSE(all.IsCompleted());
  Tick();
  ASSERT_TRUE(Wait([&all] { return all.IsCompleted(); }));
  EXPECT_LE(Loop().FrameCount() - startFrame, 3) << "the list's load, not a fixed second";
  // The two keys are a single address and a group. The result is their union with each sprite
  // once, and pack002 leads because its key was given first.
  ASSERT_EQ(list.Handle().Result().size(), 2u);
  EXPECT_EQ(list.Handle().Result()[0]->name(), "pack002");
  // The lookup accepts a longer key that contains a sprite's name. This one contains both names,
  // so the first match in result order wins, which is pack002. The key "nothing" contains neither
  // and gives null.
  EXPECT_EQ(list.GetOrDefault("icons/pack001_and_pack002")->name(), "pack002") << "the first in result order";
  EXPECT_EQ(list.GetOrDefault("pack001.png")->name(), "pack001");
  EXPECT_EQ(list.GetOrDefault("nothing"), nullptr);
  list.Dispose();
  EXPECT_EQ(system->ReferenceCount("store/pack001.png"), 0);
}

TEST_F(PinAssetTest, AListWaitsAsLongAsASlowDownload) {
  // Set before the load starts, so the download for this address runs slowed from its beginning.
  // The address lies outside the two groups fetched in SetUp.
  host->SetThrottle(200, std::chrono::milliseconds(20));
  auto list = addressable::PinAssetList<content::Sprite>::LoadAssetAsync({"map/zone_town01.png"});
  auto all = list.WhenAll();
  ASSERT_TRUE(Wait([&all] { return all.IsCompleted(); }));
  EXPECT_TRUE(list.Handle().IsDone()) << "completes with the load, whenever that is";
  EXPECT_EQ(list.Handle().Result().size(), 1u);
  list.Dispose();
}

// Walks one group through each way of adding an address. A held address is never loaded a second
// time: the single load returns false and empties the out pin, the try variant completes at once
// with true, and the bulk load skips it.
TEST_F(PinAssetTest, AGroupHoldsEachAddressOnce) {
  addressable::PinAssetsGroup<content::Sprite> group(4);
  std::optional<SpritePin> pin;
  EXPECT_TRUE(group.LoadSingleAssetAsync("UI[icon_close]", pin));
  ASSERT_TRUE(pin.has_value());
  EXPECT_FALSE(group.LoadSingleAssetAsync("UI[icon_close]", pin));
  EXPECT_FALSE(pin.has_value()) << "a held address gives none";
  EXPECT_EQ(system->ReferenceCount("UI[icon_close]"), 1);

  auto held = group.TryLoadSingleAssetAsync("UI[icon_close]");
  EXPECT_TRUE(held.IsCompleted());
  EXPECT_TRUE(held.GetResult());
  auto fresh = group.TryLoadSingleAssetAsync("Hat[cht00002__]");
  auto wrong = group.TryLoadSingleAssetAsync("InGameColor");
  // UI[icon_close] is already held, so only the two store images are new. With the hat that makes
  // 4 entries; InGameColor is not a sprite, so it is refused and leaves no entry.
  group.LoadAssetsAsync({"UI[icon_close]", "store/pack001.png", "store/pack002.png"});
  ASSERT_TRUE(Wait([&] { return fresh.IsCompleted() && wrong.IsCompleted(); }));
  EXPECT_TRUE(fresh.GetResult());
  EXPECT_FALSE(wrong.GetResult());
  EXPECT_EQ(group.Count(), 4u);
  EXPECT_EQ(system->ReferenceCount("UI[icon_close]"), 1);

  auto all = group.WhenAll();
  ASSERT_TRUE(WaitTask(all));
  EXPECT_NE(group.Get("store/pack001.png").GetResult(), nullptr);
  // Three lookups differ on an absent address: Get throws, GetOrDefault gives null, and
  // TryGetValue reports through its return value and fills the out pin when it succeeds.
  EXPECT_THROW((void)group.Get("store/none.png"), std::out_of_range);
  EXPECT_EQ(group.GetOrDefault("store/none.png"), nullptr);
  SpritePin out;
  EXPECT_TRUE(group.TryGetValue("store/pack002.png", out));
  EXPECT_EQ(out.GetResult()->name(), "pack002");

  // Disposing the group releases what it held, so neither the holder copied into out nor the
  // earlier pins need a Dispose of their own here.
  group.Dispose();
  EXPECT_EQ(group.Count(), 0u);
  EXPECT_EQ(system->Stats().liveOperations, 0);
}

// Traces five holders with a first step of 2. The call itself releases 2, and ticks 1 to 3 release
// one each, reaching 3, 4 and 5. The fourth tick clears the group and completes the task. Until
// then Count stays 5, so it does not tell how many holders are still loaded.
TEST_F(PinAssetTest, MultiStepDisposalSpreadsOverFrames) {
  const std::vector<std::string> paths = {"UI[icon_cur_currency01]", "UI[icon_cur_currency02]",
                                          "UI[icon_cur_currency03]", "UI[icon_cur_currency04]",
                                          "UI[icon_cur_currency05]"};
  addressable::PinAssetsGroup<content::Sprite> group;
  group.LoadAssetsAsync(paths);
  ASSERT_TRUE(WaitTask(group.WhenAll()));
  // Counts the addresses whose reference count has dropped to 0, which shows progress that
  // group.Count() does not.
  auto released = [&] {
    int n = 0;
    for (const auto& p : paths) n += system->ReferenceCount(p) == 0 ? 1 : 0;
    return n;
  };
  auto task = group.DisposeMultiStepAsync(2);
  EXPECT_EQ(released(), 2) << "two in the first frame";
  for (int frame = 1; frame <= 3; ++frame) {
    Tick();
    EXPECT_EQ(released(), 2 + frame) << "then one a frame";
    EXPECT_EQ(group.Count(), 5u);
  }
  EXPECT_FALSE(task.IsCompleted());
  Tick();
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_EQ(group.Count(), 0u) << "cleared a frame after the last";

  addressable::PinAssetsGroup<content::Sprite> one;
  std::optional<SpritePin> pin;
  one.LoadSingleAssetAsync("UI[icon_close]", pin);
  // A single holder fits into the first step, so release, clearing and completion all happen
  // inside the call and no tick is needed.
  auto quick = one.DisposeMultiStepAsync(2);
  EXPECT_TRUE(quick.IsCompleted());
  EXPECT_EQ(one.Count(), 0u);
}

TEST_F(PinAssetTest, InstancesOfALocationGoWithTheHolder) {
  lv::engine::PrefabRegistry::Register("Prefabs/Npc/npc_mayor", [] {
    auto* go = lv::engine::GameObject::Create("npc_mayor");
    go->AddComponent<Lamp>();
    return go;
  });
  // An empty location is no error: the task is complete on return and its holder is null, so
  // callers have to check for null.
  auto none = addressable::InstantiateAsset<lv::engine::GameObject>::LoadLocationAsync("");
  EXPECT_TRUE(none.IsCompleted());
  EXPECT_EQ(none.GetResult(), nullptr);

  auto holderTask =
      addressable::InstantiateAsset<Lamp>::LoadLocationAsync("Assets/QvResources/Prefabs/Npc/npc_mayor.prefab");
  ASSERT_TRUE(WaitTask(holderTask));
  std::shared_ptr<addressable::InstantiateAsset<Lamp>> holder = holderTask.GetResult();
  ASSERT_NE(holder, nullptr);
  EXPECT_TRUE(holder->IsValid());
  auto* container = lv::engine::GameObject::Create("Container");
  auto lamp = holder->InstantiateAsync(container->transform());
  ASSERT_TRUE(WaitTask(lamp));
  Lamp* made = lamp.GetResult();
  ASSERT_NE(made, nullptr);
  // A Ref and not a raw pointer, because it compares equal to nullptr once the object is
  // destroyed, which is checked after the holders are disposed.
  lv::engine::Ref<lv::engine::GameObject> first = made->gameObject();
  EXPECT_EQ(first->transform()->parent(), container->transform());

  auto lacking =
      addressable::InstantiateAsset<PinMarker>::LoadLocationAsync("Assets/QvResources/Prefabs/Npc/npc_mayor.prefab");
  ASSERT_TRUE(WaitTask(lacking));
  auto lackingHolder = lacking.GetResult();
  // The template is instantiated before the component is looked up. The caller gets null, yet the
  // new object stays under the container, giving 2 children with the lamp's, and only disposing
  // its holder removes it.
  auto other = lackingHolder->InstantiateAsync(container->transform());
  ASSERT_TRUE(WaitTask(other));
  EXPECT_EQ(other.GetResult(), nullptr) << "the template has no such component";
  EXPECT_EQ(container->transform()->childCount(), 2) << "the instance stays until disposed";

  auto plainTask = addressable::InstantiateAsset<lv::engine::GameObject>::LoadLocationAsync(
      "Assets/QvResources/Prefabs/Npc/npc_mayor.prefab");
  ASSERT_TRUE(WaitTask(plainTask));
  auto plainHolder = plainTask.GetResult();
  // A null parent is accepted. With GameObject as the type, the result is the instance's root
  // itself, so no component lookup can fail.
  auto plain = plainHolder->InstantiateAsync(nullptr);
  ASSERT_TRUE(WaitTask(plain));
  lv::engine::Ref<lv::engine::GameObject> root = plain.GetResult();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name(), "npc_mayor");
  plainHolder->Dispose();

  holder->Dispose();
  lackingHolder->Dispose();
  // The destroyed instances are checked after one more frame, not directly after Dispose. All
  // three holders are disposed by then, so the container must be empty and no operation may be
  // live.
  Tick();
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(root, nullptr);
  EXPECT_EQ(container->transform()->childCount(), 0);
  EXPECT_FALSE(holder->IsValid());
  EXPECT_EQ(system->Stats().liveOperations, 0);
}

}  // namespace
