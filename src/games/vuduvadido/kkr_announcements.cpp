/*
 * Shows short lines in a pooled log, sends quick chat and drives an alert popup.
 * AnnouncementManager composes the text; AnnounceMessagePanel takes a line from the pool, and the
 * line counts down its own life and returns itself, telling the panel through onDisabled so that
 * the list and the pinned line stay right. Quick chat runs from the open button to the window,
 * from a box's click to Send, and then to the local game and its peers. Panel Initialize must come
 * before the first line, since it sets the pool's name and fills the pool.
 */
#include "games/vuduvadido/kkr_announcements.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include "base/json/json.hpp"
#include "data/records/vuduvadido/kkr_game_op_code.hpp"
#include "data/records/vuduvadido/vuduvadido_messages.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "core/pooling.hpp"
#include "games/vuduvadido/kkr_game_manager.hpp"
#include "games/vuduvadido/vuduvadido_town.hpp"
#include "localization/localization_system.hpp"
#include "social/chat/profanity_checker.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {

using lv::engine::GameObject;
namespace ui = lv::engine::ui;

namespace {

// Does nothing for a null object or one already in the wanted state, so callers need not check
// either.
void KKRAnnounceActive(GameObject* object, bool value) {
  if (object != nullptr && object->activeSelf() != value) object->SetActive(value);
}

}  // namespace

// ---- AnnouncementManager

std::string AnnouncementManager::GetItemIconFormat(std::string_view name) {
  // SetDisplay looks for exactly this tag at the end of a line and trims the spaces before it, so
  // a change of the format has to be made in both places.
  return "   <sprite name=\"" + std::string(name) + "\">";
}

// For "Ann" and the text "Door open" the plain form gives "Ann : Door open". With useFormat, "{0}
// escaped" gives "Ann escaped". An itemId adds its icon tag at the very end, where SetDisplay
// expects it.
std::string AnnouncementManager::ComposeLine(const std::string& userName, const std::string& messageId, bool useFormat,
                                             const std::string& itemId) {
  std::string text = LocalizationSystem::GetKKRLocalized(messageId);
  std::string line;
  if (!useFormat) {
    // A line of the round itself (the machine solved, the generator fixed) names nobody.
    line = userName.empty() ? text : userName + " : " + text;
  } else {
    // The name in the format's place; a format without one shows the name before it.
    const std::size_t at = text.find("{0}");
    line = at == std::string::npos ? userName + " " + text : text.replace(at, 3, userName);
  }
  if (!itemId.empty()) line += GetItemIconFormat(itemId);
  return line;
}

std::string AnnouncementManager::ComposeQuickChatLine(const std::string& userName, const std::string& messageId) {
  return userName + " : " + LocalizationSystem::GetKKRQuickChat(messageId);
}

// The sender's own line is shown directly, whatever sync says; sync decides whether the peers are
// told too. The message carries the id and not the localized text.
void AnnouncementManager::SendQuickChatMesssage(KKRGameManager& game, const std::string& messageId, bool sync) {
  const std::string name = game.NameOfPlayer(game.LocalId());
  game.ShowQuickChat(name, messageId);
  if (!sync) return;
  AnnoucementMessage message;
  message.userName = name;
  message.messageId = messageId;
  game.SendPeer(static_cast<std::int64_t>(KKRGameOpCode::ClientOnly_WeelChat), lv::json::WriteText(message));
  lv::engine::Debug::Log("Anounce Message : " + name + " : " + messageId);
}

// ---- AnnounceMessageElement

void AnnounceMessageElement::SetDisplay(const std::string& message, const std::string& pool, float seconds) {
  poolName = pool;
  lifeTime = seconds;
  // The censored message is kept whole, icon tag included, because ShownTexts reports it; the tag
  // is cut from the local copy below.
  shownMessage = ProfanityChecker::Censoring(message);
  // The text's inline sprite tag is drawn as the line's icon: the text shows without it.
  std::string text = shownMessage;
  std::string icon;
  static constexpr std::string_view kTag = "<sprite name=\"";
  // The search runs from the back, and the tag counts as an icon when nothing follows it. "Ann :
  // Fixed   <sprite name="Fuse">" shows as "Ann : Fixed" with the icon "Fuse"; a tag in mid-text
  // stays in the text.
  const std::size_t tag = text.rfind(kTag);
  if (tag != std::string::npos) {
    const std::size_t from = tag + kTag.size();
    const std::size_t close = text.find("\">", from);
    if (close != std::string::npos && close + 2 == text.size()) {
      icon = text.substr(from, close - from);
      text.erase(tag);
      while (!text.empty() && text.back() == ' ') text.pop_back();
    }
  }
  if (messageDispaly) messageDispaly->SetText(text);
  if (ui::Image* shown = itemIcon.Get()) {
    // Set even when the icon is empty: a line from the pool may still hold the sprite of its last
    // message.
    shown->SetSprite(icon);
    KKRAnnounceActive(shown->gameObject(), !icon.empty());
  }
}

void AnnounceMessageElement::ReturnToPool() {
  // A line already back in its pool is not returned twice.
  if (!gameObject()->activeSelf()) return;
  sortOption = SortOption::None;
  // The panel has to forget the line before the pool gets it back, or its list would still hold an
  // object that can be handed out for another message.
  if (onDisabled) onDisabled(this);
  Pooling* pooling = VuduvAdidoTown::Pools();
  if (pooling != nullptr && !poolName.empty()) {
    pooling->ReturnObject(poolName, gameObject());
  } else {
    // Without a pool the line is just hidden, which also makes a second call stop at the check
    // above.
    KKRAnnounceActive(gameObject(), false);
  }
}

// Binds the line to the text and icon among its own children. Where one is not found, the
// reference set before stays.
void AnnounceMessageElement::Awake() {
  if (ui::Text* own = GetComponentInChildren<ui::Text>(true)) messageDispaly = own;
  if (lv::engine::Transform* own = transform()->Find("Icon")) itemIcon = own->gameObject()->GetComponent<ui::Image>();
}

void AnnounceMessageElement::Update() {
  // The life given to SetDisplay is counted down by frame time. A line given zero seconds or less
  // goes back at its first update.
  lifeTime -= lv::engine::Time::DeltaTime();
  if (lifeTime <= 0) ReturnToPool();
}

// ---- AnnounceMessagePanel

AnnounceMessageElement* AnnounceMessagePanel::BuildTemplate(lv::engine::Transform* parent) {
  GameObject* object = GameObject::Create("AnnounceMessageElement", parent);
  object->AddComponent<lv::engine::RectTransform>();
  auto* element = object->AddComponent<AnnounceMessageElement>();
  element->messageDispaly = setting_page::MakeText("Message", object->transform());
  // A line of the log: as wide as the log, its text across it.
  if (auto* rect = dynamic_cast<lv::engine::RectTransform*>(object->transform())) rect->SetSizeDelta({760, 40});
  // Anchors at the corners with no extra size stretch the text over the whole line, so it follows
  // the line's width.
  if (auto* text = dynamic_cast<lv::engine::RectTransform*>(element->messageDispaly->transform())) {
    text->SetAnchorMin({0, 0});
    text->SetAnchorMax({1, 1});
    text->SetSizeDelta({0, 0});
  }
  element->messageDispaly->SetFontSize(24);
  element->messageDispaly->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  // Awake finds the icon by this name, so the two must match.
  GameObject* icon = GameObject::Create("Icon", object->transform());
  setting_page::Place(icon->AddComponent<lv::engine::RectTransform>(), {1, 0.5f}, {-8, 0}, {36, 36});
  element->itemIcon = icon->AddComponent<ui::Image>();
  element->itemIcon->SetRaycastTarget(false);
  icon->SetActive(false);
  // The template itself stays hidden; CreateMessageElement switches on the lines taken from the
  // pool.
  object->SetActive(false);
  return element;
}

void AnnounceMessagePanel::Initialize() {
  const AnnounceMessageElement* prefab = messageElementPrefab.Get();
  if (prefab == nullptr) {
    lv::engine::Debug::LogError("AnnounceMessagePanel: no line template, the log shows nothing");
    return;
  }
  // The template's object name is the pool's key, so templates of the same name share one pool.
  // The check below keeps a repeated Initialize from filling it again.
  poolName = prefab->gameObject()->name();
  if (Pooling* pooling = VuduvAdidoTown::Pools(); pooling != nullptr && !pooling->CheckPoolIsLoad(poolName)) {
    pooling->PreLoad(poolName, prefab->gameObject(), kPreload);
  }
}

std::size_t AnnounceMessagePanel::IdleCount() const {
  const Pooling* pooling = Pooling::GetExitInstance();
  return pooling != nullptr ? static_cast<std::size_t>(pooling->IdleCount(poolName)) : 0;
}

// Takes a line from the pool, fills it and puts it last in the container, or first when it is
// pinned. Returns null, with an error logged, when the pool or the template is missing or no line
// is given.
AnnounceMessageElement* AnnounceMessagePanel::CreateMessageElement(const std::string& message, float lifeTime,
                                                                   SortOption sortOption) {
  lv::engine::Transform* parent = container ? container.Get() : transform();
  Pooling* pooling = VuduvAdidoTown::Pools();
  const AnnounceMessageElement* prefab = messageElementPrefab.Get();
  AnnounceMessageElement* element =
      pooling != nullptr && prefab != nullptr ? pooling->GetObjectUi<AnnounceMessageElement>(poolName, prefab, parent) : nullptr;
  if (element == nullptr) {
    lv::engine::Debug::LogError("AnnounceMessagePanel: no line for \"" + message + "\"");
    return nullptr;
  }
  element->transform()->SetAsLastSibling();
  element->gameObject()->SetActive(true);
  element->SetDisplay(message, poolName, lifeTime);
  // The callback holds a Ref and not a bare pointer, so a line that outlives its panel finds none
  // and calls nothing.
  lv::engine::Ref<AnnounceMessagePanel> self(this);
  element->onDisabled = [self](AnnounceMessageElement* gone) {
    if (AnnounceMessagePanel* panel = self.Get()) panel->OnElementDisabled(gone);
  };
  if (sortOption == SortOption::First) {
    // One line is pinned at a time: the former one gives up its sorting before the new one takes
    // its place.
    if (AnnounceMessageElement* pinned = messageElementAtFirst.Get()) pinned->ClearSorting();
    messageElementAtFirst = element;
  }
  element->sortOption = sortOption;
  element->siblingIndex = element->transform()->GetSiblingIndex();
  messageElement_ref = element;
  announceMessageElementList.emplace_back(element);
  // Runs after the new line is in the list, so a line just pinned is moved from the last place to
  // the first as well.
  for (const lv::engine::Ref<AnnounceMessageElement>& shown : announceMessageElementList) {
    if (shown && shown->sortOption == SortOption::First) shown->transform()->SetAsFirstSibling();
  }
  return element;
}

void AnnounceMessagePanel::OnElementDisabled(AnnounceMessageElement* element) {
  // The pin is let go before the line below is raised again; otherwise the leaving line would be
  // the one moved to the front.
  if (messageElementAtFirst.Get() == element) messageElementAtFirst = nullptr;
  std::erase_if(announceMessageElementList,
                [element](const lv::engine::Ref<AnnounceMessageElement>& shown) { return shown.Get() == element; });
  if (AnnounceMessageElement* pinned = messageElementAtFirst.Get()) pinned->transform()->SetAsFirstSibling();
}

void AnnounceMessagePanel::Clearlogs() {
  // Walks a copy, because ReturnToPool calls back into OnElementDisabled, which erases from the
  // list itself.
  const std::vector<lv::engine::Ref<AnnounceMessageElement>> shown = announceMessageElementList;
  for (const lv::engine::Ref<AnnounceMessageElement>& element : shown) {
    if (element) element->ReturnToPool();
  }
  // Drops what the loop left behind: dead references, and lines already inactive, for which
  // ReturnToPool returns early without the callback.
  announceMessageElementList.clear();
}

// The list is in order of creation, so the texts are sorted by sibling index to match the order in
// the container. A line pinned last, at index 0, comes out first. Lines without a text are left
// out.
std::vector<std::string> AnnounceMessagePanel::ShownTexts() const {
  std::vector<std::pair<int, std::string>> shown;
  for (const lv::engine::Ref<AnnounceMessageElement>& element : announceMessageElementList) {
    if (element && element->messageDispaly) {
      shown.emplace_back(element->transform()->GetSiblingIndex(), element->shownMessage);
    }
  }
  std::sort(shown.begin(), shown.end());
  std::vector<std::string> texts;
  for (auto& [index, text] : shown) texts.push_back(std::move(text));
  return texts;
}

// ---- quick chat

void QuickChatElementBox::Initialize() {
  // The box's id must be set by now, as the text is looked up from it. A repeated call reads the
  // text anew and, since the old listeners are removed first, a click is still reported once.
  message = LocalizationSystem::GetKKRQuickChat(id);
  if (messageText) messageText->SetText(message);
  if (ui::Button* button = selectButton.Get()) {
    button->onClick.RemoveAllListeners();
    lv::engine::Ref<QuickChatElementBox> self(this);
    button->onClick.AddListener([self] {
      QuickChatElementBox* box = self.Get();
      if (box != nullptr && box->onSelect) box->onSelect(box->id);
    });
  }
}

void QuickChatPanel::Initialize() {
  lv::engine::Ref<QuickChatPanel> self(this);
  if (ui::Button* button = closeButton.Get()) {
    button->onClick.AddListener([self] {
      if (QuickChatPanel* panel = self.Get()) panel->Active(false);
    });
  }
  if (headerDisplay) headerDisplay->SetText(LocalizationSystem::GetKKRLocalized("Quick_Chat_Header"));
  for (const lv::engine::Ref<QuickChatElementBox>& box : messageElementBox) {
    if (!box) continue;
    // A click travels from the box to Send with the box's message id; the box knows nothing of the
    // game or the window.
    box->onSelect = [self](const std::string& messageId) {
      if (QuickChatPanel* panel = self.Get()) panel->Send(messageId);
    };
    box->Initialize();
  }
}

void QuickChatPanel::Active(bool value) { KKRAnnounceActive(gameObject(), value); }

bool QuickChatPanel::IsOpen() const { return gameObject()->activeSelf(); }

void QuickChatPanel::SetWindowPosition(float x, float y) {
  if (windownTransform) windownTransform->SetAnchoredPosition(lv::engine::Vector2{x, y});
}

void QuickChatPanel::Send(const std::string& messageId) {
  // Sent with sync on, so the peers get the message too. The window closes even when no game is
  // set.
  if (game != nullptr) AnnouncementManager::SendQuickChatMesssage(*game, messageId, true);
  Active(false);
}

void QuickChatActivateButton::Bind() {
  ui::Button* button = openButton.Get();
  if (button == nullptr) return;
  lv::engine::Ref<QuickChatActivateButton> self(this);
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener([self] {
    QuickChatActivateButton* open = self.Get();
    QuickChatPanel* wheel = open != nullptr ? open->panel.Get() : nullptr;
    if (wheel == nullptr) return;
    // The window is moved before it opens, so it doesn't appear at its old place first. The
    // position is read at the click, so later changes of windowX and windowY count.
    wheel->SetWindowPosition(open->windowX, open->windowY);
    wheel->Active(true);
  });
}

// ---- KKRUiAlertPopup

void KKRUiAlertPopup::Init() {
  // The popup starts hidden, whatever state it was built in, until ShowAlertPopup opens it.
  HidePopup();
  if (ui::Button* button = closePopupBtn.Get()) {
    button->onClick.RemoveAllListeners();
    lv::engine::Ref<KKRUiAlertPopup> self(this);
    button->onClick.AddListener([self] {
      if (KKRUiAlertPopup* popup = self.Get()) popup->HidePopup();
    });
  }
}

void KKRUiAlertPopup::ShowAlertPopup(const std::string& text) {
  if (popupText) {
    popupText->SetText(text);
    // An empty text hides the text object, but the popup itself still opens.
    KKRAnnounceActive(popupText->gameObject(), !text.empty());
  }
  KKRAnnounceActive(gameObject(), true);
}

void KKRUiAlertPopup::HidePopup() { KKRAnnounceActive(gameObject(), false); }

bool KKRUiAlertPopup::IsShowing() const { return gameObject()->activeSelf(); }

}  // namespace Lumaville
