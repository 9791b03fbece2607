#pragma once
// Where an arcade game's shared screens stand on the 1920 x 1080 canvas: the information bar along
// the top edge (the ticket at the left, the total score at the right beside the play's close
// button), the introduction's card in the middle (how to play, with the leave and start buttons
// under it), the play's own readings in a row along the top, the result's card in the middle
// (its title, the score, the close cross and the play-again button) and the ticket question's card
// over everything. What a game adds to its play panel beside them flows in rows between the top
// band and the bottom edge. Main thread.
#include <string_view>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/widgets_fwd.hpp"

namespace Lumaville {

class ArcadeExternalUIManager;

// Shows its parts only while the introduction is open: the how-to-play lines belong to the
// introduction's card, not to the play field.
class ArcadeIntroductionOnly final : public lv::engine::Cloneable<ArcadeIntroductionOnly> {
 public:
  lv::engine::Ref<lv::engine::GameObject> introduction;
  std::vector<lv::engine::Ref<lv::engine::GameObject>> parts;

  void LateUpdate() override;
};

// Keeps the buttons of a row at their places while both show, and a lone one in the row's middle
// (the ticket question's OK without its Cancel).
class ArcadeButtonPair final : public lv::engine::Cloneable<ArcadeButtonPair> {
 public:
  lv::engine::Ref<lv::engine::ui::Button> left;
  lv::engine::Ref<lv::engine::ui::Button> right;
  float apart = 0;  // each button's distance from the middle while both show

  void LateUpdate() override;
};

// Places the shared panels' widgets of a game's scene, once they stand on their canvas.
void LayOutArcadePanels(ArcadeExternalUIManager& panels);

// The pieces a game's own play widgets are laid out with, on the same canvas.
namespace arcade_layout {

// Where the band under the information bar starts (from the top edge), which a game's own
// indicators share with the readings.
inline constexpr float kBandTop = -128;
inline constexpr lv::engine::Color kPlateColor{0.1f, 0.12f, 0.2f, 0.72f};

// Places a text at `anchor` of its parent (see setting_page::Place) in `fontSize`.
void PlaceText(lv::engine::ui::Text* text, lv::engine::Vector2 anchor, lv::engine::Vector2 offset,
               lv::engine::Vector2 size, float fontSize, lv::engine::ui::TextAnchor alignment);
// A caption of `key`'s text (the default table) under `parent`, placed as PlaceText does.
lv::engine::ui::Text* Caption(lv::engine::GameObject* parent, std::string_view key, lv::engine::Vector2 anchor,
                              lv::engine::Vector2 offset, lv::engine::Vector2 size, float fontSize,
                              lv::engine::ui::TextAnchor alignment = lv::engine::ui::TextAnchor::MiddleCenter);
// A bar whose filled picture is its child: a dark plate at its place, the fill over it in `fill`.
void PlaceBar(lv::engine::GameObject* bar, lv::engine::ui::Image* fill, lv::engine::Vector2 anchor,
              lv::engine::Vector2 offset, lv::engine::Vector2 size, lv::engine::Color fill_color);
// A gauge the game only writes: a dark plate with its fill over it in `fill` (a fill of its own is
// kept).
void ShowGauge(lv::engine::ui::Slider& gauge, lv::engine::Color fill_color);
// A picture of the content's icon table `sprite` at its place.
void PlacePicture(lv::engine::ui::Image* image, std::string_view sprite, lv::engine::Vector2 anchor,
                  lv::engine::Vector2 offset, lv::engine::Vector2 size);
// A label of `key`'s text over the whole button.
void LabelButton(lv::engine::ui::Button* button, std::string_view key);

}  // namespace arcade_layout

}  // namespace Lumaville
