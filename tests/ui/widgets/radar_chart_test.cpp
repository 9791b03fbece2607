/*
 * Checks the mesh that a RadarChart leaves on the Image beside it. The fixture puts one chart on
 * one image; a test hands values to the chart with SetParameters and then reads image->mesh(), and
 * that read is enough to bring a changed mesh up to date. SetParameters may write into the list it
 * is given, so some tests look at the caller's values as well as at the vertices. The last test
 * leaves the fixture's chart aside and walks the layered object made by BuildRadarChartOnWeb.
 */
#include "ui/widgets/radar_chart.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/ui/image.hpp"
#include "support/ui_fixture.hpp"

namespace Lumaville {
namespace {

using lv::engine::Vector3;
using lv::engine::ui::Image;
using lv::engine::ui::UIVertex;

// A 100 x 100 image: its rectangle spans (0, 0) to (100, 100), centre (50, 50), half size 50; its
// texture spans (0, 0) to (1, 1).
class RadarCharts : public lv::test::UiFixture {
 protected:
  void SetUp() override {
    image = ImageBox("Chart", root, 0, 0, 100, 100);
    image->SetColor(lv::engine::Color(0, 1, 0, 1));
    chart = image->gameObject()->AddComponent<RadarChart>();
  }

  // The list comes by value because SetParameters writes its corrections into the caller's vector;
  // here they land in this copy. The result refers to the image's own mesh, so finish with one
  // drawing's vertices before calling Draw again.
  const std::vector<UIVertex>& Draw(std::vector<float> values) {
    chart->SetParameters(values);
    return image->mesh().vertices;
  }

  static void ExpectAt(const UIVertex& v, float x, float y, const char* what) {
    EXPECT_NEAR(v.position.x, x, 1e-3) << what;
    EXPECT_NEAR(v.position.y, y, 1e-3) << what;
  }

  Image* image = nullptr;
  RadarChart* chart = nullptr;
};

TEST_F(RadarCharts, WithoutValuesTheRectangleIsDrawnAsItIs) {
  // The rectangle's two triangles, as a stream.
  const auto& mesh = image->mesh();
  // Six and not four: the enabled chart yields two separate triangles with corners repeated, while
  // the disabled chart further down leaves the four corners of the plain quad.
  ASSERT_EQ(mesh.vertices.size(), 6u);
  ExpectAt(mesh.vertices[0], 0, 0, "lower-left");
  ExpectAt(mesh.vertices[2], 100, 100, "upper-right");
  ExpectAt(mesh.vertices[4], 100, 0, "lower-right");
}

TEST_F(RadarCharts, SixValuesGiveSixTrianglesFromTheCentreClockwiseFromTheTop) {
  // Value i owns vertices 3i to 3i + 2: the centre, its own tip and the next value's tip. Six
  // values therefore give 18 vertices.
  const auto& v = Draw({1, 0.5f, 1, 0.5f, 1, 0.5f});
  ASSERT_EQ(v.size(), 18u);
  EXPECT_EQ(image->mesh().indices.size(), 18u);
  // Outer ring: axis i at angle 90 - 60 i degrees, length 50 * value.
  const float h = 50;
  const float len[6] = {1, 0.5f, 1, 0.5f, 1, 0.5f};
  for (int i = 0; i < 6; ++i) {
    // For i = 1 the angle is 30 degrees and the length 25, which puts the tip near (71.65, 62.5).
    const double angle = (90.0 - 60.0 * i) * M_PI / 180.0;
    const float x = 50 + static_cast<float>(h * len[i] * std::cos(angle));
    const float y = 50 + static_cast<float>(h * len[i] * std::sin(angle));
    ExpectAt(v[3 * i], 50, 50, "inner vertex on the centre");
    ExpectAt(v[3 * i + 1], x, y, "outer vertex i");
    // The last triangle wraps: i = 5 gives next = 0, so v[17] must meet v[1].
    const int next = (i + 1) % 6;
    ExpectAt(v[3 * i + 2], v[3 * next + 1].position.x, v[3 * next + 1].position.y, "outer vertex i + 1");
  }
  ExpectAt(v[1], 50, 100, "axis 0 points straight up to the edge");
  ExpectAt(v[4], 50 + 25 * std::cos(30 * M_PI / 180), 50 + 25 * std::sin(30 * M_PI / 180), "axis 1 to the right");
  ExpectAt(v[17], 50, 100, "the ring closes on axis 0");

  // Texture coordinates follow the positions; colour and the other sets are the graphic's.
  EXPECT_NEAR(v[1].uv0.x, 0.5f, 1e-5);
  EXPECT_NEAR(v[1].uv0.y, 1.0f, 1e-5);
  EXPECT_NEAR(v[0].uv0.x, 0.5f, 1e-5);
  for (const UIVertex& vertex : v) EXPECT_EQ(vertex.color, (lv::engine::Color32{0, 255, 0, 255}));
}

TEST_F(RadarCharts, ANonSquareGraphicStretchesTheSpikes) {
  // The centre moves to (100, 50), with half sizes 100 and 50. Four axes lie 90 degrees apart, so
  // their tips, at vertices 1, 4, 7 and 10, touch the middles of the four sides.
  image->rectTransform()->SetSizeDelta({200, 100});
  const auto& v = Draw({1, 1, 1, 1});
  ASSERT_EQ(v.size(), 12u);
  ExpectAt(v[1], 100, 100, "up: half height");
  ExpectAt(v[4], 200, 50, "right: half width");
  ExpectAt(v[7], 100, 0, "down");
  ExpectAt(v[10], 0, 50, "left");
}

TEST_F(RadarCharts, ZerosBecomeTheMinimumInTheCallersListAndNonFiniteValuesPassThrough) {
  // One list covers the cases: positive and negative zero are raised to the minimum, 1 and 2 stay,
  // and NaN stays NaN.
  std::vector<float> values{0, 1, 0, 2, std::numeric_limits<float>::quiet_NaN(), -0.0f};
  chart->SetParameters(values);
  EXPECT_EQ(values[0], RadarChart::MinimumVisibleValue);
  EXPECT_EQ(values[2], RadarChart::MinimumVisibleValue);
  EXPECT_EQ(values[5], RadarChart::MinimumVisibleValue) << "negative zero is zero";
  EXPECT_EQ(values[3], 2.0f) << "beyond the edge is kept";
  EXPECT_TRUE(std::isnan(values[4]));
  ASSERT_TRUE(chart->Parameters());
  EXPECT_EQ((*chart->Parameters())[0], RadarChart::MinimumVisibleValue);

  const auto& v = image->mesh().vertices;
  ASSERT_EQ(v.size(), 18u);
  ExpectAt(v[1], 50, 50 + 50 * RadarChart::MinimumVisibleValue, "a zero shows a sliver");
  // Axis 3 points straight down with length 2 * 50 = 100, so its tip is at (50, -50), outside the
  // rectangle: long spikes are not clamped.
  ExpectAt(v[10], 50 + 100 * std::cos(-90 * M_PI / 180), 50 + 100 * std::sin(-90 * M_PI / 180), "value 2 at axis 3");
  EXPECT_TRUE(std::isnan(v[13].position.x)) << "a NaN spike is passed on as it is";
}

TEST_F(RadarCharts, DegenerateCounts) {
  // An empty list differs from no list at all: a chart that was never given values draws its
  // rectangle.
  EXPECT_TRUE(Draw({}).empty()) << "an empty list draws nothing";
  EXPECT_TRUE(image->mesh().indices.empty());

  const auto& one = Draw({1});
  // With one value the next axis is (0 + 1) % 1 = 0, so both outer vertices coincide.
  ASSERT_EQ(one.size(), 3u) << "one value: one degenerate triangle";
  ExpectAt(one[1], 50, 100, "up");
  ExpectAt(one[2], 50, 100, "and back to itself");

  const auto& two = Draw({1, 1});
  ASSERT_EQ(two.size(), 6u) << "two values: two triangles along the vertical axis";
  ExpectAt(two[1], 50, 100, "up");
  ExpectAt(two[4], 50, 0, "down");
}

TEST_F(RadarCharts, AxisCachesAreRebuiltOnlyWhenTheCountChanges) {
  EXPECT_TRUE(chart->NeedsToUpdateCaches()) << "never built";
  Draw({1, 1, 1});
  EXPECT_EQ(chart->CacheSines().size(), 3u);
  EXPECT_FALSE(chart->NeedsToUpdateCaches());
  std::vector<float> same{0.2f, 0.4f, 0.6f};
  chart->SetParameters(same);
  EXPECT_FALSE(chart->NeedsToUpdateCaches()) << "same count";
  std::vector<float> more{1, 1, 1, 1, 1};
  chart->SetParameters(more);
  // SetParameters leaves the caches at the old three entries; reading the mesh below rebuilds them
  // for five.
  EXPECT_TRUE(chart->NeedsToUpdateCaches());
  image->mesh();
  EXPECT_EQ(chart->CacheCosines().size(), 5u);
  EXPECT_NEAR(chart->CacheSines()[0], 1.0f, 1e-6);
  EXPECT_NEAR(chart->CacheCosines()[0], 0.0f, 1e-6);
}

TEST_F(RadarCharts, SettingValuesRebuildsAndADisabledChartLeavesTheRectangle) {
  Draw({1, 1, 1});
  // Draw has already read the mesh, so nothing is pending and the count can rise by exactly one
  // for the new values.
  const int builds = image->meshBuildCount();
  std::vector<float> values{0.5f, 0.5f, 0.5f};
  chart->SetParameters(values);
  Tick();
  EXPECT_EQ(image->meshBuildCount(), builds + 1) << "the values mark the mesh dirty";
  ExpectAt(image->mesh().vertices[1], 50, 75, "the new values are drawn");

  chart->SetEnabled(false);
  EXPECT_EQ(image->mesh().vertices.size(), 4u);
}

// A house nobody has rated draws six zeros, each a sliver at the centre: the web behind it shows
// the chart's reach, so the sheet reads as a chart and not as a dot.
TEST_F(RadarCharts, AChartOnItsWebHasTheFullAndHalfReachBehindIt) {
  RadarChart* onWeb = BuildRadarChartOnWeb(root, "Personality", {200, 200}, lv::engine::Color(1, 0.8f, 0.3f, 1));
  ASSERT_NE(onWeb, nullptr);
  lv::engine::Transform* holder = onWeb->transform()->parent();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->gameObject()->name(), "Personality");
  ASSERT_EQ(holder->childCount(), 3);
  const char* names[] = {"Web", "WebHalf", "Chart"};
  const float reach[] = {1, 0.5f};
  for (int i = 0; i < 3; ++i) {
    lv::engine::Transform* layer = holder->GetChild(i);
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(layer->gameObject()->name(), names[i]);
    auto* image = layer->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->raycastTarget());
    auto* chart = layer->GetComponent<RadarChart>();
    ASSERT_NE(chart, nullptr);
    // The chart layer must leave the loop body here, because reach has entries for the two web
    // layers alone.
    if (i == 2) {
      EXPECT_EQ(chart, onWeb) << "the chart is drawn last, over its web";
      // The builder sets values on the web layers and leaves the chart's own to the caller. Unset
      // is not the same as six zeros, which are set below and stored as the minimum.
      EXPECT_FALSE(chart->Parameters().has_value());
      continue;
    }
    ASSERT_TRUE(chart->Parameters().has_value());
    EXPECT_EQ(*chart->Parameters(), std::vector<float>(6, reach[i]));
    EXPECT_LT(image->color().a, 0.5f) << "the web is faint";
  }
  std::vector<float> zeros(6, 0.0f);
  onWeb->SetParameters(zeros);
  EXPECT_EQ(*onWeb->Parameters(), std::vector<float>(6, RadarChart::MinimumVisibleValue));
}

}  // namespace
}  // namespace Lumaville
