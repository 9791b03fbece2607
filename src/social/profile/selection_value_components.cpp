/*
 * Runs the editable value fields of the profile screen, from showing the stored value, through the
 * popup, to the update request and the new graphic. The base class owns the popup template, the
 * popup instance and the icon and label; a field supplies its current value, its choices, its
 * image format and its request. The choices and the current value of a field must use the same
 * key, because the popup matches them by it. Coroutines and callbacks hold a Ref to the field and
 * test it after a wait, since the field can be gone by then. InitializeAsync must finish loading
 * the template before a tap can show anything.
 */
#include "social/profile/selection_value_components.hpp"
#include "social/profile/profile_town.hpp"
#include "ui_state/navigator_state.hpp"

#include <algorithm>
#include <utility>

#include "base/format.hpp"
#include "base/json/enum_names.hpp"
#include "content/sprite_loader.hpp"
#include "protocol/shared_enums.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "player/level_and_exp.hpp"
#include "player/player_data.hpp"
#include "social/profile/profile_ui_parts.hpp"
#include "social/profile/target_profile_data.hpp"
#include "social/profile/update_profile.hpp"
#include "social/profile/user_profile_scene.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/popup_manager.hpp"
#include "work/career.hpp"

namespace Lumaville::Profile {

namespace {

// The first value of a dictionary; "" for an empty or missing one.
std::string FirstValue(const std::shared_ptr<SelectionKeys>& keys) {
  // With several keys the one set first wins: for DateBirth that is the day, which its SetGraphic
  // then ignores.
  if (!keys || keys->empty()) return {};
  return keys->begin()->second;
}

// The ids offered, and later sent, are the enum entry names, in the order EnumEntries lists them.
template <class E>
std::shared_ptr<SelectionValues> EnumNames(std::string key) {
  std::vector<std::string> names;
  for (const auto& entry : lv::EnumEntries<E>()) names.emplace_back(entry.name);
  auto values = std::make_shared<SelectionValues>();
  values->Set(std::move(key), std::move(names));
  return values;
}

// Stands in for a profile value not yet set. OnConfirmSelection compares against the same
// fallback, so confirming it on an unset value sends nothing.
std::string OrDefault(const std::string& value, std::string_view fallback) {
  return value.empty() ? std::string(fallback) : value;
}

}  // namespace

// ---- SelectionPopupComponent

std::shared_ptr<SelectionKeys> SelectionPopupComponent::OneKey(std::string key, std::string value) {
  auto keys = std::make_shared<SelectionKeys>();
  keys->Set(std::move(key), std::move(value));
  return keys;
}

std::shared_ptr<SelectionLocalize> SelectionPopupComponent::OneFlag(std::string key, bool localize) {
  auto flags = std::make_shared<SelectionLocalize>();
  flags->Set(std::move(key), localize);
  return flags;
}

// On another player's profile this returns before the listener is added, so taps do nothing and no
// template is loaded. On the own profile the listener comes first: a tap during the load reaches
// ShowSelection, which returns because instantiateAsset is still null.
lv::engine::Task<void> SelectionPopupComponent::InitializeAsync() {
  if (!TargetProfileData::IsSelf()) co_return;
  const lv::engine::Ref<SelectionPopupComponent> self(this);
  if (lv::engine::ui::Button* widget = button.Get()) {
    widget->onClick.AddListener([self] {
      if (SelectionPopupComponent* component = self.Get()) component->OnInteract();
    });
  }
  std::shared_ptr<Loader> loader = co_await Loader::LoadLocationAsync(ProfileSelectionPopupPath);
  // The field went away during the load, so no member will take over the loader; it has to be
  // disposed here.
  if (!self.Get()) {
    if (loader) loader->Dispose();
    co_return;
  }
  instantiateAsset = std::move(loader);
}

// Ownership is tested again at each refresh, so the field follows whichever profile is open.
lv::engine::Task<void> SelectionPopupComponent::SetValueAsync() {
  SetInteractable(TargetProfileData::IsSelf());
  SetGraphic(FirstValue(GetCurrentSelectKey()));
  co_await BaseProfileButton::SetValueAsync();
}

// The work is handed over as a function and may start later, so it looks the field up again and
// yields a completed task if it is gone.
void SelectionPopupComponent::OnInteract() {
  const lv::engine::Ref<SelectionPopupComponent> self(this);
  ProfileTown::Overlays().ExecuteWithAlphaOverlayVoid([self]() -> lv::engine::Task<void> {
    if (SelectionPopupComponent* component = self.Get()) return component->ShowSelection();
    return lv::engine::CompletedTask();
  });
  BaseProfileComponent::OnInteract();
}

lv::engine::Task<void> SelectionPopupComponent::ShowSelection() {
  // Tested before the overlay flag is raised, so an early return leaves no flag to take back.
  if (!instantiateAsset) co_return;
  if (setOverlayPopup) setOverlayPopup(true);
  const lv::engine::Ref<SelectionPopupComponent> self(this);
  // Dispose resets the member; this copy keeps the loader object alive across the await.
  std::shared_ptr<Loader> loader = instantiateAsset;
  SelectionPopup* popup = co_await loader->InstantiateAsync(popupContainer.Get());
  if (!self.Get()) co_return;
  if (popup == nullptr) {
    lv::engine::Debug::LogError("The selection popup template made nothing");
    // Lowers the overlay flag raised above, as no popup will come to cancel or confirm.
    ClearPopup();
    co_return;
  }
  // Stored before Initialize is awaited, so ClearPopup and Dispose can reach a popup that is still
  // being filled.
  selectionPopup = popup;
  auto data = std::make_shared<SelectionPopupData>();
  data->Type = SelectionType();
  data->Headerkey = lv::Format("{0}_Profile", ProfileComponentName(ProfileComponent()));
  // The fields here build a new dictionary on each call. The popup may therefore write the tapped
  // value into this one without touching the profile data that OnConfirmSelection compares with.
  data->CurrentSelectKeys = GetCurrentSelectKey();
  data->Values = GetSelectionValues();
  data->IconFormat = ImageFomat();
  data->OnConfirm = [self](std::shared_ptr<SelectionKeys> chosen) {
    if (SelectionPopupComponent* component = self.Get()) component->OnConfirmSelection(std::move(chosen));
  };
  data->OnCancel = [self] {
    if (SelectionPopupComponent* component = self.Get()) component->ClearPopup();
  };
  data->IsSetLocalizeValues = GetIsLocalizeValues();
  co_await popup->Initialize(data);
}

// Compares the chosen id with a freshly read current value. An equal id only closes the popup; a
// different one goes to the field's own RequestChangeSelectionId, with the id copied into the job
// because the popup and its dictionary are given up below.
void SelectionPopupComponent::OnConfirmSelection(std::shared_ptr<SelectionKeys> selectionValue) {
  const std::string id = FirstValue(selectionValue);
  if (id != FirstValue(GetCurrentSelectKey())) {
    const lv::engine::Ref<SelectionPopupComponent> self(this);
    ProfileTown::Overlays().ExecuteWithAlphaOverlayVoid([self, id]() -> lv::engine::Task<void> {
      if (SelectionPopupComponent* component = self.Get()) return component->RequestChangeSelectionId(id);
      return lv::engine::CompletedTask();
    });
  }
  ClearPopup();
}

// Does nothing by default. DateBirth keeps this one, since it replaces OnConfirmSelection and
// sends two values through RequestChangeSelection.
lv::engine::Task<void> SelectionPopupComponent::RequestChangeSelectionId(std::string) { co_return; }

// Disposes the popup before its instance is released, and keeps the loader so that the next tap
// can make another. Calling it with no popup open is harmless: the Ref is simply empty.
void SelectionPopupComponent::ClearPopup() {
  if (setOverlayPopup) setOverlayPopup(false);
  if (SelectionPopup* popup = selectionPopup.Get()) popup->Dispose();
  selectionPopup = nullptr;
  if (instantiateAsset) instantiateAsset->ReleaseInstances();
}

// Unlike ClearPopup this gives up the template too. Resetting the loader makes a later
// ShowSelection return at once.
void SelectionPopupComponent::Dispose() {
  if (setOverlayPopup) setOverlayPopup(false);
  if (SelectionPopup* popup = selectionPopup.Get()) popup->Dispose();
  selectionPopup = nullptr;
  if (instantiateAsset) {
    if (lv::engine::ui::Image* icon = image.Get()) icon->SetSprite("");
    instantiateAsset->Dispose();
    instantiateAsset.reset();
  }
}

void SelectionPopupComponent::SetGraphic(const std::string& id) {
  SetIconImage(id);
  SetLocalizeText(id);
}

// Remembers the last id so that a refresh with the same value loads no sprite. The id is recorded
// only when there is an image to show it. With the format "icon_status_{0}" the id "single" loads
// "icon_status_single".
void SelectionPopupComponent::SetIconImage(const std::string& id) {
  lv::engine::ui::Image* icon = image.Get();
  if (icon == nullptr || currentImageId == id) return;
  currentImageId = id;
  const SpriteLoader::Sprite sprite = SpriteLoader::LoadSpritesFromAtlasGroup(
      SpriteAtlasGroup::Profile, lv::Format(ImageFomat(), id), SpriteLoader::LoadSpriteType::Panel);
  icon->SetSprite(sprite ? sprite->name() : std::string());
  icon->SetEnabled(true);
}

void SelectionPopupComponent::SetLocalizeText(const std::string& id) {
  // currentTextId starts without a value, which differs even from an empty id, so the first call
  // goes through.
  if (currentTextId == id) return;
  currentTextId = id;
  SetText(LocalizationSystem::GetText(id, false));
}

void SelectionPopupComponent::SetText(const std::string& value) {
  if (lv::engine::ui::Text* label = text.Get()) label->SetText(value);
}

// T must derive from SelectionPopupComponent. The object is renamed only after AddComponent,
// because the name comes from the component's own ProfileComponent. The background image and
// button sit on the field itself, the icon and label on children.
template <class T>
T* SelectionPopupComponent::BuildField(lv::engine::Transform* panel, lv::engine::Transform* popupLayer) {
  lv::engine::GameObject* object = CreateUiPart("Field", panel, 300, 80);
  T* field = object->AddComponent<T>();
  object->SetName(std::string(ProfileComponentName(field->ProfileComponent())));
  field->bgImage = object->AddComponent<lv::engine::ui::Image>();
  field->button = object->AddComponent<lv::engine::ui::Button>();
  field->image = CreateUiPart("Icon", object->transform(), 64, 64)->AddComponent<lv::engine::ui::Image>();
  field->text = CreateUiPart("Label", object->transform(), 220, 64)->AddComponent<lv::engine::ui::Text>();
  field->popupContainer = popupLayer;
  return field;
}

// BuildField is a template whose body is only in this source file, so its instantiations are made
// here; a new kind of field needs its line in this list.
void SelectionPopupComponent::RegisterFields() {
  using Pass = UserProfileScene::Pass;
  UserProfileScene::RegisterComponent(Pass::Main, &BuildField<Career>);
  UserProfileScene::RegisterComponent(Pass::Main, &BuildField<SexualOrientation>);
  UserProfileScene::RegisterComponent(Pass::Main, &BuildField<Status>);
  UserProfileScene::RegisterComponent(Pass::Main, &BuildField<DateBirth>);
  UserProfileScene::RegisterComponent(Pass::Main, &BuildField<BloodType>);
  UserProfileScene::RegisterComponent(Pass::Main, &BuildField<PersonalityType>);
}

// ---- Career

std::shared_ptr<SelectionKeys> Career::GetCurrentSelectKey() const {
  // Taken as stored, with no fallback, so an empty career stays an empty id.
  return OneKey("value", TargetProfileData::Metadata.Career);
}

std::shared_ptr<SelectionValues> Career::GetSelectionValues() const {
  std::vector<std::string> careers;
  // Without an experience dictionary the list stays empty, but the key is still set.
  if (const auto& experience = PlayerData::LevelAndExp.JobExpDataDict()) {
    for (const auto& entry : *experience) careers.push_back(entry.first);
  }
  auto values = std::make_shared<SelectionValues>();
  values->Set("value", std::move(careers));
  return values;
}

// The id is taken by value, so the coroutine owns it across the await. The leading :: picks the
// career service, as plain Career here means this class.
lv::engine::Task<void> Career::RequestChangeSelectionId(std::string selectionId) {
  const lv::engine::Ref<Career> self(this);
  const bool changed = co_await ::Lumaville::Career::RequestChangeActiveCareer(selectionId);
  if (!self.Get()) co_return;
  if (changed) {
    SetGraphic(selectionId);
  } else {
    PopupManager::ShowMessagePopup(PopupMessageType::RequestFailed);
  }
}

// ---- SexualOrientation and Status

std::shared_ptr<SelectionKeys> SexualOrientation::GetCurrentSelectKey() const {
  // An empty orientation counts as the female entry, both on the label and as the popup's
  // selection.
  return OneKey("value", OrDefault(TargetProfileData::Metadata.Profile.GenderOrientation,
                                   lv::EnumName(GenderOrientation::female)));
}

std::shared_ptr<SelectionValues> SexualOrientation::GetSelectionValues() const {
  return EnumNames<GenderOrientation>("value");
}

// On a refused change the old graphic stays and no message is shown from here, unlike Career.
lv::engine::Task<void> SexualOrientation::RequestChangeSelectionId(std::string selectionId) {
  const lv::engine::Ref<SexualOrientation> self(this);
  const bool changed = co_await UpdateProfile::UpdateSexualOrientation(selectionId);
  if (self.Get() && changed) SetGraphic(selectionId);
}

std::shared_ptr<SelectionKeys> Status::GetCurrentSelectKey() const {
  // The leading :: names the enum, which this class of the same name hides.
  return OneKey("value", OrDefault(TargetProfileData::Metadata.Profile.Status, lv::EnumName(::Lumaville::Status::single)));
}

std::shared_ptr<SelectionValues> Status::GetSelectionValues() const { return EnumNames<::Lumaville::Status>("value"); }

lv::engine::Task<void> Status::RequestChangeSelectionId(std::string selectionId) {
  const lv::engine::Ref<Status> self(this);
  const bool changed = co_await UpdateProfile::UpdateStatus(selectionId);
  if (self.Get() && changed) SetGraphic(selectionId);
}

// ---- BloodType and PersonalityType

std::shared_ptr<SelectionKeys> BloodType::GetCurrentSelectKey() const {
  // An empty value falls back to the first entry, "Undisclosed".
  return OneKey(ValueKey, OrDefault(TargetProfileData::Metadata.Profile.BloodType, BloodTypes[0]));
}

// Shows the value the update returns, not the one sent. No value or an empty one leaves the label
// as it was.
lv::engine::Task<void> BloodType::RequestChangeSelectionId(std::string selectionId) {
  const lv::engine::Ref<BloodType> self(this);
  const std::optional<std::string> stored = co_await UpdateProfile::UpdateBloodType(selectionId);
  if (self.Get() && stored && !stored->empty()) SetGraphic(*stored);
}

// Replaces the base version to look the text up in the profile table and leave the icon alone.
void BloodType::SetGraphic(const std::string& id) {
  if (currentTextId == id) return;
  currentTextId = id;
  SetText(LocalizationSystem::GetProfileLocalized(id, false));
}

std::shared_ptr<SelectionKeys> PersonalityType::GetCurrentSelectKey() const {
  return OneKey(ValueKey, OrDefault(TargetProfileData::Metadata.Profile.MBTI, PersonalityTypes[0]));
}

// Follows BloodType: the returned value is shown, and an empty or absent one changes nothing.
lv::engine::Task<void> PersonalityType::RequestChangeSelectionId(std::string selectionId) {
  const lv::engine::Ref<PersonalityType> self(this);
  const std::optional<std::string> stored = co_await UpdateProfile::UpdatePersonalityType(selectionId);
  if (self.Get() && stored && !stored->empty()) SetGraphic(*stored);
}

void PersonalityType::SetGraphic(const std::string& id) {
  if (currentTextId == id) return;
  currentTextId = id;
  SetText(LocalizationSystem::GetProfileLocalized(id, false));
}

// ---- DateBirth

std::shared_ptr<SelectionKeys> DateBirth::GetCurrentSelectKey() const {
  // Day and month count from 1, the arrays from 0: 29 February gives Days[28], "29", and
  // Months[1], "February". The day is set first, which puts its wheel first.
  const lv::DateTimeOffset& date = TargetProfileData::Metadata.Profile.BirthDate;
  auto keys = std::make_shared<SelectionKeys>();
  keys->Set(DayKey, std::string(Days[static_cast<std::size_t>(date.Day() - 1)]));
  keys->Set(MonthKey, std::string(Months[static_cast<std::size_t>(date.Month() - 1)]));
  return keys;
}

// The day wheel offers 1 to 31 whatever the month, so impossible pairs can be chosen and are
// caught in OnConfirmSelection.
std::shared_ptr<SelectionValues> DateBirth::GetSelectionValues() const {
  auto values = std::make_shared<SelectionValues>();
  values->Set(DayKey, std::vector<std::string>(Days.begin(), Days.end()));
  values->Set(MonthKey, std::vector<std::string>(Months.begin(), Months.end()));
  return values;
}

std::shared_ptr<SelectionLocalize> DateBirth::GetIsLocalizeValues() const {
  auto flags = std::make_shared<SelectionLocalize>();
  flags->Set(DayKey, false);
  flags->Set(MonthKey, true);
  return flags;
}

// Turns the two texts back into numbers by their place in the lists: "31" at index 30 gives 31 and
// "April" at index 3 gives 4, a pair that is then rejected. The date is not compared with the
// current one, so confirming an unchanged date sends it again.
void DateBirth::OnConfirmSelection(std::shared_ptr<SelectionKeys> selectionValue) {
  const auto position = [&selectionValue](const char* key, const auto& list) -> std::int32_t {
    const std::string* chosen = selectionValue ? selectionValue->Find(key) : nullptr;
    // Zero marks a key or text that was not found; IsValidDayAndMonth refuses it.
    if (chosen == nullptr) return 0;
    const auto it = std::find(list.begin(), list.end(), *chosen);
    return it == list.end() ? 0 : static_cast<std::int32_t>(it - list.begin()) + 1;
  };
  const std::int32_t day = position(DayKey, Days);
  const std::int32_t month = position(MonthKey, Months);
  if (!IsValidDayAndMonth(day, month)) {
    NavigatorState::ShowMessagePopup(LocalizationSystem::GetProfileLocalized("invalidDate", true));
    return;
  }
  const lv::engine::Ref<DateBirth> self(this);
  // The popup stays open here; RequestChangeSelection closes it once the reply is in.
  auto job = ProfileTown::Overlays().ExecuteWithAlphaOverlay(
      OverlayUITaskExecute::TaskFunction<void>([self, day, month]() -> lv::engine::Task<void> {
        if (DateBirth* component = self.Get()) return component->RequestChangeSelection(day, month);
        return lv::engine::CompletedTask();
      }));
  job.Forget();
}

bool DateBirth::IsValidDayAndMonth(std::int32_t day, std::int32_t month) {
  // The month is tested first because it indexes DaysInMonth below.
  if (month < 1 || month > 12) return false;
  return day >= 1 && day <= DaysInMonth[static_cast<std::size_t>(month - 1)];
}

// Expects a pair that IsValidDayAndMonth has accepted.
lv::DateTimeOffset DateBirth::BirthDateOf(std::int32_t day, std::int32_t month) {
  const std::int32_t year = month == 2 && day == 29 ? 4 : 1;
  return lv::DateTimeOffset(year, month, day, 0, 0, 0, lv::TimeSpan());
}

lv::engine::Task<void> DateBirth::RequestChangeSelection(std::int32_t day, std::int32_t month) {
  const lv::engine::Ref<DateBirth> self(this);
  const bool changed = co_await UpdateProfile::UpdateBirthData(BirthDateOf(day, month));
  if (!self.Get()) co_return;
  if (changed) {
    // Redraws from the profile metadata, not from the day and month sent, so it relies on the
    // update having stored the new date there.
    co_await SetValueAsync();
    if (!self.Get()) co_return;
  }
  // Reached after a refused change too, so the popup closes either way.
  ClearPopup();
}

// Works on the day of the year. 15 April in year 1 is 31 + 28 + 31 + 15 = 105, past 77 and within
// 108, so Aries. Capricorn spans the turn of the year and is handled before the table.
std::string DateBirth::GetZodiacSign(const lv::DateTimeOffset& date) {
  const std::int32_t d = date.DayOfYear();
  if (d < 20 || d > 356) return "icon_capricorn";
  struct Sign {
    std::int32_t last;
    const char* name;
  };
  // Each entry holds the last day of its sign and begins the day after the one before. The order
  // must stay ascending, as the first match wins.
  static constexpr std::array<Sign, 11> signs = {{{48, "icon_aquarius"},
                                                  {77, "icon_pisces"},
                                                  {108, "icon_aries"},
                                                  {139, "icon_taurus"},
                                                  {170, "icon_gemini"},
                                                  {203, "icon_cancer"},
                                                  {233, "icon_leo"},
                                                  {264, "icon_virgo"},
                                                  {294, "icon_libra"},
                                                  {323, "icon_scorpio"},
                                                  {356, "icon_sagittarius"}}};
  for (const Sign& sign : signs) {
    if (d <= sign.last) return sign.name;
  }
  // Not reached while the last entry equals the 356 tested at the top; it gives the function a
  // return on this path.
  return "icon_capricorn";
}

void DateBirth::SetGraphic(const std::string&) {
  // Reads both parts anew, because the id passed in can carry only one. GetCurrentSelectKey sets
  // both keys, so the two Find results can be dereferenced.
  const std::shared_ptr<SelectionKeys> current = GetCurrentSelectKey();
  SetText(*current->Find(DayKey) + " " + LocalizationSystem::GetProfileLocalized(*current->Find(MonthKey), true));
  const std::string name = GetZodiacSign(TargetProfileData::Metadata.Profile.BirthDate);
  if (currentZodiac == name) return;
  // The label is already set; the image follows when its load ends, and nobody waits for it.
  ShowZodiac(name).Forget();
}

lv::engine::Task<void> DateBirth::ShowZodiac(std::string name) {
  ClearImage();
  using Pin = Orvenic::Hollowmere::Addressable::PinAsset<lv::services::content::Sprite>;
  zodiacPinAsset = Pin::LoadAssetAsync("Profile[" + name + "]");
  // Set before the await: a refresh with the same sign starts no second load, and an older load
  // can tell that it was overtaken.
  currentZodiac = name;
  // A copy, because ClearImage may reset the member while the result is awaited.
  const Pin pin = *zodiacPinAsset;
  const lv::engine::Ref<DateBirth> self(this);
  const Pin::Result sprite = co_await pin.GetResultOrDefaultAsync();
  // Drops a late result, either overtaken by another sign or left over after Dispose, which
  // empties currentZodiac.
  if (!self.Get() || currentZodiac != name) co_return;
  if (lv::engine::ui::Image* icon = image.Get()) {
    icon->SetSprite(sprite ? sprite->name() : std::string());
    // Without a sprite the image is switched off instead of showing an empty box.
    icon->SetEnabled(sprite != nullptr);
  }
}

void DateBirth::ClearImage() {
  if (!zodiacPinAsset) return;
  // The image lets go of the sprite before the pin that holds it is disposed.
  if (lv::engine::ui::Image* icon = image.Get()) icon->SetSprite("");
  zodiacPinAsset->Dispose();
  zodiacPinAsset.reset();
}

void DateBirth::Dispose() {
  ClearImage();
  // Ends a pending ShowZodiac without effect and lets a later SetGraphic load the same sign again.
  currentZodiac.reset();
  SelectionPopupComponent::Dispose();
}

}  // namespace Lumaville::Profile
