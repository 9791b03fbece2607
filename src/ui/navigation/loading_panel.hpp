#pragma once
// LoadingPanel: the loading screen over the navigator's fader: a random page of the in-game
// manual and a loading label. Its picture is held by a PinAsset and released when the panel goes.
#include <functional>
#include <optional>
#include <string>

#include "content/pin_asset.hpp"
#include "engine/component.hpp"
#include "engine/tasks.hpp"
#include "services/content/assets.hpp"

namespace lv::engine::ui {
class Image;
}

namespace Lumaville {

class ITextTarget;
using Orvenic::Hollowmere::Addressable::PinAsset;

class LoadingPanel final : public lv::engine::Behaviour {
 public:
  using LabelUpdater = std::function<void(ITextTarget* label)>;

  static constexpr const char* ManualSpriteFormat = "manual/{0}.png";

  // The manual page (hidden until its picture has loaded) and the label.
  lv::engine::ui::Image* loadingImage = nullptr;
  ITextTarget* loadingLabel = nullptr;

  // With an updater it is called every frame with the label; otherwise the label reads the
  // localized "loading" + "..". The panel's object is active exactly when showTutorial is set;
  // then a random manual page loads (the previous load is cancelled and released).
  void Show(LabelUpdater onUpdateLoadingPercent, bool showTutorial);
  bool IsShow() const;
  // The name of a random manual page, outside the pages the manual skips.
  static std::string RandomType();
  // Starts the load of the page's picture; shows it when it arrives.
  void SetLoadingSprite(std::string type);
  void TryCancel();
  void TryClearPinAsset();

  // The address of the picture being held ("" for none).
  const std::string& currentSpritePath() const { return currentPath_; }

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  static lv::engine::Task<void> LoadPicture(lv::engine::Ref<LoadingPanel> panel, std::string path,
                                            lv::engine::CancellationToken token);

  LabelUpdater onUpdateLoadingLabel;
  std::optional<PinAsset<lv::services::content::Sprite>> currentPinAsset;
  std::string currentPath_;
  std::optional<lv::engine::CancellationTokenSource> cts;
};

}  // namespace Lumaville
