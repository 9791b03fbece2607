#pragma once
// DataResource: reads the local JSON data files of the game content (text assets at
// "Assets/QvResources/" + key + ".json", keys such as "Data/PopularData") into records, blocking or
// awaitable, through the text-asset loader hook. A file may be read ahead (`ReadAhead`): the next
// read of the same key as the same record type then takes that result instead of loading again.
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>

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
    std::optional<std::optional<T>> ahead = TakeAhead<std::optional<T>>(key);
    if (ahead) return std::move(*ahead);
    return LoadNow<T>(key);
  }

  // The same without blocking; a fault of the load fails the task.
  template <class T>
  static lv::engine::Task<std::optional<T>> GetDataAsync(std::string key) {
    if (key.empty()) co_return std::nullopt;
    std::optional<std::optional<T>> ahead = TakeAhead<std::optional<T>>(key);
    if (ahead) co_return std::move(*ahead);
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

  // Reads the file of `key` as a T now, with the blocking load, and keeps what GetData<T> would
  // have given (the record, nothing, or the fault of the load) for the next GetData<T> or
  // GetDataAsync<T> of that key, which takes it and reads nothing; a read as another type loads
  // the file as usual. A second read ahead of the same key replaces the first. An empty key keeps
  // nothing.
  template <class T>
  static void ReadAhead(std::string_view key) {
    if (key.empty()) return;
    Kept kept;
    try {
      kept.value = std::make_shared<std::optional<T>>(LoadNow<T>(key));
    } catch (...) {
      kept.error = std::current_exception();
    }
    KeepReadAhead(std::string(key), typeid(std::optional<T>), std::move(kept));
  }
  // Keeps any value read ahead under `key` (for a reader of its own, e.g. a task already started),
  // for TakeAhead<V> of the same key and type; it replaces what the key held.
  template <class V>
  static void KeepAhead(std::string key, V value) {
    KeepReadAhead(std::move(key), typeid(V), Kept{std::make_shared<V>(std::move(value)), nullptr});
  }
  // The value kept under key as a V, taken out of the store (a kept fault is thrown); nothing when
  // the key holds none or holds another type.
  template <class V>
  static std::optional<V> TakeAhead(std::string_view key) {
    std::optional<Kept> kept = TakeReadAhead(key, typeid(V));
    if (!kept) return std::nullopt;
    if (kept->error) std::rethrow_exception(kept->error);
    return std::move(*static_cast<V*>(kept->value.get()));
  }

  // Drops every result read ahead and not taken.
  static void DropReadAhead();
  // How many results read ahead are kept and not taken.
  static std::size_t ReadAheadCount();

 private:
  // A value read ahead (a std::optional<T> of the type a file was read as), or the load's fault.
  struct Kept {
    std::shared_ptr<void> value;
    std::exception_ptr error;
  };

  template <class T>
  static std::optional<T> LoadNow(std::string_view key) {
    const std::shared_ptr<ITextAssetLoader> loader = TextAssets::Loader();
    const std::optional<std::string> text = loader->LoadText(AddressOf(key));
    if (!text) return std::nullopt;
    return GetDeseailizeObject<T>(*text);
  }

  static void KeepReadAhead(std::string key, std::type_index type, Kept kept);
  // The result kept for key as type, taken out of the store; nothing when there is none.
  static std::optional<Kept> TakeReadAhead(std::string_view key, std::type_index type);
};

}  // namespace Lumaville
