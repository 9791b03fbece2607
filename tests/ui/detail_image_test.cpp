// The world's hair gacha on its detail page: the icons its atlas holds, by purchase currency and
// then item id (both descending), the rewards without a sprite (a badge, a currency) left out, and
// the icons back in their pool when the popup hides.
#include "ui/widgets/detail_image.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/in_game_color_const.hpp"
#include "core/pooling.hpp"
#include "data/gacha_data_container.hpp"
#include "data/game_database.hpp"
#include "items_fixture.hpp"
#include "ui/navigation/navigator_canvas.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/popups/ui_detail_image_popup.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {
namespace {

class DetailImageTest : public test::ItemsFixture {
 protected:
  // The canvas template and the gacha data are in place before a test body runs, because
  // ShowDetailPopup is called there with no further set-up than the colours.
  DetailImageTest() {
    RegisterNavigatorCanvasTemplate();
    Download("g_GachaDetail");
    Deliver(GameDatabase::Instance().GachaDataContainer(), GachaDataContainer::StorageKey);
  }
  // Colours and gachas sit in shared instances that outlive the fixture, so they are reset here,
  // the gachas by reading an empty map. Otherwise the next test would start with this one's data.
  ~DetailImageTest() override {
    InGameColor::InGameColorConst::ResetForTests();
    GameDatabase::Instance().GachaDataContainer().ReadGachasStorageData(GachaDataContainer::GachaMap());
  }
};

TEST_F(DetailImageTest, AHairGachaPageShowsTheBoxsIconsFromItsAtlas) {
  auto colours = InGameColor::InGameColorConst::LoadData();
  ASSERT_TRUE(WaitTask(colours));
  SceneNavigator::ShowDetailPopup(DetailImageType::gachaHairBoyB1, "gacha_hair01", nullptr);
  UiDetailImagePopup& popup = *SceneNavigator::Instance()->GetNavigatorCanvas()->detailImagePopup;
  // IsShowing alone is not enough: the two overlays must be gone as well before the page's content
  // is checked.
  ASSERT_TRUE(TickUntil([&popup] {
    return popup.IsShowing() && !NavigatorState::IsClearOverlayShown() && !NavigatorState::IsAlphaOverlayShown();
  }));
  // An ASSERT, since front() on an empty vector is undefined.
  ASSERT_EQ(popup.detailImages.size(), 1u);
  DetailImage& page = *popup.detailImages.front();
  std::vector<std::string> icons;
  for (const auto& icon : page.itemImageNodes) icons.push_back(icon->sprite());
  // Comparing the whole vector checks order and absence together: an extra icon for the badge or
  // the currency would fail it too.
  EXPECT_EQ(icons, (std::vector<std::string>{"gachaHairBoyB1[cht20002_ff6699_]", "gachaHairBoyB1[cht10001__]"}));
  // Read before the hide, which empties the page's nodes and drops its pinned asset. The prefab's
  // object name is the pool's key.
  const std::string pool = page.imagePrefab->gameObject()->name();
  SceneNavigator::HideDetailImagePopup();
  EXPECT_TRUE(page.itemImageNodes.empty());
  EXPECT_FALSE(page.itemImagePinAsset.has_value());
  EXPECT_EQ(Pooling::Instance()->IdleCount(pool), 2) << "the icons went back to their pool";
}

TEST_F(DetailImageTest, AMachinesPicturePagesShowNoIconGridEvenOnAPageAGridUsedBefore) {
  auto colours = InGameColor::InGameColorConst::LoadData();
  ASSERT_TRUE(WaitTask(colours));
  UiDetailImagePopup& popup = *SceneNavigator::Instance()->GetNavigatorCanvas()->detailImagePopup;
  const auto settled = [&popup] {
    return popup.IsShowing() && !NavigatorState::IsClearOverlayShown() && !NavigatorState::IsAlphaOverlayShown();
  };
  SceneNavigator::ShowDetailPopup(DetailImageType::gachaHairBoyB1, "gacha_hair01", nullptr);
  ASSERT_TRUE(TickUntil(settled));
  ASSERT_EQ(popup.detailImages.size(), 1u);
  EXPECT_TRUE(popup.detailImages.front()->scrollRect->gameObject()->activeSelf()) << "the grid page shows its icons";
  // Hiding in between lets the second popup start from a page whose scroll view was last switched
  // on; a grid left active would fail the loop below.
  SceneNavigator::HideDetailImagePopup();
  SceneNavigator::ShowDetailPopup(DetailImageType::gacha59moon, "", nullptr);
  ASSERT_TRUE(TickUntil(settled));
  ASSERT_EQ(popup.detailImages.size(), 3u) << "the machine's three pictures";
  // The loop covers the three pages because the reused one may stand at any place among them.
  for (const auto& page : popup.detailImages) {
    EXPECT_TRUE(page->fullImage->gameObject()->activeSelf());
    EXPECT_FALSE(page->scrollRect->gameObject()->activeSelf()) << page->fullImage->sprite();
  }
}

}  // namespace
}  // namespace Lumaville
