#pragma once
// The folder that holds the shipped data (its "assets" folder: the world's master data, resources
// and content, the localization tables). An installed program finds it beside itself, in
// <prefix>/share/lumaville next to <prefix>/bin; a program run from its build reads the source tree
// the build recorded.
#include <filesystem>

namespace lv::base {

const std::filesystem::path& ShippedRoot();

// The installed folder for a program at `program` (<prefix>/bin/NAME: <prefix>/share/lumaville).
std::filesystem::path InstalledShippedRoot(const std::filesystem::path& program);

}  // namespace lv::base
