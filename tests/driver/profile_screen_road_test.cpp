// The own profile as a player meets it in the running client: the HUD's player card opens it, the
// figure stands alone in its frame, an empty collection slot draws nothing in its frame, each field
// reads its caption and its value, the store button beside
// the moon shows its picture, the visit's menu opens beneath its button only when tapped, and the
// header's close button goes back to the HUD.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <boost/json.hpp>

#include "app/hud/ui_main_game.hpp"
#include "app/main_scene/main_game_controller.hpp"
#include "app/road_fixture.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "services/content/assets.hpp"
#include "services/content/content_system.hpp"
#include "social/profile/user_profile_scene.hpp"
#include "support/game/screen_layout_check.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/node_data.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville::profile_screen_road_test {
namespace {

class ProfileScreenRoadTest : public test::ClientRunFixture {
 protected:
  static Profile::UserProfileScene* ShownProfile() {
    SceneNavigator* navigator = SceneNavigator::Instance();
    if (navigator->IsStackEmpty() || navigator->GetCurrentNode().node != Node::UserProfile) return nullptr;
    return dynamic_cast<Profile::UserProfileScene*>(navigator->GetCurrentNode().navigationScene);
  }

  static const lv::engine::ui::Text* TextAt(const lv::engine::Transform* root, const char* path) {
    const lv::engine::Transform* found = root->Find(path);
    return found != nullptr ? found->gameObject()->GetComponent<lv::engine::ui::Text>() : nullptr;
  }
};

// Whether the content's icon table ("SpriteIcons") draws a glyph for the sprite.
bool DrawsAGlyph(const std::string& sprite) {
  namespace content = lv::services::content;
  content::ContentSystem* system = content::ContentSystem::Current();
  if (system == nullptr || sprite.empty()) return false;
  content::AssetHandle<content::DataAsset> handle = system->LoadAsset<content::DataAsset>("SpriteIcons");
  const std::shared_ptr<const content::DataAsset> data = handle.WaitForCompletion();
  system->Release(handle);
  const boost::json::value* icons = data ? data->value().if_contains("Icons") : nullptr;
  const boost::json::value* entry =
      icons != nullptr && icons->is_object() ? icons->get_object().if_contains(sprite) : nullptr;
  const boost::json::value* glyph =
      entry != nullptr && entry->is_object() ? entry->get_object().if_contains("glyph") : nullptr;
  return glyph != nullptr && glyph->is_string() && !glyph->get_string().empty();
}

bool Holds(const test::ScreenRect& outer, const test::ScreenRect& inner) {
  constexpr float kSlack = 1;
  return inner.left >= outer.left - kSlack && inner.right <= outer.right + kSlack &&
         inner.bottom >= outer.bottom - kSlack && inner.top <= outer.top + kSlack;
}

TEST_F(ProfileScreenRoadTest, ThePlayerCardOpensTheOwnProfileWhoseCloseButtonGoesBackToTheHud) {
  Start();
  ASSERT_TRUE(RunRoad()) << Lines();
  ASSERT_EQ(MainGameController::StartupOutcome(), true) << Lines();
  UiMainGame* hud = UiMainGame::Current();
  ASSERT_NE(hud, nullptr);
  lv::engine::ui::Button* card = hud->CharacterInfo().openUserProfilePanelButton.Get();
  ASSERT_NE(card, nullptr);
  card->onClick.Invoke();
  Profile::UserProfileScene* profile = nullptr;
  ASSERT_TRUE(Frames(
      [&profile] {
        profile = ShownProfile();
        return profile != nullptr && profile->IsInitialized() && !NavigatorState::IsAlphaOverlayShown();
      },
      3000))
      << Lines();
  Frames([] { return false; }, 30);
  const lv::engine::Transform* panel = profile->mainPanel->transform();

  // The figure is drawn inside its frame.
  const lv::engine::Transform* frame = panel->Find("FrameAvatar");
  ASSERT_NE(frame, nullptr);
  const auto* figure = profile->gameObject()->GetComponentInChildren<lv::engine::skeleton::SkeletonGraphic>();
  ASSERT_NE(figure, nullptr) << "the profile shows the player's figure";
  const test::ScreenRect frameBox = test::ScreenBox(dynamic_cast<const lv::engine::RectTransform*>(frame));
  const test::ScreenRect figureBox = test::ScreenBox(figure->rectTransform());
  EXPECT_TRUE(Holds(frameBox, figureBox))
      << "figure " << figureBox.left << "," << figureBox.bottom << " to " << figureBox.right << "," << figureBox.top
      << " in the frame " << frameBox.left << "," << frameBox.bottom << " to " << frameBox.right << "," << frameBox.top;
  EXPECT_GT(figureBox.Height(), frameBox.Height() * 0.8f) << "the figure is sized to its frame";
  // It stands there alone: no posed picture of the avatar beside it.
  const lv::engine::Transform* pose = panel->Find("Avatar/AvatarImage");
  ASSERT_NE(pose, nullptr);
  const auto* posePicture = pose->gameObject()->GetComponent<lv::engine::ui::RawImage>();
  ASSERT_NE(posePicture, nullptr);
  EXPECT_FALSE(posePicture->enabled() && posePicture->hasTexture()) << "the avatar stands twice in its frame";

  // An empty collection slot is its frame with nothing drawn in it.
  int emptySlots = 0;
  for (const char* row : {"FavoriteItems", "TrophyItems", "CloseFriends", "DonateItems"}) {
    SCOPED_TRACE(row);
    const lv::engine::Transform* holder = panel->Find(row);
    ASSERT_NE(holder, nullptr);
    for (const lv::engine::Transform* slot : holder->children()) {
      const lv::engine::Transform* empty = slot->Find("Empty");
      if (empty == nullptr || !empty->gameObject()->activeInHierarchy()) continue;
      const auto* picture = empty->gameObject()->GetComponent<lv::engine::ui::Image>();
      if (picture == nullptr || !picture->enabled()) continue;
      ++emptySlots;
      EXPECT_FALSE(DrawsAGlyph(picture->sprite())) << slot->gameObject()->name() << " shows " << picture->sprite();
    }
  }
  EXPECT_GT(emptySlots, 0) << "a new player's collections are empty";

  // Each field reads what it is and what the player chose.
  for (const char* field : {"Career", "PersonalityType", "Status", "SexualOrientation", "DateBirth", "BloodType"}) {
    SCOPED_TRACE(field);
    const lv::engine::Transform* at = panel->Find(field);
    ASSERT_NE(at, nullptr);
    const lv::engine::ui::Text* caption = TextAt(at, "Caption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), LocalizationSystem::GetProfileLocalized(std::string(field) + "_Profile"));
    const lv::engine::ui::Text* value = TextAt(at, "Label");
    ASSERT_NE(value, nullptr);
    EXPECT_FALSE(value->text().empty());
  }

  // The store button beside the moon shows its picture.
  const lv::engine::Transform* store = panel->Find("Moon/Store");
  ASSERT_NE(store, nullptr);
  const auto* storePicture = store->gameObject()->GetComponent<lv::engine::ui::Image>();
  ASSERT_NE(storePicture, nullptr);
  EXPECT_TRUE(storePicture->hasSprite());

  // The visit's menu is out of sight until its button is tapped, then hangs beneath it with its
  // entry, on the screen; a second tap puts it away.
  const lv::engine::Transform* visit = panel->Find("Travel");
  ASSERT_NE(visit, nullptr);
  const lv::engine::Transform* menu = visit->Find("Menu");
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->gameObject()->activeSelf());
  auto* visitButton = visit->gameObject()->GetComponent<lv::engine::ui::Button>();
  ASSERT_NE(visitButton, nullptr);
  visitButton->onClick.Invoke();
  Frames([] { return false; }, 30);
  EXPECT_TRUE(menu->gameObject()->activeSelf());
  ASSERT_GE(menu->childCount(), 1) << "the own room's entry";
  const test::ScreenRect visitBox = test::ScreenBox(dynamic_cast<const lv::engine::RectTransform*>(visit));
  const test::ScreenRect entryBox = test::ScreenBox(dynamic_cast<const lv::engine::RectTransform*>(menu->GetChild(0)));
  EXPECT_LE(entryBox.top, visitBox.bottom + 1) << "beneath the button";
  EXPECT_GE(entryBox.bottom, 0.0f) << "on the screen";
  const lv::engine::ui::Text* entryWords = TextAt(menu->GetChild(0), "Value");
  ASSERT_NE(entryWords, nullptr);
  EXPECT_EQ(entryWords->text(), LocalizationSystem::GetText("my_room"));
  visitButton->onClick.Invoke();
  Frames([] { return false; }, 30);
  EXPECT_FALSE(menu->gameObject()->activeSelf());

  // The header's close button goes back to the HUD.
  ASSERT_NE(profile->closeButton, nullptr);
  profile->closeButton->onClick.Invoke();
  EXPECT_TRUE(Frames(
      [] {
        SceneNavigator* navigator = SceneNavigator::Instance();
        return navigator->IsStackEmpty() || navigator->GetCurrentNode().node == Node::MainGame;
      },
      600))
      << "the profile did not close";
}

}  // namespace
}  // namespace Lumaville::profile_screen_road_test
