/*
 * Reshapes the rectangle mesh of a graphic into a closed fan of triangles and builds a ready-made
 * chart on a faint web. SetParameters stores the values and marks the mesh dirty. A later
 * ModifyMesh passes the triangle stream through ModifyVertices, which refreshes the axis sines and
 * cosines when needed and writes the fan. BuildRadarChartOnWeb stacks three such charts in one
 * holder and leaves the values of the top one to the caller.
 */
#include "ui/widgets/radar_chart.hpp"

#include <cmath>
#include <cstddef>
#include <utility>

#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/image.hpp"

namespace Lumaville {

using lv::engine::Vector3;
using lv::engine::Vector4;
using lv::engine::ui::UIVertex;
using lv::engine::ui::VertexHelper;

namespace {

// The single-precision constants the axis angles are computed with.
constexpr float kMinusTwoPi = -6.2831855f;
constexpr float kHalfPi = 1.5707964f;

}  // namespace

void RadarChart::SetParameters(std::vector<float>& values) {
  for (float& value : values) {
    if (value == 0.0f) value = MinimumVisibleValue;
  }
  // The chart keeps its own copy, so a later change to the caller's list shows only after another
  // call.
  if (!parameters_) parameters_.emplace();
  parameters_->assign(values.begin(), values.end());
  if (lv::engine::ui::Graphic* g = graphic()) g->SetVerticesDirty();
}

void RadarChart::ModifyMesh(VertexHelper& vertices) {
  if (!isActiveAndEnabled()) return;
  vertices.GetUIVertexStream(tempVertexTriangleStream_);
  ModifyVertices(tempVertexTriangleStream_);
  vertices.Clear();
  vertices.AddUIVertexTriangleStream(tempVertexTriangleStream_);
  tempVertexTriangleStream_.clear();
}

// The angles depend only on the number of values, so new values of the same count reuse the cache.
// The start angle is unset until the first fill and so also tells whether there was one.
bool RadarChart::NeedsToUpdateCaches() const {
  if (!cacheStartAngleDegree_ || *cacheStartAngleDegree_ != 0.0f) return true;
  return !parameters_ || cacheSines_.size() != parameters_->size();
}

void RadarChart::CacheSinesAndCosines() {
  cacheSines_.clear();
  cacheCosines_.clear();
  const std::size_t n = parameters_ ? parameters_->size() : 0;
  for (std::size_t i = 0; i < n; ++i) {
    const float step = kMinusTwoPi / static_cast<float>(n);
    // With 4 values the step is minus a quarter turn, giving angles of 90, 0, -90 and -180
    // degrees: up, right, down, left. With no values the loop never runs, so nothing is divided by
    // zero.
    const float angle = step * static_cast<float>(i) + kHalfPi;
    cacheSines_.push_back(std::sin(angle));
    cacheCosines_.push_back(std::cos(angle));
  }
  cacheStartAngleDegree_ = 0.0f;
}

void RadarChart::ModifyVertices(std::vector<UIVertex>& vertices) {
  if (!parameters_) return;
  if (NeedsToUpdateCaches()) CacheSinesAndCosines();
  const std::vector<float>& values = *parameters_;
  if (values.empty() || vertices.size() < 3) {
    // Nothing to span (no values, or a graphic without a rectangle): nothing is drawn.
    vertices.clear();
    return;
  }

  // Vertices 0 and 2 are taken as opposite corners, which gives the centre and the signed half
  // extents. For corners (-100, -50) and (100, 50), hx is 100 and hy is 50, so a value of 0.5 on
  // axis 0 lands at (0, 25).
  const UIVertex& corner0 = vertices[0];
  const UIVertex& corner2 = vertices[2];
  const Vector3 centre{(corner0.position.x + corner2.position.x) / 2, (corner0.position.y + corner2.position.y) / 2,
                       (corner0.position.z + corner2.position.z) / 2};
  const float hx = centre.x - corner0.position.x;
  const float hy = centre.y - corner0.position.y;
  const float tcx = (corner0.uv0.x + corner2.uv0.x) / 2;
  const float tcy = (corner0.uv0.y + corner2.uv0.y) / 2;
  const float tx = tcx - corner0.uv0.x;
  const float ty = tcy - corner0.uv0.y;

  auto ringVertex = [&](std::size_t i, float ratio) {
    const float v = values[i];
    const float c = cacheCosines_[i];
    const float s = cacheSines_[i];
    // Copying the first vertex carries over the graphic's colour and other attributes, so both
    // rings must be finished before the stream is cleared.
    UIVertex vertex = vertices[0];
    vertex.position = Vector3{centre.x + hx * c * v * ratio, centre.y + hy * s * v * ratio, centre.z};
    vertex.uv0 = Vector4{tcx + tx * c * v * ratio, tcy + ty * s * v * ratio, 0, 0};
    return vertex;
  };
  for (std::size_t i = 0; i < values.size(); ++i) {
    tempOuterVertices_.push_back(ringVertex(i, OuterRatio));
    tempInnerVertices_.push_back(ringVertex(i, InnerRatio));
  }
  // Close both rings.
  tempOuterVertices_.push_back(tempOuterVertices_.front());
  // The repeated first vertex lets the last triangle read index i + 1.
  tempInnerVertices_.push_back(tempInnerVertices_.front());

  vertices.clear();
  // InnerRatio is 0, so each inner vertex lies at the centre and n values give n triangles. One or
  // two values span no area.
  for (std::size_t i = 0; i < values.size(); ++i) {
    vertices.push_back(tempInnerVertices_[i]);
    vertices.push_back(tempOuterVertices_[i]);
    vertices.push_back(tempOuterVertices_[i + 1]);
  }
  tempInnerVertices_.clear();
  tempOuterVertices_.clear();
}

RadarChart* BuildRadarChartOnWeb(lv::engine::Transform* parent, const std::string& name, lv::engine::Vector2 size,
                                 lv::engine::Color color, int axes) {
  using lv::engine::GameObject;
  GameObject* holder = GameObject::Create(name, parent);
  holder->AddComponent<lv::engine::RectTransform>()->SetSizeDelta(size);
  const auto layer = [&](const std::string& part, lv::engine::Color shade) {
    GameObject* object = GameObject::Create(part, holder->transform());
    auto* rect = object->AddComponent<lv::engine::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    auto* image = object->AddComponent<lv::engine::ui::Image>();
    image->SetColor(shade);
    image->SetRaycastTarget(false);
    return object->AddComponent<RadarChart>();
  };
  // The two rings of the web: the inner one shows darker where the outer one lies under it.
  const std::size_t count = axes > 0 ? static_cast<std::size_t>(axes) : 0;
  for (const auto& [part, reach] :
       {std::pair<const char*, float>{"Web", RadarChart::OuterRatio}, std::pair<const char*, float>{"WebHalf", 0.5f}}) {
    std::vector<float> values(count, reach);
    layer(part, {0.75f, 0.8f, 0.95f, 0.14f})->SetParameters(values);
  }
  // Made last, the chart follows the web among the holder's children. It shows a plain rectangle
  // until SetParameters is called, and needs `axes` values to line up with the web.
  return layer("Chart", color);
}

}  // namespace Lumaville
