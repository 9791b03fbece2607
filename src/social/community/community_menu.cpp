/*
 * Drives a two-level menu of categories and the subtypes of the chosen one, and builds the row
 * data of a user list. Initialize comes first: it stores the tree, the containers and the two
 * callbacks, makes the category buttons and opens the start category. A category click swaps the
 * screen, rebuilds the subtype buttons and shows the first; a subtype click goes straight to
 * ShowItemBySubtype. Both paths compare with currentCommunityData_, so choosing the open entry
 * again rebuilds nothing. Subtype buttons are recycled through idleSubtypeButtons_ instead of
 * being destroyed.
 */
#include "social/community/community_menu.hpp"

#include <exception>
#include <string>
#include <utility>

#include "base/json/enum_names.hpp"
#include "content/sprite_loader.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui_behaviour.hpp"
#include "social/community/community_town.hpp"
#include "social/community/friend_request.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/widgets/noti_point.hpp"
#include "ui/widgets/small_widgets.hpp"

namespace Lumaville::CommunityUI {

namespace {

bool AnyNotification(const std::vector<NotiCategory>& categories) {
  for (const NotiCategory category : categories) {
    if (NotiPoint::HasNotification(category)) return true;
  }
  return false;
}

// A key without an entry gives an empty list, which the callers pass on as isNoti false, so that
// button starts without a badge.
template <class Key>
std::vector<NotiCategory> BadgeOf(const std::map<Key, std::vector<NotiCategory>>& table, Key key) {
  const auto it = table.find(key);
  return it == table.end() ? std::vector<NotiCategory>{} : it->second;
}

bool Names(const std::vector<NotiCategory>& categories, NotiCategory category) {
  for (const NotiCategory c : categories) {
    if (c == category) return true;
  }
  return false;
}

}  // namespace

// ---- CommunityMenuButton

void CommunityMenuButton::Init(std::function<void(CommunityMenuButton*)> onClick, CommunityCategory category,
                               bool isNoti, std::vector<NotiCategory> notiCategories) {
  communityCategory = category;
  if (button && onClick) {
    // The listener holds a Ref, not the raw pointer: a click that arrives after the button is
    // destroyed finds null and does nothing.
    const lv::engine::Ref<CommunityMenuButton> self(this);
    button->onClick.AddListener([self, onClick = std::move(onClick)] {
      if (CommunityMenuButton* b = self.Get()) onClick(b);
    });
  }
  SetText(LocalizationSystem::GetText(std::string(lv::EnumName(category))));
  if (notiPoint) {
    // Stored before the status is worked out, because the next line reads the list from notiPoint
    // and the parameter has been moved from by then. With isNoti false the list is emptied, so
    // OnFriendAddedBadge later passes this button over.
    notiPoint->categories = isNoti ? std::move(notiCategories) : std::vector<NotiCategory>{};
    notiPoint->SetNotiStatus(isNoti && AnyNotification(notiPoint->categories));
  }
  Show();
}

void CommunityMenuButton::SetBadge(bool shown) {
  if (notiPoint) notiPoint->SetNotiStatus(shown);
}

bool CommunityMenuButton::IsBadgeShown() const { return notiPoint && notiPoint->IsShown(); }

// ---- CommunitySubButton

std::string CommunitySubButton::IconName(CommunitySubtype subtype) { return "icon_social_" + std::string(lv::EnumName(subtype)); }

std::string CommunitySubButton::LabelKey(CommunitySubtype subtype) { return "subtype_" + std::string(lv::EnumName(subtype)); }

// Runs for new and recycled buttons alike, so everything the last use may have left behind has to
// be set again here.
void CommunitySubButton::Init(std::function<void(const CommunityCategoryData&)> onClick,
                              CommunityCategoryData categoryData, bool isNoti,
                              std::vector<NotiCategory> notiCategories) {
  communityCategoryData = categoryData;
  if (button) {
    // A recycled button still carries the listener of its earlier use; without this, one click
    // would run both.
    button->onClick.RemoveAllListeners();
    if (onClick) {
      const lv::engine::Ref<CommunitySubButton> self(this);
      button->onClick.AddListener([self, onClick = std::move(onClick)] {
        // The pair is read from the button at the click, not captured when the listener is added.
        if (CommunitySubButton* b = self.Get()) onClick(b->communityCategoryData);
      });
    }
  }
  const std::string iconName = IconName(categoryData.communitySubtype);
  // The lambda borrows iconName by reference, so it has to be called before Init returns.
  SetIcon(LoadedSpriteName(
      [&iconName] {
        return SpriteLoader::LoadSpritesFromAtlasGroup(SpriteAtlasGroup::Community, iconName,
                                                       SpriteLoader::LoadSpriteType::Panel);
      },
      "A community tab's icon"));
  SetSubtypeText(LocalizationSystem::GetText(LabelKey(categoryData.communitySubtype)));
  SetDataNoti(isNoti, std::move(notiCategories));
  // A recycled button may still be marked as selected; ShowItemBySubtype selects the right one
  // once the whole row is made.
  Deselect();
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
}

// Clears the icon and hides the object. The listener stays until the next Init, and
// ReturnSubtypeButtons, not this method, puts the button on the idle list.
void CommunitySubButton::ReturnPool() {
  SetIcon("");
  if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}

// ---- CommunityMenuAndSubtype

CommunitySubButton* CommunityMenuAndSubtype::TakeSubtypeButton() {
  // Takes idle buttons from the back and drops those destroyed meanwhile; a new one is
  // instantiated only when none is left.
  while (!idleSubtypeButtons_.empty()) {
    lv::engine::Ref<CommunitySubButton> idle = idleSubtypeButtons_.back();
    idleSubtypeButtons_.pop_back();
    if (CommunitySubButton* tab = idle.Get()) {
      // Keeps the order on screen equal to the order of taking. If A and B were returned in that
      // order, B is taken first and A second; without this move A would still stand before B.
      tab->transform()->SetAsLastSibling();
      return tab;
    }
  }
  if (!subtypeCommunityButtonPrefab) return nullptr;
  lv::engine::GameObject* made =
      lv::engine::ui::InstantiateWidget(subtypeCommunityButtonPrefab->gameObject(), subtypeButtonContainer_.Get());
  return made ? made->GetComponent<CommunitySubButton>() : nullptr;
}

void CommunityMenuAndSubtype::Initialize(ItemUtils::CommunityMenu menuTree, lv::engine::Transform* menuButtonContainer,
                                         lv::engine::Transform* subtypeButtonContainer,
                                         SwapUIOnChangeMenu swapUIOnChangeMenu,
                                         ShowItemOnChangeSubtype showItemOnChangeSubtype) {
  currentCommunityData_ = CommunityCategoryData{};
  uiData_ = std::move(menuTree);
  menuButtonContainer_ = menuButtonContainer;
  subtypeButtonContainer_ = subtypeButtonContainer;
  swapUIOnChangeMenu_ = std::move(swapUIOnChangeMenu);
  showItemOnChangeSubtype_ = std::move(showItemOnChangeSubtype);
  // The listener captures this, so the connection is kept in a member for Dispose to cut.
  friendAddedBadge_ = FriendRequest::FriendAddedBadge().Add([this](bool state) { OnFriendAddedBadge(state); });
  for (const auto& [category, subtypes] : uiData_) {
    // A category that already has a living button keeps it, so a second Initialize does not double
    // the row.
    if (MenuButtonOf(category) != nullptr || !menuCommunityButtonPrefab) continue;
    const std::vector<NotiCategory> badge = BadgeOf(NotiCategoryConst::NotiCommunityCategory(), category);
    lv::engine::GameObject* made =
        lv::engine::ui::InstantiateWidget(menuCommunityButtonPrefab->gameObject(), menuButtonContainer);
    auto* tab = made ? made->GetComponent<CommunityMenuButton>() : nullptr;
    if (tab == nullptr) continue;
    tab->Init([this](CommunityMenuButton* b) { InitMenuAndSubtypeOnChangeMenu(b); }, category, !badge.empty(), badge);
    menuButtonDict_.emplace_back(category, tab);
  }
  CommunityMenuButton* start = MenuButtonOf(StartCategory);
  if (start == nullptr) lv::engine::Debug::LogWarning("CommunityMenuAndSubtype: the menu tree has no friend entry");
  // A null start is turned away by TryInitUIByMenu, so nothing is selected and no subtype button
  // is made.
  InitMenuAndSubtypeOnChangeMenu(start);
  if (currentSubtypeButtonList_.empty()) {
    // Nothing to show first: the opening ends all the same.
    CommunityTown::Overlays().HideAlphaOverlay();
    CommunityTown::Overlays().HideClearOverlay();
  }
}

CommunityMenuButton* CommunityMenuAndSubtype::MenuButtonOf(CommunityCategory category) const {
  for (const auto& [c, tab] : menuButtonDict_) {
    if (c == category) return tab.Get();
  }
  return nullptr;
}

// Searches only the row of the open category; a subtype of another category gives null.
CommunitySubButton* CommunityMenuAndSubtype::SubButtonOf(CommunitySubtype subtype) const {
  for (const auto& tab : currentSubtypeButtonList_) {
    if (tab && tab->communityCategoryData.communitySubtype == subtype) return tab.Get();
  }
  return nullptr;
}

void CommunityMenuAndSubtype::InitMenuAndSubtypeOnChangeMenu(CommunityMenuButton* button) {
  // A true result also rules out a null button, which is what allows the dereference below. The
  // row must be built before ShowStartSubtype, which takes its first button.
  if (!TryInitUIByMenu(button)) return;
  InitSubtypeButtonsByCategory(button->communityCategory);
  ShowStartSubtype();
}

bool CommunityMenuAndSubtype::TryInitUIByMenu(CommunityMenuButton* button) {
  if (button == nullptr || button->communityCategory == currentCommunityData_.communityCategory) return false;
  const CommunityCategory category = button->communityCategory;
  currentCommunityData_.communityCategory = category;
  const bool isFriend = category == CommunityCategory::friend_;
  if (toolTipButton) toolTipButton->SetTooltipType(isFriend ? TooltipType::Community : TooltipType::SearchFriends);
  if (swapUIOnChangeMenu_) swapUIOnChangeMenu_(isFriend);
  for (const auto& [c, tab] : menuButtonDict_) {
    if (!tab) continue;
    if (tab.Get() == button) {
      tab->Select();
    } else {
      tab->Deselect();
    }
  }
  return true;
}

void CommunityMenuAndSubtype::ReturnSubtypeButtons() {
  // Buttons that have been destroyed are not put on the idle list.
  for (const auto& tab : currentSubtypeButtonList_) {
    if (CommunitySubButton* b = tab.Get()) {
      b->ReturnPool();
      idleSubtypeButtons_.push_back(tab);
    }
  }
  currentSubtypeButtonList_.clear();
}

void CommunityMenuAndSubtype::InitSubtypeButtonsByCategory(CommunityCategory category) {
  const std::vector<CommunitySubtype>* subtypes = nullptr;
  for (const auto& [c, list] : uiData_) {
    // Points into uiData_, so the tree must stay unchanged until the loop below is done.
    if (c == category) subtypes = &list;
  }
  if (subtypes == nullptr) return;
  // Returned before any button is taken, so the old row supplies the new one: going from four
  // subtypes to two reuses two buttons and leaves two hidden and idle, and going from two to three
  // makes one.
  ReturnSubtypeButtons();
  for (const CommunitySubtype subtype : *subtypes) {
    const CommunityCategoryData pair{category, subtype};
    CommunitySubButton* tab = TakeSubtypeButton();
    if (tab == nullptr) continue;
    const std::vector<NotiCategory> badge = BadgeOf(NotiCategoryConst::NotiCommunitySubtype(), subtype);
    tab->Init([this](const CommunityCategoryData& data) { ShowItemBySubtype(data, false); }, pair, !badge.empty(),
              badge);
    currentSubtypeButtonList_.emplace_back(tab);
  }
}

void CommunityMenuAndSubtype::ShowStartSubtype() {
  if (currentSubtypeButtonList_.empty() || !currentSubtypeButtonList_.front()) return;
  const CommunityCategoryData first = currentSubtypeButtonList_.front()->communityCategoryData;
  ShowItemBySubtype(first, false);
}

void CommunityMenuAndSubtype::ShowItemBySubtype(const CommunityCategoryData& pair, bool isRefresh) {
  // With isRefresh the callback runs again for the subtype that is already open; otherwise only a
  // change of subtype gets through.
  if (pair.communitySubtype != currentCommunityData_.communitySubtype || isRefresh) {
    currentCommunityData_.communitySubtype = pair.communitySubtype;
    if (showItemOnChangeSubtype_) showItemOnChangeSubtype_(pair, isRefresh);
    for (const auto& tab : currentSubtypeButtonList_) {
      if (!tab) continue;
      if (tab->communityCategoryData.communitySubtype == pair.communitySubtype) {
        tab->Select();
      } else {
        tab->Deselect();
      }
    }
  }
  // Outside the condition, so a choice that changes nothing lifts the overlays too. Initialize
  // relies on this and hides them itself only when the row is empty.
  CommunityTown::Overlays().HideAlphaOverlay();
  CommunityTown::Overlays().HideClearOverlay();
}

// Both levels are updated, since a category button and a subtype button can each list friendAdded.
// Subtype buttons made later take their state from Init instead.
void CommunityMenuAndSubtype::OnFriendAddedBadge(bool state) {
  for (const auto& [category, tab] : menuButtonDict_) {
    if (!tab || !tab->notiPoint || !Names(tab->notiPoint->categories, NotiCategory::friendAdded)) continue;
    tab->SetBadge(state);
  }
  for (const auto& tab : currentSubtypeButtonList_) {
    if (!tab || !tab->notiPoint || !Names(tab->notiPoint->categories, NotiCategory::friendAdded)) continue;
    tab->SetNotiStatus(state);
  }
}

void CommunityMenuAndSubtype::Dispose() {
  // Cut first, so that no later badge change calls into this object. The category buttons stay in
  // menuButtonDict_, where a later Initialize finds them again.
  friendAddedBadge_ = lv::ScopedConnection();
  ReturnSubtypeButtons();
}

// ---- CommunityPicker

void CommunityPicker::SetPickerData(FriendDict userList, CommunityCategoryData categoryData,
                                    UserButtonData::Callback onSelect, UserButtonData::Callback onAccept,
                                    UserButtonData::Callback onReject, bool isShowOnlineStatus) {
  userList_ = std::move(userList);
  // An empty list has already been stored at this point, so GetButtonData then gives no rows,
  // while the earlier category and callbacks stay as they were.
  if (!onSelect || userList_.empty()) return;
  communityCategoryData_ = categoryData;
  onSelect_ = std::move(onSelect);
  onAccept_ = std::move(onAccept);
  onReject_ = std::move(onReject);
  isShowOnlineStatus_ = isShowOnlineStatus;
}

UserButtonList CommunityPicker::GetButtonData() {
  // Each call builds new rows; rows handed out before live on with whoever holds them, but no
  // longer belong to this list.
  userButtonDatas_.clear();
  for (const auto& [userId, entry] : userList_) {
    // A user without an entry gets no row, so there can be fewer rows than users.
    if (!entry) continue;
    auto row = std::make_shared<UserButtonData>();
    row->userId = userId;
    row->displayName = entry->User.Display_name;
    row->metadata = entry->Metadata;
    row->wallet = entry->Wallet;
    row->communityCategoryData = communityCategoryData_;
    row->onSelect = onSelect_;
    row->onAccept = onAccept_;
    row->onReject = onReject_;
    row->isShowOnlineStatus = isShowOnlineStatus_;
    row->lastUpdateTime = entry->LastUpdateTime;
    userButtonDatas_.push_back(std::move(row));
  }
  return userButtonDatas_;
}

}  // namespace Lumaville::CommunityUI
