#pragma once
// The source tree's asset folders as the data suites see them. A compiler cache that rewrites paths
// relative to the build folder leaves the recorded source path relative too, while the suites run in
// the source root: the part below the tree's root is then looked for from the working folder and
// its parents.
#include <filesystem>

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

}  // namespace Lumaville::test
