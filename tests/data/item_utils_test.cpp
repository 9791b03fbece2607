/*
 * Checks the shared item helpers: tier colours, names in tier colour, item id rewriting and
 * matching, and the menus read from JSON files. The helpers keep static state, so the fixture
 * resets it around each test and puts an in-memory loader in place of the data files. Once a test
 * has called InstallFiles, reads made through ItemUtils are answered from `files` and counted in
 * `reads`. Those counts tell a cached menu from one that is read on every call.
 */
#include "data/item_utils.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/members.hpp>

#include "core/color_utils.hpp"
#include "core/operation_errors.hpp"
#include "data/player_state_hooks.hpp"
#include "data/text_asset_loader.hpp"
#include "support/game/test_texts.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville {
namespace {

using lv::engine::Color;
using lv::engine::Color32;
using Subtypes = std::vector<ItemSubtype>;

// The loader is set for each test but answers nothing until InstallFiles runs, so a test can see
// both states. `files` and `reads` start empty each time because gtest builds a new fixture object
// for every test.
class ItemUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ItemUtils::ResetForTests();
    ColorUtils::ClearCache();
    lv::test::UseTexts();
    TextAssets::SetLoader(std::make_shared<CountedFiles>(this));
  }
  // The loader keeps a raw pointer to this fixture, and the developer hook one into the test body,
  // so both have to be out of use before the next test runs.
  void TearDown() override {
    ItemUtils::ResetForTests();
    ColorUtils::ClearCache();
    lv::test::ResetTexts();
    TextAssets::ResetForTests();
    PlayerStateHooks::ResetForTests();
  }

  // The local data files: `files` by key, counting the reads of each key once InstallFiles ran.
  class CountedFiles final : public ITextAssetLoader {
   public:
    explicit CountedFiles(ItemUtilsTest* test) : test_(test) {}
    // Cuts the address down to the key used by `files`: the resources root goes from the front and
    // the five characters of ".json" from the end, leaving for example
    // "Data/Item/Category/CategoryUIData".
    std::optional<std::string> LoadText(std::string_view address) override {
      if (!test_->installed) return std::nullopt;
      EXPECT_TRUE(address.starts_with(kQvResourcesRoot) && address.ends_with(".json")) << address;
      const std::string key(address.substr(kQvResourcesRoot.size(), address.size() - kQvResourcesRoot.size() - 5));
      // Counted before the lookup, so a read of a missing file counts as well; the retry check of
      // the bag menu rests on that.
      ++test_->reads[key];
      auto it = test_->files.find(key);
      if (it == test_->files.end()) return std::nullopt;
      return it->second;
    }

   private:
    ItemUtilsTest* test_;
  };

  void InstallFiles() { installed = true; }
  // The account's developer mark, as the player state tells it.
  static void Developer(const bool* developer) {
    PlayerStateHooks::Hooks hooks;
    // Captures the pointer, not the value, so a test can flip its bool later and the hook sees it.
    // The bool must live as long as the hook is in use.
    hooks.IsDeveloper = [developer] { return *developer; };
    PlayerStateHooks::Install(hooks);
  }

  bool installed = false;
  std::map<std::string, std::string> files;
  std::map<std::string, int> reads;
};

Color CodeColor(const std::string& code) { return *ColorUtils::ParseHtmlColor("#" + code); }

// ---- tier colours ----

TEST_F(ItemUtilsTest, TierColourCodes) {
  // Each pair is border and background, with the tier as index.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"cccccc", "EDEDED"}, {"2dc455", "E4FBE7"}, {"5585e5", "AFD4E8"}, {"7622c6", "DECBF4"}, {"e2991a", "F9DBAF"},
      {"f70059", "FFBBD7"}, {"00cccc", "B9EAE9"}, {"f70059", "FFFFB0"}, {"f400c6", "FFBDFA"}};
  for (std::int32_t tier = 0; tier < 9; ++tier) {
    EXPECT_EQ(ItemUtils::GetItemTierColorCode(tier), expected[static_cast<std::size_t>(tier)]) << tier;
  }
  const std::pair<std::string, std::string> fallback{"cccccc", "cccccc"};
  EXPECT_EQ(ItemUtils::GetItemTierColorCode(9), fallback);
  EXPECT_EQ(ItemUtils::GetItemTierColorCode(-1), fallback);
  EXPECT_EQ(ItemUtils::GetItemTierColorCode(-100), fallback);
  EXPECT_EQ(ItemUtils::GetNonItemColorCode(), (std::pair<std::string, std::string>{"FFFF00", "FFFFDD"}));
}

TEST_F(ItemUtilsTest, TierColoursNeedInitValues) {
  // Before InitValues a tier colour quietly comes out white, but the non-item colour throws.
  EXPECT_EQ(ItemUtils::GetItemTierColor(1), (std::pair{Color::white(), Color::white()}));
  EXPECT_THROW(ItemUtils::GetNonItemColor(), InvalidOperationError);

  ItemUtils::InitValues();
  for (std::int32_t tier = 0; tier < 9; ++tier) {
    const auto [border, background] = ItemUtils::GetItemTierColorCode(tier);
    EXPECT_EQ(ItemUtils::GetItemTierColor(tier), (std::pair{CodeColor(border), CodeColor(background)})) << tier;
  }
  const std::pair nonItem{CodeColor("FFFF00"), CodeColor("FFFFDD")};
  // As a colour, -1 is the non-item pair, although GetItemTierColorCode(-1) gives the grey
  // fallback. Tier 9 has no entry and stays white even after InitValues.
  EXPECT_EQ(ItemUtils::GetItemTierColor(-1), nonItem);
  EXPECT_EQ(ItemUtils::GetNonItemColor(), nonItem);
  EXPECT_EQ(ItemUtils::GetItemTierColor(9), (std::pair{Color::white(), Color::white()}));
  EXPECT_EQ(Color32(ItemUtils::GetItemTierColor(5).first), Color32(0xf7, 0x00, 0x59, 255));

  // The codes went through the colour cache, each with "#" (tier 7 shares tier 5's border).
  EXPECT_TRUE(ColorUtils::CachedColor("#cccccc").has_value());
  EXPECT_TRUE(ColorUtils::CachedColor("#FFFFDD").has_value());
  // Nine tiers give 18 codes, one of them a repeat, so 17; the two non-item codes make 19.
  EXPECT_EQ(ColorUtils::CachedColorCount(), 19u);
  ItemUtils::InitValues();  // every load builds the maps again from the cache
  EXPECT_EQ(ColorUtils::CachedColorCount(), 19u);
}

TEST_F(ItemUtilsTest, ItemNamesInTierColour) {
  // Without a name table the name is the id in brackets. An empty id gives empty text but keeps
  // the colour tag.
  EXPECT_EQ(ItemUtils::GetItemNameTextWithColorTier("cht10001__", 2), "<color=#5585e5>[cht10001__]</color>");
  EXPECT_EQ(ItemUtils::GetItemNameTextWithColorTier("", 2), "<color=#5585e5></color>");
  EXPECT_EQ(ItemUtils::GetItemNameTextWithColorTier("x", 42), "<color=#cccccc>[x]</color>");

  // The names come from the localization's item name table.
  const auto names = lv::test::MarkedTexts({"cht10001__", "fob00001__"}, "name of ");
  LocalizationSystem::SetTable(lv::engine::SystemLanguage::English, LocalizationType::ItemName, names);
  LocalizationSystem::SetTable(lv::engine::SystemLanguage::Thai, LocalizationType::ItemName, names);
  EXPECT_EQ(ItemUtils::GetItemNameTextWithColorTier("cht10001__", 8), "<color=#f400c6>name of cht10001__</color>");

  // These local types have nothing but the fields used, so the overload has to accept any type
  // with itemId and masterItem.tier.
  struct Master {
    std::int32_t tier = 0;
  };
  struct Prototype {
    std::string itemId;
    Master masterItem;
  };
  EXPECT_EQ(ItemUtils::GetItemNameTextWithColorTier(Prototype{"fob00001__", {4}}),
            "<color=#e2991a>name of fob00001__</color>");
}

// ---- item ids ----

TEST_F(ItemUtilsTest, ConvertToNewItemId) {
  struct Case {
    const char* id;
    const char* color;
    const char* pattern;
    const char* result;
  };
  // Only the master part of the id is kept. Colour and pattern come from the arguments, so an
  // empty one removes the old part: "shd10001_aaaaaa_p2" with bbbbbb gives "shd10001_bbbbbb_". An
  // empty id stays empty, but "_ff0000_", whose master is empty, gives "__".
  const std::vector<Case> cases = {
      {"shd10001_ff0000_", "", "", "shd10001__"},
      {"shd10001", "ff0000", "", "shd10001_ff0000_"},
      {"shd10001", "ff0000", "p1", "shd10001_ff0000_p1"},
      {"shd10001", "", "p1", "shd10001__p1"},
      {"shd10001_aaaaaa_p2", "bbbbbb", "", "shd10001_bbbbbb_"},
      {"shd10001__", "", "", "shd10001__"},
      {"", "ff0000", "p1", ""},
      {"_ff0000_", "", "", "__"},
  };
  for (const Case& c : cases) EXPECT_EQ(ItemUtils::ConvertToNewItemId(c.id, c.color, c.pattern), c.result) << c.id;
  EXPECT_EQ(ItemUtils::ConvertToNewItemId("fob00001"), "fob00001__");

  EXPECT_EQ(ItemUtils::ItemIdToMasterId("cht10001_ff0000_p"), "cht10001");
  EXPECT_EQ(ItemUtils::ItemIdToMasterId("cht10001"), "cht10001");
  EXPECT_EQ(ItemUtils::ItemIdToMasterId(""), "");
}

// Accepts a bare master id, or one with both separators and a colour that is empty or six
// lower-case hex digits. ItemId::IsCanonical differs: it refuses the bare id but takes upper-case
// hex and a pattern. The Thai digit in "shd1000๑__" does not count as a digit.
TEST_F(ItemUtilsTest, IsInItemFormat) {
  const std::vector<std::pair<const char*, bool>> cases = {
      {"shd10001", true},           {"shd10001__", true},         {"shd10001_ff00aa_", true},
      {"shd10001_000000_", true},   {"shd10001_FF00AA_", false},  {"shd10001_ff00aa_p1", false},
      {"shd1001", false},           {"shd100011", false},         {"SHD10001", false},
      {"shd10001_", false},         {"shd10001_ff00aa", false},   {"shd10001___", false},
      {"shd10001_ff00a_", false},   {"", false},                  {" shd10001", false},
      {"sh110001__", false},        {"shd1000๑__", false},
  };
  for (const auto& [id, expected] : cases) EXPECT_EQ(ItemUtils::IsInItemFormat(id), expected) << id;
}

TEST_F(ItemUtilsTest, ExtractItemIdMatchesThePrefixAsText) {
  struct Case {
    const char* prefix;
    const char* input;
    bool found;
    const char* result;
  };
  // A match is the prefix, five digits and "__", with no colour between. "cht1000__" has four
  // digits, so the search goes on to "cht20002__". With an empty prefix the digits alone are
  // found: "a12345__" gives "12345__".
  const std::vector<Case> cases = {
      {"cht", "you got cht10001__ !", true, "cht10001__"},
      {"cht", "cht1000__ and cht20002__", true, "cht20002__"},
      {"cht", "cht10001_ff0000_", false, ""},
      {"cht", "nothing", false, ""},
      {"", "a12345__", true, "12345__"},
      // The prefix is plain text, never a pattern: "." is a dot, "(" does not break the search.
      {"c.t", "cxt10001__", false, ""},
      {"c.t", "c.t10001__", true, "c.t10001__"},
      {"(", "(10001__", true, "(10001__"},
      {"[a-z]+", "abc10001__", false, ""},
      // Neither text need be UTF-8: bytes are compared as they are.
      {"\xFF", "x\xFF" "10001__", true, "\xFF" "10001__"},
      {"ch\xC3", "ch\xC3" "10001__", true, "ch\xC3" "10001__"},
      {"cht", "\xC3(cht10001__", true, "cht10001__"},
      {"เสื้อ", "ได้ เสื้อ10001__", true, "เสื้อ10001__"},
      {"cht", "cht10001_", false, ""},
  };
  for (const Case& c : cases) {
    // Starts filled, as a search without a match must also empty it.
    std::string result = "stale";
    EXPECT_EQ(ItemUtils::ExtractItemId(c.prefix, c.input, result), c.found) << c.prefix << " in " << c.input;
    EXPECT_EQ(result, c.result) << c.prefix << " in " << c.input;
  }
}

TEST_F(ItemUtilsTest, BlockIndexItemIdsAreReplacedAsAWhole) {
  EXPECT_FALSE(ItemUtils::BlockIndexItemIds().has_value());
  ItemUtils::SetBlockIndexItemIds(std::vector<std::string>{"fob00001__", "fiw00001__"});
  EXPECT_EQ(ItemUtils::BlockIndexItemIds(), (std::vector<std::string>{"fob00001__", "fiw00001__"}));
  ItemUtils::SetBlockIndexItemIds(std::nullopt);
  EXPECT_FALSE(ItemUtils::BlockIndexItemIds().has_value());
  static_assert(boost::describe::has_describe_members<ItemUtils::BlockIndexData>::value,
                "the record is described for the JSON layer");
}

// ---- menus ----

TEST_F(ItemUtilsTest, MenuFilesKeepTheirOrderAndReadNamesOrNumbers) {
  // A member may be written as a name with its case ignored, as a number, or as a number in
  // quotes: "Hat" is hat, 37 is etc and "39" is background. The order of the file is part of the
  // result, so furniture stays before avatar.
  const auto menu = ItemUtils::ParseCategoryMenu(R"({
      "furniture": {"indoor": ["table", "seat"], "outdoor": [37, "39"]},
      "avatar": {"costume": ["Hat", "upper"], "1": []},
      "4": {"consume": ["consume", "food"]}})");
  ASSERT_TRUE(menu.has_value());
  const ItemUtils::CategoryMenu expected = {
      {ItemCategory::furniture,
       {{ItemType::indoor, {ItemSubtype::table, ItemSubtype::seat}},
        {ItemType::outdoor, {ItemSubtype::etc, ItemSubtype::background}}}},
      {ItemCategory::avatar, {{ItemType::costume, {ItemSubtype::hat, ItemSubtype::upper}}, {ItemType::appearance, {}}}},
      {ItemCategory::consume, {{ItemType::consume, {ItemSubtype::consume, ItemSubtype::food}}}},
  };
  EXPECT_EQ(*menu, expected);

  // A repeated key leaves one entry with the last value, here decor. A null list counts as an
  // empty one.
  const auto rooms = ItemUtils::ParseTypeMenu(R"({"indoor": ["plant"], "indoor": ["decor"], "outdoor": null})");
  ASSERT_TRUE(rooms.has_value());
  EXPECT_EQ(*rooms, (ItemUtils::TypeMenu{{ItemType::indoor, {ItemSubtype::decor}}, {ItemType::outdoor, {}}}));

  // One bad entry rejects the whole menu, and no partial menu comes back. The texts break it at
  // different levels: the document, a category, a type or a subtype.
  for (const char* bad : {"", "not json", "[]", R"({"avatar": 3})", R"({"pet": {}})", R"({"avatar": {"nope": []}})",
                          R"({"avatar": {"costume": ["cape"]}})", R"({"avatar": {"costume": [true]}})",
                          R"({"avatar": {"costume": "hat"}})"}) {
    EXPECT_FALSE(ItemUtils::ParseCategoryMenu(bad).has_value()) << bad;
  }
  EXPECT_FALSE(ItemUtils::ParseTypeMenu("[]").has_value());
  // null is accepted for a list inside the menu but not for the whole document.
  EXPECT_FALSE(ItemUtils::ParseTypeMenu("null").has_value());
}

TEST_F(ItemUtilsTest, BagMenuIsCachedFromTheFirstSuccessfulRead) {
  EXPECT_FALSE(ItemUtils::GetCategoryUIData().has_value());  // no data files yet

  InstallFiles();
  bool developer = true;
  Developer(&developer);
  EXPECT_FALSE(ItemUtils::GetCategoryUIData().has_value());
  EXPECT_FALSE(ItemUtils::GetCategoryUIDataByCategory(ItemCategory::avatar).has_value());
  EXPECT_EQ(reads["Data/Item/Category/DevCategoryUIData"], 2);  // tried again while nothing is cached

  files["Data/Item/Category/DevCategoryUIData"] = R"({"avatar": {"costume": ["hat"]}})";
  files["Data/Item/Category/CategoryUIData"] = R"({"furniture": {"indoor": ["seat"]}})";
  const auto devMenu = ItemUtils::GetCategoryUIData();
  ASSERT_TRUE(devMenu.has_value());
  EXPECT_EQ(devMenu->front().first, ItemCategory::avatar);

  // The first file read stays for the run, whatever the account says later.
  developer = false;
  EXPECT_EQ(ItemUtils::GetCategoryUIData(), devMenu);
  EXPECT_EQ(ItemUtils::GetCategoryUIDataByCategory(ItemCategory::avatar),
            (ItemUtils::TypeMenu{{ItemType::costume, {ItemSubtype::hat}}}));
  // The cached developer menu answers here, and it has no furniture; CategoryUIData, which has, is
  // not opened.
  EXPECT_FALSE(ItemUtils::GetCategoryUIDataByCategory(ItemCategory::furniture).has_value());
  // Two failed reads and the one that succeeded; the calls after it use the cache.
  EXPECT_EQ(reads["Data/Item/Category/DevCategoryUIData"], 3);
  EXPECT_EQ(reads["Data/Item/Category/CategoryUIData"], 0);
}

// With no developer hook installed the player's file is used. The room editor and appearance menus
// have no cache, so each call reads the file and sees a change to it at once.
TEST_F(ItemUtilsTest, PlayerBagMenuAndMenusReadOnEveryCall) {
  InstallFiles();
  files["Data/Item/Category/CategoryUIData"] = R"({"furniture": {"indoor": ["seat"]}})";
  files["Data/Item/Category/RoomEditorUIData"] = R"({"indoor": ["table", "seat"]})";
  files["Data/Item/Category/AppearanceUIData"] = R"({"avatar": {"appearance": ["hair", "eyes"]}})";

  EXPECT_EQ(ItemUtils::GetCategoryUIDataByCategory(ItemCategory::furniture),
            (ItemUtils::TypeMenu{{ItemType::indoor, {ItemSubtype::seat}}}));
  EXPECT_EQ(reads["Data/Item/Category/DevCategoryUIData"], 0);

  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(ItemUtils::GetFurnitureUIDataByCategory(),
              (ItemUtils::TypeMenu{{ItemType::indoor, {ItemSubtype::table, ItemSubtype::seat}}}));
    const auto appearance = ItemUtils::GetAppearanceUIDataByCategory();
    ASSERT_TRUE(appearance.has_value());
    EXPECT_EQ(appearance->front().second.front().second, (Subtypes{ItemSubtype::hair, ItemSubtype::eyes}));
  }
  EXPECT_EQ(reads["Data/Item/Category/RoomEditorUIData"], 2);
  EXPECT_EQ(reads["Data/Item/Category/AppearanceUIData"], 2);

  // After two good reads a broken file still gives nullopt: no earlier menu is kept to fall back
  // on.
  files["Data/Item/Category/RoomEditorUIData"] = "{broken";
  EXPECT_FALSE(ItemUtils::GetFurnitureUIDataByCategory().has_value());
}


TEST_F(ItemUtilsTest, CommunityMenuReadsTheRenamedFriendEntriesInFileOrder) {
  InstallFiles();
  using Cat = CommunityCategory;
  using Sub = CommunitySubtype;
  EXPECT_FALSE(ItemUtils::GetCommunityUIData().has_value()) << "no file";

  // "friend" is a C++ keyword, so the enumerators are named friend_ while the file keeps the plain
  // word. 7 is search, "2" is social, and null gives an empty list.
  files["Data/Item/Category/CommunityUIData"] =
      R"({"add_friend": ["personality", 7], "friend": ["request", "friend"], "2": null})";
  EXPECT_EQ(ItemUtils::GetCommunityUIData(),
            (ItemUtils::CommunityMenu{{Cat::add_friend, {Sub::personality, Sub::search}},
                                      {Cat::friend_, {Sub::request, Sub::friend_}},
                                      {Cat::social, {}}}));

  // Each text replaces a file that has already been read well once, so nullopt shows that this
  // menu is read again on each call and fails as a whole.
  for (const char* broken : {R"({"friend": ["no-such-tab"]})", R"({"nowhere": []})", R"({"friend": "friend"})",
                             R"(["friend"])", "{broken"}) {
    files["Data/Item/Category/CommunityUIData"] = broken;
    EXPECT_FALSE(ItemUtils::GetCommunityUIData().has_value()) << broken;
  }
}

}  // namespace
}  // namespace Lumaville
