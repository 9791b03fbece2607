#pragma once
// CharacterData: the panel of node CharacterData, opened from the profile. It compares the player
// whose profile is open (the target) with the local player on four pages chosen by tabs: the data
// list, the personality chart with the match, the trophies and the avatar. Each page has the
// target's column and the local player's own, which a show and a hide button turn on and off; that
// choice is kept in the local save store under "CharacterData.previousIsComparing". The header
// shows both names and both avatar icons. Pages fill once per screen: a page the first time it is
// shown, its own column the first time that column is visible on it.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/lifetime.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "social/community/character_data_personality.hpp"
#include "social/profile/character_data_pages.hpp"
#include "ui/items/sub_menu_buttons.hpp"
#include "ui/navigation/navigation_node.hpp"

namespace Lumaville {

class LoadAction;

enum class CharacterDataState : std::int32_t { CharacterDataList = 0, Personality = 1, Trophy = 2, ShowAvatar = 3 };

namespace CharaterData {

class CharacterDataSubButton : public lv::engine::Cloneable<CharacterDataSubButton, BaseSubMenuButton> {
 public:
  CharacterDataState state = CharacterDataState::CharacterDataList;
  // Keeps the state; a click calls onClick with it.
  void SetClickListener(std::function<void(CharacterDataState)> onClick, CharacterDataState tabState);
};

// The page panels the screen drives, whatever their page.
class IStatePanel {
 public:
  virtual ~IStatePanel() = default;
  virtual void ShowState() = 0;
  virtual void HideState() = 0;
  virtual void Init(std::string targetUserId) = 0;
  virtual void SetStateComparison(bool isShow, bool isNowActive) = 0;
};

// The two columns of a page: the own column shown while comparing.
template <class T>
class CharacterDataStatePanel : public IStatePanel {
 public:
  lv::engine::Ref<T> ownShowData;
  lv::engine::Ref<T> targetShowData;
  bool IsComparing = false;

  void ShowState() override;
  void HideState() override;
  // Once: the own column when it is active, the target column with the target's data (the own data
  // when the target is the local player).
  void Init(std::string targetUserId) override;
  void SetStateComparison(bool isShow, bool isNowActive) override;

 protected:
  bool isInit = false;
};

// The personality page, with the match line while comparing.
class PersonalityPanel : public CharacterDataStatePanel<Personality> {
 public:
  lv::engine::Ref<lv::engine::GameObject> matchObject;
  lv::engine::Ref<lv::engine::ui::Text> matchPercentText;

  void ShowState() override;
  void HideState() override;
  void SetStateComparison(bool isShow, bool isNowActive) override;
  // Once (the flag set after the wait): the pair with the target (asked of the server unless the
  // target's character is in the world), then both columns and the match percent. Not awaited.
  void Init(std::string targetUserId) override;

  // Keeps the panel's async work from outliving the screen (a copied screen has a lifetime of its
  // own).
  lv::core::Lifetime lifetime;

 private:
  static lv::engine::Task<void> InitAsync(PersonalityPanel* panel, lv::core::LifetimeToken alive,
                                          std::string targetUserId);
};

class ShowAvatarPanel : public CharacterDataStatePanel<ShowAvatar> {
 public:
  // Both columns let their skins go.
  void ClearRefSkin();
};

}  // namespace CharaterData

class CharacterData : public NavigationNode {
 public:
  static constexpr std::string_view IsComparingKey = "CharacterData.previousIsComparing";

  CharaterData::CharacterDataStatePanel<CharaterData::BaseShowDataCharacterData> characterDataPanel;
  CharaterData::PersonalityPanel personalityPanel;
  CharaterData::CharacterDataStatePanel<CharaterData::BaseShowDataCharacterData> trophyPanel;
  CharaterData::ShowAvatarPanel showAvatarPanel;
  lv::engine::Ref<lv::engine::ui::Text> ownNameText;
  lv::engine::Ref<lv::engine::ui::Text> targetNameText;
  lv::engine::Ref<lv::engine::ui::RawImage> ownIconManager;
  lv::engine::Ref<lv::engine::ui::RawImage> targetIconManager;
  lv::engine::Ref<CharaterData::CharacterDataSubButton> charaterDataListButton;
  lv::engine::Ref<CharaterData::CharacterDataSubButton> personalityButton;
  lv::engine::Ref<CharaterData::CharacterDataSubButton> trophyButton;
  lv::engine::Ref<CharaterData::CharacterDataSubButton> showAvatarButton;
  lv::engine::Ref<lv::engine::ui::Button> showButton;
  lv::engine::Ref<lv::engine::ui::Button> hideButton;
  lv::engine::Ref<lv::engine::GameObject> bgMine;

  CharacterData();
  CharacterData(const CharacterData& other);
  ~CharacterData() override;

  void WhenOpen() override;
  void WhenClose() override;

  // The screen for the target: the tabs, the saved own-column choice, the local player's metadata
  // read again, the names, the icons and the first page.
  static lv::engine::Task<void> Init(lv::engine::Ref<CharacterData> self, std::string targetUserId,
                                     std::string targetUsername);
  void OnSelectState(CharacterDataState state);
  void ToggleComparison();

  CharacterDataState CurrentState() const { return currentState; }
  bool IsShowMine() const { return isShowMine; }
  bool IsInitialized() const { return initialized_; }

  // The panel's template "Prefabs/SceneNavigator/Panel/CharacterData" (composition root).
  static lv::engine::GameObject* BuildTemplate();
  static void RegisterTemplate();

 private:
  void HideCurrentState();
  void ShowCurrentState();
  void SetStateComparison();
  void SetNameText();
  void SetNoti();
  void SetupSubButton();
  void SetAvatarIcon();
  CharaterData::IStatePanel& PanelOf(CharacterDataState state);

  std::string targetUserId;
  std::string targetName;
  CharacterDataState currentState = CharacterDataState::CharacterDataList;
  bool isShowMine = false;
  std::map<CharacterDataState, lv::engine::Ref<CharaterData::CharacterDataSubButton>> subButtonDict;
  std::unique_ptr<LoadAction> loadActionOwn;
  std::unique_ptr<LoadAction> loadActionTarget;
  bool initialized_ = false;
};

// A trophy cell of the trophy lists (hidden, under parent): its texts, picture, badge and button.
lv::engine::GameObject* TrophyCellTemplate(lv::engine::Transform* parent);

}  // namespace Lumaville
