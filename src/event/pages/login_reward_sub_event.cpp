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
#include "engine/ui/layout.hpp"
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
// badge in the upper right corner. Only the button takes taps.
void LayOutCell(RewardLoginItem* cell, lv::engine::Vector2 size) {
  using lv::engine::RectTransform;
  using lv::engine::Vector2;
  auto* rect = dynamic_cast<RectTransform*>(cell->transform());
  if (rect == nullptr) return;
  const float icon = std::min(size.x, size.y) * 0.55f;
  const float band = size.y * 0.2f;
  for (lv::engine::Transform* child : rect->children()) {
    auto* part = dynamic_cast<RectTransform*>(child);
    if (part == nullptr) continue;
    const std::string& name = part->gameObject()->name();
    if (name == "Icon" || name == "Loading") {
      setting_page::Place(part, {0.5f, 0.5f}, {0, 2}, {icon, icon});
    } else if (name == "Name") {
      setting_page::Place(part, {0.5f, 1}, {0, -2}, {size.x - 8, band});
    } else if (name == "Amount") {
      setting_page::Place(part, {0.5f, 0}, {0, 2}, {size.x - 8, band});
    } else if (name == "DayNumber") {
      setting_page::Place(part, {0, 0}, {4, 2}, {size.x / 3, band});
    } else if (name == "Noti") {
      setting_page::Place(part, {1, 1}, {-2, -2}, {band, band});
    } else {
      setting_page::Place(part, {0.5f, 0.5f}, {0, 0}, size);
    }
    if (name == "Button") continue;
    if (auto* graphic = part->gameObject()->GetComponent<lv::engine::ui::Graphic>()) graphic->SetRaycastTarget(false);
  }
}

}  // namespace login_pages

void LayOutBoard(lv::engine::GameObject* panel, lv::engine::GameObject* holder, const std::vector<lv::engine::Ref<RewardLoginItem>>& cells) {
  using lv::engine::RectTransform;
  using lv::engine::ui::GridLayoutGroup;
  auto* grid = holder->GetComponent<GridLayoutGroup>();
  if (grid == nullptr) grid = holder->AddComponent<GridLayoutGroup>();
  grid->SetCellSize(BoardGrid::kCell);
  grid->SetSpacing({BoardGrid::kGap, BoardGrid::kGap});
  grid->SetStartCorner(GridLayoutGroup::Corner::UpperLeft);
  grid->SetStartAxis(GridLayoutGroup::Axis::Horizontal);
  grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
  grid->SetConstraintCount(std::clamp(static_cast<int>(cells.size()), 1, BoardGrid::kMostColumns));
  auto* fitter = holder->GetComponent<lv::engine::ui::ContentSizeFitter>();
  if (fitter == nullptr) fitter = holder->AddComponent<lv::engine::ui::ContentSizeFitter>();
  fitter->SetHorizontalFit(lv::engine::ui::ContentSizeFitter::FitMode::PreferredSize);
  fitter->SetVerticalFit(lv::engine::ui::ContentSizeFitter::FitMode::PreferredSize);
  auto* rect = dynamic_cast<RectTransform*>(holder->transform());
  if (rect == nullptr) return;
  rect->SetAnchorMin({0.5f, 1});
  rect->SetAnchorMax({0.5f, 1});
  rect->SetPivot({0.5f, 1});
  rect->SetAnchoredPosition({0, -BoardGrid::kHeader});
  for (const lv::engine::Ref<RewardLoginItem>& cell : cells) {
    if (RewardLoginItem* shown = cell.Get()) login_pages::LayOutCell(shown, BoardGrid::kCell);
  }
  lv::engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
  if (auto* board = dynamic_cast<RectTransform*>(panel->transform())) {
    board->SetSizeDelta({rect->sizeDelta().x, rect->sizeDelta().y + BoardGrid::kHeader});
  }
}

namespace login_pages {

template <class Board>
void PointBoard(Board& board, SectionEventType section, CommonLoginRewardSubPanel::RequestClaimCallback claim) {
  board.SetCategoryEventId(EventLoginRewardPanel::GetCategoryFromEventId(section));
  board.SetRequestClaimRpc(std::move(claim));
  board.InitializeData();
  board.Display(0);
}

template <class Page>
CommonLoginRewardSubPanel::RequestClaimCallback ClaimOf(Page* page) {
  const lv::engine::Ref<BaseSectionEvent> self(page);
  return [self](eNetworkApi rpc, ClaimPayload payload, CommonLoginRewardSubPanel::OnClaimSuccess onSuccess) {
    return RequestEventBoardClaim(self, rpc, std::move(payload), std::move(onSuccess));
  };
}

template <class Board>
std::unique_ptr<Board> MakeBoard(lv::engine::Transform* parent, int cells) {
  auto board = std::make_unique<Board>();
  lv::engine::GameObject* panel = EventPageTemplates::MakeObject("Board", parent);
  board->panel = panel;
  board->subtitleLabel = setting_page::MakeText("Subtitle", panel->transform());
  board->timeText = setting_page::MakeText("TimeLeft", panel->transform());
  lv::engine::GameObject* holder = EventPageTemplates::MakeObject("Cells", panel->transform());
  for (int i = 0; i < cells; ++i) board->rewardItems.emplace_back(RewardLoginItem::Make("Day" + std::to_string(i + 1), holder->transform()));
  LayOutBoard(panel, holder, board->rewardItems);
  return board;
}

template <class Page>
void RegisterLoginPage(SectionEventType section, int cells) {
  LoginRewardPages::RegisterLoginPage(section, cells,
                                      [](const std::string& name) { return EventPageTemplates::MakeSectionPage<Page>(name); });
}

}  // namespace login_pages

lv::engine::Task<bool> RequestEventBoardClaim(lv::engine::Ref<BaseSectionEvent> page, eNetworkApi rpc, ClaimPayload payload,
                                              CommonLoginRewardSubPanel::OnClaimSuccess onSuccess) {
  if (!payload.LoginPayload) co_return false;
  ClaimDailyRewardRequest request = *payload.LoginPayload;
  const std::string boardId = request.boardId;
  const std::string rewardId = request.rewardId;
  auto answer = co_await NetworkService::SendAndReceiveRpcAsyncAndGetResponse<CommonResponse, ClaimDailyRewardRequest>(
      rpc, std::move(request));
  CommonResponse& response = answer.first;
  if (answer.second != ResponseErrorType::None || !response.RewardSetData) {
    lv::engine::Debug::LogError("Cannot claim reward");
    co_return false;
  }
  PlayerInfo info = response.PlayerInfo;
  PlayerData::UpdatePlayerInfoData(std::move(response.PlayerInfo), response.RewardSetData);
  RewardSetDisplay::ShowRewardFromData(*response.RewardSetData);
  // The world judges the online claims by its own count: the time is saved before the board
  // recomputes its entries.
  if (rpc == eNetworkApi::RpcOnlineLogin) co_await GameData::SaveOnlinePlayedTime(true);
  if (onSuccess) onSuccess(info);
  FirebaseAnalyticsManager::LogEventReward(LoginRewardTypeName(eLoginRewardType::Event), boardId, rewardId);
  if (BaseSectionEvent* shown = page.Get()) {
    if (shown->RefreshEventMenuNotiPoint) shown->RefreshEventMenuNotiPoint();
  }
  co_return true;
}

// ---- login pages

lv::engine::Task<void> LoginRewardSubEvent::ShowEvent() {
  InitializePanel();
  co_await BaseSectionEvent::ShowEvent();
}

void LoginRewardSubEvent::InitializePanel() {
  if (!rewardPanel) return;
  login_pages::PointBoard(*rewardPanel, GetSectionEventType(), login_pages::ClaimOf(this));
}

lv::engine::Task<bool> LoginRewardSubEvent::RequestClaimReward(eNetworkApi rpc, ClaimPayload payload,
                                                               CommonLoginRewardSubPanel::OnClaimSuccess onSuccess) {
  return RequestEventBoardClaim(lv::engine::Ref<BaseSectionEvent>(this), rpc, std::move(payload), std::move(onSuccess));
}

// The board loads nothing of its own: its cells go with the page.
void LoginRewardSubEvent::Dispose() {}

std::vector<std::any> AnniversaryLoginReward::DisplayObjects() const { return login_pages::MintAndMoon(); }
std::vector<std::any> ThankyouLoginReward::DisplayObjects() const { return login_pages::MintAndMoon(); }
std::vector<std::any> WelcomeBackLoginReward::DisplayObjects() const { return login_pages::MintAndMoon(); }

// ---- the play-time board and page

bool EventOnlineRewardPanel::InitializeData() {
  const bool result = RewardManager::Instance().CheckEventOnlineReward(selectedEventId, lastClaimedIndex, claimingIdDict, rewards);
  SetBadge(result);
  return result;
}

void EventOnlineRewardPanel::PrepareRewardData(std::uint32_t) {
  OnFinishInitRewardItem = [this](RewardLoginItem* cell, std::int32_t index) {
    if (index >= 0 && static_cast<std::size_t>(index) < rewards.size()) {
      SetDayLabel(rewards[static_cast<std::size_t>(index)], cell);
    }
  };
  const eNetworkApi rpc = GameDatabase::Instance().RewardDataContainer().GetClaimingRewardRpc(selectedEventId);
  const lv::core::LifetimeToken alive = AliveToken();
  LayOutCells(rpc, [this, alive](const PlayerInfo&) {
    if (!alive) return;
    RewardManager::Instance().CheckEventOnlineReward(selectedEventId, lastClaimedIndex, claimingIdDict, rewards);
    UpdateNotiPoint();
  });
}

lv::engine::Task<void> OnlineRewardSectionEvent::ShowEvent() {
  InitializePanel();
  co_await BaseSectionEvent::ShowEvent();
}

void OnlineRewardSectionEvent::InitializePanel() {
  if (!rewardPanel) return;
  login_pages::PointBoard(*rewardPanel, GetSectionEventType(), login_pages::ClaimOf(this));
}

lv::engine::Task<bool> OnlineRewardSectionEvent::RequestClaimReward(eNetworkApi rpc, ClaimPayload payload,
                                                                    CommonLoginRewardSubPanel::OnClaimSuccess onSuccess) {
  return RequestEventBoardClaim(lv::engine::Ref<BaseSectionEvent>(this), rpc, std::move(payload), std::move(onSuccess));
}

void OnlineRewardSectionEvent::Dispose() {}

void LoginRewardPages::RegisterLoginPage(SectionEventType section, int cells, PageMaker makePage) {
  EventPageTemplates::RegisterSectionEvent(section, [section, cells, makePage = std::move(makePage)] {
    LoginRewardSubEvent* page = makePage(lv::EnumToString(section));
    page->rewardPanel = login_pages::MakeBoard<SubEventLoginRewardPanel>(page->transform(), cells);
    return page->gameObject();
  });
}

void LoginRewardPages::RegisterTemplates() {
  login_pages::RegisterLoginPage<ThankyouLoginReward>(SectionEventType::sectionevent00032, 7);
  login_pages::RegisterLoginPage<WelcomeBackLoginReward>(SectionEventType::sectionevent00040, 7);
  login_pages::RegisterLoginPage<AnniversaryLoginReward>(SectionEventType::sectionevent00041, 30);
  EventPageTemplates::RegisterSectionEvent(SectionEventType::sectionevent00042, [] {
    auto* page = EventPageTemplates::MakeSectionPage<OnlineRewardSectionEvent>("sectionevent00042");
    page->rewardPanel = login_pages::MakeBoard<EventOnlineRewardPanel>(page->transform(), 5);
    return page->gameObject();
  });
}

}  // namespace Lumaville::Event
