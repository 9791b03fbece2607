/*
 * Turns a house's stored log entries into the rows of a scrolling list. Setup hands the list its
 * scroll view and row template before RefreshLog fills it. RefreshLog keeps a reversed copy of the
 * entries in shown_, and each row then builds its own text and colour from its entry.
 */
#include "social/community/house_log.hpp"

#include "core/time_utils.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "social/community/base_ring_bell_info.hpp"
#include "ui/popups/base_popup.hpp"
#include "localization/localization_system.hpp"

LV_JSON_INSTANTIATE(Lumaville::HouseLog::RingBellLog)

namespace Lumaville {

// An entry of unknown type leaves the switch and gives the empty text, so its row still shows the
// date and the line break.
std::string HouseLog::GetLogText(const RingBellLog& data) {
  switch (data.Type) {
    case LogType::visit: return LocalizationSystem::GetTextFormat("log_ringbell", data.Username);
    case LogType::compliment:
      return LocalizationSystem::GetTextFormat("log_receivePoint", DefaultComplimentCount, data.Username);
    case LogType::unknown: break;
  }
  return {};
}

std::string HouseLog::GetRowText(const RingBellLog& data) {
  return TimeUtils::GetDateTimeTextFull(data.At, false, true, true, " ") + "<br>" + GetLogText(data);
}

std::vector<HouseLog::RingBellLog> HouseLog::ShownOrder(const std::vector<RingBellLog>& logs) {
  // Entries stored as a, b, c come out as c, b, a; the stored log itself is not changed.
  return std::vector<RingBellLog>(logs.rbegin(), logs.rend());
}

void HouseLog::Setup(const BaseRingBellInfo& info) {
  list_.SetLoopScrollRect(verticalScrollController.Get());
  if (verticalScrollController && logPrefab) verticalScrollController->SetPrefabSource(logPrefab.Get());
  RefreshLog(info.Logs());
}

void HouseLog::RefreshLog(const std::vector<RingBellLog>& logs) {
  if (!logs.empty()) {
    shown_ = ShownOrder(logs);
    // A refill starts from the first row: the list is back at the top.
    if (verticalScrollController) list_.Init(shown_);
  }
  // Tested on shown_ and not on logs: after three entries, an empty refresh keeps the three rows
  // and the words stay hidden.
  if (lv::engine::ui::Text* none = emptyText.Get()) none->gameObject()->SetActive(shown_.empty());
}

// Setup has to run again before the list can be filled after this, since the scroll view is
// released here.
void HouseLog::Dispose() {
  list_.SetLoopScrollRect(nullptr);
  shown_.clear();
}

namespace RingBell {

void Log::InitInfiniteScrollView(const HouseLog::RingBellLog& data) {
  // A row copied from the template still names the template's label.
  PopupParts::OwnWidget(this, text, "Text");
  if (!text) return;
  text->SetText(HouseLog::GetRowText(data));
  if (const auto color = logTextColors.find(data.Type); color != logTextColors.end()) text->SetColor(color->second);
}

}  // namespace RingBell
}  // namespace Lumaville
