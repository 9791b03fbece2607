/*
 * Turns the club's activity log into dated text lines, last entry first, and shows them in a
 * looping scroll list. The user ids of an entry are resolved to names before its line is written,
 * so a fill can be suspended many times. A generation counter lets a later fill or Dispose
 * overrule one that is still waiting, and a lifetime token covers the board itself going away.
 */
#include "social/club/club_workboard.hpp"

#include <utility>

#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "inventory/mark_item.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/network_service.hpp"
#include "social/club/club_town.hpp"
#include "ui/popups/base_popup.hpp"

namespace Lumaville::Club {

void WorkboardNode::InitInfiniteScrollView(const std::string& text) {
  PopupParts::OwnWidget(this, logText, "LogText");
  if (logText) logText->SetText(text);
}

void ClubWorkboard::Init() {
  startInfiniteLoop.SetLoopScrollRect(scrollList.Get());
  SetSizeGrid();
}

// Makes one cell as wide as the content less the padding. The width is read at the time of the
// call, so a later change of size needs another call.
void ClubWorkboard::SetSizeGrid() {
  if (!scrollList) return;
  lv::engine::RectTransform* content = scrollList->content();
  if (content == nullptr) return;
  if (auto* grid = content->gameObject()->GetComponent<lv::engine::ui::GridLayoutGroup>()) {
    grid->SetCellSize({content->rect().width - WidthPaddingSize, GridHeight});
  }
}

void ClubWorkboard::Dispose() {
  // A fill still waiting for a name sees the new number when it resumes and stops, and so does not
  // refill the cleared board.
  ++fillGeneration_;
  startInfiniteLoop.ClearCells();
  logTextList.clear();
}

namespace {

std::string ItemLine(const std::string& itemId) {
  const std::shared_ptr<const RawItemData> item = ClubTown::Database().ItemDataContainer().GetItemDataByItemId(itemId);
  return item ? GetItemNameTextWithColorTier(*item) : std::string();
}

bool ItemKnown(const std::string& itemId) {
  return !itemId.empty() && ClubTown::Database().ItemDataContainer().GetItemDataByItemId(itemId) != nullptr;
}

}  // namespace

// The text key is the fixed prefix followed by the action's enum name, so a new action needs both
// a text under that key and a case here for its arguments. Both nullopt and an empty string end in
// no line on the board.
std::optional<std::string> ClubWorkboard::LineText(const ClubActivityLog& log, const std::string& actorName,
                                                   const std::string& targetName) {
  using A = ClubActivityAction;
  const std::string key = std::string(ClubLogFormat) + std::string(lv::EnumName(log.action));
  const ActivityLogMetaData& meta = log.metadata;
  switch (log.action) {
    case A::none: return std::nullopt;
    case A::create:
    case A::leave:
    case A::kick:
    case A::update_area:
    case A::checkin:
    case A::purchase_floor: return LocalizationSystem::GetTextFormat(key, actorName);
    case A::approve:
    case A::promote:
    case A::demote: return LocalizationSystem::GetTextFormat(key, targetName);
    case A::donate_mint:
    case A::donate_moon: return LocalizationSystem::GetTextFormat(key, actorName, meta.DonateCost);
    case A::announce:
    case A::notice: return LocalizationSystem::GetTextFormat(key, actorName, meta.message);
    case A::upgrade: return LocalizationSystem::GetTextFormat(key, actorName, meta.Level);
    case A::purchase:
      // An item the database does not know drops the line, which would otherwise name no item.
      if (!ItemKnown(meta.ItemId)) return std::string();
      return LocalizationSystem::GetTextFormat(key, actorName, ItemLine(meta.ItemId), meta.Amount);
    case A::buy_bag_slot: return LocalizationSystem::GetTextFormat(key, actorName, meta.amount);
    case A::craft_claim:
      if (!ItemKnown(meta.CraftItemId)) return std::string();
      return LocalizationSystem::GetTextFormat(key, actorName, ItemLine(meta.CraftItemId), meta.CraftAmount);
    case A::reject: return LocalizationSystem::GetTextFormat(key, actorName, targetName);
    default: return std::string();
  }
}

// Tries the cache, then the name given by the log, then the network. An id that occurs in many
// entries is therefore fetched once if the fetch gives a name; an empty reply is not stored and is
// asked for again.
lv::engine::Task<std::optional<std::string>> ClubWorkboard::GetName(std::string id, std::string username) {
  if (id.empty()) co_return std::nullopt;
  if (const auto cached = tmpUserNameByUserIdDict.find(id); cached != tmpUserNameByUserIdDict.end()) {
    co_return cached->second;
  }
  if (!username.empty()) {
    tmpUserNameByUserIdDict.emplace(id, username);
    co_return username;
  }
  const lv::core::LifetimeToken alive = AliveToken();
  std::string fetched = co_await NetworkService::GetUserDisplayNameFromUserId(id);
  // The cache belongs to the board, so it is left alone once the board has gone; the fetched name
  // is a local and can still be returned.
  if (!alive) co_return fetched;
  // A name stored meanwhile by an overlapping fill stays the only entry.
  if (!fetched.empty()) tmpUserNameByUserIdDict.emplace(id, fetched);
  co_return fetched;
}

lv::engine::Task<std::optional<std::string>> ClubWorkboard::GenerateLogText(ClubActivityLog log) {
  const lv::core::LifetimeToken alive = AliveToken();
  const std::optional<std::string> actor = co_await GetName(log.by, log.byUsername);
  if (!alive) co_return std::nullopt;
  // No username is passed for the target, so its name comes from the cache or the network.
  const std::optional<std::string> target = co_await GetName(log.target, std::string());
  if (!alive) co_return std::nullopt;
  const std::optional<std::string> line = LineText(log, actor.value_or(std::string()), target.value_or(std::string()));
  if (!line) co_return std::nullopt;
  // Returned without the date, because a date alone would make the line look filled and the caller
  // would keep it.
  if (line->empty()) co_return std::string();
  co_return TimeUtils::GetDateTimeTextFull(log.at, false, true, false, " ") + "<br>" + *line;
}

lv::engine::Task<void> ClubWorkboard::ShowWorkBoardText(std::optional<std::vector<ClubActivityLog>> activityLog) {
  // If fill 1 is waiting when a second call raises the counter to 2, fill 1 finds 1 against 2 on
  // resuming and ends without touching the list.
  const std::uint64_t fill = ++fillGeneration_;
  const lv::core::LifetimeToken alive = AliveToken();
  // The old lines go before the first wait, so a missing log leaves an empty board.
  logTextList.clear();
  startInfiniteLoop.ClearCells();
  if (!activityLog) co_return;
  std::vector<std::string> lines;
  for (auto entry = activityLog->rbegin(); entry != activityLog->rend(); ++entry) {
    ClubActivityLog log = *entry;
    const std::optional<std::string> line = co_await GenerateLogText(std::move(log));
    // The board went, or a later fill took it over: this one shows nothing.
    if (!alive || fill != fillGeneration_) co_return;
    if (line && !line->empty()) lines.push_back(*line);
  }
  // Copied here first, because the lines are moved into the scroll list next.
  logTextList = lines;
  if (cellTemplate) startInfiniteLoop.Init(std::move(lines), cellTemplate.Get());
}

}  // namespace Lumaville::Club
