/*
 * Builds the login-reward screen, fills its tab column on each opening and runs the claims its
 * boards ask for. Opening puts the fixed boards, then clones for the running events, into
 * panelCategoryDict under their tab ids and turns on one toggle; a toggle's callback goes to
 * SetActiveSubPanel, which shows that tab's board. A board's claim comes back through
 * ClaimCallback to RequestClaimReward, which sends it, merges the answer into PlayerData and tells
 * the board through onSuccess. The map only borrows its boards: the screen owns the fixed ones and
 * eventPanels_ the clones. RequestClaimDailyReward needs no screen.
 */
#include "event/login_reward.hpp"

#include <algorithm>
#include <any>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "base/exception_text.hpp"
#include "base/format.hpp"
#include "base/json/json.hpp"
#include "base/text.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "data/event_data_container.hpp"
#include "data/game_database.hpp"
#include "data/reward_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "event/event_town.hpp"
#include "event/login/reward_manager.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/network_service.hpp"
#include "player/game_data.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/reward_display.hpp"
#include "ui/items/category_buttons_module.hpp"
#include "ui/items/category_toggle_template.hpp"
#include "ui/items/reward_item_views.hpp"
#include "ui/navigation/node.hpp"
#include "ui/widgets/noti_point.hpp"
#include "ui/widgets/labelled_button.hpp"
#include "ui/widgets/rect_of.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {

namespace {

using LeftCategory::CategoryButtonsModule;
using LeftCategory::eDisplayMember;
using LeftCategory::eLeftCategoryType;

// The id of the board's next reward for the local player; empty when the board has none left.
std::string NextRewardId(std::string_view boardId) {
  const RewardDataContainer::RewardSheet sheet = EventTown::Database().RewardDataContainer().GetRewardSheet(boardId);
  // A player without activities, or without progress on this board, starts at entry 0; otherwise
  // the progress Number is used directly as the index of the next entry.
  std::int32_t next = 0;
  if (const auto& activities = PlayerData::Activities()) {
    if (const auto progress = activities->GetRewardProgress(boardId)) next = progress->Number;
  }
  const std::int32_t size = static_cast<std::int32_t>(sheet.entries.size());
  // The main daily board starts again after its last entry.
  if (size > 0 && boardId == RewardDataContainer::BoardIdDaily && next >= 0) next %= size;
  // On a board that does not repeat, a Number equal to the size means that nothing is left. The
  // daily board has wrapped by now: with 30 entries, a Number of 31 gives entry 1. An empty sheet
  // also ends here, and the size test above keeps the modulo from dividing by zero.
  if (next < 0 || next >= size) return {};
  return sheet.entries[static_cast<std::size_t>(next)].rewardId;
}

void ShowLoginObject(const lv::engine::Ref<lv::engine::GameObject>& object, bool active) {
  if (auto* o = object.Get()) o->SetActive(active);
}

lv::engine::GameObject* MakeLoginObject(const std::string& name, lv::engine::Transform* parent) {
  lv::engine::GameObject* go = lv::engine::GameObject::Create(name);
  go->AddComponent<lv::engine::RectTransform>()->SetParent(parent, false);
  return go;
}

// The boards on the 1920 x 1080 canvas: at the right of the tabs, under the title.
constexpr float kBoardLeft = 400;
constexpr float kBoardTop = 150;
// With 40 units left free at the right and at the bottom, a board is 1920 - 400 - 40 = 1480 wide
// and 1080 - 150 - 40 = 890 high.
constexpr float kBoardWidth = 1920 - kBoardLeft - 40;
constexpr float kBoardHeight = 1080 - kBoardTop - 40;
constexpr int kDaysPerRow = 7;

// A day's cell `size` large: the tier's plate over it, the item's picture in the middle with its
// amount at its corner and its name under it, the day at the top, and the cell's button over all
// of it reading the day, so that a tap anywhere on the cell claims it.
void LayOutDay(RewardLoginItem& cell, lv::engine::Vector2 size) {
  namespace ui = lv::engine::ui;
  const auto fill = [](lv::engine::Component* part) {
    if (lv::engine::RectTransform* rect = setting_page::RectOf(part)) setting_page::Fill(rect);
  };
  const auto fillObject = [](const lv::engine::Ref<lv::engine::GameObject>& part) {
    if (part) setting_page::Fill(part->GetComponent<lv::engine::RectTransform>());
  };
  setting_page::RectOf(&cell)->SetSizeDelta(size);
  // Half of the shorter side, so the picture also fits a flat cell: 199 by 151 gives a picture of
  // about 75.
  const float picture = std::min(size.x, size.y) * 0.5f;
  fill(cell.tierBorderImage.Get());
  if (ui::Image* plate = cell.tierBgImage.Get()) {
    // A plain plate in the tier's colour.
    plate->SetSprite("");
    plate->SetColor({0.85f, 0.86f, 0.9f, 1});
    setting_page::Fill(setting_page::RectOf(plate), 4);
  }
  if (ui::Image* icon = cell.itemImage.Get())
    setting_page::Place(setting_page::RectOf(icon), {0.5f, 0.5f}, {0, 4}, {picture, picture});
  if (ui::Image* loading = cell.loadingImage.Get())
    setting_page::Place(setting_page::RectOf(loading), {0.5f, 0.5f}, {0, 4}, {picture / 2, picture / 2});
  if (ui::Text* amount = cell.amountText.Get()) {
    setting_page::Place(setting_page::RectOf(amount), {1, 0.5f}, {-6, -picture / 2}, {size.x / 2, 28});
    amount->SetFontSize(20);
    amount->SetAlignment(ui::TextAnchor::MiddleRight);
  }
  if (ui::Text* name = cell.textScroll.textUI.Get()) {
    setting_page::Place(setting_page::RectOf(name), {0.5f, 0}, {0, 6}, {size.x - 12, 26});
    name->SetFontSize(18);
    name->SetAlignment(ui::TextAnchor::MiddleCenter);
  }
  fillObject(cell.claimedPanel);
  fillObject(cell.canbeClaimedHighlight);
  fillObject(cell.canbeClaimedVfx);
  if (NotiPoint* dot = cell.notiPoint.Get()) setting_page::Place(setting_page::RectOf(dot), {1, 1}, {-4, -4}, {22, 22});
  if (ui::Button* button = cell.itemButton.Get()) {
    // Later siblings lie over earlier ones, so the button has to come last to take a tap anywhere
    // on the cell. Its face is almost clear (alpha 0.06), which lets the parts under it show
    // through.
    button->transform()->SetAsLastSibling();
    setting_page::Fill(setting_page::RectOf(button));
    if (auto* face = button->GetComponent<ui::Image>()) face->SetColor({1, 1, 1, 0.06f});
    if (ui::Text* day = cell.dayNumberText.Get()) {
      // As a child of the button the day is drawn over the button's face. A cell without a button
      // leaves its day text where it was.
      day->transform()->SetParent(button->transform(), false);
      setting_page::Place(setting_page::RectOf(day), {0.5f, 1}, {0, -4}, {size.x - 12, 30});
      day->SetFontSize(22);
      day->SetAlignment(ui::TextAnchor::MiddleCenter);
    }
  }
}

// A board: its subtitle at the top, its days in rows of seven under it, as large as the rows leave
// room for.
void LayOutLoginBoard(lv::engine::GameObject& page, lv::engine::ui::Text* subtitle,
                      const std::vector<lv::engine::Ref<RewardLoginItem>>& cells) {
  setting_page::Place(page.GetComponent<lv::engine::RectTransform>(), {0, 1}, {kBoardLeft, -kBoardTop},
                      {kBoardWidth, kBoardHeight});
  if (subtitle != nullptr) {
    setting_page::Place(setting_page::RectOf(subtitle), {0, 1}, {0, 0}, {kBoardWidth, 60});
    subtitle->SetFontSize(30);
    subtitle->SetAlignment(lv::engine::ui::TextAnchor::MiddleLeft);
  }
  constexpr float kGap = 14;
  // Rounds up to whole rows: 5 cells take 1 row, 28 take 4 and 30 take 5. The minimum of 1 keeps
  // the height below from dividing by zero on a board without cells.
  const int rows = std::max(1, (static_cast<int>(cells.size()) + kDaysPerRow - 1) / kDaysPerRow);
  // Six gaps of 14 come off the 1480 units, which leaves (1480 - 84) / 7, about 199.4 for a cell.
  const float width = (kBoardWidth - (kDaysPerRow - 1) * kGap) / kDaysPerRow;
  // The 80 units are the subtitle's strip. One row is capped at 1.2 times the width, about 239;
  // five rows get (810 - 56) / 5 = 150.8 each.
  const float height = std::min(width * 1.2f, (kBoardHeight - 80 - (rows - 1) * kGap) / static_cast<float>(rows));
  for (std::size_t i = 0; i < cells.size(); ++i) {
    RewardLoginItem* cell = cells[i].Get();
    // An empty reference still uses up its place in the grid, since positions come from i and not
    // from a count of the cells laid out.
    if (cell == nullptr) continue;
    LayOutDay(*cell, {width, height});
    const float column = static_cast<float>(i % kDaysPerRow);
    const float row = static_cast<float>(i / kDaysPerRow);
    // Offsets run from the page's top left corner, with y negative downwards. On a 28-cell board
    // the cells are 192 high, so i = 8 falls in column 1 of row 1, at x 213.4 and y -286.
    setting_page::Place(setting_page::RectOf(cell), {0, 1}, {column * (width + kGap), -80 - row * (height + kGap)},
                        {width, height});
  }
}

// A board's scene objects: its page, the cells, the subtitle and the tab badge.
template <class Board>
std::unique_ptr<Board> MakeLoginBoard(const std::string& name, int cells, lv::engine::Transform* parent) {
  auto board = std::make_unique<Board>();
  lv::engine::GameObject* page = setting_page::MakePage(name, parent);
  // A board stays out of sight until its tab is chosen. The event prototypes get no tab of their
  // own and are only cloned.
  page->SetActive(false);
  board->panel = page;
  board->subtitleLabel = setting_page::MakeText("Subtitle", page->transform());
  for (int i = 0; i < cells; ++i) board->rewardItems.emplace_back(RewardLoginItem::Make("Day" + std::to_string(i + 1), page->transform()));
  // Comes after the cells are made, because their number decides the rows and with them the size
  // of each cell.
  LayOutLoginBoard(*page, board->subtitleLabel.Get(), board->rewardItems);
  return board;
}

}  // namespace

void LoginReward::Register(std::uint32_t tabId, eLoginRewardType type, CommonLoginRewardSubPanel* panel) {
  // Replaces an earlier entry with the same id. The pointer is not owned, so the board has to live
  // as long as its entry.
  panelCategoryDict[tabId] = LoginCategoryAndPanel{tabId, type, panel};
}

// The boards keep this callback, so it holds a Ref instead of the bare screen pointer: once the
// screen is gone, RequestClaimReward sees an empty Ref and gives false.
CommonLoginRewardSubPanel::RequestClaimCallback LoginReward::ClaimCallback() {
  lv::engine::Ref<LoginReward> self(this);
  return [self](eNetworkApi rpc, ClaimPayload payload, CommonLoginRewardSubPanel::OnClaimSuccess onSuccess) {
    return RequestClaimReward(self, rpc, std::move(payload), std::move(onSuccess));
  };
}

void LoginReward::WhenOpen() {
  NavigationNode::WhenOpen();
  ShowLoginObject(blockPanel, false);
  // The order matters. InitGeneralTabs empties the map before InitEventTabs destroys the previous
  // opening's clones that its entries pointed to; InitEventTabs skips ids that are already taken;
  // SelectInitialTab checks its choice against the filled map.
  InitGeneralTabs();
  InitEventTabs();
  SelectInitialTab();
}

void LoginReward::WhenClose() {
  RewardManager::Instance().CheckClaimableLoginRewardNoti();
  NavigationNode::WhenClose();
}

void LoginReward::InitGeneralTabs() {
  panelCategoryDict.clear();
  CategoryButtonsModule* column = categoryButtonsModule.Get();
  if (column == nullptr) return;
  column->SetDisplayMode(eDisplayMember::AlwaysShowAll);
  lv::engine::Ref<LoginReward> self(this);
  // Reacts only to a toggle going on. A switch also turns another toggle off, and acting on that
  // one would bring the old board back.
  const auto select = [self](bool on, std::uint32_t id, eLeftCategoryType) {
    if (on && self) self->SetActiveSubPanel(id);
  };
  column->AddParentCategoryButton(kConnectionGroup, LocalizationSystem::GetText("login_reward_connection"), nullptr, true);
  struct Tab {
    std::uint32_t id;
    const char* key;
    eLoginRewardType type;
    CommonLoginRewardSubPanel* panel;
  };
  // These ids have to equal the values of eLoginRewardType, because SelectInitialTab casts the
  // type to find the tab. Change them together.
  const Tab tabs[] = {
      {0, "login_reward_weekly", eLoginRewardType::Weekly, weeklyPanel.get()},
      {1, "login_reward_monthly", eLoginRewardType::Monthly, monthlyPanel.get()},
      {2, "login_reward_collected_online", eLoginRewardType::Online, onlinePanel.get()},
  };
  for (const Tab& tab : tabs) {
    if (tab.panel == nullptr) continue;
    LeftCategory::BaseLeftCategoryToggle* toggle = nullptr;
    // The online board is a tab of its own and not a sub tab of the connection group, which is why
    // SelectInitialTab turns it on with a different call.
    if (tab.type == eLoginRewardType::Online) {
      toggle = column->AddCategoryButton(tab.id, LocalizationSystem::GetText(tab.key), select, true);
    } else {
      toggle = column->AddSubCategoryButton(tab.id, LocalizationSystem::GetText(tab.key), kConnectionGroup, select);
    }
    // The board takes over the dot of its tab as its badge; it is set before InitializeData runs
    // below.
    if (toggle != nullptr && toggle->notiPoint) tab.panel->notiPoint = toggle->notiPoint;
    Register(tab.id, tab.type, tab.panel);
  }
  // Only the fixed boards are in the map at this point. The event boards get the same two calls in
  // InitEventTabs.
  for (auto& [id, entry] : panelCategoryDict) {
    entry.panel->SetRequestClaimRpc(ClaimCallback());
    entry.panel->InitializeData();
  }
}

void LoginReward::InitEventTabs() {
  eventPanels_.clear();
  CategoryButtonsModule* column = categoryButtonsModule.Get();
  // The 30-day prototype is needed even if only a 7-day event is running, since it is the fallback
  // for every section below.
  if (column == nullptr || eventLoginPrototype30Days == nullptr) return;
  const RewardDataContainer& boards = EventTown::Database().RewardDataContainer();
  lv::engine::Ref<LoginReward> self(this);
  const auto select = [self](bool on, std::uint32_t id, eLeftCategoryType) {
    if (on && self) self->SetActiveSubPanel(id);
  };
  bool groupMade = false;
  for (const SectionEventType section : EventTown::Database().EventDataContainer().GetActiveSectionEvents()) {
    const RewardDataContainer::RewardSheet* sheet = boards.GetEventRewardSheet(section);
    if (sheet == nullptr || sheet->entries.empty()) continue;
    const std::uint32_t tab = EventLoginRewardPanel::GetCategoryFromEventId(section);
    // An id that is already registered keeps its first board, and the later section gets no tab.
    if (panelCategoryDict.count(tab) != 0) continue;
    // The group is added with its first tab, so an opening without event boards shows no empty
    // group.
    if (!groupMade) {
      column->AddParentCategoryButton(kEventGroup, LocalizationSystem::GetText("login_reward_event"), nullptr, true);
      groupMade = true;
    }
    const std::string name = lv::EnumToString(section);
    std::unique_ptr<EventLoginRewardPanel> board;
    // Only sectionevent00060 gets the 7-day board, and only if that prototype exists. Every other
    // case clones the 30-day one; except for sectionevent00015 this is logged as an error, but the
    // tab is still made.
    if (section == SectionEventType::sectionevent00060 && eventLoginPrototype7Days != nullptr) {
      board = eventLoginPrototype7Days->Clone();
    } else {
      if (section != SectionEventType::sectionevent00015) {
        lv::engine::Debug::LogError(lv::Format("No rewards panel define for {0}", name));
      }
      board = eventLoginPrototype30Days->Clone();
    }
    LeftCategory::SubLeftCategoryToggle* toggle =
        column->AddSubCategoryButton(tab, LocalizationSystem::GetText(lv::Format("login_reward_event_{0}", name)), kEventGroup, select);
    board->notiPoint = toggle != nullptr ? toggle->notiPoint : lv::engine::Ref<NotiPoint>();
    // The event id, the badge and the claim callback are all in place before InitializeData is
    // called.
    board->SetCategoryEventId(tab);
    board->SetRequestClaimRpc(ClaimCallback());
    board->InitializeData();
    // Moving the unique_ptr on the next line does not move the board itself, so the pointer
    // registered here stays valid until eventPanels_ is cleared.
    Register(tab, eLoginRewardType::Event, board.get());
    eventPanels_.push_back(std::move(board));
  }
}

void LoginReward::SelectInitialTab() {
  CategoryButtonsModule* column = categoryButtonsModule.Get();
  if (column == nullptr) return;
  // The online tab is the choice whenever the opening parameter gives no usable one.
  std::uint32_t tab = static_cast<std::uint32_t>(eLoginRewardType::Online);
  if (!initParameters.empty()) {
    // The pointer form of any_cast gives null for another type instead of throwing. Such a
    // parameter, an unknown name or a board without a tab all leave the online tab selected.
    if (const std::string* text = std::any_cast<std::string>(&initParameters.front())) {
      for (const eLoginRewardType type : {eLoginRewardType::Weekly, eLoginRewardType::Monthly, eLoginRewardType::Online}) {
        const std::uint32_t id = static_cast<std::uint32_t>(type);
        if (lv::EqualsIgnoreCase(*text, LoginRewardTypeName(type)) && panelCategoryDict.count(id) != 0) tab = id;
      }
    }
  }
  if (tab == static_cast<std::uint32_t>(eLoginRewardType::Online)) {
    column->SetActiveToggle(tab);
  } else {
    column->SetActiveSubToggle(tab);
  }
}

void LoginReward::SetActiveSubPanel(std::uint32_t tabId) {
  const auto found = panelCategoryDict.find(tabId);
  if (found == panelCategoryDict.end()) return;
  // An unknown id has already returned, so the current board stays up in that case. Otherwise all
  // boards are hidden, the chosen one too, before it is displayed.
  for (auto& [id, entry] : panelCategoryDict) entry.panel->Hide();
  found->second.panel->Display(tabId);
  // RequestClaimReward takes the category of its analytics event from this board.
  activePanel = found->second.panel;
}

lv::engine::Task<bool> LoginReward::RequestClaimReward(lv::engine::Ref<LoginReward> self, eNetworkApi rpc, ClaimPayload payload,
                                                       CommonLoginRewardSubPanel::OnClaimSuccess onSuccess) {
  // Leaves before the blocker goes up, so this exit has nothing to take down. A payload without a
  // login part is refused here.
  if (!self || !payload.LoginPayload) co_return false;
  ShowLoginObject(self->blockPanel, true);
  // Read before the request is awaited, because the screen may be gone by the time the answer
  // comes.
  const std::string category = self->activePanel ? LoginRewardTypeName(self->activePanel->LoginType()) : "";
  ClaimDailyRewardRequest request = *payload.LoginPayload;
  // Both ids are copied now: the request is moved into the call below, and the analytics event
  // still needs them afterwards.
  const std::string boardId = request.boardId;
  const std::string rewardId = request.rewardId;
  bool paid = false;
  std::exception_ptr error;
  try {
    auto answer = co_await NetworkService::SendAndReceiveRpcAsyncAndGetResponse<CommonResponse, ClaimDailyRewardRequest>(
        rpc, std::move(request));
    CommonResponse& response = answer.first;
    if (answer.second == ResponseErrorType::None && response.RewardSetData) {
      // A copy for onSuccess, taken before the answer's record is moved into PlayerData.
      PlayerInfo info = response.PlayerInfo;
      PlayerData::UpdatePlayerInfoData(std::move(response.PlayerInfo), response.RewardSetData);
      RewardSetDisplay::ShowRewardFromData(*response.RewardSetData);
      // The world judges online claims by its own count: the time is saved after the claim.
      if (rpc == eNetworkApi::RpcOnlineLogin) co_await GameData::SaveOnlinePlayedTime(false);
      if (onSuccess) onSuccess(info);
      FirebaseAnalyticsManager::LogEventReward(category, boardId, rewardId);
      paid = true;
    } else {
      lv::engine::Debug::LogError("Cannot claim reward");
    }
  } catch (...) {
    // Holding the exception here lets the code below run after a failure as well, so the blocker
    // comes down. The result is then false, since paid is set as the last step of the try block.
    error = std::current_exception();
  }
  if (error) lv::engine::Debug::LogError("Cannot claim reward: " + lv::DescribeException(error));
  // Tested again because the screen may have been destroyed during the wait. The answer has been
  // merged by then whether or not the screen is still there.
  if (self) ShowLoginObject(self->blockPanel, false);
  co_return paid;
}

// Has no blocker and no onSuccess, as no board takes part. Nothing is caught here, so an exception
// from the request reaches whoever awaits the task.
lv::engine::Task<bool> LoginReward::RequestClaimDailyReward() {
  ClaimDailyRewardRequest request{NextRewardId(RewardDataContainer::BoardIdDaily),
                                  std::string(RewardDataContainer::BoardIdDaily)};
  // Without a next entry, for example on an empty daily sheet, no request is sent.
  if (request.rewardId.empty()) {
    lv::engine::Debug::LogError("Cannot get daily reward");
    co_return false;
  }
  auto answer = co_await NetworkService::SendAndReceiveRpcAsyncAndGetResponse<CommonResponse, ClaimDailyRewardRequest>(
      eNetworkApi::RpcDailyLogin, std::move(request));
  CommonResponse& response = answer.first;
  // An answer that reports no error but carries no reward set counts as a failure too, and nothing
  // of it is merged.
  if (answer.second != ResponseErrorType::None || !response.RewardSetData) {
    lv::engine::Debug::LogError("Cannot get daily reward");
    co_return false;
  }
  PlayerData::UpdatePlayerInfoData(std::move(response.PlayerInfo), response.RewardSetData);
  RewardSetDisplay::ShowRewardFromData(*response.RewardSetData);
  co_return true;
}

void LoginReward::RegisterTemplate() {
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::LoginReward), [] {
    using lv::engine::GameObject;
    GameObject* root = GameObject::Create(std::string(NodeName(Node::LoginReward)));
    auto* rect = root->AddComponent<lv::engine::RectTransform>();
    auto* screen = root->AddComponent<LoginReward>();
    screen->popup = rect;
    lv::engine::Transform* at = root->transform();
    screen->closeButton = setting_page::MakeButton("Close", at);

    GameObject* columnObject = MakeLoginObject("Tabs", at);
    auto* column = columnObject->AddComponent<CategoryButtonsModule>();
    column->categoryHolder = columnObject->transform();
    // Sub tabs and parents have separate groups. Switching off is allowed, so a group may have no
    // toggle on, as it does before the first selection.
    column->toggleGroupSub = MakeLoginObject("SubGroup", at)->AddComponent<lv::engine::ui::ToggleGroup>();
    column->toggleGroupSub->SetAllowSwitchOff(true);
    column->toggleGroupParent = MakeLoginObject("ParentGroup", at)->AddComponent<lv::engine::ui::ToggleGroup>();
    column->toggleGroupParent->SetAllowSwitchOff(true);
    GameObject* templates = MakeLoginObject("Templates", at);
    column->normalCategoryPrototype =
        LeftCategory::MakeToggleTemplate<LeftCategory::NormalLeftCategoryToggle>("Normal", templates->transform());
    column->subCategoryPrototype =
        LeftCategory::MakeToggleTemplate<LeftCategory::SubLeftCategoryToggle>("Sub", templates->transform());
    auto* parent =
        LeftCategory::MakeToggleTemplate<LeftCategory::ParentLeftCategoryToggle>("Parent", templates->transform());
    // A folded parent keeps its sub tabs out of sight.
    parent->childrenHolder = MakeLoginObject("Children", parent->transform())->transform();
    parent->childrenHolder->gameObject()->SetActive(false);
    parent->arrowIcon = MakeLoginObject("Arrow", parent->transform());
    column->parentCategoryPrototype = parent;
    // The prototypes live under one inactive object, which keeps all of them out of sight while
    // the column copies them.
    templates->SetActive(false);
    screen->categoryButtonsModule = column;

    // The title at the top left, the close button at the top right, the tabs in a column at the
    // left and the boards at their right.
    lv::engine::ui::Text* title = setting_page::MakeKeyText("Title", "login_reward_title", at, 44);
    title->SetAlignment(lv::engine::ui::TextAnchor::MiddleLeft);
    setting_page::Place(setting_page::RectOf(title), {0, 1}, {40, -36}, {900, 80});
    setting_page::Place(setting_page::RectOf(screen->closeButton), {1, 1}, {-40, -30}, {90, 90});
    // The column starts at the same height as the boards. It begins at x 40 and the boards at 400,
    // so kTabWidth must not exceed 360 or the tabs run under them.
    setting_page::Place(columnObject->GetComponent<lv::engine::RectTransform>(), {0, 1}, {40, -kBoardTop},
                        {LeftCategory::kTabWidth, kBoardHeight});
    LeftCategory::LayOutColumn(columnObject->transform());
    GameObject* boards = MakeLoginObject("Boards", at);
    setting_page::Fill(boards->GetComponent<lv::engine::RectTransform>());
    screen->weeklyPanel = MakeLoginBoard<WeeklyLoginRewardPanel>("Weekly", 7, boards->transform());
    // The cell count follows the manager's page size, so the board has a cell for each entry of a
    // monthly page: 28 cells in 4 full rows.
    screen->monthlyPanel = MakeLoginBoard<MonthlyLoginRewardPanel>("Monthly", RewardManager::MaxCountMonthlyReward, boards->transform());
    screen->onlinePanel = MakeLoginBoard<OnlineLoginRewardPanel>("Online", RewardManager::MaxOnlineClaimCount, boards->transform());
    screen->eventLoginPrototype30Days = MakeLoginBoard<EventLoginRewardPanel>("Event30Days", 30, boards->transform());
    screen->eventLoginPrototype30Days->timeText = setting_page::MakeText("TimeLeft", screen->eventLoginPrototype30Days->panel->transform());
    screen->eventLoginPrototype7Days = MakeLoginBoard<EventLoginRewardPanel>("Event7Days", 7, boards->transform());
    screen->eventLoginPrototype7Days->timeText = setting_page::MakeText("TimeLeft", screen->eventLoginPrototype7Days->panel->transform());

    // MakeLoginBoard lays out only what all boards share, so the time text of the event boards is
    // placed here. It shares the 60-unit strip with the subtitle: the subtitle is aligned left,
    // the time right.
    for (EventLoginRewardPanel* board :
         {screen->eventLoginPrototype30Days.get(), screen->eventLoginPrototype7Days.get()}) {
      setting_page::Place(setting_page::RectOf(board->timeText.Get()), {1, 1}, {0, 0}, {500, 60});
      board->timeText->SetFontSize(26);
      board->timeText->SetAlignment(lv::engine::ui::TextAnchor::MiddleRight);
    }
    // Made last and stretched over the whole screen, so that while it is active it lies over the
    // tabs, the boards and the close button.
    screen->blockPanel = setting_page::MakePage("Block", at);
    setting_page::Fill(screen->blockPanel->GetComponent<lv::engine::RectTransform>());
    screen->blockPanel->SetActive(false);
    return root;
  });
}

}  // namespace Lumaville
