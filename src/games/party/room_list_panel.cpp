/*
 * Wires the buttons and inputs of the room list, of a single room entry and of the room creation
 * form. In each of them Initialize attaches handlers that hold a Ref to their panel, and
 * Unitialize takes them off again. The creation form ties this pair to Open and Close, so its
 * handlers exist just while it is open. The room list also loads the player's avatar in the
 * background, behind a loading mask.
 */
#include "games/party/room_list_panel.hpp"

#include "avatar/ui/avatar_ui_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
// The drop-down needs its item's widgets complete.
#include "engine/ui/dropdown.hpp"
#include "engine/ui/input_field.hpp"
#include "games/party/party_game_sound.hpp"
#include "player/player_data.hpp"

namespace Lumaville {

namespace ui = lv::engine::ui;

namespace {

void PlaySound(const char* name) { PlayPartyGameSound(name); }

// Serves widgets that offer RemoveAllListeners themselves; a plain ui::Button keeps its listeners
// in onClick and is cleared separately.
template <class Widget>
void RemoveClicks(const lv::engine::Ref<Widget>& widget) {
  if (Widget* w = widget.Get()) w->RemoveAllListeners();
}

}  // namespace

// ---- RoomListPanel

void RoomListPanel::Initialize() {
  lv::engine::Ref<RoomListPanel> self(this);
  // The helper borrows self by reference because it is used only within this call, whereas the
  // click handler stores its own copy of the Ref and outlives Initialize.
  auto bind = [&self](const lv::engine::Ref<ButtonWidthLabel>& button, void (RoomListPanel::*handler)()) {
    if (ButtonWidthLabel* b = button.Get()) {
      b->AddCleanListener([self, handler] {
        if (RoomListPanel* panel = self.Get()) (panel->*handler)();
      });
    }
  };
  bind(createButton, &RoomListPanel::OnTriggerCreate);
  bind(findButton, &RoomListPanel::OnTriggerFindRoom);
  bind(quickJoinButton, &RoomListPanel::OnTriggerQuickJoin);
  bind(joinButton, &RoomListPanel::OnTriggerJoin);
  bind(refreshButton, &RoomListPanel::OnTriggerRefresh);
  // Started without waiting, so the buttons respond while the avatar is still loading.
  LoadAvatar().Forget();
}

void RoomListPanel::Unitialize() {
  RemoveClicks(createButton);
  RemoveClicks(findButton);
  RemoveClicks(quickJoinButton);
  RemoveClicks(joinButton);
  RemoveClicks(refreshButton);
  // The avatar is cleared before the reference to its current skin is dropped.
  if (::Orvenic::Hollowmere::Avatar::AvatarUiManager* avatar = avatarUi.Get()) {
    avatar->Clear();
    avatar->RemoveRefCurrentSkin();
  }
}

void RoomListPanel::OnTriggerCreate() { PlaySound("openMenu"); }
void RoomListPanel::OnTriggerFindRoom() { PlaySound("cancel"); }
void RoomListPanel::OnTriggerQuickJoin() { PlaySound("cancel"); }
void RoomListPanel::OnTriggerJoin() { PlaySound("cancel"); }
void RoomListPanel::OnTriggerRefresh() { PlaySound("confirm"); }

lv::engine::Task<void> RoomListPanel::LoadAvatar() {
  // The Refs are copied into the coroutine, so nothing after the await reads the panel's own
  // fields, even if the panel has been destroyed meanwhile.
  lv::engine::Ref<::Orvenic::Hollowmere::Avatar::AvatarUiManager> avatar = avatarUi;
  // Leaves before the mask is raised, as there would be no load to take it down again.
  if (!avatar || !PlayerData::AvatarData) co_return;
  lv::engine::Ref<lv::engine::GameObject> mask = loadingAvaterMask;
  if (mask) mask->SetActive(true);
  // The look is built as a separate value and moved into the call, leaving the player's stored
  // avatar data untouched.
  AvatarDataV2 look = AvatarDataV2::From(*PlayerData::AvatarData);
  co_await avatar->ReplaceAvatarDataAsync(std::move(look), false);
  // The mask is tested a second time because it can be destroyed during the load.
  if (mask) mask->SetActive(false);
}

// ---- RoomInfoBox

void RoomInfoBox::Initialize() {
  ui::Button* button = selectButton.Get();
  if (button == nullptr) return;
  lv::engine::Ref<RoomInfoBox> self(this);
  // Clearing first means that a second Initialize still leaves one handler, so one click selects
  // once.
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener([self] {
    if (RoomInfoBox* box = self.Get()) box->OnTriggerSelect();
  });
}

void RoomInfoBox::Unitialize() {
  if (ui::Button* button = selectButton.Get()) button->onClick.RemoveAllListeners();
}

// ---- RoomCreatePanel

void RoomCreatePanel::Open() {
  // Handlers are attached before the base class opens the panel, and Close removes them before the
  // base class closes it.
  Initialize();
  ExternalPanel::Open();
}

void RoomCreatePanel::Close() {
  Unitialize();
  ExternalPanel::Close();
}

void RoomCreatePanel::Initialize() {
  lv::engine::Ref<RoomCreatePanel> self(this);
  if (ButtonWidthLabel* create = createButton.Get()) {
    create->AddCleanListener([self] {
      if (RoomCreatePanel* panel = self.Get()) panel->OnTriggerCreate();
    });
  }
  if (ui::Button* close = closeButton.Get()) {
    close->onClick.RemoveAllListeners();
    close->onClick.AddListener([self] {
      if (RoomCreatePanel* panel = self.Get()) panel->Close();
    });
  }
  if (InputFieldWidthLabel* name = roomNameInput.Get(); name && name->input) {
    // The input and drop-down listeners are added without clearing older ones. Each Initialize
    // therefore needs an Unitialize before the next; otherwise one typed letter would run the
    // handler twice.
    name->input->onValueChanged.AddListener([self](const std::string& text) {
      if (RoomCreatePanel* panel = self.Get()) panel->OnRoomNameChange(text);
    });
  }
  if (InputFieldWidthLabel* password = passwordRoomInput.Get(); password && password->input) {
    password->input->onValueChanged.AddListener([self](const std::string& text) {
      if (RoomCreatePanel* panel = self.Get()) panel->OnPasswordChange(text);
    });
  }
  if (DropDownWidthLabel* game = gameOption.Get(); game && game->dropdown) {
    game->dropdown->onValueChanged.AddListener([self](int index) {
      if (RoomCreatePanel* panel = self.Get()) panel->OnGameOptionChange(index);
    });
  }
}

void RoomCreatePanel::Unitialize() {
  RemoveClicks(createButton);
  if (ui::Button* close = closeButton.Get()) close->onClick.RemoveAllListeners();
  if (InputFieldWidthLabel* name = roomNameInput.Get(); name && name->input) {
    // This drops all listeners of the event, including those added from elsewhere, so outside
    // listeners must be added again after a close.
    name->input->onValueChanged.RemoveAllListeners();
  }
  // Initialize adds the password's listener at every opening: it goes with the others.
  if (InputFieldWidthLabel* password = passwordRoomInput.Get(); password && password->input) {
    password->input->onValueChanged.RemoveAllListeners();
  }
  if (DropDownWidthLabel* game = gameOption.Get(); game && game->dropdown) {
    game->dropdown->onValueChanged.RemoveAllListeners();
  }
}

void RoomCreatePanel::OnRoomNameChange(const std::string& name) {
  // The new text is not needed, as UpdateTextLengthGUI is called on the widget without it; the
  // parameter is there to fit the event's signature.
  static_cast<void>(name);
  if (InputFieldWidthLabel* input = roomNameInput.Get()) input->UpdateTextLengthGUI();
}

void RoomCreatePanel::OnPasswordChange(const std::string& password) {
  static_cast<void>(password);
  if (InputFieldWidthLabel* input = passwordRoomInput.Get()) input->UpdateTextLengthGUI();
}

}  // namespace Lumaville
