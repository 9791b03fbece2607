/*
 * Runs the popup in which a player picks a popularity icon from four tabs. Initialize collects the
 * entries per tab, loads the entry template and opens the first tab; ShowSelect then builds one
 * node per entry, and OnSelectNode moves the mark and updates currentId. Confirm hands that id to
 * the caller. The work spans several waits, so each coroutine takes a lifetime token and stops
 * once OnDestroy has ended it. The popup and node templates are built in code at the end.
 */
#include "social/profile/popular_selection.hpp"

#include <utility>

#include "base/format.hpp"
#include "content/pin_asset.hpp"
#include "content/sprite_loader.hpp"
#include "core/segment_type.hpp"
#include "data/character_profile_data_container.hpp"
#include "data/game_database.hpp"
#include "data/ring_bell_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui_animation.hpp"
#include "player/club_records.hpp"
#include "player/player_data.hpp"
#include "social/club/club_manager.hpp"
#include "social/profile/profile_town.hpp"
#include "social/profile/profile_ui_parts.hpp"
#include "social/profile/target_profile_data.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/widgets/button_binding.hpp"

namespace Lumaville::Profile {

namespace {

using Task = lv::engine::Task<void>;
using NodeData = PopularSelection::PopularNodeData;

// Turns the fame rewards of one segment into entries, in stored order. With 500 points, a reward
// at 100 is active and one at 1000 is not; on another player's profile none is. A segment without
// rewards gives an empty tab.
std::vector<NodeData> FameEntries(SegmentType segment, float point, bool isSelf) {
  std::vector<NodeData> entries;
  const std::vector<FameReward>* rewards = ProfileTown::Database().RingBellDataContainer().GetFameRewards(segment);
  if (rewards == nullptr) return entries;
  for (const FameReward& reward : *rewards) {
    // The fame names are shown as stored.
    entries.push_back({reward.Name, PopularSelection::PointText(reward.Point), reward.TrophyId,
                       isSelf && point >= static_cast<float>(reward.Point)});
  }
  return entries;
}

// Accepts a missing button and an empty action, so Initialize can bind optional widgets and
// callbacks without testing them.
void BindClick(lv::engine::ui::Button* button, std::function<void()> action) {
  if (button == nullptr) return;
  BindOnlyClick(button, [action = std::move(action)] {
    if (action) action();
  });
}

}  // namespace

// Rounds to whole points and groups the digits: 1500 gives 1,500 Points where the comma is the
// separator. The word is fixed text, not localized.
std::string PopularSelection::PointText(double point) { return lv::Format("{0:N0} Points", point); }

// The order matters: buttons and currentId first, then the data, the template loader, the tab
// listeners and the first tab. isInitialize is set last and releases the scroll that may already
// be waiting.
Task PopularSelection::Initialize(std::string id, std::function<void(std::string)> onSelect, std::function<void()> onCancel) {
  const lv::engine::Ref<PopularSelection> self(this);
  const lv::core::LifetimeToken alive = AliveToken();
  // Once the list is built it is scrolled to its top, after the show animation.
  auto scrollWhenReady = [self, alive] {
    // This coroutine lambda captures nothing and takes its values as parameters, because
    // parameters are kept in the coroutine's frame. Captures would live in the temporary closure,
    // which is gone after the first suspension.
    [](lv::engine::Ref<PopularSelection> selection, lv::core::LifetimeToken live) -> Task {
      const lv::core::LifetimeToken* open = &live;
      PopularSelection* popup = selection.Get();
      // The token is tested before the popup is touched, so the raw pointer is not followed once
      // the popup's lifetime has ended. The pointer to the token stays valid because it refers to
      // this coroutine's own frame.
      co_await lv::engine::WaitUntil([open, popup] { return !*open || popup->isInitialize; });
      if (!live || !selection) co_return;
      if (lv::engine::ui::ScrollRect* list = selection->scrollRect.Get()) list->SetVerticalNormalizedPosition(1);
    }(self, alive)
        .Forget();
  };
  if (lv::engine::UIAnimation* animation = uiAnimatedElement.Get()) {
    // Drops the handler of an earlier opening; otherwise each Initialize would add one more scroll
    // to the same animation.
    animation->onShowComplete.Clear();
    animation->onShowComplete.Add(scrollWhenReady);
    animation->Show();
  } else {
    // Without an animation there is no completion event, so the wait for the list starts directly.
    scrollWhenReady();
  }
  BindClick(confirmButton.Get(), [self, onSelect] {
    // Reads currentId at the moment of the click, so the caller gets the latest choice and not the
    // id the popup was opened with.
    if (PopularSelection* selection = self.Get(); selection != nullptr && onSelect) onSelect(selection->currentId);
  });
  BindClick(closeButton.Get(), onCancel);
  BindClick(cancelButton.Get(), onCancel);
  // Must be set before the first tab is shown, since ShowSelect compares it with each entry to
  // find the one to mark.
  currentId = std::move(id);
  co_await InitDatas();
  // The popup may have been closed during the wait. The members are used again only after this
  // test, here and after the loader.
  if (!alive) co_return;
  std::shared_ptr<Loader> loader = co_await Loader::LoadLocationAsync(PopularNodeKey);
  if (!alive) co_return;
  instantiateAsset = std::move(loader);
  for (const lv::engine::Ref<PopularSubMenuButton>& ref : subMenuButtons) {
    PopularSubMenuButton* tab = ref.Get();
    if (tab == nullptr) continue;
    // The listener keeps a Ref instead of the raw loop pointer, because the tab may be gone when
    // it is tapped.
    const lv::engine::Ref<PopularSubMenuButton> tabRef(tab);
    tab->SetClickListener([self, tabRef](const std::string&) {
      if (!self) return;
      ProfileTown::Overlays().ExecuteWithClearOverlayVoid([self, tabRef]() -> Task {
        if (PopularSelection* selection = self.Get()) return selection->ShowSelect(tabRef.Get());
        // The overlay needs a task in either case, so a vanished popup yields one that is already
        // complete.
        return lv::engine::CompletedTask();
      });
    });
  }
  // The template adds the Player tab first, so that one opens at the start.
  if (!subMenuButtons.empty()) co_await ShowSelect(subMenuButtons.front().Get());
  if (alive) isInitialize = true;
}

// Rebuilds the entries of all four tabs. Player and House are ready before the first wait, Club
// and Marital only after it, so the tabs may be shown only once this has finished.
Task PopularSelection::InitDatas() {
  popularDatas.clear();
  const bool isSelf = TargetProfileData::IsSelf();
  const PlayerProfileInfo& own = PlayerData::Metadata.Profile;
  std::vector<NodeData>& steps = popularDatas[PopularType::Player];
  if (const auto& table = ProfileTown::Database().CharacterProfileDataContainer().PopularDatas()) {
    for (const PopularData& step : *table) {
      // The third field is the entry's icon key, built as icon_ plus the step's id. It also serves
      // as the selection id that is compared with currentId.
      steps.push_back({LocalizationSystem::GetText(step.id, true), PointText(step.point), "icon_" + step.id,
                       isSelf && own.PopularPoint >= step.point});
    }
  }
  popularDatas[PopularType::House] = FameEntries(SegmentType::MyRoom, own.ComplimentPoint, isSelf);
  // The club's and the couple's points are read only where they can activate an entry.
  float clubPoint = 0;
  float maritalPoint = 0;
  if (isSelf) {
    const lv::core::LifetimeToken alive = AliveToken();
    const std::shared_ptr<PlayerClubInfo>& club = PlayerData::ClubInfo();
    // A player without a club, or with an empty club id, causes no request and keeps 0 club
    // points.
    if (club && !club->ClubUid.empty()) {
      std::shared_ptr<BaseClubInfo> info;
      try {
        info = co_await ClubManager::GetClubInfo(club->ClubUid);
      } catch (const std::exception& error) {
        lv::engine::Debug::LogWarning(std::string("The club's points do not read: ") + error.what());
      }
      if (!alive) co_return;
      if (info) clubPoint = info->profile.complimentPoint;
    }
    std::shared_ptr<MarryProfileInfo> marriage;
    try {
      marriage = co_await TargetProfileData::GetMarryInfo();
    } catch (const std::exception& error) {
      lv::engine::Debug::LogWarning(std::string("The marriage's points do not read: ") + error.what());
    }
    // Stands after the try block, so it covers the successful and the failed request alike before
    // the members are written again.
    if (!alive) co_return;
    if (marriage) maritalPoint = marriage->Profile.ComplimentPoint;
  }
  popularDatas[PopularType::Club] = FameEntries(SegmentType::MyClub, clubPoint, isSelf);
  popularDatas[PopularType::Marital] = FameEntries(SegmentType::MaritalHouse, maritalPoint, isSelf);
}

// Switches tabs: moves the tab highlight, removes the old nodes and creates the new ones one after
// another, with a possible wait at each.
Task PopularSelection::ShowSelect(PopularSubMenuButton* button) {
  // A tap on the open tab changes nothing, so its nodes are not rebuilt and the scroll position
  // stays.
  if (button == nullptr || button == currentSelectButton.Get()) co_return;
  if (PopularSubMenuButton* previous = currentSelectButton.Get()) previous->Deselect();
  currentSelectButton = button;
  button->Select();
  ClearNode();
  const lv::core::LifetimeToken alive = AliveToken();
  // A copy, because the loop waits between entries and InitDatas clears the map this list comes
  // from.
  const std::vector<NodeData> records = popularDatas[button->Type];
  // Dispose resets the member and can run during a wait; this shared copy keeps the loader object
  // alive until the loop ends.
  std::shared_ptr<Loader> loader = instantiateAsset;
  // Without a scroll rect the nodes go directly under the popup.
  lv::engine::Transform* content = scrollRect ? static_cast<lv::engine::Transform*>(scrollRect->content()) : transform();
  for (const NodeData& record : records) {
    if (!loader || !loader->IsValid()) break;
    PopularNode* node = co_await loader->InstantiateAsync(content);
    if (!alive) co_return;
    // One entry that could not be created is left out and the rest still follow.
    if (node == nullptr) continue;
    nodes_.emplace_back(node);
    const lv::engine::Ref<PopularSelection> self(this);
    node->Initialize(record, [self](PopularNode* tapped) {
      if (PopularSelection* selection = self.Get()) selection->OnSelectNode(tapped);
    });
    // Switching tabs does not change currentId, so an entry chosen earlier is marked again when
    // its tab is reopened. ClearNode has emptied currentSelectNode, so the call is not taken for a
    // repeated tap.
    if (currentId == record.iconKey) OnSelectNode(node);
  }
  if (lv::engine::ui::ScrollRect* list = scrollRect.Get()) list->SetVerticalNormalizedPosition(1);
}

// Keeps at most one node marked. An inactive entry can be selected and changes currentId as well,
// but it disables the confirm button, so it cannot be handed on.
void PopularSelection::OnSelectNode(PopularNode* node) {
  if (node == nullptr || node == currentSelectNode.Get()) return;
  if (PopularNode* previous = currentSelectNode.Get()) previous->SetSelectGraphic(false);
  currentSelectNode = node;
  node->SetSelectGraphic(true);
  currentId = node->PopularNodeData.iconKey;
  if (lv::engine::ui::Button* confirm = confirmButton.Get()) confirm->SetInteractable(node->PopularNodeData.isActive);
}

// The references are dropped before the loader releases the instances, so neither nodes_ nor
// currentSelectNode refers to a released node.
void PopularSelection::ClearNode() {
  nodes_.clear();
  currentSelectNode = nullptr;
  if (instantiateAsset) instantiateAsset->ReleaseInstances();
}

// Same order as ClearNode, but the loader itself goes too. Resetting the member makes a second
// call harmless.
void PopularSelection::Dispose() {
  nodes_.clear();
  currentSelectNode = nullptr;
  if (instantiateAsset) instantiateAsset->Dispose();
  instantiateAsset.reset();
}

// Ends the lifetime that the tokens from AliveToken report, which is what makes the suspended
// coroutines above return instead of touching the popup.
void PopularSelection::OnDestroy() { EndLifetime(); }

void PopularNode::Initialize(PopularSelection::PopularNodeData data, std::function<void(PopularNode*)> onSelect) {
  // The record is moved into the member first; from here on the member is read, as the parameter
  // is empty or unspecified.
  PopularNodeData = std::move(data);
  const lv::engine::Ref<PopularNode> self(this);
  SetListener([self, onSelect = std::move(onSelect)] {
    if (PopularNode* node = self.Get(); node != nullptr && onSelect) onSelect(node);
  });
  SetValue(PopularNodeData.nameText);
  if (lv::engine::ui::Text* points = pointText.Get()) points->SetText(PopularNodeData.pointText);
  const SpriteLoader::Sprite sprite = SpriteLoader::LoadSpritesFromAtlasGroup(
      SpriteAtlasGroup::Profile, PopularNodeData.iconKey, SpriteLoader::LoadSpriteType::Panel);
  // A missing sprite passes an empty name, so a node used before does not keep its former icon
  // name.
  SetIcon(sprite ? sprite->name() : std::string());
}

// ---- templates

namespace {

lv::engine::GameObject* BuildNodeTemplate() {
  auto* root = CreateUiPart("PopularNode", nullptr, 700, 120);
  auto* node = root->AddComponent<PopularNode>();
  node->Button = root->AddComponent<lv::engine::ui::Button>();
  node->iconImage = CreateUiPart("Icon", root->transform(), 100, 100)->AddComponent<lv::engine::ui::Image>();
  node->valueText = CreateUiPart("Name", root->transform(), 400, 40)->AddComponent<lv::engine::ui::Text>();
  node->pointText = CreateUiPart("Points", root->transform(), 200, 40)->AddComponent<lv::engine::ui::Text>();
  auto* mark = CreateUiPart("Selected", root->transform(), 700, 120);
  mark->AddComponent<lv::engine::ui::Image>();
  // The mark starts hidden and appears only when OnSelectNode selects the entry.
  mark->SetActive(false);
  node->selectGraphic = mark;
  return root;
}

lv::engine::ui::Button* MakeButton(const char* name, lv::engine::Transform* parent) {
  return CreateUiPart(name, parent, 160, 60)->AddComponent<lv::engine::ui::Button>();
}

lv::engine::GameObject* BuildPopupTemplate() {
  using Type = PopularSubMenuButton::PopularType;
  auto* root = CreateUiPart("PopularSelection", nullptr, 900, 900);
  auto* popup = root->AddComponent<PopularSelection>();
  popup->closeButton = MakeButton("Close", root->transform());
  popup->confirmButton = MakeButton("Confirm", root->transform());
  popup->cancelButton = MakeButton("Cancel", root->transform());
  auto* tabs = CreateUiPart("Tabs", root->transform(), 800, 80);
  tabs->AddComponent<lv::engine::ui::HorizontalLayoutGroup>();
  // The player's own steps come first.
  const std::pair<Type, const char*> kinds[] = {
      {Type::Player, "Player"}, {Type::House, "House"}, {Type::Club, "Club"}, {Type::Marital, "Marital"}};
  // The order of this table is the order of the tabs on screen and in subMenuButtons, so its first
  // row also decides which tab opens first.
  for (const auto& [type, name] : kinds) {
    auto* tab = CreateUiPart(name, tabs->transform(), 180, 80);
    auto* button = tab->AddComponent<PopularSubMenuButton>();
    button->button = tab->AddComponent<lv::engine::ui::Button>();
    button->buttonImg = tab->AddComponent<lv::engine::ui::Image>();
    button->Type = type;
    popup->subMenuButtons.emplace_back(button);
  }
  auto* view = CreateUiPart("List", root->transform(), 800, 680);
  auto* list = view->AddComponent<lv::engine::ui::ScrollRect>();
  auto* content = CreateUiPart("Content", view->transform(), 800, 680);
  content->AddComponent<lv::engine::ui::VerticalLayoutGroup>();
  // ShowSelect puts the nodes under this content object, where the vertical layout group arranges
  // them.
  list->SetContent(content->GetComponent<lv::engine::RectTransform>());
  list->SetHorizontal(false);
  popup->scrollRect = list;
  return root;
}

}  // namespace

// Hands over the builder functions and not finished objects. PopularNodeKey is the same key that
// Initialize loads the entries with, so both places must keep using it.
void PopularSelection::RegisterTemplates() {
  lv::engine::PrefabRegistry::Register("Profile_PopularSelection", &BuildPopupTemplate);
  lv::engine::PrefabRegistry::Register(PopularNodeKey, &BuildNodeTemplate);
}

}  // namespace Lumaville::Profile
