/*
 * Builds the career tabs from the unlocked careers and passes a tab's click on to the board's card
 * list. A click runs from the tab's UpdateActiveButton through its stored callback to
 * OnClickSubMenuButton, which records a new career as opened and moves the selection. Setup has to
 * run before CreateAndInitSubButton, because the first tab is clicked during creation and its
 * cards would otherwise not be listed.
 */
#include "work/career/work_career_buttons.hpp"

#include <utility>

#include "core/extensions.hpp"
#include "data/career_master_data_container.hpp"
#include "data/game_database.hpp"
#include "localization/localization_system.hpp"
#include "mail/noti_point_controller.hpp"
#include "player/player_data.hpp"
#include "work/work_town.hpp"

namespace Lumaville {

void WorkBoardSubmenuButton::Init(std::string id, OnClick click, bool isNoti) {
  careerId = std::move(id);
  onClick = std::move(click);
  // Built from the member, since id has been moved from by now.
  iconSprite = "icon_" + careerId;
  noti = isNoti;
  label = LocalizationSystem::GetText(careerId);
  shown = true;
}

void WorkBoardSubmenuButton::UpdateActiveButton() {
  if (onClick) onClick(careerId);
  // Set after the callback, which turns the previously selected tab inactive; a click on the
  // selected tab just sets the same look again.
  buttonSprite = "button_type_01";
}

void WorkBoardSubmenuButton::SetInactive() { buttonSprite = "button_type_02"; }

void WorkCareerButtons::Setup(CreateWorkCardByCareer create) { createWorkCardByCareer = std::move(create); }

void WorkCareerButtons::CreateAndInitSubButton() {
  newCareerPassedIds.clear();
  if (!menuButtonDict.empty()) return;
  SetNotiCareerDatas();
  const CareerMasterDataContainer& careers = WorkTown::Database().CareerMasterDataContainer();
  for (const std::string& careerId : PlayerData::LevelAndExp.GetUnlockCareerIds()) {
    const CareerSkillData* career = careers.GetCareerSkillDataByCareerId(careerId);
    if (career == nullptr || career->tier > CareerMasterDataContainer::MaxTierAvailable) continue;
    // A repeated id has to stop here: emplace would not store the second tab, and the pointer put
    // into tabs would be left dangling.
    if (menuButtonDict.contains(careerId)) continue;
    auto tab = std::make_unique<WorkBoardSubmenuButton>();
    // The callback captures this, so the object must stay at its address while its tabs exist.
    tab->Init(careerId, [this](const std::string& id) { OnClickSubMenuButton(id); }, IsCareerHasNoti(careerId));
    WorkBoardSubmenuButton* made = tab.get();
    menuButtonDict.emplace(careerId, std::move(tab));
    tabs.push_back(made);
    // The click sets currentCareerId, so just the first tab made is clicked, and a new first
    // career counts as opened at once.
    if (currentCareerId.empty()) made->UpdateActiveButton();
  }
}

void WorkCareerButtons::SetNotiCareerDatas() {
  const std::vector<std::string> seen = WorkTown::NotiPoints().Data().GetNotiSaveData(NotiCategory::workBoard);
  newCareerIds.clear();
  for (const std::string& careerId : PlayerData::LevelAndExp.GetUnlockCareerIds()) {
    if (!StringExtension::Contain(seen, careerId)) newCareerIds.push_back(careerId);
  }
}

bool WorkCareerButtons::IsCareerHasNoti(const std::string& careerId) const {
  return StringExtension::Contain(newCareerIds, careerId);
}

void WorkCareerButtons::OnClickSubMenuButton(const std::string& careerId) {
  AddCareerPassed(careerId);
  if (careerId == currentCareerId) return;
  if (WorkBoardSubmenuButton* previous = TabOf(currentCareerId)) previous->SetInactive();
  currentCareerId = careerId;
  if (createWorkCardByCareer) createWorkCardByCareer(careerId);
}

void WorkCareerButtons::AddCareerPassed(const std::string& careerId) {
  if (StringExtension::Contain(newCareerIds, careerId) && !StringExtension::Contain(newCareerPassedIds, careerId))
    newCareerPassedIds.push_back(careerId);
}

void WorkCareerButtons::SavePassedCareerIds() {
  WorkTown::NotiPoints().SaveProgressAndSetUpdateStatus(NotiCategory::workBoard, newCareerPassedIds);
}

WorkBoardSubmenuButton* WorkCareerButtons::TabOf(const std::string& careerId) const {
  const auto found = menuButtonDict.find(careerId);
  return found != menuButtonDict.end() ? found->second.get() : nullptr;
}

}  // namespace Lumaville
