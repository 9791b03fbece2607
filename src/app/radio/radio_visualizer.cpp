/*
 * Makes the bars follow the sound: Awake finds the source unless one is already set, and from then
 * on Update samples it each frame and passes the spectrum to Apply. Without a source the bars keep
 * their heights.
 */
#include "app/radio/radio_visualizer.hpp"

#include <algorithm>

#include "app/radio/radio_controller.hpp"
#include "engine/audio.hpp"
#include "engine/rect_transform.hpp"
#include "services/radio/radio_player.hpp"

namespace Lumaville {

float RadioVisualizer::NextHeight(float height, float sample) {
  return std::clamp(height + (sample * 90 * 5 + 10 - height) * 0.75f, 10.f, 100.f);
}

void RadioVisualizer::Apply(const std::array<float, kSamples>& spectrum) {
  const std::size_t count = std::min<std::size_t>(radioVisualizerBars.size(), kSamples);
  for (std::size_t i = 0; i < count; ++i) {
    lv::engine::RectTransform* bar = radioVisualizerBars[i].Get();
    if (bar == nullptr) continue;
    lv::engine::Vector2 size = bar->sizeDelta();
    size.y = NextHeight(size.y, spectrum[i]);
    bar->SetSizeDelta(size);
  }
}

void RadioVisualizer::Awake() {
  if (radioAudio.Get() != nullptr) return;
  if (auto* player = RadioController::Instance().player()) radioAudio = player->Source();
}

void RadioVisualizer::Update() {
  lv::engine::AudioSource* source = radioAudio.Get();
  if (source == nullptr) return;
  std::array<float, kSamples> spectrum{};
  source->GetSpectrumData(spectrum, 0, lv::engine::FFTWindow::Rectangular);
  Apply(spectrum);
}

}  // namespace Lumaville
