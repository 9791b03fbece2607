// The sprite loaders and their cache: kinds cached apart, atlases never mixed up, failures not
// cached, replacements and releases counted, item, currency and gender icons, and the fit of an
// image into a box.
#include "content/sprite_loader.hpp"

#include <gtest/gtest.h>

#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "support/game/content_parts_fixture.hpp"

namespace {

using Lumaville::CacheSpriteFromAtlas;
using Lumaville::CategoryData;
using Lumaville::SpriteAtlasGroup;
using Lumaville::SpriteLoader;
using Type = CacheSpriteFromAtlas::LoadSpriteType;
namespace content = lv::services::content;

// Works on two layers: the cache of handles, kept apart by load kind, and the content system's
// reference counts, which show whether a cached handle was really released. Item icons also depend
// on the category of an item code, so the fixture fills that table.
class SpriteLoaderTest : public lv::test::ContentPartsFixture {
 protected:
  // The three categories stand for three ways to an icon: hat has an atlas, upper has none, and
  // the stat category has no atlas either but does have a loose image.
  void SetUp() override {
    BringUpCatalog();
    items.SetCategory("cht", CategoryData(Lumaville::ItemCategory::avatar, Lumaville::ItemType::costume,
                                          Lumaville::ItemSubtype::hat));
    items.SetCategory("csh", CategoryData(Lumaville::ItemCategory::avatar, Lumaville::ItemType::costume,
                                          Lumaville::ItemSubtype::upper));
    items.SetCategory(
        "sta", CategoryData(Lumaville::ItemCategory::stat, Lumaville::ItemType::item, Lumaville::ItemSubtype::unknown));
  }
  void TearDown() override {
    // The categories were written into the shared game database, so they are emptied again here;
    // otherwise later tests would find them.
    items.ReadCategoryDataStorageData(Lumaville::ItemDataContainer::CategoryDataMap());
    ContentPartsFixture::TearDown();
  }
  Lumaville::SpriteFromAtlasLoader& Atlas() { return SpriteLoader::SpriteAtlasManager(); }

  // The game database's item master data, which the loader reads.
  Lumaville::ItemDataContainer& items = Lumaville::GameDatabase::Instance().ItemDataContainer();
};

TEST_F(SpriteLoaderTest, EachKindCachesItsOwnHandle) {
  auto inDefault = Atlas().LoadSpriteByAtlasGroup(SpriteAtlasGroup::UI, "icon_close", Type::Default);
  auto inPanel = Atlas().LoadSpriteByAtlasGroup(SpriteAtlasGroup::UI, "icon_close", Type::Panel);
  ASSERT_NE(inDefault, nullptr);
  // Both kinds give the same sprite, yet each holds its own handle on it, which is why the
  // reference count below is 2.
  EXPECT_EQ(inDefault, inPanel);
  EXPECT_EQ(CacheSpriteFromAtlas::Count(Type::Default), 1u);
  EXPECT_EQ(CacheSpriteFromAtlas::Count(Type::Panel), 1u);
  EXPECT_EQ(system->ReferenceCount("UI[icon_close]"), 2) << "loaded once per kind";

  host->ClearRequests();
  // Taken before the repeated request; an unchanged count and unchanged references show that the
  // request was answered without a load.
  const int loads = system->Stats().assetLoads;
  EXPECT_EQ(Atlas().LoadSpriteByAtlasGroup(SpriteAtlasGroup::UI, "icon_close", Type::Panel), inPanel);
  EXPECT_EQ(system->ReferenceCount("UI[icon_close]"), 2) << "served from the cache";
  EXPECT_EQ(system->Stats().assetLoads, loads);

  // Closing panels must not take sprites from the default cache, so just one of the two references
  // goes and the sprite stays loaded.
  CacheSpriteFromAtlas::ReleasePanelUIOperation();
  EXPECT_EQ(CacheSpriteFromAtlas::Count(Type::Panel), 0u);
  EXPECT_EQ(CacheSpriteFromAtlas::Count(Type::Default), 1u);
  EXPECT_EQ(system->ReferenceCount("UI[icon_close]"), 1);
}

TEST_F(SpriteLoaderTest, SpritesOfOneNameInTwoAtlasesStayApart) {
  // One sprite name in two atlases gives the addresses Hat[cht00001__] and Wallpaper[cht00001__].
  // Keyed by name alone, the second request would be answered with the hat.
  auto hat = Atlas().LoadSpriteByAtlasGroup(SpriteAtlasGroup::Hat, "cht00001__");
  auto wallpaper = Atlas().LoadSpriteByAtlasGroup(SpriteAtlasGroup::Wallpaper, "cht00001__");
  ASSERT_NE(hat, nullptr);
  ASSERT_NE(wallpaper, nullptr);
  EXPECT_EQ(hat->atlas(), "Hat");
  EXPECT_EQ(wallpaper->atlas(), "Wallpaper") << "the cache is keyed by address, not by sprite name";
  EXPECT_EQ(CacheSpriteFromAtlas::Count(Type::Default), 2u);
}

TEST_F(SpriteLoaderTest, AFailedLoadIsNotCached) {
  // A miss leaves no cache entry, so a later request can try again, and its handle is released, as
  // the live count of 0 at the end shows. The synchronous and the asynchronous path both keep this
  // rule.
  EXPECT_EQ(SpriteLoader::LoadSpritesFromAtlasGroup(SpriteAtlasGroup::UI, "icon_missing"), nullptr);
  EXPECT_EQ(CacheSpriteFromAtlas::Count(Type::Default), 0u);
  auto async = Atlas().LoadSpriteByAtlasGroupAsync(SpriteAtlasGroup::Trophy, "cup", Type::Panel);
  ASSERT_TRUE(WaitTask(async));
  EXPECT_EQ(async.GetResult(), nullptr);
  EXPECT_EQ(CacheSpriteFromAtlas::Count(Type::Panel), 0u);
  EXPECT_EQ(system->Stats().liveOperations, 0);
}

TEST_F(SpriteLoaderTest, AsyncLoadsCacheWhatTheyLoad) {
  auto icon = SpriteLoader::LoadUIIconAndMainSpriteAsync("icon_main_menu");
  ASSERT_TRUE(WaitTask(icon));
  const auto menu = icon.GetResult();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(CacheSpriteFromAtlas::Count(Type::Default), 1u);
  // The synchronous loader finds what the asynchronous one stored, so both share a cache and an
  // address.
  EXPECT_EQ(SpriteLoader::LoadUIIconAndMainSprite("icon_main_menu"), menu);
  auto bySubtype = Atlas().LoadSpriteBySubtypeAsync(Lumaville::ItemSubtype::wing, "cwg00002__", Type::Notification);
  ASSERT_TRUE(WaitTask(bySubtype));
  EXPECT_EQ(bySubtype.GetResult()->atlas(), "Wing");
  EXPECT_EQ(CacheSpriteFromAtlas::Count(Type::Notification), 1u);
  // The upper subtype has no atlas group, so there is nothing to load: the task is complete on
  // return with null, and no wait is needed.
  auto noAtlas = Atlas().LoadSpriteBySubtypeAsync(Lumaville::ItemSubtype::upper, "csh00001__", Type::Default);
  EXPECT_TRUE(noAtlas.IsCompleted());
  EXPECT_EQ(noAtlas.GetResult(), nullptr);
}

TEST_F(SpriteLoaderTest, GroupKeysLoadIntoTheDefaultCache) {
  // The kind passed in is Panel, but sprites loaded by group key go to the default cache.
  // Releasing the panel kind therefore does not release them.
  auto sprite = SpriteLoader::SpriteAtlasManager().LoadSpriteByGroupKey("Event", "event_songkran", Type::Panel);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(CacheSpriteFromAtlas::Count(Type::Panel), 0u);
  EXPECT_EQ(CacheSpriteFromAtlas::Count(Type::Default), 1u);
  EXPECT_EQ(SpriteLoader::LoadSpritesFromAtlasGroupKey("Event", "event_songkran"), sprite);
  auto async = Atlas().LoadSpriteByGroupKeyAsync("Event", "event_newyear", Type::Panel);
  ASSERT_TRUE(WaitTask(async));
  EXPECT_EQ(CacheSpriteFromAtlas::Count(Type::Default), 2u);
}

TEST_F(SpriteLoaderTest, AReplacedHandleIsReleased) {
  // Two loads of one address give two handles and a count of 2. Storing the first again must not
  // release it, since the cache would then hold a dead handle. Storing the second releases the
  // first, leaving 1, and releasing the kind brings the count to 0.
  auto first = system->LoadAsset<content::Sprite>("UI[icon_close]");
  auto second = system->LoadAsset<content::Sprite>("UI[icon_close]");
  CacheSpriteFromAtlas::CacheLoadSprite("UI[icon_close]", first, Type::Default);
  CacheSpriteFromAtlas::CacheLoadSprite("UI[icon_close]", first, Type::Default);
  EXPECT_TRUE(first.IsValid()) << "storing the same handle again changes nothing";
  CacheSpriteFromAtlas::CacheLoadSprite("UI[icon_close]", second, Type::Default);
  EXPECT_FALSE(first.IsValid()) << "the replaced handle is released";
  EXPECT_EQ(system->ReferenceCount("UI[icon_close]"), 1);
  CacheSpriteFromAtlas::ReleaseOperations(Type::Default);
  EXPECT_FALSE(second.IsValid());
  EXPECT_EQ(system->Stats().liveOperations, 0);
}

TEST_F(SpriteLoaderTest, ATravelReleasesEveryKindAndEmptiesTheCaches) {
  // One sprite is loaded into each of the three kinds, so a kind left out of the release would
  // show as a live operation.
  auto kept = Atlas().LoadSpriteByAtlasGroup(SpriteAtlasGroup::UI, "icon_cur_currency01", Type::Default);
  (void)Atlas().LoadSpriteByAtlasGroup(SpriteAtlasGroup::UI, "icon_cur_currency02", Type::Panel);
  auto toast = Atlas().LoadSpriteByAtlasGroup(SpriteAtlasGroup::UI, "icon_cur_currency03", Type::Notification);
  ASSERT_EQ(system->Stats().liveOperations, 3);
  CacheSpriteFromAtlas::ReleaseAllOperation();
  for (Type t : {Type::Default, Type::Panel, Type::Notification}) EXPECT_EQ(CacheSpriteFromAtlas::Count(t), 0u);
  EXPECT_EQ(system->Stats().liveOperations, 0) << "notification handles are released, not dropped";
  // Releasing a handle ends the cache's claim but not the sprite: the pointers held here keep it
  // readable, so an image still on screen does not lose it.
  EXPECT_EQ(toast->name(), "icon_cur_currency03") << "a sprite still shown stays usable";
  EXPECT_EQ(kept->atlas(), "UI");
}

TEST_F(SpriteLoaderTest, ItemIconsComeFromTheSubtypeAtlasOrALooseImage) {
  auto hat = SpriteLoader::LoadItemIcon("cht00001__");
  ASSERT_NE(hat, nullptr);
  EXPECT_EQ(hat->atlas(), "Hat");
  // The path list records loose images only; an icon taken from an atlas does not appear in it.
  EXPECT_TRUE(SpriteLoader::LoadedSpritePaths().empty());

  // Without an atlas the loader falls back to a loose image. That is missing here as well, and the
  // failed attempt leaves no path behind.
  EXPECT_EQ(SpriteLoader::LoadItemIcon("csh00001__"), nullptr) << "upper has no atlas and no loose image";
  EXPECT_TRUE(SpriteLoader::LoadedSpritePaths().empty());
  EXPECT_EQ(SpriteLoader::LoadItemIcon("zzz00001__"), nullptr) << "unknown code";
  // Shorter than the three-letter category codes used here, so no category can match; the result
  // is null and not an error.
  EXPECT_EQ(SpriteLoader::LoadItemIcon("ch"), nullptr);

  // The first three letters, sta, select the category. The path is then built from category,
  // subtype and code as Graphic/stat/unknown/stat00001, and the asset address adds the
  // Assets/QvResources root and .png.
  auto stat = SpriteLoader::LoadItemIcon("stat00001");
  ASSERT_NE(stat, nullptr);
  EXPECT_EQ(SpriteLoader::LoadedSpritePaths(), std::vector<std::string>{"Graphic/stat/unknown/stat00001"});
  EXPECT_EQ(system->ReferenceCount("Assets/QvResources/Graphic/stat/unknown/stat00001.png"), 1);
  // Loose images are held apart from the atlas cache and have their own release, which drops the
  // references and empties the path list.
  SpriteLoader::Release();
  EXPECT_EQ(system->ReferenceCount("Assets/QvResources/Graphic/stat/unknown/stat00001.png"), 0);
  EXPECT_TRUE(SpriteLoader::LoadedSpritePaths().empty());

  // A given category wins over the container's.
  auto given = SpriteLoader::LoadItemIcon(
      "cht00002__",
      CategoryData(Lumaville::ItemCategory::avatar, Lumaville::ItemType::costume, Lumaville::ItemSubtype::hat));
  EXPECT_NE(given, nullptr);
  EXPECT_EQ(SpriteLoader::LoadItemIcon("zzz00001__"), nullptr) << "a category the master data does not know";
}

TEST_F(SpriteLoaderTest, SpriteKeysAndNamedIcons) {
  // Starts with a leftover value to show that the out parameter is overwritten. On failure it is
  // emptied as well, so a caller never goes on with the address of an earlier call.
  std::string address = "stale";
  EXPECT_TRUE(SpriteLoader::GetItemSpriteKey("cht00001__", "", std::nullopt, address));
  EXPECT_EQ(address, "Hat[cht00001__]");
  EXPECT_FALSE(SpriteLoader::GetItemSpriteKey("csh00001__", "", std::nullopt, address));
  EXPECT_EQ(address, "");
  EXPECT_FALSE(SpriteLoader::GetItemSpriteKey("zzz00001__", "", std::nullopt, address));

  // currency00 has no icon and gives false with an empty address. The others build their address
  // from the currency name, so currency09 becomes UI[icon_cur_currency09].
  EXPECT_FALSE(SpriteLoader::GetCurrencySpriteKey(Lumaville::CurrencyType::currency00, "", address));
  EXPECT_EQ(address, "");
  EXPECT_TRUE(SpriteLoader::GetCurrencySpriteKey(Lumaville::CurrencyType::currency01, "", address));
  EXPECT_EQ(address, "UI[icon_cur_currency01]");
  EXPECT_TRUE(SpriteLoader::GetCurrencySpriteKey(Lumaville::CurrencyType::currency09, "", address));
  EXPECT_EQ(address, "UI[icon_cur_currency09]");

  EXPECT_EQ(SpriteLoader::LoadCurrencyIcon("currency02")->name(), "icon_cur_currency02");
  EXPECT_EQ(SpriteLoader::LoadGenderIcon(Lumaville::Gender::male)->name(), "icon_gender_male");
  EXPECT_EQ(SpriteLoader::LoadGenderIcon("female")->name(), "icon_gender_female");
  // The name of a group is its enumerator's spelling, trailing underscores included, and it serves
  // as the atlas part of an address. Renaming an enumerator therefore changes what is loaded.
  EXPECT_EQ(Lumaville::SpriteAtlasGroupName(SpriteAtlasGroup::fip00022__), "fip00022__");
  EXPECT_EQ(Lumaville::SpriteAtlasGroupName(SpriteAtlasGroup::BackgroundProfile), "BackgroundProfile");
  // Pins the numeric value, so inserting or reordering groups before this one fails here.
  EXPECT_EQ(static_cast<int>(SpriteAtlasGroup::BackgroundProfile), 75);
  // A subtype added to or removed from the atlas mapping has to be matched by this count.
  EXPECT_EQ(Lumaville::SpriteFromAtlasLoader::mapItemSubtypeToGroup().size(), 27u);
}

TEST(SpriteLoaderSizes, FitsKeepTheAspectRatio) {
  using lv::engine::Vector2;
  // Each row is original, box and expected fit. The scale is the smaller of the two side ratios:
  // 400x100 in 100x10 gives 0.25 and 0.1, so 0.1 applies and the fit is 40x10. A side of zero or
  // less gives 0x0, which also avoids dividing by zero.
  const std::vector<std::tuple<Vector2, Vector2, Vector2>> cases = {
      {{100, 200}, {50, 50}, {25, 50}},  {{200, 100}, {50, 50}, {50, 25}}, {{64, 64}, {80, 40}, {40, 40}},
      {{400, 100}, {100, 10}, {40, 10}}, {{10, 40}, {5, 100}, {5, 20}},    {{0, 100}, {50, 50}, {0, 0}},
      {{100, 0}, {50, 50}, {0, 0}},      {{-5, 10}, {50, 50}, {0, 0}},
  };
  for (const auto& [original, box, fit] : cases) {
    EXPECT_EQ(SpriteLoader::GetMaxSizeWithin(original, box), fit) << original << " in " << box;
  }
}

}  // namespace
