/*
 * Runs the club screen and builds its widgets. RegisterScene hands over a builder that creates the
 * panel, its hidden templates and one module per page. Initialize then refreshes the club and its
 * badges before it fills the module table, makes the tabs, sets up the swap button and attaches
 * the listeners. Page changes go through ShowClubPanelByClubType, which keeps
 * currentSelectedClubType in step with the page on view. Steps that resume after an await or an
 * outside event check first that the panel is still alive.
 */
#include "social/club/club_panel.hpp"

#include <string>
#include <string_view>
#include <utility>

#include "content/in_game_color_const.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_behaviour.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "mail/noti_point_controller.hpp"
#include "mail/server_notification_receiver.hpp"
#include "player/player_data.hpp"
#include "social/chat/chat_manager.hpp"
#include "social/club/club_info_panel.hpp"
#include "social/club/club_list.hpp"
#include "social/club/club_manager.hpp"
#include "social/club/club_member.hpp"
#include "social/club/club_request.hpp"
#include "social/club/club_town.hpp"
#include "social/community/node_user_button.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/popups/base_popup.hpp"
#include "ui/widgets/noti_point.hpp"
#include "ui/widgets/labelled_button.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "ui_state/navigator_state.hpp"
#include "world/areas/area_data.hpp"

namespace Lumaville::Club {

namespace {

// The enumerator's name is part of the key, so Info gives "club_Info_head"; renaming one changes
// the text looked up.
std::string HeadKey(ClubUiType type) { return "club_" + std::string(lv::EnumName(type)) + "_head"; }

}  // namespace

// ---- ClubMenuButton

void ClubMenuButton::Init(std::function<void(MenuButton*)> onClick, ClubUiType type, bool isNoti) {
  // OnSelectMenuButton reads this to learn which page the tab opens.
  clubUiType = type;
  SetClickListener(std::move(onClick));
  SetText(LocalizationSystem::GetText("club_" + std::string(lv::EnumName(type))));
  SetNotiStatus(isNoti);
  // The copy comes from an inactive template, so it has to be shown explicitly.
  Show();
}

// Turning the badge on ties it to the clubRequest category, whichever tab this is, so just the tab
// meant for requests should pass true.
void ClubMenuButton::SetNotiStatus(bool isNoti) {
  if (!notiPoint) return;
  if (!isNoti) {
    notiPoint->SetNotiStatus(false);
    return;
  }
  notiPoint->SetDataNotiPoint(NotiCategory::clubRequest, true);
  notiPoint->InitNoti();
}

// ---- ClubPanel

ClubPanel::ClubPanel() = default;
ClubPanel::~ClubPanel() = default;

// Gives null for a type without a module, such as MyClub, which serves as a swap target and is not
// in the table. Callers test for it.
BaseSubModuleUI* ClubPanel::Module(ClubUiType type) const {
  const auto found = subModuleDict.find(type);
  return found == subModuleDict.end() ? nullptr : found->second;
}

// Starts the work without waiting for it. InitClub is static and holds a lifetime pointer, because
// the panel may be destroyed before the refreshes finish.
void ClubPanel::Initialize() { InitClub(AliveSelf(this)).Forget(); }

lv::engine::Task<void> ClubPanel::InitClub(lv::core::LifetimePtr<ClubPanel> self) {
  // Taken before the first await, while the panel is certainly there, so that the manager can be
  // used afterwards without going through the panel.
  ClubManager& clubs = *self.Get()->manager;
  co_await clubs.PlayerClub().RefreshAllClubData();

  ClubPanel* panel = self.Get();
  if (panel == nullptr) co_return;
  const std::shared_ptr<PlayerClubInfo>& own = PlayerData::ClubInfo();
  const std::string ownId = own ? own->ClubUid : std::string();
  // The own club's house, or no club's house at all (the town, a room): a member sees the own club.
  // Only in another club's house does the member see the club list alone.
  const bool inNoClubHouse = clubs.VisitingClubId().empty();
  // With own club A, this is true when A was visited last and also in the town, but false in the
  // house of club B. A player without a club gets true when the last visited id is empty as well,
  // so the flag does not prove membership; InitMenuButton and InitSwap therefore test for a club
  // too.
  panel->isSelfClub = AreaData::LastVisitedClubId == ownId || (!ownId.empty() && inNoClubHouse);
  // Both statuses are read before InitMenuButton runs, since making the tabs also sets up the
  // request badge.
  co_await ClubTown::NotiPoints().RefreshAndGetNotiStatusAysnc(NotiCategory::clubRequest, true);
  co_await ClubTown::NotiPoints().RefreshAndGetNotiStatusAysnc(NotiCategory::clubCheckIn, true);
  // One check is enough for both awaits, as the panel is not touched between them.
  panel = self.Get();
  if (panel == nullptr) co_return;
  // The table comes first because InitMenuButton already opens a page through it. The flag comes
  // last, as it tells ClearListeners that a listener was handed to the receiver.
  panel->BuildModuleTable();
  panel->InitMenuButton();
  panel->InitSwap();
  panel->AttachListeners();
  panel->initialized_ = true;
}

void ClubPanel::BuildModuleTable() {
  // The table only borrows the modules, which stay owned by the panel's members. Null ones are
  // left out, so Module answers null for them.
  subModuleDict.clear();
  const std::pair<ClubUiType, BaseSubModuleUI*> modules[] = {
      {ClubUiType::Info, clubInfo.get()},           {ClubUiType::Member, clubMember.get()},
      {ClubUiType::Shop, clubShop.get()},           {ClubUiType::Warehouse, clubWarehouse.get()},
      {ClubUiType::Request, clubRequest.get()},     {ClubUiType::ClubList, clubList.get()},
  };
  for (const auto& [type, module] : modules) {
    if (module != nullptr) subModuleDict.emplace(type, module);
  }
}

void ClubPanel::InitMenuButton() {
  const lv::core::LifetimePtr<ClubPanel> self = AliveSelf(this);
  // Shared by the tabs; each button passes itself in, and its type tells them apart.
  auto onClick = [self](MenuButton* button) {
    if (ClubPanel* panel = self.Get()) panel->OnSelectMenuButton(button);
  };
  for (const ClubUiType type : clubUITypes) {
    // Without a template no tabs are made, yet a page is still opened below.
    if (!menuButtonTemplate) break;
    // A widget copy, so each tab's label, face and button are its own and not the template's.
    lv::engine::GameObject* made =
        lv::engine::ui::InstantiateWidget(menuButtonTemplate->gameObject(), menuButtonContainer.Get());
    auto* button = made->GetComponent<ClubMenuButton>();
    if (button == nullptr) continue;
    // One type, notiClubType, gets the badge; for the others it is switched off.
    button->Init(onClick, type, type == notiClubType);
    menuButtonDict[type] = button;
  }
  const std::shared_ptr<PlayerClubInfo>& own = PlayerData::ClubInfo();
  // A member at home starts on Info with the list as the swap target. Anyone else gets the club
  // list alone, with the tab row hidden.
  if (own && !own->ClubUid.empty() && isSelfClub) {
    targetSwapClubType = ClubUiType::ClubList;
    if (const auto info = menuButtonDict.find(ClubUiType::Info); info != menuButtonDict.end() && info->second) {
      // Goes through the tab so that it is also marked as selected. A tab whose type is already
      // current is ignored, so currentSelectedClubType must not start as Info.
      OnSelectMenuButton(info->second.Get());
    } else {
      // With no Info tab to press, the page is opened directly.
      ShowClubPanelByClubType(ClubUiType::Info);
    }
    return;
  }
  targetSwapClubType = ClubUiType::MyClub;
  if (categoryPanel) categoryPanel->SetActive(false);
  ShowClubPanelByClubType(ClubUiType::ClubList);
}

// Swaps the visible page. The old module is hidden before currentSelectedClubType is overwritten,
// since it is found through that field. Init runs on each visit, so a module must keep its
// one-time setup behind a flag, as ClubMember does with firstInit_. A type without a module still
// changes the header and leaves no page shown.
void ClubPanel::ShowClubPanelByClubType(ClubUiType type) {
  if (headerText) headerText->SetText(LocalizationSystem::GetText(HeadKey(type)));
  if (BaseSubModuleUI* shown = Module(currentSelectedClubType)) shown->Hide();
  currentSelectedClubType = type;
  if (BaseSubModuleUI* next = Module(type)) {
    next->Show();
    next->Init();
  }
}

void ClubPanel::OnSelectMenuButton(MenuButton* button) {
  auto* clubButton = dynamic_cast<ClubMenuButton*>(button);
  if (clubButton == nullptr) return;
  const ClubUiType type = clubButton->clubUiType;
  // Pressing the open tab again neither reloads nor flickers the page.
  if (type == currentSelectedClubType) return;
  // Must run before the page changes, while the field still names the old tab.
  if (const auto current = menuButtonDict.find(currentSelectedClubType); current != menuButtonDict.end() && current->second) {
    current->second->Deselect();
  }
  clubButton->Select();
  ShowClubPanelByClubType(type);
}

void ClubPanel::InitSwap() {
  // The label names the page the next press leads to, not the one on view.
  if (swapText) swapText->SetText(LocalizationSystem::GetText(HeadKey(ClubUiType::ClubList)));
  if (!swapButton) return;
  if (manager->PlayerClub().ClubInfo && isSelfClub) {
    const lv::core::LifetimePtr<ClubPanel> self = AliveSelf(this);
    // Keeps a second call from making one press swap twice.
    swapButton->onClick.RemoveAllListeners();
    swapButton->onClick.AddListener([self] {
      if (ClubPanel* panel = self.Get()) panel->OnSwap();
    });
    swapButton->SetInteractable(true);
    swapButton->gameObject()->SetActive(true);
  } else {
    // With nowhere to swap to, the button would only repeat the header: it is put away.
    swapButton->SetInteractable(false);
    swapButton->gameObject()->SetActive(false);
  }
}

void ClubPanel::OnSwap() {
  // The target is where this press goes. From Info the target is ClubList, so the first press
  // takes the else branch: the tabs hide, the list opens and the target becomes MyClub. The second
  // press brings back the tabs, selects Info and sets the target to ClubList again.
  if (targetSwapClubType == ClubUiType::MyClub) {
    targetSwapClubType = ClubUiType::ClubList;
    if (categoryPanel) categoryPanel->SetActive(true);
    if (const auto info = menuButtonDict.find(ClubUiType::Info); info != menuButtonDict.end() && info->second) {
      OnSelectMenuButton(info->second.Get());
    }
  } else {
    targetSwapClubType = ClubUiType::MyClub;
    if (categoryPanel) categoryPanel->SetActive(false);
    // Done now because currentSelectedClubType is about to become ClubList; when the tabs return,
    // the old tab could no longer be found through it and would stay marked.
    if (const auto current = menuButtonDict.find(currentSelectedClubType); current != menuButtonDict.end() && current->second) {
      current->second->Deselect();
    }
    ShowClubPanelByClubType(ClubUiType::ClubList);
  }
  if (swapText) swapText->SetText(LocalizationSystem::GetText(HeadKey(targetSwapClubType)));
}

// Runs the open page's Init again, so that it is redrawn from the club data just refreshed.
void ClubPanel::InitCurrentShowModule() {
  if (BaseSubModuleUI* shown = Module(currentSelectedClubType)) shown->Init();
}

void ClubPanel::ShowPopupPromote(bool isPromote) {
  // Comes before the new alert; in the other order the alert would be hidden along with the rest.
  SceneNavigator::HideAllPopups();
  UIAlertPopupData popup;
  popup.message = LocalizationSystem::GetTextFormat(isPromote ? "club_log_promote" : "club_log_demote", std::string());
  popup.confirm = LocalizationSystem::GetText("ok");
  NavigatorState::ShowAlertPopup(std::move(popup));
}

lv::engine::Task<void> ClubPanel::OnGetPromotedOrDemoted(bool isPromote) {
  // Taken before the await, because afterwards the panel may be gone and only the token can tell.
  const lv::core::LifetimeToken alive = AliveToken();
  ShowPopupPromote(isPromote);
  // A local reference, so the call does not depend on the panel's field once the coroutine is
  // suspended.
  ClubManager& clubs = *manager;
  co_await clubs.PlayerClub().RefreshAllClubData();
  if (alive) InitCurrentShowModule();
}

void ClubPanel::OnGetKick() {
  SceneNavigator::HideAllPopups();
  // The alert is raised after closing, so it is not among the popups hidden above, and nothing
  // from here on reads the panel.
  OnClose();
  UIAlertPopupData popup;
  popup.message = LocalizationSystem::GetTextFormat("club_log_kick", std::string());
  popup.confirm = LocalizationSystem::GetText("ok");
  popup.canClose = false;
  NavigatorState::ShowAlertPopup(std::move(popup));
}

// The text comes ready from ClubNotifications::HandleAccept, which calls this after the club was
// refreshed. The open page is redrawn only when the player confirms.
void ClubPanel::OnClubAccept(std::string message) {
  SceneNavigator::HideAllPopups();
  UIAlertPopupData popup;
  popup.message = std::move(message);
  popup.confirm = LocalizationSystem::GetText("ok");
  popup.canClose = false;
  const lv::core::LifetimePtr<ClubPanel> self = AliveSelf(this);
  popup.OnConfirm = [self] {
    if (ClubPanel* panel = self.Get()) panel->InitCurrentShowModule();
  };
  NavigatorState::ShowAlertPopup(std::move(popup));
}

void ClubPanel::AttachListeners() {
  const lv::core::LifetimePtr<ClubPanel> self = AliveSelf(this);
  // The returned connection is kept in a member, and the handler stays attached for as long as
  // that member holds it.
  promoteDemote_ = ChatMessageManager::OnPromoteDemote.Add([self](bool isPromote) {
    ClubTown::Overlays().ExecuteWithAlphaOverlayVoid([self, isPromote]() -> lv::engine::Task<void> {
      // The inner coroutine captures nothing and takes its data as parameters, which live in its
      // own frame. Captures would vanish with the closure while the refresh is still awaited.
      return [](lv::core::LifetimePtr<ClubPanel> me, bool promoted) -> lv::engine::Task<void> {
        if (ClubPanel* panel = me.Get()) co_await panel->OnGetPromotedOrDemoted(promoted);
      }(self, isPromote);
    });
  });
  kick_ = ChatMessageManager::OnKick.Add([self] {
    if (ClubPanel* panel = self.Get()) panel->OnGetKick();
  });
  // The receiver is given one listener through a setter rather than a connection, so
  // ClearListeners has to reset it by hand.
  ServerNotificationReceiver::Instance().SetOnReceiveClubAccept([self](std::string message) {
    if (ClubPanel* panel = self.Get()) panel->OnClubAccept(std::move(message));
  });
}

void ClubPanel::ClearListeners() {
  // Assigning an empty connection releases the old one, which detaches the handler.
  promoteDemote_ = lv::ScopedConnection();
  kick_ = lv::ScopedConnection();
  // A panel that closes before InitClub finished has handed the receiver no listener and leaves it
  // alone.
  if (initialized_) ServerNotificationReceiver::Instance().SetOnReceiveClubAccept(nullptr);
}

void ClubPanel::OnClose() {
  ClearListeners();
  NavigationScene::OnClose();
}

void ClubPanel::OnDestroy() {
  // Called here as well as in OnClose, since a panel can be destroyed without having been closed.
  ClearListeners();
  // From here on lifetime pointers to the panel give null, so suspended coroutines and pending
  // callbacks stop at their checks.
  EndLifetime();
  if (disposed_) return;
  // Set before the loop, so the modules are disposed once even if OnDestroy runs again.
  disposed_ = true;
  // The casts give the braced list one element type, without which the loop would not compile; the
  // shop and warehouse pointers already have it.
  for (BaseSubModuleUI* module : {clubShop.get(), clubWarehouse.get(), static_cast<BaseSubModuleUI*>(clubRequest.get()),
                                  static_cast<BaseSubModuleUI*>(clubList.get()),
                                  static_cast<BaseSubModuleUI*>(clubMember.get()),
                                  static_cast<BaseSubModuleUI*>(clubInfo.get())}) {
    if (module != nullptr) module->Dispose();
  }
}

// ---- the scene

namespace {

using lv::engine::GameObject;
using lv::engine::RectTransform;
using lv::engine::Transform;
using lv::engine::ui::Text;

Text* Label(const std::string& name, Transform* parent) { return PopupParts::Label(name, parent); }

GameObject* Holder(const std::string& name, Transform* parent, lv::engine::Vector2 size) {
  return PopupParts::Rect(name, parent, size)->gameObject();
}

// A recycling vertical list with a grid content of the given size.
lv::engine::ui::LoopScrollRect* List(const std::string& name, Transform* parent, lv::engine::Vector2 size) {
  // The outer rect serves as the viewport and its child Content carries the grid. Both start at
  // the same size.
  RectTransform* rect = PopupParts::Rect(name, parent, size);
  auto* scroll = rect->gameObject()->AddComponent<lv::engine::ui::LoopScrollRect>();
  RectTransform* content = PopupParts::Rect("Content", rect, size);
  content->gameObject()->AddComponent<lv::engine::ui::GridLayoutGroup>();
  scroll->SetViewport(rect);
  scroll->SetContent(content);
  return scroll;
}

lv::engine::ui::InputField* Input(const std::string& name, Transform* parent) {
  RectTransform* rect = PopupParts::Rect(name, parent, {600, 80});
  auto* field = rect->gameObject()->AddComponent<lv::engine::ui::InputField>();
  // The field needs a text component to show what is typed, and a bare field has none.
  field->SetTextComponent(Label("Text", rect));
  return field;
}

GameObject* MenuButtonTemplate(ClubPanel& panel, Transform* parent) {
  GameObject* tab = Holder("ClubMenuButton", parent, {240, 90});
  auto* button = tab->AddComponent<ClubMenuButton>();
  button->button = tab->AddComponent<lv::engine::ui::Button>();
  button->buttonImage = tab->AddComponent<lv::engine::ui::Image>();
  // A tab starts in the look of one not chosen; the chosen one turns white.
  button->buttonImage->SetColor(InGameColor::InGameColorConst::Active());
  button->menuText = PopupParts::Label("Label", tab->transform(), {220, 60});
  MenuButton::StyleLabel(*button->menuText);
  GameObject* dot = PopupParts::Rect("NotiPoint", tab->transform(), {24, 24})->gameObject();
  button->notiPoint = dot->AddComponent<NotiPoint>();
  // The dot stays dark until SetNotiStatus ties it to a category.
  dot->SetActive(false);
  // Hidden because it is just the model that InitMenuButton copies for each tab.
  tab->SetActive(false);
  panel.menuButtonTemplate = button;
  return tab;
}

// The panel's parts on its sheet (1400 x 820 in the screen's middle): the close cross, the
// header and the tab row along its top, each tab's page below them.
constexpr lv::engine::Vector2 kClubPageSize{1400, 640};
// Centred 85 below the middle, the 640 high page runs from 235 down to -405. Its top meets the
// lower edge of the tab row, which is 90 high around 280, and its bottom stays 5 inside the
// sheet's edge at -410. A change to one of these sizes must keep that sum.
constexpr lv::engine::Vector2 kClubPageOffset{0, -85};

// Accepts null and does nothing, so a part that was not built is passed over. Other widgets must
// sit on a RectTransform, as the cast is unchecked.
void PlaceAt(lv::engine::Component* widget, lv::engine::Vector2 anchor, lv::engine::Vector2 offset, lv::engine::Vector2 size) {
  if (widget != nullptr) setting_page::Place(static_cast<RectTransform*>(widget->transform()), anchor, offset, size);
}

// A tab's page, placed below the tab row.
RectTransform* ClubPage(const std::string& name, RectTransform* root) {
  RectTransform* at = PopupParts::Rect(name, root, kClubPageSize);
  setting_page::Place(at, {0.5f, 0.5f}, kClubPageOffset, kClubPageSize);
  return at;
}

// The browse list's sizes: the clubs' rows down the left, the chosen club's details at the right.
constexpr float kClubListWidth = 800;
// With the 800 wide list this uses 1360 of the page's 1400, leaving a gap of 40 between them.
constexpr float kClubDetailsWidth = 560;
constexpr float kClubListHeight = 640;
// A row's colour, and the light laid over the chosen one.
constexpr lv::engine::Color kClubRowColor{0.24f, 0.29f, 0.42f, 1};
// The low alpha matters: this colour lies over the row's texts, which must stay readable through
// it.
constexpr lv::engine::Color kClubRowSelectedColor{1, 0.85f, 0.35f, 0.25f};
// The captions over a row's figures: smaller and dimmer than the figures.
constexpr float kClubRowCaptionFont = 18;
constexpr lv::engine::Color kClubRowCaptionColor{0.78f, 0.82f, 0.9f, 1};
// The gap between two members' bands, and the shade over an offline member's.
constexpr float kClubMemberGap = 8;
constexpr lv::engine::Color kClubOfflineShade{0.08f, 0.09f, 0.14f, 0.45f};

// A label of a list row or the details, placed from its parent's corner `anchor` in a font size.
Text* PlacedLabel(const std::string& name, Transform* parent, lv::engine::Vector2 anchor, lv::engine::Vector2 offset,
                  lv::engine::Vector2 size, float fontSize, lv::engine::ui::TextAnchor alignment) {
  Text* label = Label(name, parent);
  // The anchor also sets the sense of the offset: from {0, 1}, the top left, a negative y moves
  // down, while from {0, 0}, the bottom left, a positive y moves up.
  setting_page::Place(static_cast<RectTransform*>(label->transform()), anchor, offset, size);
  label->SetFontSize(fontSize);
  label->SetAlignment(alignment);
  return label;
}

// The own club's page: its picture, name and figures down the left with the notes to edit below
// them and the club's buttons along the bottom; the activity board at the right.
void LayOutInfo(ClubInfoPanel& info) {
  using lv::engine::ui::TextAnchor;
  // Places a left-aligned text from the page's top left corner; a null label is skipped whole.
  const auto text = [](Text* label, lv::engine::Vector2 offset, lv::engine::Vector2 size, float fontSize) {
    PlaceAt(label, {0, 1}, offset, size);
    if (label != nullptr) {
      label->SetFontSize(fontSize);
      label->SetAlignment(TextAnchor::MiddleLeft);
    }
  };
  // The picture spans x 20 to 160, which is why the texts beside it begin at 180.
  PlaceAt(info.stickerSelect.profileButton.Get(), {0, 1}, {20, -10}, {140, 140});
  // Replaces the size given at creation. A picture of 130 in a button of 140 leaves a rim of 5 on
  // each side.
  PlaceAt(info.stickerSelect.profileImage.Get(), {0.5f, 0.5f}, {0, 1}, {130, 130});
  text(info.clubNameText.Get(), {180, -14}, {460, 56}, 36);
  text(info.clubLeaderNameText.Get(), {180, -74}, {460, 40}, 26);
  text(info.clubNumberText.Get(), {180, -114}, {460, 40}, 26);
  text(info.clubUpgrade.clubLevelText.Get(), {20, -164}, {300, 40}, 26);
  PlaceAt(info.clubUpgrade.addLevelButton.Get(), {0, 1}, {330, -160}, {80, 48});
  text(info.clubUpgrade.clubMemberText.Get(), {430, -164}, {220, 40}, 26);
  text(info.clubRepTotalText.Get(), {20, -208}, {300, 40}, 26);
  text(info.clubRepMonthlyText.Get(), {330, -208}, {320, 40}, 26);
  text(info.clubDividendText.Get(), {20, -252}, {300, 40}, 26);
  text(info.clubDecorText.Get(), {330, -252}, {320, 40}, 26);
  PlaceAt(info.introText.Get(), {0, 1}, {20, -304}, {630, 90});
  // Ends at 496 from the top. The buttons below begin at 540, being 80 high and 20 above the
  // bottom of a 640 page.
  PlaceAt(info.announceText.Get(), {0, 1}, {20, -406}, {630, 90});
  // Three buttons of 200 with gaps of 15 run from 20 to 650, in line with the right edge of the
  // text fields above.
  PlaceAt(info.leaveButton.Get(), {0, 0}, {20, 20}, {200, 80});
  PlaceAt(info.checkInButton.Get(), {0, 0}, {235, 20}, {200, 80});
  PlaceAt(info.clubDonate.donateButton.Get(), {0, 0}, {450, 20}, {200, 80});
  if (lv::engine::ui::LoopScrollRect* board = info.clubWorkboard.scrollList.Get()) {
    // 700 wide and 20 from the right, the board begins at x 680, clear of the left column that
    // ends at 650.
    PlaceAt(board, {1, 0.5f}, {-20, 0}, {700, kClubPageSize.y - 40});
  }
  // Shown over the page when asked for: in its middle, off the arrangement.
  if (lv::engine::GameObject* picker = info.stickerSelect.pickerPanel.Get()) PlaceAt(picker->transform(), {0.5f, 0.5f}, {0, 1}, {1000, 300});
  // The button is a sibling of the picker, so it is placed in page terms: 80 wide around x 460,
  // its right edge falls at 500, the picker's own right edge.
  PlaceAt(info.stickerSelect.closeButton.Get(), {0.5f, 0.5f}, {460, 170}, {80, 80});
  if (lv::engine::GameObject* popup = info.clubDonate.panelObject.Get()) PlaceAt(popup->transform(), {0.5f, 0.5f}, {0, 1}, {900, 600});
}

void BuildInfo(ClubPanel& panel, RectTransform* root) {
  auto info = std::make_unique<ClubInfoPanel>();
  // Each builder passes the manager on, so BuildScene has to set it on the panel beforehand.
  info->manager = panel.manager;
  RectTransform* at = ClubPage("ClubInfo", root);
  info->panelObject = at->gameObject();
  info->clubNameText = Label("ClubName", at);
  info->clubLeaderNameText = Label("Leader", at);
  info->clubRepTotalText = Label("RepTotal", at);
  info->clubRepMonthlyText = Label("RepMonthly", at);
  info->clubDividendText = Label("Dividend", at);
  info->clubDecorText = Label("Decor", at);
  info->clubNumberText = Label("Rank", at);
  info->introText = Input("Intro", at);
  info->announceText = Input("Announce", at);
  Text* leaveLabel = nullptr;
  // The label comes back through the pointer, because the module changes the button's text itself.
  info->leaveButton = PopupParts::PushButton("Leave", at, &leaveLabel);
  info->leaveButtonText = leaveLabel;
  info->checkInButton = PopupParts::PushButton("CheckIn", at);
  // The sticker picker.
  ClubProfileImage& sticker = info->stickerSelect;
  sticker.profileButton = PopupParts::PushButton("ProfileButton", at, nullptr, {160, 160});
  sticker.profileImage = PopupParts::Picture("ProfileImage", sticker.profileButton->transform(), {150, 150});
  RectTransform* picker = PopupParts::Rect("StickerPicker", at, {1000, 300});
  sticker.pickerPanel = picker->gameObject();
  auto* stickerScroll = picker->gameObject()->AddComponent<lv::engine::ui::ScrollRect>();
  RectTransform* stickerContent = PopupParts::Rect("Content", picker, {1000, 300});
  stickerScroll->SetViewport(picker);
  stickerScroll->SetContent(stickerContent);
  sticker.stickerScroll = stickerScroll;
  sticker.stickerContainer = stickerContent;
  sticker.closeButton = PopupParts::PushButton("StickerClose", at, nullptr, {80, 80});
  // The button is not a child of the picker, so hiding the picker would leave it on view; it is
  // hidden on its own.
  sticker.closeButton->gameObject()->SetActive(false);
  picker->gameObject()->SetActive(false);
  // The donation popup.
  ClubDonate& donate = info->clubDonate;
  donate.donateButton = PopupParts::PushButton("DonateButton", at);
  RectTransform* popup = PopupParts::Rect("DonatePopup", at, {900, 600});
  donate.panelObject = popup->gameObject();
  donate.closeButton = PopupParts::PushButton("Close", popup, nullptr, {80, 80});
  donate.donateMintButton = PopupParts::PushButton("DonateMint", popup);
  donate.donateMoonButton = PopupParts::PushButton("DonateMoon", popup);
  // No separate pictures are made: these are the images on the buttons' own objects.
  donate.donateMintImage = donate.donateMintButton->gameObject()->GetComponent<lv::engine::ui::Image>();
  donate.donateMoonImage = donate.donateMoonButton->gameObject()->GetComponent<lv::engine::ui::Image>();
  donate.clubDonateText = Label("DonateTotal", popup);
  donate.mintRequireText = Label("MintRequire", popup);
  donate.moonRequireText = Label("MoonRequire", popup);
  donate.mintCountText = Label("MintCount", popup);
  donate.moonCountText = Label("MoonCount", popup);
  // Hides the buttons and texts above with it, since they are its children.
  popup->gameObject()->SetActive(false);
  // The level block.
  info->clubUpgrade.addLevelButton = PopupParts::PushButton("AddLevel", at);
  info->clubUpgrade.clubLevelText = Label("Level", at);
  info->clubUpgrade.clubMemberText = Label("Members", at);
  // The activity board.
  lv::engine::ui::LoopScrollRect* board = List("Workboard", at, {700, 500});
  // The size comes from ClubWorkboard's own constants, so that template and grid agree.
  RectTransform* cell = PopupParts::Rect("WorkboardNode", at, {700 - ClubWorkboard::WidthPaddingSize, ClubWorkboard::GridHeight});
  auto* node = cell->gameObject()->AddComponent<WorkboardNode>();
  node->logText = Label("LogText", cell);
  cell->gameObject()->SetActive(false);
  info->clubWorkboard.scrollList = board;
  info->clubWorkboard.cellTemplate = cell->gameObject();
  // Must follow the creation of the widgets, as PlaceAt silently passes over those that are still
  // null.
  LayOutInfo(*info);
  // Pages start hidden; ShowClubPanelByClubType shows the one wanted.
  at->gameObject()->SetActive(false);
  // The panel takes ownership here. Until this line clubInfo is empty, and BuildModuleTable would
  // leave the page out.
  panel.clubInfo = std::move(info);
}

void BuildMember(ClubPanel& panel, RectTransform* root) {
  auto member = std::make_unique<ClubMember>();
  member->manager = panel.manager;
  RectTransform* at = ClubPage("ClubMember", root);
  member->panelObject = at->gameObject();
  member->clubNameText = Label("ClubName", at);
  // The title ends 62 below the top. The list, 560 high and 10 above the bottom, begins at 70, so
  // the two stay 8 apart.
  PlaceAt(member->clubNameText.Get(), {0.5f, 1}, {0, -6}, {900, 56});
  member->clubNameText->SetFontSize(34);
  lv::engine::ui::LoopScrollRect* list = List("Members", at, {1300, 560});
  PlaceAt(list, {0.5f, 0}, {0, 10}, {1300, 560});
  member->verticalScrollController.loopVerticalScrollRect = list;
  // A row on its band: the gender icon, the name over the career and the role at the left; the
  // level, donations, total donations, fame and total fame each under its caption; the online state
  // over the kick button at the right.
  const float rowWidth = 1300 - ClubMember::WidthPaddingSize;
  // The children's names below are looked up again by ClubMemberNode::OwnWidgets and must stay the
  // same in both places.
  GameObject* row = Holder("ClubMemberNode", at, {rowWidth, ClubMember::GridHeight});
  auto* node = row->AddComponent<ClubMemberNode>();
  Transform* r = row->transform();
  // The band a little shorter than the row, so that a gap parts one member from the next.
  RectTransform* bandRect = PopupParts::Rect("Band", r, {rowWidth, ClubMember::GridHeight - kClubMemberGap});
  // A band of 112 centred in a row of 120 leaves 4 above and below, so neighbouring bands are 8
  // apart.
  setting_page::Place(bandRect, {0.5f, 0.5f}, {0, 0}, {rowWidth, ClubMember::GridHeight - kClubMemberGap});
  auto* band = bandRect->gameObject()->AddComponent<lv::engine::ui::Image>();
  band->SetColor(kClubRowColor);
  band->SetRaycastTarget(false);
  using lv::engine::ui::TextAnchor;
  node->genderImage = PopupParts::Picture("Gender", r, {48, 48});
  PlaceAt(node->genderImage.Get(), {0, 0.5f}, {16, 0}, {48, 48});
  node->nameText = PlacedLabel("Name", r, {0, 1}, {76, -14}, {260, 44}, 28, TextAnchor::MiddleLeft);
  node->careerText = PlacedLabel("Career", r, {0, 0}, {76, 14}, {260, 36}, 22, TextAnchor::MiddleLeft);
  // Takes the same spot as the role drop-down below. SetDropDown fills one and blanks the other,
  // so the two do not overlap in print.
  node->roleText = PlacedLabel("Role", r, {0, 0.5f}, {346, 0}, {180, 44}, 24, TextAnchor::MiddleCenter);
  struct Figure {
    const char* name;
    std::string_view key;
    float x;
    float width;
    // A reference to the node's own field, so that the loop's assignment fills the node directly.
    lv::engine::Ref<Text>& text;
  };
  const Figure figures[] = {
      {"Level", "unit_title_level", 536, 80, node->levelText},
      {"Donate", "club_detail_donate", 626, 130, node->donateText},
      {"DonateTotal", "club_member_total_donate", 766, 150, node->donateTotalText},
      {"Rep", "club_info_rep", 926, 100, node->repText},
      {"RepTotal", "club_list_total_fame", 1036, 120, node->repTotalText},
  };
  for (const Figure& figure : figures) {
    // The suffix keeps the caption's name apart from the figure's, which OwnWidgets looks up by
    // its exact name.
    Text* words = setting_page::MakeKeyText(std::string(figure.name) + "Caption", figure.key, r, kClubRowCaptionFont);
    // Placed from the row's top, the caption covers 16 to 44 of the 120; the figure, placed from
    // the bottom, covers 64 to 104. The last column ends at x 1156, just short of the online and
    // kick column that begins at 1164.
    setting_page::Place(words->rectTransform(), {0, 1}, {figure.x, -16}, {figure.width, 28});
    words->SetAlignment(TextAnchor::MiddleCenter);
    words->SetColor(kClubRowCaptionColor);
    words->SetRaycastTarget(false);
    figure.text = PlacedLabel(figure.name, r, {0, 0}, {figure.x, 16}, {figure.width, 40}, 26, TextAnchor::MiddleCenter);
  }
  node->onlineStatusText = PlacedLabel("Online", r, {1, 1}, {-12, -12}, {104, 32}, 20, TextAnchor::MiddleCenter);
  node->kickButton = PopupParts::PushButton("Kick", r, nullptr, {104, 52});
  // The button covers 56 to 108 from the top, below the online text that ends at 44.
  PlaceAt(node->kickButton.Get(), {1, 0}, {-12, 12}, {104, 52});
  setting_page::LabelWithKey(node->kickButton->transform(), "club_kick", 22);
  RectTransform* drop = PopupParts::Rect("RoleDropDown", r, {180, 56});
  setting_page::Place(drop, {0, 0.5f}, {346, 0}, {180, 56});
  auto* dropdown = drop->gameObject()->AddComponent<lv::engine::ui::Dropdown>();
  Text* roleCaption = Label("Caption", drop);
  setting_page::Fill(roleCaption->rectTransform());
  roleCaption->SetFontSize(24);
  roleCaption->SetAlignment(TextAnchor::MiddleCenter);
  // SetDropDown clears this caption on a locked row, where roleText names the role instead.
  dropdown->SetCaptionText(roleCaption);
  node->roleDropDown = dropdown;
  // An offline member's row is dimmed, over the band and its texts but under its controls.
  node->offlineOverlayObject = Holder("Offline", r, {rowWidth, ClubMember::GridHeight - kClubMemberGap});
  setting_page::Place(static_cast<RectTransform*>(node->offlineOverlayObject->transform()), {0.5f, 0.5f}, {0, 0},
                      {rowWidth, ClubMember::GridHeight - kClubMemberGap});
  auto* dim = node->offlineOverlayObject->AddComponent<lv::engine::ui::Image>();
  dim->SetColor(kClubOfflineShade);
  // Leaves presses and drags to what lies beneath the shade.
  dim->SetRaycastTarget(false);
  node->offlineOverlayObject->SetActive(false);
  // Later siblings are drawn on top. The overlay was made after these two controls, so they are
  // moved behind it in the order to stay bright above the shade.
  node->kickButton->transform()->SetAsLastSibling();
  drop->SetAsLastSibling();
  // The row is a template for the list's cells and is not shown itself.
  row->SetActive(false);
  member->clubMemberNodeTemplate = row;
  at->gameObject()->SetActive(false);
  panel.clubMember = std::move(member);
}

void BuildRequest(ClubPanel& panel, RectTransform* root) {
  auto request = std::make_unique<ClubRequest>();
  request->manager = panel.manager;
  RectTransform* at = ClubPage("ClubRequest", root);
  request->panelObject = at->gameObject();
  request->scrollList = List("Requests", at, {1300, 620});
  PlaceAt(request->scrollList.Get(), {0.5f, 0.5f}, {0, 1}, {1300, 620});
  // The row is built by NodeApproveDetail and takes just its size from this list's constants, so a
  // change to GridHeight reaches both.
  GameObject* row =
      NodeApproveDetail::BuildTemplate(at, {1300 - ClubRequest::WidthPaddingSize, ClubRequest::GridHeight})
          ->gameObject();
  request->clubRequestNodeTemplate = row;
  at->gameObject()->SetActive(false);
  panel.clubRequest = std::move(request);
}

void BuildList(ClubPanel& panel, RectTransform* root) {
  using lv::engine::ui::TextAnchor;
  auto list = std::make_unique<ClubList>();
  list->manager = panel.manager;
  RectTransform* at = ClubPage("ClubList", root);
  list->panelObject = at->gameObject();
  lv::engine::ui::LoopScrollRect* scroll = List("Clubs", at, {kClubListWidth, kClubListHeight});
  setting_page::Place(static_cast<RectTransform*>(scroll->transform()), {0, 0.5f}, {0, 0},
                      {kClubListWidth, kClubListHeight});
  list->scrollList = scroll;
  // The content that List created, where the rows go; it exists only once List has returned.
  list->clubListContainer = scroll->content();
  // A row: the club's name and level along its top, its leader, members, fame and total fame along
  // its bottom, each figure under its caption.
  const float rowWidth = kClubListWidth - ClubList::WidthPaddingSize;
  GameObject* row = Holder("ClubListNode", at, {rowWidth, ClubList::GridHeight});
  auto* node = row->AddComponent<ClubListNode>();
  Transform* r = row->transform();
  node->button = PopupParts::PushButton("Button", r, nullptr, {rowWidth, ClubList::GridHeight});
  // Stretches the button over the row, so a press anywhere on it chooses the club.
  setting_page::Fill(static_cast<RectTransform*>(node->button->transform()));
  if (auto* face = node->button->gameObject()->GetComponent<lv::engine::ui::Image>()) face->SetColor(kClubRowColor);
  // The texts are the row button's, so it shows them rather than its name.
  r = node->button->transform();
  // Copies r after it was pointed at the button. Defined any earlier, it would hang the captions
  // on the row itself.
  const auto caption = [r](const std::string& name, std::string_view key, lv::engine::Vector2 anchor,
                           lv::engine::Vector2 offset, lv::engine::Vector2 size, TextAnchor alignment) {
    Text* words = setting_page::MakeKeyText(name + "Caption", key, r, kClubRowCaptionFont);
    setting_page::Place(words->rectTransform(), anchor, offset, size);
    words->SetAlignment(alignment);
    words->SetColor(kClubRowCaptionColor);
    words->SetRaycastTarget(false);
  };
  node->clubNameText = PlacedLabel("Name", r, {0, 1}, {20, -8}, {480, 44}, 30, TextAnchor::MiddleLeft);
  // Right-aligned and ending 84 from the right edge, 4 before the level's figure, which takes the
  // 60 up to 80.
  caption("Level", "unit_title_level", {1, 1}, {-84, -10}, {140, 40}, TextAnchor::MiddleRight);
  node->clubLevelText = PlacedLabel("Level", r, {1, 1}, {-20, -8}, {60, 44}, 28, TextAnchor::MiddleRight);
  struct Figure {
    const char* name;
    std::string_view key;
    lv::engine::Vector2 anchor;
    float x;
    float width;
    TextAnchor alignment;
    // Bound to the node's field, as in the member row, so the loop writes straight into it.
    lv::engine::Ref<Text>& text;
  };
  const Figure figures[] = {
      {"Leader", "club_detail_leader", {0, 0}, 20, 300, TextAnchor::MiddleLeft, node->clubLeaderNameText},
      {"Members", "club_detail_members", {0, 0}, 340, 140, TextAnchor::MiddleCenter, node->clubMemberText},
      {"Rep", "club_info_rep", {1, 0}, -160, 130, TextAnchor::MiddleRight, node->clubRepText},
      {"TotalRep", "club_list_total_fame", {1, 0}, -20, 130, TextAnchor::MiddleRight, node->clubTotalRepText},
  };
  for (const Figure& figure : figures) {
    // Both are measured from the bottom: the figure covers 6 to 42 and its caption 44 to 68. The
    // last two columns count x back from the right edge, so they stay there if the row's width
    // changes.
    caption(figure.name, figure.key, figure.anchor, {figure.x, 44}, {figure.width, 24}, figure.alignment);
    figure.text = PlacedLabel(figure.name, r, figure.anchor, {figure.x, 6}, {figure.width, 36}, 26, figure.alignment);
  }
  // A child of the row, not of the button, and made after it, so that it is drawn over the button
  // and its texts.
  node->selectedObject = Holder("Selected", row->transform(), {rowWidth, ClubList::GridHeight});
  setting_page::Fill(static_cast<RectTransform*>(node->selectedObject->transform()));
  auto* highlight = node->selectedObject->AddComponent<lv::engine::ui::Image>();
  highlight->SetColor(kClubRowSelectedColor);
  // Without this the highlight would take the presses meant for the button under it.
  highlight->SetRaycastTarget(false);
  node->selectedObject->SetActive(false);
  row->SetActive(false);
  list->clubListNodeTemplate = row;
  // The details: the club's picture and name at the top, a line for each figure below them, the
  // join (or withdraw) and visit buttons along the bottom.
  RectTransform* details = PopupParts::Rect("Details", at, {kClubDetailsWidth, kClubListHeight});
  setting_page::Place(details, {1, 0.5f}, {0, 0}, {kClubDetailsWidth, kClubListHeight});
  Transform* d = details;
  list->clubProfileImage = PopupParts::Picture("Profile", d, {120, 120});
  PlaceAt(list->clubProfileImage.Get(), {0.5f, 1}, {0, -10}, {120, 120});
  list->clubNameText = PlacedLabel("Name", d, {0.5f, 1}, {0, -138}, {520, 52}, 34, TextAnchor::MiddleCenter);
  // 560 less 40 gives 520, a margin of 20 on each side.
  const float lineWidth = kClubDetailsWidth - 40;
  // Each figure after its caption (the level's text names itself).
  constexpr float kCaptionWidth = 220;
  const auto line = [&](const std::string& name, int index, std::string_view caption) {
    const float y = -198.0f - 44.0f * index;
    if (caption.empty()) return PlacedLabel(name, d, {0.5f, 1}, {0, y}, {lineWidth, 40}, 26, TextAnchor::MiddleLeft);
    Text* words = setting_page::MakeKeyText(name + "Caption", caption, d, 26);
    // Offsets are from the middle: (220 - 520) / 2 puts the caption's centre at -150, covering
    // -260 to -40. The figure, 300 wide around 110, covers -40 to 260, so together they fill the
    // 520.
    setting_page::Place(words->rectTransform(), {0.5f, 1}, {(kCaptionWidth - lineWidth) / 2, y}, {kCaptionWidth, 40});
    words->SetAlignment(TextAnchor::MiddleLeft);
    return PlacedLabel(name, d, {0.5f, 1}, {kCaptionWidth / 2, y}, {lineWidth - kCaptionWidth, 40}, 26,
                       TextAnchor::MiddleLeft);
  };
  list->clubLevelText = line("Level", 0, {});
  list->clubLeaderNameText = line("Leader", 1, "club_detail_leader");
  list->clubMembersText = line("Members", 2, "club_detail_members");
  list->clubDecorText = line("Decor", 3, "club_detail_decor");
  list->clubRepText = line("Rep", 4, "club_info_rep");
  list->clubDonateText = line("Donate", 5, "club_detail_donate");
  list->clubIntroText = PlacedLabel("Intro", d, {0.5f, 1}, {0, -466}, {lineWidth, 56}, 22, TextAnchor::UpperLeft);
  list->clubIntroText->SetHorizontalOverflow(lv::engine::ui::HorizontalWrapMode::Wrap);
  const lv::engine::Vector2 buttonSize{240, 90};
  list->joinButton = PopupParts::PushButton("Join", d, nullptr, buttonSize);
  // Centred at -130, it covers -250 to -10, and the visit button mirrors it from 10 to 250.
  setting_page::Place(static_cast<RectTransform*>(list->joinButton->transform()), {0.5f, 0}, {-130, 20}, buttonSize);
  list->cancelButton = PopupParts::PushButton("Cancel", d, nullptr, buttonSize);
  // The same place as the join button, so only one of the two should be active at a time.
  setting_page::Place(static_cast<RectTransform*>(list->cancelButton->transform()), {0.5f, 0}, {-130, 20}, buttonSize);
  list->visitButton = PopupParts::PushButton("Visit", d, nullptr, buttonSize);
  setting_page::Place(static_cast<RectTransform*>(list->visitButton->transform()), {0.5f, 0}, {130, 20}, buttonSize);
  setting_page::LabelWithKey(list->visitButton->transform(), "club_visit", 34);
  // The join button's label says join or withdraw; it shows on the join button. The withdraw button
  // reads its own. Neither shows before a club's details do.
  list->joinCancelButtonText = PopupParts::Label("JoinCancel", list->joinButton->transform(), {220, 70});
  list->joinCancelButtonText->SetFontSize(34);
  setting_page::LabelWithKey(list->cancelButton->transform(), "cancelJoin", 34);
  list->joinButton->gameObject()->SetActive(false);
  list->cancelButton->gameObject()->SetActive(false);
  at->gameObject()->SetActive(false);
  panel.clubList = std::move(list);
}

void BuildScene(ClubManager& clubs) {
  GameObject* root = GameObject::Create(std::string(NodeName(Node::Club)));
  auto* rootRect = root->AddComponent<RectTransform>();
  auto* panel = root->AddComponent<ClubPanel>();
  // Must be set before the builders run, because each copies it into its module.
  panel->manager = &clubs;
  panel->closeButton = PopupParts::PushButton("Close", rootRect, nullptr, {80, 80});
  // 80 square around (650, 360), its edges stay 10 inside the sheet's right and top edges at 700
  // and 410.
  PlaceAt(panel->closeButton, {0.5f, 0.5f}, {650, 360}, {80, 80});
  panel->headerText = Label("Header", rootRect);
  PlaceAt(panel->headerText.Get(), {0.5f, 0.5f}, {0, 360}, {700, 64});
  panel->headerText->SetFontSize(40);
  RectTransform* category = PopupParts::Rect("CategoryPanel", rootRect, {1100, 90});
  // The row covers -680 to 420 across, leaving 20 before the swap button, which covers 440 to 680.
  setting_page::Place(category, {0.5f, 0.5f}, {-130, 280}, {1100, 90});
  panel->categoryPanel = category->gameObject();
  category->gameObject()->AddComponent<lv::engine::ui::HorizontalLayoutGroup>();
  panel->menuButtonContainer = category;
  // Kept outside the tab row, so that the row's layout holds only the copies.
  MenuButtonTemplate(*panel, rootRect);
  Text* swapLabel = nullptr;
  panel->swapButton = PopupParts::PushButton("SwapButton", rootRect, &swapLabel);
  PlaceAt(panel->swapButton.Get(), {0.5f, 0.5f}, {560, 280}, {240, 80});
  panel->swapText = swapLabel;
  if (swapLabel != nullptr) swapLabel->SetFontSize(28);
  BuildInfo(*panel, rootRect);
  BuildMember(*panel, rootRect);
  BuildRequest(*panel, rootRect);
  BuildList(*panel, rootRect);
  // Runs after the manager is set, like the builders above. If it leaves the shop or warehouse
  // empty, BuildModuleTable skips that page.
  AddClubShopModules(*panel, rootRect);
}

}  // namespace

// Only registers the builder; widgets are made when the scene is built. The manager is captured by
// reference, so it must outlive the registration.
void ClubPanel::RegisterScene(lv::engine::SceneManager& scenes, ClubManager& clubs) {
  scenes.RegisterScene(std::string(NodeName(Node::Club)), [&clubs](lv::engine::Scene&) { BuildScene(clubs); });
}

}  // namespace Lumaville::Club
