#pragma once
// SourceTree: where the shipped assets (the world's master data, resources and localization tables)
// are read from when no other folder is set: the installed program's share folder, else the source
// tree the build recorded (base/shipped_root.hpp).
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
