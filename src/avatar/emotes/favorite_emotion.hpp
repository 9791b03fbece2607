#pragma once
// FavoriteEmotion: the emotes the player used last, most recent first: the item ids kept in the
// local save (at most LimitSaveEmote) and the items shown in the favourites tab (at most
// MaxFavoriteCount). EmotionItemData: the emote items the player owns, listed per tab, and the
// favourites tab. Main thread.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "avatar/emotes/emotion_types.hpp"

namespace Lumaville {
struct RawItemData;
}

namespace Lumaville::ActionEmotion {

using EmoteItemList = std::vector<std::shared_ptr<const RawItemData>>;

class FavoriteEmotion {
 public:
  // Loads the saved ids (none saved, or a saved text that does not read: an empty list).
  FavoriteEmotion();

  std::vector<std::string> FavoriteEmoteItemIds;
  // The favourites tab's list itself: what SaveEmote puts in front shows at once.
  std::shared_ptr<EmoteItemList> FavoriteEmoteDatas = std::make_shared<EmoteItemList>();

  void SetFavoriteEmoteDatas(std::shared_ptr<EmoteItemList> datas) { FavoriteEmoteDatas = std::move(datas); }
  // Moves the emote to the front of both lists (a new one drops the oldest beyond the limits) and
  // saves the ids. An id that resolves to no item is kept in the ids but not shown.
  void SaveEmote(const std::string& itemId);

  // The record of an emote the player may use: the owned item, or the floor sit whether owned or
  // not; none otherwise.
  static std::shared_ptr<const RawItemData> Resolve(const std::string& itemId);

 private:
  void UpdateDatas(const std::string& itemId);
  void AddItemIdToList(const std::string& itemId);
  void SaveList();
};

class EmotionItemData {
 public:
  // Lists the owned emotes per tab and the favourites at once (the favourites' list becomes the
  // favourite record's shown list).
  explicit EmotionItemData(std::shared_ptr<FavoriteEmotion> favoriteEmotion);

  // The list of the tab; false when the player has nothing of that kind.
  bool TryGetDatas(EmotionMenuType kind, std::shared_ptr<EmoteItemList>& datas) const;
  // Takes every favourite of the item's category code out of the favourites tab (the saved ids
  // stay).
  void HideEmoteTypeInfavorite(const std::string& categoryId);

  // Whether the HUD's chat panel is open: stickers and symbols are offered only then.
  static bool IsChatPanelOpening();

 private:
  void InitDatas();
  void AddItemData(const std::shared_ptr<const RawItemData>& item);
  void AddFavoriteDatas();

  std::map<EmotionMenuType, std::shared_ptr<EmoteItemList>> etcItemDict;
  std::shared_ptr<FavoriteEmotion> favoriteEmotion;
};

}  // namespace Lumaville::ActionEmotion
