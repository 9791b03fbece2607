/*
 * Builds the career screen and runs the choice of a career on it. Opening the panel works out
 * which careers are new, makes a card model for each released career, draws a row per model and
 * selects the active career. A click goes from the row's button through the card model to a
 * confirmation, then moves the selection at once and sends the request; a refusal moves it back.
 * The card and detail classes hold plain state, and the drawing methods copy that state into
 * widgets, so a state change shows after the next draw. Rows and models are matched by index, so
 * both lists have to keep the same order.
 */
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
#include "engine/ui/text.hpp"
#include "engine/game_object.hpp"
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

// Falls back to the player data while Career has no id yet, which is the case until its first
// Init.
std::string ActiveCareerId() {
  const auto& current = Career::Instance().CurrentActiveCareerId();
  return current ? *current : PlayerData::ActiveCareer();
}

// The screen on the panel's sheet: the title at the top left, the cards in a column down the
// left, the selected career's detail block at the right.
constexpr float kMargin = 40;
constexpr float kColumnTop = -110;
constexpr float kColumnWidth = 560;
// Drawn rows repeat every 112 + 12 = 124 units. CareerPanel::kCardHeight (150) is a separate
// pitch, used for anchoredY and selectImageY, and does not place the drawn rows.
constexpr float kCardRowHeight = 112;
constexpr float kCardGap = 12;
constexpr float kCardIcon = 88;
constexpr float kInfoWidth = 700;
constexpr float kInfoIcon = 128;
constexpr lv::engine::Color kUnlockedCard{0.24f, 0.31f, 0.45f, 1};
constexpr lv::engine::Color kLockedCard{0.2f, 0.21f, 0.25f, 1};
constexpr lv::engine::Color kSelectedCard{0.16f, 0.5f, 0.62f, 1};

lv::engine::ui::Text* PlacedText(const std::string& name, lv::engine::Transform* parent, lv::engine::Vector2 anchor,
                                 lv::engine::Vector2 offset, lv::engine::Vector2 size, float fontSize,
                                 lv::engine::ui::TextAnchor alignment) {
  lv::engine::ui::Text* text = setting_page::MakeText(name, parent);
  setting_page::Place(text->rectTransform(), anchor, offset, size);
  text->SetFontSize(fontSize);
  text->SetAlignment(alignment);
  text->SetColor({1, 1, 1, 1});
  return text;
}

lv::engine::ui::Image* PlacedImage(const std::string& name, lv::engine::Transform* parent, lv::engine::Vector2 anchor,
                                   lv::engine::Vector2 offset, lv::engine::Vector2 size) {
  lv::engine::GameObject* object = lv::engine::GameObject::Create(name, parent);
  auto* rect = object->AddComponent<lv::engine::RectTransform>();
  setting_page::Place(rect, anchor, offset, size);
  return object->AddComponent<lv::engine::ui::Image>();
}

// Fills the panel's widget references while the template is built. It needs popup to exist
// already, and it sets no career content: DrawCards and DrawSelection do that later through these
// references.
void BuildScreen(CareerPanel& panel) {
  namespace ui = lv::engine::ui;
  lv::engine::Transform* at = panel.popup->transform();
  ui::Text* title = setting_page::MakeKeyText("Title", "career_title", at, 44);
  setting_page::Place(title->rectTransform(), {0, 1}, {kMargin, -28}, {600, 64});
  title->SetAlignment(ui::TextAnchor::MiddleLeft);
  lv::engine::GameObject* column = lv::engine::GameObject::Create("Cards", at);
  auto* columnRect = column->AddComponent<lv::engine::RectTransform>();
  // The height is that of five rows, 5 * (112 + 12) = 620. DrawCards places rows by their index
  // alone and does not look at this height.
  setting_page::Place(columnRect, {0, 1}, {kMargin, kColumnTop}, {kColumnWidth, 5 * (kCardRowHeight + kCardGap)});
  panel.cardColumn = columnRect;
  // The detail block: the icon with the name and level beside it, the job experience on its bar,
  // the bonuses under them.
  lv::engine::GameObject* info = lv::engine::GameObject::Create("Info", at);
  auto* infoRect = info->AddComponent<lv::engine::RectTransform>();
  setting_page::Place(infoRect, {1, 1}, {-kMargin, kColumnTop}, {kInfoWidth, 560});
  lv::engine::Transform* in = info->transform();
  panel.infoIcon = PlacedImage("Icon", in, {0, 1}, {0, 0}, {kInfoIcon, kInfoIcon});
  panel.infoName = PlacedText("Name", in, {0, 1}, {kInfoIcon + 24, -8}, {kInfoWidth - kInfoIcon - 24, 56}, 40,
                              ui::TextAnchor::MiddleLeft);
  panel.infoLevel = PlacedText("Level", in, {0, 1}, {kInfoIcon + 24, -72}, {kInfoWidth - kInfoIcon - 24, 44}, 28,
                               ui::TextAnchor::MiddleLeft);
  // The bar starts 128 + 24 = 152 below the block's top and is 40 high; the description starts at
  // 128 + 88 = 216, which keeps it clear of the bar.
  ui::Image* bar = PlacedImage("ExpBar", in, {0, 1}, {0, -(kInfoIcon + 24)}, {kInfoWidth, 40});
  bar->SetColor({0.08f, 0.09f, 0.13f, 1});
  bar->SetRaycastTarget(false);
  panel.infoExpFill = PlacedImage("ExpFill", bar->transform(), {0, 0.5f}, {0, 0}, {kInfoWidth, 40});
  panel.infoExpFill->SetColor({0.37f, 0.72f, 1, 1});
  // The fill is as wide as the whole bar and is cut by its fill amount, so DrawSelection sets a
  // fraction from 0 to 1 and never resizes it.
  panel.infoExpFill->SetType(ui::Image::Type::Filled);
  panel.infoExpFill->SetFillMethod(ui::Image::FillMethod::Horizontal);
  panel.infoExpFill->SetRaycastTarget(false);
  panel.infoExpText =
      PlacedText("ExpText", bar->transform(), {0.5f, 0.5f}, {0, 0}, {kInfoWidth, 40}, 24, ui::TextAnchor::MiddleCenter);
  panel.infoDescription =
      PlacedText("Description", in, {0, 1}, {0, -(kInfoIcon + 88)}, {kInfoWidth, 340}, 26, ui::TextAnchor::UpperLeft);
  // The active skill's line carries size and color tags, which would appear as plain text without
  // rich text.
  panel.infoDescription->SetSupportRichText(true);
}

}  // namespace

// ---- CareerCard

void CareerCard::Init(const CareerSkillData& data, ExpData exp, OnClick click, bool isNoti, bool isUnlocked) {
  // The data is stored before the branch below because SetUnlockedCareer formats the level from
  // expData. A card is meant for one Init: the level and status flags start as true and the
  // unlocked path does not set them again, so a card that had been locked would keep them hidden.
  cardData = data;
  expData = exp;
  iconSprite = "icon_" + cardData.careerId;
  // The tier is padded to two digits: tier 3 gives "career_label_03".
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
  // An unlocked card starts off, even for the active career; MoveSelection turns on the one that
  // gets selected.
  SetTurnOff();
  overlayObject = false;
  interactable = true;
  onClick = std::move(click);
}

// Leaves statusText and onClick empty and the overlay flag at its initial true. The card is still
// drawn, with its status hidden and its button disabled.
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
  // Both tests matter: a locked card has neither the flag nor a handler, and calling an empty
  // std::function would throw.
  if (interactable && onClick) onClick(*this);
}

// ---- CareerInfo

void CareerInfo::Init() { careerMasterDataContainer = &WorkTown::Database().CareerMasterDataContainer(); }

// Copies what the block shows out of the card, so a later change to the card is not seen until
// this is called again.
void CareerInfo::ShowSelectCareer(const CareerCard& card) {
  careerIcon = card.IconSprite();
  careerName = card.CareerText();
  const std::int32_t level = card.GetExpData().Level;
  const std::uint32_t exp = card.GetExpData().Exp;
  // Zero means there is no next level to reach. The same value serves for the top level and for a
  // missing level row, and it guards the division below.
  std::uint32_t requirement = 0;
  if (level != CareerMasterDataContainer::MaxJobLevel) {
    const BaseLevelData* row =
        WorkTown::Database().StaminaAndExpDataContainer().GetJobLevelData(card.CardData().careerId, level);
    requirement = row ? row->expRequirment : 0;
  }
  levelText = lv::Format("{0}", level);
  // With 150 experience and a requirement of 600 the text is "150/600" and the bar 0.25; with 700
  // the bar is held at 1. At the top level the text ends in "/0" and the bar is full.
  jobExpText = lv::Format("{0:N0}/{1:N0}", exp, requirement);
  // At the top level (or without a row) there is nothing left to earn: the bar is full.
  fillExp = requirement == 0 ? 1.0f : std::min(1.0f, static_cast<float>(exp) / static_cast<float>(requirement));
  // GeneratePassiveSkillDescription appends to passiveText, so running it for each selection would
  // repeat the lines. It has to come before the active skill is added, since that step copies
  // passiveText into the description.
  if (passiveText.empty()) GeneratePassiveSkillDescription();
  ShowSkillWithActiveSkillDataByCareerId(card.CardData().careerId);
}

void CareerInfo::GeneratePassiveSkillDescription() {
  if (careerMasterDataContainer == nullptr) Init();
  for (const std::string& careerId : UnlockedCareerIds()) {
    const CareerSkillData* career = careerMasterDataContainer->GetCareerSkillDataByCareerId(careerId);
    // A career without master data or without a passive skill adds no line, so the list has no
    // empty bullets.
    if (career == nullptr || career->passiveSkillId.empty()) continue;
    passiveText += "- " + LocalizationSystem::GetSkillEffectTitleAndDescription(career->passiveSkillId + "_Description") + "\n";
  }
}

void CareerInfo::ShowSkillWithActiveSkillDataByCareerId(const std::string& careerId) {
  if (careerMasterDataContainer == nullptr) Init();
  const CareerSkillData* career = careerMasterDataContainer->GetCareerSkillDataByCareerId(careerId);
  // Without an active skill the description is the passive list alone. This branch also replaces
  // the text of the card selected before, which would otherwise stay.
  if (career == nullptr || career->activeSkillId.empty()) {
    careerDescription = passiveText;
    return;
  }
  // Built from passiveText each time and not from the old description, so the active skill of the
  // previous selection drops out.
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
    BuildScreen(*panel);
    return root;
  });
}

CareerPanel* CareerPanel::Current() {
  for (CareerPanel* panel : lv::engine::Object::FindObjectsOfType<CareerPanel>(false)) {
    // A panel counts as open from the middle of Init until WhenClose; one that exists but has not
    // built its cards is passed over.
    if (panel->initialised) return panel;
  }
  return nullptr;
}

void CareerPanel::WhenOpen() {
  careerInfo.Init();
  NavigationNode::WhenOpen();
  if (allBonusDetailButton) {
    // The button outlives a closing of the panel, so without this a second opening would add a
    // second listener and one click would ask for the sheet twice.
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
  // The cards own what unlockedCareerIds and selectedCard point to, so all three are reset
  // together; a pointer left over would dangle.
  cards.clear();
  unlockedCareerIds.clear();
  selectedCard = nullptr;
  // The order is fixed: the card models read newCareerIds for their badges, and the drawing reads
  // the finished models.
  GenerateNotiPointData();
  GenerateAllCareerCard();
  DrawCards();
  initialised = true;
  const std::string active = PlayerData::ActiveCareer();
  for (CareerCard* card : unlockedCareerIds) {
    // When the active career has no unlocked card, the loop ends without a selection and the
    // detail block is left unfilled.
    if (card->CardData().careerId == active) {
      SelectCareer(*card);
      break;
    }
  }
}

// The new careers are the unlocked ones missing from the saved list: with a, b and c unlocked and
// a and c saved, newCareerIds holds b. The list is kept until WhenClose, which hands it over for
// saving.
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
    // Skipped before the position is worked out, so an unreleased career leaves no gap in the
    // list.
    if (record.tier > CareerMasterDataContainer::MaxTierAvailable) continue;
    auto card = std::make_unique<CareerCard>();
    // Uses the count before this card is added: the first card gets 0 and the third -150 * 2 =
    // -300.
    card->anchoredY = -kCardHeight * static_cast<float>(cards.size());
    const ExpData* level = jobs ? jobs->Find(careerId) : nullptr;
    // An entry in the job levels is what makes a career unlocked. If the levels have not been
    // loaded, each card comes out locked.
    const bool unlocked = level != nullptr;
    bool isNoti = false;
    if (unlocked) {
      // The raw pointer stays valid when the unique_ptr moves into cards and when that vector
      // grows, because the card itself does not move on the heap.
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
  // The active career needs no question, since selecting it sends no request. This is also the way
  // back to its card when another one is selected.
  if (card.CardData().careerId == ActiveCareerId()) {
    SelectCareer(card);
    return;
  }
  SceneNavigator* navigator = WorkTown::Navigator();
  // Without a navigator the question cannot be asked, so the selection stays as it is.
  if (navigator == nullptr) return;
  const auto self = AliveSelf(this);
  // The popup can outlast these cards, as Init makes new ones. The id is captured in place of the
  // reference, and the card is looked up again on confirmation.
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

// Changes the selection on the screen without contacting the server, which lets a refused request
// use it to go back. The old card is turned off before the new one is turned on, so passing the
// card already selected leaves it on.
void CareerPanel::MoveSelection(CareerCard& card) {
  if (selectedCard != nullptr) selectedCard->SetTurnOff();
  careerInfo.ShowSelectCareer(card);
  selectedCard = &card;
  card.SetTurnOn();
  // For the third card this is -300 - 35 = -335.
  selectImageY = card.anchoredY + OffsetSelectEffect;
  DrawSelection();
}

void CareerPanel::DrawCards() {
  namespace ui = lv::engine::ui;
  for (const lv::engine::Ref<lv::engine::GameObject>& drawn : cardObjects) {
    // A reference may already be empty if its object was destroyed with its parent, hence the
    // test.
    if (drawn) lv::engine::Object::Destroy(drawn.Get());
  }
  cardObjects.clear();
  if (!cardColumn) return;
  for (std::size_t i = 0; i < cards.size(); ++i) {
    CareerCard& card = *cards[i];
    // The index in the name and the order of creation follow cards; DrawSelection relies on
    // cardObjects[i] belonging to cards[i].
    lv::engine::GameObject* object =
        lv::engine::GameObject::Create("Card" + std::to_string(i), cardColumn->transform());
    auto* rect = object->AddComponent<lv::engine::RectTransform>();
    setting_page::Place(rect, {0, 1}, {0, -static_cast<float>(i) * (kCardRowHeight + kCardGap)},
                        {kColumnWidth, kCardRowHeight});
    auto* face = object->AddComponent<ui::Image>();
    face->SetColor(card.IsUnlocked() ? kUnlockedCard : kLockedCard);
    auto* button = object->AddComponent<ui::Button>();
    button->SetTargetGraphic(face);
    button->SetInteractable(card.IsInteractable());
    lv::engine::Ref<CareerPanel> self(this);
    // The button keeps the career id and not a pointer to the card, because Init replaces the card
    // models while an old button may still exist.
    const std::string careerId = card.CardData().careerId;
    button->onClick.AddListener([self, careerId] {
      if (!self) return;
      if (CareerCard* clicked = self->CardOf(careerId)) clicked->Click();
    });
    lv::engine::Transform* in = object->transform();
    ui::Image* icon = PlacedImage("Icon", in, {0, 0.5f}, {12, 0}, {kCardIcon, kCardIcon});
    icon->SetSprite(card.IconSprite());
    icon->SetRaycastTarget(false);
    if (!card.IsUnlocked()) icon->SetColor({0.55f, 0.55f, 0.6f, 1});
    // 12 + 88 + 20 = 120: the icon's left inset, its width and a gap. The name and level are then
    // 560 - 120 - 180 = 260 wide, with the 180 kept back for the status at the right.
    const float textLeft = 12 + kCardIcon + 20;
    PlacedText("Name", in, {0, 1}, {textLeft, -10}, {kColumnWidth - textLeft - 180, 48}, 32, ui::TextAnchor::MiddleLeft)
        ->SetText(card.CareerText());
    ui::Text* level = PlacedText("Level", in, {0, 0}, {textLeft, 10}, {kColumnWidth - textLeft - 180, 40}, 24,
                                 ui::TextAnchor::MiddleLeft);
    level->SetText(card.LevelShown() ? LocalizationSystem::GetTextFormat("career_level", card.LevelText())
                                     : LocalizationSystem::GetText("career_locked"));
    ui::Text* status = PlacedText("Status", in, {1, 0.5f}, {-16, 0}, {170, 48}, 24, ui::TextAnchor::MiddleRight);
    // The object is made even for a locked card and switched off. Its text is filled by
    // DrawSelection, which finds it by the name "Status".
    status->gameObject()->SetActive(card.StatusShown());
    if (card.HasNoti()) {
      ui::Image* dot = PlacedImage("NotiPoint", in, {1, 1}, {-8, -8}, {24, 24});
      dot->SetColor({0.9f, 0.2f, 0.2f, 1});
      dot->SetRaycastTarget(false);
    }
    cardObjects.emplace_back(object);
  }
  DrawSelection();
}

// Repaints the existing rows and the detail block without making objects. Each row is repainted,
// not just the two that changed, so the method needs no memory of the previous selection.
void CareerPanel::DrawSelection() {
  for (std::size_t i = 0; i < cardObjects.size() && i < cards.size(); ++i) {
    lv::engine::GameObject* object = cardObjects[i].Get();
    if (object == nullptr) continue;
    const CareerCard& card = *cards[i];
    const bool selected = &card == selectedCard;
    if (auto* face = object->GetComponent<lv::engine::ui::Image>()) {
      // Locked is tested first, so a locked row keeps its own colour whatever the selection is.
      face->SetColor(!card.IsUnlocked() ? kLockedCard : selected ? kSelectedCard : kUnlockedCard);
    }
    if (lv::engine::Transform* status = object->transform()->Find("Status")) {
      if (auto* text = status->gameObject()->GetComponent<lv::engine::ui::Text>()) text->SetText(card.StatusText());
    }
  }
  // With nothing selected careerInfo may hold no career, so the block's widgets are left
  // untouched.
  if (selectedCard == nullptr) return;
  if (infoIcon) infoIcon->SetSprite(careerInfo.CareerIcon());
  if (infoName) infoName->SetText(careerInfo.CareerName());
  if (infoLevel) infoLevel->SetText(LocalizationSystem::GetTextFormat("career_level", careerInfo.LevelText()));
  if (infoExpFill) infoExpFill->SetFillAmount(careerInfo.FillExp());
  if (infoExpText) infoExpText->SetText(careerInfo.JobExpText());
  if (infoDescription) infoDescription->SetText(careerInfo.CareerDescription());
}

void CareerPanel::SelectCareer(CareerCard& card) {
  // Choosing the selected card again does nothing, so a request still on its way is not sent twice
  // for the same career.
  if (selectedCard == &card) return;
  MoveSelection(card);
  // Compared with the active career so that the selection made at opening sends nothing. The task
  // runs on its own; the selection has already moved and does not wait for the answer.
  if (card.CardData().careerId != ActiveCareerId()) ChangeActiveCareer(AliveSelf(this), card.CardData().careerId).Forget();
}

lv::engine::Task<void> CareerPanel::ChangeActiveCareer(lv::core::LifetimePtr<CareerPanel> self, std::string careerId) {
  CareerPanel* panel = self.Get();
  // A count and not a flag, since a second career can be chosen before the first answer arrives:
  // two requests give 2, and IsChanging holds until both are answered.
  if (panel != nullptr) ++panel->changing;
  const bool changed = co_await Career::RequestChangeActiveCareer(careerId);
  // The panel may have been destroyed during the wait, so the pointer taken before it must not be
  // used again.
  panel = self.Get();
  if (panel == nullptr) co_return;
  --panel->changing;
  if (changed) co_return;
  // Refused: the selection and its "on" go back to the active career's card.
  CareerCard* active = panel->CardOf(ActiveCareerId());
  // Goes back only if the refused career is still the one selected. If the player chose another
  // card meanwhile, that later choice stands and its own request decides. The cards are looked up
  // by id because the panel may have rebuilt them during the wait.
  if (active != nullptr && active->IsUnlocked() && panel->selectedCard == panel->CardOf(careerId)) {
    panel->MoveSelection(*active);
  }
}

void CareerPanel::WhenClose() {
  // The flag limits saving to a panel that has built its cards, and clearing it below keeps a
  // repeated close from saving again and makes Current pass this panel over.
  if (initialised) {
    WorkTown::NotiPoints().SaveProgressAndSetUpdateStatus(NotiCategory::career, newCareerIds);
  }
  initialised = false;
  NavigationNode::WhenClose();
}

// From here the handles given to the card clicks, the popup and the running request read as null,
// so none of them touches the destroyed panel.
void CareerPanel::OnDestroy() { EndLifetime(); }

}  // namespace Lumaville
