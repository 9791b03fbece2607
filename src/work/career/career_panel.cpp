#include "work/career/career_panel.hpp"

#include <algorithm>
#include <utility>

#include "ui/panels/panel_template.hpp"
#include "base/format.hpp"
#include "data/career_master_data_container.hpp"
#include "data/game_database.hpp"
#include "data/stamina_and_exp_data_container.hpp"
#include "town/beginner_guide_events.hpp"
#include "town/detail_sheet_doors.hpp"
#include "town/tutorial_keys.hpp"
#include "engine/debug.hpp"
#include "engine/object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "ui/widgets/labelled_button.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "localization/localization_system.hpp"
#include "mail/noti_point_controller.hpp"
#include "player/player_data.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "work/career.hpp"
#include "work/work_town.hpp"

namespace Lumaville {

namespace {

// The unlocked careers: the keys of the job levels, in map order.
std::vector<std::string> UnlockedCareerIds() { return PlayerData::LevelAndExp.GetUnlockCareerIds(); }

std::string ActiveCareerId() {
  const auto& current = Career::Instance().CurrentActiveCareerId();
  return current ? *current : PlayerData::ActiveCareer();
}

}  // namespace

// ---- CareerCard

void CareerCard::Init(const CareerSkillData& data, ExpData exp, OnClick click, bool isNoti, bool isUnlocked) {
  cardData = data;
  expData = exp;
  iconSprite = "icon_" + cardData.careerId;
  tierSprite = lv::Format("career_label_{0:D2}", cardData.tier);
  careerText = LocalizationSystem::GetText(cardData.careerId);
  notiPoint = isNoti;
  if (isUnlocked) {
    SetUnlockedCareer(std::move(click));
  } else {
    SetLockedCareer();
  }
}

void CareerCard::SetUnlockedCareer(OnClick click) {
  unlocked = true;
  levelText = lv::Format("{0}", static_cast<int>(expData.Level));
  SetTurnOff();
  overlayObject = false;
  interactable = true;
  onClick = std::move(click);
}

void CareerCard::SetLockedCareer() {
  unlocked = false;
  levelObject = false;
  statusObject = false;
  interactable = false;  // the template's locked look: overlay shown, button off
}

void CareerCard::SetTurnOn() {
  on = true;
  statusText = LocalizationSystem::GetText("career_turn_on");
}

void CareerCard::SetTurnOff() {
  on = false;
  statusText = LocalizationSystem::GetText("career_turn_off");
}

void CareerCard::Click() {
  if (interactable && onClick) onClick(*this);
}

// ---- CareerInfo

void CareerInfo::Init() { careerMasterDataContainer = &WorkTown::Database().CareerMasterDataContainer(); }

void CareerInfo::ShowSelectCareer(const CareerCard& card) {
  careerIcon = card.IconSprite();
  careerName = card.CareerText();
  const std::int32_t level = card.GetExpData().Level;
  const std::uint32_t exp = card.GetExpData().Exp;
  std::uint32_t requirement = 0;
  if (level != CareerMasterDataContainer::MaxJobLevel) {
    const BaseLevelData* row =
        WorkTown::Database().StaminaAndExpDataContainer().GetJobLevelData(card.CardData().careerId, level);
    requirement = row ? row->expRequirment : 0;
  }
  levelText = lv::Format("{0}", level);
  jobExpText = lv::Format("{0:N0}/{1:N0}", exp, requirement);
  // At the top level (or without a row) there is nothing left to earn: the bar is full.
  fillExp = requirement == 0 ? 1.0f : std::min(1.0f, static_cast<float>(exp) / static_cast<float>(requirement));
  if (passiveText.empty()) GeneratePassiveSkillDescription();
  ShowSkillWithActiveSkillDataByCareerId(card.CardData().careerId);
}

void CareerInfo::GeneratePassiveSkillDescription() {
  if (careerMasterDataContainer == nullptr) Init();
  for (const std::string& careerId : UnlockedCareerIds()) {
    const CareerSkillData* career = careerMasterDataContainer->GetCareerSkillDataByCareerId(careerId);
    if (career == nullptr || career->passiveSkillId.empty()) continue;
    passiveText += "- " + LocalizationSystem::GetSkillEffectTitleAndDescription(career->passiveSkillId + "_Description") + "\n";
  }
}

void CareerInfo::ShowSkillWithActiveSkillDataByCareerId(const std::string& careerId) {
  if (careerMasterDataContainer == nullptr) Init();
  const CareerSkillData* career = careerMasterDataContainer->GetCareerSkillDataByCareerId(careerId);
  if (career == nullptr || career->activeSkillId.empty()) {
    careerDescription = passiveText;
    return;
  }
  careerDescription = passiveText + "\n<size=24><color=#A62B2B>- " +
                      LocalizationSystem::GetSkillEffectTitleAndDescription(career->activeSkillId + "_Description") +
                      "</color></size>";
}

// ---- CareerPanel

void CareerPanel::RegisterTemplate() {
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::Career), [] {
    lv::engine::GameObject* root = BuildClosablePanelTemplate<CareerPanel>(Node::Career);
    auto* panel = root->GetComponent<CareerPanel>();
    // The bonus button along the sheet's bottom: every career bonus the player has, on one sheet.
    lv::engine::ui::Button* bonus =
        setting_page::MakeLabelledButton("AllBonusDetail", "career_bonus", panel->popup->transform(), 30);
    setting_page::Place(bonus->GetComponent<lv::engine::RectTransform>(), {0.5f, 0}, {0, kClosablePanelMargin},
                        {320, 80});
    bonus->GetComponent<lv::engine::ui::Image>()->SetColor({0.99f, 0.8f, 0.35f, 1});
    panel->allBonusDetailButton = bonus;
    return root;
  });
}

CareerPanel* CareerPanel::Current() {
  for (CareerPanel* panel : lv::engine::Object::FindObjectsOfType<CareerPanel>(false)) {
    if (panel->initialised) return panel;
  }
  return nullptr;
}

void CareerPanel::WhenOpen() {
  careerInfo.Init();
  NavigationNode::WhenOpen();
  if (allBonusDetailButton) {
    allBonusDetailButton->onClick.RemoveAllListeners();
    lv::engine::Ref<CareerPanel> self(this);
    allBonusDetailButton->onClick.AddListener([self] {
      if (self) self->OnClickAllBonusDetail();
    });
  }
  // The cards are built once the panel has appeared (its show animation has no length here).
  Init();
  BeginnerGuideEvents::ShowTutorial(TutorialKey::Career_System);
}

void CareerPanel::OnClickAllBonusDetail() {
  if (DetailSheetDoors* panels = WorkTown::Door<DetailSheetDoors>())
    panels->OpenDetailSheet(DetailSheet::CareerBonus, {}, nullptr);
}

void CareerPanel::Init() {
  cards.clear();
  unlockedCareerIds.clear();
  selectedCard = nullptr;
  GenerateNotiPointData();
  GenerateAllCareerCard();
  initialised = true;
  const std::string active = PlayerData::ActiveCareer();
  for (CareerCard* card : unlockedCareerIds) {
    if (card->CardData().careerId == active) {
      SelectCareer(*card);
      break;
    }
  }
}

void CareerPanel::GenerateNotiPointData() {
  const std::vector<std::string> seen = WorkTown::NotiPoints().Data().GetNotiSaveData(NotiCategory::career);
  newCareerIds.clear();
  for (const std::string& careerId : UnlockedCareerIds()) {
    if (std::find(seen.begin(), seen.end(), careerId) == seen.end()) newCareerIds.push_back(careerId);
  }
}

void CareerPanel::GenerateAllCareerCard() {
  const auto& careers = WorkTown::Database().CareerMasterDataContainer().CareerDataDictByCareerId();
  const auto& jobs = PlayerData::LevelAndExp.JobExpDataDict();
  const auto self = AliveSelf(this);
  for (const auto& [careerId, record] : careers) {
    if (record.tier > CareerMasterDataContainer::MaxTierAvailable) continue;
    auto card = std::make_unique<CareerCard>();
    card->anchoredY = -kCardHeight * static_cast<float>(cards.size());
    const ExpData* level = jobs ? jobs->Find(careerId) : nullptr;
    const bool unlocked = level != nullptr;
    bool isNoti = false;
    if (unlocked) {
      unlockedCareerIds.push_back(card.get());
      isNoti = std::find(newCareerIds.begin(), newCareerIds.end(), careerId) != newCareerIds.end();
    }
    card->Init(record, unlocked ? *level : ExpData{},
               [self](CareerCard& clicked) {
                 if (CareerPanel* panel = self.Get()) panel->ShowConfirmSelectCareer(clicked);
               },
               isNoti, unlocked);
    cards.push_back(std::move(card));
  }
}

CareerCard* CareerPanel::CardOf(const std::string& careerId) const {
  for (const auto& card : cards) {
    if (card->CardData().careerId == careerId) return card.get();
  }
  return nullptr;
}

void CareerPanel::ShowConfirmSelectCareer(CareerCard& card) {
  if (card.CardData().careerId == ActiveCareerId()) {
    SelectCareer(card);
    return;
  }
  SceneNavigator* navigator = WorkTown::Navigator();
  if (navigator == nullptr) return;
  const auto self = AliveSelf(this);
  const std::string careerId = card.CardData().careerId;
  navigator->ShowPopup(
      "", LocalizationSystem::GetTextFormat("warning_active_career", card.CareerText()),
      LocalizationSystem::GetText("ok"), LocalizationSystem::GetText("cancel"),
      [self, careerId] {
        CareerPanel* panel = self.Get();
        if (panel == nullptr) return;
        if (CareerCard* chosen = panel->CardOf(careerId)) panel->SelectCareer(*chosen);
      },
      nullptr);
}

void CareerPanel::MoveSelection(CareerCard& card) {
  if (selectedCard != nullptr) selectedCard->SetTurnOff();
  careerInfo.ShowSelectCareer(card);
  selectedCard = &card;
  card.SetTurnOn();
  selectImageY = card.anchoredY + OffsetSelectEffect;
}

void CareerPanel::SelectCareer(CareerCard& card) {
  if (selectedCard == &card) return;
  MoveSelection(card);
  if (card.CardData().careerId != ActiveCareerId()) ChangeActiveCareer(AliveSelf(this), card.CardData().careerId).Forget();
}

lv::engine::Task<void> CareerPanel::ChangeActiveCareer(lv::core::LifetimePtr<CareerPanel> self, std::string careerId) {
  CareerPanel* panel = self.Get();
  if (panel != nullptr) ++panel->changing;
  const bool changed = co_await Career::RequestChangeActiveCareer(careerId);
  panel = self.Get();
  if (panel == nullptr) co_return;
  --panel->changing;
  if (changed) co_return;
  // Refused: the selection and its "on" go back to the active career's card.
  CareerCard* active = panel->CardOf(ActiveCareerId());
  if (active != nullptr && active->IsUnlocked() && panel->selectedCard == panel->CardOf(careerId)) {
    panel->MoveSelection(*active);
  }
}

void CareerPanel::WhenClose() {
  if (initialised) {
    WorkTown::NotiPoints().SaveProgressAndSetUpdateStatus(NotiCategory::career, newCareerIds);
  }
  initialised = false;
  NavigationNode::WhenClose();
}

void CareerPanel::OnDestroy() { EndLifetime(); }

}  // namespace Lumaville
