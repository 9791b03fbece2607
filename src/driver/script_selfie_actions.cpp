/*
 * Opens the photo mode, presses its capture button and reports either the selfie claim or the size
 * of the picture. Both actions share the opening step and take their start time before it, so
 * opening and capturing draw on one limit. The selfie action follows the claim through the
 * controller's count of ended claims and closes the mode after reporting it, while the photo
 * action leaves the mode open.
 */
#include "driver/script_selfie_actions.hpp"

#include <memory>
#include <string>
#include <utility>

#include "app/detail/small_buttons.hpp"
#include "engine/camera.hpp"
#include "engine/object.hpp"
#include "engine/texture.hpp"
#include "engine/ui/button.hpp"
#include "minigame/gathering_spot.hpp"
#include "minigame/selfie_area.hpp"
#include "minigame/selfie_controller.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"
#include "world/photo/camera_mode.hpp"

namespace Lumaville {

namespace {

using SelfieClock = std::chrono::steady_clock;

CameraMode* OpenPhotoMode() {
  for (CameraMode* mode : lv::engine::Object::FindObjectsOfType<CameraMode>()) return mode;
  return nullptr;
}

// Presses the first button that leads to the camera node and has its widget; without one the
// navigator is sent to the node directly.
void PressPhotoModeButton() {
  for (GoToNavigationNodeButton* button : lv::engine::Object::FindObjectsOfType<GoToNavigationNodeButton>(true)) {
    if (button->node == Node::CameraMode && button->button) {
      button->button->onClick.Invoke();
      return;
    }
  }
  if (SceneNavigator* navigator = SceneNavigator::Instance()) navigator->GoTo(Node::CameraMode);
}

// Three points left under a cap of five read "3/5".
std::string SelfiePointsText(const SelfieController& controller) {
  const Minigame::SelfiePoints& points = controller.selfiePoints;
  return std::to_string(points.CurrentSelfiePoint()) + "/" + std::to_string(points.maxSelfiePointCap);
}

// A claimed spot is named so even while its area is active, because the claim is tested first.
// Each entry brings its own leading space, which is why the caller's "in view:" ends without one.
std::string SelfieSpotsInView(const SelfieController& controller) {
  std::string text;
  for (const lv::engine::Ref<SelfieSpot>& spot : SelfieSpot::VisibleObjecList()) {
    if (!spot) continue;
    const std::string id = spot->WorldObjectId();
    const char* state = controller.selfiePoints.IsPointClaimed(id) ? "claimed"
                        : SelfieArea::IsAreaActive(id)              ? "active"
                                                                    : "inactive";
    text += " " + id + " (" + state + ")";
  }
  return text.empty() ? std::string(" none") : text;
}

// The photo mode opened from the HUD's menu and given three frames to show (the spots in view are
// those a camera saw at the end of a frame); null, said as `what`'s line, when it did not open
// within the limit.
lv::engine::Task<CameraMode*> OpenPhotoModeWithin(ScriptPrint print, std::string what, SelfieClock::time_point started,
                                                  std::chrono::seconds limit) {
  // A photo mode that is already open is used as it is.
  if (OpenPhotoMode() == nullptr) PressPhotoModeButton();
  while (OpenPhotoMode() == nullptr) {
    if (SelfieClock::now() - started > limit) {
      print(what + ": the photo mode did not open");
      co_return nullptr;
    }
    co_await lv::engine::NextFrame();
  }
  for (int i = 0; i < 3; ++i) co_await lv::engine::NextFrame();
  // Looked up again because the mode may have closed during the three frames; in that case null
  // comes back with no line printed.
  co_return OpenPhotoMode();
}

// The capture button as a player taps it.
void PressCapture(CameraMode& mode) {
  if (lv::engine::ui::Button* capture = mode.captureScreenButton.Get()) {
    capture->onClick.Invoke();
  } else {
    mode.OnClickCapture();
  }
}

}  // namespace

lv::engine::Task<void> RunSelfieAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit) {
  // The action's own name is among the words, so a count of one means no arguments.
  if (words.size() != 1) {
    print("A selfie is \"selfie\"");
    co_return;
  }
  const auto started = SelfieClock::now();
  CameraMode* opened = co_await OpenPhotoModeWithin(print, "Selfie", started, limit);
  lv::engine::Ref<CameraMode> mode(opened);
  if (!mode) co_return;
  SelfieController* selfies = SelfieController::Of(mode->selfies.get());
  if (selfies == nullptr) {
    print("Selfie: the photo mode has no selfie spots");
    co_return;
  }
  print("Selfie points: " + SelfiePointsText(*selfies) + ", in view:" + SelfieSpotsInView(*selfies));
  // Read before the press, so a claim that ends during the press itself is noticed too: with 4
  // here, the wait goes on until the count is no longer 4.
  const std::int32_t ended = selfies->EndedClaims();
  PressCapture(*mode);
  // The mode is tested first because the controller was obtained from it and must not be read once
  // the mode is gone. The clear overlay has to be down as well before the claim is read.
  while (mode && (selfies->EndedClaims() == ended || NavigatorState::IsClearOverlayShown())) {
    if (SelfieClock::now() - started > limit) {
      print("Selfie: the claim did not end");
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  if (!mode) co_return;
  const SelfieController::ClaimRecord& claim = selfies->LastClaim();
  // An empty list means that no spot was claimed; a filled list without an answer means that the
  // claim was refused.
  if (claim.claimed.empty() || !claim.answered) {
    print(std::string(claim.claimed.empty() ? "Selfie claimed nothing" : "Selfie claim refused") + ", points " +
          SelfiePointsText(*selfies));
  } else {
    std::string line = "Selfie claimed:";
    for (const std::string& id : claim.claimed) line += " " + id;
    line += " rewards";
    for (const std::string& item : claim.rewards) line += " " + item;
    print(line + ", points " + SelfiePointsText(*selfies));
  }
  // Without the photo frame's close button the mode is closed by its own method.
  if (lv::engine::ui::Button* close = mode->closePhotoFrameUIButton.Get()) {
    close->onClick.Invoke();
  } else {
    mode->OnClose();
  }
}

lv::engine::Task<void> RunPhotoAction(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit) {
  if (words.size() != 1) {
    print("A photo is \"photo\"");
    co_return;
  }
  const auto started = SelfieClock::now();
  CameraMode* opened = co_await OpenPhotoModeWithin(print, "Photo", started, limit);
  lv::engine::Ref<CameraMode> mode(opened);
  if (!mode) co_return;
  PressCapture(*mode);
  // The render camera being set is the sign that the capture has been made; the overlay must also
  // have gone.
  while (mode && (!mode->renderCamera || NavigatorState::IsClearOverlayShown())) {
    if (SelfieClock::now() - started > limit) {
      print("Photo: the capture did not show");
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  if (!mode) co_return;
  std::shared_ptr<lv::engine::RenderTexture> target;
  // The target stays null without a camera or a texture, and the line then says "no picture".
  if (const lv::engine::Camera* camera = mode->renderCamera.Get()) target = camera->targetTexture();
  print("Photo: taken, " + (target ? std::to_string(target->width()) + "x" + std::to_string(target->height())
                                   : std::string("no picture")));
}

}  // namespace Lumaville
