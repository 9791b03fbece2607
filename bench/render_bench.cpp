// Cost of drawing the client's screens at 1280 x 720: the main scene with its HUD as the player
// sees it at the end of the start-up (reached by the client's own start-up road against the
// embedded world, its fades over, its icons the client's own pictures), a town of the engine's records with 0, 20
// and 50 characters and a HUD (the process's CPU time per frame, the GPU driver's drawing threads
// included, and its growth per character, "ms_per_character", over the town without them), an
// arcade game's own scene over the main scene, and a screen as busy as a full HUD.
// A town frame at 1920 x 1080 with 0, 20 and 50 characters, in wall time (and the process's CPU
// time a frame, the GPU driver's drawing threads included): with the synthetic
// figures above, and with the client's own characters (the content's world avatar in worn items,
// walking). Every case draws its scene on the GPU (OpenGL ES 3 through EGL without a display:
// llvmpipe here), and is skipped where no context can be made.
// "frames_per_second" is the drawing rate; "frame_percent" the part of a 60 Hz frame (16.7 ms)
// one drawing takes.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "driver/client_road.hpp"
#include "driver/client_text_view.hpp"
#include "app/client_wiring.hpp"
#include "app/game_database_app_hooks.hpp"
#include "app/main_scene/main_game_controller.hpp"
#include "core/config.hpp"
#include "protocol/data_storage_version_helper.hpp"
#include "engine/debug.hpp"
#include "engine/engine_host.hpp"
#include "engine/clock.hpp"
#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "engine/rect_transform.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/render/gl_context.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/camera.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "engine/transform.hpp"
#include "engine/skeleton/skeleton_data.hpp"
#include "engine/tags.hpp"
#include "engine/renderer.hpp"
#include "engine/mesh.hpp"
#include "engine/material.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "engine/screen.hpp"
#include "player/local_save_manager.hpp"
#include "server/local_world.hpp"
#include "services/analytics/local_analytics.hpp"
#include "services/content/content_system.hpp"
#include "app/device_environment.hpp"
#include "client_process.hpp"
#include "process_cpu.hpp"
#include "content_pictures.hpp"
#include "engine/file_io.hpp"
#include "engine/tasks.hpp"
#include "games/arcade/arcade_game_launcher.hpp"
#include "avatar/avatar_templates.hpp"
#include "avatar/build/avatar_skin_builder.hpp"
#include "avatar/build/avatar_skin_load_controller.hpp"
#include "avatar/ui/mask_part_avatar.hpp"
#include "avatar/view/avatar_manager.hpp"
#include "content/pin_asset.hpp"
#include "data/records/avatar_data.hpp"
#include "engine/paths.hpp"
#include "engine/skeleton/animation_state.hpp"
#include "services/content/assets.hpp"
#include "services/content/local_content_host.hpp"

namespace {

namespace avatar = Orvenic::Hollowmere::Avatar;
namespace addressable = Lumaville::Orvenic::Hollowmere::Addressable;
namespace sk = lv::engine::skeleton;

// llvmpipe draws on as many threads as LP_NUM_THREADS says when the first context is made:
// bench_render_bench on two, as the tests do (its figures change less with a busy machine's load),
// bench_render_bench_all_threads (LV_BENCH_GPU_THREADS 0) on one a core, as a phone's GPU draws in
// parallel. A value the caller set stands.
#ifndef LV_BENCH_GPU_THREADS
#define LV_BENCH_GPU_THREADS 2
#endif
const int kGpuThreads = [] {
  const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
  const unsigned threads = LV_BENCH_GPU_THREADS > 0 ? LV_BENCH_GPU_THREADS : cores;
  setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
  return std::atoi(std::getenv("LP_NUM_THREADS"));
}();

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kFrameSeconds = 1.0 / 60;

// Draws frames while the benchmark runs; reports frames per second and the percentage of a 60 Hz
// frame one drawing takes.
void DrawFramesTimed(benchmark::State& state, lv::engine::render::CanvasRenderer& renderer) {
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

// How many frames a case of the client's own screens draws.
constexpr int kDrawnFrames = 300;

// What a case drawn in a process of its own sends back: its drawing time and the last frame's
// counts, or why it did not draw.
struct DrawnFigures {
  double seconds = 0;
  int frames = 0;
  int cameras = 0;
  int renderersDrawn = 0;
  int triangles = 0;
  char failure[96] = {};
};

void Fail(DrawnFigures& figures, const char* why) { std::snprintf(figures.failure, sizeof figures.failure, "%s", why); }

// Draws kDrawnFrames frames and keeps their time and the last frame's counts; LV_BENCH_...=FILE
// (the variable `pictureVariable`) writes the drawn frame as a PNG to look at.
void DrawFrames(lv::engine::render::CanvasRenderer& renderer, DrawnFigures& figures, const char* pictureVariable) {
  renderer.Draw(kWidth, kHeight);  // fonts and pictures are loaded once
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kDrawnFrames; ++i) {
    renderer.Draw(kWidth, kHeight);
    benchmark::DoNotOptimize(renderer.SurfaceData());
  }
  figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  figures.frames = kDrawnFrames;
  const lv::engine::render::SceneStats& stats = renderer.scene().stats();
  figures.cameras = stats.cameras;
  figures.renderersDrawn = stats.renderersDrawn;
  figures.triangles = stats.trianglesDrawn;
  if (const char* file = std::getenv(pictureVariable); file != nullptr && *file != '\0') {
    lv::engine::File::WriteAllBytes(file, renderer.ReadFrame().EncodePng());
  }
}

// How long the main scene runs after its start-up before it is drawn, in frames of 16 ms of real
// time: the HUD's fade-in and the navigator's cover (0.3 s each) are over, and the room, the
// character's skin and the HUD's icons are in place, as in the client's last picture.
constexpr int kSettleFrames = 90;

// What runs once the main scene is reached: the client's engine, to tick, and a renderer; it
// fills the figures (or says why it could not).
using MainSceneBody =
    std::function<void(lv::engine::EngineHost&, lv::engine::render::CanvasRenderer&, DrawnFigures&)>;

// The road to the main scene in the client's process, then `body` with a renderer that finds the
// sprites' pictures as the client's view does.
void RunMainScene(lv::bench::ClientProcess& process, const MainSceneBody& body, DrawnFigures& figures) {
  lv::engine::EngineHost& engine = process.engine;
  Lumaville::ScriptReader defaults;
  Lumaville::ClientTextView view(engine.Scenes(), [](const std::string&) {});
  Lumaville::ClientRoad road([](const std::string&) {});
  engine.Scenes().LoadScene(Lumaville::GameDatabaseAppHooks::kSplashScene);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  const auto ended = [] {
    return Lumaville::MainGameController::Instance() != nullptr && Lumaville::MainGameController::StartupOutcome();
  };
  while (!ended() && std::chrono::steady_clock::now() < deadline) {
    engine.Tick();
    view.Poll();
    if (!view.AnswerPopup(defaults)) road.AnswerQuestion(defaults);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const bool reached = ended() && *Lumaville::MainGameController::StartupOutcome();
  lv::engine::Screen::SetResolution(kWidth, kHeight);
  for (int i = 0; i < kSettleFrames; ++i) {
    engine.Tick();
    view.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  if (!reached) {
    Fail(figures, "the client did not reach the main scene");
    return;
  }
  Lumaville::ContentPictures pictures;
  lv::engine::render::CanvasRenderer renderer;
  if (!renderer.UseGpu(lv::engine::render::GlContext::SharedHeadless())) {
    Fail(figures, "no OpenGL ES 3 context can be made");
    return;
  }
  renderer.SetPictureSource([&pictures](const std::string& name) { return pictures.Find(name); });
  body(engine, renderer, figures);
}

// The client's start-up road to the main scene at 1280 x 720, then `body`, in a process of its
// own (the start-up's outcome and the client's statics are a process's: each case starts from a
// fresh one, whatever ran before it); the figures it sent back report the case.
void WithMainScene(benchmark::State& state, const MainSceneBody& body) {
  DrawnFigures figures;
  int fds[2];
  if (::pipe(fds) != 0) {
    state.SkipWithError("no pipe to the drawing process");
    return;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("lv-render-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    {
      lv::bench::ClientProcess process({data});
      RunMainScene(process, body, figures);
    }
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    const bool written = ::write(fds[1], &figures, sizeof figures) == static_cast<ssize_t>(sizeof figures);
    ::_exit(written ? 0 : 1);
  }
  ::close(fds[1]);
  const ssize_t got = child > 0 ? ::read(fds[0], &figures, sizeof figures) : -1;
  ::close(fds[0]);
  int status = 0;
  if (child > 0) ::waitpid(child, &status, 0);
  if (got != static_cast<ssize_t>(sizeof figures) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    state.SkipWithError("the drawing process ended without its figures");
    return;
  }
  if (figures.failure[0] != '\0' || figures.frames == 0) {
    state.SkipWithError(figures.failure[0] != '\0' ? figures.failure : "nothing was drawn");
    return;
  }
  const double perFrame = figures.seconds / figures.frames;
  for (auto _ : state) state.SetIterationTime(perFrame);
  state.counters["frames_per_second"] = 1 / perFrame;
  state.counters["frame_percent"] = 100 * perFrame / kFrameSeconds;
  state.counters["cameras"] = figures.cameras;
  state.counters["renderers_drawn"] = figures.renderersDrawn;
  state.counters["triangles"] = figures.triangles;
}

// What is drawn: the own room's floor and walls through the main camera, the player's character
// (its skeleton's parts, its shadow, its name on a world-space canvas) and the HUD over them, with
// every icon's picture. The counters say how much of it the scene holds ("renderers_drawn",
// "triangles"); LV_BENCH_PICTURE=FILE writes the drawn frame as a PNG to look at.
void BM_DrawMainSceneWithHud(benchmark::State& state) {
  WithMainScene(state, [](lv::engine::EngineHost&, lv::engine::render::CanvasRenderer& renderer, DrawnFigures& figures) {
    DrawFrames(renderer, figures, "LV_BENCH_PICTURE");
  });
}
// One process draws kDrawnFrames frames; the benchmark reports their mean.
BENCHMARK(BM_DrawMainSceneWithHud)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// An arcade game as the player sees it while it runs: Reva Da Vo ("ard00003") started from the
// main scene as its machine starts it, in its introduction: its camera over the whole screen with
// the game's figures and blocks (the content's icons), its panels' canvas over the HUD. The room
// beneath is not drawn ("cameras" counts the cameras drawn). LV_BENCH_ARCADE_PICTURE=FILE writes
// the drawn frame as a PNG.
void BM_DrawArcadeGame(benchmark::State& state) {
  WithMainScene(state, [](lv::engine::EngineHost& engine, lv::engine::render::CanvasRenderer& renderer,
                          DrawnFigures& figures) {
    lv::engine::Task<bool> play = Lumaville::ArcadeGameLauncher::Play("ard00003", [](bool) {});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while ((!play.IsCompleted() || Lumaville::ArcadeGameLauncher::RunningGame() == nullptr) &&
           std::chrono::steady_clock::now() < deadline) {
      engine.Tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!play.IsCompleted() || play.IsFaulted() || !play.GetResult() ||
        Lumaville::ArcadeGameLauncher::RunningGame() == nullptr) {
      Fail(figures, "the arcade game did not start");
      return;
    }
    // The introduction's panel in place.
    for (int i = 0; i < 30; ++i) {
      engine.Tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    DrawFrames(renderer, figures, "LV_BENCH_ARCADE_PICTURE");
  });
}
BENCHMARK(BM_DrawArcadeGame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A town at 1280 x 720 seen by an orthographic main camera from the front and above: a ground of
// 40 x 20 units, 40 houses and pieces (boxes), `count` characters (each a skeleton of 20 parts in
// four colours with its name label on a world-space canvas above it) and a HUD of 40 icons and 12
// labels over everything.
// What puts a character's figure on its object (the town's `index`th character); none: the
// synthetic figure below.
using FigureMaker = std::function<void(lv::engine::GameObject*, int index)>;

void BuildTown(int count, int width = kWidth, int height = kHeight, const FigureMaker& makeFigure = nullptr) {
  using namespace lv::engine;
  namespace sk = lv::engine::skeleton;
  Screen::SetResolution(width, height);
  ui::Canvas::SetScreenSizeSource([width, height] {
    return Vector2{static_cast<float>(width), static_cast<float>(height)};
  });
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
  auto* eye = GameObject::Create("Main Camera");
  eye->SetTag(Tags::MainCamera);
  auto* camera = eye->AddComponent<Camera>();
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(6);
  camera->SetClearFlags(CameraClearFlags::SolidColor);
  camera->SetBackgroundColor(Color(0.5f, 0.7f, 0.9f, 1));
  eye->transform()->SetPosition({0, 8, -14});
  eye->transform()->SetRotation(Quaternion::Euler(30, 0, 0));
  const auto paint = [](float r, float g, float b) {
    auto m = std::make_shared<Material>("Universal Render Pipeline/Lit");
    m->SetColor(Material::kColor, Color(r, g, b, 1));
    return m;
  };
  auto* ground = GameObject::Create("Ground");
  ground->AddComponent<MeshFilter>()->sharedMesh = Mesh::Quad("ground", -20, -6, 40, 20);
  ground->AddComponent<MeshRenderer>()->SetSharedMaterial(paint(0.4f, 0.7f, 0.35f));
  std::vector<Vector3> v = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 1, -0.5f}, {-0.5f, 1, -0.5f},
                            {-0.5f, 0, 0.5f},  {0.5f, 0, 0.5f},  {0.5f, 1, 0.5f},  {-0.5f, 1, 0.5f}};
  std::vector<int> t = {0, 1, 2, 0, 2, 3, 5, 4, 7, 5, 7, 6, 4, 0, 3, 4, 3, 7, 1, 5, 6, 1, 6, 2, 3, 2, 6, 3, 6, 7};
  auto box = std::make_shared<Mesh>("box", v, t);
  for (int i = 0; i < 40; ++i) {
    auto* piece = GameObject::Create("Piece");
    piece->transform()->SetPosition({static_cast<float>(i % 10) * 3.6f - 16, 0, static_cast<float>(i / 10) * 3.5f + 1});
    piece->transform()->SetLocalScale({1.5f + static_cast<float>(i % 3), 1 + static_cast<float>(i % 4), 1.5f});
    piece->AddComponent<MeshFilter>()->sharedMesh = box;
    piece->AddComponent<MeshRenderer>()->SetSharedMaterial(paint(0.3f + 0.1f * static_cast<float>(i % 5), 0.4f, 0.5f));
  }
  std::string slots;
  std::string attachments;
  for (int p = 0; p < 20; ++p) {
    const std::string n = "part" + std::to_string(p);
    slots += std::string(p ? "," : "") + R"({"name": ")" + n + R"(", "bone": "root", "attachment": ")" + n + R"("})";
    attachments += std::string(p ? "," : "") + R"({"slot": ")" + n + R"(", "name": ")" + n + R"(", "x": )" +
                   std::to_string(0.1f * static_cast<float>(p % 5) - 0.2f) + R"(, "y": )" +
                   std::to_string(0.1f * static_cast<float>(p) + 0.1f) + R"(, "width": 40, "height": 30})";
  }
  auto data = sk::SkeletonData::Parse(R"({"name": "Figure", "bones": [{"name": "root"}], "slots": [)" + slots +
                                      R"(], "skins": [{"name": "default", "attachments": [)" + attachments + "]}]}");
  for (int i = 0; i < count; ++i) {
    auto* go = GameObject::Create("Character " + std::to_string(i));
    // Every other row stands half a place aside, so that a row's characters show between those in
    // front of them rather than each head alone over the one in front.
    const float row = static_cast<float>(i / 10);
    go->transform()->SetPosition(
        {static_cast<float>(i % 10) * 1.8f - 9 + static_cast<float>(i / 10 % 2) * 0.9f, 0, row * 1.2f - 3});
    go->transform()->SetRotation(camera->transform()->rotation());
    if (makeFigure) {
      makeFigure(go, i);
    } else {
      auto* a = go->AddComponent<sk::SkeletonAnimation>();
      a->Initialize(data);
      a->InitializeRenderer();
      for (std::size_t s = 0; s < a->skeleton()->slots().size(); ++s) {
        a->skeleton()->slots()[s].color =
            Color(0.2f * static_cast<float>(s % 4), 0.5f, 0.9f - 0.1f * static_cast<float>(i % 5), 1);
      }
    }
    auto* labelObject = GameObject::Create("Name", go->transform());
    auto* rect = labelObject->AddComponent<RectTransform>();
    auto* canvas = labelObject->AddComponent<ui::Canvas>();
    canvas->SetRenderMode(ui::RenderMode::WorldSpace);
    rect->SetSizeDelta({200, 40});
    labelObject->transform()->SetLocalPosition({0, 2.4f, 0});
    labelObject->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    auto* text = GameObject::Create("Text", labelObject->transform())->AddComponent<ui::Text>();
    text->rectTransform()->SetAnchorMin({0, 0});
    text->rectTransform()->SetAnchorMax({1, 1});
    text->rectTransform()->SetSizeDelta({0, 0});
    text->SetText("Player " + std::to_string(i + 1));
    text->SetFontSize(24);
    text->SetAlignment(ui::TextAnchor::MiddleCenter);
  }
  auto* hud = GameObject::Create("HUD");
  auto* root = hud->AddComponent<RectTransform>();
  hud->AddComponent<ui::Canvas>();
  const auto place = [](const char* name, Transform* parent, float x, float y, float w, float h) {
    auto* r = GameObject::Create(name, parent)->AddComponent<RectTransform>();
    r->SetAnchorMin({0, 0});
    r->SetAnchorMax({0, 0});
    r->SetPivot({0, 0});
    r->SetAnchoredPosition({x, y});
    r->SetSizeDelta({w, h});
    return r;
  };
  for (int i = 0; i < 40; ++i) {
    place("Icon", root, static_cast<float>(20 + (i % 20) * 62), i < 20 ? 20.0f : 640.0f, 56, 56)
        ->gameObject()->AddComponent<ui::Image>()->SetSprite("icon");
  }
  for (int i = 0; i < 12; ++i) {
    auto* label = place("Label", root, static_cast<float>(20 + (i % 6) * 210), i < 6 ? 90.0f : 600.0f, 200, 26)
                      ->gameObject()->AddComponent<ui::Text>();
    label->SetFontSize(18);
    label->SetText(i % 2 ? "Level 12 · 3,450 coins" : "ยินดีต้อนรับ");
  }
  ui::Canvas::ForceUpdateCanvases();
}

// The process's CPU time of a town frame with `characters` characters, and the growth per
// character over a town without any.
void BM_DrawTownWithCharacters(benchmark::State& state) {
  using namespace lv::engine;
  const int characters = static_cast<int>(state.range(0));
  render::Picture icon{32, 32, std::vector<Color32>(32 * 32, Color32(250, 200, 40, 255))};
  const auto cpuPerFrame = [](render::CanvasRenderer& renderer, int frames) {
    const std::clock_t start = std::clock();
    for (int i = 0; i < frames; ++i) renderer.Draw(kWidth, kHeight);
    return 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC / frames;
  };
  double without = 0;
  {
    PlayerLoop loop{std::make_shared<VirtualClock>()};
    SceneManager scenes{loop};
    BuildTown(0);
    loop.Tick(1.0 / 60);
    render::CanvasRenderer renderer;
    if (!renderer.UseGpu(render::GlContext::SharedHeadless())) {
      state.SkipWithError("no OpenGL ES 3 context can be made");
      return;
    }
    renderer.SetPictureSource([&icon](const std::string& name) { return name == "icon" ? &icon : nullptr; });
    renderer.Draw(kWidth, kHeight);
    without = cpuPerFrame(renderer, 20);
  }
  PlayerLoop loop{std::make_shared<VirtualClock>()};
  SceneManager scenes{loop};
  BuildTown(characters);
  loop.Tick(1.0 / 60);
  render::CanvasRenderer renderer;
  renderer.UseGpu(render::GlContext::SharedHeadless());
  renderer.SetPictureSource([&icon](const std::string& name) { return name == "icon" ? &icon : nullptr; });
  renderer.Draw(kWidth, kHeight);
  for (auto _ : state) {
    renderer.Draw(kWidth, kHeight);
    benchmark::DoNotOptimize(renderer.SurfaceData());
  }
  const double with = cpuPerFrame(renderer, 20);
  const render::SceneStats& stats = renderer.scene().stats();
  state.counters["ms_without_characters"] = without;
  state.counters["ms_per_character"] = characters > 0 ? (with - without) / characters : 0;
  state.counters["renderers_drawn"] = stats.renderersDrawn;
  state.counters["triangles"] = stats.trianglesDrawn;
  ui::RectTransformUtility::SetCameraProjection({}, {});
  ui::Canvas::SetScreenSizeSource(nullptr);
  Screen::ResetForTests();
}
BENCHMARK(BM_DrawTownWithCharacters)->Arg(0)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond);

constexpr int kFullWidth = 1920;
constexpr int kFullHeight = 1080;

// Draws the town built at 1920 x 1080 while the benchmark runs: wall time of a whole frame on the
// GPU (OpenGL ES 3 through EGL without a display: llvmpipe here), the frame read back into the
// drawing surface included (what --screenshots and a copied window need), the process's CPU time
// a frame ("cpu_ms_per_frame": the GPU driver's drawing threads included, which a busy machine
// changes less than the wall time), and the last frame's counts. `pictureVariable` names the
// variable that writes the last frame as a PNG.
void DrawTownFramesTimed(benchmark::State& state, const char* pictureVariable) {
  using namespace lv::engine;
  render::Picture icon{32, 32, std::vector<Color32>(32 * 32, Color32(250, 200, 40, 255))};
  render::CanvasRenderer renderer;
  if (!renderer.UseGpu(render::GlContext::SharedHeadless())) {
    state.SkipWithError("no OpenGL ES 3 context can be made");
    return;
  }
  renderer.SetPictureSource([&icon](const std::string& name) { return name == "icon" ? &icon : nullptr; });
  renderer.Draw(kFullWidth, kFullHeight);
  const double cpuStart = lv::bench::ProcessCpuSeconds();
  for (auto _ : state) {
    renderer.Draw(kFullWidth, kFullHeight);
    benchmark::DoNotOptimize(renderer.SurfaceData());
  }
  state.counters["cpu_ms_per_frame"] = 1000 * (lv::bench::ProcessCpuSeconds() - cpuStart) /
                                       static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  if (const char* file = std::getenv(pictureVariable); file != nullptr && *file != '\0') {
    File::WriteAllBytes(file, renderer.ReadFrame().EncodePng());
  }
  const render::SceneStats& stats = renderer.scene().stats();
  state.counters["triangles"] = stats.trianglesDrawn;
  state.counters["renderers_drawn"] = stats.renderersDrawn;
  state.counters["renderers_culled"] = stats.renderersCulled;
  state.counters["gpu_draws"] = stats.gpuDraws;
  state.counters["gpu_threads"] = kGpuThreads;
}

// A town frame at 1920 x 1080 with 0, 20 and 50 synthetic figures (each a skeleton of 20 parts
// without pictures). LV_BENCH_TOWN_PICTURE=FILE writes the last frame as a PNG.
void BM_DrawTownFrame(benchmark::State& state) {
  using namespace lv::engine;
  PlayerLoop loop{std::make_shared<VirtualClock>()};
  SceneManager scenes{loop};
  BuildTown(static_cast<int>(state.range(0)), kFullWidth, kFullHeight);
  loop.Tick(1.0 / 60);
  DrawTownFramesTimed(state, "LV_BENCH_TOWN_PICTURE");
  ui::RectTransformUtility::SetCameraProjection({}, {});
  ui::Canvas::SetScreenSizeSource(nullptr);
  Screen::ResetForTests();
}
BENCHMARK(BM_DrawTownFrame)
    ->ArgName("characters")
    ->Arg(0)
    ->Arg(20)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The avatar as the town's characters are: the body and face skeletons of the embedded world's
// content (served on loopback and cached in a data folder of its own, as the client gets them),
// and a look for each character built by the skin loader from its worn items' part pictures (the
// part pictures repacked into an atlas of the character's own, as each character in the town has).
class ContentAvatars {
 public:
  explicit ContentAvatars(lv::engine::EngineHost& engine) : engine_(engine) {}
  ~ContentAvatars() {
    for (auto& skin : skins_) skin.Dispose();
    body_.Dispose();
    face_.Dispose();
  }
  ContentAvatars(const ContentAvatars&) = delete;
  ContentAvatars& operator=(const ContentAvatars&) = delete;

  // The catalog, the skeletons and the loader; an empty text when all are in place, else what failed.
  std::string BringUp() {
    try {
      host_.emplace(lv::services::content::LocalContentHost::DefaultFolder());
    } catch (const std::exception& e) {
      return std::string("the content is not served: ") + e.what();
    }
    system_.emplace(Settings(*host_), engine_.Loop());
    auto init = system_->Initialize();
    if (!Wait([&init] { return init.IsDone(); }) || !init.Succeeded()) return "the content system did not start";
    auto update = system_->UpdateCatalogs();
    if (!Wait([&update] { return update.IsDone(); }) || !update.Succeeded()) return "the content catalog did not load";
    bodyData_ = Load(body_, "Assets/QvResources/Graphic/avatar/skeleton/Avatar.json");
    faceData_ = Load(face_, "Assets/QvResources/Graphic/avatar/skeleton/AvatarFace.json");
    if (!bodyData_ || !faceData_) return "the avatar's skeletons are not in the content";
    auto* loader = lv::engine::GameObject::Create("AvatarSkinLoader")->AddComponent<avatar::AvatarSkinLoadController>();
    avatar::MaskPartAvatar::RegisterBlitShader();
    loader->Initialize(bodyData_, lv::engine::Material("Spine/Skeleton"),
                       std::make_shared<lv::engine::Material>(std::string(avatar::MaskPartAvatar::kBlitShaderName)), {},
                       nullptr);
    return "";
  }

  // The look of the `index`th character: one of the content's shirts, trousers, shoes, hair and
  // eyes, and a hat in a colour of its own (so that no two characters share a look).
  static Lumaville::AvatarDataV2 LookOf(int index) {
    static const char* const uppers[] = {"csh00001__", "csh10001__", "csh10002__"};
    static const char* const lowers[] = {"clw00001__", "clw10001__"};
    static const char* const shoes[] = {"cse00001__", "cse10001__"};
    static const char* const hairs[] = {"ahr10001__", "ahr20001__"};
    static const char* const eyes[] = {"aey00001__", "aey10001__"};
    Lumaville::AvatarDataV2 look;
    look.Upper = uppers[index % 3];
    look.Lower = lowers[index % 2];
    look.Shoes = shoes[(index / 2) % 2];
    look.Hair = hairs[(index / 3) % 2];
    look.Eyes = eyes[(index / 5) % 2];
    look.Eyebrow = "aeb00001__";
    look.Mouth = "amo00001__";
    look.Nose = "ano00001__";
    char hat[24];
    std::snprintf(hat, sizeof hat, "cht10001_%02x%02x%02x_", (index * 53) % 256, (index * 97 + 60) % 256,
                  (index * 29 + 120) % 256);
    look.Hat = hat;
    return look;
  }

  // Builds the skins of `count` looks; false when one could not be built.
  bool BuildSkins(int count) {
    auto* loader = avatar::AvatarSkinLoadController::Live();
    if (!loader) return false;
    for (int i = 0; i < count; ++i) {
      auto build = loader->EnqueueLoadAsync(LookOf(i), true, {}, false);
      if (!Wait([&build] { return build.IsCompleted(); }) || build.IsFaulted()) return false;
      skins_.push_back(build.GetResult());
      if (!skins_.back().Skin) return false;
    }
    return true;
  }

  // The town's world avatar on `root` (its skeleton, face and shadow, as the character template
  // builds it) showing the `index`th skin, walking towards the camera, each a little further into
  // its step than the one before.
  void MakeFigure(lv::engine::GameObject* root, int index) {
    avatar::AvatarManager* manager = avatar::AvatarTemplates::BuildWorldAvatar(
        lv::engine::GameObject::Create("Avatar", root->transform()), bodyData_, faceData_);
    sk::SkeletonAnimation* animation = manager->MainSkeletonAnimation();
    if (!animation || static_cast<std::size_t>(index) >= skins_.size()) return;
    sk::Skeleton& skeleton = *animation->skeleton();
    skeleton.SetSkin(skins_[static_cast<std::size_t>(index)].Skin);
    skeleton.SetSlotsToSetupPose();
    avatar::AvatarSkinLoadController::Live()->SkinBuilder().ApplyColor(LookOf(index), skeleton);
    animation->state()->SetAnimation(0, "walk_front", true);
    animation->state()->Update(0.05f * static_cast<float>(index));
    animation->state()->Apply(skeleton);
  }

 private:
  static lv::services::content::ContentSettings Settings(const lv::services::content::LocalContentHost& host) {
    lv::services::content::ContentSettings settings;
    settings.remoteUrl = host.BaseUrl();
    return settings;
  }
  // Ticks the engine (with a short real pause for the transfers' thread) until done() holds; 60 s at most.
  template <class Done>
  bool Wait(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      engine_.Tick(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
  }
  std::shared_ptr<const sk::SkeletonData> Load(addressable::PinAsset<lv::services::content::SkeletonDataAsset>& pin,
                                               const std::string& address) {
    pin = addressable::PinAsset<lv::services::content::SkeletonDataAsset>::LoadAssetAsync(address);
    auto result = pin.GetResultOrDefaultAsync();
    if (!Wait([&result] { return result.IsCompleted(); }) || result.IsFaulted()) return nullptr;
    auto asset = result.GetResult();
    return asset ? asset->data() : nullptr;
  }

  lv::engine::EngineHost& engine_;
  std::optional<lv::services::content::LocalContentHost> host_;
  std::optional<lv::services::content::ContentSystem> system_;
  addressable::PinAsset<lv::services::content::SkeletonDataAsset> body_;
  addressable::PinAsset<lv::services::content::SkeletonDataAsset> face_;
  std::shared_ptr<const sk::SkeletonData> bodyData_;
  std::shared_ptr<const sk::SkeletonData> faceData_;
  std::vector<avatar::AvatarSkin> skins_;
};

// The same town frame at 1920 x 1080 with the client's own characters: 0, 20 and 50 world avatars
// of the content in their worn items (each its skeleton's parts from an atlas of its own, its
// shadow, its name above it), walking. The engine runs on a virtual clock and is not ticked while
// the frames are drawn, so every frame draws the same poses. LV_BENCH_AVATAR_TOWN_PICTURE=FILE
// writes the last frame as a PNG.
void BM_DrawTownOfContentAvatars(benchmark::State& state) {
  using namespace lv::engine;
  const int characters = static_cast<int>(state.range(0));
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("lv-render-bench-avatars-" + std::to_string(getpid()));
  std::filesystem::remove_all(data);
  SetDataDirectory(data);
  {
    EngineOptions options;
    options.clock = std::make_shared<VirtualClock>();
    options.dataDir = data;
    EngineHost engine(options);
    ContentAvatars avatars(engine);
    if (const std::string failure = avatars.BringUp(); !failure.empty()) {
      state.SkipWithError(failure.c_str());
      return;
    }
    if (!avatars.BuildSkins(characters)) {
      state.SkipWithError("a character's look could not be built");
      return;
    }
    BuildTown(characters, kFullWidth, kFullHeight, [&avatars](GameObject* go, int i) { avatars.MakeFigure(go, i); });
    engine.Tick(1.0 / 60);
    DrawTownFramesTimed(state, "LV_BENCH_AVATAR_TOWN_PICTURE");
    ui::RectTransformUtility::SetCameraProjection({}, {});
    ui::Canvas::SetScreenSizeSource(nullptr);
    Screen::ResetForTests();
  }
  std::error_code ignored;
  std::filesystem::remove_all(data, ignored);
}
BENCHMARK(BM_DrawTownOfContentAvatars)
    ->ArgName("characters")
    ->Arg(0)
    ->Arg(20)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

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
  DrawFramesTimed(state, renderer);
  Canvas::SetScreenSizeSource(nullptr);
}
BENCHMARK(BM_DrawBusyScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
