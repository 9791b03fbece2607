/*
 * Builds the work board's widgets in code and redraws them from the state of WorkBoard. Build
 * makes the lasting frame, the hidden templates and the floating drag slot once, then subscribes
 * to the board's OnChanged, which just marks the view dirty. LateUpdate turns that mark into one
 * Rebuild, which throws away the tabs, cards and slots and makes new ones for the current
 * WorkState. Clicks and drops go back to the board or its slot panel through Refs that are tested
 * first, so a handler that outlives its target does nothing.
 */
#include "work/board/work_board_view.hpp"

#include <algorithm>
#include <utility>

#include "avatar/ui/ui_figure.hpp"
#include "base/date_time.hpp"
#include "base/format.hpp"
#include "core/color_utils.hpp"
#include "core/config.hpp"
#include "core/pooling.hpp"
#include "core/screen_utils.hpp"
#include "core/time_utils.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "data/game_database.hpp"
#include "data/records/work_records.hpp"
#include "data/work_master_data_container.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "ui/popups/base_popup.hpp"
#include "ui/widgets/button_binding.hpp"
#include "ui/widgets/rect_of.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "ui/widgets/small_buttons.hpp"
#include "ui_state/navigator_state.hpp"
#include "work/effect_value.hpp"
#include "work/board/working_graphic.hpp"
#include "work/work_board.hpp"
#include "work/work_town.hpp"

namespace Lumaville {

namespace {

namespace ui = lv::engine::ui;
using lv::engine::GameObject;
using lv::engine::RectTransform;
using lv::engine::Transform;

// Shared by the job, free and locked slots, the waiting overlay and the width of the slot column;
// changing it moves them together, but the offsets inside BuildTemplate are fixed numbers and must
// be checked by hand.
constexpr lv::engine::Vector2 kSlotSize{420, 88};
constexpr lv::engine::Vector2 kCardSize{200, 150};
constexpr lv::engine::Color kSlotColor{0.22f, 0.27f, 0.38f, 1};
constexpr lv::engine::Color kFreeColor{0.3f, 0.36f, 0.3f, 0.8f};
constexpr lv::engine::Color kLockColor{0.15f, 0.15f, 0.18f, 1};
constexpr lv::engine::Color kCardColor{0.28f, 0.34f, 0.5f, 1};
// The career tabs: the chosen one in orange, the others in slate; a label reads on either at this
// contrast or better.
constexpr lv::engine::Color kChosenTabColor{0.9f, 0.65f, 0.2f, 1};
constexpr lv::engine::Color kTabColor{0.3f, 0.35f, 0.45f, 1};
constexpr float kLabelContrast = 4.5f;

// Raycasts are off on the text, so a press or drag that starts on a label reaches the card or slot
// behind it.
ui::Text* Label(const std::string& name, Transform* at, lv::engine::Vector2 anchor, lv::engine::Vector2 offset,
                lv::engine::Vector2 size, int fontSize) {
  ui::Text* text = setting_page::MakeText(name, at);
  setting_page::Place(setting_page::RectOf(text), anchor, offset, size);
  text->SetFontSize(fontSize);
  text->SetRaycastTarget(false);
  return text;
}

// Gives null when the child or its Text is missing, so callers test the result and a widget
// without that part is filled as far as it goes.
ui::Text* FindText(const lv::engine::Component* owner, std::string_view name) {
  Transform* found = owner->transform()->Find(name);
  return found ? found->GetComponent<ui::Text>() : nullptr;
}

// A button with a label over its whole face.
ui::Button* LabelledButton(const std::string& name, Transform* at, lv::engine::Vector2 size) {
  ui::Button* button = setting_page::MakeButton(name, at);
  setting_page::RectOf(button)->SetSizeDelta(size);
  ui::Text* text = setting_page::MakeText("Label", button->transform());
  setting_page::Fill(setting_page::RectOf(text));
  text->SetFontSize(24);
  text->SetAlignment(ui::TextAnchor::MiddleCenter);
  return button;
}

GameObject* Holder(const std::string& name, Transform* at, lv::engine::Vector2 anchor, lv::engine::Vector2 offset,
                   lv::engine::Vector2 size) {
  GameObject* holder = GameObject::Create(name, at);
  setting_page::Place(holder->AddComponent<RectTransform>(), anchor, offset, size);
  return holder;
}

// The stamina's icon before a job's cost, so that "-5" reads as the stamina it takes.
constexpr std::string_view kStaminaIcon = "stamina";

void StaminaIcon(Transform* at, lv::engine::Vector2 offset, float side) {
  auto* image = Holder("StaminaIcon", at, {0, 0}, offset, {side, side})->AddComponent<ui::Image>();
  image->SetRaycastTarget(false);
  image->SetSprite(PopupParts::CurrencyIconName(std::string(kStaminaIcon)));
}

// Empties a list of slot widgets. With a pool name the objects go back to that pool; with null
// they are destroyed. A Ref whose object is gone already is skipped, and the list is cleared in
// both cases.
void Release(std::vector<lv::engine::Ref<GameObject>>& objects, const char* pool) {
  for (const auto& object : objects) {
    if (!object) continue;
    if (pool != nullptr) {
      WorkTown::Pools()->ReturnObject(pool, object.Get());
    } else {
      // Hidden first, so the old slot stops showing at once, whenever the destruction itself takes
      // effect; the rebuild fills the same column right after this.
      object->SetActive(false);
      lv::engine::Object::Destroy(object.Get());
    }
  }
  objects.clear();
}

std::string DurationText(std::int64_t seconds) {
  return TimeUtils::GetDurationText(lv::TimeSpan::FromSeconds(static_cast<double>(seconds)));
}

}  // namespace

// ---- WorkSlot

ui::Text* WorkSlot::TextPart(std::string_view name) const { return FindText(this, name); }

ui::Button* WorkSlot::RemoveButton() const {
  Transform* found = transform()->Find("Remove");
  return found ? found->GetComponent<ui::Button>() : nullptr;
}

// Reads the overlay's own switch and not its visibility in the scene, so the answer matches the
// last SetStatus even while the board is hidden. A slot that was given no status is not dimmed,
// because the template's overlay starts off.
bool WorkSlot::IsDimmed() const {
  Transform* overlay = transform()->Find("Overlay");
  return overlay && overlay->gameObject()->activeSelf();
}

// Fills the slot for a job. The index is the position in the slot panel that onRemove gets back; a
// negative one, as the floating slot and the confirm, running and claim lists pass, hides the
// cross. For an id without a master record workId is still set, but the texts and stars stay as
// the template has them.
void WorkSlot::ApplyData(const std::string& jobId, std::int32_t index, std::function<void(std::int32_t)> onRemove) {
  workId = jobId;
  if (const WorkBoardWorkData* job = WorkTown::Database().WorkMasterDataContainer().GetWorkBoardWorkDataById(jobId)) {
    SetDataToSlot(*job);
  }
  ui::Button* remove = RemoveButton();
  if (remove == nullptr) return;
  if (index < 0) {
    HideRemoveButton();
    return;
  }
  remove->gameObject()->SetActive(true);
  // The index is captured by value, so the cross reports the position the slot was filled with
  // until a Rebuild makes a new slot.
  BindOnlyClick(remove, [index, onRemove = std::move(onRemove)] {
    if (onRemove) onRemove(index);
  });
}

void WorkSlot::SetDataToSlot(const WorkBoardWorkData& job) {
  if (ui::Text* title = TextPart("Title")) title->SetText(LocalizationSystem::GetWorkBoardLocalized(job.id));
  if (ui::Text* stamina = TextPart("Stamina")) {
    // The cost shown is what EffectValue returns for the job's base stamina, not the base itself;
    // a result of 5 reads "-5".
    stamina->SetText(lv::Format("-{0}", EffectValue::GetFinalStaminaConsumeByWork(job.stamina)));
  }
  if (ui::Text* time = TextPart("Time")) time->SetText(DurationText(job.timeSec));
  // Stars are switched both on and off, so filling the same slot again, as the floating one is on
  // each drag, leaves none over: tier 2 lights Star0 and Star1 and darkens the rest.
  for (int i = 0; i < kStars; ++i) {
    if (Transform* star = transform()->Find("Stars/Star" + std::to_string(i))) star->gameObject()->SetActive(i < job.tier);
  }
}

// The status label is off in the template, so it is switched on here before it can show. Waiting
// alone dims the slot; another status lifts the dimming again.
void WorkSlot::SetStatus(WorkSlotStatus status) {
  statusSlot = status;
  if (ui::Text* text = TextPart("Status")) {
    text->gameObject()->SetActive(true);
    text->SetText(WorkSlotStatusName(status));
  }
  if (Transform* overlay = transform()->Find("Overlay")) overlay->gameObject()->SetActive(status == WorkSlotStatus::Waiting);
}

// Overwrites the full duration that ApplyData wrote into the same label, so it has to be called
// after ApplyData.
void WorkSlot::SetTimeText(const std::string& text) {
  if (ui::Text* time = TextPart("Time")) time->SetText(text);
}

void WorkSlot::HideRemoveButton() {
  if (ui::Button* remove = RemoveButton()) remove->gameObject()->SetActive(false);
}

// The child names given here are the ones that TextPart, RemoveButton, IsDimmed and SetDataToSlot
// search for. A child renamed in one place only is not found, and its part silently stays
// unfilled. The template ends up inactive, so whoever copies it must activate the copy.
GameObject* WorkSlot::BuildTemplate(Transform* parent) {
  GameObject* root = GameObject::Create("WorkSlot", parent);
  root->AddComponent<RectTransform>()->SetSizeDelta(kSlotSize);
  root->AddComponent<ui::Image>()->SetColor(kSlotColor);
  root->AddComponent<WorkSlot>();
  Transform* at = root->transform();
  Label("Title", at, {0, 1}, {16, -8}, {260, 40}, 26);
  StaminaIcon(at, {16, 10}, 28);
  Label("Stamina", at, {0, 0}, {50, 8}, {70, 32}, 22);
  Label("Time", at, {0, 0}, {124, 8}, {156, 32}, 22);
  ui::Text* status = Label("Status", at, {1, 1}, {-16, -8}, {130, 36}, 22);
  status->gameObject()->SetActive(false);
  GameObject* stars = Holder("Stars", at, {1, 0}, {-16, 10}, {130, 24});
  for (int i = 0; i < kStars; ++i) {
    // Stars 22 wide at steps of 26 leave a gap of 4: Star0 starts at 0, Star1 at 26, Star2 at 52.
    GameObject* star = Holder("Star" + std::to_string(i), stars->transform(), {0, 0.5f}, {i * 26.0f, 0}, {22, 22});
    star->AddComponent<ui::Image>()->SetColor({1, 0.82f, 0.2f, 1});
  }
  GameObject* overlay = Holder("Overlay", at, {0.5f, 0.5f}, {0, 0}, kSlotSize);
  overlay->AddComponent<ui::Image>()->SetColor({0, 0, 0, 0.45f});
  // The overlay covers the whole slot, so as a raycast target it would take the presses meant for
  // what lies under it.
  overlay->GetComponent<ui::Image>()->SetRaycastTarget(false);
  overlay->SetActive(false);
  ui::Button* remove = LabelledButton("Remove", at, {60, 60});
  setting_page::Place(setting_page::RectOf(remove), {1, 0.5f}, {-8, 0}, {60, 60});
  if (ui::Text* x = remove->GetComponentInChildren<ui::Text>(true)) x->SetText("X");
  root->SetActive(false);
  return root;
}

// ---- WorkDropItemSlot

ui::Text* WorkDropItemSlot::Label() const { return FindText(this, "Label"); }

ui::Image* WorkDropItemSlot::Icon() const {
  Transform* found = transform()->Find("Icon");
  return found ? found->GetComponent<ui::Image>() : nullptr;
}

ui::Button* WorkDropItemSlot::SlotButton() const { return GetComponent<ui::Button>(); }

// Fills a free or a locked slot. The objects come from pools and may still carry the text, icon
// and listeners of their last use, so the label is emptied and the icon hidden first, and both
// branches deal with the button's click.
void WorkDropItemSlot::Initialize(const DropWorkSlotData& slot, std::int32_t index, std::function<void(std::int32_t)> onDrop,
                                  std::function<void()> refreshSlotPanel) {
  data = slot;
  refreshSlotPanel_ = std::move(refreshSlotPanel);
  ui::Text* label = Label();
  if (label) label->SetText("");
  ui::Image* icon = Icon();
  if (icon != nullptr) icon->gameObject()->SetActive(false);
  if (!slot.isUnlocked) {
    // The type and the callback are copied into the click handler instead of the slot itself, so
    // the handler does not depend on the slot's later contents.
    const WorkSlotType type = slot.type;
    std::function<void()> refresh = refreshSlotPanel_;
    if (ui::Button* button = SlotButton()) BindOnlyClick(button, [type, refresh] { SetLockedSlot(type, refresh); });
    if (label) {
      label->SetText(type == WorkSlotType::Rent ? lv::Format("{0}", Config::WorkboardRentCost())
                                                 : LocalizationSystem::GetText(std::string("work_lock_") + WorkSlotTypeName(type)));
    }
    // The rent's price in the slot's middle after the icon of its currency.
    if (type == WorkSlotType::Rent && icon != nullptr) {
      icon->SetSprite(PopupParts::CurrencyIconName(std::string(kRentCurrency)));
      icon->gameObject()->SetActive(true);
    }
    if (label)
      label->SetAlignment(type == WorkSlotType::Rent ? ui::TextAnchor::MiddleCenter : ui::TextAnchor::MiddleLeft);
  } else {
    // An open slot has no click action; it is filled by a drop.
    if (ui::Button* button = SlotButton()) button->onClick.RemoveAllListeners();
    // An open slot asks for a job card.
    if (label) label->SetText(LocalizationSystem::GetText("work_slot_free"));
    // Replaces the free text written just above: a rented slot whose rent ends 30 minutes from now
    // shows the text for 30 minutes instead.
    if (slot.type == WorkSlotType::Rent && label) {
      // The rent's time left when the panel was built; not counted down.
      label->SetText(TimeUtils::GetDurationText(slot.rentEndAt - TimeUtils::Now()));
    }
  }
  // An index of -1 or an empty callback marks a slot that takes no drops. The base Initialize,
  // which would store both, is then skipped, and the activation it also does has to be done here.
  if (index != -1 && onDrop) {
    DropItemSlot::Initialize(index, std::move(onDrop));
  } else {
    gameObject()->SetActive(true);
  }
}

// Answers a press on a locked slot. A type other than Rent just explains what unlocks it, with the
// same text key as the slot's label; Rent asks first and runs the callback when the player
// confirms.
void WorkDropItemSlot::SetLockedSlot(WorkSlotType type, std::function<void()> rent) {
  if (type != WorkSlotType::Rent) {
    NavigatorState::ShowMessagePopup(LocalizationSystem::GetText(std::string("work_lock_") + WorkSlotTypeName(type)));
    return;
  }
  UIAlertPopupData alert;
  alert.message = LocalizationSystem::GetTextFormat("rent_work_slot", Config::WorkboardRentCost(),
                                                    LocalizationSystem::GetText("currency02"));
  alert.confirm = LocalizationSystem::GetText("ok");
  alert.cancel = LocalizationSystem::GetText("cancel");
  // The callback is moved into the popup's data because the answer comes after this function has
  // returned. An empty callback makes confirming do nothing.
  alert.OnConfirm = [rent = std::move(rent)] {
    if (rent) rent();
  };
  NavigatorState::ShowAlertPopup(std::move(alert));
}

// Makes the template of a free or a locked slot. The text helper is called with its full scope
// because the member Label() hides the free function of that name inside this class.
GameObject* WorkDropItemSlot::BuildTemplate(Transform* parent, bool locked) {
  GameObject* root = GameObject::Create(locked ? "WorkSlotLock" : "WorkSlotPlaceHolder", parent);
  root->AddComponent<RectTransform>()->SetSizeDelta(kSlotSize);
  root->AddComponent<ui::Image>()->SetColor(locked ? kLockColor : kFreeColor);
  root->AddComponent<ui::Button>();
  root->AddComponent<WorkDropItemSlot>();
  ::Lumaville::Label("Label", root->transform(), {0.5f, 0.5f}, {0, 0}, {380, 40}, 24);
  // Only the locked form has an icon, for the currency of the rent price. Icon() is therefore null
  // on a free slot, which is why Initialize tests it.
  if (locked) {
    GameObject* icon = setting_page::MakePage("Icon", root->transform());
    setting_page::Place(icon->GetComponent<RectTransform>(), {0.5f, 0.5f}, {-44, 0}, {44, 44});
    icon->AddComponent<ui::Image>()->SetRaycastTarget(false);
    icon->SetActive(false);
  }
  root->SetActive(false);
  return root;
}

// ---- WorkCard

void WorkCard::OnBeginDrag(ui::PointerEventData& eventData) {
  if (onBeginDrag) onBeginDrag(workId, eventData);
}

void WorkCard::OnDrag(ui::PointerEventData& eventData) {
  if (onDrag) onDrag(eventData);
}

void WorkCard::OnEndDrag(ui::PointerEventData&) {
  if (onEndDrag) onEndDrag();
}

// ---- the view

WorkBoardView* WorkBoardView::Build(WorkBoard& board, RectTransform* popup) {
  auto* view = popup->gameObject()->AddComponent<WorkBoardView>();
  view->board_ = lv::engine::Ref<WorkBoard>(&board);
  view->area_ = popup;
  Transform* at = popup->transform();
  // Read once, and the sizes below are worked out from it, so the popup needs its final size
  // before Build; a later change does not move the parts.
  const lv::engine::Vector2 size = popup->sizeDelta();
  view->titleText_ = Label("Title", at, {0, 1}, {32, -24}, {600, 56}, 34);
  view->infoText_ = Label("Info", at, {0, 0}, {32, 24}, {760, 90}, 24);
  view->tabRow_ = Holder("Careers", at, {0, 1}, {32, -96}, {size.x - 560, 70})->transform();
  auto* tabs = view->tabRow_->gameObject()->AddComponent<ui::HorizontalLayoutGroup>();
  tabs->SetSpacing(10);
  // The row neither stretches nor sizes its children, so the tabs keep the 180 by 64 that
  // BuildSelect gives them.
  tabs->SetChildForceExpandWidth(false);
  tabs->SetChildForceExpandHeight(false);
  tabs->SetChildControlWidth(false);
  tabs->SetChildControlHeight(false);
  // Taking 560 off the width leaves room for the slot column on the right, which needs 420 plus
  // its margin of 40. The tabs and the running job's picture use the same width.
  view->cardGrid_ = Holder("Cards", at, {0, 1}, {32, -186}, {size.x - 560, size.y - 330})->transform();
  auto* grid = view->cardGrid_->gameObject()->AddComponent<ui::GridLayoutGroup>();
  grid->SetCellSize(kCardSize);
  grid->SetSpacing({14, 14});
  grid->SetConstraint(ui::GridLayoutGroup::Constraint::FixedColumnCount);
  // Four cards of 200 with three gaps of 14 take 842, so the popup has to be at least 842 + 560 =
  // 1402 wide for a row to fit its holder.
  grid->SetConstraintCount(4);
  // The slots in a column that scrolls, under the close button and clear of the actions.
  RectTransform* slotView =
      Holder("SlotList", at, {1, 1}, {-40, -130}, {kSlotSize.x, size.y - 260})->GetComponent<RectTransform>();
  auto* slotScroll = slotView->gameObject()->AddComponent<ui::ScrollRect>();
  slotScroll->SetHorizontal(false);
  slotScroll->SetVertical(true);
  // Clips the slots that are scrolled out of the view, which would otherwise be drawn over the
  // title and the buttons.
  slotView->gameObject()->AddComponent<ui::RectMask2D>();
  view->slotColumn_ = Holder("Slots", slotView, {0, 1}, {0, 0}, {kSlotSize.x, size.y - 260})->transform();
  slotScroll->SetViewport(slotView);
  slotScroll->SetContent(setting_page::RectOf(view->slotColumn_.Get()));
  // The scroll range comes from the content's height, so the column must grow with its slots: ten
  // slots of 88 with nine gaps of 8 make it 952 tall. Without the fitter it would keep its
  // starting height and slots past it could not be scrolled to.
  view->slotColumn_->gameObject()->AddComponent<ui::ContentSizeFitter>()->SetVerticalFit(
      ui::ContentSizeFitter::FitMode::PreferredSize);
  auto* column = view->slotColumn_->gameObject()->AddComponent<ui::VerticalLayoutGroup>();
  column->SetSpacing(8);
  column->SetChildForceExpandWidth(false);
  column->SetChildForceExpandHeight(false);
  column->SetChildControlWidth(false);
  column->SetChildControlHeight(false);
  // The same two buttons serve the states; Rebuild gives them a new label and a new action each
  // time.
  view->confirmButton_ = LabelledButton("Confirm", at, {220, 80});
  setting_page::Place(setting_page::RectOf(view->confirmButton_.Get()), {1, 0}, {-40, 24}, {220, 80});
  view->secondButton_ = LabelledButton("Second", at, {200, 80});
  // The offset of 280 is the margin of 40, the 220 of the Confirm button and a gap of 20 between
  // the two.
  setting_page::Place(setting_page::RectOf(view->secondButton_.Get()), {1, 0}, {-280, 24}, {200, 80});
  // The running job's picture where the cards are: its career tier's cover, the avatar before it
  // (its prop and balloon beside it) and the job's description under it.
  GameObject* picture = Holder("WorkingGraphic", at, {0, 1}, {32, -96}, {size.x - 560, size.y - 240});
  // The board owns the graphic, and the view lends it widgets to work on. Beyond this set-up the
  // view just shows or hides the picture as a whole.
  WorkingGraphic& graphic = board.Graphic();
  auto* cover = picture->AddComponent<ui::Image>();
  cover->SetRaycastTarget(false);
  // The cover starts disabled and this view does not enable it; that is left to whoever uses
  // graphic.coverImage.
  cover->SetEnabled(false);
  graphic.coverImage = cover;
  GameObject* stage = Holder("Avatar", picture->transform(), {0.5f, 0.5f}, {0, 30}, {360, size.y - 360});
  ::Orvenic::Hollowmere::Avatar::ui_figure::Make(stage->transform());
  graphic.avatarPlace = stage->GetComponent<RectTransform>();
  graphic.avatarWork.workAnimationObject = stage;
  graphic.workingText = Label("Description", picture->transform(), {0.5f, 0}, {0, -68}, {size.x - 600, 60}, 24);
  // The graphic gets the image and label of the shared Confirm button, not a button of its own.
  // Rebuild writes that label again on each pass.
  graphic.endWorkingButtonImage = view->confirmButton_->GetComponent<ui::Image>();
  graphic.endWorkingText = view->confirmButton_->GetComponentInChildren<ui::Text>(true);
  picture->SetActive(false);
  view->workingPicture_ = picture;
  // The templates: the card, the job slot, the free and the locked slot, kept hidden.
  GameObject* templates = Holder("Templates", at, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // The inactive parent hides the templates together, including the card, which is not switched
  // off by itself.
  templates->SetActive(false);
  GameObject* card = GameObject::Create("WorkCard", templates->transform());
  card->AddComponent<RectTransform>()->SetSizeDelta(kCardSize);
  card->AddComponent<ui::Image>()->SetColor(kCardColor);
  card->AddComponent<ui::Button>();
  card->AddComponent<WorkCard>();
  Label("Title", card->transform(), {0.5f, 1}, {0, -10}, {186, 70}, 24);
  StaminaIcon(card->transform(), {10, 11}, 28);
  Label("Stamina", card->transform(), {0, 0}, {42, 10}, {50, 30}, 20);
  Label("Time", card->transform(), {1, 0}, {-10, 10}, {100, 30}, 20);
  view->cardTemplate_ = card;
  view->slotTemplate_ = WorkSlot::BuildTemplate(templates->transform());
  view->freeTemplate_ = WorkDropItemSlot::BuildTemplate(templates->transform(), false);
  view->lockTemplate_ = WorkDropItemSlot::BuildTemplate(templates->transform(), true);
  // The floating slot a drag carries over the board; taps pass through it to the slots below.
  GameObject* floating = lv::engine::Object::Instantiate(view->slotTemplate_.Get(), at);
  auto* drag = floating->AddComponent<ButtonDragDrop>();
  drag->canvasRectTransform = popup;
  // The slot travels under the pointer, so if its image took raycasts it would be hit in place of
  // the free slot below and the drop would not arrive there.
  if (auto* image = floating->GetComponent<ui::Image>()) image->SetRaycastTarget(false);
  floating->SetActive(false);
  view->floating_ = floating->GetComponent<WorkSlot>();
  const lv::engine::Ref<WorkBoardView> self(view);
  view->changed_ = board.OnChanged.Add([self] {
    // Marking instead of rebuilding on the spot has two uses: several changes within one frame
    // cost one Rebuild, and a tab or slot whose click raised the change is not destroyed while its
    // own handler is still running.
    if (WorkBoardView* v = self.Get()) v->dirty_ = true;
  });
  return view;
}

void WorkBoardView::LateUpdate() {
  if (!dirty_) return;
  // Cleared before the call, so a change raised during Rebuild marks the view again and is drawn
  // on the next pass instead of being lost.
  dirty_ = false;
  Rebuild();
}

void WorkBoardView::OnDestroy() { changed_.Disconnect(); }

// Job slots are plain copies and get destroyed, while free and locked slots came from pools. Each
// list must go back to the pool its slots were taken from, since the two kinds are built from
// different templates.
void WorkBoardView::ClearSlots() {
  Release(jobSlots_, nullptr);
  Release(freeSlots_, kPlaceHolderPool);
  Release(lockSlots_, kLockPool);
}

// Draws the board from nothing for its current state. The old widgets go first, because the
// state's builder fills the same row, grid and column. If the board is gone, the pass stops before
// touching anything.
void WorkBoardView::Rebuild() {
  WorkBoard* board = board_.Get();
  if (board == nullptr) return;
  for (const auto& tab : tabs_) {
    if (tab) lv::engine::Object::Destroy(tab->gameObject());
  }
  tabs_.clear();
  for (const auto& card : cards_) {
    if (card) lv::engine::Object::Destroy(card->gameObject());
  }
  cards_.clear();
  ClearSlots();
  const WorkState state = board->CurrentWorkState();
  if (titleText_) titleText_->SetText(LocalizationSystem::GetText(std::string("work_state_") + WorkStateName(state)));
  tabRow_->gameObject()->SetActive(state == WorkState::SelectWork);
  cardGrid_->gameObject()->SetActive(state == WorkState::SelectWork);
  workingPicture_->SetActive(state == WorkState::Working);
  const lv::engine::Ref<WorkBoard> owner(board);
  switch (state) {
    case WorkState::SelectWork:
      BuildSelect();
      BindOnlyClick(confirmButton_, [owner] {
        if (WorkBoard* b = owner.Get()) b->OnConfirmWork();
      });
      BindOnlyClick(secondButton_, [owner] {
        if (WorkBoard* b = owner.Get()) b->OnRefillStamina();
      });
      break;
    case WorkState::ConfirmWork:
      // From here on the list comes from the board's own selection, whereas the selecting state
      // reads the slot panel's.
      BuildSlotsOf(board->SelectedWorkIds(), false);
      BindOnlyClick(confirmButton_, [owner] {
        if (WorkBoard* b = owner.Get()) b->OnConfirm();
      });
      BindOnlyClick(secondButton_, [owner] {
        if (WorkBoard* b = owner.Get()) b->TransitionToState(WorkState::SelectWork);
      });
      break;
    case WorkState::Working:
      BuildSlotsOf(board->Working().WorkIds, true);
      BindOnlyClick(confirmButton_, [owner] {
        if (WorkBoard* b = owner.Get()) b->OnClickEndWorking();
      });
      BindOnlyClick(secondButton_, [owner] {
        if (WorkBoard* b = owner.Get()) b->HidePanel();
      });
      break;
    case WorkState::ClaimReward:
      BuildSlotsOf(board->SelectedWorkIds(), false);
      BindOnlyClick(confirmButton_, [owner] {
        if (WorkBoard* b = owner.Get()) b->OnClaim();
      });
      secondButton_->gameObject()->SetActive(false);
      break;
  }
  // Claiming is the one state that hides the second button, so the others have to bring it back.
  if (state != WorkState::ClaimReward) secondButton_->gameObject()->SetActive(true);
  auto label = [](ui::Button* button, const std::string& key) {
    if (ui::Text* text = button ? button->GetComponentInChildren<ui::Text>(true) : nullptr) text->SetText(LocalizationSystem::GetText(key));
  };
  // Both lists are indexed by the numeric value of WorkState, so their order must follow that
  // enumeration, and a state added there needs an entry in each. The last entry of the second list
  // goes to a button that is hidden while claiming.
  static constexpr const char* kConfirmKeys[] = {"work_confirm", "work_start", WorkingGraphic::kEndButtonKey,
                                                 "work_claim"};
  static constexpr const char* kSecondKeys[] = {"work_refill", "work_back", "work_minimise", "work_back"};
  label(confirmButton_.Get(), kConfirmKeys[static_cast<int>(state)]);
  label(secondButton_.Get(), kSecondKeys[static_cast<int>(state)]);
  // Confirming needs the board's agreement and at least one chosen job.
  if (state == WorkState::SelectWork) confirmButton_->SetInteractable(board->IsConfirmInteractable() && !board->SlotPanel().SelectedWorkIds().empty());
  ShowInfo();
}

// Fills the selecting state: career tabs, the shown career's cards with their click and drag
// handlers, and the slot column. It adds to tabs_, cards_ and the slot lists without clearing
// them, so Rebuild must have emptied them before.
void WorkBoardView::BuildSelect() {
  WorkBoard* board = board_.Get();
  const lv::engine::Ref<WorkBoard> owner(board);
  // The career tabs.
  for (WorkBoardSubmenuButton* tab : board->CareerButtons().Tabs()) {
    ui::Button* button = LabelledButton("Career_" + tab->CareerId(), tabRow_.Get(), {180, 64});
    ui::Text* text = button->GetComponentInChildren<ui::Text>(true);
    if (text != nullptr) text->SetText(tab->Label());
    if (auto* image = button->GetComponent<ui::Image>()) {
      // Comes before the label's colour, which is worked out from the tab colour read back from
      // the image.
      image->SetColor(tab->CareerId() == board->ShownCareerId() ? kChosenTabColor : kTabColor);
      // The label reads on its tab, the bright chosen one too.
      if (text != nullptr) text->SetColor(ColorUtils::ReadableInk(text->color(), image->color(), kLabelContrast));
    }
    const std::string careerId = tab->CareerId();
    BindOnlyClick(button, [owner, careerId] {
      if (WorkBoard* b = owner.Get()) {
        b->CareerButtons().OnClickSubMenuButton(careerId);
        // Raised by hand after the switch so that the view redraws with the new career's cards.
        // This view only marks itself then, so the pressed tab lives on until LateUpdate.
        b->OnChanged.Invoke();
      }
    });
    tabs_.emplace_back(button);
  }
  // The shown career's job cards.
  const lv::engine::Ref<WorkBoardView> self(this);
  for (const WorkBoardWorkData* job : WorkBoard::JobsOf(board->ShownCareerId())) {
    GameObject* object = lv::engine::Object::Instantiate(cardTemplate_.Get(), cardGrid_.Get());
    object->SetActive(true);
    auto* card = object->GetComponent<WorkCard>();
    card->workId = job->id;
    if (ui::Text* title = FindText(card, "Title")) title->SetText(LocalizationSystem::GetWorkBoardLocalized(job->id));
    if (ui::Text* stamina = FindText(card, "Stamina")) {
      stamina->SetText(lv::Format("-{0}", EffectValue::GetFinalStaminaConsumeByWork(job->stamina)));
    }
    if (ui::Text* time = FindText(card, "Time")) time->SetText(DurationText(job->timeSec));
    const std::string workId = job->id;
    BindOnlyClick(object->GetComponent<ui::Button>(), [owner, workId] {
      if (WorkBoard* b = owner.Get()) b->OnClickCard(workId);
    });
    // Moves a drag from the card to the floating slot: fill it with the job, find the pointer's
    // place in the popup, tell the panel, show the slot there, then pass the running drag on to
    // it. The card itself stays in the grid.
    card->onBeginDrag = [self](const std::string& id, ui::PointerEventData& eventData) {
      WorkBoardView* view = self.Get();
      WorkBoard* b = view ? view->board_.Get() : nullptr;
      WorkSlot* floating = view ? view->floating_.Get() : nullptr;
      if (b == nullptr || floating == nullptr) return;
      floating->ApplyData(id, -1, nullptr);
      lv::engine::Vector2 local;
      // Leaves before the panel hears of the drag, so a pointer that cannot be placed does not
      // leave a card half picked up.
      if (!ScreenUtils::TryGetLocalPointPosition(eventData, view->area_.Get(), local)) return;
      // The panel has to learn the id now, because a free slot later reports just its own position
      // when something is dropped on it.
      b->SlotPanel().OnDragCard(id);
      view->draggedWorkId_ = id;
      auto* rect = setting_page::RectOf(floating);
      // The local point counts from the popup's pivot and an anchored position from the anchors.
      // With a centred pivot, middle anchors make them agree: a pointer 120 right of and 40 above
      // the middle gives the position (120, 40).
      rect->SetAnchorMin({0.5f, 0.5f});
      rect->SetAnchorMax({0.5f, 0.5f});
      rect->SetAnchoredPosition(local);
      floating->gameObject()->SetActive(true);
      // From here the event system's drag target is the floating slot, so later drag and end
      // events go to it and not to the card. Its ButtonDragDrop missed the start, which is why
      // OnBeginDrag is called by hand next.
      eventData.pointerDrag = floating->gameObject();
      if (auto* drag = floating->GetComponent<ButtonDragDrop>()) drag->OnBeginDrag(eventData);
    };
    card->onDrag = [self](ui::PointerEventData& eventData) {
      WorkBoardView* view = self.Get();
      if (WorkSlot* floating = view ? view->floating_.Get() : nullptr) {
        if (auto* drag = floating->GetComponent<ButtonDragDrop>()) drag->OnDrag(eventData);
      }
    };
    // The same clean-up as the floating slot's end action below, so the panel forgets the card and
    // the slot is hidden whichever of the two receives the end of the drag.
    card->onEndDrag = [self] {
      WorkBoardView* view = self.Get();
      if (view == nullptr) return;
      if (WorkBoard* b = view->board_.Get()) b->SlotPanel().OnEndDragCard();
      view->draggedWorkId_.clear();
      if (WorkSlot* floating = view->floating_.Get()) floating->gameObject()->SetActive(false);
    };
    cards_.emplace_back(card);
  }
  if (WorkSlot* floating = floating_.Get()) {
    if (auto* drag = floating->GetComponent<ButtonDragDrop>()) {
      // The floating slot is made once in Build and survives rebuilds, so its end action is set
      // here along with the new cards, not on a new object.
      drag->SetActionOnEndDrag([self] {
        WorkBoardView* view = self.Get();
        if (view == nullptr) return;
        if (WorkBoard* b = view->board_.Get()) b->SlotPanel().OnEndDragCard();
        view->draggedWorkId_.clear();
        if (WorkSlot* f = view->floating_.Get()) f->gameObject()->SetActive(false);
      });
    }
  }
  // The slots: the chosen jobs and free slots in slot order, then the locked ones.
  SelectWorkSlotPanel& panel = board->SlotPanel();
  const auto& items = panel.SlotItems();
  const auto& datas = panel.WorkSlotDatas();
  Pooling* pools = WorkTown::Pools();
  // An entry with a value is a chosen job's id, an empty one a free position. With a job first and
  // nothing second, index 0 becomes a job slot with a cross and index 1 a placeholder described by
  // datas[1]. The index goes into the callbacks, so it must stay the position in items.
  for (std::size_t i = 0; i < items.size(); ++i) {
    const auto index = static_cast<std::int32_t>(i);
    if (items[i]) {
      GameObject* object = lv::engine::Object::Instantiate(slotTemplate_.Get(), slotColumn_.Get());
      object->SetActive(true);
      object->GetComponent<WorkSlot>()->ApplyData(*items[i], index, [owner](std::int32_t at) {
        if (WorkBoard* b = owner.Get()) b->SlotPanel().RemoveSlot(at);
      });
      jobSlots_.emplace_back(object);
      continue;
    }
    GameObject* object = pools->GetObjectUi(kPlaceHolderPool, freeTemplate_.Get(), slotColumn_.Get());
    // A pooled object may already sit somewhere among the column's children. Moving it to the end
    // keeps the order on screen equal to the order of this loop, as the job slots are appended
    // too.
    object->transform()->SetAsLastSibling();
    // A position beyond the end of datas gets a default DropWorkSlotData instead of reading past
    // the list.
    object->GetComponent<WorkDropItemSlot>()->Initialize(i < datas.size() ? datas[i] : DropWorkSlotData{}, index,
                                                         [owner](std::int32_t at) {
                                                           if (WorkBoard* b = owner.Get()) b->SlotPanel().OnDropCardOnPlaceHolder(at);
                                                         },
                                                         nullptr);
    freeSlots_.emplace_back(object);
  }
  for (const DropWorkSlotData& locked : panel.ShownLockedSlots()) {
    GameObject* object = pools->GetObjectUi(kLockPool, lockTemplate_.Get(), slotColumn_.Get());
    object->transform()->SetAsLastSibling();
    // The index -1 and the empty drop callback keep a locked slot from taking cards. The last
    // callback runs once the player confirms the rent; the task it starts is not awaited here.
    object->GetComponent<WorkDropItemSlot>()->Initialize(locked, -1, nullptr, [owner] {
      if (WorkBoard* b = owner.Get()) b->RentWorkSlot().Forget();
    });
    lockSlots_.emplace_back(object);
  }
}

// Lists jobs that can no longer be changed, hence the index -1 that hides the cross. When running,
// statuses and times are matched to the jobs by position; a job beyond the end of either list
// simply goes without it.
void WorkBoardView::BuildSlotsOf(const std::vector<std::string>& workIds, bool running) {
  WorkBoard* board = board_.Get();
  for (std::size_t i = 0; i < workIds.size(); ++i) {
    GameObject* object = lv::engine::Object::Instantiate(slotTemplate_.Get(), slotColumn_.Get());
    object->SetActive(true);
    auto* slot = object->GetComponent<WorkSlot>();
    slot->ApplyData(workIds[i], -1, nullptr);
    if (running) {
      const auto& statuses = board->SlotStatuses();
      const auto& times = board->SlotTimes();
      if (i < statuses.size()) slot->SetStatus(statuses[i]);
      // An empty time text leaves the job's full duration, written by ApplyData, in place.
      if (i < times.size() && !times[i].empty()) slot->SetTimeText(times[i]);
    }
    jobSlots_.emplace_back(object);
  }
}

// Writes the line at the bottom for the current state. While selecting, the totals are computed
// afresh from the panel's choice; on confirming they are the ones the board holds.
void WorkBoardView::ShowInfo() {
  WorkBoard* board = board_.Get();
  if (!infoText_ || board == nullptr) return;
  switch (board->CurrentWorkState()) {
    case WorkState::SelectWork: {
      const std::vector<std::string> chosen = board->SlotPanel().SelectedWorkIds();
      if (chosen.empty()) {
        // Nothing chosen costs nothing yet: the line says how to choose.
        infoText_->SetText(LocalizationSystem::GetText("work_select_hint"));
        break;
      }
      const TotalWorkData total = TotalWorkData::Of(chosen);
      infoText_->SetText(lv::Format("{0} -{1}  {2}", LocalizationSystem::GetText("work_stamina"), total.TotalStaminaRequire,
                                    DurationText(total.TotalTimeRequire)));
      break;
    }
    case WorkState::ConfirmWork: {
      const TotalWorkData& total = board->Totals();
      // With a cost of 12, 40 experience, 15 job experience and 3 mint the line reads "-12", the
      // duration, then "+40 exp  +15 job  +3 mint".
      infoText_->SetText(lv::Format("-{0}  {1}  +{2} exp  +{3} job  +{4} mint", total.TotalStaminaRequire,
                                    DurationText(total.TotalTimeRequire), total.TotalExp, total.TotalJobExp, total.TotalMint));
      break;
    }
    case WorkState::Working:
      infoText_->SetText("");
      break;
    case WorkState::ClaimReward: {
      std::string lines;
      // The separator goes in front of a line once there is text before it: "a" and "b" give "a,
      // b", and no lines give an empty text.
      for (const std::string& line : board->ClaimLines()) lines += (lines.empty() ? "" : ", ") + line;
      infoText_->SetText(lines);
      break;
    }
  }
}

// The pointers are good until the next Rebuild, which destroys these slots, so callers should not
// keep them.
std::vector<WorkSlot*> WorkBoardView::JobSlots() const {
  std::vector<WorkSlot*> slots;
  for (const auto& object : jobSlots_) {
    if (object) slots.push_back(object->GetComponent<WorkSlot>());
  }
  return slots;
}

// Free positions only, so a place in this list is not a slot index: with a job at 0 and a free
// slot at 1, the first entry's IndexSlot() is 1.
std::vector<WorkDropItemSlot*> WorkBoardView::FreeSlots() const {
  std::vector<WorkDropItemSlot*> slots;
  for (const auto& object : freeSlots_) {
    if (object) slots.push_back(object->GetComponent<WorkDropItemSlot>());
  }
  return slots;
}

// Locked slots are filled without a position, so their IndexSlot() says nothing about their place;
// the order of the list does.
std::vector<WorkDropItemSlot*> WorkBoardView::LockedSlots() const {
  std::vector<WorkDropItemSlot*> slots;
  for (const auto& object : lockSlots_) {
    if (object) slots.push_back(object->GetComponent<WorkDropItemSlot>());
  }
  return slots;
}

}  // namespace Lumaville
