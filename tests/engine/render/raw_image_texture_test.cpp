// A raw image showing a texture object: a camera's render target as it is after each draw, a
// picture's pixels through its uv rectangle, and the name and the object replacing each other.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/camera.hpp"
#include "engine/game_object.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/texture.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/render/test_fonts.hpp"
#include "engine/render/test_gpu.hpp"
#include "support/ui_fixture.hpp"

namespace lv::engine::render {
namespace {

// The screen of UiFixture is 1000 x 500: a frame of that size has one pixel per unit.
class RawImageTextureTest : public test::UiFixture {
 protected:
  RawImageTextureTest() {
    test::UseTestFonts();
    EXPECT_TRUE(renderer.UseGpu(test::TestGpu())) << "no GPU context without a display";
  }
  ~RawImageTextureTest() override { RenderTexture::ResetForTests(); }

  ui::RawImage* Raw(float x, float y, float w, float h) {
    return Box("Raw", root, x, y, w, h)->gameObject()->AddComponent<ui::RawImage>();
  }
  Color32 Draw(int x, int y) {
    ui::Canvas::ForceUpdateCanvases();
    renderer.Draw(1000, 500);
    return renderer.ReadFrame().At(x, 500 - 1 - y);
  }

  CanvasRenderer renderer;
};

TEST_F(RawImageTextureTest, ARenderTargetShowsWhatItsCameraDrewLast) {
  auto* camera = GameObject::Create("Off-screen")->AddComponent<Camera>();
  camera->SetClearFlags(CameraClearFlags::SolidColor);
  std::shared_ptr<RenderTexture> target = RenderTexture::GetTemporary(4, 4, 32);
  camera->SetTargetTexture(target);
  camera->SetBackgroundColor(Color::red());
  camera->Render();
  ui::RawImage* raw = Raw(0, 0, 100, 100);
  raw->SetTextureObject(target);
  EXPECT_EQ(raw->textureSize(), Vector2(4, 4));
  EXPECT_EQ(Draw(50, 50), Color32(255, 0, 0, 255));
  // The image shares the target: the next render shows without setting it again.
  camera->SetBackgroundColor(Color::blue());
  camera->Render();
  EXPECT_EQ(Draw(50, 50), Color32(0, 0, 255, 255));
  RenderTexture::ReleaseTemporary(target);
}

TEST_F(RawImageTextureTest, APictureShowsThePartOfItsUvRectangle) {
  // Blue and white on the bottom row, red and green on the top row (rows bottom up).
  auto picture = std::make_shared<Texture2D>(2, 2, TextureFormat::RGBA32, false);
  const std::vector<Color32> pixels{Color32(0, 0, 255, 255), Color32(255, 255, 255, 255), Color32(255, 0, 0, 255),
                                    Color32(0, 255, 0, 255)};
  picture->SetPixels32(pixels);
  ui::RawImage* raw = Raw(0, 0, 40, 80);
  raw->SetTextureObject(picture);
  raw->SetUvRect(Rect(0.5f, 0, 0.5f, 1));
  EXPECT_EQ(Draw(20, 70), Color32(0, 255, 0, 255));
  EXPECT_EQ(Draw(20, 10), Color32(255, 255, 255, 255));
}

TEST_F(RawImageTextureTest, ANameAndAnObjectReplaceEachOther) {
  ui::RawImage* raw = Raw(0, 0, 10, 10);
  EXPECT_FALSE(raw->hasTexture());
  raw->SetTexture("Textures/photo");
  auto picture = std::make_shared<Texture2D>(3, 2);
  raw->SetTextureObject(picture);
  EXPECT_TRUE(raw->texture().empty());
  EXPECT_EQ(raw->textureObject(), picture);
  EXPECT_EQ(raw->textureSize(), Vector2(3, 2));
  raw->SetTexture("Textures/photo");
  EXPECT_EQ(raw->textureObject(), nullptr);
  EXPECT_EQ(raw->texture(), "Textures/photo");
  EXPECT_EQ(raw->textureSize(), Vector2(0, 0));
  raw->SetTextureObject(nullptr);
  EXPECT_FALSE(raw->hasTexture());
}

TEST_F(RawImageTextureTest, ATargetNothingDrewAndAnUnreadablePictureShowNothing) {
  auto target = std::make_shared<RenderTexture>(4, 4);
  Raw(0, 0, 100, 100)->SetTextureObject(target);
  auto picture = std::make_shared<Texture2D>(2, 2, TextureFormat::RGBA32, false);
  const std::vector<Color32> white(4, Color32(255, 255, 255, 255));
  picture->SetPixels32(white);
  picture->Apply(false, true);
  Raw(200, 0, 100, 100)->SetTextureObject(picture);
  EXPECT_EQ(Draw(50, 50), Color32(0, 0, 0, 255));
  EXPECT_EQ(Draw(250, 50), Color32(0, 0, 0, 255));
}

}  // namespace
}  // namespace lv::engine::render
