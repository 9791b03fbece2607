#pragma once
// RadioVisualizer: the bars that follow the radio's sound. Each frame it reads 64 spectrum samples
// of the streaming player's source and eases each bar's height towards sample x 450 + 10, between
// 10 and 100.
#include <array>
#include <vector>

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/ui/widgets_fwd.hpp"

namespace lv::engine {
class AudioSource;
}  // namespace lv::engine

namespace Lumaville {

class RadioVisualizer : public lv::engine::Behaviour {
 public:
  static constexpr int kSamples = 64;
  std::vector<lv::engine::Ref<lv::engine::RectTransform>> radioVisualizerBars;  // at most 64
  lv::engine::Ref<lv::engine::AudioSource> radioAudio;

  // The next height of a bar from its height and its sample.
  static float NextHeight(float height, float sample);
  // Moves every bar once from the given spectrum.
  void Apply(const std::array<float, kSamples>& spectrum);

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace Lumaville
