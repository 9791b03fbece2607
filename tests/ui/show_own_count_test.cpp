// The owned count a shop shows beside the chosen item: the amount with its words, in English with
// the plural only above one, in Thai never, and an empty label for an item not owned.
#include "ui/items/show_own_count.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/item_instance.hpp"
#include "engine/clock.hpp"
#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "engine/scene_manager.hpp"
#include "engine/system_language.hpp"
#include "engine/ui/text.hpp"
#include "ui/localization_fixture.hpp"
#include "player/player_data.hpp"

namespace Lumaville {
namespace {

using lv::engine::SystemLanguage;

// Feeds owned items of different amounts to the count label and compares the text it writes. The
// words come from two small language tables set by the fixture, and the label fills them in
// according to the current language and the loaded state of the player. The engine parts the label
// needs are members, so they live as long as each test.
class ShowOwnCountTest : public test::LocalizationFixture {
 protected:
  ShowOwnCountTest() {
    // The table holds only the singular, so the s in pieces is added by the code and not looked
    // up.
    LocalizationSystem::SetTable(SystemLanguage::English, {{"own", "Own"}, {"piece", "piece"}});
    LocalizationSystem::SetTable(SystemLanguage::Thai, {{"own", "มี"}, {"piece", "ชิ้น"}});
    PlayerData::IsInitialized = true;
  }
  // The flag is static and would outlive the test, so it is put back for the tests that follow.
  ~ShowOwnCountTest() override { PlayerData::IsInitialized = false; }

  static std::shared_ptr<const ItemInstance> Held(int amount) {
    auto owned = std::make_shared<ItemInstance>("con00001__");
    owned->amount = amount;
    return owned;
  }

  std::shared_ptr<lv::engine::VirtualClock> clock = std::make_shared<lv::engine::VirtualClock>();
  lv::engine::PlayerLoop loop{clock};
  lv::engine::SceneManager scenes{loop};
};

TEST_F(ShowOwnCountTest, TheLabelSaysHowManyPiecesThePlayerOwnsInTheStoredLanguage) {
  auto* label = lv::engine::GameObject::Create("Own")->AddComponent<ShowOwnCount>();
  label->ownCountText = lv::engine::GameObject::Create("Text")->AddComponent<lv::engine::ui::Text>();
  struct Case {
    SystemLanguage language;
    std::shared_ptr<const ItemInstance> instance;
    std::string text;
  };
  const std::vector<Case> cases = {
      {SystemLanguage::English, Held(1), "Own 1 piece"},
      {SystemLanguage::English, Held(3), "Own 3 pieces"},
      {SystemLanguage::Thai, Held(3), "มี 3 ชิ้น"},
      {SystemLanguage::English, nullptr, ""},
  };
  for (const Case& c : cases) {
    // The stored language and the system language change together, before the label is asked.
    stored = c.language;
    LocalizationSystem::SetSystemLanguage(c.language);
    label->ShowOwnItemCountByItemInstance(c.instance);
    EXPECT_EQ(label->ownCountText->text(), c.text);
  }
  // The item passed below has an amount of 2, so the empty text comes from the flag alone.
  PlayerData::IsInitialized = false;
  label->ShowOwnItemCountByItemInstance(Held(2));
  EXPECT_EQ(label->ownCountText->text(), "") << "a player not loaded yet owns nothing shown";
}

}  // namespace
}  // namespace Lumaville
