/*
 * Performs one step on the club panel for the script and prints the tab that is shown afterwards.
 * UseClubPanel opens the panel if needed, waits for it to settle, presses the button or calls the
 * row's callback, waits again and hands over to PrintPanel. Steps other than opening, closing and
 * swapping depend on what is on screen, and are turned down with a message when the right tab or
 * button is not there. One time limit covers all the waits. Since a wait may see the panel go,
 * FindPanel is asked again after each stretch of waiting instead of keeping the old pointer.
 */
#include "driver/script_club_actions.hpp"

#include <optional>
#include <utility>

#include "base/text.hpp"
#include "engine/object.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "player/club_records.hpp"
#include "social/club/club_info_panel.hpp"
#include "social/club/club_list.hpp"
#include "social/club/club_manager.hpp"
#include "social/club/club_member.hpp"
#include "social/club/club_panel.hpp"
#include "social/club/club_request.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/node_data.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace {

using Club::ClubPanel;

// A label that is not set reads as empty text, so the printing code needs no checks of its own.
std::string TextOf(const lv::engine::Ref<lv::engine::ui::Text>& label) { return label ? label->text() : std::string(); }

// Any one of the three overlays counts as work in progress; the panel is taken as settled only
// when all of them are gone.
bool Busy() {
  return NavigatorState::IsAlphaOverlayShown() || NavigatorState::IsClearOverlayShown() ||
         NavigatorState::IsClearOverlayNetworkShown();
}

// A scene that is not there yet, or is of another type, fails the cast and gives null. A panel
// that exists but is not initialized gives null as well, so callers can simply poll until it is
// ready to use.
ClubPanel* FindPanel() {
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr) return nullptr;
  auto* panel = dynamic_cast<ClubPanel*>(navigator->Record(Node::Club).navigationScene);
  return panel && panel->IsInitialized() ? panel : nullptr;
}

// The heading tells the two modes apart by whether the category tabs are active. The lines after
// it follow the selected tab, and a tab without a case here is printed by name only.
void PrintPanel(const ScriptPrint& print, ClubPanel& panel) {
  const bool ownClub = panel.categoryPanel && panel.categoryPanel->activeSelf();
  print(std::string("Club panel: ") + (ownClub ? "own club" : "club list") + " | " + TextOf(panel.headerText));
  switch (panel.currentSelectedClubType) {
    case ClubUiType::ClubList: {
      const Club::ClubList& list = *panel.clubList;
      // This number is for reading only: join, cancel and visit find a club by its name, not by
      // its place in the list.
      int n = 0;
      for (const Club::ClubListNodeData& row : list.AllClubNodes()) {
        const ClubMetadata& club = *row.clubMetadata;
        const bool selected = club.Id() == list.CurrentShowClubId();
        print("Club " + std::to_string(++n) + ": " + club.Name() + " level " + std::to_string(club.clubLevel) + " members " +
              std::to_string(club.memberCount) + (selected ? " [selected]" : ""));
      }
      // The marks use the same activeSelf test that UseClubPanel makes before pressing, so they
      // show which of the steps the selected club accepts at this moment.
      const bool join = list.joinButton && list.joinButton->gameObject()->activeSelf();
      const bool cancel = list.cancelButton && list.cancelButton->gameObject()->activeSelf();
      print("Selected: " + TextOf(list.clubNameText) + (join ? " [join]" : "") + (cancel ? " [cancel]" : "") +
            (list.visitButton && list.visitButton->gameObject()->activeSelf() ? " [visit]" : ""));
      break;
    }
    case ClubUiType::Info: {
      Club::ClubInfoPanel& info = *panel.clubInfo;
      print("Info: " + TextOf(info.clubNameText) + " | leader " + TextOf(info.clubLeaderNameText) + " | " +
            TextOf(info.clubUpgrade.clubLevelText) + " | members " + TextOf(info.clubUpgrade.clubMemberText) + " | " +
            TextOf(info.clubNumberText) + " | " + TextOf(info.leaveButtonText));
      for (const std::string& line : info.clubWorkboard.LogTexts()) print("Log: " + line);
      break;
    }
    case ClubUiType::Member: {
      for (const Club::ClubMemberNodeData& row : panel.clubMember->Rows()) {
        print("Member: " + row.clubMember.Name() + " " + std::string(lv::EnumName(row.clubMember.State)) +
              (row.isOnline ? " online" : " offline") + (row.canKick ? " [kick]" : ""));
      }
      break;
    }
    case ClubUiType::Request: {
      for (const ClubRequestNodeData& row : panel.clubRequest->Rows()) {
        // The permission is static, one value for all rows, so either every request carries the
        // marks or none does.
        print("Request " + std::to_string(row.index) + ": " + row.clubMemberData.user.DisplayName +
              (ClubRequestNodeData::hasPermission ? " [approve] [reject]" : ""));
      }
      break;
    }
    default: print("Tab: " + std::string(lv::EnumName(panel.currentSelectedClubType))); break;
  }
}

// The first row with exactly this name wins if two clubs share it. The result is the address of a
// row, so it has to be used before the list changes; the caller does so without a wait in between.
const Club::ClubListNodeData* ClubNamed(ClubPanel& panel, const std::string& name) {
  for (const Club::ClubListNodeData& row : panel.clubList->AllClubNodes()) {
    if (row.clubMetadata && row.clubMetadata->Name() == name) return &row;
  }
  return nullptr;
}

}  // namespace

lv::engine::Task<void> UseClubPanel(ScriptPrint print, std::vector<std::string> words, std::chrono::seconds limit) {
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr) {
    print("No navigator outside the main scene");
    co_return;
  }
  const auto started = std::chrono::steady_clock::now();
  // Holding the start time by reference is sound because both live in the coroutine's frame, which
  // lasts across the waits.
  const auto expired = [&started, limit] { return std::chrono::steady_clock::now() - started > limit; };
  const std::string step = words.size() >= 2 ? words[1] : std::string("open");
  if (step == "close") {
    // Closing comes before the opening code, so a panel that is not open is not opened just to be
    // closed. Nothing is printed.
    if (ClubPanel* open = FindPanel()) open->OnClose();
    co_return;
  }
  if (FindPanel() == nullptr) navigator->GoTo(Node::Club, nullptr, false, true);
  ClubPanel* panel = nullptr;
  // The pointer starts as null even for an open panel, so at least one frame passes before the
  // first look. Only finding no panel ends the command here.
  while (panel == nullptr && !expired()) {
    co_await lv::engine::NextFrame();
    panel = FindPanel();
  }
  if (panel == nullptr) {
    print("The club panel did not open");
    co_return;
  }
  // The shown tab's first read ends (its page, its data) before anything is pressed.
  while (Busy() && !expired()) co_await lv::engine::NextFrame();
  // Gives the panel one more frame after the overlays are gone. The pointer from before these
  // waits may be out of date, hence the new lookup.
  co_await lv::engine::NextFrame();
  panel = FindPanel();
  if (panel == nullptr) co_return;
  // A club's name may hold blanks: the argument is the rest of the line.
  std::string argument;
  // The words are put back together with single blanks: "club join Blue Sky" gives "Blue Sky".
  for (std::size_t i = 2; i < words.size(); ++i) argument += (i > 2 ? " " : "") + words[i];
  // Stays true for every step that presses something; a plain open has already waited and goes
  // straight to the printing.
  bool acted = true;
  if (step == "open") {
    acted = false;
  } else if (step == "tab") {
    if (!panel->categoryPanel || !panel->categoryPanel->activeSelf()) {
      print("The club panel shows no tabs here");
      co_return;
    }
    const std::optional<std::int32_t> index = lv::TryParseInt32(argument);
    // Tabs are counted from 1, so "tab 2" means clubUITypes[1]. The range is tested first, which
    // keeps the index in the last test valid, and a type without a button on this panel is refused
    // too.
    if (!index || *index < 1 || *index > static_cast<std::int32_t>(ClubPanel::clubUITypes.size()) ||
        !panel->menuButtonDict.contains(ClubPanel::clubUITypes[*index - 1])) {
      print("The club panel has no tab " + argument);
      co_return;
    }
    panel->OnSelectMenuButton(panel->menuButtonDict[ClubPanel::clubUITypes[*index - 1]].Get());
  } else if (step == "swap") {
    // A click that reports false is treated like a missing button.
    if (!panel->swapButton || !panel->swapButton->Click()) {
      print("The club panel cannot swap here");
      co_return;
    }
  } else if (step == "join" || step == "cancel" || step == "visit") {
    if (panel->currentSelectedClubType != ClubUiType::ClubList) {
      print("The club list is not shown");
      co_return;
    }
    Club::ClubList& list = *panel->clubList;
    // Without a name the step applies to the club already selected in the list.
    if (!argument.empty()) {
      const Club::ClubListNodeData* row = ClubNamed(*panel, argument);
      if (row == nullptr) {
        print("The club list has no club " + argument);
        co_return;
      }
      // Selecting has to come before the button is looked at, so that the check and the press
      // concern the named club and not the one shown before.
      list.OnSelect(row->clubMetadata);
    }
    lv::engine::ui::Button* button = step == "join" ? list.joinButton.Get()
                                     : step == "cancel" ? list.cancelButton.Get() : list.visitButton.Get();
    if (button == nullptr || !button->gameObject()->activeSelf()) {
      print("The club list has no " + step + " to press here");
      co_return;
    }
    button->onClick.Invoke();
  } else if (step == "donate" || step == "checkin") {
    if (panel->currentSelectedClubType != ClubUiType::Info) {
      print("The club's info is not shown");
      co_return;
    }
    Club::ClubInfoPanel& info = *panel->clubInfo;
    // Only the exact word "moon" picks the moon donation; anything else, or no word, donates mint.
    // Check-in ignores the argument.
    lv::engine::ui::Button* button = step == "checkin" ? info.checkInButton.Get()
                                     : argument == "moon" ? info.clubDonate.donateMoonButton.Get()
                                                          : info.clubDonate.donateMintButton.Get();
    // Here the button is judged by whether it can be pressed, not by whether it is visible as in
    // the club list.
    if (button == nullptr || !button->interactable()) {
      print("The club's " + step + " is closed");
      co_return;
    }
    button->onClick.Invoke();
  } else if (step == "approve" || step == "reject") {
    if (panel->currentSelectedClubType != ClubUiType::Request) {
      print("The join requests are not shown");
      co_return;
    }
    const std::optional<std::int32_t> index = lv::TryParseInt32(argument);
    const auto& rows = panel->clubRequest->Rows();
    // Requests are counted from 1, so "approve 1" answers rows[0]. Values below 1 are turned away
    // before the cast, which would otherwise turn a negative number into a huge one.
    if (!index || *index < 1 || static_cast<std::size_t>(*index) > rows.size() || !ClubRequestNodeData::hasPermission) {
      print("No request " + argument + " to answer");
      co_return;
    }
    // A copy, not a reference: the callback may change the list of requests, and the row passed to
    // it must outlast that.
    const ClubRequestNodeData row = rows[*index - 1];
    if (step == "approve" && row.onApprove) row.onApprove(row);
    if (step == "reject" && row.onReject) row.onReject(row);
  } else {
    print("The club panel has no step " + step);
    co_return;
  }
  if (acted) {
    // The first frame lets the press bring up its overlay; asking at once could find nothing busy
    // and print the old state. If the limit has passed, the wait ends and the panel is printed as
    // it stands.
    co_await lv::engine::NextFrame();
    while (Busy() && !expired()) co_await lv::engine::NextFrame();
    co_await lv::engine::NextFrame();
  }
  // The step itself may have closed the panel, which is reported instead of printing from an old
  // pointer.
  panel = FindPanel();
  if (panel == nullptr) {
    print("The club panel closed");
    co_return;
  }
  PrintPanel(print, *panel);
}

}  // namespace Lumaville
