/*
 * Looks for the folders the client needs at start and words the message for a missing one.
 */
#include "app/shipped_folders.hpp"

#include <system_error>

#include "data/text_asset_loader.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville {

std::string MissingShippedFolder::Message() const {
  return "The shipped folder " + folder.string() + " (" + holds + ") is missing: the client cannot start without it";
}

std::optional<MissingShippedFolder> FindMissingShippedFolder() {
  const MissingShippedFolder folders[] = {
      {LocalizationSystem::AssetFolder(), "the localization tables"},
      {TextAssets::Folder(), "the text assets"},
  };
  // Stops at the first missing folder, so localization is reported before text assets when both
  // are absent.
  for (const MissingShippedFolder& shipped : folders) {
    std::error_code ec;
    // With an error code the check does not throw; a path that cannot be examined, or is a plain
    // file, counts as missing.
    if (!std::filesystem::is_directory(shipped.folder, ec)) return shipped;
  }
  return std::nullopt;
}

}  // namespace Lumaville
