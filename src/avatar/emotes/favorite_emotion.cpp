/*
 * Ties a saved list of item ids to the item lists that the emote tabs display. The ids are loaded
 * first; EmotionItemData then sorts the owned chat items by subtype and resolves the ids into a
 * favourites list. That list is one shared object, held by both the tab dictionary and
 * FavoriteEmotion, so a later SaveEmote changes the tab without a rebuild. Ids and shown items are
 * separate lists: an id can stay saved while its item is hidden or not owned.
 */
#include "avatar/emotes/favorite_emotion.hpp"

#include <algorithm>
#include <exception>

#include "avatar/avatar_town.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_instance.hpp"
#include "engine/debug.hpp"
#include "player/inventory.hpp"
#include "player/local_save_manager.hpp"
#include "player/player_data.hpp"

namespace Lumaville::ActionEmotion {

// ---- FavoriteEmotion

FavoriteEmotion::FavoriteEmotion() {
  LocalSaveManager& store = AvatarTown::LocalSave();
  if (!store.HasKey(FavoriteEmoteSaveKey)) return;
  try {
    FavoriteEmoteItemIds = store.LoadObject<std::vector<std::string>>(FavoriteEmoteSaveKey).value_or(std::vector<std::string>{});
  } catch (const std::exception& error) {
    lv::engine::Debug::LogWarning(std::string("The saved favourite emotes do not read: ") + error.what());
    FavoriteEmoteItemIds.clear();
  }
}

// The floor sit is built from its id alone, so it resolves without an inventory entry; any other
// id needs an owned instance.
std::shared_ptr<const RawItemData> FavoriteEmotion::Resolve(const std::string& itemId) {
  if (itemId == SpecialActionId) return ItemInstance(itemId).RawItemData();
  std::shared_ptr<ItemInstance> owned = PlayerData::Inventory.GetItemInstanceById(itemId);
  return owned ? owned->RawItemData() : nullptr;
}

void FavoriteEmotion::SaveEmote(const std::string& itemId) {
  UpdateDatas(itemId);
  AddItemIdToList(itemId);
  SaveList();
}

void FavoriteEmotion::UpdateDatas(const std::string& itemId) {
  EmoteItemList& shown = *FavoriteEmoteDatas;
  auto found = std::find_if(shown.begin(), shown.end(), [&itemId](const auto& item) { return item && item->itemId == itemId; });
  std::shared_ptr<const RawItemData> item;
  if (found != shown.end()) {
    item = *found;
    shown.erase(found);
  } else {
    item = Resolve(itemId);
    // Only an item that resolves is shown; its id is still recorded below.
    if (!item) return;
    // With a full list this frees the last slot, so the insert below ends at MaxFavoriteCount
    // again. An item already shown skips this step, because its own removal made the room.
    if (static_cast<int>(shown.size()) >= MaxFavoriteCount) shown.erase(shown.begin() + (MaxFavoriteCount - 1));
  }
  shown.insert(shown.begin(), std::move(item));
}

// Moves the id to the front: with a, b, c saved, using c gives c, a, b and drops nothing. Only a
// new id in a full list pushes out the last one.
void FavoriteEmotion::AddItemIdToList(const std::string& itemId) {
  auto found = std::find(FavoriteEmoteItemIds.begin(), FavoriteEmoteItemIds.end(), itemId);
  if (found != FavoriteEmoteItemIds.end()) {
    FavoriteEmoteItemIds.erase(found);
  } else if (static_cast<int>(FavoriteEmoteItemIds.size()) >= LimitSaveEmote) {
    FavoriteEmoteItemIds.pop_back();
  }
  FavoriteEmoteItemIds.insert(FavoriteEmoteItemIds.begin(), itemId);
}

void FavoriteEmotion::SaveList() { AvatarTown::LocalSave().Save(FavoriteEmoteSaveKey, FavoriteEmoteItemIds); }

// ---- EmotionItemData

EmotionItemData::EmotionItemData(std::shared_ptr<FavoriteEmotion> favorite) : favoriteEmotion(std::move(favorite)) {
  InitDatas();
}

bool EmotionItemData::IsChatPanelOpening() {
  MainSceneDoors* doors = AvatarTown::MainScene();
  return doors != nullptr && doors->IsChatOpen();
}

void EmotionItemData::InitDatas() {
  for (const auto& [id, instance] : PlayerData::Inventory.GetFilteredTypeItemInstanceDict(ItemCategory::etc, ItemType::chat)) {
    if (instance) AddItemData(instance->RawItemData());
  }
  AddFavoriteDatas();
}

void EmotionItemData::AddItemData(const std::shared_ptr<const RawItemData>& item) {
  if (!item) return;
  std::shared_ptr<EmoteItemList>& list = etcItemDict[EmotionExtension::ToEmotionMenuType(item->CategoryData().subtype)];
  if (!list) list = std::make_shared<EmoteItemList>();
  list->push_back(item);
}

void EmotionItemData::AddFavoriteDatas() {
  auto favorites = std::make_shared<EmoteItemList>();
  // Entered before the record is checked, so TryGetDatas finds a favourites list, perhaps empty,
  // even when no emote was saved.
  etcItemDict[EmotionMenuType::Favorite] = favorites;
  const bool chatOpen = IsChatPanelOpening();
  if (favoriteEmotion) {
    for (const std::string& id : favoriteEmotion->FavoriteEmoteItemIds) {
      std::shared_ptr<const RawItemData> item = FavoriteEmotion::Resolve(id);
      // A saved favourite no longer owned stays saved and is not shown.
      if (!item) continue;
      if (!chatOpen && EmotionExtension::IsChatType(item->CategoryData().subtype)) continue;
      favorites->push_back(std::move(item));
      // Counts only the items that passed the checks above, so a skipped id takes no slot and an
      // older one can fill it.
      if (static_cast<int>(favorites->size()) >= MaxFavoriteCount) break;
    }
    favoriteEmotion->SetFavoriteEmoteDatas(favorites);
  }
}

bool EmotionItemData::TryGetDatas(EmotionMenuType kind, std::shared_ptr<EmoteItemList>& datas) const {
  auto found = etcItemDict.find(kind);
  if (found == etcItemDict.end() || !found->second) return false;
  datas = found->second;
  return true;
}

void EmotionItemData::HideEmoteTypeInfavorite(const std::string& categoryId) {
  std::shared_ptr<EmoteItemList> favorites;
  if (!TryGetDatas(EmotionMenuType::Favorite, favorites)) return;
  // Edits the shared list in place, so FavoriteEmotion loses the items too; using such an emote
  // again brings it back through UpdateDatas.
  std::erase_if(*favorites, [&categoryId](const auto& item) { return item && item->masterItem.categoryId == categoryId; });
}

}  // namespace Lumaville::ActionEmotion
