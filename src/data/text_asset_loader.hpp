#pragma once
// Where the master-data layer reads text assets of the game content (the local JSON data files):
// a loader hook that the content system installs. Until it does, a folder loader reads them from
// assets/world/resources/ of the source tree (or a folder set at start-up).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/tasks.hpp"

namespace Lumaville {

class SlotList;

// The content root every text-asset address starts with.
inline constexpr std::string_view kQvResourcesRoot = "Assets/QvResources/";

class ITextAssetLoader {
 public:
  virtual ~ITextAssetLoader() = default;

  // The text of the asset at `address` ("Assets/QvResources/Data/PopularData.json"), or nothing
  // when there is no such asset (or its load failed). Blocks until the load has ended. Any other
  // fault (an address that is not allowed, an unreadable file) throws.
  virtual std::optional<std::string> LoadText(std::string_view address) = 0;
  // The same without blocking the frame loop; faults fail the task. By default the blocking load.
  virtual lv::engine::Task<std::optional<std::string>> LoadTextAsync(std::string address);
};

// Reads "Assets/QvResources/<relative path>" as <folder>/<relative path>. Only addresses under the
// content root whose segments are plain names (ASCII letters, digits, '_', '-', '.', not "." or
// "..", not empty) are read, so an address never leaves the folder; any other address throws
// std::invalid_argument naming it.
class FolderTextAssetLoader final : public ITextAssetLoader {
 public:
  explicit FolderTextAssetLoader(std::filesystem::path folder);

  std::optional<std::string> LoadText(std::string_view address) override;

  const std::filesystem::path& Folder() const { return folder_; }
  // The file an address maps to, or nothing for an address that is not allowed.
  std::optional<std::filesystem::path> FileOf(std::string_view address) const;

 private:
  std::filesystem::path folder_;
};

class TextAssets {
 public:
  TextAssets() = delete;

  // The loader in use: the one installed last, else a FolderTextAssetLoader on Folder().
  static std::shared_ptr<ITextAssetLoader> Loader();
  // Installs the content system's loader; null goes back to the folder loader. Thread-safe.
  static void SetLoader(std::shared_ptr<ITextAssetLoader> loader);

  // The folder the default loader reads: the one set last, else SourceTreeFolder().
  static std::filesystem::path Folder();
  static void SetFolder(std::filesystem::path folder);
  // assets/world/resources of the source tree this library was built from.
  static std::filesystem::path SourceTreeFolder();

  // No installed loader and no folder set (tests).
  static void ResetForTests();
  // Its entries in the client's slot list (core/slot_list.hpp).
  static void AddSlots(SlotList& list);
};

}  // namespace Lumaville
