#pragma once
// MaskPartAvatar: recolours a part picture where its colour mask says and lays a pattern over it.
// The same per-pixel rule serves the avatar's blit shader (kBlitShaderName, reading "_MainTex",
// "_MaskTex", "_PatternTex" and "_Color"), registered by RegisterBlitShader.
#include <memory>
#include <optional>
#include <string_view>

#include "engine/math.hpp"

namespace lv::engine {
class Sprite;
class Texture2D;
}  // namespace lv::engine

namespace Orvenic::Hollowmere::Avatar {

class MaskPartAvatar {
 public:
  MaskPartAvatar() = delete;

  static constexpr std::string_view kBlitShaderName = "Lumaville/AvatarPartMask";

  // One pixel: mask only, the base's colour is multiplied by c + (1 - c) x (1 - mask alpha) per
  // channel where the mask's blue is exactly 1 (the base alpha stays); pattern only, a pattern
  // pixel of alpha at least 0.3 replaces the base's colour at alpha 1; both, the pattern where it
  // shows and the mask rule elsewhere.
  static lv::engine::Color Blend(lv::engine::Color base, const std::optional<lv::engine::Color>& mask,
                                 const std::optional<lv::engine::Color>& pattern, lv::engine::Color color);

  // A new RGBA picture (named after the base sprite + "_tex", uploaded) of the blended pixels; none
  // without a base or without both mask and pattern.
  static std::shared_ptr<lv::engine::Texture2D> CreateMaskTexture(const std::shared_ptr<lv::engine::Sprite>& baseSprite,
                                                                  const std::shared_ptr<lv::engine::Sprite>& maskSprite,
                                                                  const std::shared_ptr<lv::engine::Sprite>& patternSprite,
                                                                  lv::engine::Color color);

  // Makes Graphics::Blit run Blend for materials of kBlitShaderName.
  static void RegisterBlitShader();
};

}  // namespace Orvenic::Hollowmere::Avatar
