// The layout check on small screens built for it: each fault it is to find, found at its widget,
// and a clean screen (or one whose faults hide behind a mask, an inactive object or a clear
// picture) found clean.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "engine/skeleton/skeleton_data.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "support/game/screen_layout_check.hpp"
#include "support/ui_fixture.hpp"

namespace Lumaville::screen_layout_check_test {
namespace {

namespace ui = lv::engine::ui;
using test::LayoutFault;

class ScreenLayoutCheckTest : public lv::test::UiFixture {
 protected:
  // An empty label adds no text child, which is how the cases get a button with nothing to read.
  // The object's name matters as well, since the check may look it up in the icon table.
  ui::Button* MakeButton(const std::string& name, float x, float y, float w, float h, const std::string& label) {
    ui::Image* image = ImageBox(name, root, x, y, w, h);
    auto* button = image->gameObject()->AddComponent<ui::Button>();
    button->SetTargetGraphic(image);
    if (!label.empty()) MakeText("Label", image->transform(), 0, 0, w, h, label);
    return button;
  }
  ui::Text* MakeText(const std::string& name, lv::engine::Transform* parent, float x, float y, float w, float h,
                     const std::string& words) {
    auto* text = Box(name, parent, x, y, w, h)->gameObject()->AddComponent<ui::Text>();
    // The overflow cases rest on this size: a box 30 high has room for one line of it but not for
    // several.
    text->SetFontSize(20);
    text->SetText(words);
    return text;
  }
  // A character's figure drawn over the rectangle.
  void MakeFigure(const std::string& name, float x, float y, float w, float h) {
    auto* figure = Box(name, root, x, y, w, h)->gameObject()->AddComponent<lv::engine::skeleton::SkeletonGraphic>();
    // The smallest skeleton that serves: one bone and no slots, so there is nothing to draw and
    // the figure's place comes from its rectangle alone.
    figure->Initialize(lv::engine::skeleton::SkeletonData::Parse(
        R"({"bones":[{"name":"root"}],"slots":[],"skins":[{"name":"default","attachments":[]}],"animations":[]})"));
  }
  // A scroll view of the list's size with its content, and no rows yet.
  lv::engine::Transform* MakeList(const std::string& name, float x, float y, float w, float h) {
    // One object is picture, mask, scroll view and viewport together. The returned transform is
    // the content's, so rows must be parented to it and not to the view.
    ui::Image* view = ImageBox(name, root, x, y, w, h);
    view->gameObject()->AddComponent<ui::Mask>();
    auto* scroll = view->gameObject()->AddComponent<ui::ScrollRect>();
    auto* content = Box("Content", view->transform(), 0, 0, w, h);
    scroll->SetContent(content);
    scroll->SetViewport(view->rectTransform());
    return content->transform();
  }
  std::vector<test::LayoutFinding> Check() {
    // Runs a frame first, so the check sees the widgets as they stand after an update and not as
    // just constructed.
    Tick();
    return test::CheckLayout(root->gameObject(), {kScreenWidth, kScreenHeight}, [](std::string_view name) -> std::optional<bool> {
      // The icon table: the close button's cross, a frame's clear tile.
      if (name == "Close") return true;
      // False means the table knows the name but draws nothing for it; nullopt means the table has
      // no such name. The clear tile cases need the two kept apart.
      if (name == "Border") return false;
      return std::nullopt;
    });
  }
};

TEST_F(ScreenLayoutCheckTest, FindsEachFaultAtItsWidget) {
  struct Case {
    const char* name;
    // Held as a function because the screen must be built inside the loop, after the previous
    // case's widgets are gone.
    std::function<void()> build;
    LayoutFault fault;
    std::string path;
  };
  const Case cases[] = {
      {"a picture past the right edge", [this] { ImageBox("Banner", root, 900, 10, 200, 50); }, LayoutFault::OffScreen,
       "Canvas/Banner"},
      {"two buttons over each other",
       [this] {
         // Buy spans x 10 to 210 and y 10 to 90, Sell x 150 to 350 and y 40 to 120, so they share
         // a patch 60 wide and 50 high. The one finding names both paths, joined by "and".
         MakeButton("BuyButton", 10, 10, 200, 80, "Buy");
         MakeButton("SellButton", 150, 40, 200, 80, "Sell");
       },
       LayoutFault::Overlap, "Canvas/BuyButton and Canvas/SellButton"},
      {"a button of a plain box", [this] { MakeButton("Plain", 10, 10, 80, 80, ""); }, LayoutFault::Unlabelled,
       "Canvas/Plain"},
      {"a button whose clear tile draws nothing", [this] { MakeButton("Border", 10, 10, 80, 80, ""); },
       LayoutFault::Unlabelled, "Canvas/Border"},
      {"a line past its box",
       [this] {
         // Overflow mode keeps the words on one line, so they leave the box sideways; the next
         // case keeps the text's own wrapping and outgrows the box in height.
         MakeText("Title", root, 10, 10, 100, 30, "A title much longer than its box")
             ->SetHorizontalOverflow(ui::HorizontalWrapMode::Overflow);
       },
       LayoutFault::Overflow, "Canvas/Title"},
      {"wrapped lines taller than the box",
       [this] { MakeText("Message", root, 10, 10, 100, 30, "Four lines of words in a box of one"); },
       LayoutFault::Overflow, "Canvas/Message"},
      {"a button reading Button", [this] { MakeButton("Take", 10, 10, 200, 80, "Button"); }, LayoutFault::Placeholder,
       "Canvas/Take/Label"},
      {"a raw key", [this] { MakeText("Title", root, 10, 10, 300, 30, "craft_title"); }, LayoutFault::Placeholder,
       "Canvas/Title"},
      {"a missing key", [this] { MakeText("Title", root, 10, 10, 300, 30, "[craft_title]"); }, LayoutFault::Placeholder,
       "Canvas/Title"},
      {"an unfilled slot", [this] { MakeText("Title", root, 10, 10, 300, 30, "UI[title]"); }, LayoutFault::Placeholder,
       "Canvas/Title"},
      {"a text reading its object's name", [this] { MakeText("Count", root, 10, 10, 300, 30, "Count"); },
       LayoutFault::Placeholder, "Canvas/Count"},
      {"a picture named after its object",
       [this] { ImageBox("Item Image", root, 10, 10, 80, 80)->SetSprite("Item Image"); }, LayoutFault::Placeholder,
       "Canvas/Item Image"},
      {"a figure standing over a turn button",
       [this] {
         // The figure reaches x 210 and the button starts at 150, so 60 units of the button lie
         // under it.
         MakeFigure("Figure", 10, 10, 200, 300);
         MakeButton("TurnRight", 150, 20, 80, 80, ">");
       },
       LayoutFault::FigureOverButton, "Canvas/Figure and Canvas/TurnRight"},
      {"a list with no rows and nothing saying so", [this] { MakeList("Mails", 10, 10, 400, 300); },
       LayoutFault::EmptyList, "Canvas/Mails"},
      {"a number on a plain band with nothing saying what it counts",
       [this] {
         auto* level = Box("Level", root, 10, 10, 300, 40);
         // The band wears the clear tile, so it gives the number neither a picture nor a caption.
         ImageBox("Band", level, 0, 0, 300, 40)->SetSprite("Border");
         MakeText("Number", level, 0, 0, 60, 40, "1");
       },
       LayoutFault::BareNumber, "Canvas/Level/Number"},
      {"a counter whose icon did not load",
       [this] {
         auto* counter = Box("Counter", root, 10, 10, 200, 50);
         // The icon is there but disabled, so it must not count as explaining the amount beside
         // it.
         ImageBox("Icon", counter, 0, 0, 50, 50)->SetEnabled(false);
         MakeText("Amount", counter, 60, 0, 140, 50, "1,250");
       },
       LayoutFault::BareNumber, "Canvas/Counter/Amount"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Walks a copy of the child list, since destroying a child changes the list itself. The
    // destruction is immediate so that nothing of the last case is left when the next one is
    // built.
    for (lv::engine::Transform* child : std::vector<lv::engine::Transform*>(root->children())) {
      lv::engine::Object::DestroyImmediate(child->gameObject());
    }
    c.build();
    const auto findings = Check();
    // Exactly one finding is wanted, so a case also fails when its screen sets off a second fault.
    // The message guards against an empty list before it names the first and last paths.
    ASSERT_EQ(findings.size(), 1u) << (findings.empty() ? std::string() : findings[0].path + ", " + findings.back().path);
    EXPECT_EQ(findings[0].fault, c.fault) << test::LayoutFaultName(findings[0].fault);
    EXPECT_EQ(findings[0].path, c.path);
  }
}

TEST_F(ScreenLayoutCheckTest, ADesignedScreenAndWhatIsNotShownPass) {
  // A button with its picture, an icon button drawn by its name's icon, a blank frame of the table.
  MakeButton("Share", 800, 420, 80, 60, "")->GetComponent<ui::Image>()->SetSprite("btn_share");
  // No label and no sprite is set: the button passes because the table draws a glyph for the name
  // "Close".
  MakeButton("Close", 900, 420, 80, 60, "");
  // The same clear tile that makes a button unlabelled is no fault on a plain picture.
  ImageBox("Border", root, 500, 420, 80, 60)->SetSprite("Border");
  MakeButton("BuyButton", 10, 10, 200, 80, "Buy");
  // Starts at x 220, 10 past the end of the Buy button.
  MakeButton("SellButton", 220, 10, 200, 80, "Sell");
  MakeText("Title", root, 10, 440, 400, 40, "The market");
  // A row scrolled out of its view, a hidden button and a clear tap catcher.
  ui::Image* view = ImageBox("View", root, 10, 100, 400, 200);
  view->gameObject()->AddComponent<ui::Mask>();
  view->SetSprite("frame_list");
  // Lies at y 300 to 380 in a view 200 high, so the mask hides all of it.
  ImageBox("Row", view->transform(), 0, 300, 600, 80)->SetSprite("frame_row");
  // Has the very rectangle of the Buy button and no label, so it would be both an overlap and an
  // unlabelled button if it were active.
  MakeButton("Hidden", 10, 10, 200, 80, "")->gameObject()->SetActive(false);
  // A figure beside the buttons.
  MakeFigure("Figure", 450, 100, 150, 250);
  // A list with its row, and an empty one that says so.
  ImageBox("Row", MakeList("Friends", 620, 100, 150, 200), 0, 0, 150, 60)->SetSprite("frame_row");
  MakeList("Mails", 800, 100, 150, 200);
  // Lies within the empty list's rectangle but hangs from the canvas, not from the list's content.
  MakeText("NoMail", root, 810, 180, 130, 40, "No mail");
  // Numbers with their caption or icon, and a numbered button.
  auto* level = Box("Level", root, 450, 380, 200, 40);
  MakeText("Caption", level, 0, 0, 80, 40, "Level");
  MakeText("Number", level, 90, 0, 40, 40, "12");
  // The wallet crosses the top of the figure, which reaches y 350 while the wallet starts at 330.
  // No button stands there, so this is no fault.
  auto* wallet = Box("Wallet", root, 450, 330, 200, 40);
  ImageBox("Icon", wallet, 0, 0, 40, 40)->SetSprite("icon_cur_currency01");
  MakeText("Amount", wallet, 50, 0, 140, 40, "1,100");
  // A number that is a button's own label needs no caption beside it.
  MakeButton("Page", 660, 330, 40, 40, "2");
  ui::Image* catcher = ImageBox("Catcher", root, 0, 0, 1200, 600);
  // Zero alpha is what excuses the catcher: it covers the buttons and runs to x 1200, beyond the
  // 1100 at which the banner case is off the screen.
  catcher->SetColor({1, 1, 1, 0});
  const auto findings = Check();
  // Adds a failure for each finding, so one run names every fault with its path.
  for (const auto& finding : findings) ADD_FAILURE() << test::LayoutFaultName(finding.fault) << ": " << finding.path;
}

}  // namespace
}  // namespace Lumaville::screen_layout_check_test
