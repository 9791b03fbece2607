// The arcade games as a person sees them: each game's own scene, started as its machine starts it,
// draws its figures and blocks through its own camera over the whole screen, whatever camera the
// main scene had beneath it, and its panels stand on a canvas of their own with the touch surface
// over the screen, clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/camera.hpp"
#include "engine/game_object.hpp"
#include "engine/object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/test_gpu.hpp"
#include "engine/renderer.hpp"
#include "engine/screen.hpp"
#include "engine/sprite.hpp"
#include "engine/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "games/arcade/arcade_helpers.hpp"
#include "games/arcade/arcade_panels.hpp"
#include "games/arcade/arcade_scene_view.hpp"
#include "games/arcade/bunny_hit/bunny_hit_manager.hpp"
#include "games/arcade/circus_tao_kai/circus_tao_kai_manager.hpp"
#include "games/arcade/fish_scooping/fish_scooping_manager.hpp"
#include "games/arcade/hit_the_duck/hit_the_duck_manager.hpp"
#include "games/arcade/meow_vs_bo/meow_vs_bo_manager.hpp"
#include "games/arcade/toss_the_goose/toss_the_goose_manager.hpp"
#include "tests/games/arcade_world_fixture.hpp"

namespace Lumaville {
namespace {

using lv::engine::Color32;

constexpr int kWidth = 480;
constexpr int kHeight = 270;
const Color32 kFigure(250, 0, 250, 255);
const Color32 kRoom(255, 0, 0, 255);

class ArcadeSceneViewTest : public test::ArcadeWorldFixture {
 protected:
  void SetUp() override {
    ArcadeWorldFixture::SetUp();
    lv::engine::Screen::SetResolution(kWidth, kHeight);
    BunnyHitManager::RegisterScene(*scenes);
    CircusTaoKaiGameManager::RegisterScene(*scenes);
    MeowVsBoGameManager::RegisterScene(*scenes);
    TossTheGooseGameManager::RegisterScene(*scenes);
    FishScoopingGameManager::RegisterScene(*scenes);
    HitTheDuckGameManager::RegisterScene(*scenes);
    // Every figure's name has a picture of one colour.
    figure.width = 4;
    figure.height = 4;
    figure.rgba.assign(16, kFigure);
    ASSERT_TRUE(scene.UseGpu(lv::test::TestGpu())) << "no GPU context without a display";
    scene.SetPictureSource([this](const std::string& name) { return name.rfind("arcade_", 0) == 0 ? &figure : nullptr; });
    // The main scene's camera the game starts over: it clears the screen red.
    auto* room = lv::engine::GameObject::Create("Main Camera")->AddComponent<lv::engine::Camera>();
    room->SetClearFlags(lv::engine::CameraClearFlags::SolidColor);
    room->SetBackgroundColor(lv::engine::Color(kRoom));
  }
  void TearDown() override {
    lv::engine::Screen::ResetForTests();
    ArcadeWorldFixture::TearDown();
  }

  static lv::engine::Camera* GameCamera() {
    for (lv::engine::Camera* camera : lv::engine::Camera::allCameras()) {
      if (camera->depth() == ArcadeSceneView::kCameraDepth) return camera;
    }
    return nullptr;
  }
  void Draw() {
    pixels.assign(static_cast<std::size_t>(kWidth) * kHeight, 0);
    scene.DrawScreen(reinterpret_cast<std::uint8_t*>(pixels.data()), kWidth * 4, kWidth, kHeight);
  }
  Color32 At(int x, int y) const {
    const std::uint32_t p = pixels[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
    return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p), 255};
  }
  // The pixel where the world point shows through the game's camera.
  Color32 AtWorld(lv::engine::Vector3 world) const {
    const lv::engine::Vector3 s = GameCamera()->WorldToScreenPoint(world);
    return At(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
  }
  static Color32 Bytes(lv::engine::Color c) {
    const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {byte(c.r), byte(c.g), byte(c.b), 255};
  }
  static bool Near(Color32 a, Color32 b) {
    const auto close = [](int x, int y) { return std::abs(x - y) <= 12; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
  }
  // The picture the named object of the scene shows.
  static lv::engine::SpriteRenderer* PictureOf(const std::string& object) {
    for (lv::engine::SpriteRenderer* r : lv::engine::Object::FindObjectsOfType<lv::engine::SpriteRenderer>()) {
      lv::engine::Transform* parent = r->transform()->parent();
      if (parent != nullptr && parent->gameObject()->name() == object) return r;
    }
    return nullptr;
  }

  lv::engine::render::SceneRenderer scene;
  lv::engine::render::Picture figure;
  std::vector<std::uint32_t> pixels;
};

TEST_F(ArcadeSceneViewTest, EachGameDrawsItsOwnSceneOverTheMainScenesCamera) {
  struct Game {
    const char* id;
    std::function<bool()> start;
    const char* figure;  // an object that shows a figure of the content's icons (null: none in view)
    const char* block;   // one that shows a plain block
    lv::engine::Vector3 probe;  // where the block is looked at, from its middle
  };
  const Game games[] = {
      {"ard00001", [this] { return StartGame<BunnyHitManager>("ard00001") != nullptr; }, "Wheel", "Spawn", {}},
      // Zav Izi waits left of the ring's view until he runs.
      {"ard00002", [this] { return StartGame<CircusTaoKaiGameManager>("ard00002") != nullptr; }, nullptr,
       CircusGameConfig::Ground, {0, 0.35f, 0}},
      {"ard00003", [this] { return StartGame<MeowVsBoGameManager>("ard00003") != nullptr; }, "Meow", "Ground", {}},
      {"ard00004", [this] { return StartGame<TossTheGooseGameManager>("ard00004") != nullptr; }, nullptr, "Cannon", {}},
      // A corner of the pool, where no fish swims.
      {"ard00005", [this] { return StartGame<FishScoopingGameManager>("ard00005") != nullptr; }, nullptr, "PoolCentre",
       {3.3f, 4.3f, 0}},
      {"ard00006", [this] { return StartGame<HitTheDuckGameManager>("ard00006") != nullptr; }, nullptr, "From", {}},
  };
  for (const Game& game : games) {
    SCOPED_TRACE(game.id);
    ASSERT_TRUE(game.start());
    ASSERT_NE(GameCamera(), nullptr);
    Draw();
    EXPECT_EQ(scene.stats().cameras, 1) << "the main scene's camera beneath is not drawn";
    for (int y = 0; y < kHeight; y += 9) {
      for (int x = 0; x < kWidth; x += 16) ASSERT_FALSE(Near(At(x, y), kRoom)) << "the room shows at " << x << ", " << y;
    }
    if (game.figure != nullptr) {
      lv::engine::SpriteRenderer* shown = PictureOf(game.figure);
      ASSERT_NE(shown, nullptr);
      EXPECT_EQ(shown->gameObject()->layer(), ArcadeSceneView::kLayer);
      EXPECT_TRUE(Near(AtWorld(shown->transform()->position()), kFigure)) << game.figure;
    }
    lv::engine::SpriteRenderer* block = PictureOf(game.block);
    ASSERT_NE(block, nullptr);
    // A point of the block inside the camera's view: its middle, or for a long one the part under
    // the camera.
    lv::engine::Vector3 probe = block->transform()->position() + game.probe;
    const lv::engine::Vector3 eye = GameCamera()->transform()->position();
    if (block->size().x > 20) probe.x = eye.x;
    if (block->size().y > 20) probe.y = eye.y;
    EXPECT_TRUE(Near(AtWorld(probe), Bytes(block->color))) << game.block;

    // The panels' canvas is over the HUD's, the touch surfaces (Dazida Duv Eva's run has none: the
    // whole screen is pressed) over the screen and clear.
    lv::engine::ui::Canvas* canvas = Ui().gameObject()->GetComponent<lv::engine::ui::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder(), ArcadeSceneView::kCanvasOrder);
    for (ImageTrigger* trigger : Ui().gameObject()->GetComponentsInChildren<ImageTrigger>(true)) {
      auto* image = trigger->GetComponent<lv::engine::ui::Image>();
      ASSERT_NE(image, nullptr);
      EXPECT_EQ(image->color().a, 0);
      auto* rect = dynamic_cast<lv::engine::RectTransform*>(trigger->transform());
      ASSERT_NE(rect, nullptr);
      EXPECT_EQ(rect->anchorMin(), lv::engine::Vector2(0, 0));
      EXPECT_EQ(rect->anchorMax(), lv::engine::Vector2(1, 1));
    }

    ASSERT_TRUE(Ui().introductionPanel->quitButton->Click());
    ASSERT_TRUE(Unloaded());
  }
}

TEST_F(ArcadeSceneViewTest, ThePoolsCopiesOfATemplateShowItsPicture) {
  MeowVsBoGameManager* game = StartGame<MeowVsBoGameManager>("ard00003");
  ASSERT_NE(game, nullptr);
  lv::engine::GameObject* bone = game->bone->gameObject();
  lv::engine::GameObject* copy = lv::engine::Object::Instantiate(bone);
  copy->SetActive(true);
  copy->transform()->SetPosition(lv::engine::Vector3(0, 6, 0));
  Draw();
  EXPECT_TRUE(Near(AtWorld(copy->transform()->position()), kFigure));
  lv::engine::Object::Destroy(copy);
}

// The containers a play's panel fills while it runs (the floating score texts, Vedav Azu's bunnies
// left to throw) stand in the panel on its canvas, so what is put in them shows over the play.
TEST_F(ArcadeSceneViewTest, WhatAPlayPutsInItsPanelStandsOnThePanel) {
  const auto mainPanel = [] { return Ui().mainGamePanel->transform(); };
  struct Game {
    const char* id;
    std::function<lv::engine::Transform*()> start;  // the started game's score bubbles' container
  };
  const Game games[] = {
      {"ard00001",
       [this] {
         return StartGame<BunnyHitManager>("ard00001")
                    ? ArcadeExternalUIManager::MainGamePanelAs<BunnyHitMainGamePanel>()->popupContainer.Get()
                    : nullptr;
       }},
      {"ard00002",
       [this] {
         return StartGame<CircusTaoKaiGameManager>("ard00002")
                    ? ArcadeExternalUIManager::MainGamePanelAs<CircusToaKaiMainGamePanel>()->popupContainer.Get()
                    : nullptr;
       }},
      {"ard00005",
       [this] {
         return StartGame<FishScoopingGameManager>("ard00005")
                    ? ArcadeExternalUIManager::MainGamePanelAs<GoldfishScoopingMainGamePanel>()->popupContainer.Get()
                    : nullptr;
       }},
      {"ard00006",
       [this] {
         return StartGame<HitTheDuckGameManager>("ard00006")
                    ? ArcadeExternalUIManager::MainGamePanelAs<HitTheDuckMainGamePanel>()->popupContainer.Get()
                    : nullptr;
       }},
  };
  for (const Game& game : games) {
    SCOPED_TRACE(game.id);
    lv::engine::Transform* bubbles = game.start();
    ASSERT_NE(bubbles, nullptr) << "the score bubbles have their container";
    EXPECT_EQ(bubbles->parent(), mainPanel());
    EXPECT_NE(dynamic_cast<lv::engine::RectTransform*>(bubbles), nullptr);
    if (auto* bunnies = ArcadeExternalUIManager::MainGamePanelAs<BunnyHitMainGamePanel>()) {
      lv::engine::Transform* slots = bunnies->slotContainer.Get();
      ASSERT_NE(slots, nullptr) << "the bunnies left have their row";
      EXPECT_EQ(slots->parent(), mainPanel());
      bunnies->GenerateBunnySlot(5);
      EXPECT_EQ(slots->childCount(), 5) << "each bunny left stands in the row";
    }
    ASSERT_TRUE(Ui().introductionPanel->quitButton->Click());
    ASSERT_TRUE(Unloaded());
  }
}

}  // namespace
}  // namespace Lumaville
