/*
 * Builds login-reward and play-time boards for event pages and carries their claims to the server.
 * The registered factories make a page with a fixed number of cells; on each show InitializePanel
 * gives the board its category and claim callback, loads its entries and displays them. A claim
 * goes from the board through the callback made by ClaimOf into RequestEventBoardClaim, which
 * updates the player's data, shows the reward and then calls the board's onSuccess to recompute.
 * The page is held there by Ref, because the answer may arrive after it has closed.
 */
#include "event/pages/login_reward_sub_event.hpp"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "base/exception_text.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "data/game_database.hpp"
#include "data/reward_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/graphic.hpp"
#include "event/event_town.hpp"
#include "event/framework/event_page_templates.hpp"
#include "event/login/reward_manager.hpp"
#include "net/network_api.hpp"
#include "net/realtime/network_service.hpp"
#include "player/game_data.hpp"
#include "player/player_data.hpp"
#include "player/reward_display.hpp"
#include "player/reward_set_data.hpp"
#include "protocol/login_reward_records.hpp"
#include "ui/items/reward_item_views.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville::Event {

namespace login_pages {

std::vector<std::any> MintAndMoon() { return {std::any(CurrencyType::currency01), std::any(CurrencyType::currency02)}; }

// Lays one reward cell out as a tile: its button, frames and covers over the whole cell, the icon
// (or its loading picture) in the middle, the name above it, the day and amount below and the
// badge in the upper right corner. Only the button takes taps. The parts that share a place stand
// a hundredth of a unit apart: the menu's later arrangement takes parts in one exact place for
// stacked copies of a template and flows them again.
void LayOutCell(RewardLoginItem* cell, lv::engine::Vector2 size) {
  using lv::engine::RectTransform;
  using lv::engine::Vector2;
  auto* rect = dynamic_cast<RectTransform*>(cell->transform());
  if (rect == nullptr) return;
  // For a cell of 100 by 120 the icon is 55 on a side and each text band is 24 high.
  const float icon = std::min(size.x, size.y) * 0.55f;
  const float band = size.y * 0.2f;
  float apart = 0;
  // Each call moves one step further, 0.01, then 0.02, and so on. Icon, loading picture and covers
  // share the counter, so no two of them get the same offset.
  const auto nudge = [&apart] { return apart += 0.01f; };
  for (lv::engine::Transform* child : rect->children()) {
    auto* part = dynamic_cast<RectTransform*>(child);
    if (part == nullptr) continue;
    const std::string& name = part->gameObject()->name();
    if (name == "Icon" || name == "Loading") {
      setting_page::Place(part, {0.5f, 0.5f}, {0, 2 + nudge()}, {icon, icon});
    } else if (name == "Name") {
      setting_page::Place(part, {0.5f, 1}, {0, -2}, {size.x - 8, band});
    } else if (name == "Amount") {
      setting_page::Place(part, {0.5f, 0}, {0, 2}, {size.x - 8, band});
    } else if (name == "DayNumber") {
      setting_page::Place(part, {0, 0}, {4, 2}, {size.x / 3, band});
    } else if (name == "Noti") {
      setting_page::Place(part, {1, 1}, {-2, -2}, {band, band});
    } else {
      // Button, frames and covers end up here, as does a part with a name not listed above: it is
      // stretched over the whole cell.
      setting_page::Place(part, {0.5f, 0.5f}, {0, nudge()}, size);
    }
    // The button keeps its raycast target; the graphics lying over it lose theirs, so a tap passes
    // through them to the button.
    if (name == "Button") continue;
    if (auto* graphic = part->gameObject()->GetComponent<lv::engine::ui::Graphic>()) graphic->SetRaycastTarget(false);
  }
}

}  // namespace login_pages

BoardGrid BoardGrid::For(int cells) {
  BoardGrid grid;
  // At least one cell is assumed, which keeps columns at 1 or more and the division below valid
  // even for 0 cells.
  const int count = std::max(1, cells);
  grid.columns = std::min(count, kMostColumns);
  // Rounds up so that a part-filled row counts: 30 cells in 7 columns give (30 + 6) / 7 = 5 rows.
  grid.rows = (count + grid.columns - 1) / grid.columns;
  return grid;
}

// Measured from the holder's top left corner, filling rows left to right; y is negative because
// rows go downwards. With 7 columns, index 9 falls in column 2 of row 1. columns must not be 0.
lv::engine::Vector2 BoardGrid::CellPosition(int index) const {
  const int column = index % columns;
  const int row = index / columns;
  return {static_cast<float>(column) * (kCell.x + kGap), -static_cast<float>(row) * (kCell.y + kGap)};
}

// n cells have n - 1 gaps between them, so a single column or row adds none.
lv::engine::Vector2 BoardGrid::Size() const {
  return {static_cast<float>(columns) * kCell.x + static_cast<float>(columns - 1) * kGap,
          static_cast<float>(rows) * kCell.y + static_cast<float>(rows - 1) * kGap};
}

void LayOutBoard(lv::engine::GameObject* panel, lv::engine::GameObject* holder, const std::vector<lv::engine::Ref<RewardLoginItem>>& cells,
                 const BoardGrid& grid) {
  using lv::engine::RectTransform;
  // The panel is the grid plus the header strip, and the holder is placed below that strip at
  // exactly the grid's size, so cell positions can start from its corner.
  const lv::engine::Vector2 size = grid.Size();
  if (auto* board = dynamic_cast<RectTransform*>(panel->transform())) {
    board->SetSizeDelta({size.x, size.y + BoardGrid::kHeader});
  }
  if (auto* rect = dynamic_cast<RectTransform*>(holder->transform())) {
    setting_page::Place(rect, {0.5f, 1}, {0, -BoardGrid::kHeader}, size);
  }
  for (std::size_t i = 0; i < cells.size(); ++i) {
    RewardLoginItem* cell = cells[i].Get();
    // A destroyed cell leaves its slot empty; the later ones keep their own index and don't move
    // up.
    if (cell == nullptr) continue;
    if (auto* rect = dynamic_cast<RectTransform*>(cell->transform())) {
      setting_page::Place(rect, {0, 1}, grid.CellPosition(static_cast<int>(i)), BoardGrid::kCell);
    }
    login_pages::LayOutCell(cell, BoardGrid::kCell);
  }
}

namespace login_pages {

template <class Board>
void PointBoard(Board& board, SectionEventType section, CommonLoginRewardSubPanel::RequestClaimCallback claim) {
  // The order matters: the category says which entries to load, InitializeData loads them, and
  // Display draws from the result, so it comes last.
  board.SetCategoryEventId(EventLoginRewardPanel::GetCategoryFromEventId(section));
  board.SetRequestClaimRpc(std::move(claim));
  board.InitializeData();
  board.Display(0);
}

template <class Page>
CommonLoginRewardSubPanel::RequestClaimCallback ClaimOf(Page* page) {
  // The callback is stored in the board and its claim may finish after the page is gone, so it
  // captures a Ref and not the page pointer.
  const lv::engine::Ref<BaseSectionEvent> self(page);
  return [self](eNetworkApi rpc, ClaimPayload payload, CommonLoginRewardSubPanel::OnClaimSuccess onSuccess) {
    return RequestEventBoardClaim(self, rpc, std::move(payload), std::move(onSuccess));
  };
}

// The returned board is a plain object owned by the page, while its panel and cells are scene
// objects under parent. The number of cells is fixed here, whatever number of rewards the event
// later has.
template <class Board>
std::unique_ptr<Board> MakeBoard(lv::engine::Transform* parent, int cells) {
  auto board = std::make_unique<Board>();
  lv::engine::GameObject* panel = EventPageTemplates::MakeObject("Board", parent);
  board->panel = panel;
  board->subtitleLabel = setting_page::MakeText("Subtitle", panel->transform());
  board->timeText = setting_page::MakeText("TimeLeft", panel->transform());
  const BoardGrid grid = BoardGrid::For(cells);
  lv::engine::GameObject* holder = EventPageTemplates::MakeObject("Cells", panel->transform());
  // Names count from 1: index 0 becomes "Day1".
  for (int i = 0; i < cells; ++i) board->rewardItems.emplace_back(RewardLoginItem::Make("Day" + std::to_string(i + 1), holder->transform()));
  LayOutBoard(panel, holder, board->rewardItems, grid);
  return board;
}

// The page type is fixed inside the lambda, so the non-template RegisterLoginPage can make pages
// of different classes.
template <class Page>
void RegisterLoginPage(SectionEventType section, int cells) {
  LoginRewardPages::RegisterLoginPage(section, cells,
                                      [](const std::string& name) { return EventPageTemplates::MakeSectionPage<Page>(name); });
}

}  // namespace login_pages

// Returns true once the server has granted the reward. A payload without login data ends before a
// request is sent, and a failed answer ends before the player's data or the board is touched.
lv::engine::Task<bool> RequestEventBoardClaim(lv::engine::Ref<BaseSectionEvent> page, eNetworkApi rpc, ClaimPayload payload,
                                              CommonLoginRewardSubPanel::OnClaimSuccess onSuccess) {
  if (!payload.LoginPayload) co_return false;
  ClaimDailyRewardRequest request = *payload.LoginPayload;
  // Both ids are copied out now because the request is moved into the call, and the analytics
  // entry at the end still needs them.
  const std::string boardId = request.boardId;
  const std::string rewardId = request.rewardId;
  auto answer = co_await NetworkService::SendAndReceiveRpcAsyncAndGetResponse<CommonResponse, ClaimDailyRewardRequest>(
      rpc, std::move(request));
  CommonResponse& response = answer.first;
  // An answer without an error but also without a reward set counts as failed too.
  if (answer.second != ResponseErrorType::None || !response.RewardSetData) {
    lv::engine::Debug::LogError("Cannot claim reward");
    co_return false;
  }
  // Copied before the move on the next line, since onSuccess receives it later.
  PlayerInfo info = response.PlayerInfo;
  PlayerData::UpdatePlayerInfoData(std::move(response.PlayerInfo), response.RewardSetData);
  RewardSetDisplay::ShowRewardFromData(*response.RewardSetData);
  // The world judges the online claims by its own count: the time is saved before the board
  // recomputes its entries.
  if (rpc == eNetworkApi::RpcOnlineLogin) co_await GameData::SaveOnlinePlayedTime(true);
  // Runs after the player's data has been updated, so a board that recomputes its entries here
  // sees the claim.
  if (onSuccess) onSuccess(info);
  FirebaseAnalyticsManager::LogEventReward(LoginRewardTypeName(eLoginRewardType::Event), boardId, rewardId);
  // Resolved after the awaits. If the page has closed, the claim still counts as successful and
  // just the menu's badge refresh is skipped.
  if (BaseSectionEvent* shown = page.Get()) {
    if (shown->RefreshEventMenuNotiPoint) shown->RefreshEventMenuNotiPoint();
  }
  co_return true;
}

// ---- login pages

lv::engine::Task<void> LoginRewardSubEvent::ShowEvent() {
  // The board is filled before the base shows the page, and again on each later show.
  InitializePanel();
  co_await BaseSectionEvent::ShowEvent();
}

void LoginRewardSubEvent::InitializePanel() {
  // A page whose factory attached no board is shown without one.
  if (!rewardPanel) return;
  login_pages::PointBoard(*rewardPanel, GetSectionEventType(), login_pages::ClaimOf(this));
}

lv::engine::Task<bool> LoginRewardSubEvent::RequestClaimReward(eNetworkApi rpc, ClaimPayload payload,
                                                               CommonLoginRewardSubPanel::OnClaimSuccess onSuccess) {
  // The same route as the callback from ClaimOf, for callers that hold the page itself.
  return RequestEventBoardClaim(lv::engine::Ref<BaseSectionEvent>(this), rpc, std::move(payload), std::move(onSuccess));
}

// The board loads nothing of its own: its cells go with the page.
void LoginRewardSubEvent::Dispose() {}

std::vector<std::any> AnniversaryLoginReward::DisplayObjects() const { return login_pages::MintAndMoon(); }
std::vector<std::any> ThankyouLoginReward::DisplayObjects() const { return login_pages::MintAndMoon(); }
std::vector<std::any> WelcomeBackLoginReward::DisplayObjects() const { return login_pages::MintAndMoon(); }

// ---- the play-time board and page

bool EventOnlineRewardPanel::InitializeData() {
  // One call both refills the claim state and rewards and tells whether the badge should be lit.
  const bool result = RewardManager::Instance().CheckEventOnlineReward(selectedEventId, lastClaimedIndex, claimingIdDict, rewards);
  SetBadge(result);
  return result;
}

void EventOnlineRewardPanel::PrepareRewardData(std::uint32_t) {
  // Assigned before LayOutCells, so the callback is in place when the cells are set up. The bounds
  // check matters because the number of cells is fixed by the template: with 5 cells and 3
  // rewards, indexes 3 and 4 get no label from here.
  OnFinishInitRewardItem = [this](RewardLoginItem* cell, std::int32_t index) {
    if (index >= 0 && static_cast<std::size_t>(index) < rewards.size()) {
      SetDayLabel(rewards[static_cast<std::size_t>(index)], cell);
    }
  };
  const eNetworkApi rpc = EventTown::Database().RewardDataContainer().GetClaimingRewardRpc(selectedEventId);
  // The success callback can run after this panel is destroyed. The token is captured by value and
  // tested before this is used.
  const lv::core::LifetimeToken alive = AliveToken();
  LayOutCells(rpc, [this, alive](const PlayerInfo&) {
    if (!alive) return;
    // Reads the claim state afresh before UpdateNotiPoint, so the badge reflects the claim just
    // made.
    RewardManager::Instance().CheckEventOnlineReward(selectedEventId, lastClaimedIndex, claimingIdDict, rewards);
    UpdateNotiPoint();
  });
}

lv::engine::Task<void> OnlineRewardSectionEvent::ShowEvent() {
  InitializePanel();
  co_await BaseSectionEvent::ShowEvent();
}

void OnlineRewardSectionEvent::InitializePanel() {
  // Same steps as on the login pages, but PointBoard is instantiated for the play-time board and
  // so reaches its own InitializeData.
  if (!rewardPanel) return;
  login_pages::PointBoard(*rewardPanel, GetSectionEventType(), login_pages::ClaimOf(this));
}

lv::engine::Task<bool> OnlineRewardSectionEvent::RequestClaimReward(eNetworkApi rpc, ClaimPayload payload,
                                                                    CommonLoginRewardSubPanel::OnClaimSuccess onSuccess) {
  return RequestEventBoardClaim(lv::engine::Ref<BaseSectionEvent>(this), rpc, std::move(payload), std::move(onSuccess));
}

void OnlineRewardSectionEvent::Dispose() {}

void LoginRewardPages::RegisterLoginPage(SectionEventType section, int cells, PageMaker makePage) {
  // section, cells and makePage are captured by value because the factory runs later, after this
  // call has returned.
  EventPageTemplates::RegisterSectionEvent(section, [section, cells, makePage = std::move(makePage)] {
    LoginRewardSubEvent* page = makePage(lv::EnumToString(section));
    // The board hangs under the page's transform, so it is attached once the page exists and
    // before the page is handed out.
    page->rewardPanel = login_pages::MakeBoard<SubEventLoginRewardPanel>(page->transform(), cells);
    return page->gameObject();
  });
}

void LoginRewardPages::RegisterTemplates() {
  login_pages::RegisterLoginPage<ThankyouLoginReward>(SectionEventType::sectionevent00032, 7);
  login_pages::RegisterLoginPage<WelcomeBackLoginReward>(SectionEventType::sectionevent00040, 7);
  login_pages::RegisterLoginPage<AnniversaryLoginReward>(SectionEventType::sectionevent00041, 30);
  // Registered directly, because RegisterLoginPage attaches a SubEventLoginRewardPanel and this
  // page needs an EventOnlineRewardPanel.
  EventPageTemplates::RegisterSectionEvent(SectionEventType::sectionevent00042, [] {
    auto* page = EventPageTemplates::MakeSectionPage<OnlineRewardSectionEvent>("sectionevent00042");
    page->rewardPanel = login_pages::MakeBoard<EventOnlineRewardPanel>(page->transform(), 5);
    return page->gameObject();
  });
}

}  // namespace Lumaville::Event
