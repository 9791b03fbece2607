#include "client_view.hpp"

#include <chrono>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "engine/file_io.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/render/view_window.hpp"
#include "engine/scene.hpp"
#include "engine/scene_manager.hpp"
#include "engine/screen.hpp"
#include "services/content/content_system.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/node_data.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/state/navigator_state.hpp"

namespace Lumaville {
namespace {

namespace content = lv::services::content;
using lv::engine::render::Picture;

// Time between a screen opening and its picture, so that the fade between scenes (0.3 s each
// way) is over and what the screen shows on opening (its texts, its lists) is in place.
constexpr auto kSettle = std::chrono::milliseconds(700);
// The window shows at most this many frames a second.
constexpr auto kWindowFrame = std::chrono::milliseconds(16);

// A node or scene name as a part of a file name.
std::string FilePart(std::string_view name) {
  std::string out;
  for (const char c : name) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    out += plain ? c : '_';
  }
  return out.empty() ? std::string("screen") : out.substr(0, 80);
}

// The pixels of the game's sprites, from the content the client has already fetched: a sprite
// whose bundles are not on the device yet shows as its placeholder (drawing never downloads).
class ContentPictures {
 public:
  const Picture* Find(const std::string& name) {
    const auto it = found_.find(name);
    if (it != found_.end()) return it->second ? &*it->second : nullptr;
    content::ContentSystem* system = content::ContentSystem::Current();
    if (!system) return nullptr;
    const content::Catalog& catalog = system->CurrentCatalog();
    if (catalog.Locate(name, content::AssetType::Sprite).empty()) {
      found_[name] = std::nullopt;
      return nullptr;
    }
    for (const content::CatalogBundle* bundle : catalog.BundlesOf(name)) {
      if (!system->IsBundleLoaded(bundle->name) && !system->IsBundleCached(bundle->name)) return nullptr;
    }
    content::AssetHandle<content::Sprite> handle = system->LoadAsset<content::Sprite>(name);
    const std::shared_ptr<const content::Sprite> sprite = handle.WaitForCompletion();
    system->Release(handle);
    std::optional<Picture>& slot = found_[name];
    if (sprite && !sprite->rgba().empty()) {
      slot = Picture{static_cast<int>(sprite->rect().width), static_cast<int>(sprite->rect().height), sprite->rgba()};
    }
    return slot ? &*slot : nullptr;
  }

 private:
  std::map<std::string, std::optional<Picture>, std::less<>> found_;
};

}  // namespace

ViewOptions ReadViewOptions(int argc, char** argv) {
  ViewOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--screenshots") {
      if (i + 1 >= argc) throw std::invalid_argument("--screenshots needs a folder");
      options.screenshots = argv[++i];
    } else if (arg.rfind("--screenshots=", 0) == 0) {
      if (arg.size() == 14) throw std::invalid_argument("--screenshots needs a folder");
      options.screenshots = arg.substr(14);
    } else if (arg == "--window") {
      options.window = true;
    }
  }
  return options;
}

struct ClientView::Impl {
  lv::engine::SceneManager& scenes;
  Output output;
  std::optional<std::filesystem::path> folder;
  std::unique_ptr<lv::engine::render::ViewWindow> window;
  lv::engine::render::CanvasRenderer renderer;
  ContentPictures pictures;
  std::chrono::steady_clock::time_point lastShown;
  // What is on screen.
  std::string scene;
  std::string topNode;
  std::uint64_t popupShows = 0;
  bool popupShowing = false;
  // The next picture: its file name and the frames until it is taken.
  int order = 0;
  std::optional<std::string> pending;
  std::chrono::steady_clock::time_point due;

  Impl(lv::engine::SceneManager& s, Output o) : scenes(s), output(std::move(o)) {}

  void Draw() { renderer.Draw(std::max(1, lv::engine::Screen::width()), std::max(1, lv::engine::Screen::height())); }

  void TakePending() {
    if (!pending) return;
    const std::filesystem::path file = *folder / *pending;
    pending.reset();
    Draw();
    try {
      lv::engine::File::WriteAllBytes(file, renderer.ReadFrame().EncodePng());
      output("Picture: " + file.string());
    } catch (const std::exception& e) {
      output("Picture not written (" + file.string() + "): " + e.what());
    }
  }

  void Schedule(const std::string& name) {
    TakePending();  // the screen before this one keeps its picture
    char number[16];
    std::snprintf(number, sizeof number, "%03d", ++order);
    pending = std::string(number) + "-" + FilePart(name) + ".png";
    due = std::chrono::steady_clock::now() + kSettle;
  }

  void WatchScreens() {
    const lv::engine::Scene* active = scenes.GetActiveScene();
    const std::string nowScene = active ? active->name() : std::string();
    const std::vector<NodeData*> stack = SceneNavigator::GetNodeStack();
    const std::string nowTop =
        stack.empty() || stack.back() == nullptr ? std::string() : std::string(NodeName(stack.back()->node));
    const bool sceneChanged = nowScene != scene;
    const bool topChanged = nowTop != topNode;
    scene = nowScene;
    topNode = nowTop;
    // A new scene is named by the scene, a new screen within it by its node.
    if (sceneChanged && !nowScene.empty()) {
      Schedule(nowScene);
    } else if (topChanged && !nowTop.empty()) {
      Schedule(nowTop);
    }
    const AlertPopupState& popup = NavigatorState::AlertPopup();
    if (popup.IsShowing() && (!popupShowing || popup.ShowCount() != popupShows)) {
      Schedule("popup-on-" + (nowTop.empty() ? nowScene : nowTop));
    }
    popupShowing = popup.IsShowing();
    popupShows = popup.ShowCount();
    if (pending && std::chrono::steady_clock::now() >= due) TakePending();
  }
};

ClientView::ClientView(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

ClientView::~ClientView() {
  if (impl_ && impl_->folder) impl_->TakePending();
}

std::unique_ptr<ClientView> ClientView::Make(const ViewOptions& options, lv::engine::SceneManager& scenes,
                                             Output output) {
  if (!options.screenshots && !options.window) return nullptr;
  auto impl = std::make_unique<Impl>(scenes, output);
  if (options.screenshots) {
    std::error_code error;
    std::filesystem::create_directories(*options.screenshots, error);
    if (error) {
      throw std::runtime_error("the screenshot folder \"" + options.screenshots->string() +
                               "\" cannot be made: " + error.message());
    }
    impl->folder = options.screenshots;
    output("Pictures of the screens go to " + options.screenshots->string());
  }
  if (options.window) {
    std::string reason;
    impl->window = lv::engine::render::ViewWindow::Open("Lumaville", std::max(1, lv::engine::Screen::width()),
                                                        std::max(1, lv::engine::Screen::height()), &reason);
    output(impl->window ? std::string("Window: open") : "Window: " + reason + "; running headless");
    if (!impl->window && !impl->folder) return nullptr;
  }
  Impl& view = *impl;
  view.renderer.SetPictureSource([&view](const std::string& name) { return view.pictures.Find(name); });
  return std::unique_ptr<ClientView>(new ClientView(std::move(impl)));
}

void ClientView::AfterFrame() {
  Impl& view = *impl_;
  if (view.folder) view.WatchScreens();
  if (view.window && !view.window->closed()) {
    const auto now = std::chrono::steady_clock::now();
    if (now - view.lastShown >= kWindowFrame) {
      view.lastShown = now;
      view.Draw();
      view.window->Present(view.renderer);
    }
    view.window->PumpEvents();
  }
}

bool ClientView::HasWindow() const { return impl_->window && !impl_->window->closed(); }

}  // namespace Lumaville
