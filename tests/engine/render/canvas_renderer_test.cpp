#include "engine/render/canvas_renderer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <string>

#include "base/bytes.hpp"
#include "engine/file_io.hpp"
#include "engine/png.hpp"
#include "engine/render/icon_drawing.hpp"
#include "engine/render/text_drawing.hpp"
#include "engine/skeleton/attachment.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skeleton_data.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "engine/texture.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/render/test_fonts.hpp"
#include "support/log_capture.hpp"
#include "support/ui_fixture.hpp"

namespace lv::engine::render {
namespace {

using lv::engine::ui::CanvasGroup;
using lv::engine::ui::HorizontalWrapMode;
using lv::engine::ui::Image;
using lv::engine::ui::RectMask2D;
using lv::engine::ui::Text;
using lv::engine::ui::VerticalWrapMode;

const std::filesystem::path kReference = "tests/engine/render/data/small_canvas.png";

// The screen of UiFixture is 1000 x 500: frames drawn at that size have one pixel per unit, and
// a screen point (x, y) is the frame pixel (x, 500 - y).
class CanvasRendererTest : public test::UiFixture {
 protected:
  CanvasRendererTest() {
    test::UseTestFonts();
    // A 2 x 2 picture: red and green on the top row, blue and white below (rows bottom up).
    Picture quads{2, 2, {Color32(0, 0, 255, 255), Color32(255, 255, 255, 255), Color32(255, 0, 0, 255),
                         Color32(0, 255, 0, 255)}};
    pictures["quads"] = quads;
    renderer.SetPictureSource([this](const std::string& name) -> const Picture* {
      const auto it = pictures.find(name);
      return it == pictures.end() ? nullptr : &it->second;
    });
  }

  Text* Label(const std::string& name, float x, float y, float w, float h, const std::string& text, float size = 20) {
    auto* label = Box(name, root, x, y, w, h)->gameObject()->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(Color::white());
    return label;
  }

  Frame DrawScreen() {
    renderer.Draw(1000, 500);
    return renderer.ReadFrame();
  }
  // Frame pixel of a screen point.
  static Color32 At(const Frame& f, int x, int y) { return f.At(x, 500 - 1 - y); }
  static ::testing::AssertionResult Near(Color32 actual, Color32 expected, int tolerance = 8) {
    const auto close = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b) &&
        close(actual.a, expected.a)) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " is not near " << expected;
  }
  // Whether any pixel of the screen rectangle (x, y, w, h) is lit.
  static bool Ink(const Frame& f, int x, int y, int w, int h) {
    for (int j = y; j < y + h; ++j) {
      for (int i = x; i < x + w; ++i) {
        const Color32 c = At(f, i, j);
        if (c.r > 40 || c.g > 40 || c.b > 40) return true;
      }
    }
    return false;
  }

  // The small canvas: a sprite, an English and a Thai label, a masked child and a faded group.
  void BuildSmallCanvas() {
    ImageBox("Sprite", root, 10, 10, 80, 80)->SetSprite("quads");
    Label("English", 100, 60, 300, 30, "Hello, Lumaville");
    Label("Thai", 100, 10, 300, 40, "สวัสดีครับ ยินดีต้อนรับ");
    auto* mask = Box("Mask", root, 420, 20, 60, 60);
    mask->gameObject()->AddComponent<RectMask2D>();
    ImageBox("Masked", mask, -20, -20, 100, 100)->SetColor(Color::red());
    auto* faded = Box("Faded", root, 500, 10, 80, 80);
    faded->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    ImageBox("White", faded, 0, 0, 80, 80);
    ImageBox("Unloaded", root, 600, 10, 120, 80)->SetSprite("Icons/missing_icon.png");
  }

  std::map<std::string, Picture> pictures;
  CanvasRenderer renderer;
};

TEST_F(CanvasRendererTest, SmallCanvasMatchesItsReferencePicture) {
  BuildSmallCanvas();
  // A screen just large enough for the canvas, one pixel per unit.
  ui::Canvas::SetScreenSizeSource([] { return Vector2{800, 100}; });
  ui::Canvas::ForceUpdateCanvases();
  renderer.Draw(800, 100);
  const Frame frame = renderer.ReadFrame();
  if (std::getenv("LV_WRITE_REFERENCE") != nullptr) File::WriteAllBytes(kReference, frame.EncodePng());
  std::string error;
  const auto reference = Png::Decode(File::ReadAllBytes(kReference), &error);
  ASSERT_TRUE(reference) << kReference << ": " << error;
  ASSERT_EQ(reference->width, frame.width);
  ASSERT_EQ(reference->height, frame.height);
  // Anti-aliased edges and glyphs may move by a shade between library versions; a fault moves
  // whole shapes.
  constexpr int kTolerance = 48;
  int off = 0;
  for (std::size_t i = 0; i < frame.rgba.size(); ++i) {
    if (std::abs(int{frame.rgba[i]} - int{reference->rgba[i]}) > kTolerance) ++off;
  }
  EXPECT_EQ(off, 0) << "channels beyond the tolerance (set LV_WRITE_REFERENCE=1 to rewrite " << kReference << ")";
}

TEST_F(CanvasRendererTest, ShapesLandWhereTheLayoutPutsThem) {
  BuildSmallCanvas();
  const Frame f = DrawScreen();
  // The sprite's quarters, each 40 x 40 (smoothed where they meet): red top-left, green
  // top-right, blue and white below.
  EXPECT_TRUE(Near(At(f, 25, 75), Color32(255, 0, 0, 255)));
  EXPECT_TRUE(Near(At(f, 75, 75), Color32(0, 255, 0, 255)));
  EXPECT_TRUE(Near(At(f, 25, 25), Color32(0, 0, 255, 255)));
  EXPECT_TRUE(Near(At(f, 75, 25), Color32(255, 255, 255, 255)));
  // The masked child shows inside the mask only.
  EXPECT_EQ(At(f, 450, 50), Color32(255, 0, 0, 255));
  EXPECT_EQ(At(f, 410, 50), Color32(0, 0, 0, 255));
  EXPECT_EQ(At(f, 450, 90), Color32(0, 0, 0, 255));
  // The faded group's white over black.
  const Color32 faded = At(f, 540, 50);
  EXPECT_NEAR(faded.r, 128, 2);
  EXPECT_EQ(faded.r, faded.b);
  // A sprite without pixels is a tile tinted by its name (times the image's white) with its short
  // name written on it.
  EXPECT_TRUE(Near(At(f, 605, 15), TintOfName("Icons/missing_icon.png"), 1));
  bool written = false;
  for (int y = 20; y < 80 && !written; ++y) {
    for (int x = 600; x < 720 && !written; ++x) written = At(f, x, y).r < 100;
  }
  EXPECT_TRUE(written);
  // Both labels have ink in their rectangles and none beyond.
  EXPECT_TRUE(Ink(f, 100, 60, 300, 30));
  EXPECT_TRUE(Ink(f, 100, 10, 300, 40));
  EXPECT_FALSE(Ink(f, 100, 92, 300, 20));
}

TEST_F(CanvasRendererTest, PicturesMissingDrawAsTilesOfTheirNamesAndButtonsShowTheirLabels) {
  test::LogCapture log;
  // Two missing sprites side by side are told apart by their tints; the tint follows the image's
  // colour; each missing name is logged once however often it is drawn.
  ImageBox("A", root, 0, 0, 100, 100)->SetSprite("UI[icon_unknown_a]");
  ImageBox("B", root, 100, 0, 100, 100)->SetSprite("UI[icon_unknown_b]");
  Image* tinted = ImageBox("Tinted", root, 200, 0, 100, 100);
  tinted->SetSprite("UI[icon_unknown_a]");
  tinted->SetColor(Color(0.5f, 0.5f, 0.5f, 1));
  // A button without a sprite or a text shows its object's name; one with a text shows the text.
  Image* bare = ImageBox("OpenMenu", root, 400, 0, 100, 100);
  bare->gameObject()->AddComponent<ui::Button>()->SetTargetGraphic(bare);
  // So does a toggle (a tab, a choice) without a sprite or a text.
  Image* tab = ImageBox("TabFriend", root, 300, 0, 100, 100);
  tab->gameObject()->AddComponent<ui::Toggle>()->SetTargetGraphic(tab);
  Image* labelled = ImageBox("Labelled", root, 600, 0, 100, 100);
  labelled->gameObject()->AddComponent<ui::Button>()->SetTargetGraphic(labelled);
  auto* caption = Box("Caption", labelled->transform(), 0, 0, 100, 20)->gameObject()->AddComponent<Text>();
  caption->SetText("Go");
  caption->SetFontSize(12);
  // A plain image without a sprite stays a plain box in its colour.
  ImageBox("Plain", root, 800, 0, 100, 100)->SetColor(Color::red());
  // A white button under a dark label stays white.
  Image* dark = ImageBox("DarkLabel", root, 700, 0, 100, 100);
  dark->gameObject()->AddComponent<ui::Button>()->SetTargetGraphic(dark);
  auto* darkCaption = Box("Caption", dark->transform(), 0, 0, 100, 20)->gameObject()->AddComponent<Text>();
  darkCaption->SetText("Go");
  darkCaption->SetFontSize(12);
  darkCaption->SetColor(Color(0.1f, 0.1f, 0.1f, 1));
  // A button labelled by an icon below it (a tab of a column) shows no name under the icon.
  Image* iconed = ImageBox("CommunitySubButton", root, 900, 0, 100, 100);
  iconed->gameObject()->AddComponent<ui::Button>()->SetTargetGraphic(iconed);
  ImageBox("Icon", iconed->transform(), 0, 0, 28, 28)->SetSprite("UI[icon_unknown_a]");
  ui::Canvas::ForceUpdateCanvases();
  const Frame f = DrawScreen();
  DrawScreen();

  const Color32 a = At(f, 3, 3);
  const Color32 b = At(f, 103, 3);
  EXPECT_TRUE(Near(a, TintOfName("UI[icon_unknown_a]"), 1));
  EXPECT_TRUE(Near(b, TintOfName("UI[icon_unknown_b]"), 1));
  EXPECT_FALSE(Near(a, b, 12)) << "two names with one tint";
  EXPECT_TRUE(Near(At(f, 203, 3), Color32(a.r / 2, a.g / 2, a.b / 2, 255), 2));
  EXPECT_EQ(log.Count("No picture for \"UI[icon_unknown_a]\""), 1);
  EXPECT_EQ(log.Count("No picture for \"UI[icon_unknown_b]\""), 1);
  // Dark writing on the light tiles: the short names of the sprites and the button's name.
  const auto written = [&f](int x0) {
    for (int y = 30; y < 70; ++y) {
      for (int x = x0 + 5; x < x0 + 95; ++x) {
        if (At(f, x, y).r < 90) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(written(0));
  EXPECT_TRUE(written(400));
  EXPECT_TRUE(Near(At(f, 403, 3), TintOfName("OpenMenu"), 1));
  EXPECT_TRUE(written(300));
  EXPECT_TRUE(Near(At(f, 303, 3), TintOfName("TabFriend"), 1));
  // The labelled button, its white caption unreadable on white, is its object's tile, darkened so
  // that the caption (at its bottom) reads on it, with no name over it; under a dark caption it
  // stays white.
  const Color32 light = TintOfName("Labelled");
  const auto dim = [](std::uint8_t channel) { return static_cast<std::uint8_t>(std::lround(channel * 0.55)); };
  const Color32 tile = At(f, 603, 97);
  EXPECT_TRUE(Near(tile, Color32(dim(light.r), dim(light.g), dim(light.b), 255), 2));
  EXPECT_LT(0.3 * tile.r + 0.59 * tile.g + 0.11 * tile.b, 150) << "the white caption reads on it";
  EXPECT_FALSE(written(600));
  EXPECT_EQ(At(f, 703, 97), Color32(255, 255, 255, 255));
  EXPECT_TRUE(Near(At(f, 850, 50), Color32(255, 0, 0, 255), 1));
  EXPECT_FALSE(written(900));
}

// A mesh modifier that turns its graphic's rectangle into the triangle of its bottom corners and
// its top middle.
class Peak final : public lv::engine::Cloneable<Peak, lv::engine::ui::BaseMeshEffect> {
 public:
  void ModifyMesh(lv::engine::ui::VertexHelper& vertices) override {
    std::vector<lv::engine::ui::UIVertex> quad;
    vertices.GetUIVertexStream(quad);
    if (quad.empty()) return;
    float left = quad[0].position.x, right = left, bottom = quad[0].position.y, top = bottom;
    for (const auto& v : quad) {
      left = std::min(left, v.position.x);
      right = std::max(right, v.position.x);
      bottom = std::min(bottom, v.position.y);
      top = std::max(top, v.position.y);
    }
    std::vector<lv::engine::ui::UIVertex> peak(3, quad[0]);
    peak[0].position = {left, bottom, 0};
    peak[1].position = {(left + right) / 2, top, 0};
    peak[2].position = {right, bottom, 0};
    vertices.Clear();
    vertices.AddUIVertexTriangleStream(peak);
  }
};

TEST_F(CanvasRendererTest, AGraphicWhoseMeshAModifierReshapesShowsTheModifiersTriangles) {
  ImageBox("Square", root, 10, 10, 100, 100)->SetColor(Color::red());
  Image* shaped = ImageBox("Peak", root, 200, 10, 100, 100);
  shaped->SetColor(Color::red());
  shaped->gameObject()->AddComponent<Peak>();
  Image* off = ImageBox("PeakOff", root, 400, 10, 100, 100);
  off->SetColor(Color::red());
  off->gameObject()->AddComponent<Peak>()->SetEnabled(false);
  const Frame f = DrawScreen();
  const Color32 red(255, 0, 0, 255);
  const Color32 black(0, 0, 0, 255);
  struct Point {
    const char* name;
    int x, y;
    Color32 shown;
  };
  const Point points[] = {
      {"the square's upper corner", 15, 105, red},           {"inside the triangle near its base", 250, 20, red},
      {"inside the triangle under its peak", 250, 100, red}, {"beside the peak, outside the triangle", 210, 100, black},
      {"the other side of the peak", 290, 100, black},       {"a disabled modifier leaves the square", 405, 105, red},
  };
  for (const Point& p : points) EXPECT_TRUE(Near(At(f, p.x, p.y), p.shown)) << p.name;
}

TEST_F(CanvasRendererTest, ASkeletonFigureOnTheCanvasShowsItsPartsInTheirColoursFittedToItsRectangle) {
  // Legs, a shirt and a head (sizes in pixels, 100 a unit; places in units): 0.6 wide and 1.72
  // tall, fitted into 200 x 344 at 200 screen units a skeleton unit, centred across.
  constexpr const char* kFigure = R"({"name": "Figure",
    "bones": [{"name": "root"}, {"name": "body", "parent": "root", "y": 0.9}, {"name": "head", "parent": "body", "y": 0.6}],
    "slots": [{"name": "legs", "bone": "root", "attachment": "legs"}, {"name": "shirt", "bone": "body", "attachment": "shirt"},
              {"name": "head", "bone": "head", "attachment": "head"}],
    "skins": [{"name": "default", "attachments": [
      {"slot": "legs", "name": "legs", "y": 0.3, "width": 40, "height": 60},
      {"slot": "shirt", "name": "shirt", "width": 60, "height": 60},
      {"slot": "head", "name": "head", "width": 44, "height": 44}]}]})";
  auto* figure = Box("Figure", root, 100, 0, 200, 344)->gameObject()->AddComponent<skeleton::SkeletonGraphic>();
  figure->Initialize(skeleton::SkeletonData::Parse(kFigure));
  ASSERT_NE(figure->skeleton(), nullptr);
  figure->skeleton()->FindSlot("legs")->color = Color(Color32(50, 50, 160, 255));
  figure->skeleton()->FindSlot("shirt")->color = Color(Color32(220, 40, 40, 255));
  figure->skeleton()->FindSlot("head")->color = Color(Color32(240, 200, 170, 255));
  ui::Canvas::ForceUpdateCanvases();
  const Frame f = DrawScreen();

  EXPECT_TRUE(Near(At(f, 200, 60), Color32(50, 50, 160, 255), 2));
  EXPECT_TRUE(Near(At(f, 200, 180), Color32(220, 40, 40, 255), 2));
  EXPECT_TRUE(Near(At(f, 200, 300), Color32(240, 200, 170, 255), 2));
  // Beside the legs and above the shoulders the screen shows through: no box behind the figure.
  EXPECT_FALSE(Ink(f, 105, 5, 40, 100));
  EXPECT_FALSE(Ink(f, 105, 300, 40, 40));
}

TEST_F(CanvasRendererTest, ASkeletonFiguresPartWithPixelsShowsItsPartOfThePictureTimesItsColour) {
  // One shirt of 60 x 60 pixels on an atlas of 4 x 4: its region is the left half, red over blue
  // (rows from the bottom); the right half, green, is another part's and never shows.
  constexpr const char* kFigure = R"({"name": "Figure", "bones": [{"name": "root"}],
    "slots": [{"name": "shirt", "bone": "root", "attachment": "shirt"}],
    "skins": [{"name": "default", "attachments": [{"slot": "shirt", "name": "shirt", "width": 60, "height": 60}]}]})";
  auto atlas = std::make_shared<Texture2D>(4, 4);
  std::vector<Color32> pixels(16, Color32(0, 255, 0, 255));
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 2; ++x) pixels[static_cast<std::size_t>(y * 4 + x)] = y < 2 ? Color32(0, 0, 255, 255) : Color32(255, 0, 0, 255);
  }
  atlas->SetPixels32(pixels);
  atlas->Apply();
  auto* figure = Box("Figure", root, 100, 0, 200, 200)->gameObject()->AddComponent<skeleton::SkeletonGraphic>();
  figure->Initialize(skeleton::SkeletonData::Parse(kFigure));
  ASSERT_NE(figure->skeleton(), nullptr);
  auto* shirt = dynamic_cast<skeleton::RenderableAttachment*>(figure->skeleton()->FindSlot("shirt")->attachment.get());
  ASSERT_NE(shirt, nullptr);
  shirt->region = std::make_shared<skeleton::AtlasRegion>();
  shirt->region->texture = atlas;
  shirt->region->rect = Rect(0, 0, 2, 4);

  struct Case {
    const char* name;
    Color32 slot;
    Color32 top, bottom;
  };
  for (const Case& c : {Case{"white", Color32(255, 255, 255, 255), Color32(255, 0, 0, 255), Color32(0, 0, 255, 255)},
                        Case{"tinted", Color32(128, 255, 255, 255), Color32(128, 0, 0, 255), Color32(0, 0, 255, 255)}}) {
    SCOPED_TRACE(c.name);
    figure->skeleton()->FindSlot("shirt")->color = Color(c.slot);
    ui::Canvas::ForceUpdateCanvases();
    const Frame f = DrawScreen();
    EXPECT_TRUE(Near(At(f, 200, 150), c.top, 3)) << "the upper half of its part";
    EXPECT_TRUE(Near(At(f, 200, 50), c.bottom, 3)) << "the lower half";
    for (const int x : {110, 290}) {
      for (const int y : {50, 150}) EXPECT_NE(At(f, x, y), Color32(0, 255, 0, 255)) << "the atlas's other part";
    }
  }
}

TEST(IconDrawingTest, ShortNamesSayWhatTheNameIs) {
  const std::pair<const char*, const char*> cases[] = {
      {"UI[Level00]", "Level00"},
      {"UI[icon_cur_currency01]", "cur currency01"},
      {"Assets/QvResources/Graphic/avatar/tools/tool_fishing_rod.png", "tool fishing rod"},
      {"OpenMenu", "Open Menu"},
      {"RingBellButton", "Ring Bell Button"},
      {"icon_", "icon"},
      {"[]", "[]"},
      {"", ""},
  };
  for (const auto& [name, shown] : cases) EXPECT_EQ(ShortName(name), shown) << name;
}

TEST(IconDrawingTest, IconsAreTheirTileWithTheGlyphInTheMiddle) {
  test::UseTestFonts();
  IconPainter painter;
  const Color32 tint(200, 230, 255, 255);
  const Picture tile = painter.Icon("", tint, 64);
  ASSERT_EQ(tile.width, 64);
  ASSERT_EQ(tile.height, 64);
  ASSERT_EQ(tile.rgba.size(), 64u * 64u);
  // The rounded tile: its colour inside, clear at the corners.
  EXPECT_EQ(tile.rgba[32 * 64 + 32], tint);
  EXPECT_EQ(tile.rgba[0].a, 0);
  const Picture icon = painter.Icon("\u2716", tint, 64);
  int ink = 0;
  for (int y = 20; y < 44; ++y) {
    for (int x = 20; x < 44; ++x) ink += icon.rgba[static_cast<std::size_t>(y) * 64 + x].r < 100 ? 1 : 0;
  }
  EXPECT_GT(ink, 20) << "no glyph drawn in the middle of the tile";
  EXPECT_EQ(icon.rgba[8 * 64 + 32], tint) << "the glyph left the middle";
}

TEST_F(CanvasRendererTest, DrawingChangesNoWidget) {
  BuildSmallCanvas();
  ui::Canvas::ForceUpdateCanvases();
  auto* sprite = root->Find("Sprite")->gameObject()->GetComponent<Image>();
  auto* thai = root->Find("Thai")->gameObject()->GetComponent<Text>();
  const int spriteBuilds = sprite->meshBuildCount();
  const int textBuilds = thai->meshBuildCount();
  DrawScreen();
  DrawScreen();
  EXPECT_EQ(sprite->meshBuildCount(), spriteBuilds);
  EXPECT_EQ(thai->meshBuildCount(), textBuilds);
  EXPECT_EQ(thai->text(), "สวัสดีครับ ยินดีต้อนรับ");
}

TEST_F(CanvasRendererTest, SortingMasksGroupsAndFillsDecideWhatShows) {
  // A later canvas of a higher order draws over an earlier one, whatever their hierarchy order.
  auto* top = MakeCanvas("Top", 5);
  ImageBox("Over", top->transform(), 0, 0, 100, 100)->SetColor(Color::green());
  ImageBox("Under", root, 0, 0, 100, 100)->SetColor(Color::red());
  // A disabled canvas hides its subtree; an inactive object draws nothing.
  auto* hidden = MakeCanvas("Hidden", 9);
  ImageBox("Hidden", hidden->transform(), 200, 0, 100, 100)->SetColor(Color::red());
  hidden->SetEnabled(false);
  ImageBox("Inactive", root, 200, 200, 100, 100)->gameObject()->SetActive(false);
  // Half a horizontal fill from the right.
  auto* fill = ImageBox("Fill", root, 400, 0, 100, 100);
  fill->SetType(Image::Type::Filled);
  fill->SetFillMethod(Image::FillMethod::Horizontal);
  fill->SetFillOrigin(static_cast<int>(Image::OriginHorizontal::Right));
  fill->SetFillAmount(0.5f);
  // A mask that hides its own graphic still clips its children.
  auto* maskImage = ImageBox("MaskShape", root, 600, 0, 50, 50);
  maskImage->gameObject()->AddComponent<ui::Mask>()->SetShowMaskGraphic(false);
  ImageBox("InMask", maskImage->transform(), 25, 25, 100, 100)->SetColor(Color::blue());
  // Half a clockwise pie from the bottom: the left half, as a clock's hand sweeps from six to twelve.
  auto* pie = ImageBox("Pie", root, 800, 0, 100, 100);
  pie->SetType(Image::Type::Filled);
  pie->SetFillMethod(Image::FillMethod::Radial360);
  pie->SetFillOrigin(static_cast<int>(Image::Origin360::Bottom));
  pie->SetFillAmount(0.5f);
  ui::Canvas::ForceUpdateCanvases();
  const Frame f = DrawScreen();
  EXPECT_EQ(At(f, 50, 50), Color32(0, 255, 0, 255));
  EXPECT_EQ(At(f, 250, 50), Color32(0, 0, 0, 255));
  EXPECT_EQ(At(f, 250, 250), Color32(0, 0, 0, 255));
  EXPECT_EQ(At(f, 425, 50), Color32(0, 0, 0, 255));
  EXPECT_EQ(At(f, 475, 50), Color32(255, 255, 255, 255));
  EXPECT_EQ(At(f, 610, 10), Color32(0, 0, 0, 255));  // the mask's own graphic is hidden
  EXPECT_EQ(At(f, 640, 40), Color32(0, 0, 255, 255));
  EXPECT_EQ(At(f, 660, 60), Color32(0, 0, 0, 255));  // the child beyond the mask
  EXPECT_EQ(At(f, 820, 50), Color32(255, 255, 255, 255));
  EXPECT_EQ(At(f, 880, 50), Color32(0, 0, 0, 255));
}

TEST_F(CanvasRendererTest, RawImagesShowTheirPartAndButtonsTheirInteractableLook) {
  // The right half of the quads picture: green over white.
  auto* raw = Box("Raw", root, 0, 0, 40, 80)->gameObject()->AddComponent<ui::RawImage>();
  raw->SetTexture("quads");
  raw->SetUvRect(Rect(0.5f, 0, 0.5f, 1));
  // A button that cannot be pressed shows its disabled tint (0.78, half transparent) over black.
  auto* shape = ImageBox("Button", root, 100, 0, 100, 100);
  auto* button = shape->gameObject()->AddComponent<ui::Button>();
  button->SetTargetGraphic(shape);
  auto* live = ImageBox("Live", root, 300, 0, 100, 100);
  live->gameObject()->AddComponent<ui::Button>()->SetTargetGraphic(live);
  button->SetInteractable(false);
  // Each with its dark caption at its foot (a button without any text would show its name
  // instead, one under a white caption its tile).
  for (ui::Image* face : {shape, live}) {
    auto* caption = Box("Caption", face->transform(), 0, 0, 100, 20)->gameObject()->AddComponent<Text>();
    caption->SetText("Go");
    caption->SetFontSize(12);
    caption->SetColor(Color(0.1f, 0.1f, 0.1f, 1));
  }
  ui::Canvas::ForceUpdateCanvases();
  const Frame f = DrawScreen();
  EXPECT_TRUE(Near(At(f, 20, 70), Color32(0, 255, 0, 255)));
  EXPECT_TRUE(Near(At(f, 20, 10), Color32(255, 255, 255, 255)));
  EXPECT_TRUE(Near(At(f, 150, 50), Color32(100, 100, 100, 255), 3));
  EXPECT_EQ(At(f, 350, 50), Color32(255, 255, 255, 255));
}

TEST_F(CanvasRendererTest, ALabelThatDoesNotFitIsCutOrWrappedAsItsOverflowSays) {
  struct Case {
    const char* what;
    HorizontalWrapMode horizontal;
    VerticalWrapMode vertical;
    bool inkBelow;   // lines below the rectangle
    bool inkRight;   // one line running on to the right of it
  };
  const Case cases[] = {
      {"wrap, cut", HorizontalWrapMode::Wrap, VerticalWrapMode::Truncate, false, false},
      {"wrap, overflow", HorizontalWrapMode::Wrap, VerticalWrapMode::Overflow, true, false},
      {"overflow, cut", HorizontalWrapMode::Overflow, VerticalWrapMode::Truncate, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // 120 x 30 at (100, 300): one line of 20-unit text fits; the text needs several.
    Text* label = Label("Long", 100, 300, 120, 30, "The quick brown fox jumps over the lazy dog again and again");
    label->SetHorizontalOverflow(c.horizontal);
    label->SetVerticalOverflow(c.vertical);
    ui::Canvas::ForceUpdateCanvases();
    const Frame f = DrawScreen();
    EXPECT_TRUE(Ink(f, 100, 300, 120, 30));
    EXPECT_EQ(Ink(f, 100, 200, 120, 98), c.inkBelow);
    EXPECT_EQ(Ink(f, 224, 300, 400, 30), c.inkRight);
    Object::DestroyImmediate(label->gameObject());
  }
  // A rectangle lower than one line still shows that line, not nothing.
  Text* low = Label("Low", 100, 300, 400, 12, "Crafting");
  low->SetVerticalOverflow(VerticalWrapMode::Truncate);
  low->SetAlignment(lv::engine::ui::TextAnchor::MiddleLeft);
  ui::Canvas::ForceUpdateCanvases();
  EXPECT_TRUE(Ink(DrawScreen(), 100, 290, 400, 32));
  Object::DestroyImmediate(low->gameObject());
}

// A label measures as wide as the view draws it: the ink of its glyphs spans its preferred width
// (less the bearings at its two ends), in the Latin and the Thai face, plain and bold, small and
// large, and at twice the canvas's scale as well as at one pixel a unit.
TEST_F(CanvasRendererTest, ALabelMeasuresAsWideAsItsGlyphsAreDrawn) {
  struct Case {
    const char* text;
    float size;
    lv::engine::ui::FontStyle style;
  };
  const Case cases[] = {
      {"1,250,000", 24, lv::engine::ui::FontStyle::Normal},
      {"1,250,000", 40, lv::engine::ui::FontStyle::Bold},
      {"Hello, Lumaville", 14, lv::engine::ui::FontStyle::Normal},
      {"Moon Ticket 88", 30, lv::engine::ui::FontStyle::Bold},
      {"สวัสดีครับ ยินดีต้อนรับ", 20, lv::engine::ui::FontStyle::Normal},
      {"สวัสดีครับ", 36, lv::engine::ui::FontStyle::Bold},
  };
  for (const Case& c : cases) {
    for (const int scale : {1, 2}) {
      SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.size) + " x" + std::to_string(scale));
      Text* label = Label("Measured", 50, 200, 900, 100, c.text, c.size);
      label->SetFontStyle(c.style);
      label->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
      ui::Canvas::ForceUpdateCanvases();
      renderer.Draw(1000 * scale, 500 * scale);
      const Frame f = renderer.ReadFrame();
      int left = f.width;
      int right = -1;
      for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
          const Color32 p = f.At(x, y);
          if (p.r > 40 || p.g > 40 || p.b > 40) {
            left = std::min(left, x);
            right = std::max(right, x);
          }
        }
      }
      ASSERT_GE(right, left) << "the label drew nothing";
      const float ink = static_cast<float>(right + 1 - left) / static_cast<float>(scale);
      const float measured = label->preferredWidth();
      EXPECT_LE(ink, measured + 1) << "the glyphs run past the measured width";
      EXPECT_GE(ink, measured - 0.2f * c.size) << "the measure is wider than the glyphs";
      EXPECT_EQ(label->lineCount(), 1);
      Object::DestroyImmediate(label->gameObject());
    }
  }
}

// A label measures as high as the view draws its lines: a second line stands a measured line's
// height below the first, small and large, in the Latin and the Thai face.
TEST_F(CanvasRendererTest, ALabelMeasuresAsHighAsItsLinesAreDrawn) {
  const auto inkRows = [this](const std::string& text, float size) {
    Text* label = Label("Measured", 50, 50, 900, 400, text, size);
    label->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    ui::Canvas::ForceUpdateCanvases();
    renderer.Draw(1000, 500);
    const Frame f = renderer.ReadFrame();
    int top = f.height;
    int bottom = -1;
    for (int y = 0; y < f.height; ++y) {
      for (int x = 0; x < f.width; ++x) {
        const Color32 p = f.At(x, y);
        if (p.r > 40 || p.g > 40 || p.b > 40) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
      }
    }
    const float measured = label->preferredHeight();
    Object::DestroyImmediate(label->gameObject());
    return std::make_pair(bottom + 1 - top, measured);
  };
  for (const float size : {20.f, 40.f}) {
    for (const char* mark : {"H", "\xE0\xB8\x94"}) {  // a capital, and the Thai letter do
      SCOPED_TRACE(std::string(mark) + " at " + std::to_string(size));
      const auto [one, oneMeasured] = inkRows(mark, size);
      const auto [two, twoMeasured] = inkRows(std::string(mark) + "\n" + mark, size);
      ASSERT_GT(one, 0) << "the label drew nothing";
      const float drawnLine = static_cast<float>(two - one);
      EXPECT_NEAR(twoMeasured, 2 * oneMeasured, 0.01f);
      EXPECT_NEAR(oneMeasured, drawnLine, 1.5f) << "a measured line is as high as the line drawn";
    }
  }
}

TEST_F(CanvasRendererTest, AnOutlinedLabelReadsOnABackgroundOfItsOwnColour) {
  // White figures on a white tile: only their border tells them from it.
  ImageBox("Tile", root, 100, 100, 120, 60)->SetColor(Color::white());
  Text* figures = Label("Amount", 100, 100, 120, 60, "88", 40);
  figures->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  const auto dark = [](const Frame& f) {
    int count = 0;
    for (int j = 100; j < 160; ++j) {
      for (int i = 100; i < 220; ++i) {
        const Color32 c = At(f, i, j);
        if (c.r < 100 && c.g < 100 && c.b < 100) ++count;
      }
    }
    return count;
  };
  ui::Canvas::ForceUpdateCanvases();
  EXPECT_EQ(dark(DrawScreen()), 0) << "without a border the figures vanish on the tile";
  figures->SetOutline(Color::black(), 2.5f);
  ui::Canvas::ForceUpdateCanvases();
  const int bordered = dark(DrawScreen());
  EXPECT_GT(bordered, 60) << "the border rings the glyphs";
  figures->SetOutline(Color::black(), std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(figures->outlineWidth(), 0) << "a width that is no number draws no border";
  ui::Canvas::ForceUpdateCanvases();
  EXPECT_EQ(dark(DrawScreen()), 0);
}

TEST_F(CanvasRendererTest, ThaiBreaksBetweenWordsAndNeverBeforeAMark) {
  // "Hello" (สวัสดี) and the polite word (ครับ), four times without a space: a Thai line breaks
  // only between words, and never leaves a vowel or tone mark at the start of a line.
  Text* label = Label("Thai", 0, 0, 90, 200, "สวัสดีครับสวัสดีครับสวัสดีครับสวัสดีครับ");
  const std::vector<std::string> lines = LabelLines(*label, 90);
  ASSERT_GT(lines.size(), 1u);
  std::string joined;
  for (const std::string& line : lines) {
    joined += line;
    std::string rest = line;
    while (!rest.empty()) {
      const std::string word = rest.rfind("สวัสดี", 0) == 0 ? "สวัสดี" : rest.rfind("ครับ", 0) == 0 ? "ครับ" : "";
      ASSERT_FALSE(word.empty()) << "a line cut inside a word: " << line;
      rest = rest.substr(word.size());
    }
  }
  EXPECT_EQ(joined, label->text());
  // The same text in a rectangle wide enough stays on one line.
  EXPECT_EQ(LabelLines(*label, 2000).size(), 1u);
}

TEST_F(CanvasRendererTest, RichTextBecomesMarkupAndOtherTagsShowAsTheyStand) {
  EXPECT_EQ(RichTextToMarkup("<b>Gold</b> x<color=#FF0000>3</color>"), "<b>Gold</b> x<span foreground=\"#FF0000\">3</span>");
  EXPECT_EQ(RichTextToMarkup("a<br>b & <c>"), "a\nb &amp; &lt;c&gt;");
  EXPECT_EQ(RichTextToMarkup("<size=30>big"), "<span size=\"30720\">big</span>");
  EXPECT_EQ(RichTextToMarkup("<color=#00FF0080>half</color>"), "<span foreground=\"#00FF00\" fgalpha=\"32896\">half</span>");
  // Closing tags out of order take no room; an unknown colour is text.
  EXPECT_EQ(RichTextToMarkup("<b><i>x</b></i>"), "<b><i>x</i></b>");
  EXPECT_EQ(RichTextToMarkup("<color=nothing>y"), "&lt;color=nothing&gt;y");
}

// The frame as a texture keeps its pixels (what a screenshot of the view is): the bottom row first.
TEST_F(CanvasRendererTest, TheFrameAsTexturePixelsStartsAtTheBottomRow) {
  ImageBox("Low", root, 0, 0, 100, 50)->SetColor(Color::red());
  ImageBox("High", root, 0, 450, 100, 50)->SetColor(Color::green());
  std::vector<Color32> pixels;
  ASSERT_TRUE(renderer.DrawTexturePixels(1000, 500, pixels));
  ASSERT_EQ(pixels.size(), 1000u * 500u);
  const auto at = [&pixels](int x, int y) {
    return pixels[static_cast<std::size_t>(y) * 1000 + static_cast<std::size_t>(x)];
  };
  EXPECT_TRUE(Near(at(10, 10), Color32(255, 0, 0, 255)));
  EXPECT_TRUE(Near(at(10, 490), Color32(0, 255, 0, 255)));
  EXPECT_TRUE(Near(at(500, 250), Color32(0, 0, 0, 255)));
  EXPECT_FALSE(renderer.DrawTexturePixels(0, 500, pixels));
  EXPECT_FALSE(renderer.DrawTexturePixels(1000, 16385, pixels));
}

TEST_F(CanvasRendererTest, FrameSizesOutsideTheLimitsAreRefused) {
  EXPECT_THROW(renderer.Draw(0, 10), std::invalid_argument);
  EXPECT_THROW(renderer.Draw(10, 16385), std::invalid_argument);
}

TEST_F(CanvasRendererTest, AScrollViewShowsItsContentWithinItsVisibleAreaOnly) {
  // A scroll view without a viewport: its own rectangle is the visible area.
  auto* view = Box("View", root, 100, 100, 100, 100);
  auto* content = ImageBox("Content", view, 0, -100, 100, 300);
  content->SetColor(Color::red());
  view->gameObject()->AddComponent<lv::engine::ui::ScrollRect>()->SetContent(static_cast<RectTransform*>(content->transform()));
  // One with a viewport inside it: the viewport's rectangle is.
  auto* other = Box("Other", root, 400, 100, 200, 200);
  auto* viewport = Box("Viewport", other, 50, 50, 100, 100);
  auto* scroll = other->gameObject()->AddComponent<lv::engine::ui::ScrollRect>();
  scroll->SetViewport(viewport);
  auto* inner = ImageBox("Inner", viewport, -50, -50, 200, 200);
  inner->SetColor(Color::green());
  scroll->SetContent(static_cast<RectTransform*>(inner->transform()));
  const Frame f = DrawScreen();
  EXPECT_TRUE(Near(At(f, 150, 150), Color32(255, 0, 0, 255)));
  EXPECT_FALSE(Ink(f, 100, 40, 100, 55));
  EXPECT_FALSE(Ink(f, 100, 205, 100, 90));
  EXPECT_TRUE(Near(At(f, 500, 200), Color32(0, 255, 0, 255)));
  EXPECT_FALSE(Ink(f, 405, 105, 40, 190));
  EXPECT_FALSE(Ink(f, 500, 255, 40, 40));
}

}  // namespace
}  // namespace lv::engine::render
