#pragma once
// DataResource: reads the local JSON data files of the game content (text assets at
// "Assets/QvResources/" + key + ".json", keys such as "Data/PopularData") into records, blocking or
// awaitable, through the text-asset loader hook.
#include <optional>
#include <string>
#include <string_view>

#include "base/json/json.hpp"
#include "data/text_asset_loader.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

class DataResource {
 public:
  DataResource() = delete;

  // "Assets/QvResources/" + key + ".json".
  static std::string AddressOf(std::string_view key);

  // The file's content as a T, or nothing for an empty key (nothing is loaded), a missing file or a
  // text that is not valid JSON for T. Blocks until the file is loaded. A fault of the load itself
  // (an address the loader refuses, an unreadable file) throws.
  template <class T>
  static std::optional<T> GetData(std::string_view key) {
    if (key.empty()) return std::nullopt;
    const std::shared_ptr<ITextAssetLoader> loader = TextAssets::Loader();
    const std::optional<std::string> text = loader->LoadText(AddressOf(key));
    if (!text) return std::nullopt;
    return GetDeseailizeObject<T>(*text);
  }

  // The same without blocking; a fault of the load fails the task.
  template <class T>
  static lv::engine::Task<std::optional<T>> GetDataAsync(std::string key) {
    if (key.empty()) co_return std::nullopt;
    const std::shared_ptr<ITextAssetLoader> loader = TextAssets::Loader();
    std::string address = AddressOf(key);
    std::optional<std::string> text = co_await loader->LoadTextAsync(address);
    if (!text) co_return std::nullopt;
    co_return GetDeseailizeObject<T>(*text);
  }

  // The text read as a T with the default settings, or nothing when it is not valid JSON for T.
  template <class T>
  static std::optional<T> GetDeseailizeObject(std::string_view jsonText) {
    try {
      return lv::json::Parse<T>(jsonText);
    } catch (const lv::json::JsonError&) {
      return std::nullopt;
    }
  }
};

}  // namespace Lumaville
