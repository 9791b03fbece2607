/*
 * Lets the player pick a picture frame. A press on the frame button shows the picker at once, and
 * the first press also starts an asynchronous load that fills it. The unlocked ids become content
 * keys, the keys become sprites through loadFrameSprites or, when that is unset, the content
 * system, and each sprite becomes an image button. A press on one hands its sprite to the callback
 * stored by InitFrameSelect.
 */
#include "world/photo/camera_mode_frame.hpp"

#include <algorithm>
#include <utility>

#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "player/unlockable_manager.hpp"
#include "services/content/content_system.hpp"
#include "ui/widgets/button_binding.hpp"
#include "world/photo/photo_picker.hpp"

namespace Lumaville {

void CameraModeFrame::InitFrameSelect(OnSelectFrame select) {
  onSelectFrame = std::move(select);
  if (lv::engine::ui::Button* button = frameButton.Get()) {
    BindOnlyClick(button, [this] { OpenFramePanel().Forget(); });
  }
}

lv::engine::Task<void> CameraModeFrame::OpenFramePanel() {
  OpenPhotoPicker({buttonPanelObject, bgPanelObject, panelObject, closeFrameButton}, [this] { CloseFramePanel(); });
  if (isInit) co_return;
  // Set before the load: a second press while the first loads makes no second set of buttons.
  isInit = true;
  co_await CreateFrameNodes();
}

// Ids a, b, a give frame/a.png and frame/b.png. LoadFromContent walks the keys one by one, so a
// repeated key would add its sprite again.
std::vector<std::string> CameraModeFrame::GetFrameKeys() {
  std::vector<std::string> keys;
  for (const std::string& frameId : UnlockableManager().GetFrames()) {
    std::string key = "frame/" + frameId + ".png";
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(std::move(key));
  }
  return keys;
}

lv::engine::Task<void> CameraModeFrame::CreateFrameNodes() {
  // Copied into the coroutine so that the test after the wait reads no member of an object that
  // may be gone by then.
  const lv::engine::Ref<lv::engine::Behaviour> alive = owner;
  std::vector<std::string> keys = GetFrameKeys();
  ++loadCount_;
  std::vector<PhotoSprite> sprites;
  if (loadFrameSprites) {
    sprites = co_await loadFrameSprites(std::move(keys));
  } else {
    sprites = co_await LoadFromContent(std::move(keys));
  }
  // The picker's panel went while the frames loaded.
  if (!alive) co_return;
  for (PhotoSprite& sprite : sprites) {
    ButtonImageNode* node = ButtonImageNode::Create(frameNodeContainer.Get());
    node->Init(std::move(sprite), [this](const PhotoSprite& chosen) {
      if (onSelectFrame) onSelectFrame(chosen);
    });
    frameNodes_.emplace_back(node);
  }
}

lv::engine::Task<std::vector<PhotoSprite>> CameraModeFrame::LoadFromContent(std::vector<std::string> keys) {
  std::vector<PhotoSprite> sprites;
  if (keys.empty()) co_return sprites;
  if (lv::services::content::ContentSystem::Current() == nullptr) {
    lv::engine::Debug::LogWarning("The photo frames cannot load: no content system");
    co_return sprites;
  }
  framePinAsset.Dispose();
  framePinAsset = Orvenic::Hollowmere::Addressable::PinAssetList<lv::services::content::Sprite>::LoadAssetAsync(keys);
  co_await framePinAsset.WhenAll();
  // With the keys in the outer loop the sprites follow the key order, whatever order the load
  // returned. A key without a loaded asset is skipped, so the result can be shorter than the keys.
  for (const std::string& key : keys) {
    for (const auto& asset : framePinAsset.handle.Result()) {
      if (asset && asset->address() == key) sprites.push_back(SpriteFromContent(asset));
    }
  }
  co_return sprites;
}

void CameraModeFrame::CloseFramePanel() {
  ClosePhotoPicker({buttonPanelObject, bgPanelObject, panelObject, closeFrameButton}, true);
}

}  // namespace Lumaville
