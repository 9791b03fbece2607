#pragma once
// ColorUtils: colour codes ("ff0000", "#f00", "#ff000080") to colours through a locked cache, colours
// to "RRGGBB", luminance, the black-or-white text colour for a background, rich-text colour tags.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math.hpp"

namespace Lumaville {

class ColorUtils {
 public:
  static constexpr std::int32_t MaxValue = 255;
  static constexpr lv::engine::Color32 BlackColor32{0, 0, 0, 255};
  static constexpr float LumaRmultiplier = 0.2126f;
  static constexpr float LumaGmultiplier = 0.7152f;
  static constexpr float LumaBmultiplier = 0.0722f;
  // Luminance above which text on the colour is black.
  static constexpr float ThresholdLumaChatBoxColor = 0.45f;

  // An empty code, or one shorter than 6 characters: transparent black and false. Otherwise a
  // code of exactly 6 characters gets "#" in front, and the colour is the cached one or
  // GenerateRGBColor's; true in both cases, also when the code is not a colour (transparent black).
  static bool TryGetRGBColor(std::string_view codeColor, lv::engine::Color& color);
  // The same without the length test: empty gives transparent black; a 6-character code gets "#".
  static lv::engine::Color GetRGBColor(std::string_view codeColor);
  // Parses the code (ParseHtmlColor; a text that is not a colour gives transparent black), caches
  // the result under the code as given and returns it. A code already cached throws
  // lv::ArgumentError.
  static lv::engine::Color GenerateRGBColor(std::string_view codeColor);

  // Six uppercase hexadecimal digits RRGGBB of the colour's 8-bit channels (alpha left out).
  static std::string GetColorCodeFromColor(lv::engine::Color color);
  // 0.2126 red + 0.7152 green + 0.0722 blue, in 32-bit floating point (alpha ignored).
  static float GetNormalizedLuma(lv::engine::Color color);
  // Opaque black when the luminance is above 0.45, else opaque white.
  static lv::engine::Color32 GetBlackOrWhiteByInvertedLuma(lv::engine::Color color);
  // How well one colour reads on the other, as a reader sees it: (lighter + 0.05) / (darker + 0.05)
  // of their relative luminances (the sRGB channels made linear; alpha ignored), 1 to 21.
  static float ContrastRatio(lv::engine::Color a, lv::engine::Color b);
  // The ink itself when it reads on the paper at least `minimum` to 1, else opaque black or white,
  // whichever reads better on it.
  static lv::engine::Color ReadableInk(lv::engine::Color ink, lv::engine::Color paper, float minimum);
  // "<color=#" + code + ">" + text + "</color>"; an empty code gives the empty text.
  static std::string GetTextColor(std::string_view codeColor, std::string_view text);

  // An HTML colour: "#" and 3, 4, 6 or 8 hexadecimal digits of either case (RGB, RGBA, RRGGBB,
  // RRGGBBAA; without alpha the colour is opaque). Colour names are not read. Nothing for any
  // other text. Does not touch the cache.
  static std::optional<lv::engine::Color> ParseHtmlColor(std::string_view code);

  // The cache (rgbColorDict): the colour kept under a code, the number of codes, and a reset.
  static std::optional<lv::engine::Color> CachedColor(std::string_view code);
  static std::size_t CachedColorCount();
  static void ClearCache();
};

}  // namespace Lumaville
