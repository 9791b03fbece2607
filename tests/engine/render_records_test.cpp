/*
 * Checks the drawing records without a window: materials and their copies, renderers, sprites,
 * textures, and blits between textures run in memory. Each test builds its own small inputs,
 * mostly with the fixture's one-colour texture maker, and compares properties or single pixels.
 * The blit tests also depend on state reached through static calls, the registered shaders and the
 * active render target, which the fixture resets after each test.
 */
#include <gtest/gtest.h>

#include "engine/game_object.hpp"
#include "engine/graphics.hpp"
#include "engine/material.hpp"
#include "engine/renderer.hpp"
#include "engine/sprite.hpp"
#include "engine/texture.hpp"
#include "support/scene_fixture.hpp"

namespace lv::engine {
namespace {

class RenderRecordsTest : public test::SceneFixture {
 protected:
  // Blit leaves its target active and a registered shader stays known by name, so without these
  // resets one test's state would reach the next.
  ~RenderRecordsTest() override {
    Graphics::ResetForTests();
    RenderTexture::ResetForTests();
  }
  static std::shared_ptr<Texture2D> Filled(int w, int h, Color c) {
    auto t = std::make_shared<Texture2D>(w, h, TextureFormat::RGBA32, false);
    std::vector<Color32> px(static_cast<std::size_t>(w * h), Color32(c));
    t->SetPixels32(px);
    return t;
  }
};

TEST_F(RenderRecordsTest, MaterialCopiesOwnTheirProperties) {
  Material m("Spine/Skeleton");
  auto tex = Filled(2, 2, Color::red());
  m.SetTexture("_MainTex", tex);
  m.SetColor("_Color", Color::blue());
  m.SetFloat("_Cutoff", 0.5f);
  Material copy(m);
  copy.SetColor("_Color", Color::green());
  // Setting a null texture takes the property away rather than storing an empty one, hence
  // HasProperty is false below.
  copy.SetTexture("_MainTex", nullptr);
  EXPECT_EQ(m.GetColor("_Color"), Color::blue());
  EXPECT_EQ(m.mainTexture(), tex);
  EXPECT_EQ(copy.mainTexture(), nullptr);
  EXPECT_FALSE(copy.HasProperty("_MainTex"));
  EXPECT_FLOAT_EQ(copy.GetFloat("_Cutoff"), 0.5f);
  EXPECT_EQ(copy.shaderName(), "Spine/Skeleton");
  EXPECT_EQ(m.GetColor("_Unset"), Color::white());
}

TEST_F(RenderRecordsTest, RendererMaterialIsAnOwnCopyMadeOnce) {
  auto* go = GameObject::Create("Body");
  auto* r = go->AddComponent<MeshRenderer>();
  auto shared = std::make_shared<Material>("Spine/Skeleton");
  shared->name = "Avatar";
  r->SetSharedMaterial(shared);
  EXPECT_FALSE(r->hasOwnMaterial());
  // The first call makes the copy and later calls return that same one. From then on
  // sharedMaterial() gives the copy too, so the test keeps its own pointer to the original.
  auto own = r->material();
  EXPECT_NE(own, shared);
  EXPECT_EQ(r->material(), own);
  EXPECT_EQ(r->sharedMaterial(), own);
  own->SetColor("_Color", Color::red());
  EXPECT_EQ(shared->GetColor("_Color"), Color::white());
  r->SetSharedMaterial(shared);  // a new shared material drops the own copy
  EXPECT_FALSE(r->hasOwnMaterial());
  EXPECT_EQ(r->sharedMaterial(), shared);
}

TEST_F(RenderRecordsTest, SpriteRendererSizeFollowsItsSpriteInSimpleMode) {
  auto* go = GameObject::Create("Tool");
  auto* r = go->AddComponent<SpriteRenderer>();
  r->sprite = Sprite::Create(Filled(64, 32, Color::white()), Rect(0, 0, 64, 32), {0.5f, 0.5f}, 32);
  // In simple mode the size is the rectangle over the pixels per unit: 64 / 32 = 2 and 32 / 32 =
  // 1. The size set below counts only once the mode is Sliced.
  EXPECT_EQ(r->size(), Vector2(2, 1));
  r->drawMode = SpriteDrawMode::Sliced;
  r->SetSize({3, 3});
  EXPECT_EQ(r->size(), Vector2(3, 3));
}

TEST_F(RenderRecordsTest, SpriteCreateChecksItsRectangle) {
  auto tex = Filled(8, 8, Color::white());
  EXPECT_THROW(Sprite::Create(nullptr, Rect(0, 0, 1, 1), {}), std::invalid_argument);
  // The rectangle runs from 4 to 4 + 5 = 9 across, past the width of 8; its height, 4 + 4 = 8,
  // just fits.
  EXPECT_THROW(Sprite::Create(tex, Rect(4, 4, 5, 4), {}), std::invalid_argument);
  EXPECT_THROW(Sprite::Create(tex, Rect(0, 0, 8, 8), {}, 0), std::invalid_argument);
  auto s = Sprite::Create(tex, Rect(0, 0, 8, 4), {0, 1});
  // The pivot goes in as a fraction of the rectangle and comes out in pixels: 0 * 8 = 0 and 1 * 4
  // = 4.
  EXPECT_EQ(s->pivot(), Vector2(0, 4));
}

TEST_F(RenderRecordsTest, BlitRunsTheShaderOfTheMaterialAndRestoresMainTex) {
  Graphics::RegisterShader("Test/Invert", [](const ShaderPixel& p) {
    // Blit puts the source in the material's main texture while the shader runs, which is why the
    // shader reads it from there and why the earlier texture has to be put back.
    const Color c = Graphics::Sample(p.material.mainTexture().get(), p.uv);
    return Color(1 - c.r, 1 - c.g, 1 - c.b, c.a);
  });
  auto source = Filled(4, 4, Color(1, 0, 0, 1));
  auto target = std::make_shared<RenderTexture>(4, 4);
  Material m("Test/Invert");
  auto earlier = Filled(1, 1, Color::black());
  m.SetMainTexture(earlier);
  Graphics::Blit(source, target, m);
  EXPECT_EQ(target->GetPixel32(2, 3), Color32(0, 255, 255, 255));
  EXPECT_EQ(m.mainTexture(), earlier);
  EXPECT_EQ(RenderTexture::active(), target);

  // Read back into a picture, as the recolouring of part images does.
  Texture2D out(4, 4, TextureFormat::RGBA32, false);
  // ReadPixels is given no source: it reads the active render target, which Blit has left set to
  // target.
  out.ReadPixels(Rect(0, 0, 4, 4), 0, 0);
  EXPECT_EQ(out.GetPixel(1, 1), Color(0, 1, 1, 1));
}

TEST_F(RenderRecordsTest, BlitWithoutARegisteredShaderCopiesAndScales) {
  auto source = std::make_shared<Texture2D>(2, 1, TextureFormat::RGBA32, false);
  source->SetPixel(0, 0, Color::red());
  source->SetPixel(1, 0, Color::blue());
  auto target = std::make_shared<RenderTexture>(4, 2);
  Graphics::Blit(source, target);
  EXPECT_EQ(target->GetPixel32(0, 1), Color32(255, 0, 0, 255));
  // Four columns over two source pixels give two columns each: 0 and 1 are red, 2 and 3 blue, with
  // no mixed colour where they meet.
  EXPECT_EQ(target->GetPixel32(1, 0), Color32(255, 0, 0, 255));
  EXPECT_EQ(target->GetPixel32(2, 0), Color32(0, 0, 255, 255));
  EXPECT_EQ(target->GetPixel32(3, 1), Color32(0, 0, 255, 255));
}

TEST_F(RenderRecordsTest, CompressionNeedsSidesInMultiplesOfFour) {
  struct Case {
    int w, h;
    bool compressed;
  };
  // Both sides have to divide by 4: 1022 leaves 2 and so does 6. Compress then leaves the texture
  // as it was instead of throwing.
  for (const Case c : {Case{1024, 1024, true}, Case{1022, 1024, false}, Case{8, 6, false}, Case{4, 12, true}}) {
    Texture2D t(c.w, c.h, TextureFormat::RGBA32, false);
    t.Compress(false);
    EXPECT_EQ(t.isCompressed(), c.compressed) << c.w << "x" << c.h;
  }
}

}  // namespace
}  // namespace lv::engine
