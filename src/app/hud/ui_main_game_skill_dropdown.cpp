/*
 * Turns the effect manager's active skills into dropdown options and counts down the time left in
 * the label. A language change or a manager refresh runs CreateSkillList, which fills
 * dropdownDataList_, writes it to the widget in the same order and then starts a countdown if the
 * selected entry is timed. When a countdown runs out it asks the manager to refresh, which leads
 * back to a new list. cancelToken_ belongs to the current countdown, and lifetime tokens keep late
 * callbacks off a destroyed object.
 */
#include "app/hud/ui_main_game_skill_dropdown.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include "ui/widgets/setting_page_widgets.hpp"
#include "base/format.hpp"
#include "content/sprite_loader.hpp"
#include "core/restart_event.hpp"
#include "core/time_utils.hpp"
#include "core/tmp_dropdown_custom.hpp"
#include "data/skill_effect_records.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "work/effect_manager.hpp"

namespace Lumaville {

namespace {

// Labels and countdown steps both go through here, so they agree on the unit and value picked for
// a span.
std::string DurationText(lv::TimeSpan span, TimeUnit& unit, std::int32_t& value) {
  return TimeUtils::GetBiggestUnitTimespan(span, true, unit, value, UiMainGameSkillDropdown::DurationUnitDigi);
}

// The effect's picture of the Effect atlas group, or the default one when it has none (or the
// pictures cannot be read).
std::string IconOf(const EffectMasterData& effect) {
  const std::string name = "icon_" + effect.id;
  try {
    // The load only tests that the picture exists: the sprite is dropped and its name is returned.
    // A null result falls through to the default without a warning.
    if (SpriteLoader::LoadSpritesFromAtlasGroup(SpriteAtlasGroup::Effect, name) != nullptr) return name;
  } catch (const std::exception& e) {
    lv::engine::Debug::LogWarning("[UiMainGameSkillDropdown] The effect picture " + name + " was not read: " + e.what());
  }
  return UiMainGameSkillDropdown::kMissingIcon;
}

}  // namespace

UiMainGameSkillDropdown::UiMainGameSkillDropdown() = default;

UiMainGameSkillDropdown::~UiMainGameSkillDropdown() {
  // Ends the lifetime first, so a countdown or handler that still runs during the teardown finds
  // its token dead and leaves the members alone.
  EndLifetime();
  CancelSchedule();
  languageChange_.Disconnect();
  refreshed_.Disconnect();
}

// Needs Build first, since without buffDropDown the hold callbacks are not attached. The list is
// not filled here; that waits for the first event or a direct CreateSkillList.
void UiMainGameSkillDropdown::Initialize() {
  if (TMP_DropdownCustom* dropdown = buffDropDown.Get()) {
    dropdown->OnHoldingSelectable = [this](int index, lv::engine::RectTransform*) { ShowSkillDetailAtIndex(index); };
    dropdown->OnCancelHoldSelectable = [](int, lv::engine::RectTransform*) { SceneNavigator::HideMoreInfoPopup(); };
  }
  const lv::core::LifetimeToken alive = AliveToken();
  // Titles and descriptions are stored as finished text in the entries, so a new language needs a
  // full rebuild and not just a redraw.
  languageChange_ = LocalizationSystem::AddEventOnLanguageChange([this, alive](auto&&...) {
    if (alive) CreateSkillList();
  });
  refreshed_ = EffectManager::Instance().OnRefreshed.Add([this, alive] {
    if (alive) CreateSkillList();
  });
  RestartEvent::Add([this, alive] {
    if (!alive) return;
    CancelSchedule();
    languageChange_.Disconnect();
  });
}

void UiMainGameSkillDropdown::CreateSkillList() {
  lv::engine::Debug::Log("-- CreateSkillList --");
  UpdateDropdownData();
  UpdateDropdownDisplay();
}

void UiMainGameSkillDropdown::UpdateDropdownData() {
  std::vector<SkillDataDropdownOption> list;
  EffectManager& effects = EffectManager::Instance();
  // Read once, so that all entries are measured from the same moment and sort consistently.
  const lv::DateTimeOffset now = TimeUtils::Now();
  for (const std::string& skillId : effects.ActiveList()) {
    const SkillMasterData* skill = nullptr;
    const EffectMasterData* effect = nullptr;
    // The lookup must succeed before skill is dereferenced; the short circuit keeps that order.
    if (!effects.TryGetActiveSkillAndEffectData(skillId, skill, effect) || !skill->isShow) continue;
    SkillDataDropdownOption entry;
    const auto end = effects.GetExpireTimeOfSkill(skillId);
    // Zero stands for "no end" in the sort, the prefix and the countdown start.
    entry.timeLeft = end ? *end - now : lv::TimeSpan();
    entry.skill = skill;
    entry.effect = effect;
    entry.title = LocalizationSystem::GetSkillEffectTitleAndDescription(skillId + SkillNamePostFix);
    entry.desc = LocalizationSystem::GetSkillEffectTitleAndDescription(skillId + SkillDescPostFix);
    entry.icon = IconOf(*effect);
    // Numbers the entries in the manager's order; the sort below does not renumber them.
    entry.optionIndex = static_cast<int>(list.size());
    list.push_back(std::move(entry));
  }
  // Timed entries first, soonest first; those without an end keep their order at the end.
  std::stable_sort(list.begin(), list.end(), [](const SkillDataDropdownOption& a, const SkillDataDropdownOption& b) {
    const bool aTimed = a.timeLeft != lv::TimeSpan();
    const bool bTimed = b.timeLeft != lv::TimeSpan();
    // Two entries without an end compare as equal, which lets the stable sort keep their order.
    // Times left of 0, 300 s and 60 s come out as 60 s, 300 s, 0.
    if (aTimed != bTimed) return aTimed;
    return aTimed && a.timeLeft < b.timeLeft;
  });
  dropdownDataList_ = std::move(list);
  if (lv::engine::GameObject* parent = dropdownParent.Get()) parent->SetActive(!dropdownDataList_.empty());
}

std::string UiMainGameSkillDropdown::DurationPrefix(lv::TimeSpan timeLeft) {
  if (timeLeft <= lv::TimeSpan()) return std::string();
  TimeUnit unit = TimeUnit::None;
  std::int32_t value = 0;
  return "(" + DurationText(timeLeft, unit, value) + ")";
}

void UiMainGameSkillDropdown::UpdateDropdownDisplay() {
  TMP_DropdownCustom* dropdown = buffDropDown.Get();
  if (dropdown == nullptr) return;
  dropdown->ClearOptions();
  std::vector<lv::engine::ui::Dropdown::OptionData> options;
  for (const SkillDataDropdownOption& entry : dropdownDataList_) {
    options.push_back({DurationPrefix(entry.timeLeft) + " " + entry.title, entry.icon});
  }
  dropdown->AddOptions(options);
  // Selects the soonest entry without firing the change event. This comes before
  // CheckShouldStartSchedule, which reads the selected index to choose the time to count down.
  dropdown->SetValueWithoutNotify(0);
  dropdown->RefreshShownValue();
  CheckShouldStartSchedule();
}

void UiMainGameSkillDropdown::CheckShouldStartSchedule() {
  TMP_DropdownCustom* dropdown = buffDropDown.Get();
  const int index = dropdown ? dropdown->value() : 0;
  // Also covers the empty list, where index 0 is already out of range.
  if (index < 0 || index >= static_cast<int>(dropdownDataList_.size())) return;
  const lv::TimeSpan timeLeft = dropdownDataList_[static_cast<std::size_t>(index)].timeLeft;
  if (timeLeft <= lv::TimeSpan()) return;
  lv::engine::Debug::Log(lv::Format("shortest time left skill: {0}s", static_cast<std::int64_t>(timeLeft.TotalSeconds())));
  // Stops the previous countdown before its source is replaced, so that two loops do not write to
  // the same label.
  CancelSchedule();
  cancelToken_ = std::make_unique<lv::engine::CancellationTokenSource>();
  ScheduleUpdateTimerSelectedSkill(this, AliveToken(), timeLeft, cancelToken_->Token()).Forget();
}

// Picks the wait until the label is next worth changing, normally one of the next smaller unit: 3
// hours left waits 60 s, 5 minutes left waits 1 s.
int UiMainGameSkillDropdown::ScheduleStepSeconds(lv::TimeSpan remaining) {
  TimeUnit unit = TimeUnit::None;
  std::int32_t value = 0;
  DurationText(remaining, unit, value);
  const auto seconds = [](TimeUnit u) { return TimeUtils::UnitDurationInSeconds.at(u); };
  // With a single big unit left, waits out the smaller part plus one second, so the next text can
  // drop to the smaller unit. At 1 min 20 s the step is 1 * 20 + 1 = 21 s, which leaves 59 s.
  if (value == 1 && unit >= TimeUnit::Minute) {
    const TimeUnit lower = static_cast<TimeUnit>(static_cast<std::int32_t>(unit) - 1);
    const std::int32_t count = lower == TimeUnit::Second   ? remaining.Seconds()
                               : lower == TimeUnit::Minute ? remaining.Minutes()
                                                           : remaining.Hours();
    return seconds(lower) * count + 1;
  }
  // Seconds have no smaller unit here, so the step is held at one second and cannot become zero.
  const TimeUnit lower = std::max(TimeUnit::Second, static_cast<TimeUnit>(static_cast<std::int32_t>(unit) - 1));
  return seconds(lower);
}

// Static, with the token passed by value: the coroutine keeps its own copy and can test it after a
// wait without touching self, which may be gone by then.
lv::engine::Task<void> UiMainGameSkillDropdown::ScheduleUpdateTimerSelectedSkill(UiMainGameSkillDropdown* self,
                                                                                lv::core::LifetimeToken alive,
                                                                                lv::TimeSpan duration,
                                                                                lv::engine::CancellationToken token) {
  lv::TimeSpan remaining = duration;
  while (true) {
    TimeUnit unit = TimeUnit::None;
    std::int32_t value = 0;
    const std::string text = DurationText(remaining, unit, value);
    const int step = ScheduleStepSeconds(remaining);
    co_await lv::engine::Delay(step * 1000, false, token);
    if (!alive) co_return;
    // Steps are whole seconds, so the last one can pass zero: 2.4 s goes to 1.4, 0.4 and -0.6.
    // That is why the end is tested with <= and not with equality.
    remaining = remaining - lv::TimeSpan::FromSeconds(step);
    if (self->dropdownDataList_.empty()) co_return;
    // Fetched again after each wait, because a rebuild in the meantime replaces the vector and
    // would leave an older reference dangling.
    SkillDataDropdownOption& first = self->dropdownDataList_.front();
    first.timeLeft = remaining;
    if (TMP_DropdownCustom* dropdown = self->buffDropDown.Get()) {
      const int index = dropdown->value();
      // Works on a copy of the options, then hands the whole set back and selects the same index
      // again without an event.
      std::vector<lv::engine::ui::Dropdown::OptionData> options = dropdown->options();
      if (index >= 0 && index < static_cast<int>(options.size())) {
        options[static_cast<std::size_t>(index)].text =
            remaining > lv::TimeSpan() ? "(" + text + ") " + first.title : first.title;
        dropdown->SetOptions(std::move(options));
        dropdown->SetValueWithoutNotify(index);
        dropdown->RefreshShownValue();
      }
    }
    if (remaining <= lv::TimeSpan()) break;
  }
  // The countdown is over: its source is forgotten and the local effects are rebuilt.
  std::unique_ptr<lv::engine::CancellationTokenSource> finished = std::move(self->cancelToken_);
  lv::engine::Debug::Log("Schedule update timer ends. -> refresh");
  // The source has to be out of cancelToken_ by now: the refresh can rebuild the list and start a
  // new countdown, which stores its own source there.
  EffectManager::Instance().Refresh();
}

// Does nothing when no countdown is held. Clearing the pointer is what makes IsCountingDown false.
void UiMainGameSkillDropdown::CancelSchedule() {
  if (!cancelToken_) return;
  cancelToken_->Cancel();
  cancelToken_.reset();
}

void UiMainGameSkillDropdown::ShowSkillDetailAtIndex(int index) {
  // Options are written in the order of dropdownDataList_, so the held index fits both; the check
  // covers an index that the current list no longer has.
  if (index < 0 || index >= static_cast<int>(dropdownDataList_.size())) return;
  const SkillMasterData* skill = dropdownDataList_[static_cast<std::size_t>(index)].skill;
  if (SceneNavigator* navigator = SceneNavigator::Instance(); navigator != nullptr && skill != nullptr) {
    navigator->ShowItemDetailPopup(skill->skillId);
  }
}

// Shows or hides the badge, which is the text's parent, and writes the time even when hiding it.
// 3725 seconds reads 01:02:05.
void UiMainGameSkillDropdown::UpdateOnsenSoakDuration(int durationSeconds, bool isShow) {
  if (lv::engine::ui::Text* text = onsenSoakText.Get()) {
    if (lv::engine::Transform* badge = text->transform()->parent()) badge->gameObject()->SetActive(isShow);
    const lv::TimeSpan span = lv::TimeSpan::FromSeconds(durationSeconds);
    text->SetText(lv::Format("{0:D2}:{1:D2}:{2:D2}", span.Hours(), span.Minutes(), span.Seconds()));
  }
}

// Takes ready-made text in place of a time and always shows the badge.
void UiMainGameSkillDropdown::UpdateOnsenSoakDuration(std::string text) {
  if (lv::engine::ui::Text* label = onsenSoakText.Get()) {
    if (lv::engine::Transform* badge = label->transform()->parent()) badge->gameObject()->SetActive(true);
    label->SetText(std::move(text));
  }
}

void UiMainGameSkillDropdown::Build(lv::engine::Transform* parent) {
  lv::engine::GameObject* root = setting_page::MakePage("SkillDropdown", parent);
  dropdownParent = root;
  lv::engine::GameObject* list = setting_page::MakePage("BuffDropDown", root->transform());
  auto* band = list->AddComponent<lv::engine::ui::Image>();
  band->SetColor({0.08f, 0.1f, 0.16f, 0.7f});
  auto* dropdown = list->AddComponent<TMP_DropdownCustom>();
  lv::engine::ui::Text* caption = setting_page::MakeText("Caption", list->transform());
  caption->SetAlignment(lv::engine::ui::TextAnchor::MiddleLeft);
  dropdown->SetCaptionText(caption);
  buffDropDown = dropdown;
  lv::engine::GameObject* badge = setting_page::MakePage("OnsenSoak", root->transform());
  onsenSoakText = setting_page::MakeText("Time", badge->transform());
  badge->SetActive(false);
  // Stays hidden until UpdateDropdownData finds at least one entry to show.
  root->SetActive(false);
}

}  // namespace Lumaville
