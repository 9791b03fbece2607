#pragma once
// ClubPanel: the root of the additive scene of node Club, opened from the HUD's club button in a
// club house and from the map's go-to-club without a club. Own-club mode (the player's club, in
// its own house): a tab bar of five ClubMenuButtons (info, members, shop, warehouse, requests,
// the last with the join-request badge) and a swap button to the club list; club-list mode
// (no club, or another club's house): the club list alone. Each tab is a BaseSubModuleUI that
// reads the club state itself; the panel gives it Show, Init, Hide and Dispose. While open the
// panel follows the local player's promotion or demotion, kick and accepted join. Main thread.
#include <array>
#include <functional>
#include <map>
#include <memory>

#include "base/event.hpp"
#include "core/lifetime.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "protocol/shared_enums.hpp"
#include "ui/items/base_show_item.hpp"
#include "ui/navigation/navigation_scene.hpp"
#include "ui/widgets/menu_button.hpp"

namespace lv::engine {
class SceneManager;
class Transform;
}  // namespace lv::engine

namespace Lumaville {
class ClubManager;
}  // namespace Lumaville

namespace Lumaville::Club {

class ClubInfoPanel;
class ClubMember;
class ClubRequest;
class ClubList;

class ClubMenuButton : public lv::engine::Cloneable<ClubMenuButton, MenuButton> {
 public:
  ClubUiType clubUiType = ClubUiType::None;

  using MenuButton::Init;
  // The label is the text of "club_" + the type's name; only a button with isNoti carries the
  // join-request badge.
  void Init(std::function<void(MenuButton*)> onClick, ClubUiType type, bool isNoti);
  void SetNotiStatus(bool isNoti);
};

class ClubPanel : public NavigationScene, public lv::core::WithLifetime {
 public:
  // The clubs' manager, handed when the scene is built.
  ClubManager* manager = nullptr;
  static constexpr ClubUiType notiClubType = ClubUiType::Request;
  static constexpr std::array<ClubUiType, 5> clubUITypes{ClubUiType::Info, ClubUiType::Member, ClubUiType::Shop,
                                                         ClubUiType::Warehouse, ClubUiType::Request};

  ClubPanel();
  ~ClubPanel() override;
  ClubPanel(const ClubPanel&) = delete;
  ClubPanel& operator=(const ClubPanel&) = delete;

  // Scene references.
  lv::engine::Ref<lv::engine::ui::Text> headerText;
  lv::engine::Ref<lv::engine::GameObject> categoryPanel;
  lv::engine::Ref<lv::engine::Transform> menuButtonContainer;
  lv::engine::Ref<ClubMenuButton> menuButtonTemplate;
  lv::engine::Ref<lv::engine::ui::Button> swapButton;
  lv::engine::Ref<lv::engine::ui::Text> swapText;

  // The tab modules, made with the scene. The shop and the warehouse come from
  // AddClubShopModules; a slot left empty is a tab that shows nothing.
  std::unique_ptr<ClubInfoPanel> clubInfo;
  std::unique_ptr<ClubMember> clubMember;
  std::unique_ptr<BaseSubModuleUI> clubShop;
  std::unique_ptr<BaseSubModuleUI> clubWarehouse;
  std::unique_ptr<ClubRequest> clubRequest;
  std::unique_ptr<ClubList> clubList;

  std::map<ClubUiType, lv::engine::Ref<ClubMenuButton>> menuButtonDict;
  std::map<ClubUiType, BaseSubModuleUI*> subModuleDict;
  ClubUiType targetSwapClubType = ClubUiType::MyClub;
  ClubUiType currentSelectedClubType = ClubUiType::None;
  bool isSelfClub = false;

  void OnClose() override;
  void OnSelectMenuButton(MenuButton* button);
  void OnSwap();
  void ShowClubPanelByClubType(ClubUiType type);
  void InitCurrentShowModule();
  // The start sequence ran to its end.
  bool IsInitialized() const { return initialized_; }
  BaseSubModuleUI* Module(ClubUiType type) const;

  // Handlers of the club events (attached while the panel is open).
  lv::engine::Task<void> OnGetPromotedOrDemoted(bool isPromote);
  void OnGetKick();
  void OnClubAccept(std::string message);

  // The scene "Club" (composition root), its panels handed the clubs' manager.
  static void RegisterScene(lv::engine::SceneManager& scenes, ClubManager& clubs);

 protected:
  void Initialize() override;
  void OnDestroy() override;

 private:
  static lv::engine::Task<void> InitClub(lv::core::LifetimePtr<ClubPanel> self);
  void BuildModuleTable();
  void InitMenuButton();
  void InitSwap();
  void AttachListeners();
  void ClearListeners();
  static void ShowPopupPromote(bool isPromote);

  lv::ScopedConnection promoteDemote_;
  lv::ScopedConnection kick_;
  bool initialized_ = false;
  bool disposed_ = false;
};

// Fills the panel's shop and warehouse slots with their modules under the scene's root (the
// club shop's own source). Without them those tabs show nothing.
void AddClubShopModules(ClubPanel& panel, lv::engine::RectTransform* root);

}  // namespace Lumaville::Club
