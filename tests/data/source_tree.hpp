#pragma once
// The embedded world's folders for tests: the libraries' source-tree paths when they exist from here,
// else under the current folder (ctest runs from the tree's root; a compiler cache may relativise paths).
#include <filesystem>

#include "data/masterdata_bundle.hpp"
#include "data/text_asset_loader.hpp"

namespace Lumaville::test {

inline std::filesystem::path FirstExisting(const std::filesystem::path& known, const std::filesystem::path& fallback) {
  std::error_code error;
  if (std::filesystem::exists(known, error)) return known;
  return std::filesystem::current_path() / fallback;
}

// assets/world/masterdata
inline std::filesystem::path MasterdataFolder() {
  return FirstExisting(MasterdataBundle::SourceTreeFolder(), "assets/world/masterdata");
}

// assets/world/resources
inline std::filesystem::path ResourcesFolder() {
  return FirstExisting(TextAssets::SourceTreeFolder(), "assets/world/resources");
}

}  // namespace Lumaville::test
