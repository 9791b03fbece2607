#pragma once
// The master-data bundle: once decrypted, a UTF-8 JSON array of storage objects, each
// {"collection", "key", "value"} with "value" the object's JSON as text. Packing reads a folder of
// <collection>/<key>.json files into a bundle and writes it as an encrypted cache file.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/bytes.hpp"
#include "base/json/json.hpp"

namespace Lumaville {

// One storage object of the bundle.
struct SubStorageData {
  std::string collection;
  std::string key;
  std::string value;
  bool operator==(const SubStorageData&) const = default;
};
LV_JSON_STRUCT(SubStorageData, (), (collection, key, value))

class MasterdataBundle {
 public:
  MasterdataBundle() = delete;

  // The bundle's JSON text (compact, entries in the given order).
  static std::string ToJson(const std::vector<SubStorageData>& entries);
  // The entries of a decrypted bundle; bytes that are not such an array throw lv::json::JsonError,
  // a JSON null gives nothing.
  static std::optional<std::vector<SubStorageData>> FromBytes(lv::ByteSpan bundle);

  // Every <folder>/<collection>/<key>.json, sorted by collection then key; each value is its file's
  // JSON written compactly. Other files are skipped. Names must be plain (ASCII letters, digits,
  // '_', '-'); a file that is not valid JSON, a folder or name that is not plain, or a missing
  // folder throws std::runtime_error naming the file.
  static std::vector<SubStorageData> ReadFolder(const std::filesystem::path& folder);

  // Reads the folder, writes the encrypted bundle to `outputFile` (replacing it) and gives the
  // file's version hash (SHA-256, uppercase hex).
  static std::string PackFolder(const std::filesystem::path& folder, const std::filesystem::path& outputFile);

  // assets/world/masterdata of the shipped data (base/shipped_root.hpp).
  static std::filesystem::path SourceTreeFolder();
};

}  // namespace Lumaville
