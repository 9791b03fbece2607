#include "core/source_tree.hpp"

#ifndef LV_SOURCE_DIR
#error "LV_SOURCE_DIR names the source tree (set by src/CMakeLists.txt)"
#endif

namespace Lumaville {

const std::filesystem::path& SourceTree::Root() {
  static const std::filesystem::path root = std::filesystem::path(LV_SOURCE_DIR).lexically_normal();
  return root;
}

std::filesystem::path SourceTree::Path(std::string_view relative) {
  return (Root() / std::filesystem::path(relative)).lexically_normal();
}

}  // namespace Lumaville
