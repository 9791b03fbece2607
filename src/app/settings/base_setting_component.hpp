#pragma once
// BaseSettingComponent: the base of the settings panel's page controllers. Initialize (run once per
// opening of the panel, before any page shows) takes the settings manager and its one record;
// RefreshPanel runs each time the page is shown.
namespace Lumaville {

class SettingManager;
struct SettingData;

class BaseSettingComponent {
 public:
  BaseSettingComponent() = default;
  BaseSettingComponent(const BaseSettingComponent&) = delete;
  BaseSettingComponent& operator=(const BaseSettingComponent&) = delete;
  virtual ~BaseSettingComponent() = default;

  virtual void Initialize();
  virtual void RefreshPanel() {}

 protected:
  // The manager's record itself (the one settings object), not a copy.
  ::Lumaville::SettingData* settingData = nullptr;
  SettingManager* settingManager = nullptr;
};

}  // namespace Lumaville
