#pragma once
// Graphics::Blit: draws a texture into a render target through a material. Headless, the material's
// shader is a function registered under its shader name, run once per target pixel; a shader name
// with no function copies "_MainTex" (point sampling). The target becomes the active render target.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math.hpp"

namespace lv::engine {

class Material;
class RenderTexture;
class Texture;

// What a shader function gets for one pixel: the material (with "_MainTex" set to the blit's
// source) and the pixel's texture coordinate (its centre, 0..1 on both axes).
struct ShaderPixel {
  const Material& material;
  Vector2 uv;
};
using ShaderFunction = std::function<Color(const ShaderPixel&)>;

class Graphics {
 public:
  Graphics() = delete;

  // Registers (or replaces) the function of a shader name; an empty function removes it.
  static void RegisterShader(std::string_view shaderName, ShaderFunction function);
  static bool HasShader(std::string_view shaderName);

  // source may be null (then "_MainTex" keeps what the material has). The material's "_MainTex" is
  // set to the source for the blit and restored after it. Logs and does nothing for a null target.
  static void Blit(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& target,
                   Material& material);
  // Without a material: a plain copy of the source.
  static void Blit(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& target);

  // The colour of a texture (picture or render target) at a texture coordinate, point sampled and
  // clamped to the edge; clear for a null texture.
  static Color Sample(const Texture* texture, Vector2 uv);

  // Forgets the registered shaders (tests).
  static void ResetForTests();
};

}  // namespace lv::engine
