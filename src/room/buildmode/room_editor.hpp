#pragma once
// RoomEditor (node RoomEditor): the build-mode panel. It lists the furniture the player may place
// (the player's own entries, the club's warehouse read afresh, or every furniture item for a game
// master) in tabs by type and subtype, switches an own room to the build-mode shop "shop_fur_00"
// where pieces are placed as previews and bought through the confirm-purchase node, keeps the
// piece counter against the cap (300 on a club's first floor and in a marital house, 100
// elsewhere; placing stops at exactly the cap), and closes build mode by saving or by discarding
// the edit. The per-item records of the edit are RoomEditBookkeeping's. RoomObjectOverlay is the
// small panel that follows the selected piece (done, back to the list, rotate). Main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/item_enums.hpp"
#include "data/item_instance.hpp"
#include "data/item_utils.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/tasks/cancellation.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "avatar/panel/bag_item_picker.hpp"
#include "room/buildmode/room_edit_bookkeeping.hpp"
#include "ui/items/show_item_node.hpp"

namespace Lumaville {

class BaseFurnitureObject;
class CameraFollow;
class GridObject;
class RoomEditor;
class RoomManager;
namespace Store {
class ShowCurrency;
}  // namespace Store
class SwapButton;
struct PurchaseCallbackParam;
struct RawItemData;

// The panel that follows the selected piece in build mode.
class RoomObjectOverlay : public lv::engine::Behaviour {
 public:
  lv::engine::Ref<lv::engine::GameObject> panel;
  lv::engine::Ref<lv::engine::ui::Button> removeButton;
  lv::engine::Ref<lv::engine::ui::Button> returnToInventoryButton;
  lv::engine::Ref<lv::engine::ui::Button> rotateButton;

  void Init(RoomManager* roomManager);
  void InitUi(RoomEditor* roomEditor);
  // Shows the panel on the piece and puts it into its edit state; nothing without a piece.
  void SetObject(BaseFurnitureObject* furniture);
  void HideOverlay();
  void RotateSelectingObject();
  // Done: the piece is deselected and the panel hidden.
  void DeSelectObject();
  // The piece deselected and, when the editor takes it back, removed from the room.
  void RemoveSelectingObject();
  void ReturnSelectingObject();
  BaseFurnitureObject* CurrentFurniture() const { return currentFurniture.Get(); }
  const lv::engine::Vector3& StartPos() const { return startPos; }

  void Awake() override;
  void Update() override;

 private:
  RoomManager* roomManager = nullptr;
  lv::engine::Ref<RoomEditor> roomEditor;
  lv::engine::Ref<BaseFurnitureObject> currentFurniture;
  lv::engine::Vector3 startPos{};
  bool wired_ = false;
};

class RoomEditor : public ShowItemNode {
 public:
  static constexpr std::string_view FurnitureShopId = "shop_fur_00";
  static constexpr ShopType ShopIdType = ShopType::BuildModeShop;
  static constexpr float MaxSubtype = 6.0F;
  static constexpr std::int32_t MaxFurnitureCount = RoomEditBookkeeping::MaxFurnitureCount;
  static constexpr std::int32_t MaxClubFurnitureFirstFloor = RoomEditBookkeeping::MaxClubFurnitureFirstFloor;
  static constexpr float YOffsetContentPanelClub = 80;
  static constexpr float CameraSize = 4.4F;
  // The item grid: tiles of kTileSize, kTilesPerRow to a row, in a view of kGridWidth x kGridHeight.
  static constexpr float kTileSize = 140;
  static constexpr float kTileSpacing = 12;
  static constexpr int kTilesPerRow = 4;
  static constexpr float kGridWidth = kTilesPerRow * kTileSize + (kTilesPerRow - 1) * kTileSpacing;
  static constexpr float kGridHeight = 700;

  // The editor open now (build mode), or null.
  static inline lv::engine::Ref<RoomEditor> Current;

  lv::engine::Ref<SwapButton> swapButton;
  lv::engine::Ref<lv::engine::ui::Button> confirmButton;
  lv::engine::Ref<lv::engine::ui::Button> hidePopupButton;
  lv::engine::Ref<lv::engine::ui::Button> showPopupButton;
  lv::engine::Ref<lv::engine::GameObject> furniturePanel;
  lv::engine::Ref<lv::engine::GameObject> categoryButtonPanel;
  lv::engine::Ref<Store::ShowCurrency> showCurrency;
  lv::engine::Ref<lv::engine::ui::Text> furnitureCountText;
  lv::engine::Ref<lv::engine::RectTransform> contentPanel;
  lv::engine::Ref<lv::engine::ui::Text> headerText;
  // The item grid is the node's recycling list (loopScrollRect): it keeps only the tiles in view
  // and binds them to the picker's button records as they scroll in. The tile template and the
  // overlay of the selection.
  lv::engine::Ref<lv::engine::GameObject> itemButtonTemplate;
  lv::engine::Ref<RoomObjectOverlay> roomObjectOverlay;
  // The models behind the grid: the selected tab's entries (the bag's order), or in shop mode the
  // shop's items (the shop's order), as button records whose tap places the item.
  std::unique_ptr<BagItemPicker> itemPicker = std::make_unique<BagItemPicker>();
  std::unique_ptr<BaseItemPicker> shopItemPicker = std::make_unique<BaseItemPicker>();
  // The records the grid shows now.
  const std::vector<UsableItemButtonDataPtr>& ShownItems() const {
    return isShop ? shopItemPicker->usableItemDatas : itemPicker->usableItemDatas;
  }

  // The records of the current edit, with the editor's inventory list.
  RoomEditBookkeeping book;
  std::vector<std::shared_ptr<const RawItemData>> shopRawItemDataList;
  ItemUtils::TypeMenu shopUiData;
  ItemUtils::TypeMenu itemUiData;
  std::vector<std::shared_ptr<ItemInstance>> currnetShowItemInstanceList;
  std::vector<std::shared_ptr<const RawItemData>> currnetShowShopItem;

  MainGameMessage NodeMessage() const override { return MainGameMessage::RoomEditing; }

  // On every entry to build mode (its opening runs it with the level's room manager): the cap, the lists (the inventory
  // list loads without being awaited), the origin cell under the local character and the counter.
  void Initialize(RoomManager* roomManager, GridObject*& originGrid);
  void WhenOpen() override;
  void WhenClose() override;
  // Closed by the navigator (its close cross or back): the edit's items given back, then Exit.
  void OnClose() override;
  // Closed when the application resumes in build mode.
  void ManualCloseRoomEditor();
  // Leaves build mode behind a fade, once: a close while it is under way does nothing.
  void Exit();

  void InitData();
  void SetUiData();
  void GetFurnitureShopItemInstanceData();
  // Every furniture item as an entry of 999 (what a game master may place).
  static std::vector<std::shared_ptr<ItemInstance>> GetAdminAvailableItem();
  // Loads the inventory list by segment; isInitData once it is loaded (an error leaves it false).
  static lv::engine::Task<void> SetInventoryData(lv::engine::Ref<RoomEditor> self);
  // Rebuilds the tabs, waits for the inventory list (the wait ends when the editor closes), then
  // selects the first tab.
  static lv::engine::Task<void> InitSubtypeButton(lv::engine::Ref<RoomEditor> self, lv::engine::CancellationToken token);
  void ShowItemBySubtype(const CategoryData& categoryData);
  void ShowItemBySubtypeBase(const CategoryData& categoryData);
  void SetCurrentShowItemInstance(const CategoryData& categoryData);
  void RefreshItemUI(bool playSound);

  void SetCamera(const lv::engine::Vector3& position);
  void HidePanel();
  void ShowPanel();

  // Inventory and shop (own rooms only).
  void OnSwap(ItemType type);
  void InitShopFurniture();
  void OpenConfirmShop();
  void OnShopSuccess(const PurchaseCallbackParam& result);

  // Whether the player may save the room being edited: a marital house of the player's own
  // marriage; a club floor when no club is visited, for a role that may edit it, or for a game
  // master; any other room.
  bool MaySave() const;
  // Saves and leaves (the confirm button in inventory mode); not awaited by the button. A player
  // who may not save sees "club_permission_build" and the editor stays open with its changes.
  static lv::engine::Task<void> SaveAndExit(lv::engine::Ref<RoomEditor> self);
  // After a successful save: leaves build mode and tells the match (EditRoom) so peers reload.
  void EditRoomSendReceive();

  // A tap on a grid tile: a piece, a wallpaper or floor, or a walking area or background; a
  // locked entry shows ItemLocked.
  void SpawnFurniture(const UsableItemButtonDataPtr& buttonData);
  void SpawnFurnitureById(const std::string& itemId, bool isLocked = false);
  // Places a new piece of the item (after any creation in progress), unless at the cap.
  static lv::engine::Task<void> SpawnNormalFurniture(lv::engine::Ref<RoomEditor> self, std::string itemId);
  void FurnitureOnSpawnNewItem(const std::string& itemId);
  void OnSpawnNewRoomComponent(ItemSubtype subtype, const std::string& itemId);
  // Gives a removed piece back; false when it must stay (the reason shown).
  bool RemoveFurniture(const std::string& itemId, bool isNew, bool isComponent);
  void RemoveItemInstanceAndRefreshUI(const std::string& itemId);
  void ReturnItemToInstance();
  void SetFurnitureCount();
  void OnSelectFurniture(BaseFurnitureObject* furniture, bool isHidePanel);

  bool IsShop() const { return isShop; }
  bool IsInitData() const { return isInitData; }
  bool IsExiting() const { return isExiting; }
  bool IsSpawningFurniture() const { return isSpawningFurniture; }
  std::int32_t MaxFurniture() const { return book.maxFurniture; }
  std::int32_t CurrentFurnitureCount() const { return book.currentFurnitureCount; }
  SegmentType CurrentSegmentType() const { return currentSegmentType; }
  RoomManager* Manager() const { return roomManager; }
  CameraFollow* Camera() const { return cameraFollow; }
  const lv::engine::Vector3& OpenCameraTarget() const { return openCameraTarget; }
  const lv::engine::Vector3& CloseCameraTarget() const { return closeCameraTarget; }
  const std::string& HeaderKey() const { return headerKey; }

  static lv::engine::GameObject* BuildTemplate();
  // The grid's recycling list under the list panel, with its tile template under the root.
  static void BuildItemGrid(RoomEditor& editor, lv::engine::Transform* panel, lv::engine::Transform* root);
  static void RegisterTemplate();

 private:
  // Whether the bag the edit draws on can take the item back.
  bool CanTakeBack(const std::string& itemId) const;
  void SetHeaderKey(std::string key);
  void SetUiMenu(const ItemUtils::TypeMenu& types);
  void SetConfirmAction(std::function<void()> action);
  // The picker's records for the tab shown (inventory entries or shop items); an empty tab
  // empties the picker.
  void SetPickerData();
  // The grid shows the picker's records: refilled from the start, or refreshed where it stands;
  // empty while the list panel is hidden or the tab has nothing.
  void FillGrid(bool refill);
  void StartSubtypeButtons();

  RoomManager* roomManager = nullptr;
  CameraFollow* cameraFollow = nullptr;
  bool isGameMaster = false;
  bool isShop = false;
  bool isSystemSegment = false;
  SegmentType currentSegmentType = SegmentType::MyRoom;
  bool isUpdateData = false;
  bool isInitData = false;
  bool isSpawningFurniture = false;
  bool isBuilt = false;
  bool isExiting = false;
  std::string headerKey;
  lv::engine::Vector3 openCameraTarget{};
  lv::engine::Vector3 closeCameraTarget{};
  // The points the camera looks at with the list open and closed (made on first use, gone with the
  // editor).
  lv::engine::Ref<lv::engine::GameObject> openCameraObject;
  lv::engine::Ref<lv::engine::GameObject> closeCameraObject;
  static lv::engine::Transform* CameraTargetAt(lv::engine::Ref<lv::engine::GameObject>& holder, const char* name,
                                               const lv::engine::Vector3& position);
  std::unique_ptr<lv::engine::CancellationTokenSource> tabsToken;
};

}  // namespace Lumaville
