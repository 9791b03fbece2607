/*
 * Parse turns a catalog text into entries and bundles, refuses bad ones, and builds position
 * arrays sorted by address and by label, which the lookups search by halves. VisitLocated resolves
 * a key to entry positions; Locate makes locations of them, while BundlesOf takes only their
 * bundles. Both bundle queries end in WithDependencies, which follows dependencies without testing
 * them because Parse has matched each name to a bundle. Everything refers to entries and bundles
 * by position, not by pointer, so a Catalog can be copied or moved without rebuilding its indices.
 */
#include "services/content/catalog.hpp"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "base/crypto.hpp"
#include "base/json/direct_read.hpp"
#include "services/content/content_errors.hpp"

namespace lv::services::content {

namespace {

// Used for bundle names and for each segment of a file path. Only the whole names "." and ".." are
// refused for their dots, so "a..b" passes; a slash, a backslash, a colon or a space fails.
bool IsSafeName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

// Upper-case digits are refused, so a digest has a single spelling.
bool IsHexHash(std::string_view hash) {
  if (hash.size() != 64) return false;
  for (char c : hash) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

[[noreturn]] void Invalid(const std::string& reason) { throw ContentException("Invalid catalog: " + reason); }

using Indices = std::vector<std::size_t>;
using LabelRefs = std::vector<std::pair<std::size_t, std::size_t>>;

// The run of `byAddress` (entry indices ordered by address) whose address is `address`.
std::pair<Indices::const_iterator, Indices::const_iterator> EntriesAt(const std::vector<CatalogEntry>& assets,
                                                                      const Indices& byAddress,
                                                                      std::string_view address) {
  // Valid only after Index() has sorted the positions by the same comparison. lower_bound hands
  // its comparator (element, key) and upper_bound (key, element), hence the swapped parameters.
  const auto first = std::lower_bound(byAddress.begin(), byAddress.end(), address,
                                      [&assets](std::size_t i, std::string_view key) {
                                        return std::string_view(assets[i].address) < key;
                                      });
  // Searching from first on is enough, and an absent address gives first == last, an empty run.
  const auto last = std::upper_bound(first, byAddress.end(), address, [&assets](std::string_view key, std::size_t i) {
    return key < std::string_view(assets[i].address);
  });
  return {first, last};
}

// The run of `byLabel` ((entry, label) indices ordered by label) whose label is `label`.
std::pair<LabelRefs::const_iterator, LabelRefs::const_iterator> LabelledWith(const std::vector<CatalogEntry>& assets,
                                                                             const LabelRefs& byLabel,
                                                                             std::string_view label) {
  // Views the label inside the entry, so no string is copied during the search.
  const auto text = [&assets](const std::pair<std::size_t, std::size_t>& ref) {
    return std::string_view(assets[ref.first].labels[ref.second]);
  };
  const auto first = std::lower_bound(byLabel.begin(), byLabel.end(), label,
                                      [&text](const auto& ref, std::string_view key) { return text(ref) < key; });
  const auto last = std::upper_bound(first, byLabel.end(), label,
                                     [&text](std::string_view key, const auto& ref) { return key < text(ref); });
  return {first, last};
}

}  // namespace

// Splits at each slash and tests every segment. "ui/main.bin" gives "ui" and "main.bin" and
// passes; "/ui" has an empty first segment, "ui/" an empty last one and "ui/../x" a "..", so all
// three fail.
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
    // Parser errors are turned into ContentException, so callers see one exception type for both
    // malformed text and broken rules.
    Invalid(e.what());
  }
  catalog.text_ = std::string(text);
  catalog.hash_ = hash.empty() ? lv::ToHexLower(lv::Sha256(text)) : std::move(hash);

  // The bundles by name (each name once), then the entries by address (each address's entries in
  // catalog order), which tell the duplicates apart without a set of their own.
  for (std::size_t i = 0; i < catalog.data_.bundles.size(); ++i) {
    const CatalogBundle& b = catalog.data_.bundles[i];
    if (!IsSafeName(b.name)) Invalid("bad bundle name \"" + b.name + "\"");
    // emplace leaves the map alone and returns false when the name is there already, which is how
    // a repeated name is noticed.
    if (!catalog.bundleIndex_.emplace(b.name, i).second) Invalid("duplicate bundle \"" + b.name + "\"");
    if (!IsSafeRelativePath(b.file)) Invalid("unsafe file path of bundle " + b.name);
    if (b.size < 0) Invalid("negative size of bundle " + b.name);
    if (!IsHexHash(b.hash)) Invalid("malformed hash of bundle " + b.name);
  }
  // Needs a second pass: a bundle may depend on one listed after it, so every name must be in
  // bundleIndex_ first. Cycles are not refused here; WithDependencies copes with them.
  for (const CatalogBundle& b : catalog.data_.bundles) {
    for (const std::string& d : b.dependencies) {
      if (!catalog.bundleIndex_.contains(d)) Invalid("bundle " + b.name + " depends on unknown bundle \"" + d + "\"");
    }
  }
  const std::vector<CatalogEntry>& assets = catalog.data_.assets;
  // Must run before the duplicate scan, which relies on equal addresses standing next to each
  // other in byAddress_.
  catalog.Index();
  // An entry of the same address and type as one before it in the catalog.
  std::vector<bool> duplicate(assets.size(), false);
  // Walks the runs of equal addresses. With entries 0 "A", 1 "B" and 2 "A", byAddress_ is 0, 2, 1;
  // the first run covers positions 0 to 2, and if both "A" entries have the same type, entry 2 is
  // marked.
  for (std::size_t run = 0; run < catalog.byAddress_.size();) {
    std::size_t end = run + 1;
    while (end < catalog.byAddress_.size() &&
           assets[catalog.byAddress_[end]].address == assets[catalog.byAddress_[run]].address) {
      ++end;
    }
    if (end - run > 1) {
      // The run by type, each type's entries in catalog order: all but the first of a type repeat it.
      std::vector<std::size_t> byType(catalog.byAddress_.begin() + static_cast<std::ptrdiff_t>(run),
                                      catalog.byAddress_.begin() + static_cast<std::ptrdiff_t>(end));
      // Sorts a copy, because byAddress_ itself must keep catalog order within an address for the
      // lookups.
      std::stable_sort(byType.begin(), byType.end(),
                       [&assets](std::size_t a, std::size_t b) { return assets[a].type < assets[b].type; });
      for (std::size_t j = 1; j < byType.size(); ++j) {
        if (assets[byType[j]].type == assets[byType[j - 1]].type) duplicate[byType[j]] = true;
      }
    }
    run = end;
  }
  catalog.entryBundle_.reserve(assets.size());
  // Duplicates were only marked above and are reported here, so the error names the first bad
  // entry in catalog order whatever its fault.
  for (std::size_t i = 0; i < assets.size(); ++i) {
    const CatalogEntry& e = assets[i];
    if (e.address.empty()) Invalid("an entry without an address");
    // Any is the wildcard of the lookups' type filter, so it cannot be an entry's own type.
    if (e.type == AssetType::Any) Invalid("entry " + e.address + " has no type");
    const auto bundle = catalog.bundleIndex_.find(e.bundle);
    if (bundle == catalog.bundleIndex_.end()) {
      Invalid("entry " + e.address + " names unknown bundle \"" + e.bundle + "\"");
    }
    if (duplicate[i]) Invalid("duplicate entry " + e.address);
    if (!e.subObjects.empty() && e.type != AssetType::SpriteAtlas) {
      Invalid("entry " + e.address + " lists sprites but is no atlas");
    }
    // One push per entry keeps entryBundle_[i] in step with assets[i].
    catalog.entryBundle_.push_back(bundle->second);
  }
  return catalog;
}

void Catalog::Index() {
  const std::vector<CatalogEntry>& assets = data_.assets;
  byAddress_.resize(assets.size());
  for (std::size_t i = 0; i < assets.size(); ++i) byAddress_[i] = i;
  // Stability matters: positions start in ascending order, so entries of equal address stay in
  // catalog order, as Locate promises.
  std::stable_sort(byAddress_.begin(), byAddress_.end(),
                   [&assets](std::size_t a, std::size_t b) { return assets[a].address < assets[b].address; });
  byLabel_.clear();
  for (std::size_t i = 0; i < assets.size(); ++i) {
    for (std::size_t l = 0; l < assets[i].labels.size(); ++l) byLabel_.emplace_back(i, l);
  }
  // The pairs were added entry by entry, so the stable sort leaves the entries of one label in
  // catalog order too.
  std::stable_sort(byLabel_.begin(), byLabel_.end(), [&assets](const auto& a, const auto& b) {
    return assets[a.first].labels[a.second] < assets[b.first].labels[b.second];
  });
}

ResourceLocation Catalog::LocationOf(const CatalogEntry& entry, std::string_view key) {
  ResourceLocation location;
  // The key as asked for, which may be a label or "address[sprite]"; internalId holds the entry's
  // real address.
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

  // Each run of entries comes in catalog order.
  const auto [first, last] = EntriesAt(data_.assets, byAddress_, key);
  // An address match settles the key even when the type filter drops all its entries: the key is
  // then not tried as a sprite or a label.
  if (first != last) {
    for (auto it = first; it != last; ++it) {
      if (keep(data_.assets[*it].type)) visit(*it, nullptr);
    }
    return;
  }

  // "address[sprite]": a sprite of an atlas.
  if (key.back() == ']') {
    // The first bracket ends the address, and open > 0 demands a non-empty one. For "icons[star]",
    // open is 5 and the size 11, so base is "icons" and sub is the 11 - 5 - 2 = 4 characters
    // "star".
    const std::size_t open = key.find('[');
    if (open != std::string_view::npos && open > 0) {
      const std::string_view base = key.substr(0, open);
      const std::string_view sub = key.substr(open + 1, key.size() - open - 2);
      bool found = false;
      const auto [b, e] = EntriesAt(data_.assets, byAddress_, base);
      for (auto it = b; it != e; ++it) {
        const CatalogEntry& entry = data_.assets[*it];
        // The filter is asked about Sprite, not SpriteAtlas, since the result is a sprite: asking
        // for SpriteAtlas with such a key finds nothing here.
        if (entry.type != AssetType::SpriteAtlas || !keep(AssetType::Sprite)) continue;
        if (std::find(entry.subObjects.begin(), entry.subObjects.end(), sub) == entry.subObjects.end()) continue;
        // The pointer is to a local view, so a visitor must copy the name if it keeps it.
        visit(*it, &sub);
        found = true;
      }
      // When no atlas lists the sprite, the whole key, brackets included, is still tried as a
      // label.
      if (found) return;
    }
  }

  const auto [lb, le] = LabelledWith(data_.assets, byLabel_, key);
  for (auto it = lb; it != le; ++it) {
    if (keep(data_.assets[it->first].type)) visit(it->first, nullptr);
  }
}

std::vector<ResourceLocation> Catalog::Locate(std::string_view key, AssetType type) const {
  std::vector<ResourceLocation> out;
  VisitLocated(key, type, [this, key, &out](std::size_t i, const std::string_view* sprite) {
    ResourceLocation location = LocationOf(data_.assets[i], key);
    // internalId stays the atlas's address; only the type and subObject tell the sprite apart.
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
    // Locations come from the caller, so one naming a bundle this catalog lacks is skipped.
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

// Takes starting positions, repeats allowed, and walks the dependencies with an explicit stack. If
// bundle 2 needs 0, starting from {2} marks 2, then 0, and returns 0, 2.
std::vector<const CatalogBundle*> Catalog::WithDependencies(std::vector<std::size_t> stack) const {
  std::vector<bool> wanted(data_.bundles.size(), false);
  while (!stack.empty()) {
    const std::size_t i = stack.back();
    stack.pop_back();
    if (wanted[i]) continue;
    // Marked before its dependencies are pushed, so a cycle ends when it comes back to a marked
    // bundle.
    wanted[i] = true;
    for (const std::string& d : data_.bundles[i].dependencies) stack.push_back(bundleIndex_.find(d)->second);
  }
  // Scanning the marks restores catalog order, whatever order the stack visited. The pointers lead
  // into data_.bundles and hold only while this catalog lives unchanged.
  std::vector<const CatalogBundle*> out;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (wanted[i]) out.push_back(&data_.bundles[i]);
  }
  return out;
}

}  // namespace lv::services::content
