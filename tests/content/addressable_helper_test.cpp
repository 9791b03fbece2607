// The content-system helper: tag and group names, kept handles by path and by group key with their
// load and release counts, instantiation, and single and additive scene loads.
#include <gtest/gtest.h>

#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/scene_manager.hpp"
#include "support/game/content_parts_fixture.hpp"
#include "support/log_capture.hpp"
#include "content/addressable_helper.hpp"
#include "content/preload_bundle.hpp"

namespace {

using Lumaville::AddressableHelper;
using Lumaville::ResourcesHelper;
namespace content = lv::services::content;

// A component with a recognisable value: reading 7 from a loaded template shows that the
// registered builder ran and its component can be reached.
struct Marker : lv::engine::Behaviour {
  int value = 7;
};

class AddressableHelperTest : public lv::test::ContentPartsFixture {
 protected:
  void SetUp() override { BringUpCatalog(); }
  // The same asset under its two names. Callers pass the short path and an extension; the content
  // system counts references under the full address, made of a fixed folder prefix, the path and
  // the extension.
  const std::string greeting = "Data/Sample/Greeting";
  const std::string greetingAddress = "Assets/QvResources/Data/Sample/Greeting.json";
};

// Uses no fixture, since these name conversions and fixed lists need neither an engine nor a
// catalog.
TEST(AddressableHelperNames, TagsAndGroups) {
  // The prefix is removed wherever it occurs, not just in front: "g_g_map" gives "Map" and "xg_yy"
  // gives "Xyy". The first letter then becomes a capital, except that "ui" stays as it is. A tag
  // with nothing after the prefix gives an empty name.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"g_Data", "Data"},
      {"g_GachaDetail", "GachaDetail"},
      {"g_FurnitureAniamtion", "FurnitureAniamtion"},
      {"g_spriteAtlas", "SpriteAtlas"},
      {"g_ui", "ui"},
      {"g_", ""},
      {"g_g_map", "Map"},
      {"cutscene", "Cutscene"},
      {"xg_yy", "Xyy"},
  };
  for (const auto& [tag, group] : cases) EXPECT_EQ(AddressableHelper::TagNameToGroupName(tag), group) << tag;
  // The way back lowers the whole name, so it does not restore mixed case: "g_spriteAtlas" becomes
  // "SpriteAtlas" and then "g_spriteatlas".
  EXPECT_EQ(AddressableHelper::GroupNameToTagName("SpriteAtlas"), "g_spriteatlas");
  // A wrong size stops the test here, before front(), back() and index 8 are read. Those three
  // positions pin the order of the list as well as its content.
  ASSERT_EQ(AddressableHelper::PreloadTags().size(), 26u);
  EXPECT_EQ(AddressableHelper::PreloadTags().front(), "g_Data");
  EXPECT_EQ(AddressableHelper::PreloadTags()[8], "g_FurnitureAniamtion");
  EXPECT_EQ(AddressableHelper::PreloadTags().back(), "g_Profile");
  EXPECT_EQ(Lumaville::PreloadBundle::Groups.size(), 12u);
}

TEST_F(AddressableHelperTest, InitAndTheCatalogCheck) {
  auto init = AddressableHelper::Init();
  ASSERT_TRUE(WaitTask(init));
  EXPECT_FALSE(init.IsFaulted());
  lv::test::LogCapture log;
  auto check = AddressableHelper::GetCatalogsNeedUpdate();
  ASSERT_TRUE(WaitTask(check));
  EXPECT_TRUE(check.GetResult().empty());
  EXPECT_TRUE(log.Contains("complete check catalog"));

  // The fault is added after a successful check, so the failure below comes from the server's
  // status 500 and not from the set-up.
  host->AddFault("catalog.hash", {content::HostFault::Kind::Status, 500});
  auto failed = AddressableHelper::GetCatalogsNeedUpdate();
  ASSERT_TRUE(WaitTask(failed));
  EXPECT_TRUE(failed.IsFaulted()) << "the check's failure reaches the caller";
}

TEST_F(AddressableHelperTest, ASecondLoadOfAKeptPathIsServedFromItsHandle) {
  auto first = ResourcesHelper::LoadWithExtension<content::TextAsset>(greeting, ".json");
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first->text().find("Sawasdee"), std::string::npos);
  auto second = ResourcesHelper::LoadWithExtension<content::TextAsset>(greeting, ".json");
  // The same object comes back and the load count stays at 1. The repeat adds no reference either,
  // so one Release is enough, however often the path was loaded.
  EXPECT_EQ(first, second);
  EXPECT_EQ(system->Stats().assetLoads, 1);
  EXPECT_EQ(system->ReferenceCount(greetingAddress), 1) << "one kept handle";
  EXPECT_TRUE(AddressableHelper::HasKeptHandle(greeting));

  lv::test::LogCapture log;
  // Releasing an empty path, an unknown path or an unknown group does nothing and logs no warning
  // or error. The reference of the kept asset must not move.
  AddressableHelper::Release("");
  AddressableHelper::Release("Data/Unknown");
  AddressableHelper::ReleaseList("no-such-key");
  EXPECT_EQ(system->ReferenceCount(greetingAddress), 1);
  EXPECT_EQ(log.CountOf(lv::engine::LogType::Error) + log.CountOf(lv::engine::LogType::Warning), 0);

  AddressableHelper::Release(greeting);
  EXPECT_EQ(system->ReferenceCount(greetingAddress), 0);
  EXPECT_FALSE(AddressableHelper::HasKeptHandle(greeting));
  // The release gives up the system's reference. The pointer held by the test is an owner of its
  // own, so the text can still be read.
  EXPECT_NE(first->text().find("Sawasdee"), std::string::npos) << "the caller's asset outlives the release";
}

TEST_F(AddressableHelperTest, UnkeptLoadsLoadAnewAndLeaveNothingLoaded) {
  for (int i = 0; i < 3; ++i) {
    // The last argument asks for no handle to be kept. The asset is still returned, but the
    // system's count is back at zero when the call ends, so the next round finds nothing to reuse
    // and loads again.
    auto asset = ResourcesHelper::LoadWithExtension<content::TextAsset>(greeting, ".json", "", false);
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(system->ReferenceCount(greetingAddress), 0) << "an unkept handle is released once read";
  }
  EXPECT_EQ(system->Stats().assetLoads, 3);
  EXPECT_EQ(AddressableHelper::KeptHandleCount(), 0u);
}

TEST_F(AddressableHelperTest, GroupKeysKeepHandlesUntilTheirListIsReleased) {
  const std::string room = "room-42";
  // The third argument is a group key. Handles under a key are recorded apart from those kept by
  // path alone, and are given back together through ReleaseList.
  auto wall = ResourcesHelper::LoadWithExtension<content::Sprite>("Furniture/Texture/fiw00001__", ".png", room);
  auto floor = ResourcesHelper::LoadWithExtension<content::Sprite>("Furniture/Texture/fif00001__", ".png", room);
  auto shared = ResourcesHelper::LoadWithExtension<content::Sprite>("Furniture/Texture/fiw00001__", ".png", "room-7");
  ASSERT_NE(wall, nullptr);
  ASSERT_NE(floor, nullptr);
  EXPECT_EQ(wall, shared) << "one load, two keys";
  // The wall is held once for each room, so its count is 2 though the object is the same. With the
  // floor that makes three kept handles.
  EXPECT_EQ(system->ReferenceCount("Assets/QvResources/Furniture/Texture/fiw00001__.png"), 2);
  EXPECT_EQ(AddressableHelper::KeptHandleCount(), 3u);

  // Releasing room-42 gives back its two handles. The floor drops from 1 to 0 and is gone; the
  // wall drops from 2 to 1 and stays for room-7, whose single handle is what remains.
  AddressableHelper::ReleaseList(room);
  EXPECT_FALSE(AddressableHelper::HasKeptHandle("Furniture/Texture/fiw00001__", room));
  EXPECT_EQ(system->ReferenceCount("Assets/QvResources/Furniture/Texture/fif00001__.png"), 0);
  EXPECT_EQ(system->ReferenceCount("Assets/QvResources/Furniture/Texture/fiw00001__.png"), 1);
  EXPECT_EQ(AddressableHelper::KeptHandleCount(), 1u);
}

TEST_F(AddressableHelperTest, AKeptHandleReleasedElsewhereIsDroppedAndLoadedAnew) {
  // Runs the same steps for a handle kept by path and for one kept under a group key, as the two
  // are recorded and released separately.
  for (const std::string key : {"", "furniture-1"}) {
    auto asset = ResourcesHelper::LoadWithExtension<content::TextAsset>(greeting, ".json", key);
    ASSERT_NE(asset, nullptr);
    // Releases the asset directly through the content system, so the helper's record now points to
    // a handle that is no longer valid.
    ASSERT_TRUE(system->ReleaseAsset(asset));
    // HasKeptHandle tells whether a record exists, not whether it still works, so it is true here.
    // GetKeepHandle examines the handle, drops the dead record and returns null, which makes the
    // next load start afresh.
    EXPECT_TRUE(AddressableHelper::HasKeptHandle(greeting, key));
    EXPECT_EQ(AddressableHelper::GetKeepHandle<content::TextAsset>(greeting, key), nullptr) << key;
    EXPECT_FALSE(AddressableHelper::HasKeptHandle(greeting, key)) << "dropped by the lookup";
    auto again = ResourcesHelper::LoadWithExtension<content::TextAsset>(greeting, ".json", key);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(AddressableHelper::HasKeptHandle(greeting, key));
    EXPECT_EQ(system->ReferenceCount(greetingAddress), 1) << key;
    // Each kind is given back by its own method. Without this the first round's reference would
    // still be held, and the count of 1 would fail in the second round.
    if (key.empty()) {
      AddressableHelper::Release(greeting);
    } else {
      AddressableHelper::ReleaseList(key);
    }
  }
  // Two rounds with two real loads each: the first one and the one after the dead handle was
  // dropped.
  EXPECT_EQ(system->Stats().assetLoads, 4);
}

TEST_F(AddressableHelperTest, AFailedLoadGivesNoneAndIsNotKept) {
  lv::test::LogCapture log;
  // A failure is reported as a null result and a log entry, not as an exception. No handle is
  // kept, so a failed path does not block a later attempt.
  EXPECT_EQ(ResourcesHelper::LoadWithExtension<content::TextAsset>("Data/None", ".json"), nullptr);
  EXPECT_FALSE(AddressableHelper::HasKeptHandle("Data/None"));
  EXPECT_TRUE(log.Contains("LoadAssetSyncWithExtension Assets/QvResources/Data/None.json : "));
  // The right address of another kind.
  EXPECT_EQ(ResourcesHelper::LoadWithExtension<content::Sprite>(greeting, ".json"), nullptr);
  EXPECT_FALSE(AddressableHelper::HasKeptHandle(greeting));
  // Failed loads must give up their operations as well, including the one that found an asset of
  // the wrong kind.
  EXPECT_EQ(system->Stats().liveOperations, 0);
}

TEST_F(AddressableHelperTest, TemplatesAndInstances) {
  lv::engine::PrefabRegistry::Register("Prefabs/Audio/bgmSource", [] {
    auto* go = lv::engine::GameObject::Create("bgmSource");
    go->AddComponent<Marker>();
    return go;
  });
  lv::engine::GameObject* templ = ResourcesHelper::LoadPrefabGameObject("Prefabs/Audio/bgmSource");
  ASSERT_NE(templ, nullptr);
  // The template is inactive, so it stays out of the running scene, whereas the instance made from
  // it below has to be active.
  EXPECT_FALSE(templ->activeInHierarchy());
  EXPECT_EQ(ResourcesHelper::LoadPrefab<Marker>("Prefabs/Audio/bgmSource")->value, 7);

  auto* root = lv::engine::GameObject::Create("Root");
  lv::engine::GameObject* seen = nullptr;
  // The callback runs before the call returns, so "seen" can be compared at once without a tick.
  lv::engine::GameObject* instance = AddressableHelper::InstantiatePrefabSync(
      "Prefabs/Audio/bgmSource", root->transform(), [&seen](lv::engine::GameObject* go) { seen = go; });
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(seen, instance);
  EXPECT_EQ(instance->transform()->parent(), root->transform());
  EXPECT_TRUE(instance->activeInHierarchy());
  Marker* marker = AddressableHelper::InstantiateSync<Marker>("Prefabs/Audio/bgmSource", root->transform());
  ASSERT_NE(marker, nullptr);

  // The reference is taken before the release, because it turns null once the object is destroyed
  // and the raw pointer could not show that. The tick lets the destruction take place.
  lv::engine::Ref<lv::engine::GameObject> ref = instance;
  AddressableHelper::ReleaseInstance(instance);
  Tick();
  EXPECT_EQ(ref, nullptr);
  // An unknown prefab gives null here, in contrast to InstantiateAsync, which fails its task.
  EXPECT_EQ(AddressableHelper::InstantiatePrefabSync("Prefabs/Nothing", root->transform()), nullptr);
}

TEST_F(AddressableHelperTest, InstantiatingAnAssetReference) {
  lv::engine::PrefabRegistry::Register("Prefabs/Vfx/009_level_up", [] { return lv::engine::GameObject::Create("fx"); });
  // An asset reference carries the full address with its extension, while the prefab is registered
  // under the short path. The load has to bring the two together.
  content::AssetReference good("Assets/QvResources/Prefabs/Vfx/009_level_up.prefab");
  auto task = AddressableHelper::InstantiateAsync(good, lv::engine::Vector3(0, 1, 0),
                                                  lv::engine::Quaternion::identity(), nullptr);
  ASSERT_TRUE(WaitTask(task));
  ASSERT_NE(task.GetResult(), nullptr);
  EXPECT_EQ(task.GetResult()->transform()->position(), lv::engine::Vector3(0, 1, 0));

  content::AssetReference bad("Assets/QvResources/Prefabs/None.prefab");
  auto failed =
      AddressableHelper::InstantiateAsync(bad, lv::engine::Vector3(), lv::engine::Quaternion::identity(), nullptr);
  ASSERT_TRUE(WaitTask(failed));
  // GetResult throws the stored failure. ADD_FAILURE catches the case where it returns normally,
  // which would otherwise pass unnoticed, and an exception of an unrelated type escapes and fails
  // the test.
  try {
    failed.GetResult();
    ADD_FAILURE() << "no failure";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "Can't instaintiate asset type <lv.engine.GameObject>");
  }
}

TEST_F(AddressableHelperTest, ScenesSingleAndAdditive) {
  Scenes().RegisterScene("StartGame", [](lv::engine::Scene&) { lv::engine::GameObject::Create("Title"); });
  Scenes().RegisterScene("Minigame", [](lv::engine::Scene&) { lv::engine::GameObject::Create("Game"); });
  auto start = AddressableHelper::LoadSceneAsync("StartGame");
  ASSERT_TRUE(WaitTask(start));
  EXPECT_EQ(Scenes().GetActiveScene()->name(), "StartGame");

  lv::test::LogCapture log;
  auto missing = AddressableHelper::LoadSceneAsync("MainGame");
  ASSERT_TRUE(WaitTask(missing));
  // A missing scene is logged but its task does not fail, so a caller cannot tell from IsFaulted()
  // that the scene was not loaded.
  EXPECT_FALSE(missing.IsFaulted());
  EXPECT_TRUE(log.Contains("Failed to load scene: MainGame"));

  const std::string path = "SceneNavigator/Minigame.scene";
  auto additive = AddressableHelper::LoadSceneAdditiveAsync(path);
  ASSERT_TRUE(WaitTask(additive));
  const auto scene = additive.GetResult();
  ASSERT_TRUE(scene.IsValid());
  // An additive load also makes the new scene the active one, and its handle is kept under the
  // path for the later unload.
  EXPECT_EQ(Scenes().GetActiveScene(), scene.scene);
  EXPECT_TRUE(AddressableHelper::HasSceneHandle(path));
  auto unload = AddressableHelper::UnLoadSceneAsync(path, scene);
  ASSERT_TRUE(WaitTask(unload));
  EXPECT_FALSE(unload.IsFaulted());
  // The record held by the test turns invalid with the unload, so it can be asked whether its
  // scene is still there.
  EXPECT_FALSE(scene.IsValid());
  EXPECT_FALSE(AddressableHelper::HasSceneHandle(path));

  // A scene loaded otherwise is unloaded through its record.
  auto other = system->LoadScene(path, lv::engine::LoadSceneMode::Additive);
  ASSERT_TRUE(WaitFor(other));
  // No handle is kept under this name, so the unload has to go by the scene record passed with it.
  // That also ends the load operation started directly on the content system.
  auto byRecord = AddressableHelper::UnLoadSceneAsync("not kept", other.Result());
  ASSERT_TRUE(WaitTask(byRecord));
  EXPECT_FALSE(other.Result().IsValid());
  EXPECT_FALSE(other.IsValid()) << "its load handle went with it";

  // The record is already invalid and no handle is kept under the name, so there is nothing left
  // to unload. Unlike a missing scene on load, this does fail the task.
  auto twice = AddressableHelper::UnLoadSceneAsync("not kept", other.Result());
  ASSERT_TRUE(WaitTask(twice));
  EXPECT_TRUE(twice.IsFaulted()) << "an unload of a scene that is gone fails to the caller";
}

}  // namespace
