#pragma once
// UiMainGameSkillDropdown: the HUD's list of the local player's active skills and effects. Its
// closed state shows the entry that ends soonest with its time left, counted down in steps that
// follow the size of the time left (a minute while hours are shown, a second under the minutes);
// when that entry's time is used up the local effects are rebuilt, which drops it. Effects without
// an end come last and start no countdown. It also carries the onsen soak timer. Main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/event.hpp"
#include "base/time_span.hpp"
#include "core/lifetime.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"

namespace lv::engine {
class GameObject;
class Transform;
namespace ui {
class Text;
}
}  // namespace lv::engine

namespace Lumaville {

class TMP_DropdownCustom;
struct SkillMasterData;
struct EffectMasterData;

struct SkillDataDropdownOption {
  int optionIndex = 0;
  const SkillMasterData* skill = nullptr;
  const EffectMasterData* effect = nullptr;
  std::string icon;
  std::string title;
  std::string desc;
  lv::TimeSpan timeLeft;  // zero for an effect without an end
};

class UiMainGameSkillDropdown : public lv::core::WithLifetime {
 public:
  static constexpr const char* SkillNamePostFix = "_Name";
  static constexpr const char* SkillDescPostFix = "_Description";
  static constexpr int DurationUnitDigi = 2;
  static constexpr const char* kMissingIcon = "icon_effect000";

  lv::engine::Ref<lv::engine::GameObject> dropdownParent;
  lv::engine::Ref<TMP_DropdownCustom> buffDropDown;
  lv::engine::Ref<lv::engine::ui::Text> onsenSoakText;

  UiMainGameSkillDropdown();
  ~UiMainGameSkillDropdown();
  UiMainGameSkillDropdown(const UiMainGameSkillDropdown&) = delete;
  UiMainGameSkillDropdown& operator=(const UiMainGameSkillDropdown&) = delete;

  // Holds, language changes and the restart; the effect manager's refreshes rebuild the list.
  void Initialize();
  void CreateSkillList();
  void UpdateDropdownData();
  void UpdateDropdownDisplay();
  void UpdateOnsenSoakDuration(int durationSeconds, bool isShow);
  void UpdateOnsenSoakDuration(std::string text);
  void ShowSkillDetailAtIndex(int index);
  void CancelSchedule();
  bool IsCountingDown() const { return cancelToken_ != nullptr; }

  const std::vector<SkillDataDropdownOption>& dropdownDataList() const { return dropdownDataList_; }

  // The countdown's wait for a time left: see the class comment.
  static int ScheduleStepSeconds(lv::TimeSpan remaining);
  // "(" + the duration text + ")" for a time above zero, else "".
  static std::string DurationPrefix(lv::TimeSpan timeLeft);

  void Build(lv::engine::Transform* parent);

 private:
  void CheckShouldStartSchedule();
  static lv::engine::Task<void> ScheduleUpdateTimerSelectedSkill(UiMainGameSkillDropdown* self,
                                                                 lv::core::LifetimeToken alive, lv::TimeSpan duration,
                                                                 lv::engine::CancellationToken token);

  std::vector<SkillDataDropdownOption> dropdownDataList_;
  std::unique_ptr<lv::engine::CancellationTokenSource> cancelToken_;
  lv::Connection languageChange_;
  lv::Connection refreshed_;
  lv::Connection restart_;
};

}  // namespace Lumaville
