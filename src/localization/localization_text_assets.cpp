/*
 * Turns an asset address into a .json path inside one folder and reads that file. LoadText gets
 * the path from FileOf, which accepts a name only if IsPlainName does.
 */
#include "localization/localization_text_assets.hpp"

#include <stdexcept>
#include <utility>

#include "engine/file_io.hpp"

namespace Lumaville {
namespace {

bool IsPlainName(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

FolderTextAssets::FolderTextAssets(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::optional<std::filesystem::path> FolderTextAssets::FileOf(std::string_view address) const {
  const std::size_t slash = address.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? address : address.substr(slash + 1);
  // Dots fail the check, so "Data/.." yields the name ".." and is refused; an address ending in
  // '/' yields an empty name, refused too.
  if (!IsPlainName(name)) return std::nullopt;
  return folder_ / (std::string(name) + ".json");
}

std::optional<std::string> FolderTextAssets::LoadText(std::string_view address) {
  const std::optional<std::filesystem::path> file = FileOf(address);
  if (!file) throw std::invalid_argument("not a plain asset name: \"" + std::string(address) + "\"");
  // An absent file is an ordinary empty result, unlike the bad name above, which throws.
  if (!lv::engine::File::Exists(*file)) return std::nullopt;
  return lv::engine::File::ReadAllText(*file);
}

}  // namespace Lumaville
