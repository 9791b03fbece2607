#pragma once
// The rows that show one chat record: BaseChatBox (the channel labels and the colour rules every
// chat view shares), DynamicChatBox (a row of the chat panel's list: the sender layout of other
// players' lines, the one of the player's own lines, or a plain line for system and log records)
// with its two DynamicChatLayouts (name, avatar icon, popularity badge, channel label, message or
// sticker, chat-effect visual, time and a profile button); RoundCornerAdapter (the rounded-corner
// material's size). Main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/records/avatar_data.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/ui_behaviour.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "net/realtime/chat_records.hpp"
#include "ui/lists/start_infinite_loop.hpp"

namespace lv::engine {
class Material;
}  // namespace lv::engine

namespace Lumaville {

class LoadAction;

// The load step of a chat avatar icon: the static icon of the avatar from the avatar loader (the
// chat's doors; nothing without them), its
// return registered on the load action, shown on `picture` in the colour `color` gives once it
// has come (a cancelled load shows nothing).
lv::engine::Task<void> LoadChatAvatarIcon(LoadAction& action, lv::engine::CancellationToken token,
                                          lv::engine::Ref<lv::engine::ui::RawImage> picture, AvatarDataV2 key,
                                          std::function<lv::engine::Color()> color);

class BaseChatBox : public lv::engine::Cloneable<BaseChatBox, lv::engine::ui::UIBehaviour>,
                    public IInfiniteScrollCell<MessageContent> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> chatText;

  // The localized channel label of a category (world lines by their code); other categories give
  // the empty text.
  static std::string GetRoomCategoryNameByChatRoomCategory(ChatRoomCategory roomCategory, MessageCode messageCode);
  // The text colour of a panel row.
  static lv::engine::Color GetChatPanelTextColor(ChatRoomCategory chatRoomCategory, bool isSelf, bool isGameMaster,
                                                 bool isCustomerService, lv::engine::Color effectColor);
  // The message background of a panel row.
  static lv::engine::Color ColorGetChatPanelBgColor(bool isOwn, bool isGameMaster, bool isCustomerService,
                                                    lv::engine::Color effectColor);
  // The text colour of a compact-chat line and of a plain system line.
  static lv::engine::Color GetSmallChatTextColorByChatRoomCategory(ChatRoomCategory roomCategory, bool isGameMaster,
                                                                   bool isCustomerService,
                                                                   lv::engine::Color effectTextColor);

  // The record's message, coloured by the panel's text rule.
  void InitInfiniteScrollView(const MessageContent& content) override;
  virtual void SetChatText(const std::string& textMessage, ChatRoomCategory roomCategory, bool isGameMaster,
                           bool isCustomerService, lv::engine::Color effectTextColor);

  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;
};

// One sender layout of a panel row.
struct DynamicChatLayout {
  lv::engine::Ref<lv::engine::GameObject> layoutObject;
  lv::engine::Ref<lv::engine::ui::Text> displayNameTMP;
  lv::engine::Ref<lv::engine::ui::Text> chatCategoryTextTMP;
  lv::engine::Ref<lv::engine::ui::Text> chatText;
  lv::engine::Ref<lv::engine::ui::RawImage> displayImage;
  lv::engine::Ref<lv::engine::ui::Image> itemImage;
  lv::engine::Ref<lv::engine::ui::Image> messageBg;
  lv::engine::Ref<lv::engine::ui::Image> popImage;
  lv::engine::Ref<lv::engine::GameObject> vfxAvatar;
  lv::engine::Ref<lv::engine::ui::Text> timeText;  // optional
  lv::engine::Ref<lv::engine::ui::Button> infoButton;
  bool isBuildDone = false;
  std::string currentUserId;
  // Made on first use; a copied row starts without one.
  std::shared_ptr<LoadAction> loadAction;

  void Init(const MessageContent& content, const std::string& categoryText, lv::engine::Color textColor,
            lv::engine::Color boxColor);
  // Starts the icon of the sender unless the layout is cleared and asked for the empty id again.
  void SetChatDisplay(std::shared_ptr<const AvatarData> avatarData, const std::string& userId);
  // The icon again for the current sender without avatar data: only marks the layout not built.
  void UpdateDisplay();
  void ClearSkin();
  void Hide();
  void Cancel();
  void Remap(const lv::engine::ui::ReferenceRemap& remap);

  // The text of a creation time: date, line break, time; empty for a time that does not read.
  static std::string TimeText(const std::string& createTime);
  // Opens the sender's profile in the main game and in feature events only.
  static void OpenProfile(const std::string& userId, const std::string& userName);
};

class DynamicChatBox : public lv::engine::Cloneable<DynamicChatBox, BaseChatBox> {
 public:
  DynamicChatLayout defaultLayout;
  DynamicChatLayout ownLayout;
  bool isOwn = false;

  DynamicChatBox() = default;
  DynamicChatBox(const DynamicChatBox& other);

  void InitInfiniteScrollView(const MessageContent& content) override;
  // The own layout's icon again, on a row that shows the player's own line.
  void UpdateDisplay();

  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;

 protected:
  void OnDisable() override;
  void OnDestroy() override;
};

// Gives a rounded-corner material its rectangle's width and height and the radius.
class RoundCornerAdapter : public lv::engine::Behaviour {
 public:
  static constexpr std::string_view WidthHeightRadius = "_WidthHeightRadius";

  std::shared_ptr<lv::engine::Material> material;
  float radius = 0;

  // Sets the vector when the rectangle's size changed since the last refresh (or `force`).
  void Refresh(bool force = false);

 protected:
  void Update() override;

 private:
  lv::engine::Vector2 lastSize_{-1, -1};
};

}  // namespace Lumaville
