/*
 * Backs the feature interface with one process-wide pointer and a set of do-nothing defaults.
 * Current() reads the pointer on each call and falls back to a shared default object when it is
 * null, so a caller gets a usable reference before an Install and after a reset. The virtual
 * bodies here run for whatever a filler leaves alone: the logged ones go through Skipped, the
 * others return at once.
 */
#include "ui/navigation/navigator_features.hpp"

#include "core/slot_list.hpp"

#include <utility>

#include "engine/debug.hpp"

namespace Lumaville {

namespace {

// Holds a borrowed pointer: nothing here deletes the filler, and null means that the defaults
// answer.
struct NavigatorFeaturesSlot {
  const NavigatorFeatures* installed = nullptr;
};

NavigatorFeaturesSlot& InstalledNavigatorFeatures() {
  static NavigatorFeaturesSlot slot;
  return slot;
}

const NavigatorFeatures& DefaultNavigatorFeatures() {
  static const NavigatorFeatures defaults;
  return defaults;
}

}  // namespace

void NavigatorFeatures::Skipped(std::string_view name) {
  lv::engine::Debug::Log("[SceneNavigator] No feature is registered for " + std::string(name) + "; skipped");
}

// The logged name is not the method's: search the log for OpenUiMainGame here, and for
// ShowCommonItemDetailPopup in the case of ShowItemDetailPopup.
void NavigatorFeatures::OpenMainGameUi() const { Skipped("OpenUiMainGame"); }

void NavigatorFeatures::UpdateAllChatBoxes() const { Skipped("UpdateAllChatBoxes"); }

void NavigatorFeatures::ReleaseAllItemIconSkin() const { Skipped("ReleaseAllItemIconSkin"); }

void NavigatorFeatures::ShowItemDetailPopup(const std::string& /*itemId*/) const {
  Skipped("ShowCommonItemDetailPopup");
}

void NavigatorFeatures::SetMinigameNodeForChat(NavigationNode* /*panel*/, bool /*isOpen*/) const {
  Skipped("SetMinigameNodeForChat");
}

// onFinish is dropped without being called, so a step that waits for it does not go on through
// this default.
void NavigatorFeatures::ShowGuidePanel(lv::engine::GameObject* /*target*/, std::function<void()> /*onFinish*/,
                                       bool /*withArrow*/, bool /*withFocusCircle*/) const {
  Skipped("ShowGuidePanel");
}

void NavigatorFeatures::HideGuidePanel() const { Skipped("HideGuidePanel"); }

void NavigatorFeatures::ResetGuideUi() const { Skipped("ResetGuideUi"); }

void NavigatorFeatures::HideTutorial() const {}

void NavigatorFeatures::CloseChannelSelectPopup() const { Skipped("CloseChannelSelectPopup"); }

bool NavigatorFeatures::MainGameControllerExists() const { return false; }

bool NavigatorFeatures::MainGameInitialized() const { return false; }

bool NavigatorFeatures::IsChatOpen() const { return false; }

bool NavigatorFeatures::GuidePanelShown() const { return false; }

bool NavigatorFeatures::ChannelSelectOpen() const { return false; }

// Takes effect from the next Current(); a reference taken earlier still points to the filler or
// defaults it was given.
void NavigatorFeatures::Install(const NavigatorFeatures* features) { InstalledNavigatorFeatures().installed = features; }

const NavigatorFeatures& NavigatorFeatures::Current() {
  const NavigatorFeatures* installed = InstalledNavigatorFeatures().installed;
  return installed != nullptr ? *installed : DefaultNavigatorFeatures();
}

void NavigatorFeatures::AddSlots(SlotList& list) {
  list.Add("`NavigatorFeatures` (the navigator's calls and questions into the features above it)", "ui",
           "`NavigatorFeatures::Install(&kClientNavigatorFeatures);` (`ClientNavigatorFeatures`, src/app: the HUD's "
           "open, the HUD chat's open state and its chat boxes, the item detail, the channel popup's close and open "
           "state, the avatar's icon skins, the main scene's controller and start-up, the gathering minigames' chat size, "
           "the UI guide popup's show, hide, reset and shown state, the tutorial panel's hide)",
           [] { return InstalledNavigatorFeatures().installed != nullptr; }, [] { Install(nullptr); });
}

}  // namespace Lumaville
