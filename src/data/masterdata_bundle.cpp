#include "data/masterdata_bundle.hpp"

#include <boost/json/serialize.hpp>

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "core/source_tree.hpp"
#include "data/data_storage_version_helper.hpp"
#include "data/json_conventions.hpp"
#include "engine/file_io.hpp"

namespace Lumaville {
namespace {

bool IsPlainName(const std::string& name) {
  if (name.empty()) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

std::vector<std::filesystem::directory_entry> SortedEntries(const std::filesystem::path& folder) {
  std::vector<std::filesystem::directory_entry> entries;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) entries.push_back(entry);
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  return entries;
}

}  // namespace

std::string MasterdataBundle::ToJson(const std::vector<SubStorageData>& entries) {
  return lv::json::WriteText(entries, lv::json::WriteOptions{});
}

std::optional<std::vector<SubStorageData>> MasterdataBundle::FromBytes(lv::ByteSpan bundle) {
  return JsonBytesUtility::Deserialize<std::vector<SubStorageData>>(bundle);
}

std::vector<SubStorageData> MasterdataBundle::ReadFolder(const std::filesystem::path& folder) {
  if (!std::filesystem::is_directory(folder)) {
    throw std::runtime_error("no master-data folder at " + folder.string());
  }
  std::vector<SubStorageData> entries;
  for (const auto& collectionEntry : SortedEntries(folder)) {
    if (!collectionEntry.is_directory()) continue;
    const std::string collection = collectionEntry.path().filename().string();
    if (!IsPlainName(collection)) throw std::runtime_error("not a plain collection name: " + collectionEntry.path().string());
    for (const auto& fileEntry : SortedEntries(collectionEntry.path())) {
      const std::filesystem::path& file = fileEntry.path();
      if (!fileEntry.is_regular_file() || file.extension() != ".json") continue;
      const std::string key = file.stem().string();
      if (!IsPlainName(key)) throw std::runtime_error("not a plain storage key: " + file.string());
      const std::string text = lv::engine::File::ReadAllText(file);
      std::string value;
      try {
        value = boost::json::serialize(lv::json::ParseValue(text));
      } catch (const lv::json::JsonError& error) {
        throw std::runtime_error(file.string() + ": " + error.what());
      }
      entries.push_back(SubStorageData{collection, key, std::move(value)});
    }
  }
  return entries;
}

std::string MasterdataBundle::PackFolder(const std::filesystem::path& folder, const std::filesystem::path& outputFile) {
  const std::string json = ToJson(ReadFolder(folder));
  DataStorageVersionHelper::EncryptAndWriteLocalMasterdata(json, outputFile.string());
  return DataStorageVersionHelper::GetHashOf(outputFile);
}

std::filesystem::path MasterdataBundle::SourceTreeFolder() {
  return SourceTree::Path("assets/world/masterdata");
}

}  // namespace Lumaville
