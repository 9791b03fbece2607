#pragma once
// The profile's value fields edited in the selection popup: the career, the sexual orientation,
// the relationship status, the birth date (a day and a month, with its zodiac sign), the blood type
// and the personality type. Each shows the open profile's value as an icon, a label or both; on the
// player's own profile a tap opens the popup and a confirmed change is sent and then shown. The
// career goes through the career service, the others through the profile update. Main thread.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/date_time.hpp"
#include "content/pin_asset.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "services/content/assets.hpp"
#include "social/profile/base_profile_component.hpp"
#include "social/profile/selection_popup.hpp"

namespace lv::engine {
class Transform;
}
namespace lv::engine::ui {
class Image;
class Text;
}  // namespace lv::engine::ui

namespace Lumaville::Profile {

class SelectionPopupComponent : public BaseProfileButton {
 public:
  static constexpr const char* ProfileSelectionPopupPath = "Profile_SelectionPopup";

  lv::engine::Ref<lv::engine::ui::Image> image;  // may be absent
  lv::engine::Ref<lv::engine::ui::Text> text;
  lv::engine::Ref<lv::engine::Transform> popupContainer;
  std::optional<std::string> currentImageId;
  std::optional<std::string> currentTextId;
  lv::engine::Ref<SelectionPopup> selectionPopup;

  void Dispose() override;
  // Own profile only: the tap opens the popup, whose template is resolved here.
  lv::engine::Task<void> InitializeAsync() override;
  void OnInteract() override;
  lv::engine::Task<void> SetValueAsync() override;

  virtual BaseSelectionComponent::SelectionType SelectionType() const { return BaseSelectionComponent::SelectionType::Value; }
  virtual std::string ImageFomat() const = 0;
  virtual std::shared_ptr<SelectionKeys> GetCurrentSelectKey() const = 0;
  virtual std::shared_ptr<SelectionValues> GetSelectionValues() const = 0;
  virtual std::shared_ptr<SelectionLocalize> GetIsLocalizeValues() const = 0;
  // A value other than the one shown is sent under the dimming overlay; the popup closes at once.
  virtual void OnConfirmSelection(std::shared_ptr<SelectionKeys> selectionValue);
  virtual lv::engine::Task<void> RequestChangeSelectionId(std::string selectionId);
  virtual void SetGraphic(const std::string& id);

  lv::engine::Task<void> ShowSelection();
  void ClearPopup();
  void SetIconImage(const std::string& id);
  void SetLocalizeText(const std::string& id);
  void SetText(const std::string& value);
  bool HasPopupTemplate() const { return instantiateAsset != nullptr; }

  // The six value fields of the profile screen, made in its main pass (composition root).
  static void RegisterFields();
  // A field of the kind under the panel: its button, background, icon and label; its popups go
  // under the popup layer.
  template <class T>
  static T* BuildField(lv::engine::Transform* panel, lv::engine::Transform* popupLayer);

 protected:
  SelectionPopupComponent() = default;
  SelectionPopupComponent(const SelectionPopupComponent& other) : BaseProfileButton(other) {}

  // One key with one value, one key with its values, one key with its flag.
  static std::shared_ptr<SelectionKeys> OneKey(std::string key, std::string value);
  template <std::size_t N>
  static std::shared_ptr<SelectionValues> OneList(std::string key, const std::array<std::string_view, N>& values) {
    auto list = std::make_shared<SelectionValues>();
    list->Set(std::move(key), std::vector<std::string>(values.begin(), values.end()));
    return list;
  }
  static std::shared_ptr<SelectionLocalize> OneFlag(std::string key, bool localize);

 private:
  using Loader = Orvenic::Hollowmere::Addressable::InstantiateAsset<SelectionPopup>;
  std::shared_ptr<Loader> instantiateAsset;
};

// The local player's active career, among the careers they have experience in.
class Career : public lv::engine::Cloneable<Career, SelectionPopupComponent> {
 public:
  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::Career; }
  std::string ImageFomat() const override { return "icon_{0}"; }
  std::shared_ptr<SelectionKeys> GetCurrentSelectKey() const override;
  std::shared_ptr<SelectionValues> GetSelectionValues() const override;
  std::shared_ptr<SelectionLocalize> GetIsLocalizeValues() const override { return OneFlag("value", true); }
  lv::engine::Task<void> RequestChangeSelectionId(std::string selectionId) override;
};

class SexualOrientation : public lv::engine::Cloneable<SexualOrientation, SelectionPopupComponent> {
 public:
  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::SexualOrientation; }
  std::string ImageFomat() const override { return "icon_gender_{0}"; }
  std::shared_ptr<SelectionKeys> GetCurrentSelectKey() const override;
  std::shared_ptr<SelectionValues> GetSelectionValues() const override;
  std::shared_ptr<SelectionLocalize> GetIsLocalizeValues() const override { return OneFlag("value", true); }
  lv::engine::Task<void> RequestChangeSelectionId(std::string selectionId) override;
};

class Status : public lv::engine::Cloneable<Status, SelectionPopupComponent> {
 public:
  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::Status; }
  std::string ImageFomat() const override { return "icon_status_{0}"; }
  std::shared_ptr<SelectionKeys> GetCurrentSelectKey() const override;
  std::shared_ptr<SelectionValues> GetSelectionValues() const override;
  std::shared_ptr<SelectionLocalize> GetIsLocalizeValues() const override { return OneFlag("value", true); }
  lv::engine::Task<void> RequestChangeSelectionId(std::string selectionId) override;
};

// A label of the Profile table only (no icon); one wheel of fixed values.
class BloodType : public lv::engine::Cloneable<BloodType, SelectionPopupComponent> {
 public:
  static constexpr const char* ValueKey = "type";
  static constexpr std::array<std::string_view, 13> BloodTypes = {
      "Undisclosed", "A", "B", "AB", "O", "A+", "A-", "B+", "B-", "AB+", "AB-", "O+", "O-"};

  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::BloodType; }
  BaseSelectionComponent::SelectionType SelectionType() const override { return BaseSelectionComponent::SelectionType::Snap; }
  std::string ImageFomat() const override { return ""; }
  std::shared_ptr<SelectionKeys> GetCurrentSelectKey() const override;
  std::shared_ptr<SelectionValues> GetSelectionValues() const override { return OneList(ValueKey, BloodTypes); }
  std::shared_ptr<SelectionLocalize> GetIsLocalizeValues() const override { return OneFlag(ValueKey, true); }
  lv::engine::Task<void> RequestChangeSelectionId(std::string selectionId) override;
  void SetGraphic(const std::string& id) override;
};

class PersonalityType : public lv::engine::Cloneable<PersonalityType, SelectionPopupComponent> {
 public:
  static constexpr const char* ValueKey = "type";
  static constexpr std::array<std::string_view, 17> PersonalityTypes = {
      "Undisclosed", "ISTJ", "ISFJ", "INFJ", "INTJ", "ISTP", "ISFP", "INFP", "INTP",
      "ESTP",        "ESFP", "ENFP", "ENTP", "ESTJ", "ESFJ", "ENFJ", "ENTJ"};

  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::PersonalityType; }
  BaseSelectionComponent::SelectionType SelectionType() const override { return BaseSelectionComponent::SelectionType::Snap; }
  std::string ImageFomat() const override { return ""; }
  std::shared_ptr<SelectionKeys> GetCurrentSelectKey() const override;
  std::shared_ptr<SelectionValues> GetSelectionValues() const override { return OneList(ValueKey, PersonalityTypes); }
  std::shared_ptr<SelectionLocalize> GetIsLocalizeValues() const override { return OneFlag(ValueKey, true); }
  lv::engine::Task<void> RequestChangeSelectionId(std::string selectionId) override;
  void SetGraphic(const std::string& id) override;
};

// The day and month of birth with the zodiac sign of the day.
class DateBirth : public lv::engine::Cloneable<DateBirth, SelectionPopupComponent> {
 public:
  static constexpr const char* DayKey = "Day";
  static constexpr const char* MonthKey = "Month";
  static constexpr std::array<std::string_view, 31> Days = {
      "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12", "13", "14", "15", "16",
      "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27", "28", "29", "30", "31"};
  static constexpr std::array<std::string_view, 12> Months = {"January", "February", "March",     "April",
                                                              "May",     "June",     "July",      "August",
                                                              "September", "October", "November", "December"};
  // January to December; February has 29.
  static constexpr std::array<std::int32_t, 12> DaysInMonth = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

  std::optional<std::string> currentZodiac;

  DateBirth() = default;
  DateBirth(const DateBirth& other) : Cloneable(other) {}

  ProfileComponentValue ProfileComponent() const override { return ProfileComponentValue::DateBirth; }
  BaseSelectionComponent::SelectionType SelectionType() const override { return BaseSelectionComponent::SelectionType::Snap; }
  std::string ImageFomat() const override { return ""; }
  std::shared_ptr<SelectionKeys> GetCurrentSelectKey() const override;
  std::shared_ptr<SelectionValues> GetSelectionValues() const override;
  std::shared_ptr<SelectionLocalize> GetIsLocalizeValues() const override;
  // An impossible day shows "invalidDate" and keeps the popup open; a possible one is sent.
  void OnConfirmSelection(std::shared_ptr<SelectionKeys> selectionValue) override;
  // The label of day and month and the zodiac image (the id is not used).
  void SetGraphic(const std::string& id) override;
  void Dispose() override;

  lv::engine::Task<void> RequestChangeSelection(std::int32_t day, std::int32_t month);
  static bool IsValidDayAndMonth(std::int32_t day, std::int32_t month);
  // The date sent for a day: year 1 at offset zero, but 29 February, which year 1 lacks, in year 4.
  static lv::DateTimeOffset BirthDateOf(std::int32_t day, std::int32_t month);
  static std::string GetZodiacSign(const lv::DateTimeOffset& date);
  void ClearImage();

 private:
  lv::engine::Task<void> ShowZodiac(std::string name);
  std::optional<Orvenic::Hollowmere::Addressable::PinAsset<lv::services::content::Sprite>> zodiacPinAsset;
};

}  // namespace Lumaville::Profile
