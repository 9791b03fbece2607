/*
 * Runs the emote panel: tabs choose a kind of emote, and a row of pooled buttons shows that kind
 * and plays an emote when tapped. A tab's toggle event goes through EmotionMenus to
 * ShowItemByType, which returns the old buttons to the pool, asks the item data for the new list
 * and has EmotionalButtons fill the row. The favourites object is shared by the item data, the
 * buttons and the players, so it has to be set before the row is filled. BuildTemplate lays out
 * the object tree and wires its parts into the two helpers.
 */
#include "avatar/emotes/emotional_panel.hpp"

#include <utility>

#include "avatar/avatar_doors.hpp"
#include "avatar/avatar_town.hpp"
#include "avatar/view/avatar_figure.hpp"
#include "ui/widgets/emotional_button.hpp"
#include "ui/widgets/labelled_button.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "avatar/view/avatar_manager.hpp"
#include "avatar/emotes/sub_emotions.hpp"
#include "base/json/enum_names.hpp"
#include "content/sprite_loader.hpp"
#include "core/main_game_message.hpp"
#include "core/pooling.hpp"
#include "data/default_animation.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_utils.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "services/content/content_system.hpp"
#include "ui/navigation/node.hpp"

namespace Lumaville::ActionEmotion {

using lv::engine::GameObject;
using lv::engine::Ref;

namespace {

// What a button shows: a symbol its name; any other emote its icon, or its name and id when it
// has none.
void ShowLook(Lumaville::EmotionalButton& button, const RawItemData* item, const std::string& itemId, bool isSymbol) {
  auto* icon = button.GetComponent<lv::engine::ui::Image>();
  auto* text = button.GetComponentInChildren<lv::engine::ui::Text>(true);
  // The button may come from the pool with the look of another emote, so both parts are emptied
  // before anything new is set.
  if (icon != nullptr) icon->SetSprite({});
  if (text != nullptr) text->SetText({});
  std::string label;
  if (item == nullptr) {
    label = "(" + itemId + ")";
  } else {
    // The name is shown with or without an icon. The id in brackets appears only when there is no
    // item to take a name from.
    label = item->ItemName();
    // Without a content system (a headless check of the panel) no icon can load.
    const SpriteLoader::Sprite sprite = !isSymbol && lv::services::content::ContentSystem::Current() != nullptr
                                            ? SpriteLoader::LoadItemIcon(itemId, item->CategoryData())
                                            : SpriteLoader::Sprite();
    if (sprite && icon != nullptr) icon->SetSprite(sprite->name());
  }
  if (text != nullptr) {
    text->SetText(label);
    // Set both ways, because an earlier use of the same pooled button may have switched the label
    // off.
    text->gameObject()->SetActive(!label.empty());
  }
}

// The floor sit's tap, as the panel's buttons had it when shown.
void PlayActionFacing(Ref<Lumaville::AvatarFigure> animator, const std::shared_ptr<FavoriteEmotion>& favorite,
                      const std::string& front, const std::string& back, eAnimationOffsetTarget target) {
  // In any other state of the main game the tap is dropped whole: nothing plays and the emote is
  // not noted as a favourite.
  const MainGameMessage current = MainGameMessageState::CurrentMessage();
  if (current != MainGameMessage::Panel && current != MainGameMessage::Playing) return;
  if (favorite) favorite->SaveEmote(ItemUtils::ConvertToNewItemId(front));
  // Without a figure the player's own avatar sits down, reached through the town's doors. The
  // offset target is not used on this path.
  if (!animator) {
    if (AvatarDoors* main = AvatarTown::Own().doors) {
      main->SetMainActionState();
      main->PlayMainLoopAnimation(front, back, false);
    }
    return;
  }
  Lumaville::AvatarFigure* playing = animator.Get();
  if (playing == nullptr) return;
  // A figure on a character is first put into its action state. One that stands on no character
  // skips the offset, whatever target the caller asked for.
  if (playing->OnCharacter()) {
    playing->SetCharacterActionState();
  } else {
    target = eAnimationOffsetTarget::Skipped;
  }
  playing->PlayLoopAnimationFacing(front, back, target);
}

}  // namespace

// ---- EmotionMenuToggle

std::string EmotionMenuToggle::GetIconKey(EmotionMenuType kind) {
  // Favorite has no subtype of its own; without this case ToSubType would fall back to action and
  // the tab would wear the action icon.
  if (kind == EmotionMenuType::Favorite) return "icon_etc_unknown_all";
  return "icon_etc_chat_" + std::string(lv::EnumName(EmotionExtension::ToSubType(kind)));
}

void EmotionMenuToggle::SetupMenuToggle(EmotionMenuType menuType) {
  kind = menuType;
  if (lv::engine::ui::Image* image = icon.Get()) image->SetSprite("Subtype[" + GetIconKey(menuType) + "]");
}

void EmotionMenuToggle::SetOnToggle(std::function<void(bool)> onToggle) {
  if (lv::engine::ui::Toggle* t = toggle.Get()) {
    // Setting a handler replaces the previous one, so a toggle set up twice still reports a change
    // once.
    t->onValueChanged.RemoveAllListeners();
    t->onValueChanged.AddListener(std::move(onToggle));
  }
}

void EmotionMenuToggle::SetInteractable(bool interactable) {
  if (lv::engine::ui::Toggle* t = toggle.Get()) t->SetInteractable(interactable);
}

bool EmotionMenuToggle::IsOn() const {
  const lv::engine::ui::Toggle* t = toggle.Get();
  return t != nullptr && t->isOn();
}

void EmotionMenuToggle::Dispose() {
  if (lv::engine::ui::Toggle* t = toggle.Get()) t->onValueChanged.RemoveAllListeners();
}

// ---- EmotionMenus

void EmotionMenus::InitEmotionMenus(std::function<void(EmotionMenuType)> showItems) {
  // Stored before any toggle exists, because OnClickToggle ignores events as long as there is no
  // callback. CreateToggle skips kinds already made, so calling this again reuses the tabs and
  // only renews the callback and the chat layout.
  showItemByType = std::move(showItems);
  for (EmotionMenuType kind : defaultMenus) CreateToggle(kind);
  const bool chatOpen = EmotionItemData::IsChatPanelOpening();
  for (EmotionMenuType kind : additionChatMenus) {
    // Chat tabs are made the first time the panel opens beside the chat. After that they are only
    // shown or hidden, and while they were never made GetMenuToggle returns null and there is
    // nothing to hide.
    if (chatOpen) CreateToggle(kind);
    if (EmotionMenuToggle* made = GetMenuToggle(kind)) made->gameObject()->SetActive(chatOpen);
  }
  SetupLayoutForChatPanel(chatOpen);
}

void EmotionMenus::CreateToggle(EmotionMenuType kind) {
  if (GetMenuToggle(kind) != nullptr) return;
  GameObject* go = GameObject::Create("Toggle" + std::to_string(static_cast<int>(kind)), container.Get());
  go->AddComponent<lv::engine::RectTransform>()->SetSizeDelta({TabWidth, TabHeight});
  auto* menuToggle = go->AddComponent<EmotionMenuToggle>();
  // The tab's face, a frame over it while it is the one shown, and its kind's icon on both.
  auto* face = go->AddComponent<lv::engine::ui::Image>();
  face->SetColor({0.86f, 0.9f, 0.97f, 1});
  menuToggle->toggle = go->AddComponent<lv::engine::ui::Toggle>();
  menuToggle->toggle->SetTargetGraphic(face);
  GameObject* chosen = GameObject::Create("Selected", go->transform());
  Lumaville::setting_page::Fill(chosen->AddComponent<lv::engine::RectTransform>());
  auto* frame = chosen->AddComponent<lv::engine::ui::Image>();
  frame->SetColor({1.0f, 0.8f, 0.25f, 0.55f});
  frame->SetRaycastTarget(false);
  menuToggle->toggle->SetGraphic(frame);
  GameObject* picture = GameObject::Create("Icon", go->transform());
  Lumaville::setting_page::Place(picture->AddComponent<lv::engine::RectTransform>(), {0.5f, 0.5f}, {0, 0},
                                 {TabHeight - 16, TabHeight - 16});
  menuToggle->icon = picture->AddComponent<lv::engine::ui::Image>();
  menuToggle->icon->SetRaycastTarget(false);
  if (lv::engine::ui::ToggleGroup* group = toggleGroup.Get()) menuToggle->toggle->SetGroup(group);
  // The handler holds a plain this, so the menus must outlive the toggle's events, or Dispose must
  // have removed the listeners before.
  menuToggle->SetOnToggle([this](bool isOn) { OnClickToggle(isOn); });
  menuToggle->SetupMenuToggle(kind);
  // From here on OnClickToggle and GetMenuToggle can find the tab; both search this list, which
  // keeps the order of creation.
  emotionToggles.emplace_back(kind, Ref<EmotionMenuToggle>(menuToggle));
}

void EmotionMenus::OnClickToggle(bool isOn) {
  // The event tells only on or off, not which tab sent it, so the list is searched for the visible
  // tab that is on. Off events are ignored: when one tab takes over from another, only the new one
  // should fill the row.
  if (!isOn || !showItemByType) return;
  for (const auto& [kind, toggle] : emotionToggles) {
    if (toggle && toggle->gameObject()->activeSelf() && toggle->IsOn()) {
      showItemByType(kind);
      return;
    }
  }
}

void EmotionMenus::SetupLayoutForChatPanel(bool chatOpen) {
  lv::engine::RectTransform* rect = panelRect.Get();
  if (rect == nullptr) return;
  const lv::engine::Vector2 anchor = rect->anchorMax();
  if (!chatOpen) {
    if (narrowed_) rect->SetAnchorMax({fullMaxAnchorX_, anchor.y});
    narrowed_ = false;
    return;
  }
  const float width = rect->rect().width;
  // Narrower than the chat panel itself: nothing is left to give.
  if (width <= ChatPanelWidth) return;
  // Kept from the first narrowing only. A second call with the chat still open would otherwise
  // store the narrowed anchor as the full one, and closing the chat could not restore the width.
  if (!narrowed_) fullMaxAnchorX_ = anchor.x;
  narrowed_ = true;
  // The chat's share is taken off the right side: a panel 2060 units wide gets (2060 - 1030) /
  // 2060 = 0.5 as its right anchor.
  rect->SetAnchorMax({(width - ChatPanelWidth) / width, 1});
}

EmotionMenuToggle* EmotionMenus::GetMenuToggle(EmotionMenuType kind) const {
  for (const auto& [made, toggle] : emotionToggles) {
    if (made == kind) return toggle.Get();
  }
  // A kind without a tab gives null, which the lock and unlock methods pass over, so locking a
  // chat tab that was never made does nothing.
  return nullptr;
}

void EmotionMenus::LockButton(EmotionMenuType kind) {
  if (EmotionMenuToggle* toggle = GetMenuToggle(kind)) toggle->SetInteractable(false);
}

void EmotionMenus::UnLockButton(EmotionMenuType kind) {
  if (EmotionMenuToggle* toggle = GetMenuToggle(kind)) toggle->SetInteractable(true);
}

void EmotionMenus::UnlockAllButton() {
  for (const auto& [kind, toggle] : emotionToggles) {
    if (toggle) toggle->SetInteractable(true);
  }
}

std::vector<EmotionMenuType> EmotionMenus::ShownKinds() const {
  std::vector<EmotionMenuType> kinds;
  // Lists the visible tabs in the order they were made; a locked tab still counts as shown.
  for (const auto& [kind, toggle] : emotionToggles) {
    if (toggle && toggle->gameObject()->activeSelf()) kinds.push_back(kind);
  }
  return kinds;
}

void EmotionMenus::Dispose() {
  for (const auto& [kind, toggle] : emotionToggles) {
    if (toggle) toggle->Dispose();
  }
}

// ---- EmotionalButtons

EmotionalButtons::EmotionalButtons() = default;

// Buttons still in the row go back to the pool instead of being forgotten with this object.
EmotionalButtons::~EmotionalButtons() { ClearEmotionButtons(); }

void EmotionalButtons::SetCharacterAnimator(Ref<Lumaville::AvatarFigure> animator) {
  CharacterAnimator = std::move(animator);
  // Players take the figure when they are constructed, so the cached ones would go on animating
  // the old figure. Buttons already in the row keep their old player until the row is filled
  // again.
  subEmotions.clear();
}

// Makes a kind's player at its first use and keeps it in the map, which shares its ownership. The
// player is bound to the favourites and the figure of that moment, so both must be set earlier.
// Favorite and Unkmown have no player and give null.
BaseSubEmotion* EmotionalButtons::GetSubEmote(EmotionMenuType kind) {
  auto found = subEmotions.find(kind);
  if (found != subEmotions.end()) return found->second.get();
  std::shared_ptr<BaseSubEmotion> player;
  switch (kind) {
    case EmotionMenuType::Action: player = std::make_shared<ActionSubEmotion>(favoriteEmotion, CharacterAnimator); break;
    case EmotionMenuType::FaceEmotion: player = std::make_shared<FaceEmotion>(favoriteEmotion, CharacterAnimator); break;
    case EmotionMenuType::Sticker: player = std::make_shared<StickerEmotion>(favoriteEmotion, CharacterAnimator); break;
    case EmotionMenuType::Symbol: player = std::make_shared<SymbolEmotion>(favoriteEmotion, CharacterAnimator); break;
    default: return nullptr;
  }
  BaseSubEmotion* made = player.get();
  subEmotions.emplace(kind, std::move(player));
  return made;
}

Lumaville::EmotionalButton* EmotionalButtons::CreateEmotionalButton() {
  Lumaville::EmotionalButton* prototype = buttonTemplate.Get();
  lv::engine::ui::ScrollRect* scroll = scrollRect.Get();
  Pooling* pooling = AvatarTown::Pools();
  if (prototype == nullptr || scroll == nullptr || pooling == nullptr) return nullptr;
  lv::engine::Transform* content = scroll->content() ? scroll->content() : scroll->transform();
  Lumaville::EmotionalButton* button =
      pooling->GetObjectUi<Lumaville::EmotionalButton>(std::string(EmoButtonPoolName), prototype, content);
  if (button == nullptr) return nullptr;
  // The template is inactive, and a button taken from the pool may be too.
  button->gameObject()->SetActive(true);
  // Recorded here so that ClearEmotionButtons can return it; a button missing from this list would
  // never go back to the pool.
  emotionalButtons.emplace_back(button);
  return button;
}

void EmotionalButtons::InitEmotionButtons(const EmoteItemList& list, EmotionMenuType kind,
                                          std::shared_ptr<FavoriteEmotion> favorite) {
  // Must come before the first GetSubEmote below, which hands the favourites to the players it
  // makes.
  favoriteEmotion = std::move(favorite);
  for (const std::shared_ptr<const RawItemData>& item : list) {
    if (!item) continue;
    // The floor sit needs a front and a back animation, which the ordinary tap handler does not
    // pass, so it gets its button by another way.
    if (item->itemId == SpecialActionId) {
      IncludeSpecialAction();
      continue;
    }
    // The favourites mix kinds, so there each item's own subtype picks the player: a sticker among
    // them is played as Sticker, not as Favorite. In the other tabs the tab's kind holds for the
    // whole list.
    const EmotionMenuType buttonKind =
        kind == EmotionMenuType::Favorite ? EmotionExtension::ToEmotionMenuType(item->CategoryData().subtype) : kind;
    Lumaville::EmotionalButton* button = CreateEmotionalButton();
    if (button == nullptr) continue;
    // Called for its effect of filling the map. The raw pointer it returns is dropped, because the
    // tap handler needs the shared one.
    GetSubEmote(buttonKind);
    std::shared_ptr<BaseSubEmotion> player;
    if (auto found = subEmotions.find(buttonKind); found != subEmotions.end()) player = found->second;
    ShowLook(*button, item.get(), item->itemId, buttonKind == EmotionMenuType::Symbol);
    if (player) {
      // The handler shares ownership of the player, so a tap still works after
      // SetCharacterAnimator has emptied the map.
      button->Init(item, [player](std::shared_ptr<const RawItemData> tapped) { player->OnPlayEmotion(tapped); });
    } else {
      // An emote of no known kind shows, and its tap does nothing.
      button->Init(item, nullptr);
    }
    shownIds_.push_back(item->itemId);
  }
  // A new list starts at its beginning, not where the previous tab was scrolled to.
  if (lv::engine::ui::ScrollRect* scroll = scrollRect.Get()) scroll->SetHorizontalNormalizedPosition(0);
}

void EmotionalButtons::TryIncludeSpecialAction(EmotionMenuType kind) {
  if (kind == EmotionMenuType::Action) IncludeSpecialAction();
}

void EmotionalButtons::IncludeSpecialAction() {
  const std::string itemId = ItemUtils::ConvertToNewItemId(
      DefaultAnimation::GetDefaultForwardAnimationId(AvatarAnimationType::Sit, AvatarAnimationSubtype::Floor));
  const std::string front = DefaultAnimation::GetForwardAnimationId(AvatarAnimationType::Sit, AvatarAnimationSubtype::Floor);
  const std::string back = DefaultAnimation::GetBackwardAnimationId(AvatarAnimationType::Sit, AvatarAnimationSubtype::Floor);
  Lumaville::EmotionalButton* button = CreateEmotionalButton();
  if (button == nullptr) return;
  // May find no item; ShowLook then labels the button with the id in brackets, and the tap works
  // all the same since it needs only the two animation ids.
  const std::shared_ptr<const RawItemData> item = FavoriteEmotion::Resolve(itemId);
  ShowLook(*button, item.get(), itemId, false);
  // The figure and the favourites are copied into the handler, so a later change of either does
  // not reach a button already shown. OnClickPlayActionFacing, in contrast, uses those set at the
  // time of the call.
  button->Init(front, back, [animator = CharacterAnimator, favorite = favoriteEmotion](const std::string& f, const std::string& b) {
    PlayActionFacing(animator, favorite, f, b, eAnimationOffsetTarget::SitOnFloor);
  });
  shownIds_.push_back(itemId);
}

void EmotionalButtons::OnClickPlayActionFacing(const std::string& front, const std::string& back, eAnimationOffsetTarget target) {
  PlayActionFacing(CharacterAnimator, favoriteEmotion, front, back, target);
}

void EmotionalButtons::ClearEmotionButtons() {
  // The pool is asked for only when there is something to return. If it is gone, the buttons are
  // just dropped from the list.
  Pooling* pooling = emotionalButtons.empty() ? nullptr : Pooling::GetExitInstance();
  for (const Ref<Lumaville::EmotionalButton>& button : emotionalButtons) {
    if (!button || pooling == nullptr) continue;
    // A button waiting in the pool should not hold on to the icon of its last emote.
    if (auto* icon = button->GetComponent<lv::engine::ui::Image>()) icon->SetSprite({});
    pooling->ReturnObject(std::string(EmoButtonPoolName), button->gameObject());
  }
  emotionalButtons.clear();
  shownIds_.clear();
}

}  // namespace Lumaville::ActionEmotion

// ---- EmotionalPanel

using Lumaville::ActionEmotion::EmotionalButtons;
using Lumaville::ActionEmotion::EmotionItemData;
using Lumaville::ActionEmotion::EmotionMenus;
using Lumaville::ActionEmotion::FavoriteEmotion;

// Both helpers exist as soon as the component does, which lets BuildTemplate write into them right
// after adding the panel.
EmotionalPanel::EmotionalPanel()
    : emotionMenus(std::make_unique<EmotionMenus>()), emotionalButtons(std::make_unique<EmotionalButtons>()) {}

EmotionalPanel::~EmotionalPanel() = default;

void EmotionalPanel::WhenOpen() {
  // Favourites and item data are made anew at each opening and share one object, so an emote used
  // from a button is noted in the same favourites the list is built from.
  favoriteEmotion = std::make_shared<FavoriteEmotion>();
  emotionItemData = std::make_unique<EmotionItemData>(favoriteEmotion);
  emotionalButtons->favoriteEmotion = favoriteEmotion;
  // Passing the same figure looks idle but empties the player cache: the cached players still hold
  // the favourites of the previous opening.
  emotionalButtons->SetCharacterAnimator(emotionalButtons->CharacterAnimator);
  // The tabs have to exist before the first list is shown, since ShowItemByType marks the tab of
  // its kind.
  emotionMenus->InitEmotionMenus([this](EmotionMenuType kind) { ShowItemByType(kind); });
  ShowStartEmotion();
  if (closeButton != nullptr) {
    closeButton->onClick.RemoveAllListeners();
    closeButton->SetInteractable(true);
  }
  // Inside another screen the panel is no node of its own: no main-game message, no open sound.
  if (onCloseEmotionPanel) {
    SetupCloseButton();
  } else {
    NavigationNode::WhenOpen();
  }
}

void EmotionalPanel::ShowItemByType(EmotionMenuType kind) {
  // The order sets the row: old buttons leave first, then the floor sit takes the first place of
  // the Action tab, and the owned emotes follow it.
  emotionalButtons->ClearEmotionButtons();
  emotionalButtons->TryIncludeSpecialAction(kind);
  std::shared_ptr<Lumaville::ActionEmotion::EmoteItemList> list;
  if (emotionItemData && emotionItemData->TryGetDatas(kind, list)) {
    emotionalButtons->InitEmotionButtons(*list, kind, favoriteEmotion);
    if (auto* toggle = emotionMenus->GetMenuToggle(kind); toggle != nullptr && toggle->toggle) {
      // The list can be shown without a tap on its tab, so the tab is marked here. A notifying
      // change would run OnClickToggle and fill the row a second time.
      toggle->toggle->SetIsOnWithoutNotify(true);
    }
  }
  // A tab without emotes (the favourites before any was used) says so.
  if (lv::engine::ui::Text* words = emptyText.Get())
    words->gameObject()->SetActive(emotionalButtons->Buttons().empty());
}

lv::engine::Task<void> EmotionalPanel::LockMenuEmote(lv::engine::Ref<EmotionalPanel> self, EmotionMenuType start,
                                                     std::vector<EmotionMenuType> kinds) {
  // The panel can be destroyed during a wait, so the pointer is fetched again from self after each
  // one. The kinds come by value because the caller's list may be gone by then.
  co_await lv::engine::NextFrame();
  EmotionalPanel* panel = self.Get();
  if (panel == nullptr) co_return;
  panel->StartEmotionMenu = start;
  for (EmotionMenuType kind : kinds) {
    // Locking stops taps on the tab itself; the next call keeps the same emotes from being reached
    // through the favourites.
    panel->emotionMenus->LockButton(kind);
    panel->SortFavoriteEmote(kind);
  }
  co_await lv::engine::NextFrame();
  panel = self.Get();
  if (panel == nullptr) co_return;
  // Fills the row again from the new start tab, now with the hidden favourites left out.
  panel->ShowStartEmotion();
}

void EmotionalPanel::SortFavoriteEmote(EmotionMenuType kind) {
  // Action passes "eca", with which the floor sit's id also begins; every other kind passes "ece".
  if (emotionItemData) emotionItemData->HideEmoteTypeInfavorite(kind == EmotionMenuType::Action ? "eca" : "ece");
}

void EmotionalPanel::UnlockAllLockedToggle() { emotionMenus->UnlockAllButton(); }

void EmotionalPanel::SetCharacterAnimator(lv::engine::Ref<Lumaville::AvatarFigure> animator) {
  emotionalButtons->SetCharacterAnimator(std::move(animator));
}

void EmotionalPanel::OnClose() {
  UnlockAllLockedToggle();
  emotionalButtons->ClearEmotionButtons();
  if (onCloseEmotionPanel) {
    // The callback is copied because it may clear or replace the member, or end the panel, while
    // it runs. For the same reason nothing of the panel is touched after the call.
    std::function<void()> close = onCloseEmotionPanel;
    close();
    return;
  }
  NavigationNode::OnClose();
}

void EmotionalPanel::WhenClose() {
  // The same cleanup as in OnClose, for closings that do not come through it. Running both does no
  // harm: the second finds an empty list.
  UnlockAllLockedToggle();
  emotionalButtons->ClearEmotionButtons();
  NavigationNode::WhenClose();
}

lv::engine::GameObject* EmotionalPanel::BuildTemplate() {
  using Lumaville::ActionEmotion::EmoteButtonSize;
  using Lumaville::ActionEmotion::SheetBottomMargin;
  using Lumaville::ActionEmotion::SideColumnWidth;
  using lv::engine::GameObject;
  GameObject* root = GameObject::Create(std::string(Lumaville::NodeName(Lumaville::Node::Emotional)));
  auto* rect = root->AddComponent<lv::engine::RectTransform>();
  rect->SetAnchorMin({0, 0});
  // The panel takes the lower 35 percent of its parent: 378 units of a height of 1080.
  rect->SetAnchorMax({1, 0.35f});
  auto* panel = root->AddComponent<EmotionalPanel>();
  panel->popup = rect;
  // The root's own rect is the one narrowed for the chat, so sheet, tabs and emotes shrink
  // together.
  panel->emotionMenus->panelRect = rect;
  lv::engine::Transform* at = root->transform();
  namespace setting_page = Lumaville::setting_page;
  // The sheet along the screen's bottom, left of the HUD's column of side buttons, which stays in
  // reach beside it: the tabs in a row along its top, the close cross in its upper right corner,
  // the emotes in one scrolled row below.
  GameObject* sheetObject = GameObject::Create("Sheet", at);
  auto* sheetRect = sheetObject->AddComponent<lv::engine::RectTransform>();
  sheetRect->SetAnchorMin({0, 0});
  sheetRect->SetAnchorMax({1, 1});
  sheetRect->SetOffsetMin({0, SheetBottomMargin});
  sheetRect->SetOffsetMax({-SideColumnWidth, 0});
  auto* sheet = sheetObject->AddComponent<lv::engine::ui::Image>();
  // Opaque: the HUD's buttons along the bottom stand under it.
  sheet->SetColor({0.97f, 0.95f, 0.91f, 1});
  panel->closeButton = setting_page::MakeButton("Close", at);
  setting_page::Place(panel->closeButton->GetComponent<lv::engine::RectTransform>(), {1, 1},
                      {-SideColumnWidth - 20, -16}, {80, 80});

  GameObject* tabs = GameObject::Create("Tabs", at);
  setting_page::Place(tabs->AddComponent<lv::engine::RectTransform>(), {0, 1}, {24, -16}, {900, 80});
  auto* row = tabs->AddComponent<lv::engine::ui::HorizontalLayoutGroup>();
  row->SetSpacing(12);
  // The group only places the tabs and leaves them the size CreateToggle gives them. Five tabs
  // need 5 * 96 + 4 * 12 = 528 of the row's 900 units.
  row->SetChildForceExpandWidth(false);
  row->SetChildForceExpandHeight(false);
  row->SetChildControlWidth(false);
  row->SetChildControlHeight(false);
  panel->emotionMenus->container = tabs->transform();
  panel->emotionMenus->toggleGroup = tabs->AddComponent<lv::engine::ui::ToggleGroup>();

  GameObject* emotes = GameObject::Create("Emotes", at);
  auto* view = emotes->AddComponent<lv::engine::RectTransform>();
  // Below the tabs, across the sheet less its margins.
  view->SetAnchorMin({0, 0});
  view->SetAnchorMax({1, 1});
  view->SetPivot({0.5f, 0.5f});
  view->SetOffsetMin({24, SheetBottomMargin + 8});
  // The right edge keeps 24 + 170 = 194 units from the panel's, which is the sheet's edge less the
  // margin; the top leaves 112 units for the tabs.
  view->SetOffsetMax({-24 - SideColumnWidth, -112});
  auto* scroll = emotes->AddComponent<lv::engine::ui::ScrollRect>();
  GameObject* content = GameObject::Create("Content", emotes->transform());
  auto* contentRect = content->AddComponent<lv::engine::RectTransform>();
  // The height of 150 + 58 = 208 has room for the icon and for the name that hangs below it.
  setting_page::Place(contentRect, {0, 1}, {0, -8}, {1800, EmoteButtonSize + 58});
  auto* buttons = content->AddComponent<lv::engine::ui::HorizontalLayoutGroup>();
  buttons->SetSpacing(24);
  buttons->SetChildForceExpandWidth(false);
  buttons->SetChildForceExpandHeight(false);
  buttons->SetChildControlWidth(false);
  buttons->SetChildControlHeight(false);
  buttons->SetChildAlignment(lv::engine::ui::TextAnchor::UpperLeft);
  scroll->SetContent(contentRect);
  scroll->SetViewport(view);
  scroll->SetHorizontal(true);
  scroll->SetVertical(false);
  panel->emotionalButtons->scrollRect = scroll;
  panel->emptyText = setting_page::MakeKeyText("Empty", "emote_empty", emotes->transform(), 30);
  panel->emptyText->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  panel->emptyText->SetColor({0.2f, 0.2f, 0.25f, 1});
  setting_page::Place(panel->emptyText->rectTransform(), {0.5f, 0.5f}, {0, 10}, {900, 60});
  // Hidden until ShowItemByType finds the row empty.
  panel->emptyText->gameObject()->SetActive(false);

  // The pooled button: an icon that is the button, the emote's name under it.
  GameObject* button = GameObject::Create("EmoButton", at);
  button->AddComponent<lv::engine::RectTransform>()->SetSizeDelta({EmoteButtonSize, EmoteButtonSize});
  // The image must sit on the button's own object and the text on a child, because ShowLook looks
  // for them there.
  button->AddComponent<lv::engine::ui::Image>();
  button->AddComponent<lv::engine::ui::Button>();
  panel->emotionalButtons->buttonTemplate = button->AddComponent<Lumaville::EmotionalButton>();
  GameObject* label = GameObject::Create("Text", button->transform());
  // Placed below the icon's lower edge and 20 units wider than it, so that longer names have more
  // room.
  setting_page::Place(label->AddComponent<lv::engine::RectTransform>(), {0.5f, 0}, {0, -54},
                      {EmoteButtonSize + 20, 50});
  auto* name = label->AddComponent<lv::engine::ui::Text>();
  name->SetFontSize(20);
  name->SetColor({0.12f, 0.14f, 0.2f, 1});
  name->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  name->SetRaycastTarget(false);
  // The template itself never shows; CreateEmotionalButton switches on the buttons it takes from
  // the pool.
  button->SetActive(false);
  return root;
}

void EmotionalPanel::RegisterTemplate() {
  // Registers the function that builds the tree, not a finished object, so this has to run before
  // the panel is asked for by its address.
  lv::engine::PrefabRegistry::Register(Lumaville::PanelAddress(Lumaville::Node::Emotional), &EmotionalPanel::BuildTemplate);
}
