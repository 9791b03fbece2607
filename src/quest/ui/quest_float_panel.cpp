/*
 * Builds and runs a list of the active quests that slides in and out at the screen's left. Create
 * makes the objects and the row template; Initialize waits for the quest manager, then hooks up
 * states and events. CheckVisibilityAndDisplay picks the saved state, whose enter message runs
 * DisplayInOut, and the end of a slide turns the update listeners on or off. Updates reach
 * CheckQuestStatusIcon, which hands the quests to the scrolling list, and a row fills itself in
 * InitInfiniteScrollView. Visibility checks and refreshes can both be put off to the end of a
 * quest dialog.
 */
#include "quest/ui/quest_float_panel.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/format.hpp"
#include "core/restart_event.hpp"
#include "data/quest_data_container.hpp"
#include "dialog/dialog_manager.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/routine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/loop_scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "player/local_save_manager.hpp"
#include "player/player_data.hpp"
#include "player/player_json.hpp"
#include "player/quest_records.hpp"
#include "quest/core/quest_requirement.hpp"
#include "quest/core/quest_types.hpp"
#include "quest/quest_manager.hpp"
#include "quest/quest_town.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/rect_of.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {

using lv::engine::GameObject;

const char* VisibleStateName(eVisibleState state) {
  switch (state) {
    case eVisibleState::None: return "None";
    case eVisibleState::DisplayExtend: return "DisplayExtend";
    case eVisibleState::DisplayShrink: return "DisplayShrink";
    case eVisibleState::Hide: return "Hide";
  }
  // Reached only by a value outside the cases above, such as one cast from an integer.
  return "None";
}

namespace {

// Shows the picture mirrored across its width, or not, whatever the mirroring of what holds it (the
// swap button's arrow stands in the button, which is mirrored too).
void ShowMirrored(lv::engine::ui::Image* image, bool mirrored) {
  if (image == nullptr) return;
  const lv::engine::Transform* holder = image->transform()->parent();
  // The scale on screen is the holder's times the image's own. With the holder mirrored and
  // mirroring wanted, the two are equal and the local scale stays 1, since a second -1 would turn
  // the picture back. The holder's scale must therefore be set before its child's.
  const bool heldMirrored = holder != nullptr && holder->lossyScale().x < 0;
  image->transform()->SetLocalScale({mirrored != heldMirrored ? -1.f : 1.f, 1, 1});
}

// The NPC status priorities of the world's quest icons.
int NpcStatusPriority(QuestStatus status) {
  switch (status) {
    case QuestStatus::Completed: return 3;
    case QuestStatus::Unlocked: return 2;
    case QuestStatus::Active: return 1;
    default: return 0;
  }
}

// Keys of the work deferred to a conversation's end (one registration each).
constexpr const char* kDeferredCheck = "QuestFloatPanel.CheckVisibilityAndDisplay";
constexpr const char* kDeferredRefresh = "QuestFloatPanel.CheckQuestStatusIcon";

}  // namespace

// ---- QuestFloatItem

QuestStatus QuestFloatItem::GetStatusIconByHighestPriority(const QuestMasterData& master) {
  // Starts from the quest's own status and lets the NPCs of the quest override it. NPC statuses
  // Active (1), Completed (3) and Unlocked (2) give Completed; when no NPC scores above 0, the
  // quest's own status stands.
  QuestManager& quests = QuestManager::Instance();
  QuestStatus result = quests.GetQuestStatus(master.id, true);
  int best = 0;
  const std::shared_ptr<const QuestMasterData> shared = quests.GetData(master.id);
  if (!shared) return result;
  for (const std::string& npcId : master.npcTalkList) {
    const QuestStatus status = quests.GetQuestStatusIcon(npcId, shared);
    const int priority = NpcStatusPriority(status);
    // The strict comparison keeps the first NPC's status on a tie and ignores statuses of priority
    // 0.
    if (priority > best) {
      best = priority;
      result = status;
    }
  }
  return result;
}

// The first item condition that qualifies gives the text, and the rest are not looked at. Holding
// 2 of 5 gives "(2/5)". Once met, a sole condition shows "(5/5)" at exactly 5 held and nothing at
// 6. An empty string means the row has no amount, which FitTitle uses to give the title its full
// width.
std::string QuestFloatItem::GetAmountText(std::uint32_t questUid) {
  const auto conditions = QuestManager::Instance().GetCurrentStateConditions(questUid);
  for (const auto& condition : conditions) {
    if (!condition || condition->type != ConditionType::Item.type) continue;
    const std::string itemId = condition->key.ToString();
    const std::int32_t held = PlayerData::Inventory.GetItemAmount(itemId);
    const std::int32_t* target = condition->value.AsInt32();
    // A value that is not an integer counts as 0 needed.
    const std::int32_t needed = target ? *target : 0;
    if (condition->progress >= 1.f) {
      // A met condition shows only as the step's one condition, and only at exactly its amount.
      if (held != needed || conditions.size() != 1) continue;
    }
    return "(" + std::to_string(held) + "/" + std::to_string(needed) + ")";
  }
  return std::string();
}

// Copies only the base and the owner. The references to the child objects are left out because the
// source's point at its own children; BindChildren looks up those of the new row.
QuestFloatItem::QuestFloatItem(const QuestFloatItem& other) : Cloneable(other), owner(other.owner) {}

void QuestFloatItem::BindChildren() {
  // Set before the lookups, so a row searches its children once even if some are not found.
  bound_ = true;
  lv::engine::Transform* at = transform();
  if (at == nullptr) return;
  // The names looked up below have to match those Create gives the template's children; a name
  // that is not found leaves its reference as it was. LogText needs a path because it sits inside
  // Body.
  const auto find = [at](std::string_view name) -> GameObject* {
    lv::engine::Transform* child = at->Find(name);
    return child != nullptr ? child->gameObject() : nullptr;
  };
  if (GameObject* o = find("HeadBody")) headBody = o->GetComponent<lv::engine::ui::Image>();
  if (GameObject* o = find("HeadIconBg")) headIconBg = o->GetComponent<lv::engine::ui::Image>();
  if (GameObject* o = find("QuestIcon")) questIcon = o->GetComponent<lv::engine::ui::Image>();
  if (GameObject* o = find("Body")) body = o->GetComponent<lv::engine::RectTransform>();
  if (GameObject* o = find("TitleText")) titleText = o->GetComponent<lv::engine::ui::Text>();
  if (GameObject* o = find("AmountText")) amountText = o->GetComponent<lv::engine::ui::Text>();
  if (GameObject* o = find("Body/LogText")) logText = o->GetComponent<lv::engine::ui::Text>();
  if (GameObject* o = find("Button")) button = o->GetComponent<lv::engine::ui::Button>();
  // The row is its own button.
  if (!button) button = at->gameObject()->GetComponent<lv::engine::ui::Button>();
}

void QuestFloatItem::InitInfiniteScrollView(const std::shared_ptr<QuestData>& item) {
  if (!item) return;
  // Binding waits until the first fill, when the row has its children.
  if (!bound_) BindChildren();
  questUid_ = item->id;
  // Measured once for the whole panel, before FitTitle has narrowed a title. A width read later
  // from a row with an amount would already be reduced, and titles would shrink further.
  if (owner != nullptr && owner->originalTitleWidth == 0 && titleText) {
    owner->originalTitleWidth = titleText->rectTransform()->rect().width;
  }
  QuestManager& quests = QuestManager::Instance();
  const auto master = quests.GetData(item->id);
  if (titleText) titleText->SetText(LocalizationSystem::GetQuestTitle(item->questId));
  if (logText) logText->SetText(quests.GetQuestLogDescByHoldingKey(item->questId, item->id));
  if (amountText) amountText->SetText(std::string());
  if (master) {
    if (questIcon) {
      questIcon->SetSprite(lv::Format(IconNameFormat, std::string(QuestStatusName(GetStatusIconByHighestPriority(*master)))));
    }
    const lv::engine::Color color = QuestManager::GetQuestColor(*master);
    if (headBody) headBody->SetColor(color);
    if (headIconBg) headIconBg->SetColor(color);
  }
  if (amountText) amountText->SetText(GetAmountText(item->id));
  // Has to follow the amount text, whose width decides how much room the title gets.
  FitTitle();
  if (button) {
    // Rows are filled again for other quests; without this, one tap would run Tap once for each
    // earlier fill.
    button->onClick.RemoveAllListeners();
    // The listener holds a checked reference, so a tap after the row's destruction does nothing.
    lv::engine::Ref<QuestFloatItem> self(this);
    button->onClick.AddListener([self] {
      if (self) self->Tap();
    });
  }
  // The delayed resize is started only for a row that is active together with all its parents.
  if (gameObject() != nullptr && gameObject()->activeInHierarchy()) {
    lv::engine::Routines::Start(*this, [this](lv::engine::CancellationToken token) { return ResizeNextFrame(token); });
  }
}

lv::engine::Task<void> QuestFloatItem::ResizeNextFrame(lv::engine::CancellationToken token) {
  // The body's height is read a frame later, after the new log text has had a chance to be laid
  // out.
  co_await lv::engine::Routines::NextFrame(token);
  auto* row = dynamic_cast<lv::engine::RectTransform*>(transform());
  // Only the height changes. A body 72 high gives a row of 72 + ExtraHeight, the height the
  // template starts with.
  if (row != nullptr && body) row->SetSizeDelta({row->sizeDelta().x, body->rect().height + ExtraHeight});
  FitTitle();
}

void QuestFloatItem::FitTitle() {
  // A width of 0 or less means no title has been measured yet, so there is nothing to subtract
  // from.
  if (!titleText || owner == nullptr || owner->originalTitleWidth <= 0) return;
  // The title takes the row's top beside the amount, whatever a quest shown before on this row
  // left it at.
  const float amount = amountText && !amountText->text().empty() ? amountText->preferredWidth() + TitleGap : 0;
  lv::engine::RectTransform* title = titleText->rectTransform();
  // Subtracts from the original width, not the current one, so repeated calls give the same
  // result. With an original width of 322 and an amount 50 wide, the title gets 322 - 50 -
  // TitleGap.
  title->SetSizeDelta({owner->originalTitleWidth - amount, title->sizeDelta().y});
}

void QuestFloatItem::Tap() {
  // The owner can refuse the tap, and uid 0 means the row has not been given a quest.
  if (owner != nullptr && !owner->CanOpenQuestPanel()) return;
  if (questUid_ == 0) return;
  if (SceneNavigator* navigator = QuestTown::Navigator()) {
    // std::any keeps the exact type of questUid_, so the reader has to cast to that same type.
    navigator->GoTo(Node::Quest, OpenNodeParameters{std::any(questUid_)});
  }
}

// ---- QuestFloatPanel

QuestFloatPanel::QuestFloatPanel() = default;

QuestFloatPanel::~QuestFloatPanel() {
  // The slide is stopped first, as it moves an object the panel no longer looks after.
  if (slide_) slide_->Kill();
  RemoveUpdateQuestListener();
  questAdded_.Disconnect();
  questRemoved_.Disconnect();
  // Handler 0 means Initialize never got as far as registering for the restart event.
  if (restartHandler_ != 0) RestartEvent::Remove(restartHandler_);
}

namespace {

// The tracker down the left of the screen: a column of rows in a list that slides out past the
// screen's edge, the swap button at the column's top right, where it stays when the list is out.
constexpr float kListWidth = 400;
constexpr float kListHeight = 420;
constexpr float kRowGap = 8;
constexpr float kSwapSize = 64;
// A row: the quest's colour down its left, the status icon on its badge, the title and the amount
// along the top, the log under them.
constexpr float kStrip = 8;
constexpr float kBadge = 44;
// 8 + 44 + 16 = 68: the badge starts 8 after the strip, at 16, ends at 60, and leaves a gap of 8
// before the text.
constexpr float kTextLeft = kStrip + kBadge + 16;
constexpr float kTitleHeight = 32;
constexpr float kBodyHeight = 72;
constexpr float kTextRight = 10;
constexpr float kAmountWidth = 100;

// Pins the rectangle to its parent's upper left corner, `offset` away, at `size`.
void TopLeft(lv::engine::RectTransform* rect, lv::engine::Vector2 offset, lv::engine::Vector2 size) {
  // Y grows upward, so an offset below the parent's top edge is negative.
  setting_page::Place(rect, {0, 1}, offset, size);
}

lv::engine::ui::Text* RowText(const char* name, lv::engine::Transform* parent, float size,
                              lv::engine::ui::TextAnchor alignment) {
  lv::engine::ui::Text* text = setting_page::MakeText(name, parent);
  text->SetFontSize(size);
  text->SetAlignment(alignment);
  text->SetColor({1, 1, 1, 1});
  return text;
}

}  // namespace

std::unique_ptr<QuestFloatPanel> QuestFloatPanel::Create(GameObject* place, QuestManager& quests) {
  namespace ui = lv::engine::ui;
  // The caller owns the panel, while the panel keeps only a plain pointer to the quest manager,
  // which must outlive it. Without a place the panel comes back with no scene objects, which is
  // why later methods test their references before use.
  auto panel = std::make_unique<QuestFloatPanel>();
  panel->quests_ = &quests;
  if (place == nullptr) return panel;
  lv::engine::Transform* at = place->transform();
  GameObject* view = setting_page::MakePage("ScrollView", at);
  auto* viewRect = view->GetComponent<lv::engine::RectTransform>();
  // The page may already come with a RectTransform; one is added only when it does not.
  if (viewRect == nullptr) viewRect = view->AddComponent<lv::engine::RectTransform>();
  TopLeft(viewRect, {0, 0}, {kListWidth, kListHeight});
  panel->scrollViewObject = viewRect;
  // The list's touch area, under the rows: it takes touches only while the list is out.
  GameObject* maskObject = GameObject::Create("Mask", view->transform());
  setting_page::Fill(maskObject->AddComponent<lv::engine::RectTransform>());
  panel->mask = maskObject->AddComponent<ui::Image>();
  // Fully transparent: the image is there for touches, not to be seen.
  panel->mask->SetColor({0, 0, 0, 0});
  auto* list = view->AddComponent<ui::LoopScrollRect>();
  GameObject* content = GameObject::Create("Content", view->transform());
  auto* contentRect = content->AddComponent<lv::engine::RectTransform>();
  // Anchored to both upper corners, the content takes the view's width, so its size delta has
  // width 0 and gives only the height.
  contentRect->SetAnchorMin({0, 1});
  contentRect->SetAnchorMax({1, 1});
  contentRect->SetPivot({0, 1});
  contentRect->SetSizeDelta({0, kListHeight});
  // Made as a plain transform in the view, the content kept its place as an offset from the view's
  // middle: the rows stand from the view's left edge.
  contentRect->SetAnchoredPosition({0, 0});
  auto* rowsGroup = content->AddComponent<ui::VerticalLayoutGroup>();
  rowsGroup->SetSpacing(kRowGap);
  list->SetViewport(viewRect);
  list->SetContent(contentRect);
  list->SetVertical(true);
  list->SetHorizontal(false);
  panel->scroll = list;

  // The row template (inactive): the row is its own button, on a dark band.
  GameObject* row = setting_page::MakePage("QuestFloatItem", view->transform());
  auto* rowRect = row->GetComponent<lv::engine::RectTransform>();
  if (rowRect == nullptr) rowRect = row->AddComponent<lv::engine::RectTransform>();
  rowRect->SetSizeDelta({kListWidth, kBodyHeight + QuestFloatItem::ExtraHeight});
  auto* item = row->AddComponent<QuestFloatItem>();
  // A plain pointer back to the panel. Handing on the unique_ptr does not move the panel itself,
  // so the address stays valid for as long as the panel lives.
  item->owner = panel.get();
  auto* band = row->AddComponent<ui::Image>();
  band->SetColor({0.1f, 0.12f, 0.18f, 0.78f});
  item->button = row->AddComponent<ui::Button>();
  item->button->SetTargetGraphic(band);
  lv::engine::Transform* inRow = row->transform();
  GameObject* head = GameObject::Create("HeadBody", inRow);
  auto* headRect = head->AddComponent<lv::engine::RectTransform>();
  // Anchored from bottom to top at the left edge, the strip is 8 wide and follows the row's height
  // when ResizeNextFrame changes it.
  headRect->SetAnchorMin({0, 0});
  headRect->SetAnchorMax({0, 1});
  headRect->SetPivot({0, 0.5f});
  headRect->SetSizeDelta({kStrip, 0});
  item->headBody = head->AddComponent<ui::Image>();
  // The row's pictures take no touches and leave them to the band, which is the button's target
  // graphic.
  item->headBody->SetRaycastTarget(false);
  GameObject* headIcon = GameObject::Create("HeadIconBg", inRow);
  headIcon->AddComponent<lv::engine::RectTransform>();
  TopLeft(setting_page::RectOf(headIcon), {kStrip + 8, -8}, {kBadge, kBadge});
  item->headIconBg = headIcon->AddComponent<ui::Image>();
  item->headIconBg->SetRaycastTarget(false);
  GameObject* icon = GameObject::Create("QuestIcon", inRow);
  icon->AddComponent<lv::engine::RectTransform>();
  // The icon is 36 wide in a badge of 44 and starts 4 further in and down, so it has a margin of 4
  // on each side.
  TopLeft(setting_page::RectOf(icon), {kStrip + 12, -12}, {kBadge - 8, kBadge - 8});
  item->questIcon = icon->AddComponent<ui::Image>();
  item->questIcon->SetRaycastTarget(false);
  GameObject* bodyObject = GameObject::Create("Body", inRow);
  item->body = bodyObject->AddComponent<lv::engine::RectTransform>();
  // Works out to offset {68, -40} and size {322, 72}: the body starts 2 below the title, which
  // runs from 6 to 38 below the row's top.
  TopLeft(item->body.Get(), {kTextLeft, -(kTitleHeight + 8)}, {kListWidth - kTextLeft - 10, kBodyHeight});
  // The title spans the row's top; a row with an amount narrows it to leave the amount its room.
  item->titleText = RowText("TitleText", inRow, 22, ui::TextAnchor::MiddleLeft);
  TopLeft(item->titleText->rectTransform(), {kTextLeft, -6}, {kListWidth - kTextLeft - kTextRight, kTitleHeight});
  item->amountText = RowText("AmountText", inRow, 20, ui::TextAnchor::MiddleRight);
  // The title spans 68 to 390 and the amount 290 to 390, so they overlap until FitTitle narrows
  // the title.
  setting_page::Place(item->amountText->rectTransform(), {1, 1}, {-kTextRight, -6}, {kAmountWidth, kTitleHeight});
  item->logText = RowText("LogText", bodyObject->transform(), 18, ui::TextAnchor::UpperLeft);
  item->logText->SetColor({0.88f, 0.9f, 0.95f, 1});
  setting_page::Fill(item->logText->rectTransform());
  // The template itself stays out of sight; the list is given it in Initialize as the source of
  // its cells.
  row->SetActive(false);
  panel->cellTemplate = row;

  // Stands beside the scroll view, not inside it, so it does not move with the list.
  // CheckVisibilityAndDisplay and Hide switch this parent on and off, and the button with it.
  GameObject* swapParent = GameObject::Create("Swap", at);
  TopLeft(swapParent->AddComponent<lv::engine::RectTransform>(), {kListWidth + 8, 0}, {kSwapSize, kSwapSize});
  panel->swapButton = setting_page::MakeButton("SwapButton", swapParent->transform());
  setting_page::Fill(panel->swapButton->GetComponent<lv::engine::RectTransform>());
  panel->buttonBg = panel->swapButton->gameObject()->GetComponent<ui::Image>();
  if (!panel->buttonBg) panel->buttonBg = panel->swapButton->gameObject()->AddComponent<ui::Image>();
  GameObject* arrow = GameObject::Create("Arrow", panel->swapButton->transform());
  setting_page::Fill(arrow->AddComponent<lv::engine::RectTransform>(), 12);
  panel->arrowImage = arrow->AddComponent<ui::Image>();
  panel->arrowImage->SetSprite("Previous");
  panel->arrowImage->SetRaycastTarget(false);
  return panel;
}

lv::engine::Task<void> QuestFloatPanel::Initialize() {
  // Taken before the wait, since the panel may be destroyed while the coroutine is suspended; it
  // is checked before a member is touched again.
  const lv::core::LifetimeToken alive = AliveToken();
  if (scrollViewObject) {
    panelShowPosition = scrollViewObject->anchoredPosition().x;
    // The list stands at the screen's left edge, its holder a margin from it: shrunk, it slides
    // out past that edge.
    const auto* holder = dynamic_cast<const lv::engine::RectTransform*>(scrollViewObject->parent());
    const float margin = holder != nullptr && holder->anchorMin().x == 0 ? std::max(0.f, holder->offsetMin().x) : 0;
    // Shown at 0 with a width of 400 and a margin of 20, the hidden position is 0 - 400 - 20 - 10
    // = -430, which is 10 past the edge.
    panelHidePosition = panelShowPosition - scrollViewObject->rect().width - margin - 10;
  }
  if (scroll) infiniteLoop.SetLoopScrollRect(scroll.Get());
  const lv::engine::CancellationToken token = LifetimeCancellation();
  // Copied to a local, so the wait's condition does not read the panel.
  QuestManager* manager = quests_;
  co_await lv::engine::WaitUntil([manager] { return manager->IsInitialized(); }, token);
  if (!alive) co_return;
  // The enter messages have to be in place before the first CheckVisibilityAndDisplay, which
  // changes the state.
  visibleState.AddEnterMessage(eVisibleState::DisplayShrink, [this] { DisplayInOut(); });
  visibleState.AddEnterMessage(eVisibleState::DisplayExtend, [this] { DisplayInOut(); });
  visibleState.AddEnterMessage(eVisibleState::Hide, [this] { Hide(); });
  // Runs while isInitialize is still false, so it reads the saved state from storage, and
  // refreshes it leads to are ignored. The rows first load in the last call below, once the list
  // has its template.
  CheckVisibilityAndDisplay();
  if (swapButton) {
    swapButton->onClick.RemoveAllListeners();
    const lv::core::LifetimePtr<QuestFloatPanel> self = AliveSelf(this);
    swapButton->onClick.AddListener([self] {
      if (QuestFloatPanel* panel = self.Get()) panel->Swap();
    });
  }
  QuestManager& quests = *quests_;
  const lv::core::LifetimePtr<QuestFloatPanel> self = AliveSelf(this);
  questAdded_ = quests.onQuestAdd.Add([self] {
    if (QuestFloatPanel* panel = self.Get()) panel->CheckVisibilityAndDisplay();
  });
  questRemoved_ = quests.onQuestRemove.Add([self] {
    if (QuestFloatPanel* panel = self.Get()) panel->CheckVisibilityAndDisplay();
  });
  // A restart drops only the update listeners; the quest added and removed connections last until
  // the destructor.
  restartHandler_ = RestartEvent::Add([self] {
    if (QuestFloatPanel* panel = self.Get()) panel->RemoveUpdateQuestListener();
  });
  if (cellTemplate) infiniteLoop.Init(std::vector<std::shared_ptr<QuestData>>{}, cellTemplate.Get());
  isInitialize = true;
  CheckQuestStatusIcon(true);
}

void QuestFloatPanel::Swap() {
  // Any state other than DisplayExtend leads to DisplayExtend.
  const eVisibleState next =
      visibleState.Current() == eVisibleState::DisplayExtend ? eVisibleState::DisplayShrink : eVisibleState::DisplayExtend;
  LocalSaveManager& save = QuestTown::LocalSave();
  if (save.IsInitialized()) save.Save(SaveKey, static_cast<std::int32_t>(next));
  // Set even when the storage is not ready, because later visibility checks go by this value.
  savedState = next;
  visibleState.Change(next);
}

void QuestFloatPanel::SetActive(bool active) {
  if (active) {
    // May still end in Hide when there is no active quest. Switching off leaves savedState alone,
    // so switching on again brings back the earlier choice.
    CheckVisibilityAndDisplay();
  } else {
    visibleState.Change(eVisibleState::Hide);
  }
}

bool QuestFloatPanel::DeferToDialogEnd(const std::string& key, std::function<void()> action) {
  // True means the action has been left for the dialog's end, and the caller must return without
  // doing the work now.
  return quests_->dialogManager().CheckShouldCallWhenEndQuestDialog(key, std::move(action));
}

bool QuestFloatPanel::CheckShouldHide() {
  if (quests_->HasActiveQuest()) return false;
  visibleState.Change(eVisibleState::Hide);
  return true;
}

void QuestFloatPanel::CheckVisibilityAndDisplay() {
  const lv::core::LifetimePtr<QuestFloatPanel> self = AliveSelf(this);
  if (DeferToDialogEnd(kDeferredCheck, [self] {
        if (QuestFloatPanel* panel = self.Get()) panel->CheckVisibilityAndDisplay();
      })) {
    return;
  }
  if (CheckShouldHide()) return;
  // Hide switched both objects off, so they have to be on again before the state change starts a
  // slide.
  if (scrollViewObject) scrollViewObject->gameObject()->SetActive(true);
  if (swapButton && swapButton->transform()->parent() != nullptr) swapButton->transform()->parent()->gameObject()->SetActive(true);
  // Storage is read only until Initialize is done; from then on savedState in memory is what
  // counts. A stored value other than the two display states is logged and leaves savedState as it
  // was.
  if (!isInitialize) {
    LocalSaveManager& save = QuestTown::LocalSave();
    if (save.IsInitialized() && save.HasKey(SaveKey)) {
      const std::int32_t stored = save.LoadInt(SaveKey);
      if (stored == static_cast<std::int32_t>(eVisibleState::DisplayShrink)) {
        savedState = eVisibleState::DisplayShrink;
      } else if (stored == static_cast<std::int32_t>(eVisibleState::DisplayExtend)) {
        savedState = eVisibleState::DisplayExtend;
      } else {
        lv::engine::Debug::LogWarning("QuestFloatPanel: unknown saved state " + std::to_string(stored));
      }
    }
  }
  // When a quest is added while the list already stands in its saved state, there is nothing to
  // slide and the rows only need new data. Coming from Hide the states differ, so the slide runs.
  // The flag has to be set before Change, because DisplayInOut reads it.
  skipChangeStateCallback = isInitialize && visibleState.Current() == savedState;
  visibleState.Change(savedState, true);
  if (mask) mask->SetRaycastTarget(savedState == eVisibleState::DisplayExtend);
}

void QuestFloatPanel::DisplayInOut() {
  if (skipChangeStateCallback) {
    // The flag serves one state change; left set, it would swallow the next real slide.
    skipChangeStateCallback = false;
    CheckQuestStatusIcon(false);
    return;
  }
  // No swap can be pressed during a slide; OnSlideFinished switches the button on again.
  if (swapButton) swapButton->SetInteractable(false);
  const bool extend = visibleState.Current() == eVisibleState::DisplayExtend;
  // Rows and arrow are made ready before the list comes into view. For a shrink the arrow turns
  // only once the list is out.
  if (extend) {
    CheckQuestStatusIcon(true);
    ShowMirrored(buttonBg.Get(), false);
    ShowMirrored(arrowImage.Get(), false);
  }
  // An earlier slide is stopped first, so that two tweens do not move the list at once.
  if (slide_) slide_->Kill();
  slide_.reset();
  const lv::core::LifetimePtr<QuestFloatPanel> self = AliveSelf(this);
  if (!scrollViewObject) {
    // With nothing to slide, the end is handled at once; otherwise the swap button would stay
    // disabled.
    OnSlideFinished(extend);
    return;
  }
  auto tween = lv::engine::Tweens::AnchorPosX(scrollViewObject.Get(), extend ? panelShowPosition : panelHidePosition, SlideSeconds);
  tween->SetEase(lv::engine::Ease::InOutExpo);
  tween->OnComplete([self, extend] {
    if (QuestFloatPanel* panel = self.Get()) panel->OnSlideFinished(extend);
  });
  slide_ = tween;
}

void QuestFloatPanel::OnSlideFinished(bool extended) {
  slide_.reset();
  if (swapButton) swapButton->SetInteractable(true);
  if (mask) mask->SetRaycastTarget(extended);
  // Only an extended list listens for updates. What changes while it is shrunk is picked up by the
  // full refresh at the next extend.
  if (extended) {
    AddUpdateQuestListener();
    return;
  }
  ShowMirrored(buttonBg.Get(), true);
  ShowMirrored(arrowImage.Get(), true);
  RemoveUpdateQuestListener();
}

void QuestFloatPanel::Hide() {
  if (slide_) slide_->Kill();
  slide_.reset();
  RemoveUpdateQuestListener();
  if (scrollViewObject) scrollViewObject->gameObject()->SetActive(false);
  if (mask) mask->SetRaycastTarget(false);
  if (swapButton && swapButton->transform()->parent() != nullptr) swapButton->transform()->parent()->gameObject()->SetActive(false);
}

void QuestFloatPanel::AddUpdateQuestListener() {
  // A second registration would run each refresh twice.
  if (listening_) return;
  listening_ = true;
  const lv::core::LifetimePtr<QuestFloatPanel> self = AliveSelf(this);
  playerUpdated_ = PlayerData::OnFinishUpdatePlayerInfo.Add([self] {
    if (QuestFloatPanel* panel = self.Get()) panel->RegenerateQuests();
  });
  inventoryUpdated_ = PlayerData::Inventory.OnInventoryUpdated.Add([self](const ItemInstanceMap& changed) {
    QuestFloatPanel* panel = self.Get();
    if (panel == nullptr) return;
    for (const auto& [itemId, item] : changed) {
      if (!panel->quests_->IsRequiredItem(itemId)) continue;
      panel->CheckQuestStatusIcon(false);
      // One required item is enough: the refresh covers all rows, so further changed items need
      // none of their own.
      return;
    }
  });
  questProgress_ = quests_->onQuestProgress.Add([self] {
    if (QuestFloatPanel* panel = self.Get()) panel->CheckQuestStatusIcon(false);
  });
  languageChanged_ = LocalizationSystem::AddEventOnLanguageChange([self](lv::engine::SystemLanguage) {
    if (QuestFloatPanel* panel = self.Get()) panel->CheckQuestStatusIcon(true);
  });
}

void QuestFloatPanel::RemoveUpdateQuestListener() {
  // Clearing the flag lets AddUpdateQuestListener connect again. This also runs from places where
  // no listener may have been added, such as Hide.
  listening_ = false;
  playerUpdated_.Disconnect();
  inventoryUpdated_.Disconnect();
  questProgress_.Disconnect();
  LocalizationSystem::RemoveEventOnLanguageChange(languageChanged_);
}

void QuestFloatPanel::RegenerateQuests() {
  int logged = 0;
  const QuestManager::Hooks& hooks = quests_->hooks();
  const std::shared_ptr<PlayerQuestInfo> info = hooks.playerQuest ? hooks.playerQuest() : PlayerData::Quest();
  if (info && info->QuestLogs) logged = static_cast<int>(info->QuestLogs->size());
  // Player updates cause a rebuild only when the number of logged quests differs from the last
  // refresh: 4 logs against 3 tracked rebuilds, 3 against 3 does nothing. Missing quest info
  // counts as 0.
  if (logged != trackedQuestCount) CheckQuestStatusIcon(true);
}

void QuestFloatPanel::CheckQuestStatusIcon(bool clearCells) {
  if (!isInitialize) return;
  const lv::core::LifetimePtr<QuestFloatPanel> self = AliveSelf(this);
  if (DeferToDialogEnd(kDeferredRefresh, [self] {
        // The deferred call always rebuilds the cells, whatever clearCells was here, so a full
        // refresh asked for during a dialog is not reduced to a lighter one.
        if (QuestFloatPanel* panel = self.Get()) panel->CheckQuestStatusIcon(true);
      })) {
    return;
  }
  std::vector<std::shared_ptr<QuestMasterData>> masters;
  std::vector<std::shared_ptr<QuestData>> datas;
  quests_->GetActiveQuestsProgress(masters, datas);
  // Counted before the list is moved into RefreshData below, after which datas no longer has to
  // hold the quests.
  trackedQuestCount = static_cast<int>(datas.size());
  // Old cells go before the new data arrives and are filled again after it. Without clearCells the
  // existing cells stay and only the data is refreshed.
  if (clearCells) infiniteLoop.ClearCells();
  infiniteLoop.RefreshData(std::move(datas), true);
  if (clearCells) infiniteLoop.RefillCells();
  ++refreshCount_;
}

std::vector<QuestFloatItem*> QuestFloatPanel::Rows() const {
  std::vector<QuestFloatItem*> rows;
  if (!scroll) return rows;
  for (GameObject* cell : scroll->cells()) {
    // Inactive cells are not on show and are left out. The returned pointers do not own the rows,
    // so they should not be kept past the next refresh.
    if (cell == nullptr || !cell->activeSelf()) continue;
    if (auto* item = cell->GetComponent<QuestFloatItem>()) rows.push_back(item);
  }
  return rows;
}

}  // namespace Lumaville
