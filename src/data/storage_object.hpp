#pragma once
// One master-data storage object as the server or the local bundle gives it (collection, key, JSON
// text, version), and the (collection, key) name of one the database asks for.
#include <optional>
#include <string>

namespace Lumaville {

struct StorageObjectId {
  std::string collection;
  std::string key;

  bool operator==(const StorageObjectId&) const = default;
};

struct StorageObject {
  std::string collection;
  std::string key;
  std::string value;                   // the JSON text
  std::optional<std::string> version;  // absent when the source gives none

  bool operator==(const StorageObject&) const = default;
};

}  // namespace Lumaville
