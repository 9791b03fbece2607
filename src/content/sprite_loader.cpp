/*
 * Loads sprites by two routes and remembers what each route has to release. Atlas sprites are
 * addressed as "group[sprite]": the address is looked up in a shared handle cache, and on a miss
 * it is loaded and its handle is stored under that same address. Other item icons are loaded by
 * path, and the path is recorded so that Release can give it back. The two stores are independent:
 * Release leaves the atlas cache alone, and ReleaseAllOperation leaves the path list alone. Both
 * are static and used here without a lock, so callers have to stay on one thread.
 */
#include "content/sprite_loader.hpp"

#include "base/format.hpp"
#include "content/addressable_helper.hpp"
#include "content/pin_asset.hpp"
#include "data/game_database.hpp"

namespace Lumaville {

namespace content = lv::services::content;
using Addressable = Orvenic::Hollowmere::Addressable::PinAsset<content::Sprite>;

namespace {

// Indexed by the numeric value of SpriteAtlasGroup, so the position of a name is what binds it to
// its group: value 1 gives "UI". A new enumerator needs its name at the same position, because one
// shifted entry would send the groups after it to the wrong atlas.
constexpr std::array<std::string_view, kSpriteAtlasGroupCount> kAtlasNames = {"None",
                                                                              "UI",
                                                                              "VuduvAdidoRun",
                                                                              "Trophy",
                                                                              "BirdWatching",
                                                                              "Fishing",
                                                                              "InsectCatching",
                                                                              "Mining",
                                                                              "Selfie",
                                                                              "SeaFishing",
                                                                              "SweepLeaves",
                                                                              "Stargazing",
                                                                              "Material",
                                                                              "Action",
                                                                              "Emoticon",
                                                                              "Quest",
                                                                              "Special",
                                                                              "Sticker",
                                                                              "Symbol",
                                                                              "Consume",
                                                                              "Food",
                                                                              "Bag",
                                                                              "Flag",
                                                                              "Hat",
                                                                              "ToolL",
                                                                              "ToolR",
                                                                              "Wing",
                                                                              "Background",
                                                                              "Decor",
                                                                              "Floor",
                                                                              "Interactive",
                                                                              "Plant",
                                                                              "Seat",
                                                                              "Table",
                                                                              "Wallpaper",
                                                                              "Equipment",
                                                                              "Tarot",
                                                                              "Career",
                                                                              "Subtype",
                                                                              "Profile",
                                                                              "Source",
                                                                              "Mail",
                                                                              "Leaderboard",
                                                                              "Workboard",
                                                                              "Community",
                                                                              "Effect",
                                                                              "Effect128",
                                                                              "FrameIcon",
                                                                              "DefaultPlant",
                                                                              "Sheep",
                                                                              "System",
                                                                              "Machine",
                                                                              "fip00001__",
                                                                              "fip00002__",
                                                                              "fip00003__",
                                                                              "fip00004__",
                                                                              "fip00005__",
                                                                              "fip00006__",
                                                                              "fip00007__",
                                                                              "fip00008__",
                                                                              "fip00009__",
                                                                              "fip00010__",
                                                                              "fip00015__",
                                                                              "fip00017__",
                                                                              "fip00018__",
                                                                              "fip00019__",
                                                                              "fip00022__",
                                                                              "PineApple",
                                                                              "Easter",
                                                                              "Event",
                                                                              "Fusion",
                                                                              "StickerBook",
                                                                              "FrameAvatar",
                                                                              "FrameLevel",
                                                                              "BackgroundAvatar",
                                                                              "BackgroundProfile"};
// Stops the build when an enumerator is inserted before the last one without raising the count. It
// compares only a number, so the order of the names still has to be kept in step with the enum by
// hand.
static_assert(static_cast<int>(SpriteAtlasGroup::BackgroundProfile) == kSpriteAtlasGroupCount - 1);

}  // namespace

// A value outside the table becomes its decimal digits instead of an index past the array, so -1
// gives "-1". The lower bound is tested too because the value is signed.
std::string SpriteAtlasGroupName(SpriteAtlasGroup group) {
  const auto i = static_cast<std::int32_t>(group);
  if (i >= 0 && i < kSpriteAtlasGroupCount) return std::string(kAtlasNames[i]);
  return std::to_string(i);
}

// ---------------------------------------------------------------------------------------------
// CacheSpriteFromAtlas

std::map<CacheSpriteFromAtlas::LoadSpriteType, std::map<std::string, CacheSpriteFromAtlas::SpriteHandle>>
    CacheSpriteFromAtlas::spriteCaches;

// An empty optional means a miss and tells the caller to load. Callers test the optional and not
// the sprite in it, so an entry whose result is null would still count as a hit; this is why the
// loaders keep failed loads out of the cache.
std::optional<CacheSpriteFromAtlas::Sprite> CacheSpriteFromAtlas::TryGetCacheSprite(const std::string& spriteKey,
                                                                                    LoadSpriteType loadSpriteType) {
  auto kind = spriteCaches.find(loadSpriteType);
  if (kind == spriteCaches.end()) return std::nullopt;
  auto it = kind->second.find(spriteKey);
  if (it == kind->second.end()) return std::nullopt;
  // An entry can outlive its handle's validity. It is dropped here before Result is asked for, so
  // the caller sees a plain miss and its reload can store a new handle.
  if (!it->second.IsValid()) {
    kind->second.erase(it);  // released elsewhere
    return std::nullopt;
  }
  return it->second.Result();
}

// Stores a handle under its key within one load kind. The same address may be held under Default
// and Notification at once, as two entries, so releasing one kind leaves the other's entry in
// place. From here on the cache is what releases the handle, through replacement, Forget or
// ReleaseOperations.
void CacheSpriteFromAtlas::CacheLoadSprite(const std::string& spriteKey, const SpriteHandle& handle,
                                           LoadSpriteType loadSpriteType) {
  auto& kind = spriteCaches[loadSpriteType];
  auto it = kind.find(spriteKey);
  if (it == kind.end()) {
    kind.emplace(spriteKey, handle);
    return;
  }
  // Storing the same handle again must not reach the release below, which would invalidate the
  // very handle the entry keeps.
  if (it->second == handle) return;
  // The old handle is copied out and the new one stored before the release, so the map does not
  // hold a released handle while Release runs.
  SpriteHandle replaced = it->second;
  it->second = handle;
  if (replaced.IsValid()) replaced.Release();
}

// Undoes a store after a failed load and releases the handle, whether or not an entry was found.
// The handle must not be a reference to the one inside the map, since the erase would destroy it
// before the last line uses it.
void CacheSpriteFromAtlas::Forget(const std::string& spriteKey, const SpriteHandle& handle,
                                  LoadSpriteType loadSpriteType) {
  auto kind = spriteCaches.find(loadSpriteType);
  if (kind != spriteCaches.end()) {
    auto it = kind->second.find(spriteKey);
    // The comparison protects a newer load: if another handle has taken this key in the meantime,
    // its entry stays and only the failed handle is released.
    if (it != kind->second.end() && it->second == handle) kind->second.erase(it);
  }
  if (handle.IsValid()) handle.Release();
}

// Releases the handles of one load kind and leaves the other kinds as they are. A kind that was
// never used, or is already empty, is a no-op, so repeated calls do no harm.
void CacheSpriteFromAtlas::ReleaseOperations(LoadSpriteType loadSpriteType) {
  auto kind = spriteCaches.find(loadSpriteType);
  if (kind == spriteCaches.end() || kind->second.empty()) return;
  // The entries are moved out before the first Release, so a lookup made while the loop runs finds
  // an empty kind and not a handle about to become invalid.
  auto held = std::move(kind->second);
  // A moved-from map is only guaranteed to be in some valid state, so it is cleared explicitly.
  kind->second.clear();
  for (auto& [key, handle] : held) {
    if (handle.IsValid()) handle.Release();
  }
}

// Names each kind it releases. A kind added to LoadSpriteType needs its own call here, because the
// final clear drops entries without releasing their handles.
void CacheSpriteFromAtlas::ReleaseAllOperation() {
  ReleaseOperations(LoadSpriteType::Default);
  ReleaseOperations(LoadSpriteType::Panel);
  // A sprite a toast still shows stays usable: the toast holds the sprite itself.
  ReleaseOperations(LoadSpriteType::Notification);
  spriteCaches.clear();
}

// Counts entries, not usable sprites: one whose handle was released elsewhere is still included
// until a lookup of its key removes it.
std::size_t CacheSpriteFromAtlas::Count(LoadSpriteType loadSpriteType) {
  auto kind = spriteCaches.find(loadSpriteType);
  return kind == spriteCaches.end() ? 0 : kind->second.size();
}

// ---------------------------------------------------------------------------------------------
// SpriteFromAtlasLoader

const std::map<ItemSubtype, SpriteAtlasGroup>& SpriteFromAtlasLoader::mapItemSubtypeToGroup() {
  // Built once, on the first call, and shared afterwards. A subtype that is not listed has no
  // atlas, so icon loads by subtype return null for it; a new subtype with atlas icons needs a
  // line here.
  static const std::map<ItemSubtype, SpriteAtlasGroup> map = {
      {ItemSubtype::hat, SpriteAtlasGroup::Hat},
      {ItemSubtype::toolR, SpriteAtlasGroup::ToolR},
      {ItemSubtype::toolL, SpriteAtlasGroup::ToolL},
      {ItemSubtype::wing, SpriteAtlasGroup::Wing},
      {ItemSubtype::bag, SpriteAtlasGroup::Bag},
      {ItemSubtype::flag, SpriteAtlasGroup::Flag},
      {ItemSubtype::table, SpriteAtlasGroup::Table},
      {ItemSubtype::seat, SpriteAtlasGroup::Seat},
      {ItemSubtype::decor, SpriteAtlasGroup::Decor},
      {ItemSubtype::interactive, SpriteAtlasGroup::Interactive},
      {ItemSubtype::wallpaper, SpriteAtlasGroup::Wallpaper},
      {ItemSubtype::floor, SpriteAtlasGroup::Floor},
      {ItemSubtype::plant, SpriteAtlasGroup::Plant},
      {ItemSubtype::background, SpriteAtlasGroup::Background},
      {ItemSubtype::consume, SpriteAtlasGroup::Consume},
      {ItemSubtype::food, SpriteAtlasGroup::Food},
      {ItemSubtype::material, SpriteAtlasGroup::Material},
      {ItemSubtype::action, SpriteAtlasGroup::Action},
      {ItemSubtype::emoticon, SpriteAtlasGroup::Emoticon},
      {ItemSubtype::sticker, SpriteAtlasGroup::Sticker},
      {ItemSubtype::symbol, SpriteAtlasGroup::Symbol},
      {ItemSubtype::quest, SpriteAtlasGroup::Quest},
      {ItemSubtype::special, SpriteAtlasGroup::Special},
      {ItemSubtype::frameavatar, SpriteAtlasGroup::FrameAvatar},
      {ItemSubtype::framelevel, SpriteAtlasGroup::FrameLevel},
      {ItemSubtype::backgroundavatar, SpriteAtlasGroup::BackgroundAvatar},
      {ItemSubtype::backgroundprofile, SpriteAtlasGroup::BackgroundProfile},
  };
  return map;
}

// An unlisted subtype gives nullopt rather than SpriteAtlasGroup::None, so callers can stop before
// building an address for an atlas that does not apply.
std::optional<SpriteAtlasGroup> SpriteFromAtlasLoader::TryGetSpriteAtlasGroupFromItemSubtype(
    ItemSubtype itemSubtype) const {
  const auto& map = mapItemSubtypeToGroup();
  auto it = map.find(itemSubtype);
  if (it == map.end()) return std::nullopt;
  return it->second;
}

// Builds the string that serves both as load address and as cache key: group "UI" and sprite
// "icon_vip" give "UI[icon_vip]". Changing the format here alone would part it from the places
// that write the same shape by hand, LoadSpriteByGroupKey and GetCurrencySpriteKey.
std::string SpriteFromAtlasLoader::AtlasAddress(std::string_view group, std::string_view spriteName) {
  return lv::Format("{0}[{1}]", std::string(group), std::string(spriteName));
}

SpriteFromAtlasLoader::Sprite SpriteFromAtlasLoader::LoadSpriteBySubtype(ItemSubtype itemSubtype,
                                                                         const std::string& spriteName,
                                                                         LoadSpriteType loadSpriteType) {
  const auto group = TryGetSpriteAtlasGroupFromItemSubtype(itemSubtype);
  if (!group) return nullptr;
  return LoadSpriteByAtlasGroup(*group, spriteName, loadSpriteType);
}

// The cache is asked first with the full address, since a bare sprite name may occur in more than
// one atlas. On a miss LoadSpriteByKey loads the sprite and also fills the cache, so nothing is
// stored here.
SpriteFromAtlasLoader::Sprite SpriteFromAtlasLoader::LoadSpriteByAtlasGroup(SpriteAtlasGroup spriteAtlasGroup,
                                                                            const std::string& spriteName,
                                                                            LoadSpriteType loadSpriteType) {
  const std::string address = AtlasAddress(SpriteAtlasGroupName(spriteAtlasGroup), spriteName);
  if (auto cached = CacheSpriteFromAtlas::TryGetCacheSprite(address, loadSpriteType)) return *cached;
  return LoadSpriteByKey(spriteName, address, loadSpriteType);
}

// Takes the atlas name as text, for atlases chosen by a string instead of the enum. A key equal to
// an enum group's name produces the same address, so under Default both routes share one cache
// entry.
SpriteFromAtlasLoader::Sprite SpriteFromAtlasLoader::LoadSpriteByGroupKey(const std::string& groupKey,
                                                                          const std::string& spriteName,
                                                                          LoadSpriteType loadSpriteType) {
  const std::string address = groupKey + "[" + spriteName + "]";
  if (auto cached = CacheSpriteFromAtlas::TryGetCacheSprite(address, loadSpriteType)) return *cached;
  return LoadSpriteByKey(spriteName, address, LoadSpriteType::Default);
}

// Loads and returns the sprite in the same call. The key must be the complete address, because it
// is used unchanged for the load and for the cache entry; the sprite name plays no part.
SpriteFromAtlasLoader::Sprite SpriteFromAtlasLoader::LoadSpriteByKey(const std::string& /*spriteName*/,
                                                                     const std::string& key,
                                                                     LoadSpriteType loadSpriteType) {
  Addressable pin = Addressable::LoadAssetAsync(key);
  // The handle is stored before its result is requested, so a null result has to be undone through
  // Forget. Otherwise the entry would stay, and later lookups of this key would take it for a hit
  // and not try the load again.
  CacheSpriteFromAtlas::CacheLoadSprite(key, pin.handle, loadSpriteType);
  Sprite sprite = pin.GetResult();
  if (!sprite) CacheSpriteFromAtlas::Forget(key, pin.handle, loadSpriteType);
  return sprite;
}

// The name is taken by value, as in the other coroutines here, so that the coroutine frame owns
// it. A reference to a caller's temporary could dangle once the coroutine has been suspended.
lv::engine::Task<SpriteFromAtlasLoader::Sprite> SpriteFromAtlasLoader::LoadSpriteBySubtypeAsync(
    ItemSubtype itemSubtype, std::string spriteName, LoadSpriteType loadSpriteType) {
  const auto group = TryGetSpriteAtlasGroupFromItemSubtype(itemSubtype);
  if (!group) co_return nullptr;
  Sprite sprite = co_await LoadSpriteByAtlasGroupAsync(*group, spriteName, loadSpriteType);
  co_return sprite;
}

// The cache is checked only before the wait. Two calls for the same address that overlap can
// therefore both miss and both load; whichever finishes last stores its handle, and
// CacheLoadSprite releases the earlier one if the handles differ.
lv::engine::Task<SpriteFromAtlasLoader::Sprite> SpriteFromAtlasLoader::LoadSpriteByAtlasGroupAsync(
    SpriteAtlasGroup spriteAtlasGroup, std::string spriteName, LoadSpriteType loadSpriteType) {
  const std::string address = AtlasAddress(SpriteAtlasGroupName(spriteAtlasGroup), spriteName);
  if (auto cached = CacheSpriteFromAtlas::TryGetCacheSprite(address, loadSpriteType)) co_return *cached;
  Sprite sprite = co_await LoadSpriteByKeyAsync(spriteName, address, loadSpriteType);
  co_return sprite;
}

lv::engine::Task<SpriteFromAtlasLoader::Sprite> SpriteFromAtlasLoader::LoadSpriteByGroupKeyAsync(
    std::string groupKey, std::string spriteName, LoadSpriteType loadSpriteType) {
  const std::string address = groupKey + "[" + spriteName + "]";
  if (auto cached = CacheSpriteFromAtlas::TryGetCacheSprite(address, loadSpriteType)) co_return *cached;
  Sprite sprite = co_await LoadSpriteByKeyAsync(spriteName, address, LoadSpriteType::Default);
  co_return sprite;
}

// Unlike LoadSpriteByKey, this stores the handle only after the wait and only for a sprite that
// arrived. A load still in progress is thus not visible in the cache, and a failure has no entry
// to remove, just the pin to dispose of.
lv::engine::Task<SpriteFromAtlasLoader::Sprite> SpriteFromAtlasLoader::LoadSpriteByKeyAsync(
    std::string /*spriteName*/, std::string key, LoadSpriteType loadSpriteType) {
  Addressable pin = Addressable::LoadAssetAsync(key);
  Sprite sprite = co_await pin.GetResultOrDefaultAsync();
  if (sprite) {
    CacheSpriteFromAtlas::CacheLoadSprite(key, pin.handle, loadSpriteType);
  } else {
    pin.Dispose();  // a failed load is not cached
  }
  co_return sprite;
}

// ---------------------------------------------------------------------------------------------
// SpriteLoader

std::vector<std::string> SpriteLoader::loadedSpritePathList;

// The loader is created on the first call, which avoids depending on the order in which statics of
// different source files are initialized. It lives until the program ends, so coroutines started
// on it do not outlive their object in normal running.
SpriteFromAtlasLoader& SpriteLoader::SpriteAtlasManager() {
  static SpriteFromAtlasLoader loader;
  return loader;
}


// A category supplied by the caller wins and saves the database lookup. The result is still empty
// when none was given and the database does not know the item, so callers have to test it.
std::optional<CategoryData> SpriteLoader::ResolveCategory(const std::string& itemId,
                                                          std::optional<CategoryData> given) {
  if (given) return given;
  return GameDatabase::Instance().ItemDataContainer().TryGetCategoryFromItemId(itemId);
}

// Picks the route from the item's category. The load kind matters only on the atlas route; an icon
// loaded by path is tracked in the path list instead and is given back by Release, whatever kind
// was asked for. An item whose category cannot be found gives null.
SpriteLoader::Sprite SpriteLoader::LoadItemIcon(const std::string& itemId, std::optional<CategoryData> categoryData,
                                                const std::string& /*key*/, LoadSpriteType loadSpriteType) {
  const auto category = ResolveCategory(itemId, std::move(categoryData));
  if (!category) return nullptr;
  const auto c = static_cast<std::int32_t>(category->category);
  // Categories from avatar to etc, both included, have their icons in atlases. The test relies on
  // the order of the enumerators, so one placed between these two takes the atlas route as well.
  // An unmapped subtype inside the range returns null and does not fall back to a path.
  if (c >= static_cast<std::int32_t>(ItemCategory::avatar) && c <= static_cast<std::int32_t>(ItemCategory::etc)) {
    return SpriteAtlasManager().LoadSpriteBySubtype(category->subtype, itemId, loadSpriteType);
  }
  const std::string path = lv::Format(GraphicItemIconPath, std::string(lv::EnumToString(category->category)),
                                      ItemSubtypeName(category->subtype), itemId);
  return Load(path, "", true);
}

// Gives the address without loading anything, so no cache entry is made and nothing has to be
// released. The address is cleared first, which leaves it empty on each false return instead of
// holding a value from an earlier call. The choice rests on the subtype alone; the category range
// used by LoadItemIcon is not tested.
bool SpriteLoader::GetItemSpriteKey(const std::string& itemId, const std::string& /*key*/,
                                    std::optional<CategoryData> categoryData, std::string& address) {
  address.clear();
  const auto category = ResolveCategory(itemId, std::move(categoryData));
  if (!category) return false;
  const auto group = SpriteAtlasManager().TryGetSpriteAtlasGroupFromItemSubtype(category->subtype);
  if (!group) return false;
  address = SpriteFromAtlasLoader::AtlasAddress(SpriteAtlasGroupName(*group), itemId);
  return true;
}

bool SpriteLoader::GetCurrencySpriteKey(CurrencyType currencyType, const std::string& /*key*/, std::string& address) {
  address.clear();
  // currency00 has no icon address: the caller gets false and an empty string. Other values put
  // their enumerator name after "icon_cur_" in the UI atlas.
  if (currencyType == CurrencyType::currency00) return false;
  address = lv::Format("UI[icon_cur_{0}]", std::string(lv::EnumToString(currencyType)));
  return true;
}

SpriteLoader::Sprite SpriteLoader::LoadUIIconAndMainSprite(const std::string& spriteName) {
  return SpriteAtlasManager().LoadSpriteByAtlasGroup(SpriteAtlasGroup::UI, spriteName, LoadSpriteType::Default);
}

lv::engine::Task<SpriteLoader::Sprite> SpriteLoader::LoadUIIconAndMainSpriteAsync(std::string spriteName) {
  Sprite sprite = co_await SpriteAtlasManager().LoadSpriteByAtlasGroupAsync(SpriteAtlasGroup::UI, spriteName,
                                                                            LoadSpriteType::Default);
  co_return sprite;
}

// The prefix is joined to the name and the result is looked up as a sprite in the UI atlas, not as
// a file path. Callers pass the bare name, such as "exp" or "jobexp".
SpriteLoader::Sprite SpriteLoader::LoadCurrencyIcon(const std::string& currencyName) {
  return LoadUIIconAndMainSprite(std::string(GraphicCurrencyIconPath) + currencyName);
}

SpriteLoader::Sprite SpriteLoader::LoadGenderIcon(Gender gender) {
  return LoadUIIconAndMainSprite(
      lv::Format("{0}{1}", std::string(GraphicGenderIconPath), std::string(lv::EnumToString(gender))));
}

// Text form for callers that already hold the gender's name. It must match the enumerator name to
// reach the same sprite as the overload above.
SpriteLoader::Sprite SpriteLoader::LoadGenderIcon(const std::string& gender) {
  return LoadUIIconAndMainSprite(std::string(GraphicGenderIconPath) + gender);
}

SpriteLoader::Sprite SpriteLoader::LoadSpritesFromAtlasGroup(SpriteAtlasGroup atlasGroup, const std::string& spriteName,
                                                             LoadSpriteType loadSpriteType) {
  return SpriteAtlasManager().LoadSpriteByAtlasGroup(atlasGroup, spriteName, loadSpriteType);
}

SpriteLoader::Sprite SpriteLoader::LoadSpritesFromAtlasGroupKey(const std::string& atlasGroupKey,
                                                                const std::string& spriteName) {
  return SpriteAtlasManager().LoadSpriteByGroupKey(atlasGroupKey, spriteName, LoadSpriteType::Default);
}

// Loads by path, outside the atlas cache. Each call is recorded, so loading one path twice leaves
// two entries and Release later makes two release calls for it.
SpriteLoader::Sprite SpriteLoader::Load(const std::string& loadPath, const std::string& key, bool isKeepHandle) {
  // Recorded before the load and whatever its result, so a path whose load yields no sprite is
  // also passed to AddressableHelper::Release later.
  loadedSpritePathList.push_back(loadPath);
  return ResourcesHelper::LoadWithExtension<content::Sprite>(loadPath, AddressableHelper::SpriteExtension, key,
                                                             isKeepHandle);
}

// Clearing the list afterwards keeps a second call from releasing the same paths again. Sprites
// loaded through atlases are not covered; they go through CacheSpriteFromAtlas.
void SpriteLoader::Release() {
  for (const std::string& path : loadedSpritePathList) AddressableHelper::Release(path);
  loadedSpritePathList.clear();
}

// Scales a size to the largest one that fits the limits with its proportions kept. It enlarges as
// well as shrinks: 10 x 10 within 100 x 100 gives 100 x 100.
lv::engine::Vector2 SpriteLoader::GetMaxSizeWithin(lv::engine::Vector2 originalSize, lv::engine::Vector2 maxSize) {
  // Written as a negated "greater than" so that NaN is rejected along with zero and negative
  // sizes. This also keeps the divisions below from dividing by zero.
  if (!(originalSize.x > 0) || !(originalSize.y > 0)) return {0, 0};
  float width;
  float height;
  // Wide images fill the width first: 200 x 100 within 100 x 100 gives height 100 * 100 / 200 =
  // 50, so 100 x 50. Square images have a ratio of exactly 1 and take the other branch.
  if (originalSize.x / originalSize.y > 1) {
    height = originalSize.y * maxSize.x / originalSize.x;
    width = maxSize.x;
    // Filling the width can still overshoot a low limit. For 200 x 100 within 100 x 40 the height
    // comes out as 50, so the height is set to 40 and the width becomes 200 * 40 / 100 = 80.
    if (height > maxSize.y) {
      width = originalSize.x * maxSize.y / originalSize.y;
      height = maxSize.y;
    }
  } else {
    width = originalSize.x * maxSize.y / originalSize.y;
    height = maxSize.y;
    // The mirror case for tall images: 100 x 200 within 40 x 100 first gives width 50, which
    // exceeds 40, so the result is 40 wide and 200 * 40 / 100 = 80 high.
    if (width > maxSize.x) {
      width = maxSize.x;
      height = originalSize.y * maxSize.x / originalSize.x;
    }
  }
  return {width, height};
}

// Forgets the recorded paths without releasing them, so outside tests Release is the call to use.
void SpriteLoader::ResetForTests() {
  loadedSpritePathList.clear();
  CacheSpriteFromAtlas::ResetForTests();
}

}  // namespace Lumaville
