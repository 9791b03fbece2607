#pragma once
// The view's tests draw with the fonts of data/fonts.conf only (DejaVu Sans and the Thai faces),
// whatever the machine's font setup, so their pictures compare across machines. Fontconfig reads
// its configuration once per process: every test that draws sets it first.
#include <cstdlib>
#include <filesystem>

namespace lv::test {

inline void UseTestFonts() {
  static const bool set = [] {
    const std::filesystem::path conf = std::filesystem::absolute("tests/engine/render/data/fonts.conf");
    return setenv("FONTCONFIG_FILE", conf.c_str(), 1) == 0;
  }();
  (void)set;
}

}  // namespace lv::test
