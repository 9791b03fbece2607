// The gradient mesh modifier: which edge gets which colour at each angle, the vertex colours it
// multiplies, rounding of the bytes half to even, and its matrix.
#include "core/image_gradient.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "core/widget_fixture.hpp"
#include "engine/ui/image.hpp"

namespace Lumaville {
namespace {

using lv::engine::Color;
using lv::engine::Color32;
using lv::engine::Vector2;
namespace ui = lv::engine::ui;

// Each test starts from one 200 by 100 image carrying a red to blue gradient, changes the
// gradient's fields, and reads the result through Corners().
class ImageGradientTest : public test::WidgetFixture {
 protected:
  void SetUp() override {
    // Pivot in the middle, so the rectangle does not start at the origin: (-100, -50, 200, 100).
    lv::engine::RectTransform* rect = Box("Image", root, 300, 200, 200, 100);
    rect->SetPivot({0.5f, 0.5f});
    image = rect->gameObject()->AddComponent<ui::Image>();
    gradient = rect->gameObject()->AddComponent<ImageGradient>();
    gradient->Color1 = Color::red();
    gradient->Color2 = Color::blue();
  }

  // The colours of the quad's corners: lower-left, upper-left, upper-right, lower-right.
  std::vector<Color32> Corners() {
    // The gradient's fields are assigned directly, so the rebuild is asked for by hand. Without it
    // mesh() could still hold the colours of an earlier angle.
    image->SetVerticesDirty();
    std::vector<Color32> colors;
    for (const ui::UIVertex& v : image->mesh().vertices) colors.push_back(v.color);
    return colors;
  }

  ui::Image* image = nullptr;
  ImageGradient* gradient = nullptr;
};

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};

TEST_F(ImageGradientTest, TheAngleDecidesWhichEdgeTakesColor1) {
  struct Case {
    float angle;
    std::vector<Color32> corners;  // LL, UL, UR, LR
  };
  // The share of Color1 at a corner is t = 0.5 + sin(angle) * nx + cos(angle) * ny, with nx and ny
  // running from -0.5 to 0.5 across the rectangle. At -90 the sine is -1 and the cosine 0, so the
  // left corners get 0.5 + 0.5 = 1 (red) and the right ones 0 (blue).
  const Case cases[] = {
      {-90, {kRed, kRed, kBlue, kBlue}},    // Color1 on the left
      {90, {kBlue, kBlue, kRed, kRed}},     // on the right
      {0, {kBlue, kRed, kRed, kBlue}},      // on the top
      {180, {kRed, kBlue, kBlue, kRed}},    // on the bottom
      {270, {kRed, kRed, kBlue, kBlue}},    // as -90
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    gradient->Angle = c.angle;
    EXPECT_EQ(Corners(), c.corners);
  }
  EXPECT_FLOAT_EQ(ImageGradient().Angle, -90) << "the default puts Color1 on the left";
}

TEST_F(ImageGradientTest, DiagonalCornersMixAndTheImagesOwnColoursMultiply) {
  gradient->Color1 = Color::white();
  gradient->Color2 = Color(0.2f, 0.2f, 0.2f, 1);
  // For the upper-left the formula gives 0.5 + 0.354 + 0.354 = 1.21 and for the lower-right -0.21.
  // The expected corners therefore need t held to 0..1: unheld, the lower-right would be 0.2 - 0.8
  // * 0.21 = 0.03, about 9 instead of 51.
  gradient->Angle = -45;  // along the diagonal from the upper-left (Color1) to the lower-right
  image->SetColor(Color(1, 1, 1, 0.5f));  // half-transparent: the vertices carry alpha 128
  const std::vector<Color32> corners = Corners();
  ASSERT_EQ(corners.size(), 4u);
  EXPECT_EQ(corners[1], Color32(255, 255, 255, 128)) << "upper-left: all Color1";
  EXPECT_EQ(corners[3], Color32(51, 51, 51, 128)) << "lower-right: all Color2";
  // Lower-left: t = 0.5 + sin(-45) * -0.5 + cos(-45) * -0.5 = 0.5, so 0.2 + 0.8 * 0.5 = 0.6.
  EXPECT_EQ(corners[0], Color32(153, 153, 153, 128));
  // Upper-right: 0.5 - 0.354 + 0.354 = 0.5 too, and 0.6 * 255 = 153.
  EXPECT_EQ(corners[2], Color32(153, 153, 153, 128));
}

TEST_F(ImageGradientTest, BytesAreRoundedHalfToEven) {
  gradient->Color1 = Color(0.5f, 0.5f, 0.5f, 0.5f);
  // With both ends equal the mix is 0.5 at any position, so the vertex positions don't matter and
  // what is left to see is the rounding.
  gradient->Color2 = gradient->Color1;
  ui::VertexHelper vertices;
  vertices.AddVert({0, 0, 0}, Color32(1, 3, 5, 7), {});
  vertices.AddVert({10, 10, 0}, Color32(9, 11, 13, 255), {});
  vertices.AddVert({-100, 50, 0}, Color32(254, 255, 0, 2), {});
  gradient->ModifyMesh(vertices);
  ui::UIVertex v;
  vertices.PopulateUIVertex(v, 0);
  // Each half goes to the even neighbour: 0.5 to 0, 1.5 to 2, 2.5 to 2, 3.5 to 4. Rounding halves
  // up would give 1, 2, 3, 4.
  EXPECT_EQ(v.color, Color32(0, 2, 2, 4));  // 0.5, 1.5, 2.5, 3.5
  vertices.PopulateUIVertex(v, 1);
  EXPECT_EQ(v.color, Color32(4, 6, 6, 128));  // 4.5, 5.5, 6.5, 127.5
  vertices.PopulateUIVertex(v, 2);
  EXPECT_EQ(v.color, Color32(127, 128, 0, 1));  // 127, 127.5, 0, 1
  EXPECT_EQ(v.position, lv::engine::Vector3(-100, 50, 0)) << "positions stay";
}

TEST_F(ImageGradientTest, ADisabledGradientOrAnEmptyImageChangesNothing) {
  gradient->SetEnabled(false);
  EXPECT_EQ(Corners(), std::vector<Color32>(4, Color32(255, 255, 255, 255)));
  gradient->SetEnabled(true);
  EXPECT_EQ(Corners()[0], kRed);

  ui::VertexHelper vertices;
  vertices.AddVert({0, 0, 0}, Color32(10, 20, 30, 40), {});
  gradient->SetEnabled(false);
  gradient->ModifyMesh(vertices);  // called directly while disabled
  ui::UIVertex v;
  vertices.PopulateUIVertex(v, 0);
  EXPECT_EQ(v.color, Color32(10, 20, 30, 40));

  gradient->SetEnabled(true);
  // The matrix divides by the rectangle's width, so a width of zero has to leave the vertices as
  // the image made them, in its own white.
  image->rectTransform()->SetSizeDelta({0, 100});
  EXPECT_EQ(Corners(), std::vector<Color32>(4, Color32(255, 255, 255, 255))) << "no gradient across no width";
}

TEST_F(ImageGradientTest, TheMatrixMapsARectangleOntoTheGradientAxis) {
  // Off the origin and not square, so a lost offset or a swapped width and height changes the
  // numbers.
  const lv::engine::Rect rect(10, 20, 200, 100);
  for (float angle : {-90.f, -30.f, 0.f, 45.f, 135.f}) {
    SCOPED_TRACE(angle);
    const Vector2 dir = ImageGradient::RotationDir(angle);
    EXPECT_NEAR(dir.x, std::cos(angle * lv::engine::Mathf::Deg2Rad), 1e-6);
    EXPECT_NEAR(dir.y, std::sin(angle * lv::engine::Mathf::Deg2Rad), 1e-6);
    const ImageGradient::Matrix2x3 m = ImageGradient::LocalPositionMatrix(rect, dir);
    // Here a = 10 / 200 + 0.5 = 0.55 and b = 20 / 100 + 0.5 = 0.7. At angle 0 the offsets become
    // 0.5 - 0.55 = -0.05 and 0.5 - 0.7 = -0.2, which take the corner (10, 20) to (0, 0).
    const float a = rect.xMin() / rect.width + 0.5f;
    const float b = rect.yMin() / rect.height + 0.5f;
    EXPECT_FLOAT_EQ(m.m00, dir.x / 200);
    EXPECT_FLOAT_EQ(m.m01, dir.y / 100);
    EXPECT_FLOAT_EQ(m.m02, 0.5f - dir.x * a + dir.y * b);
    EXPECT_FLOAT_EQ(m.m10, dir.y / 200);
    EXPECT_FLOAT_EQ(m.m11, dir.x / 100);
    EXPECT_FLOAT_EQ(m.m12, 0.5f - dir.y * a - dir.x * b);
    // Two opposite corners, a point inside and one far outside: the mapping itself is not limited
    // to the rectangle.
    for (Vector2 p : {Vector2(10, 20), Vector2(210, 120), Vector2(60, 95), Vector2(-40, 300)}) {
      const float nx = (p.x - 10) / 200 - 0.5f;
      const float ny = (p.y - 20) / 100 - 0.5f;
      const Vector2 q = m * p;
      EXPECT_NEAR(q.x, 0.5f + dir.x * nx - dir.y * ny, 1e-5);
      // This second component has the same form as the t that mixes the corner colours; x is the
      // position across the gradient.
      EXPECT_NEAR(q.y, 0.5f + dir.y * nx + dir.x * ny, 1e-5);
    }
  }
  // The product subtracts the m01 term, which is why m01 is expected above as plus dir.y / 100.
  // Six different entries show which one lands where: x = 10 - 200 + 3 = -187, y = 40 + 500 + 6 =
  // 546.
  const ImageGradient::Matrix2x3 m(1, 2, 3, 4, 5, 6);
  EXPECT_EQ(m * Vector2(10, 100), Vector2(3 + 10 - 200, 6 + 40 + 500));
}

}  // namespace
}  // namespace Lumaville
