#pragma once
// The pixels of the game's sprites, from the content the client has already fetched: a sprite
// whose bundles are not on the device yet shows as its placeholder (drawing never downloads). A
// sprite whose record holds no pixels is drawn as its icon when the content's icon table
// ("SpriteIcons": a glyph and a tint by sprite name) has one; anything else is left to the
// renderer, which draws the name's tile. The view's picture source, and the render benchmark's.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/canvas_renderer.hpp"

namespace lv::engine::render {
class IconPainter;
}

namespace Lumaville {

class ContentPictures {
 public:
  static constexpr int kIconSide = 96;
  static constexpr std::string_view kIconTable = "SpriteIcons";

  ContentPictures();
  ~ContentPictures();
  ContentPictures(const ContentPictures&) = delete;
  ContentPictures& operator=(const ContentPictures&) = delete;

  // The picture of the sprite name, or null (the renderer then draws the name's tile).
  const lv::engine::render::Picture* Find(const std::string& name);

 private:
  struct Icon {
    std::string glyph;
    lv::engine::Color32 tint;
  };

  const Icon* IconOf(const std::string& name);

  std::unique_ptr<lv::engine::render::IconPainter> painter_;
  std::optional<std::map<std::string, Icon, std::less<>>> icons_;
  std::map<std::string, std::optional<lv::engine::render::Picture>, std::less<>> found_;
};

}  // namespace Lumaville
