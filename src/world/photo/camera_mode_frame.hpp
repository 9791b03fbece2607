#pragma once
// CameraModeFrame: the photo mode's frame picker. The frame button opens it; the first opening
// loads the sprites of the frames the player has unlocked ("frame/" + id + ".png" in the content)
// and makes one image button each, kept for the panel's life; a press puts that frame on the
// picture. Main thread.
#include <functional>
#include <string>
#include <vector>

#include "content/pin_asset.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "services/content/assets.hpp"
#include "world/photo/button_image_node.hpp"
#include "core/photo_sprite.hpp"

namespace lv::engine {
class GameObject;
class Transform;
namespace ui {
class Button;
}  // namespace ui
}  // namespace lv::engine

namespace Lumaville {

class CameraModeFrame {
 public:
  using OnSelectFrame = std::function<void(const PhotoSprite& sprite)>;
  // Loads the sprites of the content keys: the loaded ones, in the order of the keys.
  using FrameSpriteLoader = std::function<lv::engine::Task<std::vector<PhotoSprite>>(std::vector<std::string> keys)>;

  lv::engine::Ref<lv::engine::ui::Button> frameButton;
  lv::engine::Ref<lv::engine::GameObject> bgPanelObject;
  lv::engine::Ref<lv::engine::GameObject> panelObject;
  lv::engine::Ref<lv::engine::Transform> frameNodeContainer;
  lv::engine::Ref<lv::engine::ui::Button> closeFrameButton;
  lv::engine::Ref<lv::engine::GameObject> buttonPanelObject;
  // The behaviour the picker belongs to: its loads end with it.
  lv::engine::Ref<lv::engine::Behaviour> owner;
  OnSelectFrame onSelectFrame;
  bool isInit = false;
  Orvenic::Hollowmere::Addressable::PinAssetList<lv::services::content::Sprite> framePinAsset;
  // The sprites' load: the content's by default.
  FrameSpriteLoader loadFrameSprites;

  // Keeps the callback; the frame button opens the picker.
  void InitFrameSelect(OnSelectFrame select);
  // Started by the frame button without waiting (a failure is an unobserved task failure).
  lv::engine::Task<void> OpenFramePanel();
  // The content key of each unlocked frame, in the player's order, without repeats.
  static std::vector<std::string> GetFrameKeys();
  // The frames' sprites loaded and one button each in the container.
  lv::engine::Task<void> CreateFrameNodes();
  void CloseFramePanel();
  // Releases the loaded frames (the panel closes).
  void Dispose() { framePinAsset.Dispose(); }

  const std::vector<lv::engine::Ref<ButtonImageNode>>& FrameNodes() const { return frameNodes_; }
  // Times the frame sprites were loaded.
  int LoadCount() const { return loadCount_; }

 private:
  lv::engine::Task<std::vector<PhotoSprite>> LoadFromContent(std::vector<std::string> keys);

  std::vector<lv::engine::Ref<ButtonImageNode>> frameNodes_;
  int loadCount_ = 0;
};

}  // namespace Lumaville
