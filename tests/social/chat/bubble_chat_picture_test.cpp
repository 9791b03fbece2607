// The speech bubble as the renderer draws it over a character seen by an orthographic camera: its
// plate fits its text, the text wraps at a readable width in a readable size, the bubble stands
// above the character's name, and a panel opened over the town hides it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/camera.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/render/test_fonts.hpp"
#include "engine/screen.hpp"
#include "engine/tags.hpp"
#include "engine/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "social/chat/bubble_chat.hpp"
#include "social/chat/chat_ui_fixture.hpp"

namespace Lumaville {
namespace {

using lv::engine::Color32;
using lv::engine::GameObject;

// Where the pixels of one colour lie in a frame, in frame pixels (y downwards).
struct Extent {
  int left = 1 << 20;
  int top = 1 << 20;
  int right = -1;
  int bottom = -1;
  int count = 0;
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

// The screen is 1000 x 500; the camera looks straight at the character, 3 units from the middle to
// the top edge, so a world unit is 250 / 3 pixels. The character's feet stand at the world's origin,
// 1.5 units below the middle of the screen.
class BubbleChatPictureTest : public test::ChatUiFixture {
 protected:
  static constexpr int kWidth = 1000;
  static constexpr int kHeight = 500;
  static constexpr float kPixelsPerUnit = kHeight / 6.0f;
  static constexpr float kFeetRow = kHeight / 2.0f + 1.5f * kPixelsPerUnit;

  BubbleChatPictureTest() {
    lv::test::UseTestFonts();
    lv::engine::Screen::SetResolution(kWidth, kHeight);
    auto* eye = GameObject::Create("Main Camera");
    eye->SetTag(lv::engine::Tags::MainCamera);
    camera = eye->AddComponent<lv::engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(3);
    eye->transform()->SetPosition({0, 1.5f, -10});
    character = GameObject::Create("Character");
    bubble = BubbleChat::Build(character->transform());
  }
  ~BubbleChatPictureTest() override { lv::engine::Screen::ResetForTests(); }

  lv::engine::render::Frame Draw() {
    Tick();
    lv::engine::ui::Canvas::ForceUpdateCanvases();
    renderer.Draw(kWidth, kHeight);
    return renderer.ReadFrame();
  }

  // The extent of the pixels that pass `keep`.
  template <typename Keep>
  static Extent FindWhere(const lv::engine::render::Frame& frame, Keep keep) {
    Extent e;
    for (int y = 0; y < frame.height; ++y) {
      for (int x = 0; x < frame.width; ++x) {
        if (!keep(frame.At(x, y))) continue;
        e.left = std::min(e.left, x);
        e.right = std::max(e.right, x);
        e.top = std::min(e.top, y);
        e.bottom = std::max(e.bottom, y);
        ++e.count;
      }
    }
    return e;
  }
  // The pixels near a colour (laid over black at its opacity).
  static Extent Find(const lv::engine::render::Frame& frame, lv::engine::Color colour, int tolerance = 6) {
    const auto channel = [&](float c) { return static_cast<int>(c * colour.a * 255 + 0.5f); };
    const int r = channel(colour.r), g = channel(colour.g), b = channel(colour.b);
    return FindWhere(frame, [&](const Color32& p) {
      return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
    });
  }
  // The pixels brighter than the plate: the white text.
  static Extent FindText(const lv::engine::render::Frame& frame) {
    return FindWhere(frame, [](const Color32& p) { return p.r >= 200 && p.g >= 200 && p.b >= 200; });
  }

  lv::engine::Color Plate() const { return {test::kBubbleSelf.r, test::kBubbleSelf.g, test::kBubbleSelf.b, 0.7f}; }
  void Say(const std::string& text) {
    bubble->ShowChatMessage(text, false, 3, test::kBubbleSelf, lv::engine::Color::white());
  }

  lv::engine::render::CanvasRenderer renderer;
  lv::engine::Camera* camera = nullptr;
  GameObject* character = nullptr;
  BubbleChat* bubble = nullptr;
};

TEST_F(BubbleChatPictureTest, ThePlateFitsItsLineAndALongLineWrapsAtAReadableWidth) {
  // In canvas units a hundredth of a world unit: 0.83 pixels.
  const float pixelsPerCanvasUnit = kPixelsPerUnit / 100;
  struct Case {
    const char* text;
    int lines;
  };
  const Case cases[] = {
      {"Hi", 1},
      {"See you at the pier", 1},
      {"The wedding of Albina and Bruno is announced, and everyone in town is invited to the garden", 4},
  };
  int lastWidth = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Say(c.text);
    const auto frame = Draw();
    const Extent plate = Find(frame, Plate());
    const Extent text = FindText(frame);
    ASSERT_GT(plate.count, 0) << "the line has its plate";
    ASSERT_GT(text.count, 0);
    // The text lies on the plate with a margin on every side.
    EXPECT_GT(text.left, plate.left + 4);
    EXPECT_LT(text.right, plate.right - 4);
    EXPECT_GT(text.top, plate.top + 4);
    EXPECT_LT(text.bottom, plate.bottom - 4);
    // The plate is not much wider than its text, and no line runs wider than a short sentence.
    if (c.lines == 1) {
      EXPECT_LT(plate.width() - text.width(), 50 * pixelsPerCanvasUnit);
    }
    EXPECT_LT(plate.width(), 360 * pixelsPerCanvasUnit);
    EXPECT_GT(plate.width(), lastWidth) << "a longer line has a wider plate";
    lastWidth = plate.width();
    // The lines are set in the names' size (24 canvas units), and every line shows on the plate.
    const float lineHeight = 28 * pixelsPerCanvasUnit;
    EXPECT_GT(text.height(), (c.lines - 0.5f) * lineHeight);
    EXPECT_LT(text.height(), (c.lines + 0.2f) * lineHeight);
    // Its corners are rounded: the plate's corner pixels show what lies beneath.
    EXPECT_EQ(frame.At(plate.left, plate.top).r, 0);
    EXPECT_EQ(frame.At(plate.right, plate.bottom).r, 0);
    // Above the head and its name (2.2 units over the feet), centred over the character.
    EXPECT_LT(plate.bottom, kFeetRow - 2.2f * kPixelsPerUnit);
    EXPECT_NEAR((plate.left + plate.right) / 2.0, kWidth / 2.0, 2);
  }
}

TEST_F(BubbleChatPictureTest, APanelOpenedOverTheTownHidesTheBubbleBehindIt) {
  // A panel as the navigator opens one: seen by the main camera or over the screen, on the
  // interface's sorting layer, its sheet across the whole screen.
  for (const auto mode :
       {lv::engine::ui::RenderMode::ScreenSpaceCamera, lv::engine::ui::RenderMode::ScreenSpaceOverlay}) {
    SCOPED_TRACE(mode == lv::engine::ui::RenderMode::ScreenSpaceCamera ? "camera" : "overlay");
    auto* panel = GameObject::Create("Panel");
    panel->AddComponent<lv::engine::RectTransform>();
    auto* canvas = panel->AddComponent<lv::engine::ui::Canvas>();
    canvas->SetRenderMode(mode);
    canvas->SetWorldCamera(lv::engine::Ref<lv::engine::Camera>(camera));
    canvas->SetSortingLayerName("UI");
    auto* sheet = GameObject::Create("Sheet", panel->transform());
    auto* rect = sheet->AddComponent<lv::engine::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    sheet->AddComponent<lv::engine::ui::Image>()->SetColor({0.1f, 0.1f, 0.1f, 1});
    Say("Under the panel");
    const auto frame = Draw();
    EXPECT_EQ(Find(frame, Plate()).count, 0);
    EXPECT_EQ(FindText(frame).count, 0);
    lv::engine::Object::DestroyImmediate(panel);
  }
}

TEST_F(BubbleChatPictureTest, AnNpcSymbolShowsWithoutThePlate) {
  bubble->ShowNpcSprite("icon_Quest_Active");
  const auto frame = Draw();
  EXPECT_EQ(Find(frame, Plate()).count, 0);
}

}  // namespace
}  // namespace Lumaville
