/*
 * Runs the community panel and builds its template. Opening loads the user data in a coroutine,
 * wires the request, gift and search parts, and last starts the menu, which calls back with the
 * category and subtype to show. A friend subtype then goes from the raw table through the picker
 * and the sort into CurrentShowData, from which the scroll lists are filled. Profile actions
 * change the raw data and draw the same subtype again. Callbacks hold a Ref to the panel and test
 * it, because they can run after the panel is gone.
 */
#include "social/community/community_panel.hpp"

#include "engine/ui/canvas.hpp"

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "base/json/enum_names.hpp"
#include "content/in_game_color_const.hpp"
#include "data/item_utils.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/widgets/labelled_button.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "social/community/node_user_button.hpp"
#include "social/community/community_town.hpp"
#include "town/profile_doors.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/node.hpp"
#include "ui/popups/base_popup.hpp"
#include "ui/widgets/noti_point.hpp"
#include "ui/widgets/small_widgets.hpp"

namespace Lumaville::CommunityUI {

namespace {
// The words over an empty list of people.
constexpr const char* kNoOneName = "NoOne";
}  // namespace

using lv::engine::GameObject;
using lv::engine::RectTransform;

bool CommunityPanel::ShowsOnlineStatus(CommunitySubtype subtype) {
  return subtype == CommunitySubtype::following || subtype == CommunitySubtype::friend_;
}

// The localization key is the enum's own name. The friend list alone gets a count: with 12 friends
// the text ends in "(12/" followed by LimitFriend and ")".
std::string CommunityPanel::HeaderText(CommunitySubtype subtype, std::int32_t friendCount) {
  std::string text = LocalizationSystem::GetText(std::string(lv::EnumName(subtype)));
  if (subtype == CommunitySubtype::friend_) {
    text += "(" + std::to_string(friendCount) + "/" + std::to_string(LimitFriend) + ")";
  }
  return text;
}

void CommunityPanel::SetShown(const lv::engine::Ref<GameObject>& object, bool shown) {
  // Missing objects are skipped, and so is a state already set. The test reads the object's own
  // flag, which can be true while a hidden parent keeps it off the screen.
  if (GameObject* o = object.Get(); o && o->activeSelf() != shown) o->SetActive(shown);
}

void CommunityPanel::WhenOpen() {
  // Loading spans a wait, so two flags are needed: initializing_ stops a second opening during the
  // load, and isInitData_ stops one after it.
  if (isInitData_ || initializing_) return;
  initializing_ = true;
  Initialize(lv::engine::Ref<CommunityPanel>(this)).Forget();
}

// Takes a Ref instead of using the object directly, because the panel can be destroyed while the
// load is waiting. Until the wait self is used directly; after it the Ref is resolved anew.
lv::engine::Task<void> CommunityPanel::Initialize(lv::engine::Ref<CommunityPanel> self) {
  // This overlay must come down on each way out. The cancelled load and the vanished panel hide it
  // here; otherwise the menu does so at the end of its own Initialize.
  CommunityTown::Overlays().ShowAlphaOverlay();
  self->maxSubtypeButtonInsideMask = MaxSubtype;
  self->ShowItemNode::WhenOpen();
  self->friendScrollController.SetupScroll();
  self->friendScrollController.SetPrefab(self->friendNodePrefab.Get());
  // Handed to the user data before the load, so it resolves the panel at the time of the call, not
  // now.
  CommunityUsersData::Refresh refresh = [self] {
    if (CommunityPanel* panel = self.Get()) panel->ShowUserList(false);
  };
  std::exception_ptr failure;
  try {
    // Three outcomes follow: success goes on, cancellation hides the overlay and is thrown on to
    // the task, and another failure is stored so that the panel can still be opened below.
    co_await self->communityUsersData.SetDataAndComponent(refresh);
  } catch (const lv::engine::OperationCanceled&) {
    CommunityTown::Overlays().HideAlphaOverlay();
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  // Tested before the stored failure is handled, since that handling reads the panel's members. If
  // the panel is gone, a stored failure is dropped without a log entry.
  CommunityPanel* panel = self.Get();
  if (panel == nullptr) {
    CommunityTown::Overlays().HideAlphaOverlay();
    co_return;
  }
  if (failure) {
    // The lists stay as they are (empty at first); the panel still opens with its menu.
    lv::engine::Debug::LogException(failure);
    // The load may have stopped before the sort was set up, so it is set up here with the same
    // refresh callback that the load was given.
    CommunityUsersData& users = panel->communityUsersData;
    users.InitSort(refresh, [&users] { return users.IsWalletInit(); },
                   [&users] { return users.InitAndSetWalletDataToCurrentShow(); });
  }
  // Stays null when the scroll rect or its content is missing; the menu is then started without a
  // container for its subtype tabs.
  lv::engine::Transform* subtypeContent =
      panel->subtypeButtonScrollRect && panel->subtypeButtonScrollRect->content()
          ? panel->subtypeButtonScrollRect->content()
          : nullptr;
  // The request, gift and search parts are set up before the menu, because the menu shows its
  // first subtype from inside Initialize and that display already uses them. Moving the menu's
  // start up would run them without their callbacks.
  panel->friendRequest.SetDataAndComponent(
      [self] {
        // Asked for at each call and not stored, since the subtype changes with the tabs. A
        // vanished panel answers unidentified.
        CommunityPanel* p = self.Get();
        return p ? p->CurrentCommunityData().communitySubtype : CommunitySubtype::unidentified;
      },
      [self](const CommunityActionData& action, const ::Lumaville::User& user) {
        if (CommunityPanel* p = self.Get()) p->OnActionFriend(action, user);
      });
  panel->communitySendGift.SetComponents(panel);
  panel->searchFriendPanel.SetData([self](const UserButtonData& row) {
    if (CommunityPanel* p = self.Get()) p->OnClickFriend(row);
  });
  // Without menu data an empty tree is passed on instead of returning early: the menu then shows
  // no tabs but still takes the overlays down.
  ItemUtils::CommunityMenu menu = ItemUtils::GetCommunityUIData().value_or(ItemUtils::CommunityMenu{});
  panel->communityMenuAndSubtype.Initialize(
      std::move(menu), panel->menuButtonContainer.Get(), subtypeContent,
      [self](bool isFriend) {
        if (CommunityPanel* p = self.Get()) p->SwapUIOnChangeMenu(isFriend);
      },
      [self](const CommunityCategoryData& pair, bool isRefresh) {
        if (CommunityPanel* p = self.Get()) p->ShowItemOnChangeSubtype(pair, isRefresh);
      });
  // Set after the menu has started, so a call to WhenOpen made during that first display still
  // finds initializing_ set and returns.
  panel->isInitData_ = true;
  panel->initializing_ = false;
}

void CommunityPanel::WhenClose() {
  // The panel's own parts are released first and the base node closes last.
  friendScrollController.Dispose();
  friendRequest.Dispose();
  searchFriendPanel.Dispose();
  communityMenuAndSubtype.Dispose();
  ShowItemNode::WhenClose();
}

// Runs even when WhenClose has already disposed the menu, so the menu's Dispose has to bear being
// called twice.
void CommunityPanel::OnDestroy() { communityMenuAndSubtype.Dispose(); }

void CommunityPanel::SwapUIOnChangeMenu(bool isFriend) {
  // The two pages share one place in the frame, so one is shown exactly when the other is hidden.
  SetShown(friendPanel, isFriend);
  SetShown(addFriendPanel, !isFriend);
}

// Reached from the menu on a tab change and directly from OnActionFriend. A category other than
// add_friend and friend_ fills no list here; it still gets the gift button's visibility set.
void CommunityPanel::ShowItemOnChangeSubtype(const CommunityCategoryData& pair, bool isRefresh) {
  if (pair.communityCategory == CommunityCategory::add_friend) searchFriendPanel.Show(pair.communitySubtype);
  if (pair.communityCategory == CommunityCategory::friend_) ShowUserFriendPanel(pair, isRefresh);
  // Decided by subtype and outside both branches, so leaving the friend list for a search tab also
  // hides the button.
  communitySendGift.GetGiftButtonController().SetGiftButtonVisibility(pair.communitySubtype == CommunitySubtype::friend_);
}

void CommunityPanel::ShowUserFriendPanel(const CommunityCategoryData& pair, bool isRefresh) {
  const CommunitySubtype subtype = pair.communitySubtype;
  // The count is that of the friend subtype whichever list is shown; HeaderText leaves it out for
  // the others.
  if (headerText) headerText->SetText(HeaderText(subtype, RawData().GetFriendCountBySubtype(CommunitySubtype::friend_)));
  // Null means that there is no table for this subtype. It is treated like an empty table below,
  // both for the words and for the clearing.
  const FriendDict* table = RawData().GetDataOrDefault(subtype);
  UpdateUIScroll(subtype);
  // An empty list says so.
  if (lv::engine::GameObject* page = friendPanel.Get()) {
    // Looked up by name under the friend page, so the name must match the one BuildTemplate gives
    // the text. If it is not found, the list still works without the words.
    if (lv::engine::Transform* none = page->transform()->Find(kNoOneName)) {
      none->gameObject()->SetActive(table == nullptr || table->empty());
    }
  }
  // The rows, the cells and the request nodes are all cleared, otherwise people from the previous
  // tab would stay visible. Returning here also matters because the picker does not take new
  // callbacks for an empty table.
  if (table == nullptr || table->empty()) {
    communityUsersData.CurrentShowData.clear();
    friendScrollController.ClearCells();
    friendRequest.ClearNodes(subtype);
    return;
  }
  const bool isShowOnlineStatus = ShowsOnlineStatus(subtype);
  const lv::engine::Ref<CommunityPanel> self(this);
  // The picker gets all three row callbacks for each subtype: a click for the profile, and accept
  // and reject for requests.
  communityPicker.SetPickerData(
      *table, pair,
      [self](const UserButtonData& row) {
        if (CommunityPanel* p = self.Get()) p->OnClickFriend(row);
      },
      [self](const UserButtonData& row) {
        if (CommunityPanel* p = self.Get()) p->friendRequest.OnClickAccept(row);
      },
      [self](const UserButtonData& row) {
        if (CommunityPanel* p = self.Get()) p->friendRequest.OnClickReject(row);
      },
      isShowOnlineStatus);
  // GetButtonData must follow SetPickerData, since it builds the rows from what was just set. The
  // list is drawn from the callback, once the rows are sorted, and not on the next line.
  communityUsersData.SortDatasByCurrnetSort(communityPicker.GetButtonData(), true, isShowOnlineStatus,
                                            [self, isRefresh] {
                                              if (CommunityPanel* p = self.Get()) p->ShowUserList(isRefresh);
                                            });
}

// Exactly one of the two scroll lists is active: the request list for request, the friend list for
// all other subtypes.
void CommunityPanel::UpdateUIScroll(CommunitySubtype subtype) {
  const bool isRequest = subtype == CommunitySubtype::request;
  SetShown(friendScrollParent, !isRequest);
  friendRequest.SetActiveApproveScrollParent(isRequest);
}

void CommunityPanel::ShowUserList(bool isGiftMode, bool isRefresh) {
  // The subtype is read when the list is drawn. Requests use their own rows with accept and
  // reject, so both flags are ignored for them.
  if (CurrentCommunityData().communitySubtype == CommunitySubtype::request) {
    friendRequest.ShowRequestNode(communityUsersData.CurrentShowData);
    return;
  }
  ShowUserNode(isGiftMode, isRefresh);
}

void CommunityPanel::ShowUserNode(bool isGiftMode, bool isRefresh) {
  // Sets the visibility again, because this can be reached without passing through UpdateUIScroll,
  // for example from the refresh callback made in Initialize.
  friendRequest.SetActiveApproveScrollParent(false);
  SetShown(friendScrollParent, true);
  // The rows are switched before they reach the scroll list below, so the cells are filled with
  // gift mode data. The three callbacks pick a user, tell whether one is picked, and tell whether
  // one may be; with the panel gone both questions answer false.
  if (isGiftMode) {
    const lv::engine::Ref<CommunityPanel> self(this);
    communityUsersData.SwitchDatasToGiftMode(
        [self](const UserButtonData& row) {
          if (CommunityPanel* p = self.Get()) p->communitySendGift.UpdateUserToSendGift(row.userId);
        },
        [self](const std::string& userId) {
          CommunityPanel* p = self.Get();
          return p != nullptr && p->communitySendGift.IsSelected(userId);
        },
        [self](const std::string& userId) {
          CommunityPanel* p = self.Get();
          return p != nullptr && p->communitySendGift.CanSelect(userId);
        });
  }
  if (isRefresh) {
    friendScrollController.SetAndRefreshScrollByData(communityUsersData.CurrentShowData);
  } else {
    friendScrollController.SetAndFillScrollByData(communityUsersData.CurrentShowData);
  }
}

// The ids come in display order. Empty entries are skipped, so the result can be shorter than
// CurrentShowData: three entries with one empty give two ids.
std::vector<std::string> CommunityPanel::ShownUserIds() const {
  std::vector<std::string> ids;
  ids.reserve(communityUsersData.CurrentShowData.size());
  for (const auto& row : communityUsersData.CurrentShowData) {
    if (row) ids.push_back(row->userId);
  }
  return ids;
}

bool CommunityPanel::HasFriend() const {
  // Counts the raw friend table and not the rows on screen, so the answer is the same on the
  // request or following tab.
  return communityUsersData.CommunityRawDataOf().GetFriendCountBySubtype(CommunitySubtype::friend_) > 0;
}

void CommunityPanel::RefreshCurrentSubtype() {
  // Copied first, because the menu hands out a reference to its own field, and passing that back
  // would let the argument change while the menu works on it.
  const CommunityCategoryData current = CurrentCommunityData();
  communityMenuAndSubtype.ShowItemBySubtype(current, true);
}

void CommunityPanel::OnClickFriend(const UserButtonData& row) {
  ProfileDoors* profiles = CommunityTown::Door<ProfileDoors>();
  // Without a profile door the click does nothing.
  if (profiles == nullptr) return;
  const lv::engine::Ref<CommunityPanel> self(this);
  // The profile reports back later through this callback, possibly after the panel has gone or
  // with no action; both cases end it early. A real action takes the same path as one made on a
  // request row.
  profiles->ShowUserProfile(
      row.userId, row.displayName, row.metadata,
      [self](std::shared_ptr<const CommunityActionData> action, const ::Lumaville::User& user) {
        CommunityPanel* panel = self.Get();
        if (panel == nullptr || !action) return;
        panel->OnActionFriend(*action, user);
      },
      true);
}

void CommunityPanel::OnActionFriend(const CommunityActionData& action, const ::Lumaville::User& user) {
  // The clear overlay covers the data change and the redraw, and is taken down whether or not the
  // data changed.
  CommunityTown::Overlays().ShowClearOverlay();
  const CommunityCategoryData current = CurrentCommunityData();
  // Redraws only when the update reports a change for the shown subtype. The display is called
  // directly and not through the menu, so the chosen tabs stay as they are.
  if (RawData().TryUpdateDataByActionData(&action, current.communitySubtype, user)) {
    ShowItemOnChangeSubtype(current, true);
  }
  CommunityTown::Overlays().HideClearOverlay();
  // Done even without a redraw, so the request badge is brought up to date after each action.
  FriendRequest::UpdateRequestNotificationStatus();
}

// ---- the panel's template

namespace {

GameObject* Holder(const std::string& name, lv::engine::Transform* parent, lv::engine::Vector2 size) {
  return PopupParts::Rect(name, parent, size)->gameObject();
}

}  // namespace

// The outer rect serves as both the list's object and its viewport, with Content as its child.
// Callers show or hide the whole list through the returned component's game object.
lv::engine::ui::LoopScrollRect* MakeScrollList(const std::string& name, lv::engine::Transform* parent,
                                         lv::engine::ui::LoopScrollRect::Direction direction, lv::engine::Vector2 size) {
  RectTransform* view = PopupParts::Rect(name, parent, size);
  RectTransform* content = PopupParts::Rect("Content", view, size);
  auto* list = view->gameObject()->AddComponent<lv::engine::ui::LoopScrollRect>();
  list->SetDirection(direction);
  list->SetViewport(view);
  list->SetContent(content);
  list->SetMovementType(lv::engine::ui::ScrollRect::MovementType::Clamped);
  return list;
}

namespace {


NotiPoint* MakeBadge(lv::engine::Transform* parent) {
  GameObject* dot = Holder("NotiPoint", parent, {24, 24});
  auto* badge = dot->AddComponent<NotiPoint>();
  // Starts hidden; the button that owns the badge turns it on.
  dot->SetActive(false);
  return badge;
}

}  // namespace

// A user's card: the avatar's picture at its top, the name below it, the level, the last time
// online and the gender along its bottom; the offline shade and the gift mode's check over it all.
constexpr lv::engine::Vector2 kUserCardSize{260, 360};
constexpr lv::engine::Color kUserCardColor{0.24f, 0.29f, 0.42f, 1};
// The height over the frame's foot of the gift button's row: flush with the friends page's top
// (the page 600 high, 20 over the foot).
constexpr float kGiftRowY = 20 + 600 - 80;

// Builds the card that the friend list and the search list both copy. Each part is stored in a
// field of NodeUserButton, and the parts that depend on the user or the mode start hidden.
GameObject* BuildUserRow(lv::engine::Transform* parent) {
  using lv::engine::ui::TextAnchor;
  const auto place = [](lv::engine::Component* widget, lv::engine::Vector2 anchor, lv::engine::Vector2 offset,
                        lv::engine::Vector2 size) {
    setting_page::Place(static_cast<RectTransform*>(widget->transform()), anchor, offset, size);
  };
  GameObject* row = Holder("NodeUserButton", parent, kUserCardSize);
  auto* node = row->AddComponent<NodeUserButton>();
  node->button = row->AddComponent<lv::engine::ui::Button>();
  // The card's face, lighter than the sheet under it.
  row->AddComponent<lv::engine::ui::Image>()->SetColor(kUserCardColor);
  RectTransform* picture = PopupParts::Rect("Avatar", row->transform(), {240, 240});
  setting_page::Place(picture, {0.5f, 1}, {0, -10}, {240, 240});
  node->rawImage = picture->gameObject()->AddComponent<lv::engine::ui::RawImage>();
  node->textName = PopupParts::Label("Name", row->transform(), {240, 44});
  place(node->textName.Get(), {0.5f, 0}, {0, 52}, {240, 44});
  node->textName->SetFontSize(28);
  node->levelText = PopupParts::Label("Level", row->transform(), {64, 36});
  place(node->levelText.Get(), {0, 0}, {8, 10}, {64, 36});
  node->levelText->SetFontSize(24);
  node->genderImage = PopupParts::Picture("Gender", row->transform(), {36, 36});
  place(node->genderImage.Get(), {1, 0}, {-10, 10}, {36, 36});
  node->psn = Holder("Personality", row->transform(), {240, 60});
  // Covers 190 to 250 from the top, which is the lowest 60 of the picture.
  setting_page::Place(static_cast<RectTransform*>(node->psn->transform()), {0.5f, 1}, {0, -190}, {240, 60});
  node->psn->SetActive(false);
  node->fbUserIconObject = Holder("SocialPicture", row->transform(), {60, 60});
  setting_page::Place(static_cast<RectTransform*>(node->fbUserIconObject->transform()), {0, 1}, {14, -14}, {60, 60});
  node->fbUserIcon = PopupParts::Picture("Icon", node->fbUserIconObject->transform(), {60, 60});
  node->fbUserIconObject->SetActive(false);
  node->overlayObject = Holder("Offline", row->transform(), kUserCardSize);
  setting_page::Fill(static_cast<RectTransform*>(node->overlayObject->transform()));
  node->overlayObject->SetActive(false);
  node->onlineTimeText = PopupParts::Label("LastOnline", row->transform(), {120, 36});
  // Fits between its neighbours on the 260 wide card: the level ends at 72, this text runs from 76
  // to 196, and the gender picture starts at 214. Widening one of them would make them overlap.
  place(node->onlineTimeText.Get(), {0.5f, 0}, {6, 10}, {120, 36});
  node->onlineTimeText->SetFontSize(20);
  node->onlineTimeText->gameObject()->SetActive(false);
  node->selectGraphicObject = Holder("Select", row->transform(), {60, 60});
  setting_page::Place(static_cast<RectTransform*>(node->selectGraphicObject->transform()), {1, 1}, {-10, -10}, {60, 60});
  // A child of the selection object, so hiding that one outside gift mode hides the check as well.
  node->checkedGraphicObject = Holder("Checked", node->selectGraphicObject->transform(), {60, 60});
  node->selectGraphicObject->SetActive(false);
  // The template itself must stay out of sight; copies have to be activated when they are used.
  row->SetActive(false);
  return row;
}

namespace {

CommunityMenuButton* BuildMenuButton(lv::engine::Transform* parent) {
  GameObject* tab = Holder("CommunityMenuButton", parent, {240, 90});
  auto* button = tab->AddComponent<CommunityMenuButton>();
  // The button, its picture and the tab's script sit on one object, so deactivating the tab
  // removes all of them from view together.
  button->button = tab->AddComponent<lv::engine::ui::Button>();
  button->buttonImage = tab->AddComponent<lv::engine::ui::Image>();
  // A tab starts in the look of one not chosen; the chosen one turns white, its dark label read on
  // either colour.
  button->buttonImage->SetColor(InGameColor::InGameColorConst::Active());
  button->menuText = PopupParts::Label("Label", tab->transform(), {220, 60});
  MenuButton::StyleLabel(*button->menuText);
  button->notiPoint = MakeBadge(tab->transform());
  tab->SetActive(false);
  return button;
}

CommunitySubButton* BuildSubButton(lv::engine::Transform* parent) {
  GameObject* tab = Holder("CommunitySubButton", parent, {120, 120});
  auto* button = tab->AddComponent<CommunitySubButton>();
  button->button = tab->AddComponent<lv::engine::ui::Button>();
  button->buttonImg = tab->AddComponent<lv::engine::ui::Image>();
  button->iconImg = PopupParts::Picture("Icon", tab->transform(), {80, 80});
  button->subtypeText = PopupParts::Label("Label", tab->transform(), {120, 30});
  button->notiPoint = MakeBadge(tab->transform());
  tab->SetActive(false);
  return button;
}

}  // namespace

// Builds the whole panel in code and stores each part in the field that the methods above read.
// Size and position are set here; the data and the callbacks come in Initialize.
GameObject* CommunityPanel::BuildTemplate() {
  GameObject* root = GameObject::Create(std::string(NodeName(Node::Community)));
  auto* rootRect = root->AddComponent<RectTransform>();
  auto* panel = root->AddComponent<CommunityPanel>();
  // Within the screen's area for panels, clear of the HUD around it.
  RectTransform* frame = PopupParts::Rect("Popup", rootRect, {1400, 820});
  panel->popup = frame;
  panel->closeButton = PopupParts::PushButton("Close", frame, nullptr, {80, 80});
  // The close cross in the frame's upper right corner, the tabs' row along its top.
  setting_page::Place(panel->closeButton->rectTransform(), {1, 1}, {-20, -20}, {80, 80});
  panel->menuButtonContainer = PopupParts::Rect("MenuButtons", frame, {1400, 100});
  // The subtypes down the frame's left below the menu, their buttons from the column's top.
  RectTransform* subtypeView = PopupParts::Rect("SubtypeButtons", frame, {140, 600});
  setting_page::Place(subtypeView, {0, 0}, {20, 20}, {140, 600});
  auto* subtypeScroll = subtypeView->gameObject()->AddComponent<lv::engine::ui::ScrollRect>();
  // Initialize passes this content to the menu as the parent of the subtype tabs.
  subtypeScroll->SetContent(PopupParts::Rect("Content", subtypeView, {100, 100}));
  subtypeScroll->SetVertical(true);
  subtypeScroll->SetHorizontal(false);
  panel->subtypeButtonScrollRect = subtypeScroll;
  GameObject* tooltip = Holder("ToolTip", frame, {60, 60});
  tooltip->AddComponent<lv::engine::ui::Button>();
  panel->communityMenuAndSubtype.toolTipButton = tooltip->AddComponent<ToolTipButton>();
  lv::engine::ui::Button* gift = PopupParts::PushButton("Gift", frame, nullptr, {200, 80});
  // The panel and the gift controller refer to the same object. It starts hidden and appears when
  // ShowItemOnChangeSubtype reports the friend subtype.
  panel->giftButton = gift->gameObject();
  panel->giftButton->SetActive(false);
  GiftButtonController& giftButtons = panel->communitySendGift.GetGiftButtonController();
  giftButtons.giftButton = gift;
  giftButtons.giftButtonGrey = gift->gameObject()->AddComponent<lv::engine::ui::CanvasGroup>();
  // A disabled group has no effect on the button's look or input until the controller enables it.
  giftButtons.giftButtonGrey->SetEnabled(false);
  // The gift mode's buttons: select all, cancel and send.
  GameObject* giftMode = Holder("GiftMode", frame, {600, 80});
  giftButtons.giftButtonsGroupObject = giftMode;
  panel->communitySendGift.selectAllButton = PopupParts::PushButton("SelectAll", giftMode->transform(), nullptr, {180, 80});
  panel->communitySendGift.cancelButton = PopupParts::PushButton("Cancel", giftMode->transform(), nullptr, {180, 80});
  panel->communitySendGift.sendGiftButton = PopupParts::PushButton("Send", giftMode->transform(), nullptr, {180, 80});
  // The gift button, or in its place the gift mode's buttons side by side, at the friends page's
  // upper right corner: beside the list's header, above the list.
  setting_page::Place(gift->rectTransform(), {1, 0}, {-20, kGiftRowY}, {200, 80});
  // The row stands at 20 + 600 - 80 = 540 over the foot and is 80 high, so its top is at 620,
  // level with the page's top.
  setting_page::Place(static_cast<RectTransform*>(giftMode->transform()), {1, 0}, {-20, kGiftRowY}, {600, 80});
  const lv::engine::Vector2 giftModeAnchors[] = {{0, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}};
  lv::engine::ui::Button* giftModeButtons[] = {panel->communitySendGift.selectAllButton.Get(),
                                               panel->communitySendGift.cancelButton.Get(),
                                               panel->communitySendGift.sendGiftButton.Get()};
  // Three buttons of 180 take 540 of the 600, which leaves a gap of 30 on each side of the middle
  // one.
  for (int i = 0; i < 3; ++i) {
    setting_page::Place(giftModeButtons[i]->rectTransform(), giftModeAnchors[i], {0, 0}, {180, 80});
  }
  giftMode->SetActive(false);

  // The pages right of the subtypes, below the menu.
  panel->friendPanel = Holder("FriendPanel", frame, {1200, 600});
  // In the 1400 wide frame the page runs from 180 to 1380. The subtype column ends at 160, so 20
  // stay free between them.
  setting_page::Place(panel->friendPanel->GetComponent<RectTransform>(), {1, 0}, {-20, 20}, {1200, 600});
  lv::engine::Transform* friends = panel->friendPanel->transform();
  // The list's name and count along the page's top, over the list and its empty words.
  panel->headerText = PopupParts::Label("Header", friends, {540, 60});
  setting_page::Place(panel->headerText->rectTransform(), {0, 1}, {20, 0}, {540, 60});
  panel->headerText->SetFontSize(30);
  panel->headerText->SetAlignment(lv::engine::ui::TextAnchor::MiddleLeft);
  // ShowUserFriendPanel finds this text by its name as a child of the page; renaming it or moving
  // it elsewhere would leave empty lists without words.
  lv::engine::ui::Text* noOne = setting_page::MakeKeyText(kNoOneName, "community_list_empty", friends, 30);
  setting_page::Place(noOne->rectTransform(), {0.5f, 0.5f}, {0, -20}, {1000, 60});
  noOne->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  noOne->gameObject()->SetActive(false);
  lv::engine::ui::LoopScrollRect* friendList =
      MakeScrollList("FriendScroll", friends, lv::engine::ui::LoopScrollRect::Direction::Horizontal, {1180, 400});
  panel->friendScrollParent = friendList->gameObject();
  panel->friendScrollController.loopHorizontalScrollRect = friendList;
  lv::engine::ui::LoopScrollRect* requestList =
      MakeScrollList("ApproveScroll", friends, lv::engine::ui::LoopScrollRect::Direction::Vertical, {1100, 500});
  panel->friendRequest.approveScrollParent = requestList->gameObject();
  panel->friendRequest.requestScrollController.loopVerticalScrollRect = requestList;
  // The request list lies on the same page as the friend list and starts hidden, in line with the
  // rule that UpdateUIScroll keeps.
  requestList->gameObject()->SetActive(false);
  panel->addFriendPanel = Holder("AddFriendPanel", frame, {1200, 600});
  setting_page::Place(panel->addFriendPanel->GetComponent<RectTransform>(), {1, 0}, {-20, 20}, {1200, 600});
  lv::engine::Transform* search = panel->addFriendPanel->transform();
  panel->searchFriendPanel.nameSearchBox = Holder("NameSearch", search, {1000, 100});
  panel->searchFriendPanel.nameInput =
      setting_page::MakeInput("NameInput", panel->searchFriendPanel.nameSearchBox->transform());
  panel->searchFriendPanel.nameSearchButton =
      PopupParts::PushButton("Search", panel->searchFriendPanel.nameSearchBox->transform(), nullptr, {200, 90});
  lv::engine::ui::LoopScrollRect* searchList =
      MakeScrollList("SearchScroll", search, lv::engine::ui::LoopScrollRect::Direction::Vertical, {1180, 460});
  panel->searchFriendPanel.searchScrollController.loopVerticalScrollRect = searchList;
  panel->addFriendPanel->SetActive(false);

  // Holds the row and tab templates inside the panel's own tree, so they live and go with it. The
  // row and the two tabs are inactive, so they do not show beside their copies.
  GameObject* templates = Holder("Templates", rootRect, {0, 0});
  panel->friendNodePrefab = BuildUserRow(templates->transform());
  // One template serves both lists, so a change to the card's layout shows in the search results
  // too.
  panel->searchFriendPanel.userRowPrefab = panel->friendNodePrefab;
  panel->friendRequest.friendRequestPrefab =
      NodeApproveDetail::BuildTemplate(templates->transform(), {1000, 160})->gameObject();
  panel->communityMenuAndSubtype.menuCommunityButtonPrefab = BuildMenuButton(templates->transform());
  panel->communityMenuAndSubtype.subtypeCommunityButtonPrefab = BuildSubButton(templates->transform());
  return root;
}

void CommunityPanel::RegisterTemplate() {
  // Hands over the builder function, not a finished object, so nothing is built at this point.
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::Community), &CommunityPanel::BuildTemplate);
}

}  // namespace Lumaville::CommunityUI
