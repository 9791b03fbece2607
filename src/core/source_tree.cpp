/*
 * Joins relative names to the shipped root and normalises them as text, without looking at the
 * disk.
 */
#include "core/source_tree.hpp"

#include "base/shipped_root.hpp"

namespace Lumaville {

const std::filesystem::path& SourceTree::Root() { return lv::base::ShippedRoot(); }

std::filesystem::path SourceTree::Path(std::string_view relative) {
  return (Root() / std::filesystem::path(relative)).lexically_normal();
}

}  // namespace Lumaville
