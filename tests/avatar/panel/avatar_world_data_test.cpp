// The world's local data files of the avatar screens: the default look of each gender and the
// category tabs of the wardrobe, the developer wardrobe and the appearance screens, as shipped.
#include <gtest/gtest.h>

#include <string>

#include "data/data_resource.hpp"
#include "data/item_utils.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "data/records/avatar_data.hpp"
#include "data/text_asset_loader.hpp"
#include "engine/file_io.hpp"

namespace Lumaville {
namespace {

// Two sources are held against each other: the default looks, read through the resource layer as a
// map keyed by gender, and the item prototypes, read as plain text and only searched, not parsed.
TEST(AvatarWorldDataTest, EachGenderHasADefaultLookOfItemsTheWorldKnows) {
  const auto defaults = DataResource::GetData<lv::OrderedMap<Gender, AvatarData>>("Data/Avatar/DefaultAvatarData");
  ASSERT_TRUE(defaults.has_value());
  const std::string prototypes =
      lv::engine::File::ReadAllText(MasterdataBundle::SourceTreeFolder() / "Static" / "ItemPrototypes.json");
  for (Gender gender : {Gender::male, Gender::female}) {
    // Find gives null for a missing gender, so the assertion has to stop the test before the look
    // is dereferenced.
    const AvatarData* look = defaults->Find(gender);
    ASSERT_NE(look, nullptr) << static_cast<int>(gender);
    EXPECT_EQ(look->info.gender, gender);
    EXPECT_FALSE(look->appearances.Find(ItemSubtype::hair) == nullptr);
    EXPECT_FALSE(look->skin.empty());
    std::vector<std::string> ids{look->skin};
    for (const auto& [subtype, id] : look->costumes) ids.push_back(id);
    for (const auto& [subtype, id] : look->appearances) ids.push_back(id);
    // The quotes around the id make the search match a whole JSON string. Without them a shortened
    // id such as cht10001 would be found inside "cht10001__" and pass.
    for (const auto& id : ids) EXPECT_NE(prototypes.find("\"" + id + "\""), std::string::npos) << id << " is not an item of the world";
  }
}

TEST(AvatarWorldDataTest, TheCategoryTabFilesReadAsMenusWithAnAvatarEntry) {
  for (std::string_view key : {ItemUtils::BagCategoryDataPath, ItemUtils::DevBagCategoryDataPath, ItemUtils::AppearanceCategoryDataPath}) {
    const auto text = TextAssets::Loader()->LoadText(DataResource::AddressOf(key));
    ASSERT_TRUE(text.has_value()) << key;
    const auto menu = ItemUtils::ParseCategoryMenu(*text);
    ASSERT_TRUE(menu.has_value()) << key;
    bool avatar = false;
    // The flag gathers over the whole menu, so the avatar entry may stand at any position. An
    // avatar entry with an empty type list does not count.
    for (const auto& [category, types] : *menu) avatar = avatar || (category == ItemCategory::avatar && !types.empty());
    EXPECT_TRUE(avatar) << key;
  }
}

}  // namespace
}  // namespace Lumaville
