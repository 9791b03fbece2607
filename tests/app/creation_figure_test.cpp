// The character-creation screen as the client opens it, over the world's content: when the player
// is first asked, the preview shows its figure at its size, standing on the character's place, in
// every part of the default look (skin, hair, face, clothes), and it is not asked while the look is
// still being built.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "driver/client_road.hpp"
#include "driver/client_text_view.hpp"
#include "app/main_scene/main_game_controller.hpp"
#include "avatar/creation/create_character_panel.hpp"
#include "avatar/ui/avatar_ui_manager.hpp"
#include "engine/object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/skeleton/attachment.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "engine/transform.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "road_fixture.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville::creation_figure_test {
namespace {

using CreateCharacter::CreateCharacterPanel;

// What the preview showed when the gender was asked.
struct Seen {
  bool asked = false;
  bool overlayShown = false;
  bool hasFigure = false;
  lv::engine::Vector2 size;
  lv::engine::Vector2 pivot;
  // The slots with a part drawn, and those whose part has a picture of its item.
  std::vector<std::string> partSlots;
  std::vector<std::string> picturedSlots;
  // The gender button's words, and the empty name field's placeholder and frame.
  std::string genderLabel;
  std::string placeholder;
  bool placeholderShown = false;
  bool nameFramed = false;
};

bool Holds(const std::vector<std::string>& slots, const std::string& slot) {
  return std::find(slots.begin(), slots.end(), slot) != slots.end();
}

Seen LookAtThePreview() {
  Seen seen;
  seen.asked = true;
  seen.overlayShown = NavigatorState::IsAlphaOverlayShown();
  const auto* creation = lv::engine::Object::FindObjectOfType<CreateCharacterPanel>();
  if (creation != nullptr) {
    if (const lv::engine::ui::Text* label = creation->createCharacterGender.genderLabel.Get())
      seen.genderLabel = label->text();
    if (const lv::engine::ui::InputField* field =
            creation->createCharacterSave.characterNameInput.nameInputText.Get()) {
      if (const auto* hint = dynamic_cast<const lv::engine::ui::Text*>(field->placeholder())) {
        seen.placeholder = hint->text();
        seen.placeholderShown = hint->enabled() && field->text().empty();
      }
      const lv::engine::Transform* frame = field->transform()->parent()->Find("NameFrame");
      seen.nameFramed = frame != nullptr && frame->gameObject()->activeInHierarchy();
    }
  }
  const auto* avatar = creation ? creation->previewAvatar.avatarUiManager.Get() : nullptr;
  const lv::engine::skeleton::SkeletonGraphic* figure = avatar ? avatar->SkeletonGraphic() : nullptr;
  if (figure == nullptr) return seen;
  seen.hasFigure = true;
  seen.size = {figure->rectTransform()->rect().width, figure->rectTransform()->rect().height};
  seen.pivot = figure->rectTransform()->pivot();
  if (const lv::engine::skeleton::Skeleton* skeleton = figure->skeleton()) {
    for (const lv::engine::skeleton::Slot& slot : skeleton->slots()) {
      const auto* part = dynamic_cast<const lv::engine::skeleton::RenderableAttachment*>(slot.attachment.get());
      if (part == nullptr) continue;
      seen.partSlots.push_back(slot.name());
      if (part->region && part->region->texture) seen.picturedSlots.push_back(slot.name());
    }
  }
  return seen;
}

class CreationFigureTest : public test::ClientRunFixture {};

TEST_F(CreationFigureTest, ThePreviewShowsTheWholeLookAtItsSizeBeforeThePlayerIsAsked) {
  Seen seen;
  reader = ScriptReader([this, &seen](std::string& line) {
    line.clear();
    if (!seen.asked && !lines.empty() && lines.back().rfind("Character gender:", 0) == 0) seen = LookAtThePreview();
    return !PrintedStart("Start-up complete: ");
  });
  Start();
  ASSERT_TRUE(RunRoad()) << Lines();
  ASSERT_TRUE(seen.asked) << Lines();
  EXPECT_FALSE(seen.overlayShown) << "the look was still being built";
  ASSERT_TRUE(seen.hasFigure) << "the preview found no character";
  EXPECT_FLOAT_EQ(seen.size.x, CreateCharacterPanel::kFigureSize.x);
  EXPECT_FLOAT_EQ(seen.size.y, CreateCharacterPanel::kFigureSize.y);
  EXPECT_EQ(seen.pivot, (lv::engine::Vector2{0.5f, 0})) << "the figure stands on its place";
  EXPECT_EQ(seen.genderLabel, LocalizationSystem::GetText("male")) << "the gender's name in the player's language";
  EXPECT_EQ(seen.placeholder, LocalizationSystem::GetText("create_character_name_placeholder"));
  EXPECT_TRUE(seen.placeholderShown) << "the empty field shows what to type";
  EXPECT_TRUE(seen.nameFramed) << "the field stands in its frame";
  // The skin is the body's own shapes in the skin's colour; hair, face and clothes are the items'.
  for (const char* slot : {"skn_head", "skn_body_upper", "skn_hand_r"}) EXPECT_TRUE(Holds(seen.partSlots, slot)) << slot;
  for (const char* slot : {"app_hair_01", "app_eyes_r", "app_mouth", "cos_shirt_upper", "cos_lower", "cos_shoes_r"}) {
    EXPECT_TRUE(Holds(seen.picturedSlots, slot)) << slot;
  }
}

}  // namespace
}  // namespace Lumaville::creation_figure_test
