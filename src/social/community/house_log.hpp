#pragma once
// HouseLog: the activity log list of the ring-bell scene (a room's, club house's or marital
// house's bells and compliments, the last first), the entry record the house's activity object and
// the server's house notices carry, and the texts of an entry, which the house notices and the
// club chat also show. RingBell::Log is the list's row.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/date_time.hpp"
#include "base/json/json.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "protocol/ring_bell_records.hpp"
#include "ui/lists/start_infinite_loop.hpp"

namespace Lumaville {

class BaseRingBellInfo;

class HouseLog : public lv::engine::Cloneable<HouseLog> {
 public:
  enum class LogType : std::int32_t {
    unknown = 0,
    visit = RingBellLogTypes::kVisit,
    compliment = RingBellLogTypes::kCompliment
  };
  LV_JSON_NESTED_ENUM(LogType, unknown, visit, compliment)

  // One entry of a house's log.
  struct RingBellLog {
    LogType Type = LogType::unknown;
    std::string UserId;
    std::string Username;
    lv::DateTimeOffset At;
  };

  // The rows of the log list.
  static constexpr float GridHeight = 90.0f;
  static constexpr float WidthPaddingSize = 30.0f;
  // The points one compliment gives (shown in its text).
  static constexpr std::int32_t DefaultComplimentCount = 1;

  // "log_ringbell" with the visitor's name for a bell, "log_receivePoint" with the points and the
  // name for a compliment, the empty text for any other entry.
  static std::string GetLogText(const RingBellLog& data);
  // A row's text: the entry's date and time (with the year, without seconds, with the time word),
  // a line break and its log text.
  static std::string GetRowText(const RingBellLog& data);
  // The entries in the list's order, the last stored first.
  static std::vector<RingBellLog> ShownOrder(const std::vector<RingBellLog>& logs);

  // The recycling list and its row template (a RingBell::Log).
  lv::engine::Ref<lv::engine::ui::LoopScrollRect> verticalScrollController;
  lv::engine::Ref<lv::engine::GameObject> logPrefab;
  // The words over the list while it has no row ("No one has rung here yet."); optional.
  lv::engine::Ref<lv::engine::ui::Text> emptyText;

  // The list with its row template, then the house's log.
  void Setup(const BaseRingBellInfo& info);
  // Fills the list with the entries, the last stored at the top, and scrolls to the top; a null or
  // empty log leaves the list as it was.
  void RefreshLog(const std::vector<RingBellLog>& logs);
  // Lets the list go (the scene's close).
  void Dispose();
  // The entries the list shows, in its order.
  const std::vector<RingBellLog>& Shown() const { return shown_; }

 private:
  Qv::StartInfiniteLoop list_;
  std::vector<RingBellLog> shown_;
};
LV_JSON_STRUCT(HouseLog::RingBellLog, (), (Type, UserId, Username, At))
LV_JSON_RENAME(HouseLog::RingBellLog, {"Type", "type"}, {"UserId", "userId"}, {"Username", "username"}, {"At", "at"})

namespace RingBell {

// A row of the house log: the entry's time, a line break and its text, coloured by its kind.
class Log : public lv::engine::Cloneable<Log>, public IInfiniteScrollCell<HouseLog::RingBellLog> {
 public:
  // A bell's and a compliment's text colours.
  static constexpr lv::engine::Color LogVisitText{0.29f, 0.56f, 0.89f, 1};
  static constexpr lv::engine::Color LogComplimentText{0.93f, 0.55f, 0.16f, 1};

  std::map<HouseLog::LogType, lv::engine::Color> logTextColors{{HouseLog::LogType::visit, LogVisitText},
                                                               {HouseLog::LogType::compliment, LogComplimentText}};
  lv::engine::Ref<lv::engine::ui::Text> text;

  // The row's text; its colour by the entry's kind (an unknown kind keeps the row's colour).
  void InitInfiniteScrollView(const HouseLog::RingBellLog& data) override;
};

}  // namespace RingBell

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::HouseLog::RingBellLog)
