// The chat panel's hierarchy, built in code: the popup with its title and status line, the public
// tab row, the private row with its buttons, close button and away warning, the switch with its
// badge and effect, the two list views with their row templates, the new-message button, the
// warning line and the sender's input row.
#include <string>

#include "ui/widgets/setting_page_widgets.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui_animation.hpp"
#include "social/chat/chat_box.hpp"
#include "social/chat/chat_panel.hpp"
#include "social/chat/private_chat_panel.hpp"
#include "ui/widgets/noti_point.hpp"

namespace Lumaville {

using lv::engine::GameObject;
using lv::engine::Ref;
using lv::engine::Transform;

namespace {

// MakeListView reads a RectTransform from the returned object without adding one, so the shared
// helper has to supply that component.
GameObject* Page(const std::string& name, Transform* parent) { return setting_page::MakePage(name, parent); }

lv::engine::ui::Image* ImageOn(GameObject* object) { return object->AddComponent<lv::engine::ui::Image>(); }

// Returns the component rather than its object. The dot is already inactive at that point, so a
// template that carries a badge starts without a visible one.
NotiPoint* Badge(Transform* parent) {
  GameObject* dot = Page("NotiPoint", parent);
  auto* badge = dot->AddComponent<NotiPoint>();
  dot->SetActive(false);
  return badge;
}

// One sender layout of a row.
DynamicChatLayout MakeLayout(const std::string& name, Transform* parent) {
  // The struct holds only pointers into the hierarchy and is returned by value. The objects
  // themselves belong to the row under `parent`, so a copy of the layout refers to the same parts.
  DynamicChatLayout layout;
  GameObject* root = Page(name, parent);
  layout.layoutObject = root;
  layout.displayNameTMP = setting_page::MakeText("DisplayName", root->transform());
  layout.chatCategoryTextTMP = setting_page::MakeText("Category", root->transform());
  GameObject* bg = Page("MessageBg", root->transform());
  layout.messageBg = ImageOn(bg);
  // The text is a child of the background, not of the layout's root, so hiding or moving the
  // background takes the message with it. The sticker is a sibling and can be shown without the
  // background.
  layout.chatText = setting_page::MakeText("Message", bg->transform());
  layout.displayImage = Page("Avatar", root->transform())->AddComponent<lv::engine::ui::RawImage>();
  layout.itemImage = ImageOn(Page("Sticker", root->transform()));
  layout.popImage = ImageOn(Page("Popular", root->transform()));
  layout.vfxAvatar = Page("Vfx", root->transform());
  layout.timeText = setting_page::MakeText("Time", root->transform());
  layout.infoButton = setting_page::MakeButton("Info", root->transform());
  // Each layout starts inactive. A row has two of them, Default and Own, so the code that fills
  // the row has to activate the one it needs.
  root->SetActive(false);
  return layout;
}

// A list view over its viewport, its row template inactive beside it.
void MakeListView(ChatPanelMessage::ChatScrollComponent& view, const std::string& name, Transform* parent) {
  GameObject* list = Page(name, parent);
  // The list's own rectangle doubles as the viewport below, so this size is also the visible area:
  // 900 wide and 700 high for both lists.
  auto* viewRect = list->GetComponent<lv::engine::RectTransform>();
  viewRect->SetSizeDelta({900, 700});
  GameObject* content = Page("Content", list->transform());
  auto* contentRect = content->GetComponent<lv::engine::RectTransform>();
  auto* scroll = list->AddComponent<lv::engine::ui::LoopScrollRect>();
  scroll->SetContent(contentRect);
  scroll->SetViewport(viewRect);
  // Clamped movement keeps the content from being pulled past its first or last row, and with
  // inertia off the list stops as soon as the drag does.
  scroll->SetMovementType(lv::engine::ui::ScrollRect::MovementType::Clamped);
  scroll->SetInertia(false);
  view.loopScroll = scroll;

  // The template is created next to the list and not under Content, so it is never one of the
  // scrolled children. For the name "SystemChat" it becomes "SystemChatRow".
  GameObject* cell = Page(name + "Row", parent);
  // The width repeats the 900 of the list above; change both together or the rows no longer fit
  // the viewport. The height comes from the message area's own constant.
  cell->GetComponent<lv::engine::RectTransform>()->SetSizeDelta({900, ChatPanelMessage::TextBoxSize});
  auto* box = cell->AddComponent<DynamicChatBox>();
  // This text belongs to the row itself, outside both sender layouts, and is switched off
  // separately, so a fresh row shows nothing until something is activated.
  box->chatText = setting_page::MakeText("Line", cell->transform());
  box->chatText->gameObject()->SetActive(false);
  box->defaultLayout = MakeLayout("Default", cell->transform());
  box->ownLayout = MakeLayout("Own", cell->transform());
  cell->SetActive(false);
  view.cellTemplate = cell;
  // Both lists leave this function inactive, so neither shows until the panel picks one.
  list->SetActive(false);
}

}  // namespace

// Creates the root inactive, adds the panel component, fills its fields part by part and activates
// the root last. The returned pointer is to a component on that root, so it lives no longer than
// the root object does.
ChatPanel* ChatPanel::Build(Transform* parent) {
  GameObject* root = Page("ChatPanel", parent);
  // Its parts are wired before it wakes (and builds itself).
  root->SetActive(false);
  auto* panel = root->AddComponent<ChatPanel>();
  Transform* at = root->transform();

  // Everything visible is parented to the popup rather than to the root. The popup can therefore
  // be hidden while the panel component on the root stays active.
  GameObject* popup = Page("Popup", at);
  panel->popupPanel = popup;
  panel->chatUiAnimation = popup->AddComponent<lv::engine::UIAnimation>();
  Transform* inPopup = popup->transform();
  GameObject* overlay = Page("Overlay", inPopup);
  overlay->SetActive(false);
  panel->overlay = overlay;
  panel->chatTitle = setting_page::MakeText("Title", inPopup);
  panel->chatPanelStatusText = setting_page::MakeText("Status", inPopup);

  // The public tabs.
  GameObject* categoryRow = Page("CategoryPanel", inPopup);
  panel->categoryPanelObject = categoryRow;
  panel->tabButtonContainer = Page("Tabs", categoryRow->transform());
  lv::engine::ui::Button* tabButton = setting_page::MakeButton("TabTemplate", categoryRow->transform());
  // The tab's references all point to parts inside the template's own button object, which is what
  // the panel receives as its tab template.
  auto* tab = tabButton->gameObject()->AddComponent<PublicChatCategoryButton>();
  tab->button = tabButton;
  tab->buttonImg = ImageOn(tabButton->gameObject());
  tab->iconImg = ImageOn(Page("Icon", tabButton->transform()));
  tab->labelText = setting_page::MakeText("Label", tabButton->transform());
  tab->notiPoint = Badge(tabButton->transform());
  tabButton->gameObject()->SetActive(false);
  panel->tabButtonTemplate = tabButton->gameObject();

  // The private chats.
  GameObject* privateRow = Page("PrivateChatPanel", inPopup);
  panel->privateChatPanelObject = privateRow;
  // The pointer is dereferenced right after the component is added, and nothing here creates the
  // private side, so the ChatPanel must already own one when it is constructed.
  PrivateChatPanel& side = *panel->privateChatPanel;
  side.buttonContainer = Page("Buttons", privateRow->transform());
  lv::engine::ui::Button* privateButton = setting_page::MakeButton("PrivateTemplate", privateRow->transform());
  auto* chat = privateButton->gameObject()->AddComponent<PrivateChatCategoryButton>();
  chat->button = privateButton;
  chat->buttonImg = ImageOn(privateButton->gameObject());
  chat->chatDisplay = Page("Avatar", privateButton->transform())->AddComponent<lv::engine::ui::RawImage>();
  chat->notiPoint = Badge(privateButton->transform());
  privateButton->gameObject()->SetActive(false);
  side.buttonTemplate = privateButton->gameObject();
  // The close button's object and the offline warning hang from the popup, not from the private
  // row. Turning the row off does not hide them, which is why each gets its own SetActive(false).
  GameObject* leave = Page("LeaveChat", inPopup);
  side.leaveChatButton = leave;
  side.privateChatCloseButton = setting_page::MakeButton("Close", leave->transform());
  leave->SetActive(false);
  GameObject* away = Page("WarningOffline", inPopup);
  side.warningOfflineObject = away;
  side.warningText = setting_page::MakeText("Text", away->transform());
  away->SetActive(false);
  // Only the private row is switched off; the public category row stays active, so the hierarchy
  // starts on the public side.
  privateRow->SetActive(false);

  // The side switch.
  lv::engine::ui::Button* switchButton = setting_page::MakeButton("Switch", inPopup);
  panel->switchChatButton = switchButton;
  panel->switchChatButtonText = setting_page::MakeText("Label", switchButton->transform());
  panel->chatNotiPoint.switchButtonNotiPoint = Badge(switchButton->transform());
  GameObject* effect = Page("SwitchEffect", inPopup);
  panel->uIAnimatedElement = effect->AddComponent<lv::engine::UIAnimation>();
  panel->uIAnimatedElement->duration = 0.15f;

  // The message area.
  ChatPanelMessage& area = panel->chatPanelMessage;
  MakeListView(area.systemChat, "SystemChat", inPopup);
  MakeListView(area.playerChat, "PlayerChat", inPopup);
  area.newMessageButton = setting_page::MakeButton("NewMessage", inPopup);
  area.newMessageButton->gameObject()->SetActive(false);
  // The message area keeps only the text, while the inactive flag sits on its parent. Setting the
  // text alone shows nothing; the parent object has to be activated too.
  GameObject* warning = Page("Warning", inPopup);
  area.warningMessage = setting_page::MakeText("Text", warning->transform());
  warning->SetActive(false);

  // The sender's input row.
  GameObject* input = Page("InputRow", inPopup);
  // One object holds the field, the limit text and the send button, so the panel can show or hide
  // the whole input row through this single reference.
  panel->inputObject = input;
  panel->chatInputField = setting_page::MakeInput("Input", input->transform());
  panel->limitText = setting_page::MakeText("Limit", input->transform());
  panel->sendMessageButton = setting_page::MakeButton("Send", input->transform());

  // The popup goes inactive before the root goes active, so waking the panel does not show the
  // popup.
  popup->SetActive(false);
  // This must stay the last step. A part assigned after it would still be unset when the panel
  // wakes and builds itself.
  root->SetActive(true);
  return panel;
}

}  // namespace Lumaville
