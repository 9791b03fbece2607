#pragma once
// The client's pictures: with "--screenshots DIR" a PNG of each screen when it opens and of each
// alert popup when it shows, named by their order and their scene (a new scene) or node (a new
// screen within it): "001-Splash.png", "002-popup-on-Splash.png", and one more when the start-up
// has ended, the HUD open: "006-MainGame-HUD.png", and one of each zone the player travels to
// later, once its loading screen has gone: "009-MainGame-zone_town01.png". With "--window" the frames
// live in a window on the desktop, whose pointer and keys reach the widgets. Without either
// nothing is made or drawn. Without a display "--window" says so and the client runs headless.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace lv::engine {
class SceneManager;
}

namespace Lumaville {

struct ViewOptions {
  std::optional<std::filesystem::path> screenshots;
  bool window = false;
  // "--window-tile I/N": the window is the I-th (from 1) of N tiling the display.
  int tileIndex = 0;
  int tileCount = 1;
};

// "--screenshots DIR" / "--screenshots=DIR", "--window" and "--window-tile I/N"; other arguments
// are left alone. Throws std::invalid_argument for "--screenshots" without a folder or a tile that
// is not I/N with I from 1 to N.
ViewOptions ReadViewOptions(int argc, char** argv);
// Reads "I/N" into the options' tile; throws std::invalid_argument for any other text.
void ReadWindowTile(const std::string& text, ViewOptions& options);

// First thing at the start. The client comes as two programs: "lumaville", which draws nothing
// and maps none of the drawing and window libraries, and "lumaville-view" beside it, which has the
// view. Asked for pictures or a window, the first becomes the second (same arguments, same
// environment) and does not return; when that fails it says so and the start goes on headless.
// The program with the view returns at once.
void HandOverToView(int argc, char** argv);

class ClientView {
 public:
  using Output = std::function<void(const std::string& line)>;

  // Null when no view is asked for, or when the window was asked for, there is no display and no
  // screenshots were asked for either (the reason is printed). Throws std::runtime_error when the
  // screenshot folder cannot be made.
  static std::unique_ptr<ClientView> Make(const ViewOptions& options, lv::engine::SceneManager& scenes, Output output);
  ~ClientView();
  ClientView(const ClientView&) = delete;
  ClientView& operator=(const ClientView&) = delete;

  // After each frame (main thread): takes the screenshots that are due, shows the frame in the
  // window and hands the window's input to the engine.
  void AfterFrame();
  // Takes a picture of the screen named `name` once it has settled, as a screen's on opening
  // (nothing without a screenshot folder).
  void TakePicture(const std::string& name);
  // A window is open (the client keeps running until it is closed).
  bool HasWindow() const;

 private:
  struct Impl;
  explicit ClientView(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace Lumaville
