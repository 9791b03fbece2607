/*
 * Shows incoming records as short pooled lines in the HUD. AddContentToChatBox brings a record to
 * the main thread, where CreateChatBoxItem takes a line from the pool, has SmallChatBox format and
 * colour it, and returns the oldest line once more than three are queued. Build must have set the
 * template and container, and ChatTown must supply a pool, or records are dropped silently.
 * ChatSlideBar separately tracks which page is selected by changing image alpha.
 */
#include "social/chat/compact_chat.hpp"

#include <utility>

#include "social/chat/chat_town.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "core/pooling.hpp"
#include "engine/game_object.hpp"
#include "social/chat/chat_record_text.hpp"
#include "engine/tasks/main_thread_dispatcher.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville {

using lv::engine::Color;
using lv::engine::Ref;

// ---- a line

lv::engine::ui::Text* SmallChatBox::Text() const { return GetComponent<lv::engine::ui::Text>(); }

// Takes the record by reference because event records get their rich-text flag here, which
// SetSmallChatBoxContent reads afterwards. A plain line reads "label | Ann : hi"; for a sticker,
// Message is an item id and is replaced by the item's name.
std::string SmallChatBox::LineText(MessageContent& content) {
  const std::string label = GetRoomCategoryNameByChatRoomCategory(content.Category, content.Code);
  if (MessageContentExtension::IsMessage(content.Code)) {
    std::string message = content.Message;
    if (content.IsSticker) {
      message = LocalizationSystem::GetText("chat_sent_sticker") + " " + LocalizationSystem::GetItemName(content.Message);
    }
    return label + " | " + content.SenderName + " : " + message;
  }
  content.IsRichText = true;
  return label + " | " + MessageContentExtension::GetTextFromMessageCode(content);
}

void SmallChatBox::SetSmallChatBoxContent(MessageContent content) {
  // Must come before SetRichText below, since formatting can change IsRichText.
  const std::string line = LineText(content);
  const bool isMessage = MessageContentExtension::IsMessage(content.Code);
  // Event lines have no sender styling: they pass a clear effect colour and no game-master colour.
  const Color effect = isMessage ? content.BoxColor() : Color::clear();
  if (lv::engine::ui::Text* text = Text()) text->SetRichText(content.IsRichText);
  SetChatText(line, content.Category, isMessage && content.IsUseGameMasterColor(), content.IsCustomerService, effect);
}

void SmallChatBox::SetChatText(const std::string& textMessage, ChatRoomCategory roomCategory, bool isGameMaster,
                               bool isCustomerService, Color effectTextColor) {
  lv::engine::ui::Text* text = Text();
  if (text == nullptr) return;
  text->SetText(textMessage);
  text->SetColor(GetSmallChatTextColorByChatRoomCategory(roomCategory, isGameMaster, isCustomerService, effectTextColor));
}

// ---- a page

void SmallChatPanel::Init(std::function<void()> onClickSmallChatBox) {
  if (auto* open = openChatBoxButton.Get()) {
    // Listeners add up, so a second Init would run both actions on one tap. An empty action is
    // ignored.
    open->onClick.AddListener([action = std::move(onClickSmallChatBox)] {
      if (action) action();
    });
  }
}

void SmallChatPanel::AddContentToChatBox(MessageContent content) {
  Ref<SmallChatPanel> self(this);
  // The Ref drops the record if the page is destroyed before the queued call runs. The lambda is
  // mutable so that the record can be moved out of it.
  lv::engine::MainThreadDispatcher::RunOrEnqueue([self, record = std::move(content)]() mutable {
    if (self) self->CreateChatBoxItem(std::move(record));
  });
}

// Taking and returning a line must use the same name, or lines would go back to a different pool
// than they came from.
std::string SmallChatPanel::PoolName() const {
  const lv::engine::GameObject* prefab = smallChatBoxPrefab.Get();
  return prefab == nullptr ? std::string() : prefab->name();
}

void SmallChatPanel::CreateChatBoxItem(MessageContent content) {
  lv::engine::GameObject* prefab = smallChatBoxPrefab.Get();
  lv::engine::GameObject* container = smallChatBoxContainer.Get();
  Pooling* pooling = ChatTown::Pools();
  if (prefab == nullptr || container == nullptr || pooling == nullptr) return;
  lv::engine::GameObject* line = pooling->GetObjectUi(PoolName(), prefab, container->transform());
  auto* box = line == nullptr ? nullptr : line->GetComponent<SmallChatBox>();
  if (box == nullptr) return;
  // The template is kept inactive, so a line has to be switched on before it can show.
  line->SetActive(true);
  // A reused line may keep its former place among its siblings; moving it last puts the newest
  // line at the end.
  line->transform()->SetAsLastSibling();
  box->SetSmallChatBoxContent(std::move(content));
  chatBoxesQueue.emplace_back(box);
  // With three lines on show the fourth makes the size 4, and the front one, the oldest, goes back
  // to the pool.
  if (chatBoxesQueue.size() <= ChatLineLimit) return;
  Ref<SmallChatBox> oldest = chatBoxesQueue.front();
  chatBoxesQueue.pop_front();
  // The line may have been destroyed with its scene; then its queue entry is just dropped.
  if (oldest) pooling->ReturnObject(PoolName(), oldest->gameObject());
}

// Destroyed lines are skipped, so the result can be shorter than the queue.
std::vector<SmallChatBox*> SmallChatPanel::Lines() const {
  std::vector<SmallChatBox*> lines;
  for (const Ref<SmallChatBox>& line : chatBoxesQueue) {
    if (line) lines.push_back(line.Get());
  }
  return lines;
}

SmallChatPanel* SmallChatPanel::Build(const std::string& name, ChatRoomCategory category,
                                      lv::engine::Transform* parent) {
  lv::engine::GameObject* root = setting_page::MakePage(name, parent);
  auto* page = root->AddComponent<SmallChatPanel>();
  page->chatCategory = category;
  page->openChatBoxButton = setting_page::MakeButton("OpenChat", root->transform());
  page->smallChatBoxContainer = setting_page::MakePage("Lines", root->transform());
  // The line template waits, inactive, under the page.
  lv::engine::ui::Text* text = setting_page::MakeText("SmallChatBox_" + name, root->transform());
  // The component sits on the text's own object because SmallChatBox::Text looks there only.
  text->gameObject()->AddComponent<SmallChatBox>();
  text->gameObject()->SetActive(false);
  page->smallChatBoxPrefab = text->gameObject();
  return page;
}

// ---- the page indicator

void ChatSlideBar::SetActiveSlideBar(int index) {
  // An index outside the bar or an empty image is ignored, and only alpha changes, so each image
  // keeps its tint.
  auto setAlpha = [this](int at, float alpha) {
    if (at < 0 || static_cast<std::size_t>(at) >= slideBar.size()) return;
    lv::engine::ui::Image* image = slideBar[static_cast<std::size_t>(at)].Get();
    if (image == nullptr) return;
    Color color = image->color();
    color.a = alpha;
    image->SetColor(color);
  };
  // Dimming comes before brightening so that selecting the same page again ends at 0.7, not 0.4.
  // At the start the index is -1 and image 0 is dimmed; images never selected keep their alpha.
  setAlpha(currentSelectedImage < 0 ? 0 : currentSelectedImage, InActiveAlpha);
  currentSelectedImage = index;
  setAlpha(index, ActiveAlpha);
}

}  // namespace Lumaville
