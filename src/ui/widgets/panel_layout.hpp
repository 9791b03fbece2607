#pragma once
// The arrangement of a whole panel as the navigator opens it (see ArrangeUnplaced in the builder
// kit), with the area of the screen the panel's own widgets keep to.
#include <cstdint>
#include <set>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville::setting_page {

// ArrangeUnplaced, keeping the root's own widgets within a centred area of `area` (a panel over the
// whole screen leaves the HUD's bands around the sheet's place free); below the root the holders
// use their whole widths.
void ArrangeUnplaced(lv::engine::RectTransform* root, Spacing spacing, lv::engine::Vector2 area);

// Marks a rectangle the arrangement found to be a plain holder (at its parent's middle at a new
// rectangle's size, with nothing to show of its own): it still takes its content's size and flows
// the widgets made in it later, after the arrangement has placed and sized it.
class FlowHolder final : public lv::engine::Cloneable<FlowHolder> {};

// Marks a widget an arrangement placed in a row, with the place it gave it: left there, it is
// arranged again with the widgets made after it (a holder beside it may have grown).
class FlowPlaced final : public lv::engine::Cloneable<FlowPlaced> {
 public:
  lv::engine::Vector2 at;
};

// A panel's root nobody sized (at its parent's middle at a new rectangle's size, with nothing to
// show of its own) is made to cover its parent, so that its widgets flow over the screen rather
// than in a column of the default width. Returns whether it did.
bool FillUnsizedRoot(lv::engine::RectTransform* root);

// Whether two rectangles stand stacked as copies of one template: in one place, at one size,
// under names equal but for a trailing number.
bool StackedCopies(const lv::engine::RectTransform* a, const lv::engine::RectTransform* b);

// Arranges again, in the first frames a panel shows (again), what is still left at its parents'
// middles below the panel (ArrangeUnplaced with `area`): the widgets a panel makes when it opens
// or once its data have come (tabs, rows) are laid out like those its template held. It arranges
// in the first of those frames and then only in one that follows a change of the hierarchy
// (widgets made, destroyed, moved, shown or hidden) or of a graphic. Copies
// of a template made since it showed that stand stacked in one place among a holder's children
// are taken back to the middle first, so that they flow as well, and its pictures left blank are
// named after their objects (NameBlankPictures).
class ArrangeLater final : public lv::engine::Cloneable<ArrangeLater> {
 public:
  // The frames after a showing that are arranged again: about a second and a half, which covers
  // a panel's show animation.
  static constexpr int kFrames = 90;

  lv::engine::Vector2 area;
  Spacing spacing;

  void OnEnable() override;
  void LateUpdate() override;

 private:
  int framesLeft_ = kFrames;
  // The counts of hierarchy and graphic changes after the last arrangement.
  bool arranged_ = false;
  std::uint64_t hierarchySeen_ = 0;
  std::uint64_t graphicsSeen_ = 0;
  // The rectangles below the panel as it showed (compared, never followed).
  std::set<const void*> known_;
};

// The colour of a panel's sheet: an opaque dark blue, so that nothing under the panel shows through.
inline constexpr lv::engine::Color kSheetColor{0.13f, 0.15f, 0.22f, 1};

// Gives the panel below `root` a sheet behind everything it shows, unless a picture of it (an
// image at least half opaque) already covers most of `area`: a sheet of kSheetColor as the root's
// first child, centred on the root's middle at `area`, grown to hold what the panel shows with
// `padding` around it and kept within the root's parent. The sheet takes the taps over it, so they
// do not reach the world under the panel. Returns the sheet made, or null.
lv::engine::ui::Image* GiveSheet(lv::engine::RectTransform* root, lv::engine::Vector2 area, float padding = 24);

// Gives the modal panel below `root` its opaque sheet of kSheetColor over the whole screen it stands
// on (the root's parent), as the root's first child behind everything it shows: the HUD and the
// world are behind the panel, none of them shows beside or through it, and the sheet takes the
// taps. Returns the sheet made, or null.
lv::engine::ui::Image* CoverScreen(lv::engine::RectTransform* root);

// Names the pictures below `root` left without a sprite in their first plain white (an icon, a
// frame its panel gives a sprite when it has one) after their objects, so that they draw as their
// objects' tinted tiles with their names rather than as white boxes; the images of buttons and
// toggles (which show their labels) are left alone. Returns how many it named.
int NameBlankPictures(lv::engine::RectTransform* root);

}  // namespace Lumaville::setting_page
