/*
 * The tab owns the selection and the loaded pages, while a row knows only what its
 * ClubListNodeData gives it: a shared club record and two callbacks, so it needs no pointer back
 * to the tab. A choice reaches the tab as a club record through OnSelect, and CheckSelect answers
 * from currentShowClubId which club is the chosen one. The tab's asynchronous work runs in private
 * static coroutines that receive the tab as a LifetimePtr.
 */
#pragma once
// ClubList: the club-list tab of the club panel: every club of the server, 40 a page as the list
// is scrolled to its end, the selected club's details beside the list, a join request to it or
// its withdrawal, and the travel to its club house. ClubListNode is the list's row,
// ClubListNodeData what a row is bound to. Main thread.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/lifetime.hpp"
#include "core/request_cursor_loader.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "player/club_records.hpp"
#include "ui/items/base_show_item.hpp"
#include "ui/lists/start_infinite_loop.hpp"

namespace Lumaville {
class ClubManager;
}  // namespace Lumaville

namespace Lumaville::Club {

// Copies share one immutable club record, but each copy carries its own callbacks with their
// captures, so whatever those capture has to outlive every copy, including those in the page table
// and in rows.
struct ClubListNodeData {
  std::shared_ptr<const ClubMetadata> clubMetadata;
  // Calling an empty std::function throws std::bad_function_call, so both callbacks must be set
  // before anything invokes them.
  std::function<bool(const std::string&)> checkSelect;
  std::function<void(std::shared_ptr<const ClubMetadata>)> onSelect;
};

class ClubListNode : public lv::engine::Cloneable<ClubListNode>, public IInfiniteScrollCell<ClubListNodeData> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> clubNameText;
  lv::engine::Ref<lv::engine::ui::Text> clubLevelText;
  lv::engine::Ref<lv::engine::ui::Text> clubLeaderNameText;
  lv::engine::Ref<lv::engine::ui::Text> clubMemberText;
  lv::engine::Ref<lv::engine::ui::Text> clubRepText;
  lv::engine::Ref<lv::engine::ui::Text> clubTotalRepText;
  lv::engine::Ref<lv::engine::GameObject> selectedObject;
  lv::engine::Ref<lv::engine::ui::Button> button;
  std::function<void(std::shared_ptr<const ClubMetadata>)> onSelectClub;
  // Sharing ownership keeps the record valid for the row even after the tab clears or replaces the
  // vectors it came from.
  std::shared_ptr<const ClubMetadata> clubMetadata;

  // The reference is to the row's own id_, so a caller that needs the id beyond the row's life or
  // its next change has to copy it.
  const std::string& Id() const { return id_; }
  void InitInfiniteScrollView(const ClubListNodeData& data) override;
  void Select();
  void Deselect();
  bool IsSelected() const;

 private:
  void OwnWidgets();
  std::string id_;
};

class ClubList : public BaseSubModuleUI, public lv::core::WithLifetime {
 public:
  // The clubs' manager, handed when the club scene is built.
  ClubManager* manager = nullptr;
  static constexpr float GridHeight = 120;
  static constexpr float WidthPaddingSize = 20;
  static constexpr int PageDelayMs = 1500;
  using Loader = RequestCursorLoader<ClubMetadata>;

  lv::engine::Ref<lv::engine::ui::LoopScrollRect> scrollList;
  lv::engine::Ref<lv::engine::Transform> clubListContainer;
  lv::engine::Ref<lv::engine::GameObject> clubListNodeTemplate;
  lv::engine::Ref<lv::engine::ui::Image> clubProfileImage;
  lv::engine::Ref<lv::engine::ui::Text> clubNameText, clubLevelText, clubLeaderNameText, clubMembersText, clubDecorText,
      clubRepText, clubDonateText, clubIntroText;
  lv::engine::Ref<lv::engine::ui::Button> joinButton, visitButton, cancelButton;
  lv::engine::Ref<lv::engine::ui::Text> joinCancelButtonText;

  void Init() override;
  void Dispose() override;

  lv::engine::Task<bool> LoadAndStoreClubNode(bool updateList);
  void LoadMoreList(float position);
  // Before a club is shown currentShowClubId is empty, so an empty clubId would compare equal; ask
  // with a real club id.
  bool CheckSelect(const std::string& clubId) const { return clubId == currentShowClubId; }
  void OnSelect(std::shared_ptr<const ClubMetadata> club);
  void ShowClubInfo(std::shared_ptr<const ClubMetadata> club, const std::string& clubId);
  void SetJoinButton();
  void JoinClubById();
  void CancelJoin();
  void VisitClub();

  const std::string& CurrentShowClubId() const { return currentShowClubId; }
  // This is the live vector: adding or clearing rows invalidates iterators and element references,
  // so hold none of them across an await.
  const std::vector<ClubListNodeData>& AllClubNodes() const { return allClubNodeList; }
  // A std::map walks its keys in string order, where "10" comes before "9", so iterating the table
  // does not give the order in which pages were added.
  const std::map<std::string, std::vector<ClubListNodeData>>& PageTable() const { return cursorClubNodeDict; }
  bool IsLoadingList() const { return isLoadingList; }
  // The row views the list shows now.
  std::vector<ClubListNode*> Rows() const;

 private:
  // A static coroutine keeps its LifetimePtr parameter in its own frame, whereas a member
  // coroutine would hold only a bare this across its waits.
  static lv::engine::Task<void> FirstPage(lv::core::LifetimePtr<ClubList> self);
  static lv::engine::Task<void> LoadMore(lv::core::LifetimePtr<ClubList> self);
  // Taking clubId by value gives the frame its own text, so a new selection during the wait does
  // not change which club the request names.
  static lv::engine::Task<void> Join(lv::core::LifetimePtr<ClubList> self, std::string clubId);
  static lv::engine::Task<void> Withdraw(lv::core::LifetimePtr<ClubList> self, std::string clubId);
  static lv::engine::Task<void> Visit(lv::core::LifetimePtr<ClubList> self, std::string clubId,
                                      std::shared_ptr<const ClubMetadata> meta);
  std::vector<ClubListNodeData> MakeRows(const std::vector<ClubMetadata>& clubs, bool firstPage);

  Qv::StartInfiniteLoop startInfiniteLoop;
  std::string currentShowClubId;
  // Goes with currentShowClubId as one selection; change both together, since CheckSelect looks at
  // the id alone.
  std::shared_ptr<const ClubMetadata> currentShowClubMeta;
  bool isInitShowInfo = false;
  // Null until a loader is created, so it has to be set before any paging goes through it.
  std::unique_ptr<Loader> clubListLoader;
  std::map<std::string, std::vector<ClubListNodeData>> cursorClubNodeDict;
  std::vector<ClubListNodeData> allClubNodeList;
  bool isLoadingList = false;
  float bottomPos = 1;
  bool firstInit_ = true;
  std::uint64_t initGeneration_ = 0;
};

}  // namespace Lumaville::Club
