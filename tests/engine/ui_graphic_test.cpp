/*
 * Checks the mesh an Image produces, the modifiers that rewrite it, when it is rebuilt and when
 * the image counts as visible. Reading mesh() builds it if something changed, and the frame pass
 * run by Tick does the same for changed images. Each build hands the quad to the enabled modifiers
 * in component order through a VertexHelper, so a later one sees the work of an earlier one. The
 * call and build counters let the tests tell a rebuild from a reuse.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "support/log_capture.hpp"
#include "support/ui_fixture.hpp"

namespace lv::engine::ui {
namespace {

// Fades vertex colours from the left edge (kept) to the right edge (black), multiplying the
// colour the vertex already has, as a gradient effect does.
class LeftToRightFade : public Cloneable<LeftToRightFade, BaseMeshEffect> {
 public:
  // Counts builds, not vertices: it goes up once per ModifyMesh.
  int calls = 0;
  void ModifyMesh(VertexHelper& vh) override {
    ++calls;
    const Rect r = graphic()->rectTransform()->rect();
    for (int i = 0; i < vh.currentVertCount(); ++i) {
      UIVertex v;
      vh.PopulateUIVertex(v, i);
      // t runs from 0 at the left edge to 1 at the right. On a rectangle 100 wide, x = 0 keeps the
      // colour and x = 100 multiplies it by 0. The factor for alpha stays 1, so the right edge is
      // black but opaque.
      const float t = Mathf::Clamp01((v.position.x - r.xMin()) / r.width);
      const Color c = Color(v.color) * Color(1 - t, 1 - t, 1 - t, 1);
      v.color = Color32(c);
      // v is a copy, so the new colour has to be written back to reach the mesh.
      vh.SetUIVertex(v, i);
    }
  }
};

// Replaces the geometry with one triangle from the stream's first three vertices.
class FirstTriangleOnly : public Cloneable<FirstTriangleOnly, BaseMeshEffect> {
 public:
  void ModifyMesh(VertexHelper& vh) override {
    std::vector<UIVertex> stream;
    vh.GetUIVertexStream(stream);
    // The stream holds three vertices per triangle, six for a quad; the first three are its first
    // triangle.
    stream.resize(3);
    // Without clearing, the triangle would be added to the quad instead of replacing it.
    vh.Clear();
    vh.AddUIVertexTriangleStream(stream);
  }
};

class Throwing : public Cloneable<Throwing, BaseMeshEffect> {
 public:
  void ModifyMesh(VertexHelper&) override { throw std::runtime_error("modifier failed"); }
};

class Graphics : public test::UiFixture {
 protected:
  void SetUp() override {
    image = ImageBox("Image", root, 10, 20, 100, 50);
    // 0.5 * 255 = 127.5 is rounded up, hence the 128 in the expected colours.
    image->SetColor(Color(1, 0.5f, 0, 1));
  }
  Image* image = nullptr;
};

TEST_F(Graphics, AnImageMeshIsAQuadOverItsRectangleInItsColour) {
  const UiMesh& mesh = image->mesh();
  ASSERT_EQ(mesh.vertices.size(), 4u);
  // The corners run lower left, upper left, upper right, lower right, and the two triangles share
  // the diagonal from 0 to 2.
  EXPECT_EQ(mesh.indices, (std::vector<int>{0, 1, 2, 2, 3, 0}));
  // Positions are relative to the image's own corner; its place at 10, 20 does not appear in them.
  EXPECT_TRUE(mesh.vertices[0].position == Vector3(0, 0, 0));
  EXPECT_TRUE(mesh.vertices[2].position == Vector3(100, 50, 0));
  for (const UIVertex& v : mesh.vertices) EXPECT_EQ(v.color, (Color32{255, 128, 0, 255}));
  EXPECT_TRUE(mesh.vertices[1].uv0 == Vector4(0, 1));
}

TEST_F(Graphics, ModifiersRewriteVertexColoursWhileEnabled) {
  auto* fade = image->gameObject()->AddComponent<LeftToRightFade>();
  const UiMesh& mesh = image->mesh();
  EXPECT_EQ(mesh.vertices[0].color, (Color32{255, 128, 0, 255})) << "left edge kept";
  EXPECT_EQ(mesh.vertices[1].color, (Color32{255, 128, 0, 255}));
  EXPECT_EQ(mesh.vertices[2].color, (Color32{0, 0, 0, 255})) << "right edge black";
  EXPECT_EQ(mesh.vertices[3].color, (Color32{0, 0, 0, 255}));

  fade->SetEnabled(false);
  // Disabling the modifier must also mark the mesh as changed, or this read would return the black
  // edge again.
  EXPECT_EQ(image->mesh().vertices[2].color, (Color32{255, 128, 0, 255})) << "a disabled modifier does nothing";
  const int calls = fade->calls;
  fade->SetEnabled(true);
  image->mesh();
  EXPECT_EQ(fade->calls, calls + 1);
  image->mesh();
  EXPECT_EQ(fade->calls, calls + 1) << "an unchanged mesh is not rebuilt";

  // Modifiers run in component order: the fade first, then the cut to the stream's first
  // triangle (lower-left, upper-left, upper-right).
  image->gameObject()->AddComponent<FirstTriangleOnly>();
  const UiMesh& cut = image->mesh();
  ASSERT_EQ(cut.vertices.size(), 3u);
  EXPECT_EQ(cut.indices, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(cut.vertices[2].position == Vector3(100, 50, 0));
  // This is the upper right corner, where t is 1.
  EXPECT_EQ(cut.vertices[2].color, (Color32{0, 0, 0, 255}));
}

TEST_F(Graphics, TheFramePassRebuildsDirtyMeshesAndAResizeRebuildsOnRead) {
  image->mesh();
  // Taken after a first read, so the counts below cover the later changes alone.
  const int builds = image->meshBuildCount();
  image->SetColor(Color::red());
  Tick();
  EXPECT_EQ(image->meshBuildCount(), builds + 1);
  Tick();
  EXPECT_EQ(image->meshBuildCount(), builds + 1) << "nothing changed";
  // No Tick follows: the read itself has to notice the new size, which makes the second build.
  image->rectTransform()->SetSizeDelta({40, 40});
  EXPECT_TRUE(image->mesh().vertices[2].position == Vector3(40, 40, 0));
  EXPECT_EQ(image->meshBuildCount(), builds + 2);
}

TEST_F(Graphics, FilledImagesTrimTheirQuadAlongTheFill) {
  image->SetType(Image::Type::Filled);
  image->SetFillMethod(Image::FillMethod::Horizontal);
  image->SetFillAmount(0.25f);
  // A quarter of the width of 100 is 25, and the texture coordinate is cut at 0.25 too, so the
  // picture is trimmed rather than squeezed.
  EXPECT_TRUE(image->mesh().vertices[2].position == Vector3(25, 50, 0));
  EXPECT_TRUE(image->mesh().vertices[2].uv0 == Vector4(0.25f, 1));
  image->SetFillOrigin(static_cast<int>(Image::OriginHorizontal::Right));
  // Filling from the right keeps the last quarter, so the left edge moves to 100 - 25 = 75.
  EXPECT_TRUE(image->mesh().vertices[0].position == Vector3(75, 0, 0));
  image->SetFillMethod(Image::FillMethod::Vertical);
  image->SetFillAmount(0.5f);
  // Half of the height of 50. The fill now grows from the bottom, although the origin was last set
  // to Right for the horizontal method.
  EXPECT_TRUE(image->mesh().vertices[1].position == Vector3(0, 25, 0));
  image->SetFillAmount(0);
  // An empty fill gives no vertices at all, not a quad of zero width.
  EXPECT_TRUE(image->mesh().vertices.empty());
  image->SetFillAmount(3);
  EXPECT_EQ(image->fillAmount(), 1) << "clamped";
}

TEST_F(Graphics, AThrowingModifierIsLoggedAndTheOthersStillRun) {
  test::LogCapture log;
  // Added before the fade, so the exception comes first and would stop the fade if it ended the
  // build.
  image->gameObject()->AddComponent<Throwing>();
  auto* fade = image->gameObject()->AddComponent<LeftToRightFade>();
  image->Rebuild();
  EXPECT_TRUE(log.Contains("modifier failed"));
  EXPECT_EQ(fade->calls, 1);
  EXPECT_EQ(image->mesh().vertices[2].color, (Color32{0, 0, 0, 255}));

  VertexHelper vh;
  UIVertex v;
  // A new helper holds no vertices, so even index 0 is out of range.
  EXPECT_THROW(vh.PopulateUIVertex(v, 0), std::out_of_range);
}

TEST_F(Graphics, VisibilityFollowsColourAlphaCanvasAndGroups) {
  EXPECT_TRUE(image->IsVisible());
  image->SetColor(Color(1, 1, 1, 0));
  EXPECT_FALSE(image->IsVisible());
  image->SetColor(Color(1, 1, 1, 0.5f));
  root->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  // The colour's alpha times the group's: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(image->VisibleAlpha(), 0.25f);
  canvas->SetEnabled(false);
  EXPECT_FALSE(image->IsVisible()) << "a disabled canvas shows nothing";
  canvas->SetEnabled(true);
  // Hides the image without touching its colour, and takes effect here without a frame.
  image->CrossFadeAlpha(0);
  EXPECT_FALSE(image->IsVisible());

  // Without a canvas above it nothing is drawn.
  auto* loose = GameObject::Create("Loose")->AddComponent<Image>();
  EXPECT_FALSE(loose->IsVisible());
  EXPECT_NE(loose->rectTransform(), nullptr) << "a widget's object gets a RectTransform";
  image->SetMaterial("Shaders/UIGrayscale");
  EXPECT_EQ(image->material(), "Shaders/UIGrayscale");
}

}  // namespace
}  // namespace lv::engine::ui
