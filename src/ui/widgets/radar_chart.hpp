#pragma once
// RadarChart: a mesh modifier that turns the rectangle of the graphic on its object into a filled
// radar chart, one spike per value, drawn as a fan of triangles around the rectangle's centre in
// the graphic's own colour and texture coordinates. A value of 1 reaches the rectangle's edge along
// its axis (half width across, half height up and down); axis 0 points up and the others follow
// clockwise at equal angles. Without values the graphic draws its rectangle as it is.
// The axis sines and cosines are computed once per number of values, and the chart's working lists
// keep their storage, so a rebuild after the first allocates nothing.
#include <optional>
#include <string>
#include <vector>

#include "engine/math.hpp"
#include "engine/ui/graphic.hpp"

namespace lv::engine {
class Transform;
}  // namespace lv::engine

namespace Lumaville {

class RadarChart : public lv::engine::Cloneable<RadarChart, lv::engine::ui::BaseMeshEffect> {
 public:
  static constexpr float InnerRatio = 0.0f;
  static constexpr float OuterRatio = 1.0f;
  static constexpr float MinimumVisibleValue = 0.05f;

  // Every value of exactly 0 becomes MinimumVisibleValue in the caller's list itself (so a zero
  // still shows a sliver); the chart takes the values and marks the graphic's mesh for rebuilding.
  // Non-finite values pass through unchanged.
  void SetParameters(std::vector<float>& values);
  // The values the chart draws; none before SetParameters.
  const std::optional<std::vector<float>>& Parameters() const { return parameters_; }

  void ModifyMesh(lv::engine::ui::VertexHelper& vertices) override;

  bool NeedsToUpdateCaches() const;
  void CacheSinesAndCosines();
  // Replaces the triangle stream of the graphic's rectangle by the chart's n triangles.
  void ModifyVertices(std::vector<lv::engine::ui::UIVertex>& vertices);

  const std::vector<float>& CacheSines() const { return cacheSines_; }
  const std::vector<float>& CacheCosines() const { return cacheCosines_; }

 private:
  std::vector<float> cacheSines_;
  std::vector<float> cacheCosines_;
  std::vector<lv::engine::ui::UIVertex> tempVertexTriangleStream_;
  std::vector<lv::engine::ui::UIVertex> tempInnerVertices_;
  std::vector<lv::engine::ui::UIVertex> tempOuterVertices_;
  std::optional<std::vector<float>> parameters_;
  std::optional<float> cacheStartAngleDegree_;
};

// A chart of `axes` values drawn on its web, so that it reads as a chart whatever its values: a
// holder `name` of `size` under `parent` with the web (the full reach and its half, faint, each a
// chart of its own) behind the chart's graphic in `color`. Returns the chart, its values unset.
RadarChart* BuildRadarChartOnWeb(lv::engine::Transform* parent, const std::string& name, lv::engine::Vector2 size,
                                 lv::engine::Color color, int axes = 6);

}  // namespace Lumaville
