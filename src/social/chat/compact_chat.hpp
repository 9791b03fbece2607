#pragma once
// The compact chat of the HUD: SmallChatBox (one line: channel label, sender and message),
// SmallChatPanel (one page that keeps the three newest lines of its category and opens the chat
// panel on that category when tapped) and ChatSlideBar (the page indicator). Lines are pooled by
// the name of their template. Main thread, except SmallChatPanel::AddContentToChatBox.
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/widgets_fwd.hpp"
#include "protocol/shared_enums.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "net/realtime/chat_records.hpp"
#include "social/chat/chat_box.hpp"

namespace Lumaville {

// One compact-chat line. Its text is the Text on its own object, so a pooled copy needs no
// references into the template.
class SmallChatBox : public lv::engine::Cloneable<SmallChatBox, BaseChatBox> {
 public:
  void SetSmallChatBoxContent(MessageContent content);
  void SetChatText(const std::string& textMessage, ChatRoomCategory roomCategory, bool isGameMaster,
                   bool isCustomerService, lv::engine::Color effectTextColor) override;
  lv::engine::ui::Text* Text() const;
  // "label | name : message", the sticker form, or "label | event text".
  static std::string LineText(MessageContent& content);
};

class SmallChatPanel : public lv::engine::Behaviour {
 public:
  static constexpr std::size_t ChatLineLimit = 3;

  ChatRoomCategory chatCategory = ChatRoomCategory::all;
  lv::engine::Ref<lv::engine::ui::Button> openChatBoxButton;
  lv::engine::Ref<lv::engine::GameObject> smallChatBoxPrefab;
  lv::engine::Ref<lv::engine::GameObject> smallChatBoxContainer;

  ChatRoomCategory SmallChatCategory() const { return chatCategory; }
  // Adds a listener to the open button that runs the action.
  void Init(std::function<void()> onClickSmallChatBox);
  // Any thread: the line is made on the main thread (at once when called there).
  void AddContentToChatBox(MessageContent content);
  void PreloadAvatar(const MessageContent& content) { (void)content; }
  // The lines on show, oldest first.
  std::vector<SmallChatBox*> Lines() const;

  // A page with its own line template under `parent`.
  static SmallChatPanel* Build(const std::string& name, ChatRoomCategory category, lv::engine::Transform* parent);

 private:
  void CreateChatBoxItem(MessageContent content);
  std::string PoolName() const;

  std::deque<lv::engine::Ref<SmallChatBox>> chatBoxesQueue;
};

// The compact chat's page indicator: the selected page bright, the one selected before dimmed.
struct ChatSlideBar {
  static constexpr float ActiveAlpha = 0.7f;
  static constexpr float InActiveAlpha = 0.4f;

  std::vector<lv::engine::Ref<lv::engine::ui::Image>> slideBar;
  int currentSelectedImage = -1;

  void SetActiveSlideBar(int index);
};

}  // namespace Lumaville
