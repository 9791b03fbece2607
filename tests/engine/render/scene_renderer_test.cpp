#include "engine/render/scene_renderer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/camera.hpp"
#include "engine/file_io.hpp"
#include "engine/material.hpp"
#include "engine/mesh.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/png.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/render/test_fonts.hpp"
#include "engine/render/reference_picture.hpp"
#include "engine/render/test_gpu.hpp"
#include "engine/renderer.hpp"
#include "engine/screen.hpp"
#include "engine/skeleton/attachment.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skeleton_data.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "engine/sprite.hpp"
#include "engine/tags.hpp"
#include "engine/texture.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "engine/ui/text.hpp"
#include "engine/video_player.hpp"
#include "support/log_capture.hpp"
#include "support/ui_fixture.hpp"

namespace lv::engine::render {
namespace {

const std::filesystem::path kRoomReference = "tests/engine/render/data/scene_room.png";

// A figure of three parts: legs on the root, a shirt on the body, a head above it. Sizes in pixels
// of the attachments (100 a unit), places in units.
constexpr const char* kFigure = R"({"name": "Figure",
  "bones": [{"name": "root"}, {"name": "body", "parent": "root", "y": 0.9}, {"name": "head", "parent": "body", "y": 0.6}],
  "slots": [{"name": "legs", "bone": "root", "attachment": "legs"}, {"name": "shirt", "bone": "body", "attachment": "shirt"},
            {"name": "head", "bone": "head", "attachment": "head"}],
  "skins": [{"name": "default", "attachments": [
    {"slot": "legs", "name": "legs", "y": 0.3, "width": 40, "height": 60},
    {"slot": "shirt", "name": "shirt", "width": 60, "height": 60},
    {"slot": "head", "name": "head", "width": 44, "height": 44}]}],
  "animations": [{"name": "walk", "duration": 1}]})";

const Color32 kFloor(150, 150, 150, 255);
const Color32 kRed(220, 40, 40, 255);
const Color32 kGreen(40, 200, 60, 255);
const Color32 kBlue(40, 80, 220, 255);

// The screen is 1000 x 500 (one frame pixel per screen pixel); the main camera looks at the
// floor from the front and above, orthographic, 3 units from the middle to the top edge.
// The scene draws on the GPU (the tests' shared headless context).
class SceneRendererTest : public test::UiFixture {
 protected:
  SceneRendererTest() {
    test::UseTestFonts();
    gpu = renderer.UseGpu(test::TestGpu());
    Screen::SetResolution(1000, 500);
    auto* go = GameObject::Create("Main Camera");
    go->SetTag(Tags::MainCamera);
    camera = go->AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(3);
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(Color(0.1f, 0.1f, 0.2f, 1));
    go->transform()->SetPosition({0, 4, -10});
    go->transform()->SetRotation(Quaternion::Euler(20, 0, 0));
    SceneRenderer::InstallForCameras(&renderer.scene());
    // World-space canvases project through their camera, as the engine host sets up.
    ui::RectTransformUtility::SetCameraProjection(
        [](Camera* c, Vector2 point) -> std::optional<ui::ScreenRay> {
          if (!c) return std::nullopt;
          const Ray ray = c->ScreenPointToRay(Vector3(point.x, point.y, 0));
          return ui::ScreenRay{ray.origin, ray.direction};
        },
        [](Camera* c, Vector3 world) -> std::optional<Vector2> {
          if (!c) return std::nullopt;
          const Vector3 screen = c->WorldToScreenPoint(world);
          return Vector2(screen.x, screen.y);
        });
  }
  ~SceneRendererTest() override {
    ui::RectTransformUtility::SetCameraProjection({}, {});
    SceneRenderer::InstallForCameras(nullptr);
    Screen::ResetForTests();
  }

  static std::shared_ptr<Material> Coloured(Color32 c, const std::string& shader = "Universal Render Pipeline/Lit") {
    auto m = std::make_shared<Material>(shader);
    m->SetColor(Material::kColor, Color(c));
    return m;
  }

  // A box of the size, its bottom centre at the place.
  static std::shared_ptr<Mesh> BoxMesh(Vector3 size) {
    const float x = size.x / 2, z = size.z / 2, h = size.y;
    std::vector<Vector3> v = {{-x, 0, -z}, {x, 0, -z}, {x, h, -z}, {-x, h, -z}, {-x, 0, z}, {x, 0, z}, {x, h, z}, {-x, h, z}};
    std::vector<int> t = {0, 1, 2, 0, 2, 3, 5, 4, 7, 5, 7, 6, 4, 0, 3, 4, 3, 7, 1, 5, 6, 1, 6, 2, 3, 2, 6, 3, 6, 7, 4, 5, 1, 4, 1, 0};
    return std::make_shared<Mesh>("box", std::move(v), std::move(t));
  }

  MeshRenderer* Piece(const std::string& name, Vector3 place, Vector3 size, Color32 colour) {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition(place);
    go->AddComponent<MeshFilter>()->sharedMesh = BoxMesh(size);
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(Coloured(colour));
    return r;
  }

  MeshRenderer* Floor() {
    auto* go = GameObject::Create("Floor");
    go->AddComponent<MeshFilter>()->sharedMesh = Mesh::Quad("floor", -6, -3, 12, 8);
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(Coloured(kFloor, "Universal Render Pipeline/Unlit"));
    return r;
  }

  skeleton::SkeletonAnimation* Figure(const std::string& name, Vector3 place, Color32 shirt, Color32 head) {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition(place);
    auto* a = go->AddComponent<skeleton::SkeletonAnimation>();
    a->Initialize(skeleton::SkeletonData::Parse(kFigure));
    a->InitializeRenderer();
    a->skeleton()->FindSlot("shirt")->color = Color(shirt);
    a->skeleton()->FindSlot("head")->color = Color(head);
    a->skeleton()->FindSlot("legs")->color = Color(Color32(50, 50, 60, 255));
    return a;
  }

  // A bubble: a world-space canvas of 160 x 60 units at a hundredth of a unit each, with a white
  // backdrop and a line of text.
  void Bubble(const std::string& text, Vector3 place, bool ownCamera = true, std::optional<Quaternion> turn = {}) {
    auto* go = GameObject::Create("Bubble");
    auto* rect = go->AddComponent<RectTransform>();
    auto* c = go->AddComponent<ui::Canvas>();
    c->SetRenderMode(ui::RenderMode::WorldSpace);
    if (ownCamera) c->SetWorldCamera(Ref<Camera>(camera));
    rect->SetSizeDelta({160, 60});
    go->transform()->SetPosition(place);
    go->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    go->transform()->SetRotation(turn.value_or(camera->transform()->rotation()));
    auto* back = ImageBox("Back", rect, 0, 0, 160, 60);
    back->SetColor(Color::white());
    auto* label = Box("Text", rect, 0, 0, 160, 60)->gameObject()->AddComponent<ui::Text>();
    label->SetText(text);
    label->SetFontSize(30);
    label->SetColor(Color::black());
    label->SetAlignment(ui::TextAnchor::MiddleCenter);
  }

  void Room(bool bubble = true) {
    Floor();
    Piece("Table", {-3, 0, 1}, {1.6f, 0.8f, 1.0f}, kGreen);
    Piece("Shelf", {3.2f, 0, 2}, {1.2f, 2.0f, 0.6f}, Color32(140, 90, 40, 255));
    Piece("Stool", {0.6f, 0, -1}, {0.5f, 0.5f, 0.5f}, Color32(230, 200, 60, 255));
    Figure("Ann", {-1.2f, 0, 0}, kRed, Color32(240, 200, 170, 255));
    Figure("Bo", {1.6f, 0, 0.5f}, kBlue, Color32(120, 80, 50, 255));
    if (bubble) Bubble("Hi!", {-1.2f, 2.2f, 0});
  }

  Frame Draw() {
    ui::Canvas::ForceUpdateCanvases();
    renderer.Draw(1000, 500);
    return renderer.ReadFrame();
  }
  // The frame pixel where a world point shows.
  Color32 AtWorld(const Frame& f, Vector3 world) const {
    const Vector3 s = camera->WorldToScreenPoint(world);
    return f.At(static_cast<int>(s.x), 500 - 1 - static_cast<int>(s.y));
  }
  static ::testing::AssertionResult Near(Color32 actual, Color32 expected, int tolerance = 12) {
    const auto close = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b)) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " is not near " << expected;
  }
  // Whether the colour is a shade of the hue (the light darkens, never changes it).
  static ::testing::AssertionResult ShadeOf(Color32 actual, Color32 hue) {
    const float k = hue.r + hue.g + hue.b > 0 ? static_cast<float>(actual.r + actual.g + actual.b) /
                                                    static_cast<float>(hue.r + hue.g + hue.b)
                                              : 0;
    if (k > 0.45f && k < 1.05f &&
        Near(actual, Color32(static_cast<std::uint8_t>(hue.r * k), static_cast<std::uint8_t>(hue.g * k),
                             static_cast<std::uint8_t>(hue.b * k), 255), 14)) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " is not a shade of " << hue;
  }

  void SetUp() override { ASSERT_TRUE(gpu) << "no GPU context without a display"; }

  CanvasRenderer renderer;
  Camera* camera = nullptr;
  bool gpu = false;
};

TEST_F(SceneRendererTest, RoomMatchesItsReferencePicture) {
  Room();
  // The room as the reference shows it.
  EXPECT_TRUE(test::MatchesReference(Draw(), kRoomReference, 48, 40));
}

TEST_F(SceneRendererTest, EachPartShowsInItsColourWhereTheCameraProjectsIt) {
  Room();
  const Frame f = Draw();
  // The floor is unlit: its own colour; the background beyond it is the camera's clear colour.
  EXPECT_TRUE(Near(AtWorld(f, {-5, 0, -2.5f}), kFloor));
  EXPECT_TRUE(Near(f.At(500, 2), Color32(26, 26, 51, 255)));
  // Lit pieces are shades of their colour.
  EXPECT_TRUE(ShadeOf(AtWorld(f, {-3, 0.4f, 0.5f}), kGreen));
  // Two figures of different looks: each shirt and head in its own colours, above the feet.
  EXPECT_TRUE(Near(AtWorld(f, {-1.2f, 0.9f, 0}), kRed));
  EXPECT_TRUE(Near(AtWorld(f, {1.6f, 0.9f, 0.5f}), kBlue));
  EXPECT_TRUE(Near(AtWorld(f, {-1.2f, 1.5f, 0}), Color32(240, 200, 170, 255)));
  EXPECT_TRUE(Near(AtWorld(f, {1.6f, 1.5f, 0.5f}), Color32(120, 80, 50, 255)));
  // The bubble above Ann: white around its text.
  EXPECT_TRUE(Near(AtWorld(f, {-1.2f + 0.1f, 2.2f + 0.05f, 0}), Color32(255, 255, 255, 255)));
  const SceneStats& stats = renderer.scene().stats();
  EXPECT_EQ(stats.cameras, 1);
  EXPECT_EQ(stats.renderersDrawn, 6);
}

TEST_F(SceneRendererTest, AWorldSpaceCanvasFacesTheCameraItIsSeenBy) {
  // Turned edge-on to the camera and naming no camera: the main camera sees it face on.
  Bubble("Hi!", {0, 2, 0}, false, Quaternion::Euler(0, 90, 0));
  const Frame f = Draw();
  const Vector3 right = camera->transform()->right();
  const Vector3 up = camera->transform()->up();
  for (const float dx : {-0.7f, 0.7f}) {
    EXPECT_TRUE(Near(AtWorld(f, Vector3{0, 2, 0} + right * dx + up * 0.2f), Color32(255, 255, 255, 255))) << dx;
  }
  EXPECT_TRUE(Near(AtWorld(f, Vector3{0, 2, 0} + right * 0.9f), Color32(26, 26, 51, 255)));
}

TEST_F(SceneRendererTest, APieceBehindAnotherIsHiddenWhateverTheOrderTheyAreMadeIn) {
  for (const bool nearFirst : {true, false}) {
    SCOPED_TRACE(nearFirst ? "near piece made first" : "far piece made first");
    std::vector<MeshRenderer*> made;
    const auto nearPiece = [&] { made.push_back(Piece("Near", {0, 0, 0}, {1, 1, 1}, kGreen)); };
    const auto farPiece = [&] { made.push_back(Piece("Far", {0, 0, 3}, {3, 3, 1}, kRed)); };
    if (nearFirst) {
      nearPiece();
      farPiece();
    } else {
      farPiece();
      nearPiece();
    }
    const Frame f = Draw();
    EXPECT_TRUE(ShadeOf(AtWorld(f, {0, 0.5f, -0.5f}), kGreen));
    // Beside the near piece the far one shows.
    EXPECT_TRUE(ShadeOf(AtWorld(f, {1.2f, 2.5f, 2.5f}), kRed));
    for (MeshRenderer* r : made) Object::DestroyImmediate(r->gameObject());
  }
}

TEST_F(SceneRendererTest, AFigureFacesTheCameraAndItsColourMovesWhenItWalks) {
  Floor();
  auto surface = NavMesh::AddNavMeshData(NavMeshData::FromRects({Rect(-6, -3, 12, 8)}));
  skeleton::SkeletonAnimation* ann = Figure("Ann", {-3, 0, 0}, kRed, Color32(240, 200, 170, 255));
  auto* agent = ann->gameObject()->AddComponent<NavMeshAgent>();
  // As the game's characters walk: turned by their skeleton's flip, not by the agent.
  agent->updateRotation = false;
  Tick();
  const Vector3 from{-3, 0.9f, 0};
  const Vector3 to{2, 0.9f, 0};
  Frame f = Draw();
  EXPECT_TRUE(Near(AtWorld(f, from), kRed));
  EXPECT_TRUE(Near(AtWorld(f, to), kFloor));
  ASSERT_TRUE(agent->SetDestination({2, 0, 0}));
  for (int i = 0; i < 240 && Vector3::Distance(ann->transform()->position(), {2, 0, 0}) > 0.01f; ++i) Tick(1.0 / 30);
  ASSERT_LT(Vector3::Distance(ann->transform()->position(), {2, 0, 0}), 0.01f);
  f = Draw();
  EXPECT_TRUE(Near(AtWorld(f, from), kFloor));
  EXPECT_TRUE(Near(AtWorld(f, to), kRed));
  // Turned away (the skeleton flipped, as a walk to the left does) it still shows.
  ann->skeleton()->scaleX = -1;
  f = Draw();
  EXPECT_TRUE(Near(AtWorld(f, to), kRed));
}

TEST_F(SceneRendererTest, ASpriteShowsItsPixelsAroundItsPivotAndFlips) {
  // 2 x 2: blue and white on the bottom row, red and green above.
  auto texture = std::make_shared<Texture2D>(2, 2);
  const std::vector<Color32> quads = {Color32(0, 0, 255, 255), Color32(255, 255, 255, 255), Color32(255, 0, 0, 255),
                                      Color32(0, 255, 0, 255)};
  texture->SetPixels32(quads);
  texture->Apply();
  auto* go = GameObject::Create("Sign");
  go->transform()->SetPosition({0, 1, 0});
  go->transform()->SetRotation(camera->transform()->rotation());
  auto* sprite = go->AddComponent<SpriteRenderer>();
  sprite->sprite = Sprite::Create(texture, Rect(0, 0, 2, 2), {0.5f, 0.5f}, 1);
  const Transform* t = go->transform();
  const auto quadrant = [&](float x, float y) { return t->TransformPoint({x, y, 0}); };
  Frame f = Draw();
  EXPECT_TRUE(Near(AtWorld(f, quadrant(-0.5f, -0.5f)), Color32(0, 0, 255, 255)));
  EXPECT_TRUE(Near(AtWorld(f, quadrant(0.5f, -0.5f)), Color32(255, 255, 255, 255)));
  EXPECT_TRUE(Near(AtWorld(f, quadrant(-0.5f, 0.5f)), Color32(255, 0, 0, 255)));
  sprite->flipX = true;
  sprite->color = Color(1, 1, 1, 0.5f);
  f = Draw();
  // Flipped and half transparent over the background (26, 26, 51).
  EXPECT_TRUE(Near(AtWorld(f, quadrant(-0.5f, -0.5f)), Color32(140, 140, 153, 255)));
  EXPECT_TRUE(Near(AtWorld(f, quadrant(0.5f, -0.5f)), Color32(13, 13, 153, 255)));
}

// What the renderer keeps from frame to frame (a mesh's vertices, a picture's pixels) follows
// each change of the mesh or the picture, applied or not, and a picture's new texture.
TEST_F(SceneRendererTest, AChangedMeshOrPictureShowsAsItIsNowInTheNextFrame) {
  Floor();
  MeshRenderer* box = Piece("Box", {-3, 0, 0}, {1, 0.5f, 1}, kGreen);
  const std::shared_ptr<Mesh> mesh = box->GetComponent<MeshFilter>()->sharedMesh;
  auto texture = std::make_shared<Texture2D>(2, 2);
  texture->SetPixels32(std::vector<Color32>(4, kRed));
  texture->Apply();
  auto* go = GameObject::Create("Sign");
  go->transform()->SetPosition({2, 1, 0});
  go->transform()->SetRotation(camera->transform()->rotation());
  auto* sign = go->AddComponent<SpriteRenderer>();
  sign->sprite = Sprite::Create(texture, Rect(0, 0, 2, 2), {0.5f, 0.5f}, 1);
  const Vector3 high{-3, 1.2f, 0};
  const Vector3 signAt{2, 1, 0};
  Frame f = Draw();
  EXPECT_TRUE(Near(AtWorld(f, high), kFloor));
  EXPECT_TRUE(Near(AtWorld(f, signAt), kRed));
  f = Draw();
  EXPECT_TRUE(Near(AtWorld(f, signAt), kRed)) << "kept unchanged";

  mesh->SetGeometry(BoxMesh({1, 1.6f, 1})->vertices(), BoxMesh({1, 1.6f, 1})->triangles());
  texture->SetPixels32(std::vector<Color32>(4, kBlue));  // not applied: the pixels as they are show
  f = Draw();
  EXPECT_TRUE(ShadeOf(AtWorld(f, high), kGreen)) << "the box grew";
  EXPECT_TRUE(Near(AtWorld(f, signAt), kBlue));

  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) texture->SetPixel(x, y, Color(kGreen));
  }
  f = Draw();
  EXPECT_TRUE(Near(AtWorld(f, signAt), kGreen));

  // A new picture in the sprite's place, the old one gone.
  auto other = std::make_shared<Texture2D>(2, 2);
  other->SetPixels32(std::vector<Color32>(4, kRed));
  sign->sprite = Sprite::Create(other, Rect(0, 0, 2, 2), {0.5f, 0.5f}, 1);
  texture.reset();
  f = Draw();
  EXPECT_TRUE(Near(AtWorld(f, signAt), kRed));
}

TEST_F(SceneRendererTest, ASpriteWithoutPixelsShowsThePictureItsNameHasOrElseItsTile) {
  // The picture of "arcade_star": green over red (rows from the bottom), clear at the top right.
  Picture star{2, 2, {Color32(255, 0, 0, 255), Color32(255, 0, 0, 255), Color32(0, 255, 0, 255), Color32(0, 0, 0, 0)}};
  renderer.SetPictureSource([&star](const std::string& name) -> const Picture* { return name == "arcade_star" ? &star : nullptr; });
  const auto named = [](const std::string& name, Vector3 place) {
    auto texture = std::make_shared<Texture2D>(1, 1);
    texture->name = name;
    texture->Apply(false, true);
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition(place);
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->sprite = Sprite::Create(texture, Rect(0, 0, 1, 1), {0.5f, 0.5f}, 1);
    sprite->sprite->name = name;
    sprite->drawMode = SpriteDrawMode::Sliced;
    sprite->SetSize({2, 2});
    return go->transform();
  };
  const Transform* star1 = named("arcade_star", {-2, 2, 0});
  const Transform* unknown = named("arcade_unknown", {2, 2, 0});
  test::LogCapture log;
  const Frame f = Draw();
  EXPECT_TRUE(Near(AtWorld(f, star1->TransformPoint({-0.5f, -0.5f, 0})), Color32(255, 0, 0, 255)));
  EXPECT_TRUE(Near(AtWorld(f, star1->TransformPoint({-0.5f, 0.5f, 0})), Color32(0, 255, 0, 255)));
  // The clear part shows the background through it.
  EXPECT_TRUE(Near(AtWorld(f, star1->TransformPoint({0.5f, 0.5f, 0})), Color32(26, 26, 51, 255)));
  // A name the source does not know is the tile of the sprite without pixels, in white.
  const Color32 tile = AtWorld(f, unknown->position());
  EXPECT_GT(tile.r, 150);
  EXPECT_EQ(log.Count("\"arcade_star\" has no pixels"), 0);
  EXPECT_EQ(log.Count("\"arcade_unknown\" has no pixels"), 1);
}

TEST_F(SceneRendererTest, ACameraOverTheWholeScreenInAnOpaqueColourHidesTheCamerasBeneathIt) {
  Room(false);
  auto* go = GameObject::Create("GameCamera");
  go->transform()->SetPosition({0, 0, -10});
  auto* game = go->AddComponent<Camera>();
  game->SetOrthographic(true);
  game->SetOrthographicSize(5);
  game->SetDepth(50);
  game->SetClearFlags(CameraClearFlags::SolidColor);
  game->SetBackgroundColor(Color(Color32(200, 220, 250, 255)));
  game->SetCullingMask(1 << 14);
  Frame f = Draw();
  // Only the game's camera drew, and nothing of the room shows.
  EXPECT_EQ(renderer.scene().stats().cameras, 1);
  EXPECT_EQ(renderer.scene().stats().renderersDrawn, 0);
  EXPECT_TRUE(Near(f.At(500, 250), Color32(200, 220, 250, 255)));
  // Over half the screen, or in a see-through colour, it lets the room show beneath it.
  game->SetRect(Rect(0.5f, 0, 0.5f, 1));
  f = Draw();
  EXPECT_EQ(renderer.scene().stats().cameras, 2);
  EXPECT_TRUE(Near(f.At(900, 250), Color32(200, 220, 250, 255)));
  EXPECT_FALSE(Near(f.At(100, 250), Color32(200, 220, 250, 255)));
  game->SetRect(Rect(0, 0, 1, 1));
  game->SetBackgroundColor(Color(0.8f, 0.9f, 1, 0.5f));
  Draw();
  EXPECT_EQ(renderer.scene().stats().cameras, 2);
}

TEST_F(SceneRendererTest, WhatIsNotSeenIsNotDrawn) {
  Piece("Seen", {0, 0, 0}, {1, 1, 1}, kGreen);
  MeshRenderer* masked = Piece("Masked", {0, 0, -1}, {2, 2, 0.2f}, kRed);
  masked->gameObject()->SetLayer(9);
  Piece("Aside", {40, 0, 0}, {1, 1, 1}, kBlue);
  Piece("Behind", {0, 0, -30}, {1, 1, 1}, kBlue);
  MeshRenderer* disabled = Piece("Disabled", {0, 0, -2}, {2, 2, 0.2f}, kRed);
  disabled->enabled = false;
  Piece("Inactive", {0, 0, -2}, {2, 2, 0.2f}, kRed)->gameObject()->SetActive(false);
  camera->SetCullingMask(~(1 << 9));
  const Frame f = Draw();
  EXPECT_TRUE(ShadeOf(AtWorld(f, {0, 0.5f, -0.5f}), kGreen));
  const SceneStats& stats = renderer.scene().stats();
  EXPECT_EQ(stats.renderersDrawn, 1);
  EXPECT_EQ(stats.renderersCulled, 2);
  EXPECT_EQ(stats.trianglesDrawn, 12);
}

TEST_F(SceneRendererTest, PerspectiveClipsAtTheNearPlaneAndFollowsTheViewport) {
  camera->SetOrthographic(false);
  camera->SetFieldOfView(60);
  // The left half of the screen only.
  camera->SetRect(Rect(0, 0, 0.5f, 1));
  Floor();
  // A wall through the camera's place: only what lies beyond the near plane shows.
  Piece("Wall", {0, 0, -10}, {20, 8, 0.1f}, kRed);
  Piece("Block", {0, 0, 0}, {1, 1, 1}, kGreen);
  const Frame f = Draw();
  EXPECT_TRUE(ShadeOf(AtWorld(f, {0, 0.5f, -0.5f}), kGreen));
  EXPECT_TRUE(Near(AtWorld(f, {-2, 0, 1}), kFloor));
  // Right of the viewport nothing is drawn: the frame's black.
  EXPECT_TRUE(Near(f.At(800, 400), Color32(0, 0, 0, 255)));
}

// A long, nearly level edge (a floor's far side seen from far off) crosses the rows below it
// thousands of millions of pixels away; the triangle still draws where it is, in either winding.
TEST_F(SceneRendererTest, ANearlyLevelLongEdgeDrawsItsTriangle) {
  camera->transform()->SetPosition({0, 0, -10});
  camera->transform()->SetRotation(Quaternion::identity());
  struct Case {
    float tilt;
    bool flipped;
  };
  for (const Case c : {Case{1e-5f, false}, Case{4e-6f, false}, Case{1e-6f, true}, Case{4e-6f, true}, Case{2e-7f, false}}) {
    SCOPED_TRACE(testing::Message() << c.tilt << (c.flipped ? " flipped" : ""));
    auto* go = GameObject::Create("Sliver");
    std::vector<Vector3> v = {{-30, 0, 0}, {30, c.tilt, 0}, {0, -2, 0}};
    std::vector<int> t = c.flipped ? std::vector<int>{0, 2, 1} : std::vector<int>{0, 1, 2};
    go->AddComponent<MeshFilter>()->sharedMesh = std::make_shared<Mesh>("sliver", std::move(v), std::move(t));
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(Coloured(kRed, "Universal Render Pipeline/Unlit"));
    const Frame f = Draw();
    EXPECT_TRUE(Near(AtWorld(f, {0, -0.5f, 0}), kRed));
    EXPECT_TRUE(Near(AtWorld(f, {-5, -0.2f, 0}), kRed));
    EXPECT_TRUE(Near(AtWorld(f, {0, 0.5f, 0}), Color32(26, 26, 51, 255))) << "above the edge: the background";
    Object::DestroyImmediate(go);
  }
}

TEST_F(SceneRendererTest, ARenderTargetReceivesWhatItsCameraSeesAndAReleasedOneNothing) {
  Room(false);
  const Frame screen = Draw();
  auto target = RenderTexture::GetTemporary(1000, 500);
  camera->SetTargetTexture(target);
  camera->Render();
  // Target rows run bottom up; the capture is the screen's picture.
  int off = 0;
  for (int y = 0; y < 500; y += 7) {
    for (int x = 0; x < 1000; x += 7) {
      const Color32 a = target->GetPixel32(x, 500 - 1 - y);
      const Color32 b = screen.At(x, y);
      if (std::abs(a.r - b.r) > 3 || std::abs(a.g - b.g) > 3 || std::abs(a.b - b.b) > 3) ++off;
    }
  }
  EXPECT_EQ(off, 0);
  EXPECT_TRUE(Near(target->GetPixel32(500, 500 - 3), Color32(26, 26, 51, 255)));
  // Handed back to the pool, the target is drawn into no more.
  RenderTexture::ReleaseTemporary(target);
  target->Clear(Color(1, 0, 1, 1));
  camera->Render();
  renderer.Draw(1000, 500);
  EXPECT_TRUE(Near(target->GetPixel32(500, 250), Color32(255, 0, 255, 255)));
  camera->SetTargetTexture(nullptr);
}

TEST_F(SceneRendererTest, TheFrameDrawsTheCamerasTargetsForTheWidgetsThatShowThem) {
  Piece("Block", {0, 0, 0}, {1, 1, 1}, kGreen);
  auto* go = GameObject::Create("Photo camera");
  auto* photo = go->AddComponent<Camera>();
  go->transform()->SetPosition({0, 0.5f, -5});
  photo->SetOrthographic(true);
  photo->SetOrthographicSize(1);
  photo->SetClearFlags(CameraClearFlags::SolidColor);
  photo->SetBackgroundColor(Color::black());
  auto target = std::make_shared<RenderTexture>(64, 32);
  photo->SetTargetTexture(target);
  Draw();
  EXPECT_EQ(photo->renderCount(), 0);
  EXPECT_TRUE(ShadeOf(target->GetPixel32(32, 16), kGreen));
  EXPECT_TRUE(Near(target->GetPixel32(2, 16), Color32(0, 0, 0, 255)));
}

// What a camera's target held before the frame shows where the camera's clear leaves it: outside
// the camera's rectangle and under a clear that is not opaque, and nowhere under one that paints
// the whole target.
TEST_F(SceneRendererTest, ATargetKeepsWhatItHeldWhereItsCameraDoesNotPaintOverIt) {
  struct Case {
    const char* name;
    Rect rect;
    float backgroundAlpha;
    Color32 left;
    Color32 right;
  };
  const Color32 black(0, 0, 0, 255);
  const Color32 held(255, 0, 255, 255);
  const Case cases[] = {
      {"the whole target, opaque", {0, 0, 1, 1}, 1, black, black},
      {"its left half, opaque", {0, 0, 0.5f, 1}, 1, black, held},
      {"the whole target, half clear", {0, 0, 1, 1}, 0.5f, Color32(128, 0, 128, 255), Color32(128, 0, 128, 255)},
  };
  Piece("Block", {0, 0, 0}, {1, 1, 1}, kGreen);
  auto* go = GameObject::Create("Photo camera");
  auto* photo = go->AddComponent<Camera>();
  go->transform()->SetPosition({0, 0.5f, -5});
  photo->SetOrthographic(true);
  photo->SetOrthographicSize(1);
  photo->SetClearFlags(CameraClearFlags::SolidColor);
  auto target = std::make_shared<RenderTexture>(64, 32);
  photo->SetTargetTexture(target);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    photo->SetRect(c.rect);
    photo->SetBackgroundColor(Color(0, 0, 0, c.backgroundAlpha));
    target->Create();
    target->Clear(Color(1, 0, 1, 1));
    Draw();
    EXPECT_TRUE(Near(target->GetPixel32(2, 16), c.left));
    EXPECT_TRUE(Near(target->GetPixel32(61, 16), c.right));
  }
}

TEST_F(SceneRendererTest, WhatHasNoPixelsDrawsAsATileAndIsLoggedOnce) {
  test::LogCapture log;
  auto* go = GameObject::Create("Lost");
  go->transform()->SetPosition({-2, 1, 0});
  go->AddComponent<MeshFilter>();
  go->AddComponent<MeshRenderer>()->SetSharedMaterial(Coloured(kRed));
  MeshRenderer* painted = Piece("Painted", {2, 0, 0}, {1, 1, 1}, kBlue);
  // A texture of its size only, as a bundle's record without pixels gives.
  auto unreadable = std::make_shared<Texture2D>(4, 4);
  unreadable->name = "wood";
  unreadable->Apply(false, true);
  painted->sharedMaterial()->SetMainTexture(unreadable);
  // A texture of its size whose pixels nobody painted (all clear): the mesh is not cut away.
  MeshRenderer* bed = Piece("Bed", {0, 0, -2}, {1, 1, 1}, kGreen);
  auto blank = std::make_shared<Texture2D>(4, 4);
  blank->name = "linen";
  bed->sharedMaterial()->SetTexture("_BaseMap", blank);
  auto* sign = GameObject::Create("Sign");
  sign->transform()->SetPosition({0, 2, 0});
  sign->AddComponent<SpriteRenderer>()->color = Color(kGreen);
  Frame f = Draw();
  f = Draw();
  // Each a tile of two shades of its tint.
  EXPECT_TRUE(ShadeOf(AtWorld(f, {-2, 1, 0}), kRed));
  EXPECT_TRUE(ShadeOf(AtWorld(f, {2, 0.5f, -0.5f}), kBlue));
  EXPECT_TRUE(ShadeOf(AtWorld(f, {0, 2, 0}), kGreen));
  EXPECT_TRUE(ShadeOf(AtWorld(f, {0, 0.5f, -2.5f}), kGreen));
  EXPECT_EQ(log.Count("\"Lost\" as a tile"), 1);
  EXPECT_EQ(log.Count("\"wood\" has no pixels"), 1);
  EXPECT_EQ(log.Count("\"linen\" has no pixels"), 1);
  EXPECT_EQ(log.Count("sprite of \"Sign\" as a tile"), 1);
}

// A figure's parts without a picture join the draw of its pictured part, each in its own colour:
// two figures, each with an atlas of its own, are a draw each.
TEST_F(SceneRendererTest, AFiguresPartsWithoutAPictureShareTheDrawOfItsPicturedOnes) {
  const Color32 kYellow(240, 220, 40, 255);
  for (auto* figure : {Figure("Ann", {-1.2f, 0, 0}, Color32(255, 255, 255, 255), kRed),
                       Figure("Bo", {1.6f, 0, 0.5f}, Color32(255, 255, 255, 255), kBlue)}) {
    auto atlas = std::make_shared<Texture2D>(4, 4);
    atlas->SetPixels32(std::vector<Color32>(16, kYellow));
    atlas->Apply(false);
    auto region = std::make_shared<skeleton::AtlasRegion>();
    region->texture = atlas;
    region->rect = Rect(0, 0, 4, 4);
    auto* shirt = dynamic_cast<skeleton::RegionAttachment*>(figure->skeleton()->FindSlot("shirt")->attachment.get());
    ASSERT_NE(shirt, nullptr);
    shirt->region = region;
  }
  const Frame f = Draw();
  EXPECT_EQ(renderer.scene().stats().gpuDraws, 2);
  EXPECT_TRUE(Near(AtWorld(f, {-1.2f, 0.9f, 0}), kYellow));
  EXPECT_TRUE(Near(AtWorld(f, {1.6f, 0.9f, 0.5f}), kYellow));
  EXPECT_TRUE(Near(AtWorld(f, {-1.2f, 1.45f, 0}), kRed));
  EXPECT_TRUE(Near(AtWorld(f, {1.6f, 1.45f, 0.5f}), kBlue));
  EXPECT_TRUE(Near(AtWorld(f, {-1.2f, 0.3f, 0}), Color32(50, 50, 60, 255)));
}

// A figure's picture shown at about its size is filtered from its full size (its one-texel
// stripes stay dark and light), and one shown at a quarter of its size from its mipmaps (the
// stripes average to an even grey, with no stripes left to flicker).
TEST_F(SceneRendererTest, AFiguresPictureNearItsSizeKeepsItsTexelsAndAFarSmallerOneIsAveraged) {
  if (!gpu) GTEST_SKIP() << "no GPU";
  std::vector<Color32> stripes(64 * 64);
  for (std::size_t i = 0; i < stripes.size(); ++i) {
    stripes[i] = i % 2 == 0 ? Color32(0, 0, 0, 255) : Color32(255, 255, 255, 255);
  }
  struct Case {
    float scale;
    bool striped;
  };
  skeleton::SkeletonAnimation* figure = nullptr;
  for (const Case c : {Case{1.0f, true}, Case{0.25f, false}}) {
    SCOPED_TRACE(c.scale);
    if (figure) Object::DestroyImmediate(figure->gameObject());
    figure = Figure("Ann", {0, 0, 0}, Color32(255, 255, 255, 255), kRed);
    figure->transform()->SetLocalScale({c.scale, c.scale, c.scale});
    auto atlas = std::make_shared<Texture2D>(64, 64);
    atlas->SetPixels32(stripes);
    atlas->Apply(false);
    auto region = std::make_shared<skeleton::AtlasRegion>();
    region->texture = atlas;
    region->rect = Rect(0, 0, 60, 60);
    dynamic_cast<skeleton::RegionAttachment&>(*figure->skeleton()->FindSlot("shirt")->attachment).region = region;
    const Frame f = Draw();
    // Each pixel across the middle of the shirt (0.6 units wide at full scale, in the plane facing
    // the camera 0.9 units up), 83 pixels a unit: at full scale its picture steps 1.2 texels a pixel.
    const Vector3 middle = camera->WorldToScreenPoint(camera->transform()->rotation() * Vector3{0, 0.9f * c.scale, 0});
    const int reach = static_cast<int>(0.25f * c.scale * 500 / 6);
    int darkest = 255;
    int lightest = 0;
    for (int x = static_cast<int>(middle.x) - reach; x <= static_cast<int>(middle.x) + reach; ++x) {
      const Color32 at = f.At(x, 500 - 1 - static_cast<int>(middle.y));
      darkest = std::min<int>(darkest, at.r);
      lightest = std::max<int>(lightest, at.r);
    }
    if (c.striped) {
      EXPECT_LT(darkest, 80);
      EXPECT_GT(lightest, 175);
    } else {
      EXPECT_GT(darkest, 100);
      EXPECT_LT(lightest, 155);
    }
  }
}

// A renderer left without a GPU draws nothing of the scene and says so once; the canvases are
// drawn over black and a camera's target keeps what it held.
TEST_F(SceneRendererTest, WithoutAGpuTheSceneDrawsNothingAndSaysSoOnce) {
  test::LogCapture log;
  Room(false);
  EXPECT_FALSE(renderer.UseGpu(nullptr));
  auto target = std::make_shared<RenderTexture>(8, 8, 24);
  target->Create();
  target->Clear(Color(1, 0, 1, 1));
  auto* eye = GameObject::Create("Capture")->AddComponent<Camera>();
  eye->SetClearFlags(CameraClearFlags::SolidColor);
  eye->SetTargetTexture(target);
  Frame f = Draw();
  f = Draw();
  for (const Vector3 at : {Vector3{0, 0, 0}, Vector3{-3, 0.4f, 1}, Vector3{-1.2f, 1, 0}}) {
    EXPECT_EQ(AtWorld(f, at), Color32(0, 0, 0, 255)) << at.x << "," << at.y << "," << at.z;
  }
  EXPECT_EQ(renderer.scene().stats().cameras, 0);
  EXPECT_FALSE(renderer.scene().DrawToTarget(*eye));
  EXPECT_EQ(target->GetPixel32(4, 4), Color32(255, 0, 255, 255));
  EXPECT_EQ(log.Count("The scene draws nothing: it has no GPU to draw on"), 1);
}

// The player decodes no frames: a screen whose video plays shows the still instead of its plain
// colour, and until the video is prepared the screen keeps its colour.
TEST_F(SceneRendererTest, AScreenWhoseVideoPlaysWithoutFramesShowsTheStill) {
  MeshRenderer* screen = Piece("Screen", {0, 0, 0}, {2, 2, 0.2f}, kBlue);
  auto* player = screen->gameObject()->AddComponent<VideoPlayer>();
  player->SetUrl("https://lumaville.example/plaza.mp4");
  const Vector3 face{0, 1, -0.1f};
  EXPECT_TRUE(ShadeOf(AtWorld(Draw(), face), kBlue));
  player->Play();
  Tick();
  Tick();
  ASSERT_TRUE(player->isPrepared());
  EXPECT_FALSE(ShadeOf(AtWorld(Draw(), face), kBlue));
  player->Stop();
  EXPECT_TRUE(ShadeOf(AtWorld(Draw(), face), kBlue));
}

TEST_F(SceneRendererTest, DrawingLeavesTheSceneAsItWas) {
  Room();
  Tick();
  std::vector<Vector3> places;
  for (const Transform* t : Object::FindObjectsOfType<Transform>()) places.push_back(t->position());
  std::vector<int> generations;
  for (const auto* a : Object::FindObjectsOfType<skeleton::SkeletonAnimation>()) generations.push_back(a->meshGenerations());
  Draw();
  Draw();
  std::size_t i = 0;
  for (const Transform* t : Object::FindObjectsOfType<Transform>()) EXPECT_EQ(t->position(), places[i++]);
  i = 0;
  for (const auto* a : Object::FindObjectsOfType<skeleton::SkeletonAnimation>()) EXPECT_EQ(a->meshGenerations(), generations[i++]);
  for (const auto* r : Object::FindObjectsOfType<Renderer>()) EXPECT_FALSE(r->hasOwnMaterial());
  EXPECT_EQ(camera->renderCount(), 0);
}

}  // namespace
}  // namespace lv::engine::render
