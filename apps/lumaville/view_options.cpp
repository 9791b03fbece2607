/*
 * Picks the view's options out of the whole command line, passing over arguments it does not know.
 * HandOverToView runs it before the engine starts and turns back on its exceptions; the client's
 * option table shares ReadWindowTile.
 */
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "client_view.hpp"

#include "base/culture.hpp"

namespace Lumaville {

ViewOptions ReadViewOptions(int argc, char** argv) {
  ViewOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--screenshots") {
      if (i + 1 >= argc) throw std::invalid_argument("--screenshots needs a folder");
      options.screenshots = argv[++i];
    } else if (arg.rfind("--screenshots=", 0) == 0) {
      // 14 is the length of "--screenshots=", so a longer argument has a folder after it.
      if (arg.size() == 14) throw std::invalid_argument("--screenshots needs a folder");
      options.screenshots = arg.substr(14);
    } else if (arg == "--window") {
      options.window = true;
    } else if (arg == "--window-tile" && i + 1 < argc) {
      ReadWindowTile(argv[++i], options);
    }
  }
  return options;
}

// Takes "2/3" as index 1 of 3, counted from zero; "0/3", "4/3" and text without a slash throw, and
// options is written only after the check.
void ReadWindowTile(const std::string& text, ViewOptions& options) {
  const std::size_t slash = text.find('/');
  const std::optional<std::int32_t> index =
      slash == std::string::npos ? std::nullopt : lv::TryParseInt32(text.substr(0, slash));
  const std::optional<std::int32_t> count =
      slash == std::string::npos ? std::nullopt : lv::TryParseInt32(text.substr(slash + 1));
  if (!index || !count || *count < 1 || *index < 1 || *index > *count) {
    throw std::invalid_argument("--window-tile needs I/N (I from 1 to N), not \"" + text + "\"");
  }
  options.tileIndex = *index - 1;
  options.tileCount = *count;
}

}  // namespace Lumaville
