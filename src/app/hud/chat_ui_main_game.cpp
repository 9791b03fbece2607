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
#include "engine/ui/scroll_rect.hpp"
#include "social/chat/chat_panel.hpp"
#include "social/chat/main_game_chat_manager.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {

using lv::engine::GameObject;
using lv::engine::Ref;

namespace {

bool EmotionalOnTop() {
  SceneNavigator* navigator = SceneNavigator::GetExitInstance();
  return navigator != nullptr && !navigator->IsStackEmpty() && navigator->GetCurrentNode().node == Node::Emotional;
}

}  // namespace

// ---- the chat host

ChatUiMainGame::ChatUiMainGame() = default;
ChatUiMainGame::~ChatUiMainGame() = default;

void ChatUiMainGame::Init(std::function<void()> onOpen, std::function<void()> onClose) {
  CloseCurrentNodeOnCloseChat = false;
  onOpenChatUi = std::move(onOpen);
  onCloseChatUi = std::move(onClose);
  _chatCameraController = std::make_unique<ChatCameraController>();
  if (initialized_) return;
  initialized_ = true;
  if (auto* close = closeChatWindowButton.Get()) close->onClick.AddListener([this] { CloseChatPanel(); });
  for (lv::engine::ui::Button* emotion : {smallChatEmotionButton.Get(), chatPanelEmotionButton.Get()}) {
    if (emotion != nullptr) emotion->onClick.AddListener([this] { OpenEmotionPanel(); });
  }
}

void ChatUiMainGame::OpenChatPanel(ChatRoomCategory category, std::string channelId) {
  ChatPanel* panel = chatPanel.Get();
  if (panel == nullptr) return;
  panel->OpenChatPanel(category, channelId);
  if (_chatCameraController) _chatCameraController->SetOnOpenChatPanel();
  if (onOpenChatUi) onOpenChatUi();
  if (MainGameMessageState::CurrentMessage() == MainGameMessage::Minigame) {
    if (SceneNavigator* navigator = SceneNavigator::GetExitInstance()) navigator->SetMinigameNodeForChat(true);
  }
}

void ChatUiMainGame::CloseChatPanel() {
  ChatPanel* panel = chatPanel.Get();
  if (panel == nullptr || !panel->IsShowPopup()) return;
  if (_chatCameraController) _chatCameraController->SetOnCloseChatPanel();
  if (onCloseChatUi) onCloseChatUi();
  panel->HideChatPanel();
  if (CloseCurrentNodeOnCloseChat) {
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
constexpr float kSmallChatMargin = 30;
constexpr float kSmallChatSide = 110;
}  // namespace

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
  if (scroll == nullptr || pages <= 1) return 0;
  const float position = std::clamp(scroll->horizontalNormalizedPosition(), 0.0f, 1.0f);
  return static_cast<int>(std::lround(position * static_cast<float>(pages - 1)));
}

void UiMainGameSmallChat::ConnectChatModule() {
  smallChatManager.SetActionSmallChat(SmallChatPanelList());
  if (MainGameChatManager* module = MainGameChatManager::Current()) module->SetSmallChat(&smallChatManager);
}

void UiMainGameSmallChat::Init(UiMainGame* hud) {
  if (auto* scroll = smallChatScrollRect.Get()) {
    scroll->onValueChanged.AddListener([this](lv::engine::Vector2) { smallChatSlideBar.SetActiveSlideBar(CurrentPage()); });
  }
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
  place->SetAnchorMin({0, 0});
  place->SetAnchorMax({0, 0});
  place->SetPivot({0, 0});
  place->SetAnchoredPosition({kSmallChatMargin, kSmallChatMargin});
  place->SetSizeDelta({kSmallChatSide, kSmallChatSide});
  GameObject* view = setting_page::MakePage("Pages", root->transform());
  GameObject* content = setting_page::MakePage("Content", view->transform());
  auto* scroll = view->AddComponent<lv::engine::ui::ScrollRect>();
  scroll->SetContent(content->GetComponent<lv::engine::RectTransform>());
  scroll->SetViewport(view->GetComponent<lv::engine::RectTransform>());
  smallChatScrollRect = scroll;
  GameObject* bar = setting_page::MakePage("SlideBar", root->transform());
  const std::pair<const char*, ChatRoomCategory> pages[] = {{"All", ChatRoomCategory::all},
                                                            {"World", ChatRoomCategory::world},
                                                            {"Zone", ChatRoomCategory::zone},
                                                            {"Club", ChatRoomCategory::club}};
  for (const auto& [name, category] : pages) {
    smallChatPanelList.emplace_back(SmallChatPanel::Build(name, category, content->transform()));
    GameObject* dot = setting_page::MakePage(std::string(name) + "Dot", bar->transform());
    auto* image = dot->AddComponent<lv::engine::ui::Image>();
    image->SetColor({1, 1, 1, ChatSlideBar::InActiveAlpha});
    smallChatSlideBar.slideBar.emplace_back(image);
  }
}

}  // namespace Lumaville
