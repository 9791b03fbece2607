#include "services/content/catalog.hpp"

#include <algorithm>
#include <set>
#include <utility>

#include "base/crypto.hpp"
#include "base/json/direct_read.hpp"
#include "services/content/content_errors.hpp"

namespace lv::services::content {

namespace {

bool IsSafeName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

bool IsHexHash(std::string_view hash) {
  if (hash.size() != 64) return false;
  for (char c : hash) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

[[noreturn]] void Invalid(const std::string& reason) { throw ContentException("Invalid catalog: " + reason); }

}  // namespace

bool IsSafeRelativePath(std::string_view path) {
  if (path.empty()) return false;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = path.find('/', start);
    const std::string_view segment =
        path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (!IsSafeName(segment)) return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

Catalog Catalog::Parse(std::string_view text, std::string hash) {
  Catalog catalog;
  try {
    catalog.data_ = lv::json::ParseDirect<CatalogData>(text);
  } catch (const std::exception& e) {
    Invalid(e.what());
  }
  catalog.text_ = std::string(text);
  catalog.hash_ = hash.empty() ? lv::ToHexLower(lv::Sha256(text)) : std::move(hash);

  std::set<std::string, std::less<>> names;
  for (const CatalogBundle& b : catalog.data_.bundles) {
    if (!IsSafeName(b.name)) Invalid("bad bundle name \"" + b.name + "\"");
    if (!names.insert(b.name).second) Invalid("duplicate bundle \"" + b.name + "\"");
    if (!IsSafeRelativePath(b.file)) Invalid("unsafe file path of bundle " + b.name);
    if (b.size < 0) Invalid("negative size of bundle " + b.name);
    if (!IsHexHash(b.hash)) Invalid("malformed hash of bundle " + b.name);
  }
  for (const CatalogBundle& b : catalog.data_.bundles) {
    for (const std::string& d : b.dependencies) {
      if (!names.contains(d)) Invalid("bundle " + b.name + " depends on unknown bundle \"" + d + "\"");
    }
  }
  std::set<std::pair<std::string, AssetType>> seen;
  for (const CatalogEntry& e : catalog.data_.assets) {
    if (e.address.empty()) Invalid("an entry without an address");
    if (e.type == AssetType::Any) Invalid("entry " + e.address + " has no type");
    if (!names.contains(e.bundle)) Invalid("entry " + e.address + " names unknown bundle \"" + e.bundle + "\"");
    if (!seen.emplace(e.address, e.type).second) Invalid("duplicate entry " + e.address);
    if (!e.subObjects.empty() && e.type != AssetType::SpriteAtlas) {
      Invalid("entry " + e.address + " lists sprites but is no atlas");
    }
  }
  catalog.Index();
  return catalog;
}

void Catalog::Index() {
  for (std::size_t i = 0; i < data_.assets.size(); ++i) {
    byAddress_.emplace(data_.assets[i].address, i);
    for (const std::string& label : data_.assets[i].labels) byLabel_.emplace(label, i);
  }
  for (std::size_t i = 0; i < data_.bundles.size(); ++i) bundleIndex_.emplace(data_.bundles[i].name, i);
  entryBundle_.clear();
  entryBundle_.reserve(data_.assets.size());
  for (const CatalogEntry& entry : data_.assets) entryBundle_.push_back(bundleIndex_.find(entry.bundle)->second);
}

ResourceLocation Catalog::LocationOf(const CatalogEntry& entry, std::string_view key) {
  ResourceLocation location;
  location.primaryKey = std::string(key);
  location.internalId = entry.address;
  location.resourceType = entry.type;
  location.bundle = entry.bundle;
  return location;
}

template <class Visit>
void Catalog::VisitLocated(std::string_view key, AssetType type, Visit&& visit) const {
  if (key.empty()) return;
  auto keep = [type](AssetType t) { return type == AssetType::Any || type == t; };

  auto [first, last] = byAddress_.equal_range(key);
  if (first != last) {
    std::vector<std::size_t> indices;
    for (auto it = first; it != last; ++it) indices.push_back(it->second);
    std::sort(indices.begin(), indices.end());
    for (std::size_t i : indices) {
      if (keep(data_.assets[i].type)) visit(i, nullptr);
    }
    return;
  }

  // "address[sprite]": a sprite of an atlas.
  if (key.back() == ']') {
    const std::size_t open = key.find('[');
    if (open != std::string_view::npos && open > 0) {
      const std::string_view base = key.substr(0, open);
      const std::string_view sub = key.substr(open + 1, key.size() - open - 2);
      bool found = false;
      auto [b, e] = byAddress_.equal_range(base);
      for (auto it = b; it != e; ++it) {
        const CatalogEntry& entry = data_.assets[it->second];
        if (entry.type != AssetType::SpriteAtlas || !keep(AssetType::Sprite)) continue;
        if (std::find(entry.subObjects.begin(), entry.subObjects.end(), sub) == entry.subObjects.end()) continue;
        visit(it->second, &sub);
        found = true;
      }
      if (found) return;
    }
  }

  auto [lb, le] = byLabel_.equal_range(key);
  std::vector<std::size_t> indices;
  for (auto it = lb; it != le; ++it) indices.push_back(it->second);
  std::sort(indices.begin(), indices.end());
  for (std::size_t i : indices) {
    if (keep(data_.assets[i].type)) visit(i, nullptr);
  }
}

std::vector<ResourceLocation> Catalog::Locate(std::string_view key, AssetType type) const {
  std::vector<ResourceLocation> out;
  VisitLocated(key, type, [this, key, &out](std::size_t i, const std::string_view* sprite) {
    ResourceLocation location = LocationOf(data_.assets[i], key);
    if (sprite != nullptr) {
      location.resourceType = AssetType::Sprite;
      location.subObject = std::string(*sprite);
    }
    out.push_back(std::move(location));
  });
  return out;
}

const CatalogBundle* Catalog::FindBundle(std::string_view name) const {
  auto it = bundleIndex_.find(name);
  return it == bundleIndex_.end() ? nullptr : &data_.bundles[it->second];
}

std::vector<const CatalogBundle*> Catalog::BundlesFor(const std::vector<ResourceLocation>& locations) const {
  std::vector<std::size_t> stack;
  for (const ResourceLocation& l : locations) {
    auto it = bundleIndex_.find(l.bundle);
    if (it != bundleIndex_.end()) stack.push_back(it->second);
  }
  return WithDependencies(std::move(stack));
}

std::vector<const CatalogBundle*> Catalog::BundlesOf(std::string_view key) const {
  std::vector<std::size_t> stack;
  VisitLocated(key, AssetType::Any, [this, &stack](std::size_t i, const std::string_view*) {
    const std::size_t bundle = entryBundle_[i];
    // Entries of one bundle come in runs: the first of a run is enough.
    if (stack.empty() || stack.back() != bundle) stack.push_back(bundle);
  });
  return WithDependencies(std::move(stack));
}

std::vector<const CatalogBundle*> Catalog::WithDependencies(std::vector<std::size_t> stack) const {
  std::vector<bool> wanted(data_.bundles.size(), false);
  while (!stack.empty()) {
    const std::size_t i = stack.back();
    stack.pop_back();
    if (wanted[i]) continue;
    wanted[i] = true;
    for (const std::string& d : data_.bundles[i].dependencies) stack.push_back(bundleIndex_.find(d)->second);
  }
  std::vector<const CatalogBundle*> out;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (wanted[i]) out.push_back(&data_.bundles[i]);
  }
  return out;
}

}  // namespace lv::services::content
