#include "ui/widgets/screen_fit.hpp"

#include "engine/game_object.hpp"
#include "engine/ui/canvas.hpp"

namespace Lumaville::setting_page {

void FitToScreen(lv::engine::GameObject* canvasRoot) {
  if (canvasRoot == nullptr) return;
  using lv::engine::ui::CanvasScaler;
  auto* scaler = canvasRoot->GetComponent<CanvasScaler>();
  if (scaler == nullptr) scaler = canvasRoot->AddComponent<CanvasScaler>();
  scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution(kReferenceCanvas);
  // The smaller of the two scales: the reference fits whole, the longer side gains room.
  scaler->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Expand);
}

}  // namespace Lumaville::setting_page
