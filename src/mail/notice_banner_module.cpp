#include "mail/notice_banner_module.hpp"

#include <algorithm>
#include <utility>

#include "data/game_database.hpp"
#include "data/notice_data_container.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "player/player_data.hpp"

namespace Lumaville {

void NoticeBannerModule::ClearAll() {
  for (auto& banner : banners) {
    if (lv::engine::GameObject* card = banner.Get()) lv::engine::Object::Destroy(card);
  }
  banners.clear();
  shownBannerIds.clear();
  currentPage = 0;
}

bool NoticeBannerModule::CheckDisplayCondition(const RawBannerData& banner) {
  if (banner.gender != Gender::all && banner.gender != PlayerData::Info()) return false;
  return banner.conditionMethod == RawBannerData::eDisplayCondition::None;
}

lv::engine::Task<bool> NoticeBannerModule::InitBanners(std::optional<std::vector<std::string>> groupIds,
                                                        std::function<void()> onNoData, int focusPageId) {
  const auto active = GameDatabase::Instance().NoticeDataContainer().GetActiveBannersByGroupId(groupIds);
  if (active == nullptr || active->empty()) {
    if (onNoData) onNoData();
    co_return false;
  }
  for (const RawBannerData& banner : *active) {
    if (!CheckDisplayCondition(banner)) continue;
    lv::engine::GameObject* card = lv::engine::GameObject::Create(banner.id, content.Get());
    card->AddComponent<lv::engine::RectTransform>();
    card->AddComponent<lv::engine::ui::Text>()->SetText(banner.name);
    banners.emplace_back(card);
    shownBannerIds.push_back(banner.id);
  }
  const lv::core::LifetimeToken alive = AliveToken();
  co_await lv::engine::NextFrame();
  if (!alive) co_return false;
  currentPage = banners.empty() ? 0 : std::clamp(focusPageId, 0, static_cast<int>(banners.size()) - 1);
  co_return !banners.empty();
}

}  // namespace Lumaville
