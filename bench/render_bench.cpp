// Cost of drawing the client's screens at 1280 x 720: the main scene with its HUD, reached by the
// client's own start-up road against the embedded world, and a screen as busy as a full HUD.
// "frames_per_second" is the drawing rate; "frame_percent" the part of a 60 Hz frame (16.7 ms)
// one drawing takes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/client_road.hpp"
#include "app/client_text_view.hpp"
#include "app/client_wiring.hpp"
#include "app/game_database_app_hooks.hpp"
#include "app/main_scene/main_game_controller.hpp"
#include "core/config.hpp"
#include "data/data_storage_version_helper.hpp"
#include "engine/debug.hpp"
#include "engine/engine_host.hpp"
#include "engine/clock.hpp"
#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "engine/rect_transform.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/text.hpp"
#include "engine/screen.hpp"
#include "player/local_save_manager.hpp"
#include "server/local_world.hpp"
#include "services/analytics/local_analytics.hpp"
#include "services/content/content_system.hpp"
#include "app/device_environment.hpp"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kFrameSeconds = 1.0 / 60;

// Draws frames while the benchmark runs; reports frames per second and the percentage of a 60 Hz
// frame one drawing takes.
void DrawFrames(benchmark::State& state, lv::engine::render::CanvasRenderer& renderer) {
  renderer.Draw(kWidth, kHeight);  // fonts and pictures are loaded once
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    renderer.Draw(kWidth, kHeight);
    benchmark::DoNotOptimize(renderer.SurfaceData());
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double frames = static_cast<double>(state.iterations());
  state.counters["frames_per_second"] = frames / seconds;
  state.counters["frame_percent"] = 100 * seconds / frames / kFrameSeconds;
}

void BM_DrawMainSceneWithHud(benchmark::State& state) {
  const std::filesystem::path data = std::filesystem::temp_directory_path() / ("lv-render-bench-" + std::to_string(getpid()));
  std::filesystem::remove_all(data);
  lv::engine::Debug::SetConsoleEnabled(false);
  lv::engine::EngineOptions options;
  options.dataDir = data;
  options.version = "0.1.0";  // the world publishes its content for the running version
  lv::engine::EngineHost engine(options);
  lv::services::analytics::LocalAnalytics analytics;
  Lumaville::MasterdataCipherSettings::LoadFromEnvironment();
  Lumaville::LocalSaveManager::LoadFromEnvironment();
  Lumaville::LocalWorldSettings worldSettings;
  worldSettings.server = Lumaville::Config::ServerString();
  Lumaville::LocalWorld world(worldSettings);
  const lv::services::WorldServices worldServices = world.Services();
  Lumaville::DeviceEnvironment device(worldServices);
  const Lumaville::ClientEnvironment environment = Lumaville::EnvironmentOf(worldServices, device, &analytics);
  lv::services::content::ContentSettings contentSettings;
  contentSettings.remoteUrl = environment.contentUrl + "/";
  lv::services::content::ContentSystem content(contentSettings, engine.Loop());
  Lumaville::WireClient(environment);
  bool reached = false;
  {
    Lumaville::ScriptReader defaults;
    Lumaville::ClientTextView view(engine.Scenes(), [](const std::string&) {});
    Lumaville::ClientRoad road([](const std::string&) {});
    engine.Scenes().LoadScene(Lumaville::GameDatabaseAppHooks::kSplashScene);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!Lumaville::MainGameController::StartupOutcome() && std::chrono::steady_clock::now() < deadline) {
      engine.Tick();
      view.Poll();
      if (!view.AnswerPopup(defaults)) road.AnswerQuestion(defaults);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    reached = Lumaville::MainGameController::StartupOutcome().value_or(false);
    lv::engine::Screen::SetResolution(kWidth, kHeight);
    for (int i = 0; i < 30; ++i) engine.Tick();

    if (!reached) {
      state.SkipWithError("the client did not reach the main scene");
    } else {
      lv::engine::render::CanvasRenderer renderer;
      DrawFrames(state, renderer);
    }
  }
  Lumaville::UnwireClient();
  engine.Tick();
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_DrawMainSceneWithHud)->Unit(benchmark::kMillisecond)->UseRealTime();

// A screen as busy as a full HUD: a background, 120 icons with pictures, 60 labels in English and
// Thai (a third of them wrapped), a masked scroll list of 40 rows and a faded panel.
void BM_DrawBusyScreen(benchmark::State& state) {
  using namespace lv::engine;
  using namespace lv::engine::ui;
  PlayerLoop loop{std::make_shared<VirtualClock>()};
  SceneManager scenes{loop};
  Canvas::SetScreenSizeSource([] { return Vector2{kWidth, kHeight}; });
  auto* canvas = GameObject::Create("Canvas");
  auto* root = canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  const auto box = [](const char* name, Transform* parent, float x, float y, float w, float h) {
    auto* r = GameObject::Create(name, parent)->AddComponent<RectTransform>();
    r->SetAnchorMin({0, 0});
    r->SetAnchorMax({0, 0});
    r->SetPivot({0, 0});
    r->SetAnchoredPosition({x, y});
    r->SetSizeDelta({w, h});
    return r;
  };
  box("Background", root, 0, 0, kWidth, kHeight)->gameObject()->AddComponent<Image>()->SetColor({0.2f, 0.4f, 0.3f, 1});
  for (int i = 0; i < 120; ++i) {
    auto* icon = box("Icon", root, static_cast<float>(20 + (i % 20) * 62), static_cast<float>(20 + (i / 20) * 62), 56, 56)
                     ->gameObject()->AddComponent<Image>();
    icon->SetSprite(i % 2 ? "icon" : "Icons/none.png");
  }
  for (int i = 0; i < 60; ++i) {
    auto* label = box("Label", root, static_cast<float>(20 + (i % 6) * 210), static_cast<float>(420 + (i / 6) * 28), 200, 26)
                      ->gameObject()->AddComponent<Text>();
    label->SetFontSize(18);
    label->SetText(i % 2 ? "Level 12 · 3,450 coins" : "ยินดีต้อนรับสู่ลูมาวิลล์");
    if (i % 3 == 0) label->SetVerticalOverflow(VerticalWrapMode::Overflow);
  }
  auto* viewport = box("Viewport", root, 900, 100, 300, 280);
  viewport->gameObject()->AddComponent<RectMask2D>();
  for (int i = 0; i < 40; ++i) {
    auto* row = box("Row", viewport, 0, static_cast<float>(-200 + i * 30), 300, 28);
    row->gameObject()->AddComponent<Image>()->SetColor({1, 1, 1, 0.3f});
    auto* text = box("RowLabel", row, 8, 0, 280, 28)->gameObject()->AddComponent<Text>();
    text->SetText("Friend " + std::to_string(i));
  }
  auto* panel = box("Panel", root, 300, 200, 400, 200);
  panel->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.8f);
  panel->gameObject()->AddComponent<Image>()->SetColor({0.1f, 0.1f, 0.1f, 1});
  loop.Tick(1.0 / 60);

  render::CanvasRenderer renderer;
  render::Picture icon{32, 32, std::vector<Color32>(32 * 32, Color32(250, 200, 40, 255))};
  renderer.SetPictureSource([&icon](const std::string& name) { return name == "icon" ? &icon : nullptr; });
  DrawFrames(state, renderer);
  Canvas::SetScreenSizeSource(nullptr);
}
BENCHMARK(BM_DrawBusyScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
