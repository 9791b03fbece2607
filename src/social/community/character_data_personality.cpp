#include "social/community/character_data_personality.hpp"

#include <algorithm>
#include <utility>

#include "base/culture.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/text.hpp"
#include "social/community/psn_matching_manager.hpp"
#include "localization/localization_system.hpp"
#include "ui/widgets/radar_chart.hpp"

namespace Lumaville::CharaterData {

namespace {

// The group and its scale live for the whole run; a destroyed view reads null and is skipped.
struct Group {
  std::vector<lv::engine::Ref<Personality>> views;
  std::int32_t maxAttributeValue = 0;
};

Group& SharedGroup() {
  static Group group;
  return group;
}

void SetLabel(const lv::engine::Ref<lv::engine::ui::Text>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

// "N0": the whole number with thousands separators.
std::string Whole(std::int64_t value) { return lv::FormatNumber(value, "N0", lv::CultureInfo::Current()); }

}  // namespace

void Personality::ShowOwnData() {
  Show();
  if (isInit) return;
  isInit = true;
  AddToCompareGroupAndSetData(Psn::PSNMatchingManager::Instance().MyPSN());
}

void Personality::ShowData(std::string userId) {
  if (isInit) return;
  // Set before the wait: showing the page again meanwhile does not read twice.
  isInit = true;
  LoadTarget(lv::engine::Ref<Personality>(this), std::move(userId)).Forget();
}

lv::engine::Task<void> Personality::LoadTarget(lv::engine::Ref<Personality> page, std::string userId) {
  std::shared_ptr<Psn::PSNMatchingData> pair =
      co_await Psn::PSNMatchingManager::Instance().GetMatchingDataWith(std::move(userId), true);
  // Without a pair (no personality in the account) the page stays empty.
  if (!pair || !page) co_return;
  page->AddToCompareGroupAndSetData(pair->targetPSN);
}

void Personality::AddToCompareGroupAndSetData(PersonalityData data) {
  if (!data.isProcessed()) data.Process();
  data_ = data;
  graphAttrInt_ = data.rawValue().value_or(std::array<std::int32_t, 6>{});
  Group& group = SharedGroup();
  for (std::int32_t score : graphAttrInt_) group.maxAttributeValue = std::max(group.maxAttributeValue, score);
  const lv::engine::Ref<Personality> self(this);
  if (std::find(group.views.begin(), group.views.end(), self) == group.views.end()) group.views.push_back(self);
  std::erase_if(group.views, [](const lv::engine::Ref<Personality>& view) { return !view; });
  // Copied first: a redraw never changes the group, but the list stays valid whatever it does.
  const std::vector<lv::engine::Ref<Personality>> views = group.views;
  for (const lv::engine::Ref<Personality>& view : views) {
    if (view) view->SetNewMaxValue(group.maxAttributeValue);
  }
  SetTextValue(data);
}

void Personality::SetNewMaxValue(std::int32_t newMaxAttr) {
  if (newMaxAttr == maxAttr_) return;
  maxAttr_ = newMaxAttr;
  RefreshGraphAttr();
}

void Personality::RefreshGraphAttr() {
  // A scale of 0 draws nothing (every score is 0): the chart keeps its full rectangle.
  if (maxAttr_ == 0) return;
  std::vector<float> values;
  values.reserve(graphAttrInt_.size());
  for (std::int32_t score : graphAttrInt_) values.push_back(static_cast<float>(score) / static_cast<float>(maxAttr_));
  if (radarChart) radarChart->SetParameters(values);
}

void Personality::SetTextValue(const PersonalityData& data) {
  if (!details || !details->activeInHierarchy()) return;
  SetLabel(realisticText, Whole(data.realistic));
  SetLabel(artisticText, Whole(data.artistic));
  SetLabel(enterprisingText, Whole(data.enterprising));
  SetLabel(socialText, Whole(data.social));
  SetLabel(conventional, Whole(data.conventional));
  SetLabel(investigtiveText, Whole(data.investigative));
  std::string total;
  if (LocalizationSystem::TryGetText("data_total_number", total)) {
    total = LocalizationSystem::GetTextFormat("data_total_number", Whole(data.summary()));
  }
  SetLabel(totalPSN, std::move(total));
}

std::int32_t Personality::MaxAttributeValue() { return SharedGroup().maxAttributeValue; }

std::vector<Personality*> Personality::CompareGroup() {
  std::vector<Personality*> living;
  for (const lv::engine::Ref<Personality>& view : SharedGroup().views) {
    if (Personality* page = view.Get()) living.push_back(page);
  }
  return living;
}

void Personality::ResetForTests() { SharedGroup() = Group{}; }

}  // namespace Lumaville::CharaterData
