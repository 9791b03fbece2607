// The builder kit's layout: a panel built of kit widgets left at their parents' middles is laid out
// in rows without overlap, holders take their content's size, placed widgets and sheets stay, and
// rows and columns place their rectangles with spacing and padding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "support/ui_fixture.hpp"
#include "ui/widgets/panel_layout.hpp"
#include "ui/widgets/toggle_single_value.hpp"

namespace Lumaville {
namespace {

using lv::engine::Rect;
using lv::engine::RectTransform;
using lv::engine::Vector2;
using lv::engine::Vector3;

// The rectangle on the canvas, in canvas units from its lower-left corner.
Rect OnCanvas(const RectTransform* rect) {
  Vector3 corners[4];
  lv::engine::ui::RectTransformUtility::GetWorldCorners(rect, corners);
  return Rect::MinMaxRect(corners[0].x, corners[0].y, corners[2].x, corners[2].y);
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width - 0.01f && b.x < a.x + a.width - 0.01f && a.y < b.y + b.height - 0.01f &&
         b.y < a.y + a.height - 0.01f;
}

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x - 0.01f && inner.y >= outer.y - 0.01f &&
         inner.x + inner.width <= outer.x + outer.width + 0.01f && inner.y + inner.height <= outer.y + outer.height + 0.01f;
}

RectTransform* RectOf(lv::engine::Component* component) {
  return static_cast<RectTransform*>(component->transform());
}

// A closable panel as the panels build it: a root over the screen, a sheet in its middle with a
// close cross in its corner, and on the sheet kit widgets nobody placed.
class PanelLayout : public lv::test::UiFixture {
 protected:
  void SetUp() override {
    panel = Box("Panel", root, 0, 0, 0, 0);
    setting_page::Fill(panel);
    auto* sheetObject = lv::engine::GameObject::Create("Popup", panel);
    sheet = sheetObject->AddComponent<RectTransform>();
    sheet->SetSizeDelta({800, 400});
    sheetObject->AddComponent<lv::engine::ui::Image>();
    close = RectOf(setting_page::MakeButton("Close", sheet));
    setting_page::Place(close, {1, 1}, {-10, -10}, {40, 40});
  }

  std::vector<RectTransform*> Buttons(int count, Vector2 size) {
    std::vector<RectTransform*> rects;
    for (int i = 0; i < count; ++i) {
      RectTransform* rect = RectOf(setting_page::MakeButton("Button" + std::to_string(i), sheet));
      rect->SetSizeDelta(size);
      rects.push_back(rect);
    }
    return rects;
  }

  RectTransform* panel = nullptr;
  RectTransform* sheet = nullptr;
  RectTransform* close = nullptr;
};

TEST_F(PanelLayout, UnplacedWidgetsFlowInRowsOnTheSheetWithoutOverlapAndTheSheetAndCrossStay) {
  // Wide enough for three a row (800 less 2 x 24 padding: 3 x 240 + 2 x 16 = 752): seven make
  // rows of three, three and one.
  std::vector<RectTransform*> buttons = Buttons(7, {240, 60});
  const Rect sheetBefore = OnCanvas(sheet);
  const Rect closeBefore = OnCanvas(close);
  setting_page::ArrangeUnplaced(panel);

  EXPECT_EQ(OnCanvas(sheet).position(), sheetBefore.position());
  EXPECT_EQ(OnCanvas(close).position(), closeBefore.position());
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const Rect a = OnCanvas(buttons[i]);
    EXPECT_EQ(a.size(), Vector2(240, 60)) << i;
    EXPECT_TRUE(Inside(a, OnCanvas(sheet))) << i;
    for (std::size_t j = i + 1; j < buttons.size(); ++j) EXPECT_FALSE(Overlap(a, OnCanvas(buttons[j]))) << i << " " << j;
  }
  // The first row starts below the sheet's top by the padding, the rows part by the spacing, and
  // the button that wraps stands alone in the middle.
  const Rect top = OnCanvas(sheet);
  EXPECT_FLOAT_EQ(OnCanvas(buttons[0]).y + 60, top.y + top.height - 24);
  EXPECT_FLOAT_EQ(OnCanvas(buttons[0]).y - OnCanvas(buttons[3]).y, 60 + 16);
  EXPECT_FLOAT_EQ(OnCanvas(buttons[1]).x - OnCanvas(buttons[0]).x, 240 + 16);
  EXPECT_FLOAT_EQ(OnCanvas(buttons[6]).x + 120, top.x + top.width / 2);

  // Arranged widgets count as placed: a second pass moves nothing.
  std::vector<Rect> before;
  for (RectTransform* b : buttons) before.push_back(OnCanvas(b));
  setting_page::ArrangeUnplaced(panel);
  for (std::size_t i = 0; i < buttons.size(); ++i) EXPECT_EQ(OnCanvas(buttons[i]).position(), before[i].position());
}

TEST_F(PanelLayout, APanelWithoutASheetKeepsItsWidgetsInTheAreaGivenInTheScreensMiddle) {
  // The screen is 1000 x 500; the area 600 x 300 starts 100 below its top and holds two buttons a
  // row (600 less the padding is 552).
  lv::engine::Object::DestroyImmediate(sheet->gameObject());
  std::vector<RectTransform*> buttons;
  for (int i = 0; i < 3; ++i) {
    RectTransform* rect = RectOf(setting_page::MakeButton("Button" + std::to_string(i), panel));
    rect->SetSizeDelta({240, 60});
    buttons.push_back(rect);
  }
  setting_page::ArrangeUnplaced(panel, {}, {600, 300});

  const Rect area{200, 100, 600, 300};
  for (RectTransform* b : buttons) EXPECT_TRUE(Inside(OnCanvas(b), area)) << b->gameObject()->name();
  EXPECT_FLOAT_EQ(OnCanvas(buttons[0]).y + 60, 500 - 100 - 24);
  EXPECT_FLOAT_EQ(OnCanvas(buttons[0]).y, OnCanvas(buttons[1]).y);
  EXPECT_FLOAT_EQ(OnCanvas(buttons[0]).y - OnCanvas(buttons[2]).y, 60 + 16);
}

TEST_F(PanelLayout, HoldersOfTheDefaultSizeTakeTheirContentsSizeAndNest) {
  // A settings page as a panel builds it: a page holding three groups of toggles, then a button
  // beside the page on the sheet.
  ToggleSingleValue texture, framerate, fps;
  lv::engine::GameObject* page = setting_page::MakePage("SettingDisplay", sheet);
  setting_page::MakeToggles(texture, "Texture", 3, page->transform());
  setting_page::MakeToggles(framerate, "Framerate", 3, page->transform());
  setting_page::MakeToggles(fps, "Fps", 2, page->transform());
  RectTransform* save = RectOf(setting_page::MakeButton("Save", sheet));
  setting_page::ArrangeUnplaced(panel);

  // Three toggles of 100 side by side, 16 apart: a holder's widgets take no padding of their own.
  auto* group = static_cast<RectTransform*>(page->transform()->Find("Texture"));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->sizeDelta(), Vector2(332, 100));
  // Within the sheet's width less its padding (752) two groups of 332 share a row, the third wraps.
  auto* pageRect = static_cast<RectTransform*>(page->transform());
  EXPECT_EQ(pageRect->sizeDelta(), Vector2(332 + 16 + 332, 100 + 16 + 100));
  std::vector<RectTransform*> widgets{save};
  for (ToggleSingleValue* value : {&texture, &framerate, &fps}) {
    for (auto& toggle : value->toggles) widgets.push_back(RectOf(toggle.Get()));
  }
  for (std::size_t i = 0; i < widgets.size(); ++i) {
    EXPECT_TRUE(Inside(OnCanvas(widgets[i]), OnCanvas(sheet))) << widgets[i]->gameObject()->name();
    for (std::size_t j = i + 1; j < widgets.size(); ++j) {
      EXPECT_FALSE(Overlap(OnCanvas(widgets[i]), OnCanvas(widgets[j])))
          << widgets[i]->gameObject()->name() << " " << widgets[j]->gameObject()->name();
    }
  }
}

TEST_F(PanelLayout, TheInsidesOfButtonsAndWidgetsAPanelPlacedAreLeftAsTheyStand) {
  lv::engine::ui::Button* swap = setting_page::MakeButton("Swap", sheet);
  lv::engine::ui::Text* label = setting_page::MakeText("Label", swap->transform());
  lv::engine::ui::Text* badge = setting_page::MakeText("Badge", swap->transform());
  RectTransform* placed = RectOf(setting_page::MakeButton("Placed", sheet));
  setting_page::Place(placed, {0, 0}, {30, 30}, {200, 80});
  RectTransform* other = RectOf(setting_page::MakeButton("Other", sheet));
  setting_page::ArrangeUnplaced(panel);

  for (lv::engine::Component* inside : {static_cast<lv::engine::Component*>(label), static_cast<lv::engine::Component*>(badge)}) {
    EXPECT_EQ(RectOf(inside)->anchoredPosition(), Vector2::zero());
    EXPECT_EQ(RectOf(inside)->anchorMin(), Vector2(0.5f, 0.5f));
  }
  EXPECT_EQ(placed->anchoredPosition(), Vector2(30, 30));
  EXPECT_EQ(placed->anchorMin(), Vector2(0, 0));
  EXPECT_FALSE(Overlap(OnCanvas(RectOf(swap)), OnCanvas(other)));
}

TEST_F(PanelLayout, ColumnsAndRowsPlaceTheirRectanglesWithSpacingAndPadding) {
  struct Case {
    bool column;
    std::vector<Vector2> sizes;
    float extent;                      // what the call returns
    std::vector<Vector2> offsets;      // each rectangle's centre from the sheet's centre
  };
  const Case cases[] = {
      // From the top (the sheet's half height 200), 24 padding, 16 apart, centred across.
      {true, {{100, 40}, {300, 60}}, 24 + 40 + 16 + 60 + 24, {{0, 200 - 24 - 20}, {0, 200 - 24 - 40 - 16 - 30}}},
      // From the left (half width 400), centred along.
      {false, {{100, 40}, {50, 80}, {10, 10}}, 24 + 100 + 16 + 50 + 16 + 10 + 24,
       {{-400 + 24 + 50, 0}, {-400 + 24 + 100 + 16 + 25, 0}, {-400 + 24 + 100 + 16 + 50 + 16 + 5, 0}}},
      {true, {}, 48, {}},
  };
  for (const Case& c : cases) {
    std::vector<RectTransform*> rects = Buttons(static_cast<int>(c.sizes.size()), {0, 0});
    for (std::size_t i = 0; i < rects.size(); ++i) rects[i]->SetSizeDelta(c.sizes[i]);
    EXPECT_FLOAT_EQ(c.column ? setting_page::Column(rects) : setting_page::Row(rects), c.extent);
    const Rect s = OnCanvas(sheet);
    const Vector2 middle{s.x + s.width / 2, s.y + s.height / 2};
    for (std::size_t i = 0; i < rects.size(); ++i) {
      const Rect r = OnCanvas(rects[i]);
      EXPECT_EQ(Vector2(r.x + r.width / 2, r.y + r.height / 2) - middle, c.offsets[i]) << c.column << " " << i;
      EXPECT_EQ(r.size(), c.sizes[i]);
    }
    for (RectTransform* rect : rects) lv::engine::Object::DestroyImmediate(rect->gameObject());
  }
}

TEST_F(PanelLayout, HiddenWidgetsTakeNoPlaceInTheShownRowsAndStandBelowThem) {
  // Four a row would fit (4 x 160 + 3 x 16 = 688 of 752); the second is hidden: the three shown
  // stand centred as a row of three, the hidden one in a row of its own below, clear of them.
  std::vector<RectTransform*> buttons = Buttons(4, {160, 60});
  buttons[1]->gameObject()->SetActive(false);
  setting_page::ArrangeUnplaced(panel);

  const Rect s = OnCanvas(sheet);
  const float middle = s.x + s.width / 2;
  EXPECT_FLOAT_EQ(OnCanvas(buttons[2]).x + 80, middle);
  EXPECT_FLOAT_EQ(OnCanvas(buttons[0]).y, OnCanvas(buttons[3]).y);
  EXPECT_FLOAT_EQ(middle - OnCanvas(buttons[0]).x, OnCanvas(buttons[3]).x + 160 - middle);
  buttons[1]->gameObject()->SetActive(true);
  EXPECT_FLOAT_EQ(OnCanvas(buttons[0]).y - OnCanvas(buttons[1]).y, 60 + 16);
  EXPECT_FLOAT_EQ(OnCanvas(buttons[1]).x + 80, middle);
  for (RectTransform* b : {buttons[0], buttons[2], buttons[3]}) EXPECT_FALSE(Overlap(OnCanvas(b), OnCanvas(buttons[1])));

  // A holder grows to its shown widgets only; when all are hidden they take turns in one place
  // (pages, one shown at a time) and it is as large as the largest.
  lv::engine::GameObject* page = setting_page::MakePage("Page", sheet);
  lv::engine::GameObject* allHidden = setting_page::MakePage("AllHidden", sheet);
  std::vector<RectTransform*> turns;
  for (int i = 0; i < 3; ++i) {
    RectTransform* shown = RectOf(setting_page::MakeButton("Shown" + std::to_string(i), page->transform()));
    if (i == 2) shown->gameObject()->SetActive(false);
    RectTransform* turn = RectOf(setting_page::MakeButton("Hidden" + std::to_string(i), allHidden->transform()));
    turn->SetSizeDelta({100.0f + 50 * i, 100});
    turn->gameObject()->SetActive(false);
    turns.push_back(turn);
  }
  setting_page::ArrangeUnplaced(panel);
  EXPECT_EQ(static_cast<RectTransform*>(page->transform())->sizeDelta(), Vector2(100 + 16 + 100, 100));
  EXPECT_EQ(static_cast<RectTransform*>(allHidden->transform())->sizeDelta(), Vector2(200, 100));
  for (RectTransform* turn : turns) {
    turn->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(OnCanvas(turn).y, OnCanvas(turns[0]).y);
    EXPECT_FLOAT_EQ(OnCanvas(turn).x + OnCanvas(turn).width / 2, OnCanvas(turns[0]).x + OnCanvas(turns[0]).width / 2);
    EXPECT_TRUE(Inside(OnCanvas(turn), OnCanvas(static_cast<RectTransform*>(allHidden->transform()))));
  }
}

// The panel's sheet: made where nothing the panel shows covers most of its area, behind all of it,
// holding what it shows, within the screen.
TEST_F(PanelLayout, APanelWithoutAPictureOfItsOwnGetsASheetBehindWhatItShows) {
  lv::engine::Object::DestroyImmediate(sheet->gameObject());
  struct Case {
    const char* name;
    Rect widget;          // a placed button, from the screen's lower-left corner
    float coverAlpha;     // a picture over the whole screen at this opacity (0: none)
    bool made;
    Rect expected;        // the sheet on the screen (1000 x 500, the area 600 x 300 in its middle)
  };
  const Case cases[] = {
      {"inside the area", {300, 200, 100, 50}, 0, true, {200, 100, 600, 300}},
      // Past the area on the left and the top: grown by the padding around it, within the screen.
      {"past the area", {110, 380, 100, 100}, 0, true, {86, 100, 714, 400}},
      // A tap catcher one cannot see neither counts as a sheet nor grows it.
      {"see-through cover", {300, 200, 100, 50}, 0.01f, true, {200, 100, 600, 300}},
      {"own backdrop", {300, 200, 100, 50}, 0.8f, false, {}},
  };
  for (const Case& c : cases) {
    RectTransform* holder = Box(c.name, root, 0, 0, 0, 0);
    setting_page::Fill(holder);
    RectTransform* widget = RectOf(setting_page::MakeButton("Widget", holder));
    setting_page::Place(widget, {0, 0}, c.widget.position(), c.widget.size());
    if (c.coverAlpha > 0) {
      lv::engine::ui::Image* cover = ImageBox("Cover", holder, 0, 0, 1000, 500);
      cover->SetColor({0, 0, 0, c.coverAlpha});
    }
    // A hidden widget far out does not count.
    RectTransform* hidden = RectOf(setting_page::MakeButton("Hidden", holder));
    setting_page::Place(hidden, {0, 0}, {900, 0}, {100, 100});
    hidden->gameObject()->SetActive(false);

    lv::engine::ui::Image* made = setting_page::GiveSheet(holder, {600, 300});
    ASSERT_EQ(made != nullptr, c.made) << c.name;
    if (made != nullptr) {
      auto* rect = static_cast<RectTransform*>(made->transform());
      EXPECT_EQ(rect->GetSiblingIndex(), 0) << c.name;
      EXPECT_EQ(made->color(), setting_page::kSheetColor) << c.name;
      EXPECT_TRUE(made->raycastTarget()) << c.name;
      const Rect got = OnCanvas(rect);
      EXPECT_NEAR(got.x, c.expected.x, 0.01f) << c.name;
      EXPECT_NEAR(got.y, c.expected.y, 0.01f) << c.name;
      EXPECT_NEAR(got.width, c.expected.width, 0.01f) << c.name;
      EXPECT_NEAR(got.height, c.expected.height, 0.01f) << c.name;
      EXPECT_TRUE(Inside(OnCanvas(widget), got)) << c.name;
      // The arrangement leaves the sheet where it is, and a second call makes none: the sheet is
      // the panel's own picture now.
      setting_page::ArrangeUnplaced(holder);
      EXPECT_EQ(OnCanvas(rect).position(), got.position()) << c.name;
      EXPECT_EQ(setting_page::GiveSheet(holder, {600, 300}), nullptr) << c.name;
    }
    lv::engine::Object::DestroyImmediate(holder->gameObject());
  }
}

TEST_F(PanelLayout, PicturesLeftWithoutASpriteInPlainWhiteAreNamedAfterTheirObjects) {
  struct Case {
    const char* name;
    lv::engine::Color color;
    const char* sprite;
    bool button, hidden;
    std::string after;
  };
  const Case cases[] = {
      {"Icon", lv::engine::Color::white(), "", false, false, "Icon"},
      {"HiddenIcon", lv::engine::Color::white(), "", false, true, "HiddenIcon"},
      {"Given", lv::engine::Color::white(), "UI[icon_bag]", false, false, "UI[icon_bag]"},
      {"Red", lv::engine::Color::red(), "", false, false, ""},
      {"Catcher", lv::engine::Color(1, 1, 1, 0), "", false, false, ""},
      // A button shows its label instead.
      {"Tab", lv::engine::Color::white(), "", true, false, ""},
  };
  std::vector<lv::engine::ui::Image*> images;
  for (const Case& c : cases) {
    lv::engine::ui::Image* image = ImageBox(c.name, sheet, 0, 0, 50, 50);
    image->SetColor(c.color);
    image->SetSprite(c.sprite);
    if (c.button) image->gameObject()->AddComponent<lv::engine::ui::Button>()->SetTargetGraphic(image);
    if (c.hidden) image->gameObject()->SetActive(false);
    images.push_back(image);
  }
  // The sheet itself (white, without a sprite) is one of them too.
  EXPECT_EQ(setting_page::NameBlankPictures(panel), 3);
  for (std::size_t i = 0; i < images.size(); ++i) EXPECT_EQ(images[i]->sprite(), cases[i].after) << cases[i].name;
  EXPECT_EQ(sheet->gameObject()->GetComponent<lv::engine::ui::Image>()->sprite(), "Popup");
  EXPECT_EQ(setting_page::NameBlankPictures(panel), 0);
}

// Tabs a panel makes once it shows are laid out in the frames after, beside nothing already placed;
// after those frames, or while the panel is hidden, nothing more is moved.
TEST_F(PanelLayout, WidgetsMadeAfterThePanelOpenedAreArrangedInTheNextFrames) {
  std::vector<RectTransform*> first = Buttons(2, {200, 50});
  setting_page::ArrangeUnplaced(panel);
  std::vector<Rect> placed;
  for (RectTransform* b : first) placed.push_back(OnCanvas(b));
  auto* later = panel->gameObject()->AddComponent<setting_page::ArrangeLater>();

  RectTransform* tabs = RectOf(lv::engine::GameObject::Create("Tabs", sheet)->AddComponent<RectTransform>());
  setting_page::Place(tabs, {0.5f, 0}, {0, 20}, {760, 100});
  std::vector<RectTransform*> made;
  for (int i = 0; i < 3; ++i) {
    made.push_back(lv::engine::GameObject::Create("Tab" + std::to_string(i), tabs)->AddComponent<RectTransform>());
    made.back()->SetSizeDelta({150, 40});
    made.back()->gameObject()->AddComponent<lv::engine::ui::Image>();
  }
  Tick();
  for (std::size_t i = 0; i < made.size(); ++i) {
    EXPECT_TRUE(Inside(OnCanvas(made[i]), OnCanvas(tabs))) << i;
    for (std::size_t j = i + 1; j < made.size(); ++j) EXPECT_FALSE(Overlap(OnCanvas(made[i]), OnCanvas(made[j]))) << i << " " << j;
  }
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(OnCanvas(first[i]).position(), placed[i].position()) << i;

  // Copies of a placed template all stand where it stood: they are spread out too, and a widget
  // made in a place of its own stays there.
  std::vector<RectTransform*> copies;
  for (int i = 0; i < 3; ++i) {
    copies.push_back(lv::engine::GameObject::Create("Copy" + std::to_string(i), tabs)->AddComponent<RectTransform>());
    setting_page::Place(copies.back(), {0, 1}, {10, -10}, {100, 30});
  }
  RectTransform* own = lv::engine::GameObject::Create("Own", tabs)->AddComponent<RectTransform>();
  setting_page::Place(own, {1, 0}, {-5, 5}, {40, 40});
  Tick();
  for (std::size_t i = 0; i < copies.size(); ++i) {
    for (std::size_t j = i + 1; j < copies.size(); ++j) EXPECT_FALSE(Overlap(OnCanvas(copies[i]), OnCanvas(copies[j]))) << i << " " << j;
  }
  EXPECT_EQ(own->anchoredPosition(), Vector2(-5, 5));

  // Past its frames a widget made is left where its maker put it.
  for (int i = 0; i < setting_page::ArrangeLater::kFrames; ++i) Tick();
  RectTransform* late = lv::engine::GameObject::Create("Late", tabs)->AddComponent<RectTransform>();
  RectTransform* late2 = lv::engine::GameObject::Create("Late2", tabs)->AddComponent<RectTransform>();
  late->SetAnchoredPosition(Vector2::zero());
  late2->SetAnchoredPosition(Vector2::zero());
  Tick();
  EXPECT_EQ(late->anchoredPosition(), Vector2::zero());
  EXPECT_EQ(late2->anchoredPosition(), Vector2::zero());
  // Shown again, the panel arranges them.
  panel->gameObject()->SetActive(false);
  panel->gameObject()->SetActive(true);
  Tick();
  EXPECT_FALSE(Overlap(OnCanvas(late), OnCanvas(late2)));
  EXPECT_TRUE(later->enabled());
}

// A panel root left as a new rectangle covers the screen, so its widgets flow over the screen's
// width instead of the default hundred; a root given a size or a picture is left as it is.
TEST_F(PanelLayout, APanelRootNobodySizedCoversItsParentAndFlowsAtItsWidth) {
  struct Case {
    const char* name;
    Vector2 size;
    bool picture;
    bool filled;
  };
  const Case cases[] = {{"Unsized", {100, 100}, false, true},
                        {"Sized", {600, 300}, false, false},
                        {"Pictured", {100, 100}, true, false}};
  for (const Case& c : cases) {
    RectTransform* made = lv::engine::GameObject::Create(c.name, root)->AddComponent<RectTransform>();
    made->SetSizeDelta(c.size);
    if (c.picture) made->gameObject()->AddComponent<lv::engine::ui::Image>();
    EXPECT_EQ(setting_page::FillUnsizedRoot(made), c.filled) << c.name;
    EXPECT_EQ(OnCanvas(made).size(), c.filled ? Vector2(kScreenWidth, kScreenHeight) : c.size) << c.name;
  }
  RectTransform* board = lv::engine::GameObject::Create("Board", root)->AddComponent<RectTransform>();
  std::vector<RectTransform*> buttons;
  for (int i = 0; i < 3; ++i) {
    buttons.push_back(RectOf(setting_page::MakeButton("B" + std::to_string(i), board)));
    buttons.back()->SetSizeDelta({200, 50});
  }
  setting_page::FillUnsizedRoot(board);
  setting_page::ArrangeUnplaced(board);
  // One row: the three side by side.
  EXPECT_FLOAT_EQ(OnCanvas(buttons[0]).y, OnCanvas(buttons[2]).y);
  EXPECT_FLOAT_EQ(OnCanvas(buttons[1]).x - OnCanvas(buttons[0]).x, 200 + 16);
}


// The panel is walked again only after a change of the hierarchy or of a picture, so a change
// that comes after quiet frames is still met within its frames: tabs made late are spread out,
// and a picture cleared late shows its object's tile.
TEST_F(PanelLayout, ChangesAfterQuietFramesAreStillArranged) {
  panel->gameObject()->AddComponent<setting_page::ArrangeLater>();
  RectTransform* tabs = RectOf(lv::engine::GameObject::Create("Tabs", sheet)->AddComponent<RectTransform>());
  setting_page::Place(tabs, {0.5f, 0}, {0, 20}, {760, 100});
  auto* icon = lv::engine::GameObject::Create("Icon", sheet)
                   ->AddComponent<RectTransform>()
                   ->gameObject()
                   ->AddComponent<lv::engine::ui::Image>();
  icon->SetSprite("Star");
  for (int i = 0; i < 20; ++i) Tick();
  EXPECT_EQ(icon->sprite(), "Star");

  std::vector<RectTransform*> made;
  for (int i = 0; i < 3; ++i) {
    made.push_back(lv::engine::GameObject::Create("Tab" + std::to_string(i), tabs)->AddComponent<RectTransform>());
    made.back()->SetSizeDelta({150, 40});
  }
  Tick();
  for (std::size_t i = 0; i < made.size(); ++i) {
    EXPECT_TRUE(Inside(OnCanvas(made[i]), OnCanvas(tabs))) << i;
    for (std::size_t j = i + 1; j < made.size(); ++j) EXPECT_FALSE(Overlap(OnCanvas(made[i]), OnCanvas(made[j]))) << i << " " << j;
  }

  for (int i = 0; i < 20; ++i) Tick();
  icon->SetSprite("");
  Tick();
  EXPECT_EQ(icon->sprite(), "Icon");
}

}  // namespace

// Copies of one template share a place, a size and a name but for its number; parts layered in one
// place under names of their own (an icon over its loading picture) are no copies, and stay where
// their maker put them when the panel arranges what it made.
TEST_F(PanelLayout, CopiesAreToldFromPartsLayeredInOnePlaceByNameAndSize) {
  struct Case {
    const char* what;
    const char* first;
    const char* second;
    Vector2 secondSize;
    Vector2 secondPosition;
    bool stacked;
  };
  const std::vector<Case> cases = {
      {"copies under one name", "Day", "Day", {80, 80}, {0, 2}, true},
      {"copies numbered", "Day1", "Day12", {80, 80}, {0, 2}, true},
      {"layered parts", "Icon", "Loading", {80, 80}, {0, 2}, false},
      {"a name holding a number inside", "Tab1Icon", "Tab2Icon", {80, 80}, {0, 2}, false},
      {"another size", "Day1", "Day2", {80, 40}, {0, 2}, false},
      {"another place", "Day1", "Day2", {80, 80}, {0, 3}, false},
  };
  for (const Case& c : cases) {
    RectTransform* a = lv::engine::GameObject::Create(c.first, sheet)->AddComponent<RectTransform>();
    RectTransform* b = lv::engine::GameObject::Create(c.second, sheet)->AddComponent<RectTransform>();
    setting_page::Place(a, {0.5f, 0.5f}, {0, 2}, {80, 80});
    setting_page::Place(b, {0.5f, 0.5f}, c.secondPosition, c.secondSize);
    EXPECT_EQ(setting_page::StackedCopies(a, b), c.stacked) << c.what;
    EXPECT_EQ(setting_page::StackedCopies(b, a), c.stacked) << c.what;
    lv::engine::Object::DestroyImmediate(a->gameObject());
    lv::engine::Object::DestroyImmediate(b->gameObject());
  }

  panel->gameObject()->AddComponent<setting_page::ArrangeLater>();
  RectTransform* tile = lv::engine::GameObject::Create("Tile", sheet)->AddComponent<RectTransform>();
  setting_page::Place(tile, {0, 1}, {10, -10}, {86, 112});
  RectTransform* icon = lv::engine::GameObject::Create("Icon", tile)->AddComponent<RectTransform>();
  RectTransform* loading = lv::engine::GameObject::Create("Loading", tile)->AddComponent<RectTransform>();
  for (RectTransform* part : {icon, loading}) setting_page::Place(part, {0.5f, 0.5f}, {0, 2}, {47, 47});
  Tick();
  EXPECT_EQ(icon->anchoredPosition(), Vector2(0, 2));
  EXPECT_EQ(loading->anchoredPosition(), Vector2(0, 2));
}

// A holder the arrangement placed and sized (a settings panel's menu, empty as it opens) still
// flows the buttons made in it afterwards, growing to hold them, rather than leaving them stacked.
TEST_F(PanelLayout, AHolderPlacedByTheArrangementFlowsTheWidgetsMadeInItLater) {
  RectTransform* menu = lv::engine::GameObject::Create("Menu", sheet)->AddComponent<RectTransform>();
  Buttons(1, {200, 50});
  setting_page::ArrangeUnplaced(panel);
  panel->gameObject()->AddComponent<setting_page::ArrangeLater>();
  std::vector<RectTransform*> made;
  for (int i = 0; i < 4; ++i) {
    made.push_back(RectOf(setting_page::MakeButton("Menu" + std::to_string(i), menu)));
    made.back()->SetSizeDelta({150, 40});
  }
  Tick();
  for (std::size_t i = 0; i < made.size(); ++i) {
    EXPECT_TRUE(Inside(OnCanvas(made[i]), OnCanvas(menu))) << i;
    EXPECT_TRUE(Inside(OnCanvas(made[i]), OnCanvas(sheet))) << i;
    for (std::size_t j = i + 1; j < made.size(); ++j) EXPECT_FALSE(Overlap(OnCanvas(made[i]), OnCanvas(made[j]))) << i << " " << j;
  }
  EXPECT_EQ(menu->sizeDelta(), Vector2(4 * 150 + 3 * 16, 40));
}

// A scroll view's content grows from the view's top, however long it gets: the first row stands at
// the top of the view; a view nobody sized takes its content's size up to a limit.
TEST_F(PanelLayout, AScrollViewsContentGrowsFromItsTop) {
  RectTransform* column = lv::engine::GameObject::Create("Column", sheet)->AddComponent<RectTransform>();
  setting_page::Place(column, {0, 0.5f}, {20, 0}, {120, 200});
  auto* scroll = column->gameObject()->AddComponent<lv::engine::ui::ScrollRect>();
  scroll->SetHorizontal(false);
  RectTransform* content = lv::engine::GameObject::Create("Content", column)->AddComponent<RectTransform>();
  content->SetAnchoredPosition(Vector2::zero());
  scroll->SetContent(content);
  std::vector<RectTransform*> rows;
  for (int i = 0; i < 6; ++i) {
    rows.push_back(RectOf(setting_page::MakeButton("Row" + std::to_string(i), content)));
    rows.back()->SetSizeDelta({100, 60});
  }
  // A view of the default size, in the middle of the sheet, with three rows.
  RectTransform* loose = lv::engine::GameObject::Create("Loose", sheet)->AddComponent<RectTransform>();
  auto* looseScroll = loose->gameObject()->AddComponent<lv::engine::ui::ScrollRect>();
  looseScroll->SetHorizontal(false);
  RectTransform* looseContent = lv::engine::GameObject::Create("Content", loose)->AddComponent<RectTransform>();
  looseScroll->SetContent(looseContent);
  for (int i = 0; i < 3; ++i) RectOf(setting_page::MakeButton("Item" + std::to_string(i), looseContent))->SetSizeDelta({100, 60});
  setting_page::ArrangeUnplaced(panel);

  const Rect view = OnCanvas(column);
  EXPECT_FLOAT_EQ(OnCanvas(content).y + OnCanvas(content).height, view.y + view.height);
  EXPECT_FLOAT_EQ(content->sizeDelta().y, 6 * 60 + 5 * 16);
  EXPECT_FLOAT_EQ(OnCanvas(rows[0]).y + 60, view.y + view.height);
  EXPECT_LT(OnCanvas(rows[5]).y, view.y);
  EXPECT_EQ(loose->sizeDelta(), looseContent->sizeDelta());
  EXPECT_EQ(looseContent->sizeDelta(), Vector2(3 * 100 + 2 * 16, 60));
  EXPECT_TRUE(Inside(OnCanvas(looseContent), OnCanvas(loose)));
  // Scrolled, the content keeps its place when arranged again.
  content->SetAnchoredPosition({0, 50});
  setting_page::ArrangeUnplaced(panel);
  EXPECT_EQ(content->anchoredPosition(), Vector2(0, 50));
}

}  // namespace Lumaville
