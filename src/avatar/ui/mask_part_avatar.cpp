/*
 * Recolours a base picture through an optional mask and overlays an optional pattern, one pixel at
 * a time. CreateMaskTexture does this in memory: it reads the sprites' pixels into lists and pairs
 * them by index. The function registered by RegisterBlitShader samples the material's textures at
 * a uv instead. Both hand their pixels to Blend, so a change to the rule there changes both
 * outputs.
 */
#include "avatar/ui/mask_part_avatar.hpp"

#include <vector>

#include "engine/graphics.hpp"
#include "engine/material.hpp"
#include "engine/sprite.hpp"
#include "engine/texture.hpp"

namespace Orvenic::Hollowmere::Avatar {

using lv::engine::Color;

namespace {

// The mask's alpha sets the strength of the tint: at 1 the base is multiplied by the full colour,
// at 0 it stays as it was. With color.r 0.2 and mask alpha 0.75, keep is 0.25 and the factor is
// 0.2 + 0.8 x 0.25 = 0.4, so a base red of 0.5 becomes 0.2.
Color Multiply(Color base, Color mask, Color color) {
  const float keep = 1 - mask.a;
  return {base.r * (color.r + (1 - color.r) * keep), base.g * (color.g + (1 - color.g) * keep),
          base.b * (color.b + (1 - color.b) * keep), base.a};
}

// The pixels of a sprite's rectangle, row by row from the bottom.
std::vector<Color> PixelsOf(const lv::engine::Sprite& sprite) {
  std::vector<Color> out;
  const auto& tex = *sprite.texture();
  const auto& r = sprite.rect();
  for (int y = 0; y < static_cast<int>(r.height); ++y) {
    for (int x = 0; x < static_cast<int>(r.width); ++x) out.push_back(tex.GetPixel(static_cast<int>(r.x) + x, static_cast<int>(r.y) + y));
  }
  return out;
}

}  // namespace

Color MaskPartAvatar::Blend(Color base, const std::optional<Color>& mask, const std::optional<Color>& pattern, Color color) {
  // Tested before the mask so that the pattern wins where both apply. There is no mixing: a
  // pattern pixel of alpha 0.29 is ignored and the mask rule decides.
  if (pattern && pattern->a >= 0.3f) return {pattern->r, pattern->g, pattern->b, 1};
  if (mask && mask->b == 1.f) return Multiply(base, *mask, color);
  return base;
}

std::shared_ptr<lv::engine::Texture2D> MaskPartAvatar::CreateMaskTexture(const std::shared_ptr<lv::engine::Sprite>& baseSprite,
                                                                         const std::shared_ptr<lv::engine::Sprite>& maskSprite,
                                                                         const std::shared_ptr<lv::engine::Sprite>& patternSprite,
                                                                         Color color) {
  if (!baseSprite || (!maskSprite && !patternSprite)) return nullptr;
  const auto base = PixelsOf(*baseSprite);
  const auto mask = maskSprite ? PixelsOf(*maskSprite) : std::vector<Color>();
  const auto pattern = patternSprite ? PixelsOf(*patternSprite) : std::vector<Color>();
  const int w = static_cast<int>(baseSprite->rect().width);
  const int h = static_cast<int>(baseSprite->rect().height);
  std::vector<Color> out(base.size());
  for (std::size_t i = 0; i < base.size(); ++i) {
    std::optional<Color> m, p;
    // Pixels are matched by list index, not by x and y, so rows line up only when the sprites
    // share the base's width. Base pixels past the end of a shorter list get no mask or pattern.
    if (i < mask.size()) m = mask[i];
    if (i < pattern.size()) p = pattern[i];
    out[i] = Blend(base[i], m, p, color);
  }
  auto texture = std::make_shared<lv::engine::Texture2D>(w, h, lv::engine::TextureFormat::RGBA32, false);
  texture->name = baseSprite->name + "_tex";
  texture->SetPixels(out);
  texture->Apply();
  return texture;
}

void MaskPartAvatar::RegisterBlitShader() {
  lv::engine::Graphics::RegisterShader(kBlitShaderName, [](const lv::engine::ShaderPixel& p) {
    const Color base = lv::engine::Graphics::Sample(p.material.mainTexture().get(), p.uv);
    std::optional<Color> mask, pattern;
    // A texture the material lacks leaves its optional empty, and Blend then skips that rule.
    if (auto t = p.material.GetTexture("_MaskTex")) mask = lv::engine::Graphics::Sample(t.get(), p.uv);
    if (auto t = p.material.GetTexture("_PatternTex")) pattern = lv::engine::Graphics::Sample(t.get(), p.uv);
    return Blend(base, mask, pattern, p.material.GetColor("_Color"));
  });
}

}  // namespace Orvenic::Hollowmere::Avatar
