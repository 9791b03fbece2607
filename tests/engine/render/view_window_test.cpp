#include "engine/render/view_window.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/camera.hpp"
#include "engine/input.hpp"
#include "engine/material.hpp"
#include "engine/mesh.hpp"
#include "engine/navigation/nav_mesh.hpp"
#include "engine/navigation/nav_mesh_agent.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/renderer.hpp"
#include "engine/screen.hpp"
#include "engine/tags.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/render/x_click.hpp"
#include "engine/render/test_fonts.hpp"
#include "engine/render/test_gpu.hpp"
#include "support/ui_fixture.hpp"

// SDL's desktop-bus connection leaves one buffer of the bus library unreachable, which no call
// of the library frees; the leak check leaves that library's own allocations out, and only those.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace lv::engine::render {
namespace {

// A virtual X server of its own (Xvfb) for the test's lifetime, on the first free display.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-noreset",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // Xvfb writes the display number once it accepts clients.
    char buffer[32] = {};
    std::size_t got = 0;
    while (got < sizeof buffer - 1) {
      const ssize_t n = read(fds[0], buffer + got, sizeof buffer - 1 - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
      if (buffer[got - 1] == '\n') break;
    }
    close(fds[0]);
    if (got > 0 && buffer[0] >= '0' && buffer[0] <= '9') name_ = ":" + std::string(buffer, buffer + got - 1);
  }
  ~VirtualDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  // ":N", or empty when Xvfb could not start.
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

bool XvfbInstalled() {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const std::size_t end = dirs.find(':', start);
    const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!dir.empty() && access((dir + "/Xvfb").c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

class ViewWindowTest : public test::UiFixture {
 protected:
  // The headless context keeps the GL driver loaded past each window's end (SDL unloads its own):
  // what the driver keeps stays reachable rather than lost with the unloaded library.
  ViewWindowTest() {
    test::UseTestFonts();
    test::TestGpu();
  }
  // Whether two 0xRRGGBB colours differ by at most a shade in each channel.
  static bool Near(long a, long b) {
    if (a < 0 || b < 0) return false;
    for (int shift = 0; shift <= 16; shift += 8) {
      if (std::abs(((a >> shift) & 0xFF) - ((b >> shift) & 0xFF)) > 2) return false;
    }
    return true;
  }
};

// What the game's tap controller does with the input the window feeds: a press on the world sends
// the walker to the floor point under it; the wheel is summed.
class TapToWalk : public Behaviour {
 public:
  NavMeshAgent* walker = nullptr;
  float wheel = 0;

 protected:
  void Update() override {
    wheel += Input::mouseScrollDelta().y;
    if (!Input::GetMouseButtonDown(0) || !walker) return;
    RaycastHit hit;
    if (Physics::Raycast(Camera::main()->ScreenPointToRay(Input::mousePosition()), hit)) walker->SetDestination(hit.point);
  }
};

TEST_F(ViewWindowTest, WithoutADisplayTheWindowSaysSoAndDoesNotOpen) {
  const char* saved = std::getenv("DISPLAY");
  const std::string keep = saved ? saved : "";
  unsetenv("DISPLAY");
  std::string reason;
  EXPECT_EQ(ViewWindow::Open("Lumaville", 100, 100, &reason), nullptr);
  EXPECT_NE(reason.find("no display"), std::string::npos) << reason;
  if (saved) setenv("DISPLAY", keep.c_str(), 1);
}

// A frame of 1920 x 1080 on a display of 1280 x 800: alone it is scaled to the display's width;
// two windows stand side by side, three or four in two rows, each inside its own cell; a frame the
// cell holds keeps its size.
TEST(ViewWindowFitTest, EachWindowFitsItsCellOfTheDisplayAtTheFramesShape) {
  const WindowBounds display{0, 0, 1280, 800};
  struct Case {
    int index, count;
    WindowBounds expected;
  };
  const Case cases[] =
      {
          {0, 1, {0, 40, 1280, 720}},   {0, 2, {0, 220, 640, 360}}, {1, 2, {640, 220, 640, 360}},
          {0, 3, {0, 20, 640, 360}},    {2, 3, {0, 420, 640, 360}}, {3, 4, {640, 420, 640, 360}},
          {7, 4, {640, 420, 640, 360}},  // an index past the last is the last cell
      };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + " of " + std::to_string(c.count));
    EXPECT_EQ(ViewWindow::Fit(1920, 1080, display, {c.index, c.count}), c.expected);
  }
  EXPECT_EQ(ViewWindow::Fit(1000, 500, display, {}), (WindowBounds{140, 150, 1000, 500})) << "never enlarged";
  EXPECT_EQ(ViewWindow::Fit(1920, 1080, {0, 24, 1280, 776}, {1, 2}), (WindowBounds{640, 232, 640, 360}))
      << "below a panel";
}

// Two windows for full-size frames on a 1280 x 800 display open side by side, neither beyond the
// display, neither over the other.
TEST_F(ViewWindowTest, TwoWindowsOfLargeFramesOpenSideBySideInsideTheDisplay) {
  if (!XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
  VirtualDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  setenv("DISPLAY", display.name().c_str(), 1);
  {
    std::string reason;
    auto first = ViewWindow::Open("Lumaville", 1920, 1080, &reason, {0, 2});
    ASSERT_NE(first, nullptr) << reason;
    const WindowBounds a = first->Bounds();
    first.reset();
    auto second = ViewWindow::Open("Lumaville", 1920, 1080, &reason, {1, 2});
    ASSERT_NE(second, nullptr) << reason;
    const WindowBounds b = second->Bounds();
    for (const WindowBounds& w : {a, b}) {
      EXPECT_LE(w.width, 640);
      EXPECT_GE(w.x, 0);
      EXPECT_LE(w.x + w.width, 1280);
      EXPECT_LE(w.y + w.height, 800);
    }
    EXPECT_LE(a.x + a.width, b.x) << "side by side";
  }
  unsetenv("DISPLAY");
}

// The window draws through its own GL context: the frame's scene (a camera's clear colour with a
// lit box on it) and its canvas (a white panel) show in the window as drawn, and the frame read
// back holds the same colours.
TEST_F(ViewWindowTest, TheWindowDrawsTheFrameOnTheGpuInItsOwnContext) {
  if (!XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
  VirtualDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  setenv("DISPLAY", display.name().c_str(), 1);
  auto* eye = GameObject::Create("Main Camera");
  eye->SetTag(Tags::MainCamera);
  auto* camera = eye->AddComponent<Camera>();
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(2.5f);
  camera->SetClearFlags(CameraClearFlags::SolidColor);
  camera->SetBackgroundColor(Color(0.2f, 0.4f, 0.8f, 1));
  eye->transform()->SetPosition({0, 0, -10});
  auto* box = GameObject::Create("Box");
  box->AddComponent<MeshFilter>()->sharedMesh = Mesh::Quad("face", -1, -1, 2, 2);
  box->transform()->SetRotation(Quaternion::Euler(-90, 0, 0));
  auto material = std::make_shared<Material>("Universal Render Pipeline/Unlit");
  material->SetColor(Material::kColor, Color(0.9f, 0.1f, 0.1f, 1));
  box->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
  ImageBox("Panel", root, 0, 0, 100, 100)->SetColor(Color::white());
  {
    std::string reason;
    auto window = ViewWindow::Open("Lumaville", 1000, 500, &reason);
    ASSERT_NE(window, nullptr) << reason;
    ASSERT_NE(window->Gpu(), nullptr) << "the window has no GL context";
    CanvasRenderer renderer;
    ASSERT_TRUE(renderer.UseGpu(window->Gpu()));
    Tick();
    long sky = -1;
    long middle = -1;
    long panel = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      renderer.Draw(1000, 500);
      window->Present(renderer);
      window->PumpEvents();
      sky = test::WindowPixel(display.name(), window->NativeHandle(), 900, 50);
      middle = test::WindowPixel(display.name(), window->NativeHandle(), 500, 250);
      panel = test::WindowPixel(display.name(), window->NativeHandle(), 50, 450);
      if (Near(sky, 0x3366CC)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(Near(sky, 0x3366CC)) << std::hex << sky;
    EXPECT_TRUE(Near(middle, 0xE61A1A)) << std::hex << middle;
    EXPECT_TRUE(Near(panel, 0xFFFFFF)) << std::hex << panel;
    const Frame frame = renderer.ReadFrame();
    const auto packed = [](Color32 c) { return (long{c.r} << 16) | (long{c.g} << 8) | long{c.b}; };
    EXPECT_TRUE(Near(packed(frame.At(900, 50)), 0x3366CC));
    EXPECT_TRUE(Near(packed(frame.At(500, 250)), 0xE61A1A));
    EXPECT_TRUE(Near(packed(frame.At(50, 450)), 0xFFFFFF));
  }
  unsetenv("DISPLAY");
}

TEST_F(ViewWindowTest, AClickAtAButtonsCentreInTheWindowReachesItsClickEvent) {
  if (!XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
  VirtualDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  setenv("DISPLAY", display.name().c_str(), 1);

  // A button of 200 x 100 at (400, 200) on the 1000 x 500 screen; its centre is (500, 250), the
  // window point (500, 250) too (y runs downwards in the window).
  auto* image = ImageBox("Button", root, 400, 200, 200, 100);
  auto* button = image->gameObject()->AddComponent<ui::Button>();
  button->SetTargetGraphic(image);
  int clicks = 0;
  button->onClick.AddListener([&clicks] { ++clicks; });
  ImageBox("Elsewhere", root, 0, 0, 100, 100);

  std::string reason;
  {
    auto window = ViewWindow::Open("Lumaville", 1000, 500, &reason);
    ASSERT_NE(window, nullptr) << reason;
    CanvasRenderer renderer;
    Tick();
    renderer.Draw(1000, 500);
    window->Present(renderer);
    // The window system maps the window a moment after it is made; a click before that is lost.
    for (int i = 0; i < 30; ++i) {
      window->PumpEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(test::ClickInWindow(display.name(), window->NativeHandle(), 500, 250));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (clicks == 0 && std::chrono::steady_clock::now() < deadline) {
      window->PumpEvents();
      Tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(clicks, 1);
    // A click on nothing pressable reaches no button.
    ASSERT_TRUE(test::ClickInWindow(display.name(), window->NativeHandle(), 50, 450));
    for (int i = 0; i < 20; ++i) {
      window->PumpEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(clicks, 1);
  }
  unsetenv("DISPLAY");
}

TEST_F(ViewWindowTest, AClickOnTheFloorInTheWindowWalksTheFigureThereAndTheWheelTurns) {
  if (!XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
  VirtualDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  setenv("DISPLAY", display.name().c_str(), 1);
  Screen::SetResolution(1000, 500);
  // An orthographic camera straight down onto a floor of 10 x 5 units: a window pixel is 1/100 unit.
  auto* eye = GameObject::Create("Main Camera");
  eye->SetTag(Tags::MainCamera);
  auto* camera = eye->AddComponent<Camera>();
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(2.5f);
  eye->transform()->SetPosition({0, 10, 0});
  eye->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
  auto* floor = GameObject::Create("Floor");
  floor->AddComponent<MeshFilter>()->sharedMesh = Mesh::Quad("floor", -5, -2.5f, 10, 5);
  auto grey = std::make_shared<Material>("Universal Render Pipeline/Unlit");
  grey->SetColor(Material::kColor, Color(0.5f, 0.5f, 0.5f, 1));
  floor->AddComponent<MeshRenderer>()->SetSharedMaterial(grey);
  auto* ground = floor->AddComponent<BoxCollider>();
  ground->size = {10, 0.01f, 5};
  auto surface = NavMesh::AddNavMeshData(NavMeshData::FromRects({Rect(-5, -2.5f, 10, 5)}));
  auto* walkerObject = GameObject::Create("Walker");
  walkerObject->transform()->SetPosition({-3, 0, 0});
  walkerObject->AddComponent<MeshFilter>()->sharedMesh = Mesh::Quad("walker", -0.2f, -0.2f, 0.4f, 0.4f, 0.1f);
  auto red = std::make_shared<Material>("Universal Render Pipeline/Unlit");
  red->SetColor(Material::kColor, Color(1, 0, 0, 1));
  walkerObject->AddComponent<MeshRenderer>()->SetSharedMaterial(red);
  auto* agent = walkerObject->AddComponent<NavMeshAgent>();
  agent->updateRotation = false;
  auto* tap = GameObject::Create("Tap")->AddComponent<TapToWalk>();
  tap->walker = agent;

  std::string reason;
  {
    auto window = ViewWindow::Open("Lumaville", 1000, 500, &reason);
    ASSERT_NE(window, nullptr) << reason;
    CanvasRenderer renderer;
    ASSERT_TRUE(renderer.UseGpu(window->Gpu() ? window->Gpu() : test::TestGpu()));
    Tick();
    renderer.Draw(1000, 500);
    window->Present(renderer);
    for (int i = 0; i < 30; ++i) {
      window->PumpEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The window point (800, 150) is the floor point (3, 0, 1): 300 pixels right of the middle,
    // 100 above it (the camera's up is the world's +z).
    ASSERT_TRUE(test::ClickInWindow(display.name(), window->NativeHandle(), 800, 150));
    const auto arrived = [&] { return Vector3::Distance(walkerObject->transform()->position(), {3, 0, 1}) < 0.05f; };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!arrived() && std::chrono::steady_clock::now() < deadline) {
      window->PumpEvents();
      Tick(1.0 / 30);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(arrived()) << walkerObject->transform()->position();
    renderer.Draw(1000, 500);
    const Frame frame = renderer.ReadFrame();
    EXPECT_EQ(frame.At(800, 150), Color32(255, 0, 0, 255));
    EXPECT_EQ(frame.At(200, 250), Color32(128, 128, 128, 255));
    // A wheel click up reaches Input's scroll in the frame after it.
    ASSERT_TRUE(test::ClickInWindow(display.name(), window->NativeHandle(), 500, 250, 4));
    const auto wheelDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (tap->wheel == 0 && std::chrono::steady_clock::now() < wheelDeadline) {
      window->PumpEvents();
      Tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(tap->wheel, 1);
  }
  Screen::ResetForTests();
  unsetenv("DISPLAY");
}

}  // namespace
}  // namespace lv::engine::render
