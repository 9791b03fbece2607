#pragma once
// The embedded world's folders for tests: the libraries' source-tree paths when they exist from here,
// else looked for from the working folder and its parents (ctest runs from the tree's root; a
// compiler cache that rewrites paths leaves the recorded source path relative).
#include <filesystem>

#include "protocol/masterdata_bundle.hpp"
#include "data/text_asset_loader.hpp"

namespace Lumaville::test {

inline std::filesystem::path ResolveSourceTreeFolder(const std::filesystem::path& folder) {
  if (folder.is_absolute() || std::filesystem::exists(folder)) return folder;
  std::filesystem::path inTree;
  for (const auto& part : folder) {
    if (inTree.empty() && (part == ".." || part == ".")) continue;
    inTree /= part;
  }
  std::filesystem::path base = std::filesystem::current_path();
  for (int up = 0; up < 4; ++up, base = base.parent_path()) {
    if (std::filesystem::exists(base / inTree)) return base / inTree;
  }
  return folder;
}

// assets/world/masterdata
inline std::filesystem::path MasterdataFolder() {
  return ResolveSourceTreeFolder(MasterdataBundle::SourceTreeFolder());
}

// assets/world/resources
inline std::filesystem::path ResourcesFolder() {
  return ResolveSourceTreeFolder(TextAssets::SourceTreeFolder());
}

}  // namespace Lumaville::test
