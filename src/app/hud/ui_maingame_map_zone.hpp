#pragma once
// The HUD's widgets that follow the segment the player is in. UiMaingameMapZone shows the map, zone
// and channel of a public area, or the owner and floors of a room with one button per floor to
// warp between floors and the button that buys the next floor (the own room for its owner, a club
// room for a role that may); a floor is paid in moons and the buttons follow at once.
// RoomEditorUiButton shows the room-editor button where the player may edit the room. Both are
// refreshed after each segment load. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/hud/hud_location.hpp"
#include "core/lifetime.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"

namespace Lumaville {

class LocalizedTextUI;
class LocalizeTextScroll;

class SelectFloorButton final : public lv::engine::Behaviour {
 public:
  lv::engine::Ref<lv::engine::ui::Button> button;
  lv::engine::Ref<lv::engine::GameObject> iconImage;
  lv::engine::Ref<lv::engine::ui::Text> valueText;

  void Init(std::function<void(int)> setFloorWarp, std::function<void()> setAddFloor);
  void SetFloorWarpButton(int floor);
  void SetAddFloorButton();
  // The floor it warps to; 0 for the buy button or a hidden one.
  int floor() const { return floor_; }
  bool IsAddFloor() const { return isAddFloor_; }

  static SelectFloorButton* Build(lv::engine::Transform* parent);

 private:
  std::function<void(int)> setFloorWarp_;
  std::function<void()> setAddFloor_;
  int floor_ = 0;
  bool isAddFloor_ = false;
};

class UiMaingameMapZone : public lv::core::WithLifetime {
 public:
  // Travels to a floor of the room the player is in (the own or another player's room, or the
  // visited club's room).
  using FloorTravel = std::function<void(const HudLocation& location, int floor)>;
  static constexpr int kFloorButtonCount = 5;

  lv::engine::Ref<lv::engine::GameObject> mapZoneUiObject;
  lv::engine::Ref<LocalizedTextUI> mapText;
  lv::engine::Ref<lv::engine::ui::Text> zoneText;
  lv::engine::Ref<lv::engine::GameObject> roomFloorUiObject;
  lv::engine::Ref<LocalizedTextUI> roomMapText;
  std::unique_ptr<LocalizeTextScroll> headerTextScroll;
  std::vector<lv::engine::Ref<SelectFloorButton>> floorButtons;
  lv::engine::Ref<lv::engine::ui::Button> toggleFloorButton;
  lv::engine::Ref<lv::engine::GameObject> floorSelectGroup;
  lv::engine::Ref<lv::engine::GameObject> toggleFloorArrow;
  FloorTravel floorTravel;

  UiMaingameMapZone();
  ~UiMaingameMapZone();

  // The floor the player is on, 1-based.
  static int CurrentFloor();
  static void SetCurrentFloor(int floor);

  void Initialize();
  void UpdateMapZoneUiMaingame(const HudLocation& location);
  void ToggleFloorButtonGroup();
  void ResetFloorButtonGroup();
  void SetRoomFloorUi(int additionFloor);
  void SetButtons();
  bool CanPlayerPurchaseFloor(bool isMyRoom) const;
  void WarpToTargetFloor(int floor);
  void OnClickAddFloor();
  lv::engine::Task<void> OnConfirmPurchaseFloor(int price, bool isMyRoom);

  int ownerRoomPurchasedFloor() const { return ownerRoomPurchasedFloor_; }
  bool isWarpFloor() const { return isWarpFloor_; }
  const HudLocation& location() const { return location_; }
  // The header's text as shown.
  std::string HeaderText() const;

  void Build(lv::engine::Transform* parent);

 private:
  static lv::engine::Task<void> PurchaseFloor(UiMaingameMapZone* self, lv::core::LifetimeToken alive, int price,
                                              bool isMyRoom);

  HudLocation location_;
  int roomSet_ = 0;
  int ownerRoomPurchasedFloor_ = 1;
  bool isWarpFloor_ = false;
};

class RoomEditorUiButton {
 public:
  lv::engine::Ref<lv::engine::ui::Button> roomEditorButton;
  lv::engine::Ref<LocalizedTextUI> roomEditorLocalizedText;
  // Starts the room's edit mode: unless set otherwise, the current level's room manager opens
  // the room editor.
  std::function<void()> startEditMode;

  void Initialize();
  void EnableRoomEditingButton(const HudLocation& location);
  void OpenRoomEditor();
  // In a shared room: a game master at once; otherwise the permission, nobody else editing, and
  // alone the player records themself as the editor (true); with others present the claim is
  // sent and the editor opens when it comes back (false).
  bool CanOpenSharedroomEditor();
  bool CheckPermission(bool isShowPopup) const;
  // Another member edits this shared room: the stock popup ClubEditing or MaritalEditing.
  bool IsOtherEditing() const;
  void SetLocalSharedRoomEditor() const;
  // The EditingRoom claim to the match, the dimming overlay until it comes back.
  void SendEditRoom() const;
  bool IsShown() const;
  // The current room match holds only the local player.
  static bool IsAlone();
  // The current level's room manager enters build mode (nothing without a level).
  static void StartLevelEditMode();

  void Build(lv::engine::Transform* parent);

 private:
  HudLocation location_;
};

}  // namespace Lumaville
