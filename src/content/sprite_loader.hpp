#pragma once
// The sprite loaders: SpriteLoader is the facade the screens call for item, currency, gender and
// UI icons and loose images; SpriteFromAtlasLoader resolves sprites of atlases (by item subtype,
// atlas group or group key); CacheSpriteFromAtlas keeps the load handle of every atlas sprite in
// three caches by LoadSpriteType, so a sprite shown again is not loaded again and a whole kind is
// released at once (Panel when a panel closes, Notification when the last toast closes, Default
// and Panel when the player travels).
//
// The caches are keyed by the sprite's full address ("Hat[cht00001__]"), so two atlases holding a
// sprite of one name never hand out each other's sprite; a replaced or dropped handle is released,
// and a failed load is not cached.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/item_data_container.hpp"
#include "data/item/category_data.hpp"
#include "engine/math.hpp"
#include "engine/tasks.hpp"
#include "services/content/content_system.hpp"

namespace Lumaville {

// The atlases of the content; the member's name is the atlas's name in sprite addresses.
enum class SpriteAtlasGroup : std::int32_t {
  None,
  UI,
  VuduvAdidoRun,
  Trophy,
  BirdWatching,
  Fishing,
  InsectCatching,
  Mining,
  Selfie,
  SeaFishing,
  SweepLeaves,
  Stargazing,
  Material,
  Action,
  Emoticon,
  Quest,
  Special,
  Sticker,
  Symbol,
  Consume,
  Food,
  Bag,
  Flag,
  Hat,
  ToolL,
  ToolR,
  Wing,
  Background,
  Decor,
  Floor,
  Interactive,
  Plant,
  Seat,
  Table,
  Wallpaper,
  Equipment,
  Tarot,
  Career,
  Subtype,
  Profile,
  Source,
  Mail,
  Leaderboard,
  Workboard,
  Community,
  Effect,
  Effect128,
  FrameIcon,
  DefaultPlant,
  Sheep,
  System,
  Machine,
  fip00001__,
  fip00002__,
  fip00003__,
  fip00004__,
  fip00005__,
  fip00006__,
  fip00007__,
  fip00008__,
  fip00009__,
  fip00010__,
  fip00015__,
  fip00017__,
  fip00018__,
  fip00019__,
  fip00022__,
  PineApple,
  Easter,
  Event,
  Fusion,
  StickerBook,
  FrameAvatar,
  FrameLevel,
  BackgroundAvatar,
  BackgroundProfile,
};
inline constexpr int kSpriteAtlasGroupCount = 76;

// The member's name ("UI", "fip00001__"); the number as text for a value without one.
std::string SpriteAtlasGroupName(SpriteAtlasGroup group);

class CacheSpriteFromAtlas {
 public:
  enum class LoadSpriteType { Default = 0, Panel = 1, Notification = 2 };
  using SpriteHandle = lv::services::content::AssetHandle<lv::services::content::Sprite>;
  using Sprite = std::shared_ptr<const lv::services::content::Sprite>;

  // The cached sprite of that address in that kind, or none.
  static std::optional<Sprite> TryGetCacheSprite(const std::string& spriteKey, LoadSpriteType loadSpriteType);
  // Stores the handle under the address, releasing the handle it replaces.
  static void CacheLoadSprite(const std::string& spriteKey, const SpriteHandle& handle, LoadSpriteType loadSpriteType);
  // Removes one entry (releasing it) when it holds exactly this handle.
  static void Forget(const std::string& spriteKey, const SpriteHandle& handle, LoadSpriteType loadSpriteType);
  static void ReleaseOperations(LoadSpriteType loadSpriteType);
  static void ReleasePanelUIOperation() { ReleaseOperations(LoadSpriteType::Panel); }
  // A travel: releases every kind and empties all three caches.
  static void ReleaseAllOperation();

  static std::size_t Count(LoadSpriteType loadSpriteType);
  // Forgets everything without releasing (the content system of a test is gone).
  static void ResetForTests() { spriteCaches.clear(); }

 private:
  static std::map<LoadSpriteType, std::map<std::string, SpriteHandle>> spriteCaches;
};

class SpriteFromAtlasLoader {
 public:
  using LoadSpriteType = CacheSpriteFromAtlas::LoadSpriteType;
  using Sprite = CacheSpriteFromAtlas::Sprite;

  static const std::map<ItemSubtype, SpriteAtlasGroup>& mapItemSubtypeToGroup();

  std::optional<SpriteAtlasGroup> TryGetSpriteAtlasGroupFromItemSubtype(ItemSubtype itemSubtype) const;

  Sprite LoadSpriteBySubtype(ItemSubtype itemSubtype, const std::string& spriteName,
                             LoadSpriteType loadSpriteType = LoadSpriteType::Default);
  Sprite LoadSpriteByAtlasGroup(SpriteAtlasGroup spriteAtlasGroup, const std::string& spriteName,
                                LoadSpriteType loadSpriteType = LoadSpriteType::Default);
  // Looked up in the requested kind, loaded and cached as Default.
  Sprite LoadSpriteByGroupKey(const std::string& groupKey, const std::string& spriteName,
                              LoadSpriteType loadSpriteType = LoadSpriteType::Default);
  // Blocking load of the address, cached under it in that kind before it completes.
  Sprite LoadSpriteByKey(const std::string& spriteName, const std::string& key, LoadSpriteType loadSpriteType);

  lv::engine::Task<Sprite> LoadSpriteBySubtypeAsync(ItemSubtype itemSubtype, std::string spriteName,
                                                    LoadSpriteType loadSpriteType = LoadSpriteType::Default);
  lv::engine::Task<Sprite> LoadSpriteByAtlasGroupAsync(SpriteAtlasGroup spriteAtlasGroup, std::string spriteName,
                                                       LoadSpriteType loadSpriteType = LoadSpriteType::Default);
  lv::engine::Task<Sprite> LoadSpriteByGroupKeyAsync(std::string groupKey, std::string spriteName,
                                                     LoadSpriteType loadSpriteType = LoadSpriteType::Default);
  lv::engine::Task<Sprite> LoadSpriteByKeyAsync(std::string spriteName, std::string key, LoadSpriteType loadSpriteType);

  // "{group}[{sprite}]"
  static std::string AtlasAddress(std::string_view group, std::string_view spriteName);

  CacheSpriteFromAtlas cahceSpriteFromAtlas;
};

class SpriteLoader {
 public:
  using LoadSpriteType = CacheSpriteFromAtlas::LoadSpriteType;
  using Sprite = CacheSpriteFromAtlas::Sprite;

  static constexpr std::string_view GraphicItemIconPath = "Graphic/{0}/{1}/{2}";
  static constexpr std::string_view GraphicGenderIconPath = "icon_gender_";
  static constexpr std::string_view GraphicCurrencyIconPath = "icon_cur_";
  static constexpr std::string_view DefaultEffectIcon = "icon_effect000";

  static SpriteFromAtlasLoader& SpriteAtlasManager();

  // The icon of an item: from the atlas of its subtype for categories avatar to etc, else the
  // loose image "Graphic/{category}/{subtype}/{itemId}" kept by path. key is not used.
  static Sprite LoadItemIcon(const std::string& itemId, std::optional<CategoryData> categoryData = std::nullopt,
                             const std::string& key = "", LoadSpriteType loadSpriteType = LoadSpriteType::Default);
  // The atlas address of an item's icon; false when its category is unknown or its subtype has no
  // atlas.
  static bool GetItemSpriteKey(const std::string& itemId, const std::string& key,
                               std::optional<CategoryData> categoryData, std::string& address);
  // "UI[icon_cur_{name}]"; false for currency00.
  static bool GetCurrencySpriteKey(CurrencyType currencyType, const std::string& key, std::string& address);

  static Sprite LoadUIIconAndMainSprite(const std::string& spriteName);
  static lv::engine::Task<Sprite> LoadUIIconAndMainSpriteAsync(std::string spriteName);
  static Sprite LoadCurrencyIcon(const std::string& currencyName);
  static Sprite LoadGenderIcon(Gender gender);
  static Sprite LoadGenderIcon(const std::string& gender);
  static Sprite LoadSpritesFromAtlasGroup(SpriteAtlasGroup atlasGroup, const std::string& spriteName,
                                          LoadSpriteType loadSpriteType = LoadSpriteType::Default);
  static Sprite LoadSpritesFromAtlasGroupKey(const std::string& atlasGroupKey, const std::string& spriteName);

  // A loose image under the content root (path + ".png"), kept by path until Release.
  static Sprite Load(const std::string& loadPath, const std::string& key = "", bool isKeepHandle = true);
  // Releases every loose image loaded through Load.
  static void Release();
  static const std::vector<std::string>& LoadedSpritePaths() { return loadedSpritePathList; }

  // The largest size of the original's aspect ratio inside maxSize; (0, 0) for an original or a
  // box without area.
  static lv::engine::Vector2 GetMaxSizeWithin(lv::engine::Vector2 originalSize, lv::engine::Vector2 maxSize);

  static void ResetForTests();

 private:
  static std::optional<CategoryData> ResolveCategory(const std::string& itemId, std::optional<CategoryData> given);

  static std::vector<std::string> loadedSpritePathList;
};

}  // namespace Lumaville
