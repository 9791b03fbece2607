#pragma once
// The content catalog: which addresses exist, of what kind, in which bundle, under which labels,
// and each bundle's file, size, SHA-256 and dependencies. A catalog is checked whole when it is
// read, so every later lookup can trust it; the bundle-size manifest beside it on the host is read
// by the client itself.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json/json.hpp"
#include "services/content/content_types.hpp"

namespace lv::services::content {

struct CatalogBundle {
  std::string name;  // [A-Za-z0-9_.-]+, unique
  std::string file;  // path on the host, relative to the content root
  std::int64_t size = 0;
  std::string hash;                       // SHA-256 of the file, 64 lower-case hex digits
  std::vector<std::string> dependencies;  // bundles loaded with this one
};
LV_JSON_STRUCT(CatalogBundle, (), (name, file, size, hash, dependencies))

struct CatalogEntry {
  std::string address;
  AssetType type = AssetType::Any;
  std::string bundle;
  std::vector<std::string> labels;
  std::vector<std::string> subObjects;  // the sprites of an atlas, addressed "address[name]"
};
LV_JSON_STRUCT(CatalogEntry, (), (address, type, bundle, labels, subObjects))

struct CatalogData {
  std::string name;
  std::string version;
  std::vector<CatalogBundle> bundles;
  std::vector<CatalogEntry> assets;
};
LV_JSON_STRUCT(CatalogData, (), (name, version, bundles, assets))

class Catalog {
 public:
  Catalog() = default;
  // Reads and checks a catalog text; throws ContentException("Invalid catalog: ...") for text
  // that is not a catalog, an unsafe bundle file path, a malformed hash, a negative size, an
  // unknown bundle or dependency, a duplicate bundle name, or a duplicate (address, type).
  // `hash` is the text's SHA-256 (lower-case hex) when the caller knows it already (it checked the
  // text, or kept the hash of the file the text was read from); when empty it is computed.
  static Catalog Parse(std::string_view text, std::string hash = {});

  const CatalogData& Data() const { return data_; }
  const std::string& Text() const { return text_; }
  // SHA-256 of the text, lower-case hex.
  const std::string& Hash() const { return hash_; }
  bool Empty() const { return data_.assets.empty(); }

  // The locations of a key, in catalog order: the entries whose address is the key, else the
  // sprite "name" of the atlas "address" for a key "address[name]", else every entry carrying the
  // key as a label. type Any keeps every kind; another type keeps only that kind.
  std::vector<ResourceLocation> Locate(std::string_view key, AssetType type = AssetType::Any) const;
  bool HasKey(std::string_view key) const { return !Locate(key).empty(); }

  // The bundles the key's locations need, with their dependencies (transitively), each once, in
  // catalog order. Empty for an unknown key. The same bundles as BundlesFor(Locate(key)), found
  // through the entries' indices without making their locations (a label can have a hundred).
  std::vector<const CatalogBundle*> BundlesOf(std::string_view key) const;
  std::vector<const CatalogBundle*> BundlesFor(const std::vector<ResourceLocation>& locations) const;
  const CatalogBundle* FindBundle(std::string_view name) const;

 private:
  // Orders the entries by address and by label.
  void Index();
  static ResourceLocation LocationOf(const CatalogEntry& entry, std::string_view key);
  // Calls visit(entry index) for each entry Locate(key) gives, in the same order; a sprite of an
  // atlas visits its atlas's entry.
  template <class Visit>
  void VisitLocated(std::string_view key, AssetType type, Visit&& visit) const;
  std::vector<const CatalogBundle*> WithDependencies(std::vector<std::size_t> stack) const;

  CatalogData data_;
  std::string text_;
  std::string hash_;
  // The entries' indices ordered by address (the entries of one address in catalog order).
  std::vector<std::size_t> byAddress_;
  // Each label of each entry as (entry index, index in its labels), ordered by label (the entries
  // of one label in catalog order).
  std::vector<std::pair<std::size_t, std::size_t>> byLabel_;
  std::map<std::string, std::size_t, std::less<>> bundleIndex_;
  // The index of each entry's bundle in data_.bundles.
  std::vector<std::size_t> entryBundle_;
};

// True for a relative path of safe segments ([A-Za-z0-9_.-], no "." or ".." segment, no empty
// segment): what a catalog may name as a bundle file.
bool IsSafeRelativePath(std::string_view path);

}  // namespace lv::services::content
