/*
 * Shows a random manual page and a label while something loads. Show sets the label, then cancels
 * and releases any earlier load before SetLoadingSprite starts a new one; LoadPicture polls the
 * asset handle and reveals the image once the sprite is there. The cancellation source, the pinned
 * asset and its path describe the one current load, and OnDisable clears all three.
 */
#include "ui/navigation/loading_panel.hpp"

#include <array>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include "base/format.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/image.hpp"
#include "localization/localization_system.hpp"
#include "localization/text_target.hpp"

namespace Lumaville {

namespace {

// The manual pages that the manual itself skips.
constexpr std::array<const char*, 11> kSkippedPages = {"manual000", "manual004", "manual009", "manual012",
                                                        "manual026", "manual028", "manual032", "manual037",
                                                        "manual044", "manual046", "manual052"};
constexpr int kManualPages = 57;

// Numbers 0 to 56 give 57 names, manual000 to manual056; the 11 skipped ones all lie in that
// range, so 46 remain.
std::vector<std::string> ShownPages() {
  std::vector<std::string> pages;
  for (int i = 0; i < kManualPages; ++i) {
    std::string name = lv::Format("manual{0:D3}", i);
    bool skipped = false;
    for (const char* skip : kSkippedPages) skipped = skipped || name == skip;
    if (!skipped) pages.push_back(std::move(name));
  }
  return pages;
}

void SetImageShown(lv::engine::ui::Image* image, bool shown) {
  if (image && image->gameObject()) image->gameObject()->SetActive(shown);
}

}  // namespace

void LoadingPanel::Show(LabelUpdater onUpdateLoadingPercent, bool showTutorial) {
  if (onUpdateLoadingPercent) {
    onUpdateLoadingLabel = std::move(onUpdateLoadingPercent);
  } else if (loadingLabel) {
    loadingLabel->SetText(LocalizationSystem::GetText("loading") + "..");
  }
  gameObject()->SetActive(showTutorial);
  if (showTutorial) {
    TryCancel();
    TryClearPinAsset();
    cts.emplace();
    SetLoadingSprite(RandomType());
  } else {
    SetImageShown(loadingImage, false);
  }
}

bool LoadingPanel::IsShow() const { return gameObject() && gameObject()->activeInHierarchy(); }

std::string LoadingPanel::RandomType() {
  // The list is built once, on the first call, and is not empty, so the upper bound size() - 1 =
  // 45 cannot wrap around.
  static const std::vector<std::string> pages = ShownPages();
  std::random_device seed;
  std::mt19937 generator(seed());
  std::uniform_int_distribution<std::size_t> pick(0, pages.size() - 1);
  return pages[pick(generator)];
}

void LoadingPanel::SetLoadingSprite(std::string type) {
  // For type "manual007" the path is "manual/manual007.png".
  std::string path = lv::Format(ManualSpriteFormat, type);
  if (!cts) cts.emplace();
  LoadPicture(lv::engine::Ref<LoadingPanel>(this), std::move(path), cts->Token()).Forget();
}

lv::engine::Task<void> LoadingPanel::LoadPicture(lv::engine::Ref<LoadingPanel> panel, std::string path,
                                                 lv::engine::CancellationToken token) {
  panel->currentPath_ = path;
  panel->currentPinAsset.emplace(PinAsset<lv::services::content::Sprite>::LoadAssetAsync(path));
  // The wait reads a copy of the handle that lives in this frame, whatever the panel does meanwhile.
  const auto handle = panel->currentPinAsset->Handle();
  // The lambda keeps a pointer to the handle, which stays valid because the locals of a coroutine
  // live in its frame across the suspension.
  const auto* held = &handle;
  co_await lv::engine::WaitUntil([held] { return held->IsDone(); }, token);
  // Either may have gone during the wait: the panel destroyed, or its asset cleared by
  // TryClearPinAsset.
  if (!panel || !panel->currentPinAsset) co_return;
  auto sprite = panel->currentPinAsset->Handle().Result();
  if (!sprite) throw std::runtime_error("The loading picture " + path + " did not load");
  if (panel->loadingImage) {
    panel->loadingImage->SetSprite(sprite->name());
    SetImageShown(panel->loadingImage, true);
  }
}

void LoadingPanel::TryCancel() {
  if (!cts) return;
  cts->Cancel();
  cts.reset();
}

void LoadingPanel::TryClearPinAsset() {
  if (currentPinAsset) currentPinAsset->Dispose();
  currentPinAsset.reset();
  currentPath_.clear();
}

void LoadingPanel::Update() {
  if (onUpdateLoadingLabel) onUpdateLoadingLabel(loadingLabel);
}

void LoadingPanel::OnDisable() {
  SetImageShown(loadingImage, false);
  // Without this, a later Show with no updater would leave the old one rewriting the label every
  // frame.
  onUpdateLoadingLabel = nullptr;
  if (loadingImage) loadingImage->SetSprite("");
  // The wait is cancelled before the asset whose handle it polls is disposed.
  TryCancel();
  TryClearPinAsset();
}

}  // namespace Lumaville
