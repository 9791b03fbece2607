// The icon of each reward kind through the sprite loaders, and the reward notice of an item
// reward: its text, its notification icon, the mailbox note, and the rewards it skips.
#include "content/reward_view.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "support/game/content_parts_fixture.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"
#include "localization/localization_system.hpp"

namespace {

using Lumaville::BaseReward;
using Lumaville::CategoryData;
using Lumaville::GameDatabase;
using Lumaville::ItemDataContainer;
using Lumaville::NavigatorState;
using Lumaville::SceneNavigator;
using Lumaville::SpriteLoader;

// Notices, item data and texts all live in static or singleton state, so the fixture fills them
// for each test and clears the navigator and the item data afterwards. ShowRewardNotification
// returns nothing; its effect is read back from NavigatorState::Notices().
class RewardViewTest : public lv::test::ContentPartsFixture {
 protected:
  void SetUp() override {
    BringUpCatalog();
    SceneNavigator::ResetForTests();
    ItemDataContainer& items = GameDatabase::Instance().ItemDataContainer();
    // The category ties the item to the hat subtype, and so to the atlas its icon comes from. The
    // item's categoryId below has to match this key.
    items.SetCategory("cht", CategoryData(Lumaville::ItemCategory::avatar, Lumaville::ItemType::costume,
                                          Lumaville::ItemSubtype::hat));
    ItemDataContainer::ItemDataMap map;
    Lumaville::RawItemData hat;
    hat.itemId = "cht00001__";
    hat.masterItem.categoryId = "cht";
    hat.masterItem.tier = 3;
    map.Set(hat.itemId, hat);
    ASSERT_TRUE(items.ReadItemDataStorageData(std::move(map)));
    // The mailbox text brings its own leading space, since it is appended straight after the
    // amount: "x 2" becomes "x 2 (mailbox)".
    Lumaville::LocalizationSystem::Table texts = {{"in_mailbox", " (mailbox)"}};
    Lumaville::LocalizationSystem::Table names = {{"cht00001__", "Straw hat"}};
    // Both languages get the same tables, so the expected text is the same whichever of the two is
    // current.
    for (auto language : {lv::engine::SystemLanguage::Thai, lv::engine::SystemLanguage::English}) {
      Lumaville::LocalizationSystem::SetTable(language, texts);
      Lumaville::LocalizationSystem::SetTable(language, Lumaville::LocalizationType::ItemName, names);
    }
  }
  void TearDown() override {
    SceneNavigator::ResetForTests();
    // Reading an empty map takes the test's item out of the shared database again.
    GameDatabase::Instance().ItemDataContainer().ReadItemDataStorageData(ItemDataContainer::ItemDataMap());
    ContentPartsFixture::TearDown();
  }
};

TEST_F(RewardViewTest, TheIconOfEachKind) {
  struct Case {
    std::string key;
    std::string sprite;  // empty: none
  };
  // The shipped content has the item, currency, experience and VIP icons; the frame, effect and
  // event atlases are not in it, so those kinds find no sprite.
  const std::vector<Case> cases = {
      {"cht00001__", "cht00001__"},
      {"currency02", "icon_cur_currency02"},
      {"currency01", "icon_cur_currency01"},
      {"base", "icon_cur_exp"},
      {"job-lv-micro", "icon_cur_jobexp"},
      {"vip", "icon_vip"},
      {"frame_spring", ""},
      {"skill00012", ""},
      {"sectionevent00044", ""},
      {"fame", ""},
      {"key_q_1", ""},
      {"event_newyear25_01", ""},
      {"cht00009__", ""},
  };
  for (const Case& c : cases) {
    // The type string is the same in every row, which shows that the icon depends on the key
    // alone.
    const auto icon = Lumaville::GetRewardIcon(BaseReward{"any", c.key, 1});
    if (c.sprite.empty()) {
      EXPECT_EQ(icon, nullptr) << c.key;
    } else {
      // Has to be an ASSERT, because the next line dereferences the icon.
      ASSERT_NE(icon, nullptr) << c.key;
      EXPECT_EQ(icon->name(), c.sprite) << c.key;
    }
  }
}

TEST_F(RewardViewTest, AnItemRewardShowsItsNotice) {
  BaseReward reward{"item", "cht00001__", 2};
  Lumaville::ShowRewardNotification(reward);
  // The same reward is shown again with only the mail flag changed, so the two notices differ in
  // the mailbox suffix and nothing else.
  reward.SetItemSendToMail(true);
  Lumaville::ShowRewardNotification(reward);
  ASSERT_EQ(NavigatorState::Notices().size(), 2u);
  // Refers into the notice list itself, so it is read before further rewards are shown below,
  // which may add to the list.
  const auto& bag = NavigatorState::Notices()[0];
  EXPECT_EQ(bag.text, "<color=#7622c6>Straw hat</color> x 2");
  EXPECT_TRUE(bag.isReward);
  ASSERT_NE(bag.sprite, nullptr);
  EXPECT_EQ(bag.sprite->name(), "cht00001__");
  // Two notices were shown but one sprite is cached: the second took the handle already held for
  // that address.
  EXPECT_EQ(Lumaville::CacheSpriteFromAtlas::Count(Lumaville::CacheSpriteFromAtlas::LoadSpriteType::Notification), 1u)
      << "the icon is a notification sprite";
  EXPECT_EQ(NavigatorState::Notices()[1].text, "<color=#7622c6>Straw hat</color> x 2 (mailbox)");

  // Negative amounts, unknown items and keys that are not items show nothing.
  Lumaville::ShowRewardNotification(BaseReward{"item", "cht00001__", -1});
  Lumaville::ShowRewardNotification(BaseReward{"item", "cht00009__", 1});
  Lumaville::ShowRewardNotification(BaseReward{"currency", "currency01", 100});
  EXPECT_EQ(NavigatorState::Notices().size(), 2u);
  Lumaville::ShowRewardNotification(BaseReward{"item", "cht00001__", 0});
  EXPECT_EQ(NavigatorState::Notices().size(), 3u);
}

}  // namespace
