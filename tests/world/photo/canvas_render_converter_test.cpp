// The canvas's render mode when the converter starts: the screen through the main camera or a
// named one, and switches that change nothing when the canvas is in that mode already.
#include "world/photo/canvas_render_converter.hpp"

#include <gtest/gtest.h>

#include "engine/camera.hpp"
#include "engine/game_object.hpp"
#include "engine/tags.hpp"
#include "support/ui_fixture.hpp"

namespace Lumaville {
namespace {

using lv::engine::ui::RenderMode;

// Each test puts converters on the fixture's canvas object, lets a tick start them, then reads the
// resulting mode, camera and plane distance back from the canvas.
class CanvasRenderConverterTest : public lv::test::UiFixture {
 protected:
  lv::engine::Camera* MakeCamera(const std::string& name, bool main) {
    auto* object = lv::engine::GameObject::Create(name);
    if (main) object->SetTag(lv::engine::Tags::MainCamera);
    return object->AddComponent<lv::engine::Camera>();
  }
  // The fields are assigned between AddComponent and the tick, so they are in place when the
  // converter starts. A second call adds another converter to the same canvas object; the first
  // stays there.
  CanvasRenderConverter* Converter(RenderMode mode, const std::string& cameraName = "") {
    auto* converter = canvas->gameObject()->AddComponent<CanvasRenderConverter>();
    converter->defaultRenderMode = mode;
    converter->cameraName = cameraName;
    Tick();
    return converter;
  }
};

TEST_F(CanvasRenderConverterTest, TheScreenModeTakesTheMainCameraOrTheNamedOneAtTheDefaultDistance) {
  lv::engine::Camera* main = MakeCamera("Main Camera", true);
  lv::engine::Camera* named = MakeCamera("PhotoCamera", false);
  Converter(RenderMode::ScreenSpaceCamera);
  EXPECT_EQ(canvas->renderMode(), RenderMode::ScreenSpaceCamera);
  EXPECT_EQ(canvas->worldCamera(), main);
  EXPECT_FLOAT_EQ(canvas->planeDistance(), 10);

  // Leaving camera mode first lets the second converter take effect; in ScreenSpaceCamera it would
  // change nothing and the main camera would stay.
  canvas->SetRenderMode(RenderMode::ScreenSpaceOverlay);
  CanvasRenderConverter* byName = Converter(RenderMode::ScreenSpaceCamera, "PhotoCamera");
  EXPECT_EQ(canvas->worldCamera(), named);
  // The canvas is in this mode already, so both arguments are ignored: the named camera stays
  // instead of main, and the distance stays 10 instead of 3.
  byName->ChangeToScreenSpaceCamera(main, 3);
  EXPECT_EQ(canvas->worldCamera(), named) << "already on the screen through a camera";
  EXPECT_FLOAT_EQ(canvas->planeDistance(), 10);
}

TEST_F(CanvasRenderConverterTest, TheOtherModesAndBack) {
  CanvasRenderConverter* converter = Converter(RenderMode::WorldSpace);
  EXPECT_EQ(canvas->renderMode(), RenderMode::WorldSpace);
  converter->ChangeToScreenSpaceOverlay();
  EXPECT_EQ(canvas->renderMode(), RenderMode::ScreenSpaceOverlay);
  converter->SetToDefaultRenderMode();
  EXPECT_EQ(canvas->renderMode(), RenderMode::WorldSpace);
}

}  // namespace
}  // namespace Lumaville
