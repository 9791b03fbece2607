/*
 * Builds the character-creation screen in code and runs it from its opening to the move into the
 * main game. Awake creates the widgets and stores references to them in the gender, save, preview
 * and starting-item components; Start then launches a coroutine that wires those components and
 * loads the first default avatar. Clicks come back through callbacks given in InitComponent, and
 * most of the work they start runs in static coroutines holding a Ref to the panel, since it may
 * be destroyed during a wait. The equip data inside previewAvatar is the shared state: gender
 * changes reset it, the parts label reads it, and confirming passes it to the save. Tabs are set
 * up after the offered items have loaded, whichever caller asks first.
 */
#include "avatar/creation/create_character_panel.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include "avatar/avatar_town.hpp"
#include "avatar/panel/color_palette_button.hpp"
#include "avatar/ui/avatar_ui_manager.hpp"
#include "avatar/ui/ui_figure.hpp"
#include "engine/ui/mask.hpp"
#include "base/json/enum_names.hpp"
#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_id.hpp"
#include "data/ui_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "ui/items/sub_menu_buttons.hpp"
#include "ui/items/usable_item_button.hpp"
#include "localization/localization_system.hpp"
#include "town/character_creation_doors.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/popups/base_popup.hpp"
#include "ui/widgets/screen_fit.hpp"
#include "ui/widgets/small_widgets.hpp"

namespace Lumaville::CreateCharacter {

namespace {

using lv::engine::GameObject;
using lv::engine::RectTransform;

// The column is 10 wider than a tab, so 230. With 6 between tabs, eight need 8 * 64 + 7 * 6 = 554
// and fit its 600 height; a ninth makes 624 and the column has to scroll.
constexpr float kSubtypeTabWidth = 220;
constexpr float kSubtypeTabHeight = 64;

// Positions are offsets between middles, so an edge is the position plus or minus half the size.
RectTransform* PlacedRect(const std::string& name, lv::engine::Transform* parent, lv::engine::Vector2 size,
                          lv::engine::Vector2 at) {
  RectTransform* rect = PopupParts::Rect(name, parent, size);
  PopupParts::Place(rect, at);
  return rect;
}

// Returns the image so the caller can switch off its raycast target in the same statement; pure
// decoration does that so it takes no pointer hits meant for controls.
lv::engine::ui::Image* Backdrop(RectTransform* rect, lv::engine::Color color) {
  auto* image = rect->gameObject()->AddComponent<lv::engine::ui::Image>();
  image->SetColor(color);
  return image;
}

// A push button in the screen's colour, its label white on it and large enough to read.
lv::engine::ui::Button* Tinted(lv::engine::ui::Button* button) {
  // The image and the label are both optional here: a button lacking either is still returned,
  // with whatever it has restyled, so the call can wrap a PushButton directly.
  if (auto* image = button->GetComponent<lv::engine::ui::Image>()) image->SetColor({0.23f, 0.45f, 0.8f, 1});
  if (lv::engine::Transform* label = button->transform()->Find("Label")) {
    if (auto* text = label->GetComponent<lv::engine::ui::Text>()) {
      text->SetFontSize(34);
      text->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
    }
  }
  return button;
}

// The grid's tile: the item's name on its tier colours, a frame while it is chosen.
GameObject* BuildItemCell(lv::engine::Transform* parent) {
  // The height 188 and the width constant are repeated in the grid's SetCellSize in BuildWidgets;
  // change them together or the tile's contents no longer match the cell they are laid out in.
  RectTransform* rect = PopupParts::Rect("StartingItemButton", parent, {ShowStartingItem::kItemButtonWidthSize, 188});
  GameObject* cell = rect->gameObject();
  auto* tile = cell->AddComponent<BaseUsableItemButton>();
  tile->tierBgImage = Backdrop(rect, {0.22f, 0.27f, 0.38f, 1});
  tile->itemButton = cell->AddComponent<lv::engine::ui::Button>();
  tile->tierBorderImage = PopupParts::Picture("Border", rect, {180, 180});
  tile->tierBorderImage->SetRaycastTarget(false);
  RectTransform* highlight = PopupParts::Fill("Selected", rect);
  Backdrop(highlight, {1.0f, 0.8f, 0.25f, 0.45f})->SetRaycastTarget(false);
  highlight->gameObject()->SetActive(false);
  tile->selectionHighlightObject = highlight->gameObject();
  tile->iconContainer = PopupParts::Rect("Icon", rect, {150, 110});
  tile->itemImage = PopupParts::Picture("ItemImage", rect, {110, 110});
  tile->itemImage->SetRaycastTarget(false);
  tile->loadingImage = PopupParts::Picture("Loading", rect, {40, 40});
  tile->loadingImage->SetRaycastTarget(false);
  lv::engine::ui::Text* name = PopupParts::Label("Name", rect, {180, 60});
  name->SetFontSize(22);
  PopupParts::Place(name->GetComponent<RectTransform>(), {0, -60});
  tile->textScroll.textUI = name;
  tile->amountText = PopupParts::Label("Amount", rect, {80, 30});
  tile->amountText->gameObject()->SetActive(false);
  // This cell is the template handed to the scroll controller as prefabGameObject, so it stays
  // inactive and does not appear on the panel as a tile of its own.
  cell->SetActive(false);
  return cell;
}

// A subtype's tab: its icon on the tab's background (sub-menu tabs show icons only).
SubtypeMenuButton* BuildSubtypeTab(lv::engine::Transform* parent) {
  // Also an inactive template. It is parented to the panel's root rather than to the scrolling
  // content, so it is not one of the laid-out tabs.
  RectTransform* rect = PopupParts::Rect("SubtypeButton", parent, {kSubtypeTabWidth, kSubtypeTabHeight});
  GameObject* tab = rect->gameObject();
  auto* button = tab->AddComponent<SubtypeMenuButton>();
  button->buttonImg = Backdrop(rect, {0.25f, 0.32f, 0.48f, 1});
  button->button = tab->AddComponent<lv::engine::ui::Button>();
  // The icon is a square of 64 - 8 = 56, which leaves 4 above and below it inside the tab.
  lv::engine::ui::Image* icon = PopupParts::Picture("Icon", rect, {kSubtypeTabHeight - 8, kSubtypeTabHeight - 8});
  icon->SetRaycastTarget(false);
  button->iconImg = icon;
  lv::engine::ui::Text* label = PopupParts::Label("Label", rect, {210, 56});
  label->SetFontSize(28);
  button->subtypeText = label;
  tab->SetActive(false);
  return button;
}

}  // namespace

// Constructor and destructor are defined in this file, which includes the widget headers; the
// panel's own header just forward-declares several of the types it refers to.
CreateCharacterPanel::CreateCharacterPanel() = default;

CreateCharacterPanel::~CreateCharacterPanel() = default;

// The widgets must exist before Start, because the opening hands their references to the
// components and adds listeners to them.
void CreateCharacterPanel::Awake() { BuildWidgets(); }

// Creates and places widgets and fills in the components' public references, but attaches no
// behaviour: clicks do nothing until InitComponent has run. A widget added here usually needs its
// wiring there.
void CreateCharacterPanel::BuildWidgets() {
  GameObject* root = gameObject();
  auto* rect = root->GetComponent<RectTransform>();
  // The object may already carry a RectTransform, so one is added just when it is missing. The
  // anchors from {0, 0} to {1, 1} then stretch the panel over its parent.
  if (rect == nullptr) rect = root->AddComponent<RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  canvas = root->AddComponent<lv::engine::ui::Canvas>();
  setting_page::FitToScreen(root);
  Backdrop(PopupParts::Fill("Backdrop", rect), {0.12f, 0.16f, 0.24f, 1})->SetRaycastTarget(false);

  lv::engine::ui::Text* title = PopupParts::Label("Title", rect, {1400, 110});
  title->SetFontSize(64);
  title->SetText(LocalizationSystem::GetText(kTitleKey));
  PopupParts::Place(title->GetComponent<RectTransform>(), {0, 470});

  // The preview: the interface avatar in its frame, the look listed under it, the turn buttons.
  RectTransform* frame = PlacedRect("PreviewFrame", rect, {620, 760}, {-560, -20});
  Backdrop(frame, {0.2f, 0.25f, 0.36f, 1})->SetRaycastTarget(false);
  previewAvatar.panelObject = frame->gameObject();
  // The figure stands on the character's place on the stage, above the list of parts, which the
  // close-up of a face part moves and scales; the stage clips what the close-up makes larger.
  RectTransform* stage = PlacedRect("AvatarStage", frame, kStageSize, {0, kStageY});
  stage->gameObject()->AddComponent<lv::engine::ui::RectMask2D>();
  previewAvatar.normalY = kFigureY;
  previewAvatar.zoomY = kCloseUpFigureY;
  previewAvatar.avatarUiManager = ::Orvenic::Hollowmere::Avatar::ui_figure::Make(stage);
  lv::engine::ui::Text* parts = PopupParts::Label("Parts", frame, {600, 120});
  parts->SetFontSize(20);
  parts->SetRaycastTarget(false);
  PopupParts::Place(parts->GetComponent<RectTransform>(), {0, -315});
  partsLabel = parts;
  // One variable receives the label of both turn buttons. Each PushButton call overwrites it, so
  // the text has to be set before the next button is made.
  lv::engine::ui::Text* turnLabel = nullptr;
  previewAvatar.rotateLButton = Tinted(PopupParts::PushButton("RotateLeft", frame, &turnLabel, {90, 90}));
  turnLabel->SetText("<");
  PopupParts::Place(previewAvatar.rotateLButton->GetComponent<RectTransform>(), {-250, 330});
  previewAvatar.rotateRButton = Tinted(PopupParts::PushButton("RotateRight", frame, &turnLabel, {90, 90}));
  turnLabel->SetText(">");
  PopupParts::Place(previewAvatar.rotateRButton->GetComponent<RectTransform>(), {250, 330});

  // The gender button and its icon over the preview.
  lv::engine::ui::Text* genderLabel = nullptr;
  lv::engine::ui::Button* gender = Tinted(PopupParts::PushButton("GenderButton", rect, &genderLabel, {300, 90}));
  PopupParts::Place(gender->GetComponent<RectTransform>(), {-700, 400});
  createCharacterGender.genderButton = gender;
  createCharacterGender.genderLabel = genderLabel;
  lv::engine::ui::Image* icon = PopupParts::Picture("GenderImage", rect, {90, 90});
  PopupParts::Place(icon->GetComponent<RectTransform>(), {-480, 400});
  createCharacterGender.genderImage = icon;

  // The kind swap and the colour button above the item list.
  lv::engine::ui::Text* swapLabel = nullptr;
  lv::engine::ui::Button* swap = Tinted(PopupParts::PushButton("SwapButton", rect, &swapLabel, {300, 90}));
  PopupParts::Place(swap->GetComponent<RectTransform>(), {-60, 380});
  // The swap component sits on the button's own object and is given its parts here; the two kinds
  // it switches between and its callback follow in InitComponent.
  auto* swapper = swap->gameObject()->AddComponent<SwapButton>();
  swapper->button = swap;
  swapper->text = swapLabel;
  swapButton = swapper;

  // The subtype column and the grid of offered parts.
  // The tabs keep their height, in a column that grows from its top and scrolls inside its frame.
  // Between the preview's frame and the grid, clear of both.
  RectTransform* column = PlacedRect("Subtypes", rect, {kSubtypeTabWidth + 10, 600}, {-135, 0});
  column->gameObject()->AddComponent<lv::engine::ui::RectMask2D>();
  auto* columnScroll = column->gameObject()->AddComponent<lv::engine::ui::ScrollRect>();
  RectTransform* columnContent = PopupParts::Rect("Content", column, {kSubtypeTabWidth + 10, 0});
  // Anchors and pivot lie on the column's top edge, so added height extends downwards and the
  // first tab stays in place. With the horizontal anchors stretched, the size delta is relative to
  // the column: zero means exactly as wide as it is.
  columnContent->SetAnchorMin({0, 1});
  columnContent->SetAnchorMax({1, 1});
  columnContent->SetPivot({0.5f, 1});
  columnContent->SetAnchoredPosition({0, 0});
  columnContent->SetSizeDelta({0, 0});
  auto* tabs = columnContent->gameObject()->AddComponent<lv::engine::ui::VerticalLayoutGroup>();
  tabs->SetSpacing(6);
  tabs->SetChildControlHeight(false);
  tabs->SetChildForceExpandHeight(false);
  // Without the fitter the content would keep its zero height, and the scroll rect would see
  // nothing taller than its viewport to scroll.
  columnContent->gameObject()->AddComponent<lv::engine::ui::ContentSizeFitter>()->SetVerticalFit(
      lv::engine::ui::ContentSizeFitter::FitMode::PreferredSize);
  columnScroll->SetContent(columnContent);
  columnScroll->SetViewport(column);
  columnScroll->SetVertical(true);
  columnScroll->SetHorizontal(false);
  showStartingItem.subtypeButtonScrollRect = columnScroll;
  showStartingItem.subtypeButtonPrefab = BuildSubtypeTab(rect);

  RectTransform* gridView = PlacedRect("Items", rect, {950, 600}, {460, 0});
  Backdrop(gridView, {0.16f, 0.2f, 0.3f, 1})->SetRaycastTarget(false);
  auto* grid = gridView->gameObject()->AddComponent<lv::engine::ui::LoopScrollRect>();
  RectTransform* gridContent = PopupParts::Fill("Content", gridView);
  auto* cells = gridContent->gameObject()->AddComponent<lv::engine::ui::GridLayoutGroup>();
  // A fixed column count keeps rows at kItemPerRow tiles whatever the width of the view, so the
  // view's 950 has to be wide enough for that many cells.
  cells->SetCellSize({ShowStartingItem::kItemButtonWidthSize, 188});
  cells->SetConstraint(lv::engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
  cells->SetConstraintCount(ShowStartingItem::kItemPerRow);
  grid->SetViewport(gridView);
  grid->SetContent(gridContent);
  grid->SetVertical(true);
  grid->SetHorizontal(false);
  showStartingItem.verticalScrollController.loopVerticalScrollRect = grid;
  showStartingItem.verticalScrollController.prefabGameObject = BuildItemCell(rect);
  // Shown over the empty grid of a tab that offers nothing.
  showStartingItem.noItemImage = PopupParts::Picture("NoItem", gridView, {400, 120});
  showStartingItem.noItemImage->SetColor({0.3f, 0.36f, 0.5f, 1});
  showStartingItem.noItemImage->SetRaycastTarget(false);
  // Here the image component is disabled, while the skin hint below has its whole object
  // deactivated. Code that shows either one has to undo the matching switch.
  showStartingItem.noItemImage->SetEnabled(false);
  showStartingItem.panelObject = gridView->gameObject();
  // The skin tab's tones are the palette's swatches under the grid: the empty grid points at them.
  lv::engine::ui::Text* skinHint = PopupParts::Label("SkinHint", gridView, {900, 120});
  skinHint->SetFontSize(32);
  skinHint->SetText(LocalizationSystem::GetText(kSkinHintKey));
  skinHint->SetRaycastTarget(false);
  skinHint->gameObject()->SetActive(false);
  showStartingItem.skinHintText = skinHint;

  // The colour palette: its button, the overlay behind it that closes it, the swatches.
  RectTransform* palette = PlacedRect("ColorPalette", rect, {950, 120}, {460, -370});
  auto* colour = palette->gameObject()->AddComponent<AvatarColor>();
  lv::engine::ui::Text* colourLabel = nullptr;
  colour->colorButton = Tinted(PopupParts::PushButton("ColorButton", rect, &colourLabel, {300, 90}));
  colourLabel->SetText(LocalizationSystem::GetText(kColorKey));
  PopupParts::Place(colour->colorButton->GetComponent<RectTransform>(), {800, 380});
  RectTransform* overlay = PopupParts::Fill("ColorOverlay", palette);
  overlay->SetAnchorMin({0, 0});
  overlay->SetAnchorMax({1, 1});
  // Fully transparent, yet unlike the other backdrops it keeps its raycast target: the button
  // added to it needs the clicks.
  Backdrop(overlay, {0, 0, 0, 0});
  colour->overlayButton = overlay->gameObject()->AddComponent<lv::engine::ui::Button>();
  overlay->gameObject()->SetActive(false);
  RectTransform* swatchPanel = PopupParts::Fill("Palette", palette);
  Backdrop(swatchPanel, {0.2f, 0.25f, 0.36f, 1})->SetRaycastTarget(false);
  RectTransform* swatches = PopupParts::Fill("Swatches", swatchPanel, 10);
  auto* row = swatches->gameObject()->AddComponent<lv::engine::ui::GridLayoutGroup>();
  // Nine swatches take 9 * 90 + 8 * 12 = 906 of the palette's 950 width; ten would take 1008. Two
  // rows would need 192, more than its height of 120, so about nine colours can be shown in full.
  row->SetCellSize({90, 90});
  row->SetSpacing({12, 12});
  colour->colorPalettePanel = swatchPanel->gameObject();
  colour->colorPaletteParent = swatches;
  swatchPanel->gameObject()->SetActive(false);
  previewAvatar.previewAvatarColor.avatarColor = colour;

  // The name field in its frame, its placeholder shown while it is empty, and the confirm button.
  lv::engine::ui::Image* nameFrame = PopupParts::Picture("NameFrame", rect, {572, 98});
  nameFrame->SetColor({0.23f, 0.45f, 0.8f, 1});
  nameFrame->SetRaycastTarget(false);
  PopupParts::Place(nameFrame->GetComponent<RectTransform>(), {-560, -460});
  lv::engine::ui::Image* box = PopupParts::Picture("NameInput", rect, {560, 86});
  box->SetColor({1, 1, 1, 1});
  PopupParts::Place(box->GetComponent<RectTransform>(), {-560, -460});
  auto* field = box->gameObject()->AddComponent<lv::engine::ui::InputField>();
  lv::engine::ui::Text* placeholder = PopupParts::Label("Placeholder", box->transform(), {530, 76});
  placeholder->SetFontSize(30);
  placeholder->SetColor({0.5f, 0.5f, 0.55f, 1});
  placeholder->SetText(LocalizationSystem::GetText(kNamePlaceholderKey));
  // Neither the placeholder nor the typed text takes pointer hits, so a click on the words reaches
  // the box that holds the input field.
  placeholder->SetRaycastTarget(false);
  field->SetPlaceholder(placeholder);
  lv::engine::ui::Text* typed = PopupParts::Label("Text", box->transform(), {530, 76});
  typed->SetFontSize(30);
  typed->SetColor({0.1f, 0.1f, 0.1f, 1});
  typed->SetRaycastTarget(false);
  field->SetTextComponent(typed);
  // Two lines between the parts list and the field: the whole rule is read.
  lv::engine::ui::Text* hint = PopupParts::Label("Hint", rect, {600, 56});
  hint->SetFontSize(20);
  hint->SetText(LocalizationSystem::GetText(kNameHintKey));
  PopupParts::Place(hint->GetComponent<RectTransform>(), {-560, -386});
  createCharacterSave.characterNameInput.nameInputText = field;

  lv::engine::ui::Text* confirmLabel = nullptr;
  lv::engine::ui::Button* confirm = Tinted(PopupParts::PushButton("ConfirmButton", rect, &confirmLabel, {320, 100}));
  confirmLabel->SetText(LocalizationSystem::GetText(kConfirmKey));
  PopupParts::Place(confirm->GetComponent<RectTransform>(), {780, -480});
  confirmButton = confirm;
}

// The opening is not awaited, so the base class's start sequence can run before the components are
// wired. Tabs requested meanwhile wait in WaitForInit for the offered items.
void CreateCharacterPanel::Start() {
  OpenAsync(lv::engine::Ref<CreateCharacterPanel>(this)).Forget();
  NavigationScene::Start();
}

// Static and given a Ref because the panel can be destroyed while a wait is pending; the Ref then
// tests false, whereas a captured this would dangle. Test it again after every co_await before
// using it.
lv::engine::Task<void> CreateCharacterPanel::OpenAsync(lv::engine::Ref<CreateCharacterPanel> self) {
  if (SceneNavigator* navigator = AvatarTown::Navigator()) co_await navigator->FadeOutLoading();
  if (!self) co_return;
  self->FindFigure();
  // Must come before RefreshAvatarData: it starts the loading that WaitForInit polls for, and it
  // loads the default avatars and sets the starting gender that the refresh reads.
  self->InitComponent();
  co_await RefreshAvatarData(self, self->CurrentGender());
}

// The point {0.5f, 0} is the bottom middle, the feet, which is what kFigureY places: -315 is the
// lower edge of the 630-high stage. A figure 580 high then reaches 265, leaving 50 free above the
// head.
void CreateCharacterPanel::FindFigure() {
  // Standing on the character's place.
  ::Orvenic::Hollowmere::Avatar::ui_figure::Fit(gameObject(), previewAvatar.avatarUiManager, kFigureSize, {0.5f, 0},
                                                "CreateCharacterPanel");
}

// Run once per panel: a second call would add another listener to the confirm button. The
// starting-item component receives the addresses of two sibling members, and the callbacks capture
// this, so the panel must stay at one address while they are in use.
void CreateCharacterPanel::InitComponent() {
  showStartingItem.SetComponents(&createCharacterGender, &previewAvatar, confirmButton.Get(),
                                 [this](bool isOpen) { OnShowHideColorPanel(isOpen); });
  // Set before Init so that no change of parts made during or after loading is missed by the
  // label.
  showStartingItem.onChosenPartsChanged = [this] { ShowChosenParts(); };
  showStartingItem.Init();
  createCharacterGender.Init([this](Gender gender) { OnSwapGender(gender); });
  // The save component calls this back to leave the scene. The Ref is created when the callback
  // runs and is then carried by the coroutine.
  createCharacterSave.Init(confirmButton.Get(), [this] { GoToMainGame(lv::engine::Ref<CreateCharacterPanel>(this)).Forget(); });
  if (SwapButton* swap = swapButton.Get()) {
    swap->InitSwapButton(ItemType::appearance, ItemType::costume, [this](ItemType type) { OnSwapType(type); });
  }
  if (lv::engine::ui::Button* button = confirmButton.Get()) button->onClick.AddListener([this] { OnClickConfirm(); });
}

void CreateCharacterPanel::Initialize() { OnSwapType(ItemType::appearance); }

// Before the first gender has been applied there is no start look, and a static empty one is
// returned so the reference stays valid. Otherwise it refers into the equip data, whose content a
// gender change replaces; copy it to keep it.
const AvatarData& CreateCharacterPanel::StartAvatarData() const {
  static const AvatarData kNone;
  const std::optional<AvatarData>& start = previewAvatar.AvatarEquipData().StartAvatarData;
  return start ? *start : kNone;
}

void CreateCharacterPanel::OnSwapGender(Gender gender) {
  SwapGenderAsync(lv::engine::Ref<CreateCharacterPanel>(this), gender).Forget();
}

// The look is reset first and the tabs are set up afterwards, because the offered items depend on
// the gender. The swap button's current kind is kept, so a player on the costume tabs stays there;
// without a swap button it falls back to appearance.
lv::engine::Task<void> CreateCharacterPanel::SwapGenderAsync(lv::engine::Ref<CreateCharacterPanel> self, Gender gender) {
  co_await RefreshAvatarData(self, gender);
  if (!self) co_return;
  const SwapButton* swap = self->swapButton.Get();
  self->OnSwapType(swap != nullptr ? swap->CurrentType() : ItemType::appearance);
}

lv::engine::Task<void> CreateCharacterPanel::RefreshAvatarData(lv::engine::Ref<CreateCharacterPanel> self, Gender gender) {
  if (!self) co_return;
  // Stored before the wait, so that a tab setup waiting at the same time uses the new gender. The
  // later steps read it back from the component instead of taking the argument: if two changes
  // overlap, the look is built for the latest.
  self->createCharacterGender.SetCurrentGender(gender);
  co_await WaitForInit(self);
  co_await InitAndRefreshAvatar(self);
}

// Expects the offered items to be loaded already. The equip reference points into the panel, so it
// is used before the final co_await and nothing touches the panel after it.
lv::engine::Task<void> CreateCharacterPanel::InitAndRefreshAvatar(lv::engine::Ref<CreateCharacterPanel> self) {
  if (!self) co_return;
  ShopAndExchange::AvatarEquipData& equip = self->previewAvatar.AvatarEquipData();
  // If the data holds no avatar for the gender, an empty look is used. Its gender is set
  // explicitly in either case, so the look carries the chosen gender even then.
  AvatarData start = self->createCharacterGender.GetCurrentGenderAvatarData().value_or(AvatarData());
  start.info.gender = self->CurrentGender();
  equip.StartAvatarData = std::move(start);
  equip.InitEquipItems();
  // The refresh empties the tries and takes the start look before its first wait; every slot of
  // the default avatar is part of the choice from then on, while the avatar is rebuilt.
  lv::engine::Task<void> refresh = self->previewAvatar.RefreshPreviewAvatarAsync();
  // The place between starting the refresh and awaiting it matters. Earlier, the refresh would
  // empty the slots added here; after the await, the label and the choice would lack the default
  // parts until the avatar was rebuilt.
  equip.AddStartToNewDatas();
  self->ShowChosenParts();
  self->ready_ = true;
  co_await std::move(refresh);
}

// Checks once a frame, with no time limit, until the items are loaded or the panel is gone. It
// returns normally in both cases, so callers have to test self afterwards.
lv::engine::Task<void> CreateCharacterPanel::WaitForInit(lv::engine::Ref<CreateCharacterPanel> self) {
  while (self && !self->showStartingItem.IsInitData()) co_await lv::engine::NextFrame();
}

void CreateCharacterPanel::OnSwapType(ItemType type) {
  SwapTypeAsync(lv::engine::Ref<CreateCharacterPanel>(this), type).Forget();
}

lv::engine::Task<void> CreateCharacterPanel::SwapTypeAsync(lv::engine::Ref<CreateCharacterPanel> self, ItemType type) {
  co_await WaitForInit(self);
  if (!self) co_return;
  // The gender is read here, after the wait, so a change made while the items were loading is
  // respected.
  self->showStartingItem.SetupType(type, self->CurrentGender());
}

void CreateCharacterPanel::OnShowHideColorPanel(bool isOpen) {
  // The skin tab has its palette open as part of the tab itself, so that is not treated as an
  // interruption: the flag is passed as false and the confirm button is left as it was.
  if (showStartingItem.CurrentShowCategoryData().type == ItemType::skin) {
    SetActiveCraeteCharacterComponent(false);
    return;
  }
  SetActiveCraeteCharacterComponent(isOpen);
  if (lv::engine::ui::Button* confirm = confirmButton.Get()) confirm->gameObject()->SetActive(!isOpen);
}

// The flag means that a palette is open, not that the controls are active: true hides the gender
// button and false shows it.
void CreateCharacterPanel::SetActiveCraeteCharacterComponent(bool isActive) {
  createCharacterSave.SetNameInputInteractable(isActive);
  createCharacterGender.SetActiveGenderButton(isActive);
}

// Works in two steps: collect the items of each kind that fit the gender, where Gender::all fits
// both, then arrange them by the id list in the UI data. Call it after loading; before that there
// may be nothing to collect.
std::vector<std::shared_ptr<const RawItemData>> CreateCharacterPanel::OfferedItems() const {
  std::vector<std::shared_ptr<const RawItemData>> offered;
  for (const auto& [type, items] : showStartingItem.itemTypeToRawDataDict) {
    for (const auto& item : items) {
      const Gender gender = item->masterItem.gender;
      if (gender == Gender::all || gender == CurrentGender()) offered.push_back(item);
    }
  }
  // In file order across the kinds: the lists keep the file's order within each kind.
  std::vector<std::shared_ptr<const RawItemData>> ordered;
  std::vector<std::string> ids;
  try {
    ids = AvatarTown::Database().UiDataContainer().GetCreateCharacterStartPartItems();
  } catch (const std::exception&) {
    // If the id list cannot be read, the items are still returned, in the order of the kinds,
    // rather than none at all.
    return offered;
  }
  // The id list decides both order and membership. With ids A, B, A and offered items B, A, C the
  // result is A, B: the repeated A is skipped by the search, and C is dropped because the list
  // does not name it.
  for (const std::string& id : ids) {
    for (const auto& item : offered) {
      if (item->itemId == id && std::find(ordered.begin(), ordered.end(), item) == ordered.end()) ordered.push_back(item);
    }
  }
  return ordered;
}

bool CreateCharacterPanel::ChooseItem(const std::string& requestedId) {
  // A coloured skin or appearance id names its offered part and a swatch of the part's palette.
  std::string itemId = requestedId;
  std::string colour;
  ItemId parsed;
  // For "ahr10001_aa3300_" the master id is "ahr10001" and the colour "aa3300", so the part looked
  // up is "ahr10001__". An id that does not parse or has no colour is looked up exactly as given.
  if (ItemId::TryParse(requestedId, parsed) && parsed.ColorId && !parsed.ColorId->empty()) {
    itemId = parsed.MasterId + "__";
    colour = *parsed.ColorId;
  }
  std::shared_ptr<const RawItemData> chosen;
  for (const auto& item : OfferedItems()) {
    if (item->itemId == itemId) chosen = item;
  }
  // Both refusals, an id not offered to this gender and a colour asked of a costume, come before
  // any tab or choice is touched, so a false from here means nothing has changed.
  if (!chosen) return false;
  if (!colour.empty() && chosen->CategoryData().type == ItemType::costume) return false;
  const CategoryData category = chosen->CategoryData();
  // The kind's tabs: costumes behind the swap button, appearance and skin in front.
  const ItemType kind = category.type == ItemType::costume ? ItemType::costume : ItemType::appearance;
  SwapButton* swap = swapButton.Get();
  if (swap != nullptr && swap->CurrentType() != kind) swap->SwapType();
  // The tab list searched next must already belong to this kind and gender. If the swap has not
  // brought that about, or there is no swap button, the setup is done directly here.
  if (showStartingItem.ShownKind() != kind || showStartingItem.ShownGender() != CurrentGender()) {
    showStartingItem.SetupType(kind, CurrentGender());
  }
  // Its tab, then its button in the grid.
  for (const auto& tab : showStartingItem.CurrentSubtypeButtonList()) {
    if (tab && tab->CategoryData().subtype == category.subtype && tab->CategoryData().type == category.type) {
      showStartingItem.ShowItemBySubtype(tab->CategoryData());
    }
  }
  // Skin has no tile to press in the grid: opening its tab is enough, and the tone is picked from
  // the palette. Other parts go through their tile's own OnSelect, so the result matches a
  // player's click.
  if (category.type != ItemType::skin) {
    for (const UsableItemButtonDataPtr& data : showStartingItem.itemPicker.usableItemDatas) {
      if (data && data->ItemId == itemId && data->OnSelect) {
        data->OnSelect(data);
        break;
      }
    }
  }
  ShowChosenParts();
  if (colour.empty()) return true;
  AvatarColor* palette = previewAvatar.previewAvatarColor.avatarColor.Get();
  if (palette == nullptr) return false;
  // The skin tab's palette is open already; a part's opens from the colour button.
  const bool part = category.type != ItemType::skin;
  // ChooseColor refuses a closed palette, so a part's palette is opened first and closed again
  // below. The skin palette belongs to its tab and is left open.
  if (part && !palette->IsActive() && palette->colorButton) palette->colorButton->Click();
  const bool coloured = ChooseColor(colour);
  if (part && palette->IsActive()) palette->HideColorPanel(true);
  return coloured;
}

// Clicks the swatch's own button, so the colour is applied by the same handler as for a player.
// With no open palette or no matching code it returns before changing anything.
bool CreateCharacterPanel::ChooseColor(const std::string& colorCode) {
  AvatarColor* colour = previewAvatar.previewAvatarColor.avatarColor.Get();
  if (colour == nullptr || !colour->IsActive() || !colour->avatarColorButtonController) return false;
  for (const auto& swatch : colour->avatarColorButtonController->colorPaletteButtons) {
    if (swatch && swatch->ColorCode == colorCode && swatch->button) {
      swatch->button->Click();
      ShowChosenParts();
      return true;
    }
  }
  return false;
}

void CreateCharacterPanel::ShowChosenParts() {
  lv::engine::ui::Text* label = partsLabel.Get();
  if (label == nullptr) return;
  // The player reads the parts by their names in the current language, not by their item ids.
  std::string text;
  for (const auto& [subtype, id] : ChosenParts()) {
    if (id.empty()) continue;
    // The separator depends on text already written, not on the position, so skipped slots leave
    // no stray commas: ids for Hat, an empty slot and Shoes give "Hat, Shoes".
    if (!text.empty()) text += ", ";
    // A coloured part ("ahr20002_aa3300_") is named by its master item ("ahr20002__").
    ItemId parsed;
    text += LocalizationSystem::GetItemName(ItemId::TryParse(id, parsed) ? parsed.MasterId + "__" : id);
  }
  label->SetText(text);
}

void CreateCharacterPanel::OnClickConfirm() { createCharacterSave.OnClickConfirm(previewAvatar.AvatarEquipData()); }

// The navigator is fetched again after each wait, since the raw pointer could be stale by then.
// The panel itself is not used, so the move to the main game goes on even if it is destroyed on
// the way.
lv::engine::Task<void> CreateCharacterPanel::GoToMainGame(lv::engine::Ref<CreateCharacterPanel> self) {
  SceneNavigator* navigator = AvatarTown::Navigator();
  if (navigator == nullptr) co_return;
  co_await navigator->FadeInAsync();
  navigator = AvatarTown::Navigator();
  if (navigator == nullptr) co_return;
  // The main scene's loading screen, its fraction from 0 (none without the client's doors).
  const CharacterCreationDoors* doors = AvatarTown::Door<const CharacterCreationDoors>();
  // Called before the loading screen is shown, so its label starts from the new load's progress
  // rather than an earlier value.
  if (doors != nullptr && doors->beginMainGameLoading) doors->beginMainGameLoading();
  LoadingPanel::LabelUpdater label;
  if (doors != nullptr) label = doors->mainGameLoadingLabel;
  navigator->ShowLoading(std::move(label));
  // Gives the loading screen a frame to appear before the scene change begins.
  co_await lv::engine::NextFrame();
  (void)self;
  if (SceneNavigator* next = AvatarTown::Navigator()) next->GoTo(Node::MainGame);
}

void CreateCharacterPanel::OnDestroy() {
  // Cleared first, so IsReady no longer reports a usable look while the components are being taken
  // down.
  ready_ = false;
  // The panel goes with its objects, and the tabs and swatches it took from the pools are among
  // them: they go too, since handing them back would move objects that are being destroyed.
  showStartingItem.ForgetSubtypeButtons();
  if (AvatarColor* palette = previewAvatar.previewAvatarColor.avatarColor.Get();
      palette != nullptr && palette->avatarColorButtonController) {
    palette->avatarColorButtonController->ForgetColorPaletteButtons();
  }
  // Disposal follows both Forget calls, so the components no longer hold tabs or swatches to hand
  // back to the pools.
  showStartingItem.Dispose();
  previewAvatar.Dispose();
}

}  // namespace Lumaville::CreateCharacter
