#pragma once
// SettingNotice: a notice page of the settings panel (NoticeA and NoticeB, each with its own
// notice groups). Each time the page is shown its banners are built anew; with none, the no-item
// label shows.
#include <string>
#include <vector>

#include "app/settings/base_setting_component.hpp"
#include "core/lifetime.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "mail/notice_banner_module.hpp"

namespace Lumaville {

class SettingNotice : public BaseSettingComponent, public lv::core::WithLifetime {
 public:
  NoticeBannerModule module;
  lv::engine::Ref<lv::engine::GameObject> contentPanel;
  lv::engine::Ref<lv::engine::GameObject> noItemLabel;
  std::vector<std::string> groupIds;

  // Not waited for by the panel.
  void RefreshPanel() override;
  lv::engine::Task<void> Refresh();
  void DisplayNoItem();

  // The page's widgets with its groups.
  static lv::engine::GameObject* BuildWithGroups(SettingNotice& page, lv::engine::Transform* parent,
                                                 std::vector<std::string> groups);
};

// The two notice pages: the game's news and the store (NoticeA), the events (NoticeB).
class SettingNoticeGroupA final : public SettingNotice {
 public:
  static lv::engine::GameObject* Build(SettingNoticeGroupA& page, lv::engine::Transform* parent);
};
class SettingNoticeGroupB final : public SettingNotice {
 public:
  static lv::engine::GameObject* Build(SettingNoticeGroupB& page, lv::engine::Transform* parent);
};

}  // namespace Lumaville
