#pragma once
// SourceTree: the project's source tree as the build recorded it, where the shipped assets (the
// world's master data, resources and localization tables) are read from when no other folder is
// set. The path is given to the build as a definition, so a compiler cache that rewrites source
// paths does not change it.
#include <filesystem>
#include <string_view>

namespace Lumaville {

class SourceTree {
 public:
  SourceTree() = delete;

  // The tree's root folder (absolute).
  static const std::filesystem::path& Root();
  // A path below the root, e.g. "assets/localization".
  static std::filesystem::path Path(std::string_view relative);
};

}  // namespace Lumaville
