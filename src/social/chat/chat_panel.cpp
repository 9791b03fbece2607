/*
 * Runs the chat window's control flow: which side and category shows, which lines fill the message
 * area and where unread badges light. Opening, tab clicks and the side switch converge on
 * SwitchChatPanel, which swaps the view, records lastOpenCategory, points the sender at the
 * category and, for direct, hands over to the private chat panel. Incoming messages hop to the
 * main thread, then update badges and the visible view. Since lastOpenCategory also tells which
 * tab to deselect and whether a badge is due, steps that need its old value must run before
 * SwitchChatPanel. Initialize has to run before the tabs and views work.
 */
#include "social/chat/chat_panel.hpp"
#include "ui/widgets/button_binding.hpp"

#include <algorithm>
#include <utility>

#include "ui/widgets/setting_page_widgets.hpp"
#include "base/json/enum_names.hpp"
#include "core/main_game_message.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/tasks/main_thread_dispatcher.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui_animation.hpp"
#include "engine/shown.hpp"
#include "player/player_data.hpp"
#include "social/chat/chat_box.hpp"
#include "social/chat/chat_sender.hpp"
#include "social/chat/chat_placement.hpp"
#include "social/chat/main_game_chat_manager.hpp"
#include "social/chat/private_chat_panel.hpp"
#include "social/chat/chat_town.hpp"
#include "town/chat_doors.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/noti_point.hpp"

namespace Lumaville {

using lv::engine::Ref;

namespace {

// The enum's name becomes part of the icon name, the localization key and the tab object's name,
// so renaming an enumerator also changes which icon and text are looked up.
std::string CategoryName(ChatRoomCategory category) { return std::string(lv::EnumName(category)); }

using lv::engine::SetShown;

// The stack is tested for emptiness before the current node is read; with no navigator or an empty
// stack the answer is false.
bool EmotionalIsCurrentNode() {
  SceneNavigator* navigator = SceneNavigator::GetExitInstance();
  return navigator != nullptr && !navigator->IsStackEmpty() && navigator->GetCurrentNode().node == Node::Emotional;
}

// Goes back one step when Emotional is the current node and otherwise does nothing, so callers can
// run it on any switch or close without popping another node.
void BackFromEmotional() {
  if (!EmotionalIsCurrentNode()) return;
  if (SceneNavigator* navigator = SceneNavigator::GetExitInstance()) navigator->Back();
}

// Whether the player is in a system segment (a public map, a club room, a marital house): the owner
// of the place the last travel entered is no player.
bool IsInSystemSegment() {
  constexpr std::string_view kSystemOwnerId = "00000000-0000-0000-0000-000000000000";
  // Without a ChatDoors the owner stays empty, and an empty owner counts as a system segment.
  const ChatDoors* doors = ChatTown::Door<ChatDoors>();
  const std::string owner = doors != nullptr ? doors->PlaceOwnerId() : std::string();
  return owner.empty() || owner == kSystemOwnerId;
}

// The category's kept list of the chat module (empty without one).
ChatMessageList StoredList(MainGameChatManager* module, ChatRoomCategory category) {
  // Returns a copy, so the caller's list does not change when the module's list does; a missing
  // module and a missing category both give an empty list.
  if (module == nullptr) return {};
  const ChatMessageList* list = module->GetMessageContentsByCategory(category);
  return list == nullptr ? ChatMessageList() : *list;
}

}  // namespace

// ---- tabs

void ChatCategoryButton::Select() {
  SetNotiStatus(false);
  BaseSubMenuButton::Select();
}

// Keeps the status field in step with the badge the base class draws. ChatNotiPoint reads the
// field through Status() to work out the switch's badge, so a badge changed past this method would
// not be counted.
void ChatCategoryButton::SetNotiStatus(bool isNoti) {
  status = isNoti;
  BaseSubMenuButton::SetNotiStatus(isNoti);
}

void ChatCategoryButton::BindClickToSelect() {
  if (!button) return;
  // The click handler holds a Ref and tests it when the click comes, instead of relying on a plain
  // this that may be gone by then.
  Ref<ChatCategoryButton> self(this);
  BindOnlyClick(button, [self] {
    if (self) self->Select();
  });
}

void PublicChatCategoryButton::Init(std::function<void()> action, ChatRoomCategory chatCategory) {
  onClick = std::move(action);
  category = chatCategory;
  BindClickToSelect();
  SetIcon("icon_chat_" + CategoryName(chatCategory));
  if (auto* label = labelText.Get()) label->SetText(LocalizationSystem::GetText("chat_" + CategoryName(chatCategory)));
  // A copy of an inactive template starts inactive too, so the tab turns itself on once its icon
  // and label are set.
  if (gameObject() != nullptr && !gameObject()->activeSelf()) gameObject()->SetActive(true);
}

// The action runs before the base update. The panel's action deselects the tab of
// lastOpenCategory, which is this same tab when the open category is selected again, so the base
// update has to have the last word.
void PublicChatCategoryButton::UpdateActiveButton() {
  if (onClick) onClick();
  BaseSubMenuButton::UpdateActiveButton();
}

void PublicChatCategoryButton::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  BaseSubMenuButton::RemapReferences(remap);
  // A Ref field added to this class needs its own line here, as the base handles just its own
  // references.
  labelText = remap(labelText);
}

// ---- badges

void ChatNotiPoint::Init(const std::map<ChatRoomCategory, Ref<ChatCategoryButton>>& buttons) {
  // This is a copy of the panel's map: tabs added to the panel's map afterwards are not seen here,
  // so the tabs must exist before this call.
  defaultChatButtonDict = buttons;
}

void ChatNotiPoint::SetIsDefaultChatPanelActive(ChatRoomCategory category) {
  isDefaultChatPanelActive = category != ChatRoomCategory::direct;
}

bool ChatNotiPoint::GetNotiStatusForDefaultChat() const {
  // Entries whose button is gone are skipped, and an empty map counts as nothing unread.
  return std::any_of(defaultChatButtonDict.begin(), defaultChatButtonDict.end(),
                     [](const auto& entry) { return entry.second && entry.second->Status(); });
}

bool ChatNotiPoint::GetNotiStatusForPrivateChat() const {
  return std::any_of(privateChatButtonDict.begin(), privateChatButtonDict.end(),
                     [](const auto& entry) { return entry.second && entry.second->Status(); });
}

bool ChatNotiPoint::GetChatNotiStatus() const { return GetNotiStatusForDefaultChat() || GetNotiStatusForPrivateChat(); }

void ChatNotiPoint::SetSwitchNotiStatus(bool status) {
  // currentSwitchStatus remembers what the badge last showed, and an equal value returns early.
  // Setting the badge directly would leave the two out of step and make a later call here do
  // nothing.
  if (status == currentSwitchStatus) return;
  currentSwitchStatus = status;
  if (NotiPoint* badge = switchButtonNotiPoint.Get()) badge->SetNotiStatus(status);
}

void ChatNotiPoint::UpdateNotiOnSwitch(bool isDefaultActive) {
  // Staying on the same side leaves the badge alone; it is worked out again just when the side
  // really changes.
  if (isDefaultActive == isDefaultChatPanelActive) return;
  isDefaultChatPanelActive = isDefaultActive;
  // The switch leads to the other side: it shows that side's unread state.
  SetSwitchNotiStatus(isDefaultActive ? GetNotiStatusForPrivateChat() : GetNotiStatusForDefaultChat());
}

void ChatNotiPoint::UpdateSwitchOnReceiveNewMessage(ChatRoomCategory category) {
  const bool isDirect = category == ChatRoomCategory::direct;
  // The two flags are equal exactly when the message belongs to the hidden side. A direct message
  // on the public side gives true == true and lights the switch; a zone message on the public side
  // gives false == true and does not; a zone message on the private side gives false == false and
  // does.
  if (isDirect == isDefaultChatPanelActive) SetSwitchNotiStatus(true);
}

// For direct the channel id picks the button and an unknown id is ignored; for the public
// categories the id is unused and the category picks the tab.
void ChatNotiPoint::UpdateChatStatus(ChatRoomCategory category, bool status, const std::string& channelId) {
  if (category == ChatRoomCategory::direct) {
    const auto button = privateChatButtonDict.find(channelId);
    if (button != privateChatButtonDict.end() && button->second) button->second->SetNotiStatus(status);
    return;
  }
  const auto tab = defaultChatButtonDict.find(category);
  if (tab != defaultChatButtonDict.end() && tab->second && tab->second->Status() != status) {
    tab->second->SetNotiStatus(status);
  }
  // On the private side the switch stands for the public tabs together, so it is recomputed from
  // them: clearing zone keeps it lit while world is still unread.
  if (!isDefaultChatPanelActive) SetSwitchNotiStatus(GetNotiStatusForDefaultChat());
}

void ChatNotiPoint::AddPrivateChatButton(PrivateChatCategoryButton* button) {
  // The channel id is the map key, so a button without a channel cannot be registered; a second
  // button for the same channel replaces the first.
  if (button == nullptr || !button->PrivateChatChannel) return;
  privateChatButtonDict[button->PrivateChatChannel->ChannelId()] = Ref<PrivateChatCategoryButton>(button);
  // A newly registered chat starts as unread, which also lights the switch when the public side is
  // showing.
  button->SetNotiStatus(true);
  if (isDefaultChatPanelActive) SetSwitchNotiStatus(GetNotiStatusForPrivateChat());
}

void ChatNotiPoint::RemovePrivateChatButton(PrivateChatCategoryButton* button) {
  // Searches by button rather than by channel id. The erase invalidates the iterator, so the loop
  // has to end right there.
  for (auto entry = privateChatButtonDict.begin(); entry != privateChatButtonDict.end(); ++entry) {
    if (entry->second.Get() == button) {
      privateChatButtonDict.erase(entry);
      return;
    }
  }
}

// ---- the message area

void ChatPanelMessage::Init(ChatPanel* owner) {
  chatPanel = owner;
  for (ChatScrollComponent* view : {&systemChat, &playerChat}) {
    view->infiniteLoop.SetLoopScrollRect(view->loopScroll.Get());
  }
  // Four categories point at the one playerChat view, so filling or hiding it for one of them does
  // so for the others as well. The map holds addresses of this object's own members, which is why
  // the class cannot be copied.
  chatScrollComponentDict = {{ChatRoomCategory::system, &systemChat},
                             {ChatRoomCategory::zone, &playerChat},
                             {ChatRoomCategory::world, &playerChat},
                             {ChatRoomCategory::direct, &playerChat},
                             {ChatRoomCategory::club, &playerChat}};
  if (auto* button = newMessageButton.Get()) {
    button->onClick.AddListener([this] { GotoLastMessage(); });
  }
}

ChatPanelMessage::ChatScrollComponent* ChatPanelMessage::ViewOf(ChatRoomCategory category) const {
  // Categories without a view, such as all or none, give null, which callers have to test.
  const auto view = chatScrollComponentDict.find(category);
  return view == chatScrollComponentDict.end() ? nullptr : view->second;
}

void ChatPanelMessage::SetNewMessageButton(bool shown) {
  if (auto* button = newMessageButton.Get()) SetShown(button->gameObject(), shown);
}

bool ChatPanelMessage::IsNewMessageButtonShown() const {
  const auto* button = newMessageButton.Get();
  return button != nullptr && button->gameObject()->activeSelf();
}

void ChatPanelMessage::ShowChatPanelByCategory(ChatRoomCategory category) {
  SetNewMessageButton(false);
  // Recorded before the view is filled, because SetDataToChatPanel compares incoming messages with
  // it and GotoLastMessage scrolls the view it names.
  currentShowChatCategory = category;
  ChatScrollComponent* view = ViewOf(category);
  if (view == nullptr || !view->loopScroll) return;
  SetShown(view->loopScroll->gameObject(), true);
  ChatMessageList list;
  if (chatPanel != nullptr) {
    // The empty list also removes the previous category's lines from the shared view, which would
    // otherwise stand under the private chat until its own list arrives.
    if (category == ChatRoomCategory::direct) {
      // The direct view shows the selected private chat; the private chat panel fills it.
      list = {};
    } else {
      list = StoredList(chatPanel->ChatModule(), category);
    }
  }
  // Passing refresh as true puts a newly opened category at its newest line, wherever the shared
  // view was scrolled before.
  ShowChatBoxScroll(*view, list, true, true);
}

void ChatPanelMessage::HideChatPanelByCategory(ChatRoomCategory category) {
  ChatScrollComponent* view = ViewOf(category);
  if (view != nullptr && view->loopScroll) SetShown(view->loopScroll->gameObject(), false);
}

void ChatPanelMessage::SetDataToChatPanel(ChatRoomCategory category, const std::string& senderId,
                                          const ChatMessageList& list) {
  ChatScrollComponent* view = ViewOf(category);
  // A message for a category that is not showing leaves the view alone; its lines appear when
  // ShowChatPanelByCategory next reads the module's stored list. The same goes for a view that is
  // inactive, for instance under a closed panel.
  if (view == nullptr || category != currentShowChatCategory || !view->loopScroll) return;
  if (!view->loopScroll->gameObject()->activeInHierarchy()) return;
  // The player's own message counts as a refresh, so the view jumps to it even when the player had
  // scrolled up.
  ShowChatBoxScroll(*view, list, senderId == PlayerData::UserId, false);
}

void ChatPanelMessage::SetPrivateChatDataToChatPanel(const ChatMessageList& list, bool isOwn, bool isNewChat) {
  (void)isNewChat;
  // currentShowChatCategory is not compared here, so deciding whether the direct side is showing
  // is up to the caller.
  if (ChatScrollComponent* view = ViewOf(ChatRoomCategory::direct)) ShowChatBoxScroll(*view, list, isOwn, false);
}

float ChatPanelMessage::PositionFromOldest(const lv::engine::ui::LoopScrollRect& view) {
  // The list runs oldest at the top: the newest end is the bottom, normalized position 0.
  return 1.0f - view.verticalNormalizedPosition();
}

void ChatPanelMessage::ShowChatBoxScroll(ChatScrollComponent& view, const ChatMessageList& list, bool refresh,
                                         bool forceRefill) {
  lv::engine::ui::LoopScrollRect* scroll = view.loopScroll.Get();
  if (scroll == nullptr) return;
  // Measured from the count before the new list goes in, because the question is where the reader
  // was until now. With 20 lines the height is 20 * 250 = 5000 and the limit 1 - 250 / 5000 =
  // 0.95: a reader at 0.96 follows the new line, one at 0.90 stays put. An empty view has height
  // 0, and the test for it comes first to avoid dividing by zero.
  const float height = static_cast<float>(scroll->totalCount()) * TextBoxSize;
  // An empty view is at its newest end.
  const bool atNewestEnd = !refresh && (height <= 0 || PositionFromOldest(*scroll) > 1.0f - TextBoxSize / height);
  // The first fill hands the cell template to the loop; later ones just replace the data. The flag
  // belongs to the view, so the shared view is set up once for its four categories.
  if (view.isInitScroll) {
    view.infiniteLoop.RefreshData(list, false);
    // A reader who has scrolled up is not moved to the end; forceRefill counts only when neither
    // of these two conditions holds.
    if (atNewestEnd || refresh) {
      scroll->RefillCellsFromEnd();
    } else if (forceRefill) {
      scroll->RefillCells();
    }
  } else {
    view.infiniteLoop.InitFromEnd(list, view.cellTemplate.Get());
    view.isInitScroll = true;
  }
  // A refresh has just gone to the newest line, so there is nothing further down to announce.
  if (refresh) {
    HideNewMessageButtonAtEndOfFrame(newMessageButton).Forget();
    return;
  }
  // Without a viewport the scroll rect's own rectangle is the visible area.
  const lv::engine::RectTransform* port = scroll->viewport() != nullptr ? scroll->viewport() : scroll->rectTransform();
  const float portHeight = port != nullptr ? port->rect().height : 0.0f;
  // Lines that fit need no button: 3 lines make 750, so with a view 800 high the method ends here.
  if (height <= portHeight) return;
  if (atNewestEnd) {
    HideNewMessageButtonAtEndOfFrame(newMessageButton).Forget();
  } else {
    SetNewMessageButton(true);
  }
}

// Static and given a Ref by value, so the wait does not depend on the ChatPanelMessage; the button
// is looked up again after the wait because it may be gone by then.
lv::engine::Task<void> ChatPanelMessage::HideNewMessageButtonAtEndOfFrame(Ref<lv::engine::ui::Button> button) {
  co_await lv::engine::WaitForEndOfFrame();
  if (auto* b = button.Get(); b != nullptr && b->gameObject()->activeSelf()) b->gameObject()->SetActive(false);
}

void ChatPanelMessage::ClearChatMessage(ChatRoomCategory category) {
  ClearAndDeleteMessage(category);
  SetNewMessageButton(false);
}

// Empties the view but keeps isInitScroll set, so the next fill goes through RefreshData and not
// through InitFromEnd again.
void ChatPanelMessage::ClearAndDeleteMessage(ChatRoomCategory category) {
  if (ChatScrollComponent* view = ViewOf(category)) {
    view->infiniteLoop.ClearCells();
    view->infiniteLoop.SetData(ChatMessageList());
  }
}

void ChatPanelMessage::GotoLastMessage() {
  if (ChatScrollComponent* view = ViewOf(currentShowChatCategory); view != nullptr && view->loopScroll) {
    // Normalized position 0 is the bottom, where the newest line stands.
    view->loopScroll->SetVerticalNormalizedPosition(0.0f);
  }
  SetNewMessageButton(false);
}

// There is no separate flag: the active state of the text's parent object is the record that a
// warning is showing, and ShowWarningMessage relies on it.
bool ChatPanelMessage::IsWarningShown() const {
  const auto* warning = warningMessage.Get();
  const lv::engine::Transform* holder = warning == nullptr ? nullptr : warning->transform()->parent();
  return holder != nullptr && holder->gameObject()->activeSelf();
}

void ChatPanelMessage::ShowWarningMessage(const std::string& text) {
  lv::engine::ui::Text* warning = warningMessage.Get();
  // A second warning during the first is dropped, not queued, so its text is lost and the running
  // delay is not extended.
  if (warning == nullptr || IsWarningShown()) return;
  warning->SetText(text);
  lv::engine::Transform* holder = warning->transform()->parent();
  if (holder == nullptr) return;
  holder->gameObject()->SetActive(true);
  // Every warning gets its own token source, held in the member so that it outlives this call
  // while the delay runs.
  warning_ = std::make_unique<lv::engine::CancellationTokenSource>();
  HideWarningLater(warningMessage, warning_->Token()).Forget();
}

lv::engine::Task<void> ChatPanelMessage::HideWarningLater(Ref<lv::engine::ui::Text> warning,
                                                          lv::engine::CancellationToken token) {
  co_await lv::engine::Delay(WarningMessageDelayTime, false, token);
  // The text and its parent are looked up afresh, since either may have gone during the delay.
  lv::engine::ui::Text* text = warning.Get();
  lv::engine::Transform* holder = text == nullptr ? nullptr : text->transform()->parent();
  if (holder != nullptr) holder->gameObject()->SetActive(false);
}

void ChatPanelMessage::UpdateAllDynamicChat() {
  for (const auto& [category, view] : chatScrollComponentDict) {
    (void)category;
    if (view == nullptr || !view->loopScroll) continue;
    // Walks a local list of the rows, so a change to the view's own rows during UpdateDisplay
    // cannot upset the iteration.
    const std::vector<lv::engine::GameObject*> cells = view->loopScroll->cells();
    for (auto cell = cells.rbegin(); cell != cells.rend(); ++cell) {
      auto* box = (*cell)->GetComponentInChildren<DynamicChatBox>(true);
      if (box == nullptr) return;
      box->UpdateDisplay();
    }
  }
}

// ---- the panel

ChatPanel::ChatPanel()
    : privateChatPanel(std::make_unique<PrivateChatPanel>()),
      avatarUiPreloaderManager(std::make_unique<ChatAvatarPreloadManager>()) {}

// Defined here and not in the header, because the header only forward-declares the types behind
// the unique_ptr members and deleting them needs the full definitions.
ChatPanel::~ChatPanel() = default;

// The fallback is looked up on every call and not stored, so the panel follows a change of the
// current module.
MainGameChatManager* ChatPanel::ChatModule() const {
  return chatModule_ != nullptr ? chatModule_ : MainGameChatManager::Current();
}

void ChatPanel::SetChatModule(MainGameChatManager* module) {
  chatModule_ = module;
  // Forgetting the bound sender makes the next Sender() call run Init again, even if it is the
  // same sender. The private panel is rebound only after Initialize, since before that its own
  // Init has not run; a null module returns the panel to the current one.
  boundSender_ = nullptr;
  if (initialized_) privateChatPanel->BindModule();
}

ChatMessageSender* ChatPanel::Sender() {
  MainGameChatManager* module = ChatModule();
  if (module == nullptr) return nullptr;
  ChatMessageSender* sender = &module->Sender();
  // Binds on first use and again whenever the module's sender is a different object; otherwise the
  // call just returns the sender. Null means there is no module, which callers have to handle.
  if (sender != boundSender_) {
    boundSender_ = sender;
    sender->Init(this, chatInputField.Get(), limitText.Get(), inputObject.Get(), sendMessageButton.Get());
  }
  return sender;
}

void ChatPanel::Awake() {
  // With initOnAwake off or no popupPanel set, nothing is built here and Initialize is left to
  // another caller.
  if (initOnAwake && popupPanel) {
    Initialize({{ChatRoomCategory::system, false},
                {ChatRoomCategory::world, true},
                {ChatRoomCategory::zone, true},
                {ChatRoomCategory::club, true}});
  }
}

void ChatPanel::Initialize(const std::vector<std::pair<ChatRoomCategory, bool>>& categories) {
  // A second call is ignored whatever categories it passes, so tabs and listeners are not added
  // twice.
  if (initialized_) return;
  initialized_ = true;
  lv::engine::GameObject* tabTemplate = tabButtonTemplate.Get();
  lv::engine::GameObject* container = tabButtonContainer.Get();
  Ref<ChatPanel> self(this);
  for (const auto& [category, showInput] : categories) {
    // Without a template or container no tabs are made, but the private panel, the switch and the
    // message area are still set up below.
    if (tabTemplate == nullptr || container == nullptr) break;
    lv::engine::GameObject* copy = lv::engine::ui::InstantiateWidget(tabTemplate, container->transform());
    copy->SetName("Tab_" + CategoryName(category));
    auto* tab = copy->GetComponent<PublicChatCategoryButton>();
    if (tab == nullptr) continue;
    // Plain copies for the lambda to capture by value: the callback lives on after the loop, and
    // structured bindings cannot be captured before C++20.
    const ChatRoomCategory tabCategory = category;
    const bool tabInput = showInput;
    tab->Init(
        [self, tabInput, tabCategory] {
          if (self) self->OnClickChatCategoryButton(tabInput, tabCategory);
        },
        tabCategory);
    chatCategoryButtonDict[category] = Ref<ChatCategoryButton>(tab);
  }
  (void)Sender();
  // The private panel reaches this panel through callbacks and through the addresses of its
  // message area and badges. Those two are initialised further down, so until then the message
  // area has no views to offer.
  privateChatPanel->Init(
      [self](const std::string& userId, const std::string& userName, const std::string& channelId) {
        if (self) self->OnSelectPrivateChatButton(userId, userName, channelId);
      },
      [self](bool active) {
        if (self) self->SetActiveInput(active);
      },
      &chatPanelMessage, &chatNotiPoint,
      [self](const std::string& text) {
        if (self) self->SetChatPanelStatusText(text);
      },
      this);
  if (auto* animation = uIAnimatedElement.Get()) {
    // The side changes when the switch's animation ends, so OnClickSwitchButton merely starts the
    // animation.
    animation->onShowComplete.Add([self] {
      if (self) self->SwitchCategoryPanel();
    });
  }
  if (auto* button = switchChatButton.Get()) {
    button->onClick.AddListener([self] {
      if (self) self->OnClickSwitchButton();
    });
  }
  chatPanelMessage.Init(this);
  // Has to follow the tab loop, because the badges take a copy of the tab map.
  chatNotiPoint.Init(chatCategoryButtonDict);
}

void ChatPanel::SetActiveInput(bool active) {
  if (ChatMessageSender* sender = Sender()) {
    sender->SetActiveTextInput(active);
  } else if (lv::engine::GameObject* row = inputObject.Get(); row != nullptr && row->activeSelf() != active) {
    row->SetActive(active);
  }
}

bool ChatPanel::IsShowPopup() const {
  const lv::engine::GameObject* popup = popupPanel.Get();
  return popup != nullptr && popup->activeSelf();
}

bool ChatPanel::IsPrivateSideShown() const {
  const lv::engine::GameObject* row = privateChatPanelObject.Get();
  // The row's active state is the record of which side shows, so the order in which callers show
  // the row and ask this question matters.
  return row != nullptr && row->activeSelf();
}

void ChatPanel::OpenChatPanel(ChatRoomCategory category, const std::string& channelId) {
  SetShown(overlay.Get(), MainGameMessageState::CurrentMessage() == MainGameMessage::Working);
  lv::engine::UIAnimation* animation = chatUiAnimation.Get();
  // An already open panel, or one without an animation, has no show completion to wait for, so the
  // category opens at once.
  if (IsShowPopup() || animation == nullptr) {
    SetShown(popupPanel.Get(), true);
    OpenChatByCategoryAndChannelId(category, channelId);
    return;
  }
  // Drops the callback of an earlier opening; otherwise opening for club and later for zone would
  // run both when the second show completes.
  animation->onShowComplete.Clear();
  Ref<ChatPanel> self(this);
  animation->onShowComplete.Add([self, category, channelId] {
    if (self) self->OpenChatByCategoryAndChannelId(category, channelId);
  });
  animation->Show();
}

void ChatPanel::OpenChatByCategoryAndChannelId(ChatRoomCategory category, std::string channelId) {
  // Here all means reopening what was open last, except in a system segment, where zone is opened
  // instead.
  if (category == ChatRoomCategory::all) {
    category = lastOpenCategory;
    if (isSystemSegment ? isSystemSegment() : IsInSystemSegment()) {
      // Leaves the private side first. That opens system for a moment and sets lastOpenCategory to
      // it, after which zone takes over below.
      if (IsPrivateSideShown()) SwitchCategoryPanel();
      category = ChatRoomCategory::zone;
    }
  }
  // lastOpenCategory still names the previous category here; opening the new one overwrites it.
  if (category != lastOpenCategory) chatNotiPoint.UpdateNotiOnSwitch(category != ChatRoomCategory::direct);
  if (category == ChatRoomCategory::direct) {
    OpenPrivateChatPanel(channelId);
  } else {
    OpenDefaultChatPanel(category);
  }
}

// Works on lastOpenCategory, so it must run before SwitchChatPanel changes it. A category without
// a tab, as direct is in the list Awake passes, is ignored.
void ChatPanel::DeselectLastPublicTab() {
  const auto tab = chatCategoryButtonDict.find(lastOpenCategory);
  if (tab != chatCategoryButtonDict.end() && tab->second) tab->second->Deselect();
}

void ChatPanel::OpenPrivateChatPanel(const std::string& channelId) {
  // Asked before the row is shown below; afterwards the answer would be yes every time and the
  // public tab would stay selected.
  if (!IsPrivateSideShown()) DeselectLastPublicTab();
  SetShown(privateChatPanelObject.Get(), true);
  SetShown(categoryPanelObject.Get(), false);
  // The label names the side the switch leads to, not the one showing.
  if (auto* label = switchChatButtonText.Get()) label->SetText(LocalizationSystem::GetText("public"));
  SwitchChatPanel(ChatRoomCategory::direct, channelId);
}

void ChatPanel::OpenDefaultChatPanel(ChatRoomCategory category) {
  SetShown(categoryPanelObject.Get(), true);
  SetShown(privateChatPanelObject.Get(), false);
  if (auto* label = switchChatButtonText.Get()) label->SetText(LocalizationSystem::GetText("private"));
  const auto tab = chatCategoryButtonDict.find(category);
  // The view is not filled here: that is the work of the tab's action, OnClickChatCategoryButton.
  // A category without a tab therefore changes just the side and the label.
  if (tab != chatCategoryButtonDict.end() && tab->second) tab->second->Select();
}

void ChatPanel::OnClickChatCategoryButton(bool showInput, ChatRoomCategory category) {
  chatNotiPoint.UpdateChatStatus(category, false, "");
  // Set before SwitchChatPanel, which turns the row off again when the category has no channel,
  // such as club for a player without one.
  SetActiveInput(showInput);
  // The previous tab has to be deselected while lastOpenCategory still names it.
  if (lastOpenCategory != ChatRoomCategory::direct) DeselectLastPublicTab();
  SwitchChatPanel(category, "");
  SetChatTitle(LocalizationSystem::GetText("chat_" + CategoryName(category)));
}

void ChatPanel::SwitchChatPanel(ChatRoomCategory category, const std::string& channelId) {
  // Only a change from or to system changes the view object. From world to zone the shared view
  // stays and is merely refilled; from system to world the system view has to be hidden first.
  if (category == ChatRoomCategory::system || lastOpenCategory == ChatRoomCategory::system) {
    chatPanelMessage.HideChatPanelByCategory(lastOpenCategory);
  }
  chatPanelMessage.ShowChatPanelByCategory(category);
  lastOpenCategory = category;
  ChatMessageSender* sender = Sender();
  // False both when there is no sender and when the sender reports no channel for the category;
  // then the badge is cleared, the input row goes off and club shows its own notice.
  const bool hasChannel = sender != nullptr && sender->SetCurrentChatCategory(category);
  if (hasChannel) {
    SetChatPanelStatusText("");
  } else {
    chatNotiPoint.UpdateChatStatus(category, false, "");
    SetActiveInput(false);
    SetChatPanelStatusText(category == ChatRoomCategory::club ? LocalizationSystem::GetText("chat_club_empty") : "");
  }
  if (category != ChatRoomCategory::direct) return;
  if (!channelId.empty()) {
    privateChatPanel->SelectPrivateChat(channelId);
  } else {
    // Without a channel id, as when the side is switched by hand, the first private chat is
    // chosen.
    privateChatPanel->SelectFirstPrivateChat();
  }
}

void ChatPanel::OnClickSwitchButton() {
  lv::engine::UIAnimation* animation = uIAnimatedElement.Get();
  // With no animation nothing would report completion, so the side changes directly.
  if (animation == nullptr) {
    SwitchCategoryPanel();
    return;
  }
  // Each tap plays the switch's effect from its start; its end switches the side.
  animation->Hide();
  animation->Complete();
  animation->Show();
}

void ChatPanel::SwitchCategoryPanel() {
  BackFromEmotional();
  // Deselects while lastOpenCategory still names the side being left; both branches below
  // overwrite it.
  DeselectLastPublicTab();
  // The public row's visibility decides the direction; a missing row counts as hidden and leads to
  // the public side.
  if (lv::engine::GameObject* row = categoryPanelObject.Get(); row != nullptr && row->activeSelf()) {
    SwitchToPrivateChat();
  } else {
    SwitchToDefaultChat();
  }
}

void ChatPanel::SwitchToPrivateChat() {
  chatNotiPoint.UpdateNotiOnSwitch(false);
  if (auto* label = switchChatButtonText.Get()) label->SetText(LocalizationSystem::GetText("public"));
  SetShown(categoryPanelObject.Get(), false);
  SwitchChatPanel(ChatRoomCategory::direct, "");
  SetShown(privateChatPanelObject.Get(), true);
}

void ChatPanel::SwitchToDefaultChat() {
  chatNotiPoint.UpdateNotiOnSwitch(true);
  privateChatPanel->HidePrivateChatComponent();
  if (auto* label = switchChatButtonText.Get()) label->SetText(LocalizationSystem::GetText("private"));
  SetShown(privateChatPanelObject.Get(), false);
  // Coming back from the private side lands on system, not on the public tab used before.
  const auto tab = chatCategoryButtonDict.find(ChatRoomCategory::system);
  if (tab != chatCategoryButtonDict.end() && tab->second) tab->second->Select();
  // Called directly as well, so the system view shows and lastOpenCategory is set even when there
  // is no system tab.
  SwitchChatPanel(ChatRoomCategory::system, "");
  SetShown(categoryPanelObject.Get(), true);
}

void ChatPanel::OnSelectPrivateChatButton(const std::string& userId, const std::string& userName,
                                          const std::string& channelId) {
  // An empty user name turns the input row off and blanks the title, so there is no row to type in
  // without a named partner.
  SetActiveInput(!userName.empty());
  SetChatTitle(userName);
  if (ChatMessageSender* sender = Sender()) sender->SetCurrentPrivateChatChannelId(channelId, userId, userName);
}

void ChatPanel::OnReceiveNewMessage(const MessageContent& content, const ChatMessageList* list) {
  // The list as it is now: called from another thread, the handling runs on the main thread after
  // the caller has gone on; on the main thread (the chat module's handling) it runs at once.
  Ref<ChatPanel> self(this);
  // The lambda owns copies of both the message and the list, so the caller's pointer need not
  // outlive this call; a null list travels on as an empty one.
  lv::engine::MainThreadDispatcher::RunOrEnqueue([self, record = content, lines = list ? *list : ChatMessageList()] {
    if (self) self->HandleNewMessage(record, lines);
  });
}

void ChatPanel::HandleNewMessage(const MessageContent& content, const ChatMessageList& lines) {
  if (content.Category != ChatRoomCategory::direct) {
    // The category the player last opened gets no badge; its lines go straight to the view.
    if (content.Category != lastOpenCategory) UpdateNotiPointOnReceiveNewMessage(content.Category, "");
    chatPanelMessage.SetDataToChatPanel(content.Category, content.SenderId, lines);
    return;
  }
  // Goes before the badge update, because UpdateChatStatus ignores channels without a registered
  // button: a button added for a new chat must be in place by then.
  privateChatPanel->OnReceivePrivateMessage(content.ChannelId, content.SenderId, lines);
  if (privateChatPanel->CurrrentShowChatChannelId() != content.ChannelId) {
    UpdateNotiPointOnReceiveNewMessage(ChatRoomCategory::direct, content.ChannelId);
  }
}

void ChatPanel::UpdateNotiPointOnReceiveNewMessage(ChatRoomCategory category, const std::string& channelId) {
  // Switch first, then the tab or button. For a direct message on the public side the first call
  // lights the switch and the second marks just the chat's own button.
  chatNotiPoint.UpdateSwitchOnReceiveNewMessage(category);
  chatNotiPoint.UpdateChatStatus(category, true, channelId);
}

void ChatPanel::HideChatPanel() {
  SetShown(overlay.Get(), false);
  // IsAnimating is tested as well, so a panel closed while it is still opening is taken down too.
  if (auto* animation = chatUiAnimation.Get(); animation != nullptr && (animation->IsShown() || animation->IsAnimating())) {
    animation->Hide();
    animation->Complete();
  }
  SetShown(popupPanel.Get(), false);
  // The badges are summed up once at closing, so the unread state is passed on from both sides,
  // the hidden one included.
  ChatMessageManager::SetUnreadChat(chatNotiPoint.GetChatNotiStatus());
  BackFromEmotional();
}

void ChatPanel::SendMessageImmediately(const std::string& text) {
  // Started without waiting; the caller learns nothing about the outcome.
  if (ChatMessageSender* sender = Sender()) sender->OnCallSendMessage(text).Forget();
}

void ChatPanel::ManaulSendChatMessage(const std::string& messageText, ChatRoomCategory category, MessageCode code,
                                      bool isRichText) {
  if (ChatMessageSender* sender = Sender()) sender->ManualSendMessage(messageText, category, code, isRichText);
}

// The text is taken by value because the coroutine can still be running after the caller's string
// is gone. Without a sender it finishes without sending.
lv::engine::Task<void> ChatPanel::ManaulSendChatMessageAsync(std::string messageText, ChatRoomCategory category,
                                                             MessageCode code) {
  ChatMessageSender* sender = Sender();
  if (sender == nullptr) co_return;
  co_await sender->ManualSendMessageAsync(messageText, category, code);
}

void ChatPanel::AddMessageOnInputField(const std::string& text) {
  if (ChatMessageSender* sender = Sender()) sender->AddMessageToInputField(text);
}

void ChatPanel::ClearChatByCategory(ChatRoomCategory category) {
  // The reselect comes first, since opening the tab fills the view from the stored list; done
  // after the clearing it could bring lines back.
  RefeshChatCategory(category);
  chatPanelMessage.ClearChatMessage(category);
}

void ChatPanel::RefeshChatCategory(ChatRoomCategory category) {
  if (category != lastOpenCategory) return;
  const auto tab = chatCategoryButtonDict.find(category);
  // Reselecting repeats the whole opening of the tab, so the channel check, input row and status
  // text are brought up to date. A category that is not the open one needs none of this, as it is
  // opened afresh later.
  if (tab != chatCategoryButtonDict.end() && tab->second) tab->second->Select();
}

void ChatPanel::LeavePrivateChat(const std::string& channelId) { privateChatPanel->OnClosePrivateChat(channelId); }

void ChatPanel::UpdateAllChatBoxes() { chatPanelMessage.UpdateAllDynamicChat(); }

void ChatPanel::ShowWarningMessage(const std::string& text) { chatPanelMessage.ShowWarningMessage(text); }

void ChatPanel::SetChatTitle(const std::string& text) {
  if (auto* title = chatTitle.Get()) title->SetText(text);
}

void ChatPanel::SetChatPanelStatusText(const std::string& text) {
  if (auto* status = chatPanelStatusText.Get()) status->SetText(text);
}

void ChatPanel::PreloadAvatarUi(std::string userId, std::shared_ptr<AvatarData> avatarData) {
  // While the popup is open the request is dropped, not kept for later.
  if (IsShowPopup()) return;
  avatarUiPreloaderManager->EnqueueTask(std::move(userId), std::move(avatarData));
}

}  // namespace Lumaville
