// The alert popup's price line shows the currency's icon from the world's content; a currency the
// content has no icon for leaves the icon empty and the popup shows on.
#include <gtest/gtest.h>

#include "content/sprite_loader.hpp"
#include "engine/ui/canvas.hpp"
#include "support/game/content_parts_fixture.hpp"
#include "support/log_capture.hpp"
#include "ui/popups/ui_alert_popup.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {
namespace {

class AlertPriceIconTest : public lv::test::ContentPartsFixture {
 protected:
  void SetUp() override {
    BringUpCatalog();
    NavigatorState::ResetForTests();
    auto* go = lv::engine::GameObject::Create("Canvas");
    go->AddComponent<lv::engine::RectTransform>();
    go->AddComponent<lv::engine::ui::Canvas>();
    alert.Build(go->transform());
    alert.Init();
  }
  void TearDown() override {
    NavigatorState::ResetForTests();
    SpriteLoader::Release();
    ContentPartsFixture::TearDown();
  }

  UIAlertPopup alert;
};

TEST_F(AlertPriceIconTest, ThePriceLineShowsTheCurrencysIconFromTheContent) {
  UIAlertPopupData data;
  data.message = "Buy the hat?";
  data.chargeText = "Price ";
  data.chargeValue = 250;
  for (const char* currency : {"currency01", "currency02"}) {
    SCOPED_TRACE(currency);
    data.chargeIcon = currency;
    alert.SetData(data);
    EXPECT_TRUE(alert.currencyIcon->enabled());
    EXPECT_NE(alert.currencyIcon->sprite().find(std::string("icon_cur_") + currency), std::string::npos)
        << alert.currencyIcon->sprite();
  }
  lv::test::LogCapture log;
  data.chargeIcon = "gold";
  alert.SetData(data);
  EXPECT_TRUE(alert.IsShowing());
  EXPECT_EQ(alert.currencyIcon->sprite(), "");
  EXPECT_EQ(alert.priceText->text(), "250<color=#3799B2>)</color>");
}

}  // namespace
}  // namespace Lumaville
