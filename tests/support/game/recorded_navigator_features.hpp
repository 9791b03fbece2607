#pragma once
// RecordedNavigatorFeatures: the navigator's features stood in for while it lives (installed on
// construction, the defaults restored on destruction): the item details asked for and the HUD's
// openings are recorded, and the main-scene questions answer as the test sets them. Everything
// else keeps the navigator's defaults; a test that needs more derives from it.
#include <string>
#include <vector>

#include "ui/navigation/navigator_features.hpp"

namespace lv::test {

class RecordedNavigatorFeatures : public Lumaville::NavigatorFeatures {
 public:
  RecordedNavigatorFeatures() { Install(this); }
  ~RecordedNavigatorFeatures() override {
    if (&Current() == this) Install(nullptr);
  }

  void ShowItemDetailPopup(const std::string& itemId) const override { itemDetails.push_back(itemId); }
  void OpenMainGameUi() const override { ++mainGameUiOpened; }
  bool MainGameControllerExists() const override { return mainGameControllerExists; }
  bool MainGameInitialized() const override { return mainGameInitialized; }

  mutable std::vector<std::string> itemDetails;
  mutable int mainGameUiOpened = 0;
  bool mainGameControllerExists = false;
  bool mainGameInitialized = false;
};

}  // namespace lv::test
