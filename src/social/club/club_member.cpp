/*
 * Fills the members tab and carries out kicks, promotions and demotions. ClubMember turns the
 * club's member lists into row records that carry data and callbacks, and the scroll controller
 * binds those records to ClubMemberNode cells, which call back when a control is used. Actions are
 * queued on the tab, and a request awaited there that succeeds either drops one row or rebuilds
 * the list. Rank is compared by the number of the ClubMemberState, a lower number standing higher.
 * Callbacks hold lifetime handles, because the tab or a cell can go away while a popup or request
 * is open.
 */
#include "social/club/club_member.hpp"

#include <algorithm>
#include <utility>

#include "base/format.hpp"
#include "content/sprite_loader.hpp"
#include "core/color_utils.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/chat_records.hpp"
#include "player/player_data.hpp"
#include "social/chat/chat_channel.hpp"
#include "social/club/club_manager.hpp"
#include "social/club/club_town.hpp"
#include "ui/items/sub_menu_buttons.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/popups/base_popup.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville::Club {

namespace {

// The enumerator's name is the localization key, so renaming a role changes the text that is
// looked up.
std::string RoleName(ClubMemberState state) { return LocalizationSystem::GetText(lv::EnumName(state)); }

void MemberText(const lv::engine::Ref<lv::engine::ui::Text>& label, const std::string& text) {
  if (label) label->SetText(text);
}

lv::engine::Task<bool> MemberUnderOverlay(std::function<lv::engine::Task<bool>()> request) {
  return ClubManager::ExecuteWithAlphaOverlay(std::move(request));
}

}  // namespace

// The order matters: OnSetRole casts an index from this list straight to a ClubMemberState.
std::vector<std::string> ClubMemberNodeData::AdminOptions() {
  return {RoleName(ClubMemberState::Superadmin), RoleName(ClubMemberState::Admin), RoleName(ClubMemberState::Member)};
}

// Superadmin is left out, so an index here is one less than the role's number; OnSetRole adds the
// 1 back.
std::vector<std::string> ClubMemberNodeData::MemberOptions() {
  return {RoleName(ClubMemberState::Admin), RoleName(ClubMemberState::Member)};
}

// Chosen by the role of the row's member, not by the viewer's. Other roles get no options.
std::vector<std::string> ClubMemberNodeData::GetOptionDataList() const {
  switch (clubMember.State) {
    case ClubMemberState::Member: return MemberOptions();
    case ClubMemberState::Admin: return AdminOptions();
    default: return {};
  }
}

// ---- ClubMemberNode

void ClubMemberNode::OwnWidgets() {
  // Each name must match the child that BuildMember creates in the row template.
  PopupParts::OwnWidget(this, genderImage, "Gender");
  PopupParts::OwnWidget(this, nameText, "Name");
  PopupParts::OwnWidget(this, roleText, "Role");
  PopupParts::OwnWidget(this, levelText, "Level");
  PopupParts::OwnWidget(this, donateText, "Donate");
  PopupParts::OwnWidget(this, donateTotalText, "DonateTotal");
  PopupParts::OwnWidget(this, repText, "Rep");
  PopupParts::OwnWidget(this, repTotalText, "RepTotal");
  PopupParts::OwnWidget(this, onlineStatusText, "Online");
  PopupParts::OwnWidget(this, careerText, "Career");
  PopupParts::OwnWidget(this, kickButton, "Kick");
  PopupParts::OwnWidget(this, roleDropDown, "RoleDropDown");
  // A row whose overlay reference lies outside its own children looks for its child called
  // Offline. With none found the reference becomes null and Setup skips the overlay.
  if (offlineOverlayObject && !offlineOverlayObject->transform()->IsChildOf(transform())) {
    lv::engine::Transform* overlay = transform()->Find("Offline");
    offlineOverlayObject = overlay ? overlay->gameObject() : nullptr;
  }
}

void ClubMemberNode::InitInfiniteScrollView(const ClubMemberNodeData& data) {
  OwnWidgets();
  // Copied, because the promote and demote callbacks are called from it long after this binding
  // returns.
  data_ = data;
  // Set before Setup, whose drop-down reads memberState and whose kick listener copies the id and
  // name.
  memberState = data.clubMember.State;
  userId = data.clubMember.UserId();
  username = data.clubMember.Name();
  Setup(data);
}

void ClubMemberNode::Setup(const ClubMemberNodeData& data) {
  const ClubMemberData& member = data.clubMember;
  if (genderImage) {
    const Gender gender = member.Metadata.Profile.Gender();
    genderImage->SetSprite(LoadedSpriteName([gender] { return SpriteLoader::LoadGenderIcon(gender); }, "A member's gender"));
  }
  MemberText(nameText, member.Name());
  MemberText(levelText, std::to_string(member.Level()));
  MemberText(donateText, lv::Format("{0:N0}", member.DonatePoint()));
  MemberText(donateTotalText, lv::Format("{0:N0}", member.DonateTotalPoint()));
  MemberText(repText, lv::Format("{0:N0}", member.FamePoint()));
  MemberText(repTotalText, lv::Format("{0:N0}", member.FameTotalPoint()));
  MemberText(careerText, member.Metadata.Career.empty() ? std::string() : LocalizationSystem::GetText(member.Metadata.Career));
  if (offlineOverlayObject) offlineOverlayObject->SetActive(!data.isOnline);
  if (onlineStatusText) {
    onlineStatusText->SetText(LocalizationSystem::GetText(data.isOnline ? "club_online" : "club_offline"));
    onlineStatusText->SetColor(ColorUtils::GetRGBColor(data.isOnline ? "148C44" : "DB3333"));
  }
  SetDropDown(data);
  if (kickButton) {
    PopupParts::SetVisible(kickButton.Get(), data.canKick);
    // A cell can be bound again to another member. Without this, one press would also ask to kick
    // whoever the row showed before.
    kickButton->onClick.RemoveAllListeners();
    const std::string id = userId;
    const std::string name = username;
    const auto onKick = data.onKick;
    kickButton->onClick.AddListener([onKick, id, name] {
      if (onKick) onKick(id, name);
    });
  }
}

void ClubMemberNode::SetDropDown(const ClubMemberNodeData& data) {
  if (!roleDropDown) return;
  // Removed before the options and value change, so that refilling the drop-down is not taken for
  // a choice by the player.
  roleDropDown->onValueChanged.RemoveAllListeners();
  // Only a Superadmin may change roles, and not on a Superadmin's row. A locked row empties the
  // drop-down and names the role in roleText; an open one blanks roleText, as both sit in the same
  // place.
  const bool locked = memberState == ClubMemberState::Superadmin ||
                      ClubTown::Clubs().PlayerClub().MemberState != ClubMemberState::Superadmin;
  if (locked) {
    roleDropDown->SetInteractable(false);
    roleDropDown->ClearOptions();
    if (auto* caption = roleDropDown->captionText()) caption->SetText(std::string());
    MemberText(roleText, RoleName(memberState));
    return;
  }
  MemberText(roleText, std::string());
  roleDropDown->SetInteractable(true);
  const std::vector<std::string> options = data.GetOptionDataList();
  roleDropDown->ClearOptions();
  roleDropDown->AddOptions(options);
  // The role is found by its localized name. A Member's options are Admin, Member and an Admin's
  // are Superadmin, Admin, Member, so startValue is 1 in both cases; a name that is not listed
  // gives 0.
  const auto at = std::find(options.begin(), options.end(), RoleName(memberState));
  startValue = at == options.end() ? 0 : static_cast<int>(at - options.begin());
  roleDropDown->SetValueWithoutNotify(startValue);
  const lv::engine::Ref<ClubMemberNode> self(this);
  roleDropDown->onValueChanged.AddListener([self](int index) {
    if (ClubMemberNode* node = self.Get()) node->OnSetRole(index);
  });
}

// Turns the index into a role and compares ranks, relying on Superadmin, Admin and Member being 0,
// 1 and 2. A Member's row choosing index 0 gives 1, which is below 2, so it is a promotion. An
// Admin's row choosing index 2 gives 2, which is above 1, so it is a demotion. Choosing the
// present role does nothing.
void ClubMemberNode::OnSetRole(int index) {
  const int chosenNumber = memberState == ClubMemberState::Member ? index + 1 : index;
  const auto chosen = static_cast<ClubMemberState>(chosenNumber);
  if (chosen == memberState) return;
  if (chosenNumber < static_cast<int>(memberState)) {
    TryPromote(chosen);
    return;
  }
  if (data_.demote) data_.demote(userId);
}

void ClubMemberNode::TryPromote(ClubMemberState) {
  // The limit counts only when a Member is raised to Admin. With MaxAdmin at 2, one existing admin
  // lets the promotion go on; two show the message, put the drop-down back and stop before any
  // request.
  if (memberState == ClubMemberState::Member) {
    const auto& members = ClubTown::Clubs().PlayerClub().MembersDict;
    std::size_t admins = 0;
    if (members) {
      if (const auto list = members->find(ClubMemberState::Admin); list != members->end()) admins = list->second.size();
    }
    if (admins >= static_cast<std::size_t>(MaxAdmin)) {
      NavigatorState::ShowMessagePopup(LocalizationSystem::GetText("popup_cant_promote"));
      if (roleDropDown) roleDropDown->SetValueWithoutNotify(startValue);
      return;
    }
  }
  const lv::engine::Ref<ClubMemberNode> self(this);
  // Handed along so that a promotion given up later can still restore the drop-down, if the row
  // exists by then.
  auto onCancel = [self] {
    if (ClubMemberNode* node = self.Get(); node && node->roleDropDown) node->roleDropDown->SetValueWithoutNotify(node->startValue);
  };
  if (data_.promote) data_.promote(userId, username, onCancel);
}

// ---- ClubMember

void ClubMember::Init() {
  verticalScrollController.TryResetScroll();
  // The grid, the template and the club's name are set up once; the rows are rebuilt on each Init.
  if (firstInit_) {
    firstInit_ = false;
    verticalScrollController.InitializeScrollAndGridSize(GridHeight, WidthPaddingSize, clubMemberNodeTemplate.Get());
    const auto& info = manager->PlayerClub().ClubInfo;
    if (clubNameText && info) clubNameText->SetText(info->Name());
  }
  GenerateMemeberUI();
  IsInit = true;
}

void ClubMember::Dispose() { verticalScrollController.Dispose(); }

bool ClubMember::CanKickMember(ClubMemberState memberState, ClubMemberState userState,
                               const std::string& userId) const {
  // The member's number must be strictly greater: an Admin (1) may kick a Member (2) but not
  // another Admin, as 1 > 1 fails. The permission is asked only when the first two tests hold.
  return userId != PlayerData::UserId && static_cast<int>(memberState) > static_cast<int>(userState) &&
         manager->CheckPermission(ClubActivityAction::kick, "");
}

ClubMemberNodeData ClubMember::GenerateClubMemberNodeData(const ClubMemberData& member, ClubMemberState userState) {
  ClubMemberNodeData row{member};
  row.canKick = CanKickMember(member.State, userState, member.UserId());
  const lv::core::LifetimePtr<ClubMember> self = AliveSelf(this);
  row.onKick = [self](const std::string& id, const std::string& name) {
    if (ClubMember* tab = self.Get()) tab->ShowConfirmKick(id, name);
  };
  // Captured by value, so the request carries the role the member had when the row was built.
  const ClubMemberState state = member.State;
  row.promote = [self, state](const std::string& id, const std::string& name, std::function<void()> onCancel) {
    ClubMember* tab = self.Get();
    if (tab == nullptr) return;
    // The queued coroutines are static and take the lifetime pointer, so they can outlast the tab.
    tab->taskQueue.EnqueueTask([self, id, name, state, onCancel] { return Promote(self, id, name, state, onCancel); });
  };
  row.demote = [self, state](const std::string& id) {
    ClubMember* tab = self.Get();
    if (tab == nullptr) return;
    tab->taskQueue.EnqueueTask([self, id, state] { return Demote(self, id, state); });
  };
  // The player's own row is online without asking the chat. For others the club channel decides,
  // and with no chat isOnline keeps its default of false.
  if (member.UserId() == PlayerData::UserId) {
    row.isOnline = true;
  } else if (TownChat* chat = ClubTown::Chat(); chat != nullptr && chat->HasChat()) {
    row.isOnline = chat->IsInClubChat(member.UserId());
  }
  return row;
}

void ClubMember::GenerateMemeberUI() {
  clubMemberNodeDatas.clear();
  ClubData<ClubInfo>& club = manager->PlayerClub();
  const ClubMemberState userState = club.MemberState;
  if (club.MembersDict) {
    // A fixed order puts the highest rank first, whatever order the dictionary has; a role without
    // an entry is skipped.
    for (const ClubMemberState role : {ClubMemberState::Superadmin, ClubMemberState::Admin, ClubMemberState::Member}) {
      const auto list = club.MembersDict->find(role);
      if (list == club.MembersDict->end()) continue;
      for (const ClubMemberData& member : list->second) clubMemberNodeDatas.push_back(GenerateClubMemberNodeData(member, userState));
    }
  }
  verticalScrollController.SetAndFillScrollByData(clubMemberNodeDatas);
}

void ClubMember::ShowConfirmKick(const std::string& userId, const std::string& username) {
  UIAlertPopupData popup;
  popup.message = LocalizationSystem::GetTextFormat("club_confirm_kick", username);
  popup.confirm = LocalizationSystem::GetText("ok");
  popup.cancel = LocalizationSystem::GetText("cancel");
  const lv::core::LifetimePtr<ClubMember> self = AliveSelf(this);
  // The kick joins the queue only once confirmed, so an open popup does not hold up other tasks.
  popup.OnConfirm = [self, userId] {
    if (ClubMember* tab = self.Get()) tab->taskQueue.EnqueueTask([self, userId] { return KickMemberAsync(self, userId); });
  };
  NavigatorState::ShowAlertPopup(std::move(popup));
}

// Drops one row in place instead of rebuilding the list. An id that is not listed changes nothing.
void ClubMember::RemoveKickUserFromData(const std::string& userId) {
  const auto row = std::find_if(clubMemberNodeDatas.begin(), clubMemberNodeDatas.end(),
                                [&userId](const ClubMemberNodeData& data) { return data.clubMember.UserId() == userId; });
  if (row == clubMemberNodeDatas.end()) return;
  clubMemberNodeDatas.erase(row);
  verticalScrollController.SetAndRefreshScrollByData(clubMemberNodeDatas);
}

lv::engine::Task<void> ClubMember::KickMemberAsync(lv::core::LifetimePtr<ClubMember> self, std::string userId) {
  std::function<lv::engine::Task<bool>()> request = [userId] { return ClubManager::RequestKickPlayer(userId); };
  const bool kicked = co_await MemberUnderOverlay(std::move(request));
  // The tab is fetched after the await, since it may have closed meanwhile; a failed kick keeps
  // the row.
  if (ClubMember* tab = self.Get(); tab != nullptr && kicked) tab->RemoveKickUserFromData(userId);
}

lv::engine::Task<void> ClubMember::Promote(lv::core::LifetimePtr<ClubMember> self, std::string userId,
                                           std::string username, ClubMemberState memberState,
                                           std::function<void()> onCancelPromote) {
  // The step up from Admin is Superadmin, so it is confirmed first. The queued task ends as soon
  // as the popup is up, and the confirmed request then runs under the overlay, outside the queue.
  if (memberState == ClubMemberState::Admin) {
    UIAlertPopupData popup;
    popup.message = LocalizationSystem::GetTextFormat("confirm_promote_admin", username);
    popup.confirm = LocalizationSystem::GetText("ok");
    popup.cancel = LocalizationSystem::GetText("cancel");
    popup.OnCancel = onCancelPromote;
    popup.OnClose = onCancelPromote;
    popup.OnConfirm = [userId] {
      ClubTown::Overlays().ExecuteWithAlphaOverlayVoid([userId]() -> lv::engine::Task<void> {
        // The id is a parameter of the inner coroutine and so lives in its frame; a capture would
        // be lost with the closure.
        return [](std::string id) -> lv::engine::Task<void> {
          co_await ClubManager::RequestPromotePlayer(id, ClubMemberState::Admin, false);
        }(userId);
      });
    };
    NavigatorState::ShowAlertPopup(std::move(popup));
    co_return;
  }
  std::function<lv::engine::Task<bool>()> request = [userId, memberState] {
    return ClubManager::RequestPromotePlayer(userId, memberState, true);
  };
  const bool promoted = co_await MemberUnderOverlay(std::move(request));
  // A new role moves the member to another group and changes the controls the row allows, so the
  // list is built again.
  if (ClubMember* tab = self.Get(); tab != nullptr && promoted) tab->GenerateMemeberUI();
}

lv::engine::Task<void> ClubMember::Demote(lv::core::LifetimePtr<ClubMember> self, std::string userId,
                                          ClubMemberState memberState) {
  std::function<lv::engine::Task<bool>()> request = [userId, memberState] {
    return ClubManager::RequestDemotePlayer(userId, memberState);
  };
  const bool demoted = co_await MemberUnderOverlay(std::move(request));
  if (ClubMember* tab = self.Get(); tab != nullptr && demoted) tab->GenerateMemeberUI();
}

}  // namespace Lumaville::Club
