#pragma once
// Where the localization system reads its files: the 50 table assets per language of the
// downloaded content and the pre-load texts of the application package. Both are read through
// ILocalizationTextAssets, so that the content system can supply them as text assets; until it
// does, FolderTextAssets reads them from a folder (assets/localization/ of the source tree, or the
// folder the client's settings name).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Lumaville {

class ILocalizationTextAssets {
 public:
  virtual ~ILocalizationTextAssets() = default;

  // The text of the asset at `address` ("Data/Localization/EnglishItemNameLocalizationData",
  // "PreLoadResources/PreLoadLocalization"), or nothing when there is no such asset. Any other
  // failure to read it throws (the caller logs it and goes on without the asset).
  virtual std::optional<std::string> LoadText(std::string_view address) = 0;
};

// Reads the asset whose file name is the last part of the address, with ".json" appended, from
// one folder: "Data/Localization/ThaiLocalizationData" is <folder>/ThaiLocalizationData.json. Only
// plain names (ASCII letters, digits, '_' and '-') are read, so an address never leaves the folder.
class FolderTextAssets final : public ILocalizationTextAssets {
 public:
  explicit FolderTextAssets(std::filesystem::path folder);

  std::optional<std::string> LoadText(std::string_view address) override;

  const std::filesystem::path& Folder() const { return folder_; }
  // The file an address maps to, or nothing for an address without a plain name.
  std::optional<std::filesystem::path> FileOf(std::string_view address) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace Lumaville
