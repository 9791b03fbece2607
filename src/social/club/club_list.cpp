/*
 * Shows clubs page by page in a looping scroll view, with the details of the selected one and the
 * actions to join, withdraw a request or visit. Init resets the state and starts FirstPage;
 * scrolling to the end leads through LoadMoreList to further pages, and both paths load through
 * LoadAndStoreClubNode. Pages are kept by cursor in cursorClubNodeDict and joined in
 * allClubNodeList. Row widgets are rebound to data, so the selection lives in the list as
 * currentShowClubId and rows ask for it through callbacks. isLoadingList admits one load at a
 * time, and initGeneration_ marks a first page from an earlier Init as outdated.
 */
#include "social/club/club_list.hpp"

#include <chrono>
#include <utility>

#include "base/format.hpp"
#include "content/sprite_loader.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "social/club/club_manager.hpp"
#include "social/club/club_town.hpp"
#include "ui/items/sub_menu_buttons.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/node_data.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/popups/base_popup.hpp"
#include "world/travel_controller.hpp"

namespace Lumaville::Club {

namespace {

void ListText(const lv::engine::Ref<lv::engine::ui::Text>& label, const std::string& text) {
  if (label) label->SetText(text);
}

void ListShown(lv::engine::Component* widget, bool shown) {
  if (widget) PopupParts::SetVisible(widget, shown);
}

}  // namespace

// ---- ClubListNode

void ClubListNode::OwnWidgets() {
  // The row's texts are its button's.
  PopupParts::OwnWidget(this, clubNameText, "Button/Name");
  PopupParts::OwnWidget(this, clubLevelText, "Button/Level");
  PopupParts::OwnWidget(this, clubLeaderNameText, "Button/Leader");
  PopupParts::OwnWidget(this, clubMemberText, "Button/Members");
  PopupParts::OwnWidget(this, clubRepText, "Button/Rep");
  PopupParts::OwnWidget(this, clubTotalRepText, "Button/TotalRep");
  PopupParts::OwnWidget(this, button, "Button");
  // A marker outside this row, such as one belonging to the object the row was cloned from, is
  // replaced by the row's own child. Otherwise selecting one row could light up the marker of
  // another. Without such a child it becomes null, and later uses test for that.
  if (selectedObject && !selectedObject->transform()->IsChildOf(transform())) {
    lv::engine::Transform* marker = transform()->Find("Selected");
    selectedObject = marker ? marker->gameObject() : nullptr;
  }
}

// Binds the row to one club and may run many times on the same widget. The metadata and callback
// are stored first, because Select, called at the end for the current club, reads both.
void ClubListNode::InitInfiniteScrollView(const ClubListNodeData& data) {
  OwnWidgets();
  clubMetadata = data.clubMetadata;
  onSelectClub = data.onSelect;
  id_ = clubMetadata ? clubMetadata->Id() : std::string();
  if (clubMetadata) {
    ListText(clubNameText, clubMetadata->Name());
    ListText(clubLevelText, std::to_string(clubMetadata->clubLevel));
    ListText(clubLeaderNameText, clubMetadata->creatorName);
    auto meta = std::const_pointer_cast<ClubMetadata>(clubMetadata);
    ListText(clubMemberText, lv::Format("{0}/{1}", clubMetadata->memberCount, meta->MemberCapacity()));
    ListText(clubRepText, lv::Format("{0:N0}", clubMetadata->point.fame));
    ListText(clubTotalRepText, lv::Format("{0:N0}", clubMetadata->point.fameTotal));
  }
  if (button) {
    // Earlier bindings left a listener here. Without the removal, a row bound three times would
    // run Select three times for one press.
    button->onClick.RemoveAllListeners();
    const lv::engine::Ref<ClubListNode> self(this);
    button->onClick.AddListener([self] {
      if (ClubListNode* node = self.Get()) node->Select();
    });
  }
  // The marker is set from the list's selection at each binding, so a reused row does not keep the
  // marker of the club it showed before. Select also calls back into the list, where OnSelect
  // returns early if that club's details are already shown.
  if (data.checkSelect && data.checkSelect(id_)) {
    Select();
  } else if (selectedObject) {
    selectedObject->SetActive(false);
  }
}

void ClubListNode::Select() {
  // The callback comes before the marker: ClubList::OnSelect takes the marker off the previous
  // row, then this row turns its own on.
  if (onSelectClub && clubMetadata) onSelectClub(clubMetadata);
  if (selectedObject) selectedObject->SetActive(true);
}

void ClubListNode::Deselect() {
  if (selectedObject) selectedObject->SetActive(false);
}

bool ClubListNode::IsSelected() const { return selectedObject && selectedObject->activeSelf(); }

// ---- ClubList

void ClubList::Init() {
  // A FirstPage still waiting from an earlier Init compares its saved number with this one and
  // stops, so old results do not fill the reset list.
  ++initGeneration_;
  currentShowClubId.clear();
  currentShowClubMeta.reset();
  isInitShowInfo = false;
  isLoadingList = false;
  if (scrollList) scrollList->SetVerticalNormalizedPosition(0);
  cursorClubNodeDict.clear();
  allClubNodeList.clear();
  // A new loader is created at the next load, so the list starts again from the first cursor.
  clubListLoader.reset();
  // Layout and listeners are set up once. Repeating this at each opening would stack button
  // listeners and send several join requests for one press.
  if (firstInit_) {
    firstInit_ = false;
    bottomPos = 1;
    if (scrollList) {
      if (lv::engine::RectTransform* content = scrollList->content()) {
        if (auto* grid = content->gameObject()->GetComponent<lv::engine::ui::GridLayoutGroup>()) {
          // A cell takes the content's width less the padding: 600 wide with a padding of 20 would
          // give 580.
          grid->SetCellSize({content->rect().width - WidthPaddingSize, GridHeight});
        }
      }
    }
    const lv::core::LifetimePtr<ClubList> self = AliveSelf(this);
    if (visitButton) visitButton->onClick.AddListener([self] {
      if (ClubList* list = self.Get()) list->VisitClub();
    });
    if (joinButton) joinButton->onClick.AddListener([self] {
      if (ClubList* list = self.Get()) list->JoinClubById();
    });
    if (cancelButton) cancelButton->onClick.AddListener([self] {
      if (ClubList* list = self.Get()) list->CancelJoin();
    });
    if (scrollList) {
      scrollList->onValueChanged.RemoveAllListeners();
      scrollList->onValueChanged.AddListener([self](lv::engine::Vector2 position) {
        if (ClubList* list = self.Get()) list->LoadMoreList(position.y);
      });
    }
    startInfiniteLoop.SetLoopScrollRect(scrollList.Get());
  }
  FirstPage(AliveSelf(this)).Forget();
}

void ClubList::Dispose() { startInfiniteLoop.ClearCells(); }

// Works through the lifetime pointer and resolves it again after the wait, since the list may be
// destroyed or initialised anew while the page loads.
lv::engine::Task<void> ClubList::FirstPage(lv::core::LifetimePtr<ClubList> self) {
  ClubList* list = self.Get();
  if (list == nullptr) co_return;
  const std::uint64_t generation = list->initGeneration_;
  const bool hasClubs = co_await list->LoadAndStoreClubNode(false);
  list = self.Get();
  if (list == nullptr || generation != list->initGeneration_) co_return;
  if (hasClubs) {
    if (list->visitButton && !list->visitButton->gameObject()->activeSelf()) {
      ListShown(list->clubProfileImage.Get(), true);
      ListShown(list->visitButton.Get(), true);
    }
    // The first page is stored under the empty cursor, the same key that LoadAndStoreClubNode
    // treats as the first page.
    const auto first = list->cursorClubNodeDict.find(std::string());
    if (first != list->cursorClubNodeDict.end() && list->clubListNodeTemplate) {
      list->startInfiniteLoop.Init(first->second, list->clubListNodeTemplate.Get());
    }
    // A shown first club's details, even when its row is out of view.
    if (list->currentShowClubMeta && !list->isInitShowInfo) list->OnSelect(list->currentShowClubMeta);
    list->IsInit = true;
    list->isLoadingList = false;
  } else {
    ListShown(list->joinButton.Get(), false);
    ListShown(list->visitButton.Get(), false);
    ListShown(list->clubProfileImage.Get(), false);
    list->startInfiniteLoop.ClearCells();
  }
}

std::vector<ClubListNodeData> ClubList::MakeRows(const std::vector<ClubMetadata>& clubs, bool firstPage) {
  std::vector<ClubListNodeData> rows;
  const lv::core::LifetimePtr<ClubList> self = AliveSelf(this);
  for (const ClubMetadata& club : clubs) {
    ClubListNodeData row;
    // The metadata is copied once into a shared const object, which the row, the selection and the
    // details then share. It stays valid after the page vector is gone.
    row.clubMetadata = std::make_shared<const ClubMetadata>(club);
    row.checkSelect = [self](const std::string& id) {
      ClubList* list = self.Get();
      return list != nullptr && list->CheckSelect(id);
    };
    row.onSelect = [self](std::shared_ptr<const ClubMetadata> meta) {
      if (ClubList* list = self.Get()) list->OnSelect(std::move(meta));
    };
    rows.push_back(std::move(row));
  }
  // The first club becomes the selection before any row is bound to this data, so its checkSelect
  // can match at binding time. isInitShowInfo is still false then, which lets OnSelect fill in the
  // details for it.
  if (firstPage && !rows.empty()) {
    currentShowClubMeta = rows.front().clubMetadata;
    currentShowClubId = currentShowClubMeta->Id();
  }
  return rows;
}

// Loads the page at the loader's next cursor unless its rows are already stored. Returns true when
// that page has rows; false can mean an empty or failed page, a load already running or a
// destroyed list. updateList is for later pages and redraws the scroll view, while FirstPage
// passes false and starts the view itself.
lv::engine::Task<bool> ClubList::LoadAndStoreClubNode(bool updateList) {
  if (isLoadingList) co_return false;
  if (!clubListLoader) {
    clubListLoader = std::make_unique<Loader>([](std::string cursor) -> lv::engine::Task<Loader::Response> {
      // The cursor is passed as a parameter so that it lives in the coroutine's frame and not in
      // the lambda.
      return [](std::string from) -> lv::engine::Task<Loader::Response> {
        std::pair<std::vector<ClubMetadata>, std::string> page = co_await ClubManager::GetClubList(from);
        std::optional<std::string> next;
        // An empty cursor, or one equal to the cursor just asked for, ends the list. Asking from
        // "a" and getting "a" back would otherwise load the same page without end.
        if (!page.second.empty() && page.second != from) next = page.second;
        co_return Loader::Response(std::move(page.first), std::move(next));
      }(std::move(cursor));
    });
  }
  const lv::core::LifetimeToken alive = AliveToken();
  // Read and copied before the fetch, because the loader's next cursor can move on during it. The
  // same key is needed below to store the page and look it up.
  const std::string cursor = clubListLoader->Next();
  const auto known = cursorClubNodeDict.find(cursor);
  bool fetched = false;
  // An entry without rows is a placeholder, not a loaded page, so it is fetched too.
  if (known == cursorClubNodeDict.end() || known->second.empty()) {
    isLoadingList = true;
    ClubTown::Overlays().ShowClearOverlay();
    std::vector<ClubMetadata> clubs;
    std::exception_ptr failure;
    try {
      clubs = co_await clubListLoader->GetOnlyNext(true);
    } catch (...) {
      // A failure is kept and handled below as a page without rows. The flag and the overlay are
      // then reset on the usual path, and the empty entry does not count as loaded.
      failure = std::current_exception();
    }
    // The overlay is not the list's own, so it must be hidden even when the list is gone; no
    // member may be touched here.
    if (!alive) {
      ClubTown::Overlays().HideClearOverlay();
      co_return false;
    }
    if (failure) lv::engine::Debug::LogWarning("A page of the club list did not load");
    fetched = true;
    std::vector<ClubListNodeData> rows = MakeRows(clubs, cursor.empty());
    cursorClubNodeDict[cursor] = rows;
    allClubNodeList.insert(allClubNodeList.end(), rows.begin(), rows.end());
    const std::string next = clubListLoader->Next();
    // Adds a placeholder for the page to come. An entry that already exists is left alone, so
    // loaded rows are not replaced by an empty vector.
    if (!next.empty() && !cursorClubNodeDict.contains(next)) cursorClubNodeDict.emplace(next, std::vector<ClubListNodeData>());
    if (updateList && !rows.empty()) {
      // The view gets the joined list, not just the new page: with two pages of 20 it receives 40
      // rows. isLoadingList stays true through the delay, so scroll events in that time start no
      // further load.
      startInfiniteLoop.RefreshData(allClubNodeList, true);
      co_await lv::engine::Delay(std::chrono::milliseconds(PageDelayMs), true);
      if (!alive) {
        ClubTown::Overlays().HideClearOverlay();
        co_return false;
      }
    }
  }
  (void)fetched;
  isLoadingList = false;
  ClubTown::Overlays().HideClearOverlay();
  const auto page = cursorClubNodeDict.find(cursor);
  co_return page != cursorClubNodeDict.end() && !page->second.empty();
}

void ClubList::LoadMoreList(float position) {
  if (isLoadingList || !scrollList) return;
  const lv::engine::Vector2 velocity = scrollList->velocity();
  // Ignores position changes while the view is practically still, such as those set by code. The
  // squared speed is compared, so 1e-10 stands for a speed of 0.00001.
  if (velocity.x * velocity.x + velocity.y * velocity.y < 1e-10f) return;
  // bottomPos is set to 1 in Init, so a position of 0.98 returns and 1 or more goes on to load.
  if (position < bottomPos) return;
  if (clubListLoader && clubListLoader->IsFinishLoadAll()) return;
  // The last page reached: the loader's next cursor names a page already listed.
  if (clubListLoader) {
    const auto next = cursorClubNodeDict.find(clubListLoader->Next());
    if (next != cursorClubNodeDict.end() && !next->second.empty()) return;
  }
  LoadMore(AliveSelf(this)).Forget();
}

lv::engine::Task<void> ClubList::LoadMore(lv::core::LifetimePtr<ClubList> self) {
  if (ClubList* list = self.Get()) co_await list->LoadAndStoreClubNode(true);
}

// Collects the active row widgets under the container, or under the scroll content when no
// container is bound. These are the rows that exist now, not all loaded clubs.
std::vector<ClubListNode*> ClubList::Rows() const {
  std::vector<ClubListNode*> rows;
  lv::engine::Transform* parent = clubListContainer.Get();
  if (parent == nullptr && scrollList) parent = scrollList->content();
  if (parent == nullptr) return rows;
  for (int i = 0; i < parent->childCount(); ++i) {
    lv::engine::GameObject* child = parent->GetChild(i)->gameObject();
    if (!child->activeSelf()) continue;
    if (auto* node = child->GetComponent<ClubListNode>()) rows.push_back(node);
  }
  return rows;
}

void ClubList::OnSelect(std::shared_ptr<const ClubMetadata> club) {
  if (!club) return;
  const std::string id = club->Id();
  // A repeated choice of the shown club does nothing. The flag lets the first one through, because
  // MakeRows has already set currentShowClubId to that club.
  if (id == currentShowClubId && isInitShowInfo) return;
  isInitShowInfo = true;
  // Must run before ShowClubInfo, which overwrites currentShowClubId; the loop still needs the old
  // id to find the row to deselect.
  for (ClubListNode* row : Rows()) {
    if (row->Id() == currentShowClubId && row->Id() != id) row->Deselect();
  }
  ShowClubInfo(std::move(club), id);
}

void ClubList::ShowClubInfo(std::shared_ptr<const ClubMetadata> club, const std::string& clubId) {
  currentShowClubMeta = club;
  currentShowClubId = clubId;
  if (clubProfileImage) {
    const std::string image = club->ProfileImage();
    clubProfileImage->SetSprite(LoadedSpriteName([image] { return SpriteLoader::LoadItemIcon(image); }, "A club's picture"));
  }
  // MemberCapacity is called through a non-const pointer, hence the cast. It shares the same
  // object and makes no copy.
  auto meta = std::const_pointer_cast<ClubMetadata>(club);
  ListText(clubNameText, club->Name());
  ListText(clubLevelText, LocalizationSystem::GetTextFormat("club_info_level", club->clubLevel));
  ListText(clubLeaderNameText, club->creatorName);
  ListText(clubMembersText, lv::Format("{0}/{1}", club->memberCount, meta->MemberCapacity()));
  ListText(clubDecorText, lv::Format("{0:N0}", club->point.decorate));
  ListText(clubRepText, lv::Format("{0:N0}", club->point.fameTotal));
  ListText(clubDonateText, lv::Format("{0:N0}", club->point.donate));
  ListText(clubIntroText, club->Notice());
  SetJoinButton();
}

// A player with a club sees none of the join controls. Otherwise exactly one of the two buttons is
// shown: cancel while a request to the displayed club is pending, join in other cases.
void ClubList::SetJoinButton() {
  ClubData<ClubInfo>& club = manager->PlayerClub();
  if (club.HasClub()) {
    ListShown(joinButton.Get(), false);
    ListShown(cancelButton.Get(), false);
    ListShown(joinCancelButtonText.Get(), false);
    return;
  }
  ListShown(joinCancelButtonText.Get(), true);
  const bool pending = club.GetMemberStateByClubId(currentShowClubId) == ClubMemberState::JoinRequest;
  ListText(joinCancelButtonText, LocalizationSystem::GetText(pending ? "cancelJoin" : "join"));
  ListShown(cancelButton.Get(), pending);
  ListShown(joinButton.Get(), !pending);
}

void ClubList::JoinClubById() {
  if (!ClubManager::CheckPlayerCanRequestJoinClub(true)) return;
  // The id is passed by value, so choosing another club while the request runs does not redirect
  // it.
  Join(AliveSelf(this), currentShowClubId).Forget();
}

void ClubList::CancelJoin() { Withdraw(AliveSelf(this), currentShowClubId).Forget(); }

void ClubList::VisitClub() { Visit(AliveSelf(this), currentShowClubId, currentShowClubMeta).Forget(); }

lv::engine::Task<void> ClubList::Join(lv::core::LifetimePtr<ClubList> self, std::string clubId) {
  std::function<lv::engine::Task<bool>()> request = [clubId] { return ClubManager::RequestJoinClub(clubId); };
  const bool joined = co_await ClubManager::ExecuteWithAlphaOverlay(std::move(request));
  // SetJoinButton reads the current selection, so the buttons match the club displayed now, even
  // if it is not the one just requested.
  if (ClubList* list = self.Get(); list != nullptr && joined) list->SetJoinButton();
}

lv::engine::Task<void> ClubList::Withdraw(lv::core::LifetimePtr<ClubList> self, std::string clubId) {
  // The manager is taken before the waits, so the refresh below can run after the list is
  // destroyed. self must be alive when this line runs.
  ClubManager& clubs = *self.Get()->manager;
  std::function<lv::engine::Task<bool>()> request = [clubId] { return ClubManager::CancelJoinClub(clubId); };
  const bool withdrawn = co_await ClubManager::ExecuteWithAlphaOverlay(std::move(request));
  if (!withdrawn) co_return;
  // The player's club data is refreshed before SetJoinButton, which reads the member state from
  // it.
  co_await clubs.PlayerClub().InitSelf(false, false);
  if (ClubList* list = self.Get()) list->SetJoinButton();
}

lv::engine::Task<void> ClubList::Visit(lv::core::LifetimePtr<ClubList> self, std::string clubId,
                                       std::shared_ptr<const ClubMetadata> meta) {
  (void)self;
  // There is no selection until a first page with clubs has been stored, and then there is nowhere
  // to travel.
  if (clubId.empty()) co_return;
  const bool travelled = co_await TravelController::GoToMyClub(clubId, 1, meta);
  if (!travelled) co_return;
  SceneNavigator* navigator = SceneNavigator::GetExitInstance();
  if (navigator == nullptr) co_return;
  navigator->Back();
  // The first step back leaves the current screen. If that uncovers the travel screen, it is
  // closed as well; the stack is tested first because there may be no current node left.
  if (!navigator->IsStackEmpty() && navigator->GetCurrentNode().node == Node::Travel) navigator->Back();
}

}  // namespace Lumaville::Club
