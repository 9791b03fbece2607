#pragma once
// ClubWorkboard: the activity-log board of the club's info tab. It turns the club's stored
// activity entries into one localized line each ("club_log_" + the action's name, after the
// entry's date), newest first, resolving user ids to display names through a cache that lives as
// long as the board, and shows the lines in a recycling list of WorkboardNode cells. A fill that a
// later fill overtakes while it waits for a name shows nothing of its own: the latest fill wins.
// Main thread.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/lifetime.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "player/club_records.hpp"
#include "ui/lists/start_infinite_loop.hpp"

namespace Lumaville::Club {

class WorkboardNode : public lv::engine::Cloneable<WorkboardNode>, public IInfiniteScrollCell<std::string> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> logText;
  void InitInfiniteScrollView(const std::string& text) override;
};

class ClubWorkboard : public lv::core::WithLifetime {
 public:
  static constexpr float GridHeight = 120;
  static constexpr float WidthPaddingSize = 5;
  static constexpr std::string_view ClubLogFormat = "club_log_";

  lv::engine::Ref<lv::engine::ui::LoopScrollRect> scrollList;
  lv::engine::Ref<lv::engine::GameObject> cellTemplate;

  void Init();
  void SetSizeGrid();
  // Fills the board from the entries, the last stored first; none leaves it empty.
  lv::engine::Task<void> ShowWorkBoardText(std::optional<std::vector<ClubActivityLog>> activityLog);
  // The entry's board line: date + "<br>" + text; empty for an action without a line (none for
  // the action none).
  lv::engine::Task<std::optional<std::string>> GenerateLogText(ClubActivityLog log);
  // A display name: the cached one, else the stored username (cached), else the server's (cached
  // when not empty); none for an empty id.
  lv::engine::Task<std::optional<std::string>> GetName(std::string id, std::string username);
  // The line's text for the action with the resolved names; empty when the action has no line,
  // none for the action none.
  static std::optional<std::string> LineText(const ClubActivityLog& log, const std::string& actorName,
                                             const std::string& targetName);

  const std::vector<std::string>& LogTexts() const { return logTextList; }
  const std::map<std::string, std::string>& NameCache() const { return tmpUserNameByUserIdDict; }
  void Dispose();

 private:
  Qv::StartInfiniteLoop startInfiniteLoop;
  std::map<std::string, std::string> tmpUserNameByUserIdDict;
  std::vector<std::string> logTextList;
  std::uint64_t fillGeneration_ = 0;
};

}  // namespace Lumaville::Club
