#include "app/settings/setting_notice.hpp"

#include <memory>
#include <utility>

#include "ui/widgets/setting_page_widgets.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/layout.hpp"
#include "mail/banner_card.hpp"
#include "engine/ui/text.hpp"
#include "ui/widgets/labelled_button.hpp"

namespace Lumaville {

namespace {

lv::engine::Task<void> RefreshPage(lv::core::LifetimeToken alive, SettingNotice* page) {
  page->module.ClearAll();
  std::function<void()> onNoData = [alive, page] {
    if (alive) page->DisplayNoItem();
  };
  std::optional<std::vector<std::string>> groups = page->groupIds;
  const bool shown = co_await page->module.InitBanners(std::move(groups), std::move(onNoData), 0);
  if (!alive) co_return;
  // Banners on the page's groups that none of may show leave the page as empty as no banners.
  if (!shown) page->DisplayNoItem();
  // Each card's words at the page's size (the card sets them on their band over its picture).
  for (const auto& banner : page->module.banners) {
    lv::engine::ui::Text* label = banner ? banner->label.Get() : nullptr;
    if (label == nullptr) continue;
    label->SetFontSize(28);
  }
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
  setting_page::Fill(content->GetComponent<lv::engine::RectTransform>());
  // The page's banners side by side in rows, each a card of its picture with its name on it.
  auto* cards = content->AddComponent<lv::engine::ui::GridLayoutGroup>();
  cards->SetConstraint(lv::engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
  cards->SetConstraintCount(3);
  cards->SetCellSize({470, 290});
  cards->SetSpacing({16, 16});
  // The empty page says so in its middle.
  lv::engine::ui::Text* empty = setting_page::MakeKeyText("NoItem", "setting_notice_empty", object->transform(), 32);
  setting_page::Place(empty->rectTransform(), {0.5f, 0.5f}, {0, 0}, {900, 80});
  empty->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  lv::engine::GameObject* noItem = empty->gameObject();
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
