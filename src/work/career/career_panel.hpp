#pragma once
// CareerPanel: the panel node Career with a card for every career of a released tier, the unlocked
// ones clickable (their job level, the active one "on"), the detail block of the selected card
// (its level, job experience, the passive skills of every unlocked career and the selected
// career's active skill) and the new badges of careers the player has not seen on this screen
// (saved as seen when the screen closes). Choosing another career asks first, moves the selection
// at once and sends "activate_career"; a refused change moves it back to the active career.
// Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/lifetime.hpp"
#include "data/career_records.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "data/records/level_records.hpp"
#include "ui/navigation/navigation_node.hpp"

namespace Lumaville {

class CareerMasterDataContainer;

// One career's card. The images are kept by their sprite names (atlas group Career).
class CareerCard {
 public:
  using OnClick = std::function<void(CareerCard&)>;

  void Init(const CareerSkillData& cardData, ExpData expData, OnClick onClick, bool isNoti, bool isUnlocked);
  void SetUnlockedCareer(OnClick onClick);
  void SetLockedCareer();
  void SetTurnOn();
  void SetTurnOff();
  // The card's button (nothing on a locked card).
  void Click();

  const CareerSkillData& CardData() const { return cardData; }
  const ExpData& GetExpData() const { return expData; }
  const std::string& IconSprite() const { return iconSprite; }
  const std::string& TierSprite() const { return tierSprite; }
  const std::string& CareerText() const { return careerText; }
  const std::string& StatusText() const { return statusText; }
  const std::string& LevelText() const { return levelText; }
  bool IsUnlocked() const { return unlocked; }
  bool IsOn() const { return on; }
  bool IsInteractable() const { return interactable; }
  bool HasNoti() const { return notiPoint; }
  bool LevelShown() const { return levelObject; }
  bool StatusShown() const { return statusObject; }
  bool OverlayShown() const { return overlayObject; }
  // The card's place in the card list (its layout position, one card height apart).
  float anchoredY = 0.0f;

 private:
  CareerSkillData cardData;
  ExpData expData;
  OnClick onClick;
  std::string iconSprite;
  std::string tierSprite;
  std::string careerText;
  std::string statusText;
  std::string levelText;
  bool unlocked = false;
  bool on = false;
  bool interactable = false;
  bool notiPoint = false;
  bool levelObject = true;
  bool statusObject = true;
  bool overlayObject = true;
};

// The detail block of the selected card.
class CareerInfo {
 public:
  void Init();
  void ShowSelectCareer(const CareerCard& card);
  void GeneratePassiveSkillDescription();
  void ShowSkillWithActiveSkillDataByCareerId(const std::string& careerId);

  const std::string& CareerIcon() const { return careerIcon; }
  const std::string& CareerName() const { return careerName; }
  const std::string& CareerDescription() const { return careerDescription; }
  const std::string& LevelText() const { return levelText; }
  const std::string& JobExpText() const { return jobExpText; }
  // The experience bar: exp / requirement, full at the top level (requirement 0).
  float FillExp() const { return fillExp; }
  const std::string& PassiveText() const { return passiveText; }

 private:
  const CareerMasterDataContainer* careerMasterDataContainer = nullptr;
  std::string careerIcon;
  std::string careerName;
  std::string careerDescription;
  std::string levelText;
  std::string jobExpText;
  float fillExp = 0.0f;
  std::string passiveText;
};

class CareerPanel : public NavigationNode, public lv::core::WithLifetime {
 public:
  // The highlight sits this far below the selected card.
  static constexpr float OffsetSelectEffect = -35.0f;
  static constexpr float kCardHeight = 150.0f;

  // The panel's template under its node's address (composition root).
  static void RegisterTemplate();
  // The open career screen; null when none.
  static CareerPanel* Current();

  void WhenOpen() override;
  void WhenClose() override;
  void OnDestroy() override;

  // The cards once the panel has appeared; then the active career's card is selected.
  void Init();
  void GenerateNotiPointData();
  void GenerateAllCareerCard();
  // The click of an unlocked card: the active career's card at once, another after the question
  // "warning_active_career".
  void ShowConfirmSelectCareer(CareerCard& card);
  // Selects the card (turning the previous one off), shows it in the detail block, moves the
  // highlight, and asks the server to make its career active when it is not.
  void SelectCareer(CareerCard& card);
  // The bonus button: the common detail sheet of the career bonuses.
  void OnClickAllBonusDetail();
  lv::engine::Ref<lv::engine::ui::Button> allBonusDetailButton;
  // Set on the screen: the column the cards are drawn in and the detail block's widgets.
  lv::engine::Ref<lv::engine::RectTransform> cardColumn;
  lv::engine::Ref<lv::engine::ui::Image> infoIcon;
  lv::engine::Ref<lv::engine::ui::Text> infoName;
  lv::engine::Ref<lv::engine::ui::Text> infoLevel;
  lv::engine::Ref<lv::engine::ui::Image> infoExpFill;
  lv::engine::Ref<lv::engine::ui::Text> infoExpText;
  lv::engine::Ref<lv::engine::ui::Text> infoDescription;
  // The drawn card of each card, in the order of Cards().
  const std::vector<lv::engine::Ref<lv::engine::GameObject>>& CardObjects() const { return cardObjects; }

  // Every card in master-data order (locked ones too); the unlocked ones in creation order.
  const std::vector<std::unique_ptr<CareerCard>>& Cards() const { return cards; }
  const std::vector<CareerCard*>& UnlockedCards() const { return unlockedCareerIds; }
  // The card of that career; null when it has none.
  CareerCard* CardOf(const std::string& careerId) const;
  const CareerCard* SelectedCard() const { return selectedCard; }
  const CareerInfo& Info() const { return careerInfo; }
  float SelectImageY() const { return selectImageY; }
  const std::vector<std::string>& NewCareerIds() const { return newCareerIds; }
  // Whether a change of the career is on its way to the server.
  bool IsChanging() const { return changing > 0; }

 private:
  static lv::engine::Task<void> ChangeActiveCareer(lv::core::LifetimePtr<CareerPanel> self, std::string careerId);
  void MoveSelection(CareerCard& card);
  // Draws every card in the column (made again at each opening) and the detail block.
  void DrawCards();
  void DrawSelection();

  std::vector<std::unique_ptr<CareerCard>> cards;
  std::vector<lv::engine::Ref<lv::engine::GameObject>> cardObjects;
  std::vector<CareerCard*> unlockedCareerIds;
  CareerInfo careerInfo;
  CareerCard* selectedCard = nullptr;
  float selectImageY = 0.0f;
  std::vector<std::string> newCareerIds;
  int changing = 0;
  bool initialised = false;
};

}  // namespace Lumaville
