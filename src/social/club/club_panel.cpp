#include "social/club/club_panel.hpp"

#include <utility>

#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/toggle.hpp"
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
#include "social/community/node_user_button.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/popups/base_popup.hpp"
#include "ui/widgets/noti_point.hpp"
#include "ui_state/navigator_state.hpp"
#include "world/areas/area_data.hpp"

namespace Lumaville::Club {

namespace {

std::string HeadKey(ClubUiType type) { return "club_" + std::string(lv::EnumName(type)) + "_head"; }

}  // namespace

// ---- ClubMenuButton

void ClubMenuButton::Init(std::function<void(MenuButton*)> onClick, ClubUiType type, bool isNoti) {
  clubUiType = type;
  SetClickListener(std::move(onClick));
  SetText(LocalizationSystem::GetText("club_" + std::string(lv::EnumName(type))));
  SetNotiStatus(isNoti);
  Show();
}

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

BaseSubModuleUI* ClubPanel::Module(ClubUiType type) const {
  const auto found = subModuleDict.find(type);
  return found == subModuleDict.end() ? nullptr : found->second;
}

void ClubPanel::Initialize() { InitClub(AliveSelf(this)).Forget(); }

lv::engine::Task<void> ClubPanel::InitClub(lv::core::LifetimePtr<ClubPanel> self) {
  co_await ClubManager::Instance().PlayerClub().RefreshAllClubData();

  ClubPanel* panel = self.Get();
  if (panel == nullptr) co_return;
  const std::shared_ptr<PlayerClubInfo>& own = PlayerData::ClubInfo();
  const std::string ownId = own ? own->ClubUid : std::string();
  panel->isSelfClub = AreaData::LastVisitedClubId == ownId;
  co_await NotiPointController::Instance().RefreshAndGetNotiStatusAysnc(NotiCategory::clubRequest, true);
  co_await NotiPointController::Instance().RefreshAndGetNotiStatusAysnc(NotiCategory::clubCheckIn, true);
  panel = self.Get();
  if (panel == nullptr) co_return;
  panel->BuildModuleTable();
  panel->InitMenuButton();
  panel->InitSwap();
  panel->AttachListeners();
  panel->initialized_ = true;
}

void ClubPanel::BuildModuleTable() {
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
  auto onClick = [self](MenuButton* button) {
    if (ClubPanel* panel = self.Get()) panel->OnSelectMenuButton(button);
  };
  for (const ClubUiType type : clubUITypes) {
    if (!menuButtonTemplate) break;
    lv::engine::GameObject* made = lv::engine::Object::Instantiate(menuButtonTemplate->gameObject(), menuButtonContainer.Get());
    auto* button = made->GetComponent<ClubMenuButton>();
    if (button == nullptr) continue;
    button->Init(onClick, type, type == notiClubType);
    menuButtonDict[type] = button;
  }
  const std::shared_ptr<PlayerClubInfo>& own = PlayerData::ClubInfo();
  if (own && !own->ClubUid.empty() && isSelfClub) {
    targetSwapClubType = ClubUiType::ClubList;
    if (const auto info = menuButtonDict.find(ClubUiType::Info); info != menuButtonDict.end() && info->second) {
      OnSelectMenuButton(info->second.Get());
    } else {
      ShowClubPanelByClubType(ClubUiType::Info);
    }
    return;
  }
  targetSwapClubType = ClubUiType::MyClub;
  if (categoryPanel) categoryPanel->SetActive(false);
  ShowClubPanelByClubType(ClubUiType::ClubList);
}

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
  if (type == currentSelectedClubType) return;
  if (const auto current = menuButtonDict.find(currentSelectedClubType); current != menuButtonDict.end() && current->second) {
    current->second->Deselect();
  }
  clubButton->Select();
  ShowClubPanelByClubType(type);
}

void ClubPanel::InitSwap() {
  if (swapText) swapText->SetText(LocalizationSystem::GetText(HeadKey(ClubUiType::ClubList)));
  if (!swapButton) return;
  if (ClubManager::Instance().PlayerClub().ClubInfo && isSelfClub) {
    const lv::core::LifetimePtr<ClubPanel> self = AliveSelf(this);
    swapButton->onClick.RemoveAllListeners();
    swapButton->onClick.AddListener([self] {
      if (ClubPanel* panel = self.Get()) panel->OnSwap();
    });
    swapButton->SetInteractable(true);
  } else {
    swapButton->SetInteractable(false);
  }
}

void ClubPanel::OnSwap() {
  if (targetSwapClubType == ClubUiType::MyClub) {
    targetSwapClubType = ClubUiType::ClubList;
    if (categoryPanel) categoryPanel->SetActive(true);
    if (const auto info = menuButtonDict.find(ClubUiType::Info); info != menuButtonDict.end() && info->second) {
      OnSelectMenuButton(info->second.Get());
    }
  } else {
    targetSwapClubType = ClubUiType::MyClub;
    if (categoryPanel) categoryPanel->SetActive(false);
    if (const auto current = menuButtonDict.find(currentSelectedClubType); current != menuButtonDict.end() && current->second) {
      current->second->Deselect();
    }
    ShowClubPanelByClubType(ClubUiType::ClubList);
  }
  if (swapText) swapText->SetText(LocalizationSystem::GetText(HeadKey(targetSwapClubType)));
}

void ClubPanel::InitCurrentShowModule() {
  if (BaseSubModuleUI* shown = Module(currentSelectedClubType)) shown->Init();
}

void ClubPanel::ShowPopupPromote(bool isPromote) {
  SceneNavigator::HideAllPopups();
  UIAlertPopupData popup;
  popup.message = LocalizationSystem::GetTextFormat(isPromote ? "club_log_promote" : "club_log_demote", std::string());
  popup.confirm = LocalizationSystem::GetText("ok");
  NavigatorState::ShowAlertPopup(std::move(popup));
}

lv::engine::Task<void> ClubPanel::OnGetPromotedOrDemoted(bool isPromote) {
  const lv::core::LifetimeToken alive = AliveToken();
  ShowPopupPromote(isPromote);
  co_await ClubManager::Instance().PlayerClub().RefreshAllClubData();
  if (alive) InitCurrentShowModule();
}

void ClubPanel::OnGetKick() {
  SceneNavigator::HideAllPopups();
  OnClose();
  UIAlertPopupData popup;
  popup.message = LocalizationSystem::GetTextFormat("club_log_kick", std::string());
  popup.confirm = LocalizationSystem::GetText("ok");
  popup.canClose = false;
  NavigatorState::ShowAlertPopup(std::move(popup));
}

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
  promoteDemote_ = ChatMessageManager::OnPromoteDemote.Add([self](bool isPromote) {
    OverlayUITaskExecute::Instance().ExecuteWithAlphaOverlayVoid([self, isPromote]() -> lv::engine::Task<void> {
      return [](lv::core::LifetimePtr<ClubPanel> me, bool promoted) -> lv::engine::Task<void> {
        if (ClubPanel* panel = me.Get()) co_await panel->OnGetPromotedOrDemoted(promoted);
      }(self, isPromote);
    });
  });
  kick_ = ChatMessageManager::OnKick.Add([self] {
    if (ClubPanel* panel = self.Get()) panel->OnGetKick();
  });
  ServerNotificationReceiver::Instance().SetOnReceiveClubAccept([self](std::string message) {
    if (ClubPanel* panel = self.Get()) panel->OnClubAccept(std::move(message));
  });
}

void ClubPanel::ClearListeners() {
  promoteDemote_ = lv::ScopedConnection();
  kick_ = lv::ScopedConnection();
  if (initialized_) ServerNotificationReceiver::Instance().SetOnReceiveClubAccept(nullptr);
}

void ClubPanel::OnClose() {
  SceneNavigator::LastShopId.clear();
  ClearListeners();
  NavigationScene::OnClose();
}

void ClubPanel::OnDestroy() {
  ClearListeners();
  EndLifetime();
  if (disposed_) return;
  disposed_ = true;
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
  field->SetTextComponent(Label("Text", rect));
  return field;
}

GameObject* MenuButtonTemplate(ClubPanel& panel, Transform* parent) {
  GameObject* tab = Holder("ClubMenuButton", parent, {240, 90});
  auto* button = tab->AddComponent<ClubMenuButton>();
  button->button = tab->AddComponent<lv::engine::ui::Button>();
  button->buttonImage = tab->AddComponent<lv::engine::ui::Image>();
  button->menuText = PopupParts::Label("Label", tab->transform(), {220, 60});
  GameObject* dot = PopupParts::Rect("NotiPoint", tab->transform(), {24, 24})->gameObject();
  button->notiPoint = dot->AddComponent<NotiPoint>();
  dot->SetActive(false);
  tab->SetActive(false);
  panel.menuButtonTemplate = button;
  return tab;
}

void BuildInfo(ClubPanel& panel, RectTransform* root) {
  auto info = std::make_unique<ClubInfoPanel>();
  RectTransform* at = PopupParts::Rect("ClubInfo", root, {1400, 900});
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
  donate.donateMintImage = donate.donateMintButton->gameObject()->GetComponent<lv::engine::ui::Image>();
  donate.donateMoonImage = donate.donateMoonButton->gameObject()->GetComponent<lv::engine::ui::Image>();
  donate.clubDonateText = Label("DonateTotal", popup);
  donate.mintRequireText = Label("MintRequire", popup);
  donate.moonRequireText = Label("MoonRequire", popup);
  donate.mintCountText = Label("MintCount", popup);
  donate.moonCountText = Label("MoonCount", popup);
  popup->gameObject()->SetActive(false);
  // The level block.
  info->clubUpgrade.addLevelButton = PopupParts::PushButton("AddLevel", at);
  info->clubUpgrade.clubLevelText = Label("Level", at);
  info->clubUpgrade.clubMemberText = Label("Members", at);
  // The activity board.
  lv::engine::ui::LoopScrollRect* board = List("Workboard", at, {700, 500});
  RectTransform* cell = PopupParts::Rect("WorkboardNode", at, {700 - ClubWorkboard::WidthPaddingSize, ClubWorkboard::GridHeight});
  auto* node = cell->gameObject()->AddComponent<WorkboardNode>();
  node->logText = Label("LogText", cell);
  cell->gameObject()->SetActive(false);
  info->clubWorkboard.scrollList = board;
  info->clubWorkboard.cellTemplate = cell->gameObject();
  at->gameObject()->SetActive(false);
  panel.clubInfo = std::move(info);
}

void BuildMember(ClubPanel& panel, RectTransform* root) {
  auto member = std::make_unique<ClubMember>();
  RectTransform* at = PopupParts::Rect("ClubMember", root, {1400, 900});
  member->panelObject = at->gameObject();
  member->clubNameText = Label("ClubName", at);
  lv::engine::ui::LoopScrollRect* list = List("Members", at, {1300, 760});
  member->verticalScrollController.loopVerticalScrollRect = list;
  GameObject* row = Holder("ClubMemberNode", at, {1300 - ClubMember::WidthPaddingSize, ClubMember::GridHeight});
  auto* node = row->AddComponent<ClubMemberNode>();
  Transform* r = row->transform();
  node->genderImage = PopupParts::Picture("Gender", r, {40, 40});
  node->nameText = Label("Name", r);
  node->roleText = Label("Role", r);
  node->levelText = Label("Level", r);
  node->donateText = Label("Donate", r);
  node->donateTotalText = Label("DonateTotal", r);
  node->repText = Label("Rep", r);
  node->repTotalText = Label("RepTotal", r);
  node->onlineStatusText = Label("Online", r);
  node->careerText = Label("Career", r);
  node->kickButton = PopupParts::PushButton("Kick", r, nullptr, {120, 60});
  RectTransform* drop = PopupParts::Rect("RoleDropDown", r, {220, 60});
  auto* dropdown = drop->gameObject()->AddComponent<lv::engine::ui::Dropdown>();
  dropdown->SetCaptionText(Label("Caption", drop));
  node->roleDropDown = dropdown;
  node->offlineOverlayObject = Holder("Offline", r, {1280, 120});
  row->SetActive(false);
  member->clubMemberNodeTemplate = row;
  at->gameObject()->SetActive(false);
  panel.clubMember = std::move(member);
}

void BuildRequest(ClubPanel& panel, RectTransform* root) {
  auto request = std::make_unique<ClubRequest>();
  RectTransform* at = PopupParts::Rect("ClubRequest", root, {1400, 900});
  request->panelObject = at->gameObject();
  request->scrollList = List("Requests", at, {1300, 800});
  GameObject* row = Holder("NodeApproveDetail", at, {1300 - ClubRequest::WidthPaddingSize, ClubRequest::GridHeight});
  auto* node = row->AddComponent<NodeApproveDetail>();
  Transform* r = row->transform();
  node->genderIcon = PopupParts::Picture("Gender", r, {40, 40});
  node->titleLabel = Label("Name", r);
  node->subtitleLabel = Label("Career", r);
  node->levelLabel = Label("Level", r);
  node->vipIcon = PopupParts::Picture("Vip", r, {48, 48});
  node->vipLabel = Label("VipName", r);
  node->popIcon = PopupParts::Picture("Pop", r, {48, 48});
  node->popLabel = Label("PopName", r);
  node->followerLabel = Label("Followers", r);
  node->acceptButton = PopupParts::PushButton("Accept", r, nullptr, {140, 70});
  node->rejectButton = PopupParts::PushButton("Reject", r, nullptr, {140, 70});
  node->selectButton = PopupParts::PushButton("Select", r, nullptr, {600, 140});
  row->SetActive(false);
  request->clubRequestNodeTemplate = row;
  at->gameObject()->SetActive(false);
  panel.clubRequest = std::move(request);
}

void BuildList(ClubPanel& panel, RectTransform* root) {
  auto list = std::make_unique<ClubList>();
  RectTransform* at = PopupParts::Rect("ClubList", root, {1400, 900});
  list->panelObject = at->gameObject();
  lv::engine::ui::LoopScrollRect* scroll = List("Clubs", at, {800, 800});
  list->scrollList = scroll;
  list->clubListContainer = scroll->content();
  GameObject* row = Holder("ClubListNode", at, {800 - ClubList::WidthPaddingSize, ClubList::GridHeight});
  auto* node = row->AddComponent<ClubListNode>();
  Transform* r = row->transform();
  node->button = PopupParts::PushButton("Button", r, nullptr, {780, 120});
  node->clubNameText = Label("Name", r);
  node->clubLevelText = Label("Level", r);
  node->clubLeaderNameText = Label("Leader", r);
  node->clubMemberText = Label("Members", r);
  node->clubRepText = Label("Rep", r);
  node->clubTotalRepText = Label("TotalRep", r);
  node->selectedObject = Holder("Selected", r, {780, 120});
  node->selectedObject->SetActive(false);
  row->SetActive(false);
  list->clubListNodeTemplate = row;
  RectTransform* details = PopupParts::Rect("Details", at, {560, 800});
  list->clubProfileImage = PopupParts::Picture("Profile", details, {160, 160});
  list->clubNameText = Label("Name", details);
  list->clubLevelText = Label("Level", details);
  list->clubLeaderNameText = Label("Leader", details);
  list->clubMembersText = Label("Members", details);
  list->clubDecorText = Label("Decor", details);
  list->clubRepText = Label("Rep", details);
  list->clubDonateText = Label("Donate", details);
  list->clubIntroText = Label("Intro", details);
  list->joinButton = PopupParts::PushButton("Join", details);
  list->cancelButton = PopupParts::PushButton("Cancel", details);
  list->visitButton = PopupParts::PushButton("Visit", details);
  list->joinCancelButtonText = Label("JoinCancel", details);
  at->gameObject()->SetActive(false);
  panel.clubList = std::move(list);
}

void BuildScene(lv::engine::Scene&) {
  GameObject* root = GameObject::Create(std::string(NodeName(Node::Club)));
  auto* rootRect = root->AddComponent<RectTransform>();
  auto* panel = root->AddComponent<ClubPanel>();
  panel->closeButton = PopupParts::PushButton("Close", rootRect, nullptr, {80, 80});
  panel->headerText = Label("Header", rootRect);
  RectTransform* category = PopupParts::Rect("CategoryPanel", rootRect, {1400, 100});
  panel->categoryPanel = category->gameObject();
  category->gameObject()->AddComponent<lv::engine::ui::HorizontalLayoutGroup>();
  panel->menuButtonContainer = category;
  MenuButtonTemplate(*panel, rootRect);
  Text* swapLabel = nullptr;
  panel->swapButton = PopupParts::PushButton("SwapButton", rootRect, &swapLabel);
  panel->swapText = swapLabel;
  BuildInfo(*panel, rootRect);
  BuildMember(*panel, rootRect);
  BuildRequest(*panel, rootRect);
  BuildList(*panel, rootRect);
  AddClubShopModules(*panel, rootRect);
}

}  // namespace

void ClubPanel::RegisterScene(lv::engine::SceneManager& scenes) {
  scenes.RegisterScene(std::string(NodeName(Node::Club)), &BuildScene);
}

}  // namespace Lumaville::Club
