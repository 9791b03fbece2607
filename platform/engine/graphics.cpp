/*
 * Runs blits on the CPU: a registry maps shader names to functions, and Blit calls the matching
 * function once per target pixel or falls back to Sample. The pixels are gathered in a buffer and
 * handed to the target in one go. The registry is one process-wide map without a lock.
 */
#include "engine/graphics.hpp"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "engine/debug.hpp"
#include "engine/material.hpp"
#include "engine/texture.hpp"

namespace lv::engine {
namespace {

// The transparent comparator lets a string_view be looked up without building a string.
std::map<std::string, ShaderFunction, std::less<>>& Shaders() {
  static std::map<std::string, ShaderFunction, std::less<>> shaders;
  return shaders;
}

}  // namespace

void Graphics::RegisterShader(std::string_view shaderName, ShaderFunction function) {
  auto& shaders = Shaders();
  if (!function) {
    if (auto it = shaders.find(shaderName); it != shaders.end()) shaders.erase(it);
    return;
  }
  shaders.insert_or_assign(std::string(shaderName), std::move(function));
}

bool Graphics::HasShader(std::string_view shaderName) { return Shaders().contains(shaderName); }

Color Graphics::Sample(const Texture* texture, Vector2 uv) {
  if (!texture) return Color::clear();
  const int w = texture->width();
  const int h = texture->height();
  // Truncation picks the texel and the clamp keeps the edge in range: at width 4, u 0.625 gives
  // 2.5 and so texel 2, while u 1.0 gives 4 and is clamped to 3.
  const int x = std::clamp(static_cast<int>(uv.x * static_cast<float>(w)), 0, w - 1);
  const int y = std::clamp(static_cast<int>(uv.y * static_cast<float>(h)), 0, h - 1);
  if (const auto* picture = dynamic_cast<const Texture2D*>(texture)) return picture->GetPixel(x, y);
  if (const auto* target = dynamic_cast<const RenderTexture*>(texture)) return target->GetPixel32(x, y);
  return Color::clear();
}

void Graphics::Blit(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& target,
                    Material& material) {
  if (!target) {
    Debug::LogError("Graphics.Blit: no target");
    return;
  }
  // Kept so that the caller's material gets its own texture back once the pixels are done.
  const auto previous = material.mainTexture();
  if (source) material.SetMainTexture(source);
  ShaderFunction shader;
  // The function is copied out, so it stays callable even if it changes the registry while it
  // runs.
  if (auto it = Shaders().find(material.shaderName()); it != Shaders().end()) shader = it->second;
  const int w = target->width();
  const int h = target->height();
  std::vector<Color32> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  const auto main = material.mainTexture();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Half a pixel is added to hit the centre: at width 4, x 1 gives 1.5 / 4 = 0.375, which
      // Sample maps back to texel 1 in a source of the same width.
      const Vector2 uv{(static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                       (static_cast<float>(y) + 0.5f) / static_cast<float>(h)};
      const Color c = shader ? shader(ShaderPixel{material, uv}) : Sample(main.get(), uv);
      pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = c;
    }
  }
  // Written only after every pixel is computed, so a source that is also the target is read
  // unchanged throughout.
  target->SetPixels32(pixels);
  material.SetMainTexture(previous);
  RenderTexture::SetActive(target);
}

void Graphics::Blit(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& target) {
  // A function registered under this name would run here too; otherwise the blit samples the
  // source.
  Material copy("Hidden/BlitCopy");
  Blit(source, target, copy);
}

void Graphics::ResetForTests() { Shaders().clear(); }

}  // namespace lv::engine
