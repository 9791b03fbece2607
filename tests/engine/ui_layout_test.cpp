/*
 * Checks where the layout code puts and sizes rectangles: rows, columns, grids, panels and labels
 * fitted to their content, pictures kept at a ratio. A test typically builds a panel, configures
 * its group, runs the layout and compares places through ExpectPlaced. Layout runs in two ways:
 * ForceRebuildLayoutImmediate handles one panel at once, while Tick runs a frame whose UI pass
 * picks what needs laying out. Tests of the frame pass let the layout settle, then move a child by
 * hand as a probe: its hand-set place survives unless its group is laid out again. Where a table
 * builds objects for a case, they are destroyed before the next one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_update.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "support/ui_fixture.hpp"

namespace lv::engine::ui {
namespace {

// A child's place in its parent: left edge and distance from the parent's top edge, and size.
struct Placed {
  float x, top, w, h;
  friend std::ostream& operator<<(std::ostream& os, const Placed& p) {
    return os << "(x " << p.x << ", top " << p.top << ", " << p.w << " x " << p.h << ")";
  }
};

// Both rects are relative to their own pivots and the local position joins the two, so the result
// does not depend on either pivot. With centred pivots, a parent 400 x 100 has xMin -200 and yMax
// 50; a child 50 x 90 at (-165, 0) gives x = -165 - 25 + 200 = 10 and top = 50 - (0 + 45) = 5.
// Scale and rotation are not taken into account, and the parent must be a RectTransform.
Placed PlacedIn(const RectTransform* child) {
  const auto* parent = dynamic_cast<const RectTransform*>(child->parent());
  const Rect pr = parent->rect();
  const Rect cr = child->rect();
  const Vector3 lp = child->localPosition();
  return {lp.x + cr.xMin() - pr.xMin(), pr.yMax() - (lp.y + cr.yMax()), cr.width, cr.height};
}

// Compares to a thousandth of a unit because some expected places are fractions such as 160 / 3.
// Failures are reported from inside this helper, so the message carries the child's name and its
// whole measured place, and table tests add SCOPED_TRACE to tell which case failed.
void ExpectPlaced(const RectTransform* child, Placed expected) {
  const Placed p = PlacedIn(child);
  const float eps = 1e-3f;
  EXPECT_NEAR(p.x, expected.x, eps) << child->name() << " " << p;
  EXPECT_NEAR(p.top, expected.top, eps) << child->name() << " " << p;
  EXPECT_NEAR(p.w, expected.w, eps) << child->name() << " " << p;
  EXPECT_NEAR(p.h, expected.h, eps) << child->name() << " " << p;
}

class Layouts : public test::UiFixture {
 public:  // the case tables below reach into the fixture
  // A panel of the given size with n children, each with a LayoutElement.
  RectTransform* Panel(float w, float h, int n) {
    RectTransform* panel = Box("Panel", root, 0, 0, w, h);
    // This only forgets the pointers of the previous panel; the panel itself lives on until its
    // test destroys it. A test that needs two panels must save what it wants from the first before
    // it calls Panel again.
    children.clear();
    elements.clear();
    for (int i = 0; i < n; ++i) {
      RectTransform* c = Box("Child" + std::to_string(i), panel, 0, 0, 30, 30);
      children.push_back(c);
      elements.push_back(c->gameObject()->AddComponent<LayoutElement>());
    }
    return panel;
  }

  // Both lists describe the latest Panel call, and elements[i] is the component on children[i].
  std::vector<RectTransform*> children;
  std::vector<LayoutElement*> elements;
};

TEST_F(Layouts, HorizontalGroupPlacesChildrenSideBySide) {
  struct Case {
    const char* name;
    float panelWidth;
    // Takes the fixture as an argument, so that a lambda without captures can still reach the
    // elements of the panel built for its case.
    std::function<void(HorizontalLayoutGroup*, Layouts&)> setup;
    std::vector<Placed> expected;  // children 0..2
  };
  // At width 400 the children prefer 50 + 100 + 50, and padding and spacing take 20 + 20, which
  // leaves 160 spare. Forced expansion shares that equally among the three children, whatever
  // their preferred widths.
  const float third = 160.f / 3;
  const std::vector<Case> cases = {
      {"preferred widths from the left", 400, [](HorizontalLayoutGroup*, Layouts&) {},
       {{10, 5, 50, 90}, {70, 5, 100, 90}, {180, 5, 50, 90}}},
      {"spare room shared by forced expansion", 400,
       [](HorizontalLayoutGroup* g, Layouts&) { g->SetChildForceExpandWidth(true); },
       {{10, 5, 50 + third, 90}, {70 + third, 5, 100 + third, 90}, {180 + 2 * third, 5, 50 + third, 90}}},
      {"flexible child takes the spare room", 400,
       [](HorizontalLayoutGroup*, Layouts& f) { f.elements[1]->SetFlexibleWidth(1); },
       {{10, 5, 50, 90}, {70, 5, 260, 90}, {340, 5, 50, 90}}},
      {"centred", 400,
       [](HorizontalLayoutGroup* g, Layouts& f) {
         // The row with its spacing is 220 wide in the 380 inside the padding, so it starts at 10
         // + 160 / 2 = 90. Forced height expansion has to be off, or the children would fill the
         // 90 units of height and leave nothing to centre; at 40 high they start at 5 + 50 / 2 =
         // 30.
         g->SetChildAlignment(TextAnchor::MiddleCenter);
         g->SetChildForceExpandHeight(false);
         for (auto* e : f.elements) e->SetPreferredHeight(40);
       },
       {{90, 30, 50, 40}, {150, 30, 100, 40}, {260, 30, 50, 40}}},
      {"squeezed between minimum and preferred", 150,
       [](HorizontalLayoutGroup*, Layouts& f) {
         // Padding and spacing leave 110 of the 150, between the minimum total of 60 and the
         // preferred total of 200. Each child gets its minimum plus the same fraction, (110 - 60)
         // / (200 - 60) = 50 / 140, of the distance to its preferred width.
         for (auto* e : f.elements) e->SetMinWidth(20);
       },
       {{10, 5, 20 + 30 * (50.f / 140), 90},
        {20 + 20 + 30 * (50.f / 140), 5, 20 + 80 * (50.f / 140), 90},
        {20 + 20 + 30 * (50.f / 140) + 10 + 20 + 80 * (50.f / 140), 5, 20 + 30 * (50.f / 140), 90}}},
      {"sizes kept when not controlled", 400,
       [](HorizontalLayoutGroup* g, Layouts&) {
         g->SetChildControlWidth(false);
         g->SetChildForceExpandWidth(true);
       },
       // each child's cell is its own 30 plus a third of the 270 spare, the child at the cell's left
       {{10, 5, 30, 90}, {140, 5, 30, 90}, {270, 5, 30, 90}}},
      {"reversed", 400, [](HorizontalLayoutGroup* g, Layouts&) { g->SetReverseArrangement(true); },
       {{180, 5, 50, 90}, {70, 5, 100, 90}, {10, 5, 50, 90}}},
      {"a child that ignores layout is left alone", 400,
       [](HorizontalLayoutGroup*, Layouts& f) { f.elements[1]->SetIgnoreLayout(true); },
       {{10, 5, 50, 90}, {0, 70, 30, 30}, {70, 5, 50, 90}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform* panel = Panel(c.panelWidth, 100, 3);
    auto* group = panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // The first pair is horizontal and the second vertical, so children of a panel 100 high have
    // 90 units of height to fill.
    group->SetPadding({10, 10, 5, 5});
    group->SetSpacing(10);
    group->SetChildForceExpandWidth(false);
    elements[0]->SetPreferredWidth(50);
    elements[1]->SetPreferredWidth(100);
    elements[2]->SetPreferredWidth(50);
    // Runs after the common settings, so a case can override them, and before the rebuild that has
    // to see them.
    c.setup(group, *this);
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    for (int i = 0; i < 3; ++i) ExpectPlaced(children[static_cast<std::size_t>(i)], c.expected[static_cast<std::size_t>(i)]);
    // Destroyed at once because no frame runs in this loop, and Object::Destroy would wait for the
    // end of one.
    Object::DestroyImmediate(panel->gameObject());
  }
}

// Lays out the column in a panel of fixed height first, then lets a fitter derive the height from
// the same numbers. The children keep their places through the fit, since they are stacked from
// the top.
TEST_F(Layouts, VerticalGroupWithAFitterSizesItsPanel) {
  RectTransform* panel = Panel(200, 300, 3);
  auto* group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
  group->SetPadding({5, 5, 10, 10});
  group->SetSpacing(4);
  group->SetChildForceExpandHeight(false);
  elements[0]->SetPreferredHeight(40);
  elements[1]->SetPreferredHeight(60);
  // With no preferred height set, the minimum also serves as the preferred height, so this child
  // counts 25 in both totals below.
  elements[2]->SetMinHeight(25);
  LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
  ExpectPlaced(children[0], {5, 10, 190, 40});
  ExpectPlaced(children[1], {5, 54, 190, 60});
  ExpectPlaced(children[2], {5, 118, 190, 25});
  // Padding, heights and gaps add up to 153. The panel is still 300 high here, so the total comes
  // from the content and not from the rectangle.
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(panel), 20 + 40 + 4 + 60 + 4 + 25);
  // The first two children set no minimum and count as 0, but the gaps around them still count,
  // which gives 53.
  EXPECT_FLOAT_EQ(LayoutUtility::GetMinHeight(panel), 20 + 0 + 4 + 0 + 4 + 25);

  auto* fitter = panel->gameObject()->AddComponent<ContentSizeFitter>();
  fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
  EXPECT_FLOAT_EQ(panel->rect().height, 153);
  EXPECT_FLOAT_EQ(panel->rect().width, 200) << "the unconstrained axis keeps its size";
  ExpectPlaced(children[2], {5, 118, 190, 25});

  fitter->SetVerticalFit(ContentSizeFitter::FitMode::MinSize);
  LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
  EXPECT_FLOAT_EQ(panel->rect().height, 53);
}

TEST_F(Layouts, TextReportsThePreferredSizeOfItsShownLines) {
  // A label of font size 10 in a rectangle `width` wide; each line is as high as a line drawn in
  // its font: more than the size (the face's ascent and descent), less than a third more.
  const auto label = [this](const std::string& text, bool rich = true, float width = 1000) {
    // Each call makes another object under the root, so labels can be compared side by side. The
    // default rectangle is far wider than the texts used here, so a line breaks only where the
    // text asks for it or a narrow width is passed.
    auto* made = Box("Label", root, 0, 0, width, 10)->gameObject()->AddComponent<Text>();
    made->SetFontSize(10);
    made->SetSupportRichText(rich);
    made->SetText(text);
    return made;
  };
  const auto width = [&](const std::string& text, bool rich = true) { return label(text, rich)->preferredWidth(); };

  Text* empty = label("");
  EXPECT_FLOAT_EQ(empty->preferredWidth(), 0);
  EXPECT_FLOAT_EQ(empty->preferredHeight(), 0);
  EXPECT_FLOAT_EQ(label("<b></b>")->preferredHeight(), 0) << "tags alone show nothing";

  Text* one = label("abcdef");
  const float line = one->preferredHeight();
  EXPECT_GT(one->preferredWidth(), 0);
  EXPECT_GT(line, 10);
  EXPECT_LT(line, 13.3f);
  EXPECT_FLOAT_EQ(label("x")->preferredHeight(), line) << "every line of one font is as high";
  // Widths are compared with one another rather than with fixed numbers, because the letters'
  // widths depend on the font.
  EXPECT_GT(width("abcdefabcdef"), 1.9f * one->preferredWidth()) << "twice the letters, about twice as wide";
  // The same text in 20 units has to wrap. Its preferred height then follows the lines at the
  // current width, while its preferred width ignores the wrapping; otherwise a fitter could never
  // widen the label again.
  Text* narrow = label("abcdef", true, 20);
  EXPECT_GE(narrow->lineCount(), 2) << "wider than its rectangle: it wraps";
  EXPECT_NEAR(narrow->preferredHeight(), line * static_cast<float>(narrow->lineCount()), 0.01f);
  EXPECT_FLOAT_EQ(narrow->preferredWidth(), one->preferredWidth()) << "the width is the unwrapped text's";
  for (const char* text : {"Hello, Lumaville", "1,250,000", "Moon Ticket 88"}) {
    // Measures the text in a wide label, then gives a second label exactly that width. This is the
    // edge case of wrapping: a break decided on equality or on a rounding error would push the
    // last word onto a second line, and every label sized by a fitter would show it.
    Text* fitted = label(text, true, label(text)->preferredWidth());
    EXPECT_EQ(fitted->lineCount(), 1) << text << ": a rectangle as wide as its measure holds it on one line";
  }

  EXPECT_FLOAT_EQ(width("ab\ncdef"), width("cdef")) << "the widest line";
  EXPECT_NEAR(label("ab\ncdef")->preferredHeight(), 2 * line, 0.01f);
  EXPECT_FLOAT_EQ(width("one<br>three"), width("three"));
  EXPECT_NEAR(label("one<br>three")->preferredHeight(), 2 * line, 0.01f);
  EXPECT_FLOAT_EQ(width("<color=#FF0000>ab</color>c"), width("abc")) << "a colour takes no room";
  EXPECT_GT(width("<b>ab</b>"), width("ab")) << "bold letters are wider";
  EXPECT_GT(width("<b>ab</b>", false), width("<b>ab</b>")) << "rich text off: tags are text";
  // Measured with rich text on and off: equal widths show that the angle brackets were kept as
  // characters in both.
  EXPECT_FLOAT_EQ(width("a < b > c"), width("a < b > c", false)) << "not a tag";
  EXPECT_GT(width("สวัสดี"), width("สวั")) << "Thai";
  EXPECT_GT(width("\xF0\x9F\x98\x80"), 0) << "an emoji";
}

// Follows one label's preferred width through its possible sources: the text alone, a
// LayoutElement's preferred value, that element's larger minimum, and the text again once the
// element is disabled. After that a fitter applies the width during the frame pass, first for the
// original text and then for a longer one.
TEST_F(Layouts, ALayoutElementOutranksTheTextItHoldsAndAFitterSizesALabel) {
  auto* label = Box("Label", root, 0, 0, 10, 10)->gameObject()->AddComponent<Text>();
  label->SetFontSize(20);
  label->SetText("hello");
  auto* rect = label->rectTransform();
  const float hello = label->preferredWidth();
  EXPECT_GT(hello, 20);
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rect), hello);
  auto* element = label->gameObject()->AddComponent<LayoutElement>();
  element->SetPreferredWidth(80);
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rect), 80);
  element->SetMinWidth(120);
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rect), 120) << "preferred is at least the minimum";
  // Besides showing that a disabled element is passed over, this has to come before the fitter is
  // added: with the element on, the fitter would be given 120 instead of the text's own width.
  element->SetEnabled(false);
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rect), hello);

  auto* fitter = label->gameObject()->AddComponent<ContentSizeFitter>();
  fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
  fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  Tick();  // the UI pass fits it
  EXPECT_FLOAT_EQ(rect->rect().width, hello);
  EXPECT_FLOAT_EQ(rect->rect().height, label->preferredHeight());
  EXPECT_GT(rect->rect().height, 20) << "a line drawn in the font is taller than its size";
  // No rebuild is requested here; the change of text alone must make the next pass fit the label
  // again.
  label->SetText("hello there");
  Tick();
  EXPECT_FLOAT_EQ(rect->rect().width, label->preferredWidth());
  EXPECT_GT(rect->rect().width, 2 * hello);
}

// Five cells of 100 with gaps of 10 in a 330 x 330 panel. Three fit along an axis, since 3 * 100 +
// 2 * 10 = 320 while four would need 430, so a flexible grid makes lines of three and a second
// line of two.
TEST_F(Layouts, GridPlacesCellsFromItsStartCorner) {
  using Corner = GridLayoutGroup::Corner;
  using Axis = GridLayoutGroup::Axis;
  using Constraint = GridLayoutGroup::Constraint;
  struct Case {
    const char* name;
    Corner corner;
    Axis axis;
    Constraint constraint;
    // Matters only to the fixed constraints: the flexible cases also pass 2 and still get three
    // cells to a line.
    int count;
    TextAnchor alignment;
    // Only x and top are given; the size stays 0 in the table, and the loop puts in the cell size
    // of 100 x 100.
    std::vector<Placed> expected;
    int columns, rows;
  };
  // The start corner decides which end is filled first, while the alignment places the whole block
  // in the panel. From the lower left the first three cells therefore sit in the second row, at
  // 110, and the block still touches the panel's top. Centred, the 320 x 210 block starts at (330
  // - 320) / 2 = 5 and (330 - 210) / 2 = 60.
  const std::vector<Case> cases = {
      {"rows from the upper left", Corner::UpperLeft, Axis::Horizontal, Constraint::Flexible, 2, TextAnchor::UpperLeft,
       {{0, 0}, {110, 0}, {220, 0}, {0, 110}, {110, 110}}, 3, 2},
      {"from the upper right", Corner::UpperRight, Axis::Horizontal, Constraint::Flexible, 2, TextAnchor::UpperLeft,
       {{220, 0}, {110, 0}, {0, 0}, {220, 110}, {110, 110}}, 3, 2},
      {"from the lower left", Corner::LowerLeft, Axis::Horizontal, Constraint::Flexible, 2, TextAnchor::UpperLeft,
       {{0, 110}, {110, 110}, {220, 110}, {0, 0}, {110, 0}}, 3, 2},
      {"columns first", Corner::UpperLeft, Axis::Vertical, Constraint::Flexible, 2, TextAnchor::UpperLeft,
       {{0, 0}, {0, 110}, {0, 220}, {110, 0}, {110, 110}}, 2, 3},
      {"two fixed columns", Corner::UpperLeft, Axis::Horizontal, Constraint::FixedColumnCount, 2,
       TextAnchor::UpperLeft, {{0, 0}, {110, 0}, {0, 110}, {110, 110}, {0, 220}}, 2, 3},
      {"two fixed rows", Corner::UpperLeft, Axis::Horizontal, Constraint::FixedRowCount, 2, TextAnchor::UpperLeft,
       {{0, 0}, {110, 0}, {220, 0}, {0, 110}, {110, 110}}, 3, 2},
      {"centred block", Corner::UpperLeft, Axis::Horizontal, Constraint::Flexible, 2, TextAnchor::MiddleCenter,
       {{5, 60}, {115, 60}, {225, 60}, {5, 170}, {115, 170}}, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform* panel = Panel(330, 330, 5);
    auto* grid = panel->gameObject()->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({100, 100});
    grid->SetSpacing({10, 10});
    grid->SetStartCorner(c.corner);
    grid->SetStartAxis(c.axis);
    grid->SetConstraint(c.constraint);
    grid->SetConstraintCount(c.count);
    grid->SetChildAlignment(c.alignment);
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    for (std::size_t i = 0; i < 5; ++i) {
      ExpectPlaced(children[i], {c.expected[i].x, c.expected[i].top, 100, 100});
    }
    // Counts lines that are only partly filled too: five children in two fixed columns make three
    // rows.
    EXPECT_EQ(grid->ColumnCount(), c.columns);
    EXPECT_EQ(grid->RowCount(), c.rows);
    Object::DestroyImmediate(panel->gameObject());
  }
}

// The panel starts smaller than one cell, so the result can only come from the cells. Two columns
// need 2 * 100 + 10 plus 6 of padding, 216 in all; five children make three rows, 3 * 50 + 2 * 4
// plus 4 of padding, 162 in all.
TEST_F(Layouts, AGridWithAFitterTakesTheSizeOfItsCells) {
  RectTransform* panel = Panel(10, 10, 5);
  auto* grid = panel->gameObject()->AddComponent<GridLayoutGroup>();
  grid->SetCellSize({100, 50});
  grid->SetSpacing({10, 4});
  grid->SetPadding({3, 3, 2, 2});
  grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
  grid->SetConstraintCount(2);
  auto* fitter = panel->gameObject()->AddComponent<ContentSizeFitter>();
  fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
  fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
  EXPECT_FLOAT_EQ(panel->rect().width, 6 + 210);
  EXPECT_FLOAT_EQ(panel->rect().height, 4 + 3 * 54 - 4);
  // The fifth child is alone in the third row, below two rows of 50 and their gaps of 4, and
  // inside the padding of 3 and 2.
  ExpectPlaced(children[4], {3, 2 + 2 * 54, 100, 50});
}

// A picture kept at its aspect ratio in a card that a grid sizes: it fits the card as the card
// stands when it is given its ratio, and again at the pass that places the card in its cell and
// at every later change of the cell.
TEST_F(Layouts, AnAspectFitterFitsAgainWhenTheLayoutResizesItsParent) {
  RectTransform* row = Panel(300, 100, 0);
  auto* grid = row->gameObject()->AddComponent<GridLayoutGroup>();
  grid->SetConstraint(GridLayoutGroup::Constraint::FixedRowCount);
  grid->SetConstraintCount(1);
  grid->SetCellSize({200, 120});
  // Anchors at opposite corners with no size delta make a rectangle cover its parent, so the card
  // is 300 x 100 until the grid places it.
  const auto stretched = [](RectTransform* rect) {
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({0, 0});
  };
  // Settles the still empty grid, so that the card is added to a layout that has already been
  // through a pass.
  Tick();
  RectTransform* card = Box("Card", row, 0, 0, 10, 10);
  stretched(card);
  RectTransform* picture = Box("Picture", card, 0, 0, 10, 10);
  stretched(picture);
  auto* fitter = picture->gameObject()->AddComponent<AspectRatioFitter>();
  fitter->SetAspectRatio(2);
  fitter->SetAspectMode(AspectRatioFitter::AspectMode::FitInParent);
  // At ratio 2 the height of 100 allows a width of 200, centred in 300, hence x = 50. No frame has
  // run since the fitter was set, so the setters themselves must do the fitting.
  ExpectPlaced(picture, {50, 0, 200, 100});  // in the whole row, before the pass places the card

  Tick();
  ExpectPlaced(card, {0, 0, 200, 120});
  // The card is now 200 x 120, so the width is the limit: 200 / 2 = 100 high, with 10 units free
  // above and below.
  ExpectPlaced(picture, {0, 10, 200, 100});

  grid->SetCellSize({100, 100});
  Tick();
  ExpectPlaced(picture, {0, 25, 100, 50});

  struct Case {
    const char* name;
    AspectRatioFitter::AspectMode mode;
    float ratio;
    Placed expected;
  };
  // The card is 100 x 100 in these cases. Covering it at ratio 2 takes a picture 200 wide, which
  // sticks out by 50 on both sides; ratio 0.5 fits inside as 50 x 100.
  const Case cases[] = {
      {"covering the card", AspectRatioFitter::AspectMode::EnvelopeParent, 2, {-50, 0, 200, 100}},
      {"a tall picture inside", AspectRatioFitter::AspectMode::FitInParent, 0.5f, {25, 0, 50, 100}},
      {"no ratio: the whole card", AspectRatioFitter::AspectMode::FitInParent, 0, {0, 0, 100, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fitter->SetAspectMode(c.mode);
    fitter->SetAspectRatio(c.ratio);
    ExpectPlaced(picture, c.expected);
    Tick();
    // Checked again after the pass, which must agree with what the setters did at once.
    ExpectPlaced(picture, c.expected);
  }

  // With no mode the picture keeps the offsets of its last fit (100 x 50 in 100 x 100).
  fitter->SetAspectRatio(2);
  // The ratio of 2 was set while the picture was still fitted in its parent, which replaced the
  // whole-card offsets of the last case. Turning the mode off first would have kept those offsets
  // instead.
  fitter->SetAspectMode(AspectRatioFitter::AspectMode::None);
  grid->SetCellSize({80, 80});
  Tick();
  // The last fit left no width offset and a height 50 less than the card's, so a card of 80 x 80
  // gives 80 x 30, still 25 below the top.
  ExpectPlaced(picture, {0, 25, 80, 30});
}

// One list goes through a series of changes with a frame after each, and each expected place
// builds on the steps before it, so the steps cannot be reordered on their own.
TEST_F(Layouts, TheFramePassLaysOutChangedGroupsAndLeavesSettledOnesAlone) {
  RectTransform* panel = Panel(200, 300, 2);
  auto* group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
  // The group sets the children's widths to the panel's 200 but leaves the heights they were
  // given, so the places below are sums of 50 and 40.
  group->SetChildControlHeight(false);
  group->SetChildForceExpandHeight(false);
  for (auto* c : children) c->SetSizeDelta({30, 50});
  Tick();
  ExpectPlaced(children[1], {0, 50, 200, 50});

  // A plain child (no widget of its own) joins the list at the next pass.
  RectTransform* extra = Box("Extra", panel, 0, 0, 10, 40);
  Tick();
  ExpectPlaced(extra, {0, 100, 200, 40});

  // A child switched off closes the gap.
  children[0]->gameObject()->SetActive(false);
  Tick();
  ExpectPlaced(children[1], {0, 0, 200, 50});
  ExpectPlaced(extra, {0, 50, 200, 40});

  // A layout value change is seen too.
  elements[1]->SetIgnoreLayout(true);
  // The first child is off and the second is now ignored, so the extra child is alone in the list
  // and moves to the top.
  Tick();
  ExpectPlaced(extra, {0, 0, 200, 40});

  // Nothing changed: a child moved by hand stays where it was put.
  extra->SetAnchoredPosition({33, -250});
  Tick();
  EXPECT_TRUE(extra->anchoredPosition() == Vector2(33, -250));

  // The panel resized: laid out again.
  panel->SetSizeDelta({300, 300});
  Tick();
  // The resize also ends the hand-set place: the child is back at the top and takes the new width.
  ExpectPlaced(extra, {0, 0, 300, 40});

  elements[1]->SetIgnoreLayout(false);
  Tick();
  ExpectPlaced(extra, {0, 50, 300, 40});

  // Destroying a child re-lays the list (it is gone at the end of the frame, laid out in the next).
  Object::Destroy(children[1]->gameObject());
  Tick();
  Tick();
  ExpectPlaced(extra, {0, 0, 300, 40});
}

// Each frame marks some groups, runs one pass and looks at which probes moved. The probes are then
// moved back by hand and must stay there, which shows that a mark is used up by the pass that
// serves it.
TEST_F(Layouts, MarkedLayoutsAreLaidOutOnceAtTheNextPassEachFrame) {
  // Two settled groups whose second children were moved by hand: a mark lays a group out again at
  // the next pass, however often it was marked, and beside a marked rectangle destroyed before it.
  struct Group {
    RectTransform* panel;
    RectTransform* moved;
  };
  std::vector<Group> groups;
  for (int i = 0; i < 2; ++i) {
    RectTransform* panel = Panel(200, 300, 2);
    auto* group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->SetChildControlHeight(false);
    group->SetChildForceExpandHeight(false);
    for (auto* c : children) c->SetSizeDelta({30, 50});
    // The next call of Panel clears children, so the pointers needed later are saved here.
    groups.push_back({panel, children[1]});
  }
  Tick();
  auto moveByHand = [&] {
    // Moves both probes before the tick and checks them after it, so a group laid out without a
    // mark fails here and not in a later frame.
    for (const Group& g : groups) g.moved->SetAnchoredPosition({33, -250});
    Tick();
    for (const Group& g : groups) EXPECT_TRUE(g.moved->anchoredPosition() == Vector2(33, -250)) << "settled";
  };
  moveByHand();

  // The frames cover repeated marks in mixed order, one group alone, a destroyed rectangle marked
  // ahead of a live one, and no marks at all.
  const struct {
    std::vector<int> marks;  // groups marked, in order; -1 marks a rectangle destroyed at once
    std::vector<bool> laidOut;
  } frames[] = {
      {{0, 1, 0, -1, 1, 1}, {true, true}},
      {{1}, {false, true}},
      {{-1, 0, 0}, {true, false}},
      {{}, {false, false}},
  };
  for (std::size_t f = 0; f < std::size(frames); ++f) {
    for (int mark : frames[f].marks) {
      if (mark >= 0) {
        CanvasUpdateRegistry::MarkLayoutForRebuild(groups[static_cast<std::size_t>(mark)].panel);
        continue;
      }
      RectTransform* gone = Box("Gone", root, 0, 0, 10, 10);
      CanvasUpdateRegistry::MarkLayoutForRebuild(gone);
      // Destroyed while its mark is still pending, so the pass meets a mark whose rectangle is
      // gone.
      Object::DestroyImmediate(gone->gameObject());
    }
    Tick();
    for (std::size_t g = 0; g < groups.size(); ++g) {
      // A probe still exactly at its hand-set place means that its group was not laid out;
      // otherwise it must be back at its place in the list.
      const bool placed = !(groups[g].moved->anchoredPosition() == Vector2(33, -250));
      EXPECT_EQ(placed, frames[f].laidOut[g]) << "frame " << f << " group " << g;
      if (placed) ExpectPlaced(groups[g].moved, {0, 50, 200, 50});
    }
    moveByHand();
  }
}

// The outer column can place its rows only once it knows their heights, and those come from the
// cells inside. The first row has two cells 30 high and the second three cells 40 high, so the
// second row starts at 30 + 10 = 40.
TEST_F(Layouts, NestedGroupsAreLaidOutInnerSizesFirst) {
  RectTransform* outer = Box("Outer", root, 0, 0, 300, 400);
  auto* column = outer->gameObject()->AddComponent<VerticalLayoutGroup>();
  column->SetChildForceExpandHeight(false);
  column->SetSpacing(10);
  std::vector<RectTransform*> rows;
  for (int r = 0; r < 2; ++r) {
    RectTransform* row = Box("Row" + std::to_string(r), outer, 0, 0, 10, 10);
    auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    h->SetChildForceExpandWidth(false);
    h->SetChildForceExpandHeight(false);  // else the rows would be flexible and share the spare height
    h->SetSpacing(5);
    for (int i = 0; i < 2 + r; ++i) {
      auto* cell = Box("Cell", row, 0, 0, 10, 10)->gameObject()->AddComponent<LayoutElement>();
      cell->SetPreferredWidth(40);
      cell->SetPreferredHeight(30 + 10 * r);
    }
    rows.push_back(row);
  }
  LayoutRebuilder::ForceRebuildLayoutImmediate(outer);
  ExpectPlaced(rows[0], {0, 0, 300, 30});
  ExpectPlaced(rows[1], {0, 40, 300, 40});
  // The third cell of the second row comes after two cells of 40 and two gaps of 5.
  ExpectPlaced(rows[1]->GetChild(2)->gameObject()->GetComponent<RectTransform>(), {90, 0, 40, 40});
  // A column prefers the width of its widest row, here the second with 130; the first needs only
  // 85.
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(outer), 40 * 3 + 10);
}


// A label revealed part by part: the visible cut counts the characters shown (tags are none, an
// emoji is two units and never cut in half), and only the drawing changes: the label keeps the
// whole text's size and a settled layout is not laid out again.
TEST_F(Layouts, AVisibleCharacterLimitCutsTheShownTextWithoutANewLayout) {
  struct Case {
    std::string text;
    int limit;
    std::string visible;
  };
  // A negative limit shows the whole text, 0 shows nothing, and a limit beyond the end is
  // harmless. The literals are split before the letter b because a hex escape takes in every hex
  // digit that follows it, and b is one.
  const Case cases[] = {
      {"<b>ab</b>cd", -1, "abcd"},
      {"<b>ab</b>cd", 0, ""},
      {"<b>ab</b>cd", 3, "abc"},
      {"<b>ab</b>cd", 9, "abcd"},
      {"a\xF0\x9F\x98\x80" "b", 2, "a"},  // the limit falls inside the emoji's two units
      {"a\xF0\x9F\x98\x80" "b", 3, "a\xF0\x9F\x98\x80"},
      {"\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1", 2, "\xE0\xB8\xAA\xE0\xB8\xA7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " / " + std::to_string(c.limit));
    auto* label = Box("Label", root, 0, 0, 100, 10)->gameObject()->AddComponent<Text>();
    label->SetText(c.text);
    label->SetMaxVisibleCharacters(c.limit);
    EXPECT_EQ(label->GetVisibleText(), c.visible);
    Object::DestroyImmediate(label->gameObject());
  }

  RectTransform* panel = Panel(200, 300, 1);
  panel->gameObject()->AddComponent<VerticalLayoutGroup>();
  auto* label = Box("Label", panel, 0, 0, 10, 10)->gameObject()->AddComponent<Text>();
  label->SetFontSize(10);
  label->SetText("<b>hello</b>");
  EXPECT_EQ(label->characterCount(), 5);
  Tick();
  // The sibling of the label is the probe: it shares the group, so a layout caused by the new
  // limit would put it back in the list.
  children[0]->SetAnchoredPosition({33, -250});
  const float width = label->preferredWidth();
  label->SetMaxVisibleCharacters(2);
  Tick();
  EXPECT_FLOAT_EQ(label->preferredWidth(), width);
  EXPECT_TRUE(children[0]->anchoredPosition() == Vector2(33, -250)) << "the limit laid the group out again";
  // Negative limits are stored as -1, so code that reads the limit has a single value to compare
  // with for no limit.
  label->SetMaxVisibleCharacters(-7);
  EXPECT_EQ(label->maxVisibleCharacters(), -1);
  EXPECT_EQ(label->GetVisibleText(), "hello");
}


// The UI pass skips its placement of the canvases and its look at the layouts while nothing that
// could move a widget changed since the pass before: each change below, made after the pass has
// settled, is still placed at the next frame.
TEST_F(Layouts, EveryKindOfChangeIsPlacedAfterASettledPass) {
  Vector2 screen{kScreenWidth, kScreenHeight};
  // The source reads the local variable by reference, so assigning to it is all a case does to
  // resize the screen.
  Canvas::SetScreenSizeSource([&screen] { return screen; });
  struct Parts {
    RectTransform* holder;  // everything of a case, destroyed after it
    RectTransform* list;    // a vertical list, 200 wide, of two children 50 high
    std::vector<RectTransform*> items;
    RectTransform* spare;  // outside the list
    Text* label;           // sized to its text
    RectTransform* outer;  // 300 x 300, holding a stretched band whose one child takes its width
    RectTransform* bandChild;
    RectTransform* stretchedChild;  // the same, in a band over the whole canvas
    Canvas* inner;                  // a canvas below a box, 50 x 50 while the canvas above is on
  };
  auto build = [this]() {
    Parts p{};
    p.holder = Box("Case", root, 0, 0, kScreenWidth, kScreenHeight);
    // Stretching the holder over the canvas lets a change of screen size reach the band built
    // directly below it.
    p.holder->SetAnchorMax({1, 1});
    p.holder->SetSizeDelta({0, 0});
    p.list = Box("List", p.holder, 0, 0, 200, 300);
    auto* group = p.list->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->SetChildControlHeight(false);
    group->SetChildForceExpandHeight(false);
    for (int i = 0; i < 2; ++i) p.items.push_back(Box("Item" + std::to_string(i), p.list, 0, 0, 30, 50));
    p.spare = Box("Spare", p.holder, 0, 0, 10, 40);
    p.label = Box("Label", p.holder, 0, 0, 10, 10)->gameObject()->AddComponent<Text>();
    p.label->SetFontSize(20);
    p.label->SetText("hello");
    auto* fitter = p.label->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    // The band follows its parent's width through its anchors, and its group hands that width to
    // the child. The child's width therefore shows whether a change higher up travelled through
    // both.
    auto band = [this](RectTransform* parent) {
      RectTransform* b = Box("Band", parent, 0, 0, 0, 0);
      b->SetAnchorMax({1, 1});
      auto* g = b->gameObject()->AddComponent<VerticalLayoutGroup>();
      g->SetChildControlWidth(true);
      g->SetChildForceExpandWidth(true);
      g->SetChildControlHeight(false);
      return Box("BandChild", b, 0, 0, 10, 10);
    };
    p.outer = Box("Outer", p.holder, 0, 0, 300, 300);
    p.bandChild = band(p.outer);
    p.stretchedChild = band(p.holder);
    RectTransform* box = Box("InnerBox", p.holder, 0, 0, 50, 50);
    // Made as a canvas of its own and then moved below the box. Its size of 50 x 50 holds only
    // while it is nested: once the canvas above is off, it counts as a root and takes the screen's
    // size.
    p.inner = MakeCanvas("Inner");
    p.inner->rectTransform()->SetParent(box, false);
    p.inner->rectTransform()->SetSizeDelta({50, 50});
    return p;
  };
  struct Case {
    const char* what;
    std::function<void(Parts&)> change;
    std::function<void(const Parts&)> check;
  };
  // The first case is the control: with nothing but a hand move, the pass must leave the list
  // alone. The others each change one thing that should be noticed.
  const Case cases[] = {
      {"nothing: a child moved by hand stays",
       [](Parts& p) {
         p.items[1]->SetAnchoredPosition({33, -250});
       },
       [](const Parts& p) { EXPECT_TRUE(p.items[1]->anchoredPosition() == Vector2(33, -250)); }},
      {"the screen size",
       [&screen](Parts&) {
         screen = {800, 400};
       },
       [this](const Parts& p) {
         EXPECT_FLOAT_EQ(root->rect().width, 800);
         EXPECT_FLOAT_EQ(root->rect().height, 400);
         EXPECT_FLOAT_EQ(p.stretchedChild->rect().width, 800);
       }},
      {"the canvas's own rectangle",
       [this](Parts&) {
         // The pass owns a root canvas's rectangle, so a size set by hand is replaced by the
         // screen's.
         root->SetSizeDelta({10, 10});
       },
       [this](const Parts&) { EXPECT_FLOAT_EQ(root->rect().width, kScreenWidth); }},
      {"a text", [](Parts& p) { p.label->SetText("hello there"); },
       [](const Parts& p) {
         EXPECT_FLOAT_EQ(p.label->rectTransform()->rect().width, p.label->preferredWidth());
         // Before the change the label is checked to be narrower than 60, so passing 60 shows that
         // the width belongs to the new text.
         EXPECT_GT(p.label->preferredWidth(), 60);
       }},
      {"an active flag", [](Parts& p) { p.items[0]->gameObject()->SetActive(false); },
       [](const Parts& p) {
         ExpectPlaced(p.items[1], {0, 0, 200, 50});
       }},
      {"a parent", [](Parts& p) { p.spare->SetParent(p.list, false); },
       [](const Parts& p) {
         ExpectPlaced(p.spare, {0, 100, 200, 40});
       }},
      {"a rectangle above a list",
       [](Parts& p) {
         p.outer->SetSizeDelta({500, 300});
       },
       [](const Parts& p) { EXPECT_FLOAT_EQ(p.bandChild->rect().width, 500); }},
      {"a canvas above switched off", [this](Parts&) { canvas->SetEnabled(false); },
       [](const Parts& p) {
         EXPECT_FLOAT_EQ(p.inner->rectTransform()->rect().width, kScreenWidth) << "the inner canvas is a root now";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Parts parts = build();
    Tick();
    // The first frame places the new parts, and the second finds nothing left to do, so the change
    // below meets a settled pass.
    Tick();
    ExpectPlaced(parts.items[1], {0, 50, 200, 50});
    EXPECT_FLOAT_EQ(parts.label->rectTransform()->rect().width, parts.label->preferredWidth());
    EXPECT_LT(parts.label->preferredWidth(), 60);
    EXPECT_FLOAT_EQ(parts.bandChild->rect().width, 300);
    EXPECT_FLOAT_EQ(parts.inner->rectTransform()->rect().width, 50);
    c.change(parts);
    Tick();
    c.check(parts);
    // Back to the start for the next case.
    screen = {kScreenWidth, kScreenHeight};
    canvas->SetEnabled(true);
    Object::DestroyImmediate(parts.holder->gameObject());
    // Gives the restored screen and canvas a pass of their own before the next case builds its
    // parts.
    Tick();
  }
}

}  // namespace
}  // namespace lv::engine::ui
