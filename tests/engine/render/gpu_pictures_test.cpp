/*
 * Draws five small scenes through a headless GPU renderer and compares each frame with a stored
 * picture. The test parameter is both the scene's name and part of the picture's file name: the
 * fixture sets up screen, main camera and GPU, Build fills the world by that name, and the test
 * lays out the canvases, draws and compares. The screen, the scene renderer installed for cameras
 * and the render textures are shared state outside the fixture, so the destructor resets them for
 * the next test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera.hpp"
#include "engine/material.hpp"
#include "engine/mesh.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/test_fonts.hpp"
#include "engine/render/reference_picture.hpp"
#include "engine/render/test_gpu.hpp"
#include "engine/renderer.hpp"
#include "engine/screen.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skeleton_data.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "engine/tags.hpp"
#include "engine/texture.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "support/ui_fixture.hpp"

namespace lv::engine::render {
namespace {

// An arm of two bones on a body: the upper arm turned 45 degrees, the forearm 45 more within it,
// so the hand stands where the chain of both turns puts it.
constexpr const char* kArm = R"({"name": "Arm",
  "bones": [{"name": "root"}, {"name": "upper", "parent": "root", "y": 1.0, "rotation": 45},
            {"name": "fore", "parent": "upper", "x": 0.8, "rotation": 45}],
  "slots": [{"name": "body", "bone": "root", "attachment": "body"},
            {"name": "upper", "bone": "upper", "attachment": "upper"},
            {"name": "fore", "bone": "fore", "attachment": "fore"}],
  "skins": [{"name": "default", "attachments": [
    {"slot": "body", "name": "body", "y": 0.5, "width": 50, "height": 100},
    {"slot": "upper", "name": "upper", "x": 0.4, "width": 80, "height": 20},
    {"slot": "fore", "name": "fore", "x": 0.4, "width": 80, "height": 20}]}]})";

// The pictures the GPU draws, each against its reference in data/ (LV_WRITE_REFERENCE=1 rewrites
// them): a 1000 x 500 screen drawn at half its size, looked at from the front and above.
class GpuPicturesTest : public test::UiFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  GpuPicturesTest() {
    test::UseTestFonts();
    Screen::SetResolution(1000, 500);
    auto* go = GameObject::Create("Main Camera");
    go->SetTag(Tags::MainCamera);
    camera = go->AddComponent<Camera>();
    // Half the view's height: 6 units show from bottom to top and, on the 2:1 screen, 12 from side
    // to side. In the 500 x 250 frame a unit is about 42 pixels.
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(3);
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(Color(0.1f, 0.1f, 0.2f, 1));
    // Pitched 20 degrees down from 4 units up, the middle of the view meets the floor 4 / tan 20,
    // about 11 units ahead, near z = 1.
    go->transform()->SetPosition({0, 4, -10});
    go->transform()->SetRotation(Quaternion::Euler(20, 0, 0));
    SceneRenderer::InstallForCameras(&renderer.scene());
    // Kept rather than asserted here, since a fatal gtest assertion cannot be used in a
    // constructor; the test body checks it first.
    gpu = renderer.UseGpu(test::TestGpu());
  }
  // This body runs before the members are destroyed, so the installed pointer to the renderer's
  // scene is cleared while that scene still exists.
  ~GpuPicturesTest() override {
    SceneRenderer::InstallForCameras(nullptr);
    RenderTexture::ResetForTests();
    Screen::ResetForTests();
  }

  static std::shared_ptr<Material> Paint(Color c, const std::string& shader = "Universal Render Pipeline/Lit") {
    auto m = std::make_shared<Material>(shader);
    m->SetColor(Material::kColor, c);
    return m;
  }

  // The origin is the middle of the base, so a box placed at y = 0 stands on the floor. Ten
  // triangles make the front, back, left, right and top; the underside is left out, as the cameras
  // here look level or from above.
  static std::shared_ptr<Mesh> BoxMesh(Vector3 size) {
    const float x = size.x / 2, z = size.z / 2, h = size.y;
    std::vector<Vector3> v = {{-x, 0, -z}, {x, 0, -z}, {x, h, -z}, {-x, h, -z},
                              {-x, 0, z},  {x, 0, z},  {x, h, z},  {-x, h, z}};
    std::vector<int> t = {0, 1, 2, 0, 2, 3, 5, 4, 7, 5, 7, 6, 4, 0, 3, 4, 3, 7, 1, 5, 6, 1, 6, 2, 3, 2, 6, 3, 6, 7};
    return std::make_shared<Mesh>("box", std::move(v), std::move(t));
  }

  MeshRenderer* Shape(const std::string& name, std::shared_ptr<Mesh> mesh, Vector3 place, std::shared_ptr<Material> m) {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition(place);
    go->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::move(m));
    return r;
  }

  void Floor() {
    // Spans x from -6 to 6, the full width of the main camera's view, and z from -3 to 5.
    Shape("Floor", Mesh::Quad("floor", -6, -3, 12, 8), {0, 0, 0},
          Paint(Color(0.6f, 0.6f, 0.6f, 1), "Universal Render Pipeline/Unlit"));
  }

  // A quad facing the camera with uv over its corners (y up), 2 x 2 units, its centre at the place.
  static std::shared_ptr<Mesh> Panel() {
    return std::make_shared<Mesh>("panel", std::vector<Vector3>{{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}},
                                  std::vector<int>{0, 1, 2, 0, 2, 3},
                                  std::vector<Vector2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  }

  // A name that matches no branch adds nothing to the world. A new scene needs a branch here, its
  // name in the list at the end and a reference picture.
  void Build(const std::string& name) {
    if (name == "empty_room") {
      Floor();
    } else if (name == "lit_textured_mesh") {
      Floor();
      // A checker of 16 x 16 pixels in 4 x 4 squares, filtered and mipmapped on a box seen at a slant.
      auto checker = std::make_shared<Texture2D>(16, 16);
      std::vector<Color32> pixels(256);
      for (int i = 0; i < 256; ++i) {
        // The parity of square column plus square row picks the colour: pixel 4 gives 1 + 0,
        // yellow; pixel 68 (column 4, row 4) gives 1 + 1, blue.
        pixels[static_cast<std::size_t>(i)] =
            ((i % 16) / 4 + (i / 16) / 4) % 2 ? Color32(240, 200, 40, 255) : Color32(40, 90, 200, 255);
      }
      checker->SetPixels32(pixels);
      checker->Apply();
      auto m = Paint(Color::white());
      m->SetMainTexture(checker);
      std::vector<Vector2> uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {1, 0}, {0, 0}, {0, 1}, {1, 1}};
      auto box = BoxMesh({2, 2, 2});
      // Keeps the box's shape and adds one uv per vertex, in vertex order. The four upright sides
      // each span the whole picture; on the top v is 1 at each corner.
      box->SetGeometry(box->vertices(), box->triangles(), uv);
      Shape("Crate", box, {0, 0, 0}, m)->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
    } else if (name == "skinned_figure") {
      Floor();
      auto* go = GameObject::Create("Arm");
      go->transform()->SetPosition({-1, 0, 0});
      auto* a = go->AddComponent<skeleton::SkeletonAnimation>();
      // The skeleton has to exist before its slots can be coloured below. With the object at x =
      // -1, the elbow lands at about (-0.43, 1.57), and the forearm, turned 90 degrees in total,
      // points straight up to a hand at y of about 2.37.
      a->Initialize(skeleton::SkeletonData::Parse(kArm));
      a->InitializeRenderer();
      a->skeleton()->FindSlot("body")->color = Color(0.2f, 0.6f, 0.9f, 1);
      a->skeleton()->FindSlot("upper")->color = Color(0.9f, 0.3f, 0.2f, 1);
      a->skeleton()->FindSlot("fore")->color = Color(0.95f, 0.85f, 0.3f, 1);
    } else if (name == "canvas_over_scene") {
      Floor();
      Shape("Block", BoxMesh({1.5f, 1, 1}), {0, 0, 0}, Paint(Color(0.2f, 0.7f, 0.3f, 1)));
      ImageBox("Bar", root, 0, 0, 1000, 80)->SetColor(Color(0, 0, 0, 0.5f));
      auto* label = Box("Label", root, 20, 10, 600, 60)->gameObject()->AddComponent<ui::Text>();
      label->SetText("Level 12 · 3,450 coins");
      label->SetFontSize(40);
      label->SetColor(Color::white());
    } else if (name == "render_target") {
      // A capture camera sees a red block on black; its target is the texture of a panel in the room.
      Floor();
      // Far below the room, so the main camera never sees the block itself, only its image on the
      // panel.
      Shape("Subject", BoxMesh({1, 1, 1}), {0, -50, 0}, Paint(Color(0.9f, 0.2f, 0.2f, 1)));
      auto* eye = GameObject::Create("Capture camera");
      eye->transform()->SetPosition({0, -49.5f, -5});
      auto* capture = eye->AddComponent<Camera>();
      capture->SetOrthographic(true);
      // Shows y from -50.5 to -48.5, so the block, 1 unit high, fills the middle half of the
      // height.
      capture->SetOrthographicSize(1);
      capture->SetClearFlags(CameraClearFlags::SolidColor);
      capture->SetBackgroundColor(Color::black());
      auto target = std::make_shared<RenderTexture>(128, 64);
      capture->SetTargetTexture(target);
      auto m = Paint(Color::white(), "Universal Render Pipeline/Unlit");
      m->SetMainTexture(target);
      // Stretched to 4 x 2 units, the 2:1 shape of the 128 x 64 target, so the captured block
      // stays square.
      Shape("Screen", Panel(), {0, 1.5f, 0}, m)->transform()->SetLocalScale({2, 1, 1});
    }
  }

  CanvasRenderer renderer;
  Camera* camera = nullptr;
  bool gpu = false;
};

TEST_P(GpuPicturesTest, MatchesItsReferencePicture) {
  ASSERT_TRUE(gpu) << "no GPU context without a display";
  const std::string name = GetParam();
  Build(name);
  ui::Canvas::ForceUpdateCanvases();
  renderer.Draw(500, 250);
  renderer.Draw(500, 250);  // the targets drawn last frame show in this one
  // The frame has 500 x 250 x 4 = 500,000 channels, of which 60 may differ by more than 40. A
  // pixel wrong in red, green and blue counts three times, so 20 such pixels use up the allowance.
  EXPECT_TRUE(test::MatchesReference(renderer.ReadFrame(), "tests/engine/render/data/gpu_" + name + ".png", 40, 60));
}

// The generator names each case after its scene, as in
// Scenes/GpuPicturesTest.MatchesItsReferencePicture/empty_room, so one can be run by filter; the
// names must stay unique.
INSTANTIATE_TEST_SUITE_P(Scenes, GpuPicturesTest,
                         ::testing::Values("empty_room", "lit_textured_mesh", "skinned_figure", "canvas_over_scene",
                                           "render_target"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace lv::engine::render
