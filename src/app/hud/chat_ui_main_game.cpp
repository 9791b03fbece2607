/*
 * Builds the full chat panel and the compact chat and wires them to each other, the camera and the
 * scene navigator. For both classes Build comes before Init, because Init attaches handlers to the
 * widgets that Build creates. A press on a compact page goes through the HUD to
 * ChatUiMainGame::OpenChatPanel with that page's category. Opening and closing also tell the chat
 * camera and the HUD's handlers, and during a minigame the navigator as well.
 */
#include "app/hud/chat_ui_main_game.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/hud/ui_main_game.hpp"
#include "ui/widgets/screen_fit.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "core/main_game_message.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "social/chat/chat_panel.hpp"
#include "social/chat/main_game_chat_manager.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {

using lv::engine::GameObject;
using lv::engine::Ref;

namespace {

// The empty stack is ruled out before the current node is read.
bool EmotionalOnTop() {
  SceneNavigator* navigator = SceneNavigator::GetExitInstance();
  return navigator != nullptr && !navigator->IsStackEmpty() && navigator->GetCurrentNode().node == Node::Emotional;
}

}  // namespace

// ---- the chat host

ChatUiMainGame::ChatUiMainGame() = default;
ChatUiMainGame::~ChatUiMainGame() = default;

// May be called again: the handlers and the camera controller are replaced, while the button
// listeners are added once. A second listener on an emotion button would run the toggle twice for
// one press, opening the picker and closing it again.
void ChatUiMainGame::Init(std::function<void()> onOpen, std::function<void()> onClose) {
  // The flag is static and outlives any one HUD, so a request left from an earlier one is dropped
  // here.
  CloseCurrentNodeOnCloseChat = false;
  onOpenChatUi = std::move(onOpen);
  onCloseChatUi = std::move(onClose);
  _chatCameraController = std::make_unique<ChatCameraController>();
  if (initialized_) return;
  initialized_ = true;
  if (auto* close = closeChatWindowButton.Get()) close->onClick.AddListener([this] { CloseChatPanel(); });
  // Build makes only the panel's emotion button. The compact one may be unset, hence the null
  // test.
  for (lv::engine::ui::Button* emotion : {smallChatEmotionButton.Get(), chatPanelEmotionButton.Get()}) {
    if (emotion != nullptr) emotion->onClick.AddListener([this] { OpenEmotionPanel(); });
  }
}

void ChatUiMainGame::OpenChatPanel(ChatRoomCategory category, std::string channelId) {
  ChatPanel* panel = chatPanel.Get();
  if (panel == nullptr) return;
  panel->OpenChatPanel(category, channelId);
  // The controller exists only after Init, so a panel opened earlier leaves the camera alone.
  if (_chatCameraController) _chatCameraController->SetOnOpenChatPanel();
  if (onOpenChatUi) onOpenChatUi();
  if (MainGameMessageState::CurrentMessage() == MainGameMessage::Minigame) {
    if (SceneNavigator* navigator = SceneNavigator::GetExitInstance()) navigator->SetMinigameNodeForChat(true);
  }
}

void ChatUiMainGame::CloseChatPanel() {
  ChatPanel* panel = chatPanel.Get();
  // A panel that is not showing ends the call here, so the camera and the close handler are not
  // told of a close that did not happen.
  if (panel == nullptr || !panel->IsShowPopup()) return;
  if (_chatCameraController) _chatCameraController->SetOnCloseChatPanel();
  if (onCloseChatUi) onCloseChatUi();
  panel->HideChatPanel();
  if (CloseCurrentNodeOnCloseChat) {
    // Cleared before the node is closed, so if closing it leads back here, a second node is not
    // closed.
    CloseCurrentNodeOnCloseChat = false;
    SceneNavigator::CloseCurrentNode();
  }
  if (MainGameMessageState::CurrentMessage() == MainGameMessage::Minigame) {
    if (SceneNavigator* navigator = SceneNavigator::GetExitInstance()) navigator->SetMinigameNodeForChat(false);
  }
}

void ChatUiMainGame::TryCloseChat() {
  if (IsOpeningChat()) CloseChatPanel();
}

bool ChatUiMainGame::IsOpeningChat() const {
  const ChatPanel* panel = chatPanel.Get();
  return panel != nullptr && panel->IsShowPopup();
}

void ChatUiMainGame::LeavePrivateChat(const std::string& channelId) {
  if (ChatPanel* panel = chatPanel.Get()) panel->LeavePrivateChat(channelId);
}

void ChatUiMainGame::SetChatSortOrder(int order) {
  if (auto* canvas = chatCanvas.Get()) canvas->SetSortingOrder(order);
}

void ChatUiMainGame::OpenEmotionPanel() {
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr) return;
  if (EmotionalOnTop()) {
    SceneNavigator::CloseCurrentNode();
    return;
  }
  navigator->GoTo(Node::Emotional);
}

void ChatUiMainGame::Build(lv::engine::Transform* parent) {
  GameObject* root = setting_page::MakePage("ChatUiMainGame", parent);
  chatCanvas = root->AddComponent<lv::engine::ui::Canvas>();
  setting_page::FitToScreen(root);
  chatPanel = ChatPanel::Build(root->transform());
  lv::engine::Transform* popup = chatPanel->popupPanel->transform();
  closeChatWindowButton = setting_page::MakeButton("CloseChatWindow", popup);
  chatPanelEmotionButton = setting_page::MakeButton("Emotion", popup);
}

// ---- the compact chat

namespace {
// The compact chat's place: its margin from the HUD's lower left corner and its side.
constexpr float kSmallChatMargin = 24;
// Above the character's control pad, which holds the lower left corner.
constexpr float kSmallChatBottom = 300;
constexpr float kSmallChatWidth = 520;
constexpr float kSmallChatHeight = 170;
// The page indicator's strip under the pages, and the open button at each page's right.
constexpr float kSlideBarHeight = 28;
constexpr float kOpenSide = 80;

// A page of the compact chat at its place `index` pages across: its latest lines from the bottom
// up at the left, the button that opens the chat panel at the right.
void LayOutSmallChatPage(SmallChatPanel& page, std::size_t index, lv::engine::Vector2 size) {
  // Pages sit one width apart: with a width of 520, index 2 starts at x = 1040.
  setting_page::Place(page.GetComponent<lv::engine::RectTransform>(), {0, 1}, {size.x * static_cast<float>(index), 0},
                      size);
  if (lv::engine::ui::Button* open = page.openChatBoxButton.Get()) {
    setting_page::Place(open->GetComponent<lv::engine::RectTransform>(), {1, 0.5f}, {-8, 0}, {kOpenSide, kOpenSide});
  }
  if (GameObject* lines = page.smallChatBoxContainer.Get()) {
    // On a page of 520 by 142 the lines get 520 - 80 - 32 = 408 by 142 - 12 = 130, which leaves
    // room for the open button and the margins.
    setting_page::Place(lines->GetComponent<lv::engine::RectTransform>(), {0, 0.5f}, {8, 0},
                        {size.x - kOpenSide - 32, size.y - 12});
    // Lines fill the column's width but are not stretched in height, so a few of them gather at
    // the bottom.
    auto* column = lines->AddComponent<lv::engine::ui::VerticalLayoutGroup>();
    column->SetChildAlignment(lv::engine::ui::TextAnchor::LowerLeft);
    column->SetSpacing(2);
    column->SetChildControlWidth(true);
    column->SetChildControlHeight(true);
    column->SetChildForceExpandWidth(true);
    column->SetChildForceExpandHeight(false);
  }
  if (GameObject* line = page.smallChatBoxPrefab.Get()) {
    if (auto* text = line->GetComponent<lv::engine::ui::Text>()) {
      text->SetFontSize(22);
      text->SetAlignment(lv::engine::ui::TextAnchor::MiddleLeft);
    }
  }
}
}  // namespace

// Pages that no longer exist are left out, so a position in this result can differ from the index
// in smallChatPanelList.
std::vector<SmallChatPanel*> UiMainGameSmallChat::SmallChatPanelList() const {
  std::vector<SmallChatPanel*> pages;
  for (const Ref<SmallChatPanel>& page : smallChatPanelList) {
    if (page) pages.push_back(page.Get());
  }
  return pages;
}

int UiMainGameSmallChat::CurrentPage() const {
  const lv::engine::ui::ScrollRect* scroll = smallChatScrollRect.Get();
  const int pages = static_cast<int>(smallChatPanelList.size());
  // With one page or none there is nothing to scroll between, and the scale pages - 1 below would
  // be zero or negative.
  if (scroll == nullptr || pages <= 1) return 0;
  const float position = std::clamp(scroll->horizontalNormalizedPosition(), 0.0f, 1.0f);
  // Rounds to the nearest page. With four pages, position 0.4 gives 1.2 and page 1, while 0.5
  // gives 1.5 and page 2. The clamp keeps a scroll dragged past its ends within 0 to 3.
  return static_cast<int>(std::lround(position * static_cast<float>(pages - 1)));
}

// Call after Build, or the page list handed over is empty. The pages are set before the module
// learns of the manager, so lines it routes find them in place. The module receives the address of
// a member, so this object must stay where it is while the module uses it.
void UiMainGameSmallChat::ConnectChatModule() {
  smallChatManager.SetActionSmallChat(SmallChatPanelList());
  if (MainGameChatManager* module = MainGameChatManager::Current()) module->SetSmallChat(&smallChatManager);
}

// Meant to run once, after Build: each call adds another scroll listener. The listener holds a
// bare this, so this object must outlive the scroll's use of it.
void UiMainGameSmallChat::Init(UiMainGame* hud) {
  if (auto* scroll = smallChatScrollRect.Get()) {
    scroll->onValueChanged.AddListener([this](lv::engine::Vector2) { smallChatSlideBar.SetActiveSlideBar(CurrentPage()); });
  }
  // The indicator shows the page in view before any scroll.
  smallChatSlideBar.SetActiveSlideBar(CurrentPage());
  // The HUD is held through a Ref and tested at the press, so a page that outlasts the HUD does
  // nothing. chatUiMainGame is also looked up then, so it may be set after this call.
  Ref<UiMainGame> owner(hud);
  for (const Ref<SmallChatPanel>& page : smallChatPanelList) {
    if (!page) continue;
    const ChatRoomCategory category = page->SmallChatCategory();
    page->Init([owner, category] {
      if (owner && owner->chatUiMainGame) owner->chatUiMainGame->OpenChatPanel(category, "");
    });
  }
}

void UiMainGameSmallChat::Build(lv::engine::Transform* parent) {
  GameObject* root = setting_page::MakePage("SmallChat", parent);
  // In the lower left corner of the HUD, clear of the world's middle where the character stands.
  auto* place = root->GetComponent<lv::engine::RectTransform>();
  // Both anchors share one point, so the size delta is the actual size: 520 by 170, starting 24
  // across and 300 up.
  place->SetAnchorMin({0, 0});
  place->SetAnchorMax({0, 0});
  place->SetPivot({0, 0});
  place->SetAnchoredPosition({kSmallChatMargin, kSmallChatBottom});
  place->SetSizeDelta({kSmallChatWidth, kSmallChatHeight});
  // One page a chat category, side by side in a view one page wide that scrolls across; the dots
  // of the page indicator in a row under it.
  constexpr float kPageHeight = kSmallChatHeight - kSlideBarHeight;
  GameObject* view = setting_page::MakePage("Pages", root->transform());
  // The page height is 170 - 28 = 142, and the indicator's strip takes the remaining 28 at the
  // bottom.
  setting_page::Place(view->GetComponent<lv::engine::RectTransform>(), {0, 1}, {0, 0}, {kSmallChatWidth, kPageHeight});
  GameObject* content = setting_page::MakePage("Content", view->transform());
  auto* scroll = view->AddComponent<lv::engine::ui::ScrollRect>();
  scroll->SetContent(content->GetComponent<lv::engine::RectTransform>());
  scroll->SetViewport(view->GetComponent<lv::engine::RectTransform>());
  scroll->SetHorizontal(true);
  scroll->SetVertical(false);
  smallChatScrollRect = scroll;
  GameObject* bar = setting_page::MakePage("SlideBar", root->transform());
  setting_page::Place(bar->GetComponent<lv::engine::RectTransform>(), {0, 0}, {0, 0},
                      {kSmallChatWidth, kSlideBarHeight});
  // The order here is the order on screen and the meaning of a page index, so CurrentPage() == 2
  // is the zone page.
  const std::pair<const char*, ChatRoomCategory> pages[] = {{"All", ChatRoomCategory::all},
                                                            {"World", ChatRoomCategory::world},
                                                            {"Zone", ChatRoomCategory::zone},
                                                            {"Club", ChatRoomCategory::club}};
  for (const auto& [name, category] : pages) {
    SmallChatPanel* page = SmallChatPanel::Build(name, category, content->transform());
    // The list's size is read before the page is added, so it equals this page's index.
    LayOutSmallChatPage(*page, smallChatPanelList.size(), {kSmallChatWidth, kPageHeight});
    smallChatPanelList.emplace_back(page);
    GameObject* dot = setting_page::MakePage(std::string(name) + "Dot", bar->transform());
    setting_page::Place(dot->GetComponent<lv::engine::RectTransform>(), {0.5f, 0.5f}, {0, 0}, {16, 16});
    auto* image = dot->AddComponent<lv::engine::ui::Image>();
    // Dots start out inactive. Init lights the one for the page in view.
    image->SetColor({1, 1, 1, ChatSlideBar::InActiveAlpha});
    // Each pass adds one page and one dot, which keeps a page's index valid for its dot.
    smallChatSlideBar.slideBar.emplace_back(image);
  }
  // Sized after the loop, when the page count is known: 4 x 520 = 2080 wide. The view shows 520 of
  // it, which leaves 1560 to scroll, or a third of the range per page.
  setting_page::Place(content->GetComponent<lv::engine::RectTransform>(), {0, 1}, {0, 0},
                      {kSmallChatWidth * static_cast<float>(smallChatPanelList.size()), kPageHeight});
  std::vector<lv::engine::RectTransform*> dots;
  for (lv::engine::Transform* dot : bar->transform()->children()) {
    if (auto* rect = dynamic_cast<lv::engine::RectTransform*>(dot)) dots.push_back(rect);
  }
  const float dotsWidth = setting_page::Row(dots, {12, 0});
  for (lv::engine::RectTransform* dot : dots) {
    // Centres the row under the pages by moving each dot by half the free width. A row 100 wide
    // moves by (520 - 100) / 2 = 210.
    dot->SetAnchoredPosition(
        {dot->anchoredPosition().x + (kSmallChatWidth - dotsWidth) / 2, dot->anchoredPosition().y});
  }
}

}  // namespace Lumaville
