/*
 * Offers a choice between two languages and a button leading to the guide book. Build creates both
 * controls, then Initialize sets the language index from the record and attaches the handlers. A
 * language choice is stored, saved and then applied to the localization system.
 */
#include "app/settings/setting_systems.hpp"

#include "app/setting_manager.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "engine/game_object.hpp"
#include "engine/system_language.hpp"
#include "engine/ui/button.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {

using lv::engine::SystemLanguage;

void SettingSystems::Initialize() {
  BaseSettingComponent::Initialize();
  InitLanguageToggle();
  InitGuideButton();
}

void SettingSystems::InitLanguageToggle() {
  // A stored language other than English counts as index 0, so the switch starts on a valid
  // choice.
  const int index = settingData->currentLanguage == SystemLanguage::English ? 1 : 0;
  languageToggles.Init(index, [this](int chosen) { LaguageValueChange(chosen); });
}

void SettingSystems::InitGuideButton() {
  // OpenGuideBook is static, so the listener captures nothing and does not depend on the page's
  // lifetime.
  if (lv::engine::ui::Button* button = guideBookButton.Get()) button->onClick.AddListener([] { OpenGuideBook(); });
}

void SettingSystems::LaguageValueChange(int index) {
  // The reverse of the mapping in InitLanguageToggle; the two must change together. Index 1 gives
  // English, any other index Thai.
  const SystemLanguage language = index == 1 ? SystemLanguage::English : SystemLanguage::Thai;
  settingData->currentLanguage = language;
  settingManager->Save();
  LocalizationSystem::SetSystemLanguage(language);
}

void SettingSystems::OpenGuideBook() {
  // Does nothing while there is no navigator.
  if (SceneNavigator* navigator = SceneNavigator::Instance()) navigator->GoTo(Node::Manual, nullptr, false, true);
}

lv::engine::GameObject* SettingSystems::Build(SettingSystems& page, lv::engine::Transform* parent) {
  lv::engine::GameObject* object = setting_page::MakePage("SettingSystems", parent);
  setting_page::MakeToggles(page.languageToggles, "Language", 2, object->transform());
  page.guideBookButton = setting_page::MakeButton("GuideBook", object->transform());
  lv::engine::Transform* at = object->transform();
  setting_rows::Caption(at, "language_setting", 0);
  // The keys stand in index order, so the first labels Thai and the second English.
  setting_rows::Choices(page.languageToggles, {"language_label_36", "language_label_10"}, 0);
  setting_rows::Caption(at, "setting_guide_book", 1);
  setting_rows::Action(page.guideBookButton.Get(), "setting_open_guide_book", 1);
  return object;
}

}  // namespace Lumaville
