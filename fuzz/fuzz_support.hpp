#pragma once
// Small helpers shared by the fuzz targets: the input as text, split at the first newline, and
// a scratch folder of the process.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace lv::fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// (before the first '\n', after it); no newline gives (text, "").
inline std::pair<std::string_view, std::string_view> SplitLine(std::string_view text) {
  const std::size_t nl = text.find('\n');
  if (nl == std::string_view::npos) return {text, {}};
  return {text.substr(0, nl), text.substr(nl + 1)};
}

// A folder of this process under the system's temporary folder, made on first use.
inline const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path p = std::filesystem::temp_directory_path() / ("lv-fuzz-" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::create_directories(p, ec);
    return p;
  }();
  return folder;
}

}  // namespace lv::fuzz
