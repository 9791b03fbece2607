/*
 * Decides which side buttons are visible and runs the group panels that gather some of them.
 * InitSideButton builds the button objects through a factory keyed by node; each
 * SetSideNavigationButtons call then lets every one of them find its HUD object and apply its own
 * rule to the location. The groups are worked out last, because they read which buttons ended up
 * active. From then on, taps on the group buttons and the overlay open and close the panels.
 */
#include "app/hud/side_button_ui.hpp"

#include <algorithm>
#include <utility>

#include "app/hud/handle_navigator_button.hpp"
#include "app/hud/hud_widgets.hpp"
#include "core/config.hpp"
#include "core/time_utils.hpp"
#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "event/event_noti.hpp"
#include "event/leaderboard/leaderboard_manager.hpp"
#include "event/leaderboard/leaderboard_panel.hpp"
#include "player/player_data.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/button_binding.hpp"
#include "ui/widgets/noti_point.hpp"

namespace Lumaville {

using hud::SetShown;

namespace {


// A side button shown for some kinds of segment.
class SegmentSideButton final : public BaseSideButton {
 public:
  SegmentSideButton(HandleNavigatorButton* handle, Node node, std::vector<SegmentType> types)
      : BaseSideButton(handle, node), types_(std::move(types)) {}
  void SetupButton(const HudLocation& location) override {
    SetActiveButton(std::find(types_.begin(), types_.end(), location.segmentType) != types_.end());
  }

 private:
  std::vector<SegmentType> types_;
};

class GachaClubButton final : public BaseSideButton {
 public:
  using BaseSideButton::BaseSideButton;
  void SetupButton(const HudLocation& location) override {
    // Member states 0 to 2 (leader, admin, member) pass; a join request (3) and no membership (99)
    // do not.
    SetActiveButton(location.segmentType == SegmentType::MyClub &&
                    location.visitingClubMemberState < HudLocation::kJoinRequestState);
  }
};

class ManualButton final : public BaseSideButton {
 public:
  using BaseSideButton::BaseSideButton;
  void SetupButton(const HudLocation&) override {
    SetActiveButton(PlayerData::LevelAndExp.Level() <= SideButtonUI::kManualMaxLevel);
  }
};

// Shown while the event menu has an event to list: at once by the badges' map as it stands, then
// again once the map is rebuilt (the server-wide stats read again); a failed read keeps the button
// as it was.
class EventButton final : public BaseSideButton {
 public:
  using BaseSideButton::BaseSideButton;
  void SetupButton(const HudLocation&) override {
    SetActiveButton(Event::EventNoti::HasNotiEnable());
    // Not awaited, so the refresh of the column goes on at once with the answer known now.
    RefreshShown(buttonObject).Forget();
  }

 private:
  // Static and given a Ref to the HUD object instead of using `this`: InitSideButton may destroy
  // the EventButton during the wait, and the HUD object may go as well.
  static lv::engine::Task<void> RefreshShown(lv::engine::Ref<lv::engine::GameObject> button) {
    co_await Event::EventNoti::RefreshNotiDatas();
    if (lv::engine::GameObject* shown = button.Get()) SetShown(shown, Event::EventNoti::HasNotiEnable());
  }
};

class StickerBookButton final : public BaseSideButton {
 public:
  using BaseSideButton::BaseSideButton;
  void SetupButton(const HudLocation&) override {
    // The release moment itself counts as released. The time is compared only on a refresh, so a
    // button whose release passes in between appears at the next one.
    SetActiveButton(Config::StickerBookRelease() <= TimeUtils::ClientNowOrOverride());
  }
};

}  // namespace

// ---- the side buttons

bool BaseSideButton::TryGetBaseSideButtonByNode(Node node, HandleNavigatorButton* handle,
                                                std::unique_ptr<BaseSideButton>& button) {
  // A new conditional button needs a case here and an entry in nodeToInitSideButton. For any other
  // node the output is cleared and false returned, and InitSideButton stores nothing.
  switch (node) {
    case Node::Club:
      button = std::make_unique<SegmentSideButton>(handle, node, std::vector<SegmentType>{SegmentType::MyClub});
      return true;
    case Node::GachaClub:
      button = std::make_unique<GachaClubButton>(handle, node);
      return true;
    case Node::Manual:
      button = std::make_unique<ManualButton>(handle, node);
      return true;
    case Node::EventMenu:
      button = std::make_unique<EventButton>(handle, node);
      return true;
    case Node::RingBell:
      button = std::make_unique<SegmentSideButton>(
          handle, node, std::vector<SegmentType>{SegmentType::MyRoom, SegmentType::MyClub, SegmentType::MaritalHouse});
      return true;
    case Node::StickerBook:
      button = std::make_unique<StickerBookButton>(handle, node);
      return true;
    default:
      button.reset();
      return false;
  }
}

bool BaseSideButton::TrySetButtonObject() {
  // Looked up on every refresh instead of once, so the Ref follows the registry; it becomes null
  // when there is no registry or no button for the node.
  buttonObject = handleNavigatorButton ? handleNavigatorButton->GetFirstButtonObjectByNode(node) : nullptr;
  return static_cast<bool>(buttonObject);
}

void BaseSideButton::TrySetupButton(const HudLocation& location) {
  // The rule runs only when the object was found, so an event button missing from the HUD does not
  // start a reading of the event data either.
  if (TrySetButtonObject()) SetupButton(location);
}

void BaseSideButton::SetActiveButton(bool isActive) { SetShown(buttonObject.Get(), isActive); }

// ---- the column

void SideButtonUI::Initialize() {
  if (auto* tournament = tournamentButton.Get()) {
    BindOnlyClick(tournament, [] { LeaderboardPanel::OpenTournamentBoard(); });
  }
  InitSideButton();
}

void SideButtonUI::InitSideButton() {
  // Starting from an empty map makes a repeated Initialize harmless. handleNavigatorButton must be
  // set before this, as each button keeps the pointer it is given here.
  sideButtons_.clear();
  for (Node node : nodeToInitSideButton) {
    std::unique_ptr<BaseSideButton> button;
    if (BaseSideButton::TryGetBaseSideButtonByNode(node, handleNavigatorButton, button)) {
      sideButtons_.insert_or_assign(node, std::move(button));
    }
  }
}

// The map keeps ownership: the pointer is good until the next InitSideButton, and null for a node
// without a side button.
BaseSideButton* SideButtonUI::SideButton(Node node) const {
  auto it = sideButtons_.find(node);
  return it == sideButtons_.end() ? nullptr : it->second.get();
}

void SideButtonUI::SetSideNavigationButtons(const HudLocation& location) {
  for (Node node : nodeToInitSideButton) RefreshSideButton(node, location);
  SetTournamentButton();
  SetButtonGroups();
}

// Refreshes one button and leaves the groups alone; they are recomputed only by
// SetSideNavigationButtons.
void SideButtonUI::RefreshSideButton(Node node, const HudLocation& location) {
  if (BaseSideButton* button = SideButton(node)) button->TrySetupButton(location);
}

// Shown while the leaderboards hold a tournament board.
void SideButtonUI::SetTournamentButton() {
  if (auto* tournament = tournamentButton.Get()) {
    SetShown(tournament->gameObject(), LeaderboardManager::Instance().HasTournamentBoard());
  }
}

void SideButtonUI::SetupOverlay() {
  if (auto* overlay = overlayButtonGroup.Get()) {
    SetShown(overlay->gameObject(), false);
    BindOnlyClick(overlay, [this] { TryCloseButtonGroupPanel(); });
  }
}

void SideButtonUI::SetButtonGroups() {
  SetupOverlay();
  for (std::size_t index = 0; index < buttonGroups.size(); ++index) {
    ButtonGroupMatch& group = buttonGroups[index];
    std::vector<NotiCategory> categories;
    bool anyShown = false;
    for (const auto& badge : group.sideButtonNotiPoints) {
      if (!badge) continue;
      lv::engine::Transform* parent = badge->transform()->parent();
      // The badge's parent stands for the side button. activeSelf reads the button's own switch
      // and not its ancestors', so a button inside a closed group panel still counts as shown;
      // testing the whole hierarchy would hide the group button whenever its panel is closed.
      if (parent == nullptr || !parent->gameObject()->activeSelf()) continue;
      anyShown = true;
      categories.insert(categories.end(), badge->categories.begin(), badge->categories.end());
    }
    if (NotiPoint* badge = group.notiPoint.Get()) {
      // The group's badge takes over the categories of its shown buttons only. With three buttons
      // of which one is hidden, two contribute; with none shown the list is empty and the badge
      // goes dark. A category may appear twice, which does not change the result.
      badge->categories = categories;
      const bool lit = std::any_of(categories.begin(), categories.end(),
                                   [](NotiCategory category) { return NotiPoint::HasNotification(category); });
      badge->SetNotiStatus(lit);
    }
    lv::engine::ui::Button* button = group.button.Get();
    if (button == nullptr) continue;
    SetShown(button->gameObject(), anyShown);
    if (anyShown) {
      const int i = static_cast<int>(index);
      // Bound again on every refresh, so the new handler has to replace the old one: two handlers
      // would open and close the panel in a single tap. The index is captured by value because the
      // loop moves on.
      BindOnlyClick(button, [this, i] { ToggleGroupPanel(i); });
    }
  }
}

void SideButtonUI::ToggleGroupPanel(int index) {
  if (index < 0 || index >= static_cast<int>(buttonGroups.size())) return;
  lv::engine::GameObject* panel = buttonGroups[static_cast<std::size_t>(index)].groupPanel.Get();
  if (panel == nullptr) return;
  // Read before the panel is switched, since the overlay and the other panels follow the new
  // state.
  const bool open = !panel->activeSelf();
  panel->SetActive(open);
  if (auto* overlay = overlayButtonGroup.Get()) SetShown(overlay->gameObject(), open);
  // Opening panel 1 while panel 0 is open closes panel 0 and keeps the overlay up. When a panel
  // closes, the others need no change.
  if (open) SetActiveAllGroupPanel(false, index);
}

void SideButtonUI::SetActiveAllGroupPanel(bool active, int ignoreIndex) {
  for (std::size_t index = 0; index < buttonGroups.size(); ++index) {
    // An ignoreIndex that matches no group, such as the -1 from TryCloseButtonGroupPanel, applies
    // the state to every panel.
    if (static_cast<int>(index) == ignoreIndex) continue;
    SetShown(buttonGroups[index].groupPanel.Get(), active);
  }
}

void SideButtonUI::TryCloseButtonGroupPanel() {
  SetActiveAllGroupPanel(false, -1);
  if (auto* overlay = overlayButtonGroup.Get()) SetShown(overlay->gameObject(), false);
}

// Changes only whether the group buttons react; their visibility, an open panel and the overlay
// stay as they are.
void SideButtonUI::SetInteractableButtonGroups(bool isInteractable) {
  for (ButtonGroupMatch& group : buttonGroups) {
    if (auto* button = group.button.Get()) button->SetInteractable(isInteractable);
  }
}

}  // namespace Lumaville
