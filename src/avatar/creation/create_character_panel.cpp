#include "avatar/creation/create_character_panel.hpp"

#include <utility>

#include "app/main_scene/main_game_controller.hpp"
#include "base/json/enum_names.hpp"
#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "data/ui_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "ui/localization/localization_system.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/popups/base_popup.hpp"

namespace Lumaville::CreateCharacter {

namespace {

bool IsOfferedType(ItemType type) {
  return type == ItemType::costume || type == ItemType::appearance || type == ItemType::skin;
}

}  // namespace

void CreateCharacterPanel::Awake() { BuildWidgets(); }

void CreateCharacterPanel::BuildWidgets() {
  lv::engine::GameObject* root = gameObject();
  auto* rect = root->GetComponent<lv::engine::RectTransform>();
  if (rect == nullptr) rect = root->AddComponent<lv::engine::RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  canvas = root->AddComponent<lv::engine::ui::Canvas>();
  auto* backdrop = PopupParts::Fill("Backdrop", rect)->gameObject()->AddComponent<lv::engine::ui::Image>();
  backdrop->SetColor({0.12f, 0.16f, 0.24f, 1});
  backdrop->SetRaycastTarget(false);

  lv::engine::ui::Text* title = PopupParts::Label("Title", rect, {1400, 110});
  title->SetFontSize(72);
  title->SetText(LocalizationSystem::GetText(kTitleKey));
  PopupParts::Place(title->GetComponent<lv::engine::RectTransform>(), {0, 400});

  lv::engine::ui::Text* genderLabel = nullptr;
  lv::engine::ui::Button* gender = PopupParts::PushButton("GenderButton", rect, &genderLabel, {360, 100});
  PopupParts::Place(gender->GetComponent<lv::engine::RectTransform>(), {-420, 220});
  createCharacterGender.genderButton = gender;
  createCharacterGender.genderLabel = genderLabel;
  lv::engine::ui::Image* icon = PopupParts::Picture("GenderImage", rect, {100, 100});
  PopupParts::Place(icon->GetComponent<lv::engine::RectTransform>(), {-180, 220});
  createCharacterGender.genderImage = icon;

  lv::engine::ui::Text* parts = PopupParts::Label("Parts", rect, {1400, 220});
  parts->SetFontSize(30);
  PopupParts::Place(parts->GetComponent<lv::engine::RectTransform>(), {0, 20});
  partsLabel = parts;

  lv::engine::ui::Image* box = PopupParts::Picture("NameInput", rect, {700, 90});
  box->SetColor({1, 1, 1, 1});
  PopupParts::Place(box->GetComponent<lv::engine::RectTransform>(), {0, -200});
  auto* field = box->gameObject()->AddComponent<lv::engine::ui::InputField>();
  lv::engine::ui::Text* typed = PopupParts::Label("Text", box->transform(), {660, 80});
  typed->SetColor({0.1f, 0.1f, 0.1f, 1});
  field->SetTextComponent(typed);
  lv::engine::ui::Text* hint = PopupParts::Label("Hint", rect, {700, 50});
  hint->SetText(LocalizationSystem::GetText(kNameHintKey));
  PopupParts::Place(hint->GetComponent<lv::engine::RectTransform>(), {0, -130});
  createCharacterSave.characterNameInput.nameInputText = field;

  lv::engine::ui::Text* confirmLabel = nullptr;
  lv::engine::ui::Button* confirm = PopupParts::PushButton("ConfirmButton", rect, &confirmLabel, {360, 110});
  confirmLabel->SetText(LocalizationSystem::GetText(kConfirmKey));
  PopupParts::Place(confirm->GetComponent<lv::engine::RectTransform>(), {0, -360});
  confirmButton = confirm;
}

void CreateCharacterPanel::Start() {
  OpenAsync(lv::engine::Ref<CreateCharacterPanel>(this)).Forget();
  NavigationScene::Start();
}

lv::engine::Task<void> CreateCharacterPanel::OpenAsync(lv::engine::Ref<CreateCharacterPanel> self) {
  if (SceneNavigator* navigator = SceneNavigator::Instance()) co_await navigator->FadeOutLoading();
  if (!self) co_return;
  self->InitComponent();
  self->RefreshAvatarData(self->CurrentGender());
  self->ready_ = true;
}

void CreateCharacterPanel::InitComponent() {
  createCharacterGender.Init([this](Gender gender) { OnSwapGender(gender); });
  createCharacterSave.Init(confirmButton.Get(), [this] { GoToMainGame(lv::engine::Ref<CreateCharacterPanel>(this)).Forget(); });
  if (lv::engine::ui::Button* button = confirmButton.Get()) button->onClick.AddListener([this] { OnClickConfirm(); });
}

void CreateCharacterPanel::OnSwapGender(Gender gender) { RefreshAvatarData(gender); }

void CreateCharacterPanel::RefreshAvatarData(Gender gender) {
  createCharacterGender.SetCurrentGender(gender);
  startAvatarData_ = createCharacterGender.GetCurrentGenderAvatarData().value_or(AvatarData());
  startAvatarData_.info.gender = gender;
  chosenParts_ = SubtypeItems();
  for (const auto& [subtype, id] : startAvatarData_.costumes) chosenParts_[subtype] = id;
  for (const auto& [subtype, id] : startAvatarData_.appearances) chosenParts_[subtype] = id;
  if (!startAvatarData_.skin.empty()) chosenParts_[ItemSubtype::head] = startAvatarData_.skin;
  ShowChosenParts();
}

std::vector<std::shared_ptr<const RawItemData>> CreateCharacterPanel::OfferedItems() const {
  std::vector<std::shared_ptr<const RawItemData>> offered;
  const GameDatabase& database = GameDatabase::Instance();
  for (const std::string& id : database.UiDataContainer().GetCreateCharacterStartPartItems()) {
    std::shared_ptr<const RawItemData> item = database.ItemDataContainer().GetItemDataByItemId(id);
    if (!item || !IsOfferedType(item->CategoryData().type)) continue;
    const Gender gender = item->masterItem.gender;
    if (gender == Gender::all || gender == CurrentGender()) offered.push_back(std::move(item));
  }
  return offered;
}

bool CreateCharacterPanel::ChooseItem(const std::string& itemId) {
  for (const std::shared_ptr<const RawItemData>& item : OfferedItems()) {
    if (item->itemId != itemId) continue;
    const CategoryData& category = item->CategoryData();
    chosenParts_[category.subtype] = itemId;
    // A slot the default avatar leaves out is part of the look from now on (the skin is the head).
    if (category.type == ItemType::costume && !startAvatarData_.costumes.ContainsKey(category.subtype)) {
      startAvatarData_.costumes[category.subtype] = "";
    } else if (category.type == ItemType::appearance && !startAvatarData_.appearances.ContainsKey(category.subtype)) {
      startAvatarData_.appearances[category.subtype] = "";
    }
    ShowChosenParts();
    return true;
  }
  return false;
}

void CreateCharacterPanel::ShowChosenParts() {
  lv::engine::ui::Text* label = partsLabel.Get();
  if (label == nullptr) return;
  std::string text;
  for (const auto& [subtype, id] : chosenParts_) {
    if (!text.empty()) text += "  ";
    text += std::string(lv::EnumName(subtype)) + ": " + id;
  }
  label->SetText(text);
}

void CreateCharacterPanel::OnClickConfirm() { createCharacterSave.OnClickConfirm(startAvatarData_, chosenParts_); }

lv::engine::Task<void> CreateCharacterPanel::GoToMainGame(lv::engine::Ref<CreateCharacterPanel> self) {
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr) co_return;
  co_await navigator->FadeInAsync();
  navigator = SceneNavigator::Instance();
  if (navigator == nullptr) co_return;
  navigator->ShowLoading(&MainGameController::OnUpdateLoadingPercent);
  co_await lv::engine::NextFrame();
  (void)self;
  if (SceneNavigator* next = SceneNavigator::Instance()) next->GoTo(Node::MainGame);
}

void CreateCharacterPanel::OnDestroy() { ready_ = false; }

}  // namespace Lumaville::CreateCharacter
