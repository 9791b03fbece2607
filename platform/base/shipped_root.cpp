/*
 * Locates the shipped data once per process, from the running executable's path or else the
 * compiled-in source path.
 */
#include "base/shipped_root.hpp"

#include <system_error>

#ifndef LV_SOURCE_DIR
#error "LV_SOURCE_DIR names the source tree (set by platform/CMakeLists.txt)"
#endif

namespace lv::base {

std::filesystem::path InstalledShippedRoot(const std::filesystem::path& program) {
  // Purely textual: /opt/x/bin/game becomes /opt/x/share/lumaville.
  return (program.parent_path() / ".." / "share" / "lumaville").lexically_normal();
}

const std::filesystem::path& ShippedRoot() {
  static const std::filesystem::path root = [] {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
      const std::filesystem::path installed = InstalledShippedRoot(program);
      // A failed check yields false through `error` instead of throwing, so the source tree is
      // used.
      if (std::filesystem::is_directory(installed / "assets", error)) return installed;
    }
    return std::filesystem::path(LV_SOURCE_DIR).lexically_normal();
  }();
  return root;
}

}  // namespace lv::base
