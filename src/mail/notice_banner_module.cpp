#include "mail/notice_banner_module.hpp"

#include <algorithm>
#include <any>
#include <exception>
#include <string>
#include <utility>

#include "data/game_database.hpp"
#include "data/notice_data_container.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/application.hpp"
#include "engine/debug.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "engine/video_player.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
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
    // The tap area follows the banner's link.
    auto* button = card->AddComponent<lv::engine::ui::Button>();
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([link = banner.link] { GotoContent(link); });
    banners.emplace_back(card);
    shownBannerIds.push_back(banner.id);
  }
  const lv::core::LifetimeToken alive = AliveToken();
  co_await lv::engine::NextFrame();
  if (!alive) co_return false;
  currentPage = banners.empty() ? 0 : std::clamp(focusPageId, 0, static_cast<int>(banners.size()) - 1);
  co_return !banners.empty();
}

lv::engine::GameObject* NoticeBannerModule::CardOf(const std::string& bannerId) const {
  for (std::size_t i = 0; i < shownBannerIds.size() && i < banners.size(); ++i) {
    if (shownBannerIds[i] == bannerId) return banners[i].Get();
  }
  return nullptr;
}

namespace {

// The node a link's head names, by the enumerator's name or its number.
std::optional<Node> LinkedNode(const std::string& head) {
  if (std::optional<Node> named = ParseNode(head)) {
    if (*named == Node::Unknown || *named == Node::Total) return std::nullopt;
    return named;
  }
  if (head.empty() || head.find_first_not_of("0123456789") != std::string::npos || head.size() > 4) return std::nullopt;
  const int number = std::stoi(head);
  for (const NodeEntry& entry : NodeTable()) {
    if (static_cast<int>(entry.node) == number && entry.node != Node::Unknown) return entry.node;
  }
  return std::nullopt;
}

}  // namespace

void NoticeBannerModule::GotoContent(const std::string& contentLink) {
  if (contentLink.empty()) return;
  try {
    if (contentLink.rfind("http", 0) == 0) {
      // Only a web address goes to the browser (the boards' links follow the same rule).
      if (lv::engine::VideoPlayer::IsNetworkAddress(contentLink)) {
        lv::engine::Application::OpenURL(contentLink);
      } else {
        lv::engine::Debug::LogWarning("The banner link \"" + contentLink + "\" is not an http or https address; it is not opened");
      }
      return;
    }
    const std::size_t slash = contentLink.find('/');
    if (const std::optional<Node> node = LinkedNode(contentLink.substr(0, slash))) {
      OpenNodeParameters parameters;
      for (std::size_t from = slash; from != std::string::npos;) {
        const std::size_t next = contentLink.find('/', from + 1);
        parameters.emplace_back(contentLink.substr(from + 1, next == std::string::npos ? std::string::npos : next - from - 1));
        from = next;
      }
      SceneNavigator* navigator = SceneNavigator::GetExitInstance();
      if (navigator == nullptr) {
        lv::engine::Debug::LogWarning("The banner link \"" + contentLink + "\" has no navigator to open its node");
        return;
      }
      navigator->GoTo(*node, std::move(parameters));
      return;
    }
    // TARGET.ACTION[.ARGUMENT]: the client has no link actions yet.
    lv::engine::Debug::Log("The banner link \"" + contentLink + "\" names no node and no link action");
  } catch (const std::exception& e) {
    lv::engine::Debug::LogWarning("The banner link \"" + contentLink + "\" could not be followed: " + e.what());
  }
}

}  // namespace Lumaville
