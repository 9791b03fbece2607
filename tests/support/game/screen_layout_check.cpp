/*
 * Walks the active objects below a root and measures each shown widget as a box in screen pixels,
 * already cut by the masks and scroll views above it. Faults of a single widget are recorded
 * during that walk, while tap targets, figures, lists, texts and lone numbers are collected for
 * checks that need the whole screen, so these run after it. Edges and overlaps get the same small
 * slack throughout. The check of a full-screen panel is a separate pass that stops at a bad sheet,
 * then compares each visible graphic with that sheet.
 */
#include "support/game/screen_layout_check.hpp"

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"

namespace Lumaville::test {

namespace {

namespace ui = lv::engine::ui;
using lv::engine::GameObject;
using lv::engine::RectTransform;
using lv::engine::Transform;

// Pixels a widget may pass an edge or another widget by (rounding, a frame's outline).
constexpr float kSlack = 2;

using Box = ScreenRect;

// Boxes that do not meet give an inverted result, not a zero one: spans 0 to 10 and 20 to 30 give
// left 20, right 10, width -10. Callers must test Empty() or the sizes before using it.
Box Intersect(Box a, Box b) {
  return {std::max(a.left, b.left), std::max(a.bottom, b.bottom), std::min(a.right, b.right), std::min(a.top, b.top)};
}

// Null for a null transform and for one that is not a rectangle, so callers can pass a missing
// parent straight in.
const RectTransform* RectOf(const Transform* t) { return dynamic_cast<const RectTransform*>(t); }

// A transform counts as below itself. Callers that mean strict descendants must rule out equality
// themselves, as CheckList does for the content.
bool Below(const Transform* t, const Transform* ancestor) {
  for (const Transform* up = t; up != nullptr; up = up->parent()) {
    if (up == ancestor) return true;
  }
  return false;
}

// What is left of the widget inside the masks and scroll views above it.
Box ClippedBox(const RectTransform* rect) {
  Box box = ScreenBox(rect);
  // Starts at the parent, so a mask or scroll view on the widget's own object does not cut the
  // widget. Further intersections can only shrink the box, so one that has become empty stays
  // empty.
  for (const Transform* up = rect->parent(); up != nullptr; up = up->parent()) {
    const GameObject* object = up->gameObject();
    const RectTransform* upRect = RectOf(up);
    if (upRect == nullptr) continue;
    const auto* mask = object->GetComponent<ui::Mask>();
    const auto* mask2d = object->GetComponent<ui::RectMask2D>();
    if ((mask != nullptr && mask->enabled()) || (mask2d != nullptr && mask2d->enabled())) {
      box = Intersect(box, ScreenBox(upRect));
    }
    const auto* scroll = object->GetComponent<ui::ScrollRect>();
    // The viewport cuts only what lies under the scroll view's content. A scrollbar or title
    // beside the content keeps its full box unless a mask cuts it.
    if (scroll != nullptr && scroll->content() != nullptr && Below(rect, scroll->content())) {
      const RectTransform* view = scroll->viewport() != nullptr ? scroll->viewport() : upRect;
      box = Intersect(box, ScreenBox(view));
    }
  }
  return box;
}

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

// A localization key or an id as typed ("btn_close", "mat00002__"): lower-case letters, digits and
// underscores, with an underscore.
bool LooksLikeKey(std::string_view text) {
  // "btn_close" passes, while "Btn_close" fails on its capital and "close" for want of an
  // underscore. A dot is accepted too.
  if (text.size() < 3 || text.find('_') == std::string_view::npos) return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
  });
}

// "[key]": the text of a key the tables lack.
bool MissingKey(std::string_view text) {
  // The shortest match is one character in brackets, "[a]". A space or a bracket inside rules the
  // text out, so "[No mail]" is taken as real words.
  if (text.size() < 3 || text.front() != '[' || text.back() != ']') return false;
  const std::string_view inside = text.substr(1, text.size() - 2);
  return std::none_of(inside.begin(), inside.end(), [](char c) { return c == ' ' || c == '[' || c == ']'; });
}

// Fills `shown` with the trimmed parsed text and returns true only when something is left to read.
// An invisible text leaves `shown` untouched, so use it only after a true result.
bool ShownText(const ui::Text* text, std::string& shown) {
  if (text == nullptr || !text->IsVisible()) return false;
  shown = Trimmed(text->GetParsedText());
  return !shown.empty();
}

// A picture of its own: an image with a sprite (not its object's name, which marks a blank
// picture) or a raw image with a texture.
bool ShowsPicture(const ui::Graphic* graphic) {
  if (graphic == nullptr || !graphic->IsVisible()) return false;
  if (const auto* image = dynamic_cast<const ui::Image*>(graphic)) {
    return image->hasSprite() && image->sprite() != image->gameObject()->name();
  }
  if (const auto* raw = dynamic_cast<const ui::RawImage*>(graphic)) return !raw->texture().empty();
  return false;
}

// The box is the clipped one measured during the walk, so the later checks compare only the parts
// left in view.
struct Widget {
  const RectTransform* rect;
  Box box;
};

struct List {
  const RectTransform* rect;
  const Transform* content;
  Box box;
};

// Below this side (in pixels) a scroll view is a strip, not a list a player reads.
constexpr float kSmallestList = 80;

class Checker {
 public:
  // The icon table is kept by reference and must outlive the checker. CheckLayout builds and runs
  // the checker in one expression, which keeps even its default table alive long enough.
  Checker(const GameObject* root, lv::engine::Vector2 screen, const IconTable& icons)
      : root_(root->transform()), screen_{0, 0, screen.x, screen.y}, icons_(icons) {}

  // Good for one call: the findings are moved out at the end and the collected lists are not
  // cleared. Faults of single widgets come first in the result, then overlaps, figures, lists and
  // numbers.
  std::vector<LayoutFinding> Run() {
    Visit(root_);
    // Starting j after i compares each pair once and no widget with itself: three widgets give
    // 0-1, 0-2 and 1-2.
    for (std::size_t i = 0; i < interactive_.size(); ++i) {
      for (std::size_t j = i + 1; j < interactive_.size(); ++j) CheckOverlap(interactive_[i], interactive_[j]);
    }
    for (const Widget& figure : figures_) {
      for (const Widget& widget : interactive_) CheckOverlap(figure, widget, LayoutFault::FigureOverButton);
    }
    for (const List& list : lists_) CheckList(list);
    for (const Widget& number : numbers_) CheckNumber(number);
    return std::move(findings_);
  }

 private:
  void Add(LayoutFault fault, const Transform* widget, std::string detail) {
    findings_.push_back({fault, WidgetPath(widget, root_), std::move(detail)});
  }

  void Visit(const Transform* t) {
    const GameObject* object = t->gameObject();
    // An inactive object ends the walk of its whole branch, so nothing below it is measured or
    // collected.
    if (object == nullptr || !object->activeInHierarchy()) return;
    if (const RectTransform* rect = RectOf(t)) {
      CheckWidget(rect);
      NoteList(rect);
    }
    for (const Transform* child : t->children()) Visit(child);
  }

  // A scroll view on the screen, large enough to be read as a list, is checked once every widget is
  // known.
  void NoteList(const RectTransform* rect) {
    const auto* scroll = rect->gameObject()->GetComponent<ui::ScrollRect>();
    if (scroll == nullptr || !scroll->IsActive() || scroll->content() == nullptr) return;
    const RectTransform* view = scroll->viewport() != nullptr ? scroll->viewport() : rect;
    // ClippedBox starts above the scroll view, so the view's own viewport has to be applied here.
    // A view 300 wide but 60 high in what is left is passed over as a strip.
    const Box box = Intersect(ClippedBox(rect), ScreenBox(view));
    if (box.Empty() || box.Width() < kSmallestList || box.Height() < kSmallestList) return;
    lists_.push_back({rect, scroll->content(), box});
  }

  // A list shows a row (anything drawn in its content) or words over it ("No mail yet").
  void CheckList(const List& list) {
    for (const Widget& shown : shown_) {
      // The content's own graphic, such as a background, is no row. Rows scrolled wholly out of
      // view or fully transparent never entered shown_, so they do not count either.
      if (shown.rect != list.content && Below(shown.rect, list.content)) return;
    }
    for (const Widget& words : texts_) {
      // A text that gets here from under the content is either fully transparent or sits on the
      // content itself, and neither is a message over the list.
      if (Below(words.rect, list.content)) continue;
      const Box both = Intersect(words.box, list.box);
      if (!both.Empty() && both.Width() > kSlack && both.Height() > kSlack) return;
    }
    Add(LayoutFault::EmptyList, list.rect, "no row and no words " + Describe(list.box));
  }

  // A number says what it counts by a caption or an icon in its holder: another shown text with a
  // letter, or a shown picture (one of its own, or an icon the view draws), beside it.
  void CheckNumber(const Widget& number) {
    const Transform* holder = number.rect->parent();
    if (holder == nullptr) return;
    for (const Transform* sibling : holder->children()) {
      if (sibling == number.rect || !sibling->gameObject()->activeInHierarchy()) continue;
      // The sibling's whole subtree is searched, so a caption nested a few levels down in a
      // neighbour still explains the number.
      for (const auto* graphic : sibling->gameObject()->GetComponentsInChildren<ui::Graphic>()) {
        if (Explains(graphic)) return;
      }
    }
    // A number on a picture (a badge, a tile) is that picture's.
    if (Explains(holder->gameObject()->GetComponent<ui::Graphic>())) return;
    // Only widgets whose graphic is a Text enter numbers_, which is what lets the static_cast
    // stand without a check.
    Add(LayoutFault::BareNumber, number.rect,
        "\"" +
            Trimmed(
                static_cast<const ui::Text*>(number.rect->gameObject()->GetComponent<ui::Graphic>())->GetParsedText()) +
            "\" with no caption or icon");
  }

  bool Explains(const ui::Graphic* graphic) const {
    if (graphic == nullptr || !graphic->IsVisible()) return false;
    if (const auto* text = dynamic_cast<const ui::Text*>(graphic)) {
      std::string words;
      // A second number explains nothing: "12" beside "30" leaves both bare, while "Coins" or "x3"
      // has a letter and counts as a caption.
      return ShownText(text, words) && !NumberAlone(words);
    }
    // A count on its bar ("0/3" over the quest's progress) is the bar's.
    if (const auto* bar = dynamic_cast<const ui::Image*>(graphic);
        bar != nullptr && bar->type() == ui::Image::Type::Filled) {
      return true;
    }
    if (ShowsPicture(graphic)) {
      const auto* image = dynamic_cast<const ui::Image*>(graphic);
      // A tile the icon table draws without a glyph (a plain band, a tab's background) says nothing.
      return image == nullptr || Icon(image->sprite()).value_or(true);
    }
    return false;
  }

  // A button's label names the button (a page's number, a floor's): a selectable or anything else
  // a tap reaches.
  static bool InButton(const Transform* t) {
    // The climb starts at the text itself and goes on past the checked root, so a button above the
    // root counts as well.
    for (const Transform* up = t; up != nullptr; up = up->parent()) {
      const GameObject* object = up->gameObject();
      for (int i = 0; i < object->componentCount(); ++i) {
        const lv::engine::Component* component = object->GetComponentAt(i);
        if (dynamic_cast<const ui::Selectable*>(component) != nullptr ||
            dynamic_cast<const ui::IPointerClickHandler*>(component) != nullptr) {
          return true;
        }
      }
    }
    return false;
  }

  void CheckWidget(const RectTransform* rect) {
    const GameObject* object = rect->gameObject();
    const auto* graphic = object->GetComponent<ui::Graphic>();
    // The clipped box is used for everything below, so a row half scrolled out of its list is not
    // reported as outside the screen.
    const Box clipped = ClippedBox(rect);
    const bool shown = graphic != nullptr && graphic->IsVisible() && !clipped.Empty();
    if (!shown) return;
    const auto* text = dynamic_cast<const ui::Text*>(graphic);
    std::string words;
    // A blank text is dropped before any list sees it, so it can be neither a row nor a message
    // over an empty list.
    if (text != nullptr && !ShownText(text, words)) return;
    // A fully transparent graphic draws nothing and must not count as a list's row, yet it goes on
    // through the checks below because it can still take taps.
    if (graphic->color().a > 0) shown_.push_back({rect, clipped});
    if (text != nullptr) texts_.push_back({rect, clipped});
    // On a screen 1920 wide a right edge at 1921 passes and one at 1923 is reported.
    if (clipped.left < screen_.left - kSlack || clipped.bottom < screen_.bottom - kSlack ||
        clipped.right > screen_.right + kSlack || clipped.top > screen_.top + kSlack) {
      Add(LayoutFault::OffScreen, rect, Describe(clipped));
    }
    if (text != nullptr) CheckText(*text, words);
    if (text != nullptr && NumberAlone(words) && !InButton(rect)) numbers_.push_back({rect, clipped});
    if (const auto* image = dynamic_cast<const ui::Image*>(graphic)) {
      // Any entry in the icon table clears the picture, even one without a glyph: the test is
      // has_value(), not the value. Selectables are left to the label check further down.
      if (image->hasSprite() && image->sprite() == object->name() && object->GetComponent<ui::Selectable>() == nullptr &&
          !Icon(object->name()).has_value()) {
        Add(LayoutFault::Placeholder, rect, "a picture named after its object");
      }
    }
    // A figure with a skeleton is drawn over its whole rectangle's height.
    if (const auto* figure = dynamic_cast<const lv::engine::skeleton::SkeletonGraphic*>(graphic);
        figure != nullptr && figure->skeleton() != nullptr) {
      figures_.push_back({rect, clipped});
    }
    const auto* selectable = object->GetComponent<ui::Selectable>();
    // A tap has to reach the widget: a disabled control, or one whose graphic ignores raycasts,
    // may be covered without an overlap being reported.
    if (selectable != nullptr && selectable->IsActive() && selectable->IsInteractable() && graphic->raycastTarget()) {
      interactive_.push_back({rect, clipped});
    }
    // Runs for disabled buttons too, since it needs only a Button and not a place in interactive_.
    // The cast of a null selectable stays null.
    if (const auto* button = dynamic_cast<const ui::Button*>(selectable); button != nullptr && !Labelled(object)) {
      Add(LayoutFault::Unlabelled, rect, "neither a text nor a picture");
    }
  }

  void CheckText(const ui::Text& text, const std::string& words) {
    const RectTransform* rect = RectOf(text.transform());
    const GameObject* object = text.gameObject();
    if (PlaceholderText(words, {object->name()})) Add(LayoutFault::Placeholder, rect, "\"" + words + "\"");
    const float width = rect->rect().width;
    const float height = rect->rect().height;
    const bool wraps = text.horizontalOverflow() == ui::HorizontalWrapMode::Wrap;
    // Wrapped text breaks at its width, so too much of it shows only in the height. In a 200 x 40
    // box, unwrapped text 203 wide or any text 43 high is reported. The rectangle's own size is
    // used, not the clipped box, so scrolling does not cause an overflow.
    if ((!wraps && text.preferredWidth() > width + kSlack) || text.preferredHeight() > height + kSlack) {
      Add(LayoutFault::Overflow, rect,
          "\"" + words + "\" needs " + std::to_string(static_cast<int>(text.preferredWidth())) + " x " +
              std::to_string(static_cast<int>(text.preferredHeight())) + " in " + std::to_string(static_cast<int>(width)) +
              " x " + std::to_string(static_cast<int>(height)));
    }
  }

  // Calling an empty std::function throws, so without a table each name is simply unknown.
  std::optional<bool> Icon(std::string_view name) const { return icons_ ? icons_(name) : std::nullopt; }

  // A button shows a text or a picture of its own somewhere in it, or is an icon button: without a
  // picture of its own, the view draws its object name's icon.
  bool Labelled(const GameObject* button) const {
    for (const auto* graphic : button->GetComponentsInChildren<ui::Graphic>()) {
      std::string words;
      if (ShownText(dynamic_cast<const ui::Text*>(graphic), words) || ShowsPicture(graphic)) return true;
      const auto* image = dynamic_cast<const ui::Image*>(graphic);
      // Catches a sprite named after its object, which ShowsPicture turns down. Here an unknown
      // name counts as no icon, the opposite default to the one in Explains.
      if (image != nullptr && image->IsVisible() && image->hasSprite() && Icon(image->sprite()).value_or(false)) return true;
    }
    const auto* own = button->GetComponent<ui::Image>();
    return own != nullptr && !own->hasSprite() && Icon(button->name()).value_or(false);
  }

  void CheckOverlap(const Widget& a, const Widget& b, LayoutFault fault = LayoutFault::Overlap) {
    // Nested widgets are meant to cover each other, such as a toggle inside a row that is itself a
    // button. This also skips a figure that is its own tap target, since a widget is below itself.
    if (Below(a.rect, b.rect) || Below(b.rect, a.rect)) return;
    const Box both = Intersect(a.box, b.box);
    // Both sides must pass the slack, so a shared strip 2 wide and 100 high is let through. Boxes
    // that do not meet have a negative side and leave here as well.
    if (both.Width() <= kSlack || both.Height() <= kSlack) return;
    findings_.push_back({fault, WidgetPath(a.rect, root_) + " and " + WidgetPath(b.rect, root_), Describe(both)});
  }

  // The casts drop the fraction, so 12.9 reads as 12 and a reported size can look smaller than the
  // one compared.
  static std::string Describe(const Box& box) {
    return "at " + std::to_string(static_cast<int>(box.left)) + "," + std::to_string(static_cast<int>(box.bottom)) +
           " size " + std::to_string(static_cast<int>(box.Width())) + " x " +
           std::to_string(static_cast<int>(box.Height()));
  }

  const Transform* root_;
  Box screen_;
  const IconTable& icons_;
  // Filled during the walk and only read afterwards. A widget may stand in several of these lists
  // at once.
  std::vector<Widget> interactive_;
  std::vector<Widget> figures_;
  // Every widget drawing something, and the texts among them.
  std::vector<Widget> shown_;
  std::vector<Widget> texts_;
  std::vector<List> lists_;
  std::vector<Widget> numbers_;
  std::vector<LayoutFinding> findings_;
};

}  // namespace

std::string_view LayoutFaultName(LayoutFault fault) {
  switch (fault) {
    case LayoutFault::OffScreen:
      return "outside the screen";
    case LayoutFault::Overlap:
      return "overlapping";
    case LayoutFault::Unlabelled:
      return "unlabelled button";
    case LayoutFault::Overflow:
      return "text overflowing";
    case LayoutFault::Placeholder:
      return "placeholder";
    case LayoutFault::FigureOverButton:
      return "figure over a button";
    case LayoutFault::EmptyList:
      return "empty list";
    case LayoutFault::BareNumber:
      return "bare number";
  }
  // Reached only by a value that is none of the enumerators. With no default case, a compiler can
  // warn when a new fault has no name here.
  return "?";
}

std::string WidgetPath(const Transform* widget, const Transform* root) {
  std::vector<std::string_view> names;
  // Names are gathered from the widget upwards and joined in reverse. The root's own name is
  // included. With a null root, or one the widget is not below, the path runs from the topmost
  // object.
  for (const Transform* up = widget; up != nullptr; up = up->parent()) {
    names.push_back(up->gameObject()->name());
    if (up == root) break;
  }
  std::string path;
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    if (!path.empty()) path += '/';
    path += *name;
  }
  return path;
}

bool PlaceholderText(std::string_view shown, const std::vector<std::string_view>& ownNames) {
  static constexpr std::string_view kStandIns[] = {"Button", "Item Image", "Ticket Icon", "New Text", "Text", "Label"};
  const std::string words = Trimmed(shown);
  if (words.empty()) return false;
  if (std::find(std::begin(kStandIns), std::end(kStandIns), words) != std::end(kStandIns)) return true;
  // rfind from position 0 tests for a prefix, so whatever follows "UI[" is a placeholder.
  if (words.rfind("UI[", 0) == 0 || MissingKey(words) || LooksLikeKey(words)) return true;
  return std::find(ownNames.begin(), ownNames.end(), words) != ownNames.end();
}

bool NumberAlone(std::string_view shown) {
  const std::string words = Trimmed(shown);
  if (words.empty()) return false;
  bool digit = false;
  for (const char c : words) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c != ',' && c != '.' && c != '/' && c != '%' && c != ' ') {
      return false;
    }
  }
  // Separators alone are no number: "2/10" and "1,200" pass, "/" has no digit, and "x3" or "-5"
  // already failed on a character outside the set.
  return digit;
}

std::vector<LayoutFinding> CheckLayout(const GameObject* root, lv::engine::Vector2 screen, const IconTable& icons) {
  // A null root gives the same empty result as a screen without faults, so a caller that must tell
  // them apart has to check the root first.
  if (root == nullptr) return {};
  return Checker(root, screen, icons).Run();
}

ScreenRect ScreenBox(const RectTransform* rect) {
  lv::engine::Vector3 corners[4];
  ui::RectTransformUtility::GetWorldCorners(rect, corners);
  // Starts from a real corner instead of zeros, which would stretch the box to the screen's
  // origin. Taking the extremes of all four corners keeps left <= right and bottom <= top when the
  // rectangle is turned: 100 x 20 turned a quarter becomes 20 x 100.
  ScreenRect box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const auto& c : corners) {
    box.left = std::min(box.left, c.x);
    box.right = std::max(box.right, c.x);
    box.bottom = std::min(box.bottom, c.y);
    box.top = std::max(box.top, c.y);
  }
  return box;
}

std::vector<std::string> CoverFaults(const GameObject* root, float inset) {
  std::vector<std::string> faults;
  const auto describe = [](const Box& box) {
    return std::to_string(static_cast<int>(box.left)) + "," + std::to_string(static_cast<int>(box.bottom)) + " to " +
           std::to_string(static_cast<int>(box.right)) + "," + std::to_string(static_cast<int>(box.top));
  };
  const RectTransform* rootRect = root != nullptr ? RectOf(root->transform()) : nullptr;
  // Without a usable sheet there is nothing to measure against, so this and the next test return a
  // single fault and skip the rest.
  if (rootRect == nullptr || root->transform()->childCount() == 0) return {"no sheet"};
  const Transform* first = root->transform()->GetChild(0);
  const auto* sheet = first->gameObject()->GetComponent<ui::Image>();
  if (sheet == nullptr || !first->gameObject()->activeSelf() || sheet->color().a < 1) {
    return {WidgetPath(first, root->transform()) + ": not an opaque sheet"};
  }
  // The screen the panel stands on: its root's parent (the root itself without one).
  const RectTransform* parentRect = RectOf(root->transform()->parent());
  const Box area = ScreenBox(parentRect != nullptr ? parentRect : rootRect);
  const Box covered = ScreenBox(RectOf(first));
  // The inset is how far each side may fall short. With an area from 0 to 1920 and an inset of 10,
  // the sheet's left may be up to 12 and its right down to 1908.
  if (covered.left > area.left + inset + kSlack || covered.bottom > area.bottom + inset + kSlack ||
      covered.right < area.right - inset - kSlack || covered.top < area.top - inset - kSlack) {
    faults.push_back(WidgetPath(first, root->transform()) + ": covers " + describe(covered) + " of " + describe(area));
  }
  for (const ui::Graphic* graphic : root->GetComponentsInChildren<ui::Graphic>()) {
    if (graphic == sheet || !graphic->IsVisible() || graphic->color().a <= 0) continue;
    if (const auto* text = dynamic_cast<const ui::Text*>(graphic); text != nullptr && Trimmed(text->text()).empty())
      continue;
    // Clipping comes first, so the hidden part of a long scrolled list does not count as off the
    // sheet.
    const Box box = ClippedBox(RectOf(graphic->transform()));
    if (box.Empty()) continue;
    // Measured against the sheet and not the screen, so a picture lying in the inset margin is
    // reported even though it is on the screen.
    if (box.left < covered.left - kSlack || box.bottom < covered.bottom - kSlack ||
        box.right > covered.right + kSlack || box.top > covered.top + kSlack) {
      faults.push_back(WidgetPath(graphic->transform(), root->transform()) + ": off the sheet " + describe(box));
    }
  }
  return faults;
}

}  // namespace Lumaville::test
