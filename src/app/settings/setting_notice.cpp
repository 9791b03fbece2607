#include "app/settings/setting_notice.hpp"

#include <memory>
#include <utility>

#include "ui/widgets/setting_page_widgets.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/text.hpp"

namespace Lumaville {

namespace {

lv::engine::Task<void> RefreshPage(lv::core::LifetimeToken alive, SettingNotice* page) {
  page->module.ClearAll();
  std::function<void()> onNoData = [alive, page] {
    if (alive) page->DisplayNoItem();
  };
  std::optional<std::vector<std::string>> groups = page->groupIds;
  co_await page->module.InitBanners(std::move(groups), std::move(onNoData), 0);
  if (!alive) co_return;
  page->module.RefreshPanelSize();
}

}  // namespace

void SettingNotice::RefreshPanel() { Refresh().Forget(); }

lv::engine::Task<void> SettingNotice::Refresh() { return RefreshPage(AliveToken(), this); }

void SettingNotice::DisplayNoItem() {
  if (lv::engine::GameObject* label = noItemLabel.Get()) label->SetActive(true);
}

lv::engine::GameObject* SettingNotice::BuildWithGroups(SettingNotice& page, lv::engine::Transform* parent,
                                                       std::vector<std::string> groups) {
  lv::engine::GameObject* object = setting_page::MakePage("SettingNotice", parent);
  lv::engine::GameObject* content = setting_page::MakePage("Content", object->transform());
  page.contentPanel = content;
  page.module.content = content->transform();
  lv::engine::GameObject* noItem = setting_page::MakeText("NoItem", object->transform())->gameObject();
  noItem->SetActive(false);
  page.noItemLabel = noItem;
  page.groupIds = std::move(groups);
  return object;
}

lv::engine::GameObject* SettingNoticeGroupA::Build(SettingNoticeGroupA& page, lv::engine::Transform* parent) {
  return BuildWithGroups(page, parent, {"main", "store"});
}

lv::engine::GameObject* SettingNoticeGroupB::Build(SettingNoticeGroupB& page, lv::engine::Transform* parent) {
  return BuildWithGroups(page, parent, {"event"});
}

}  // namespace Lumaville
