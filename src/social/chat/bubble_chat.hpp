#pragma once
// BubbleChat: the speech bubble over a character. It shows a chat line (text or sticker) for three
// seconds plus the sender's chat-effect bonus, an NPC's talk line for the caller's time, or an
// NPC's persistent symbol, which comes back when a line ends. A new line replaces the one on show
// at once (its pending auto-hide is cancelled first, NPC lines included). A line shows on a plate
// with rounded corners that fits it, wrapped once it runs wider than a short sentence. Main thread.
#include <memory>
#include <string>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "net/realtime/chat_records.hpp"
#include "social/chat/chat_manager.hpp"

namespace Lumaville {

class BubbleChat : public lv::engine::Cloneable<BubbleChat>, public ChatBubbleView {
 public:
  static constexpr float BgAlpha = 0.7f;
  static constexpr float DefaultDuration = 3.0f;

  lv::engine::Ref<lv::engine::ui::Image> bgImage;
  lv::engine::Ref<lv::engine::ui::Image> symbolImage;
  lv::engine::Ref<lv::engine::ui::Text> messageText;
  lv::engine::Ref<lv::engine::GameObject> chatObject;
  bool isShowSprite = false;

  BubbleChat() = default;
  // A copy starts with no pending auto-hide.
  BubbleChat(const BubbleChat& other);

  void ShowByMessageContent(const MessageContent& content) override;
  // Text, or the sticker whose item id is textMessage, for `duration` seconds.
  void ShowChatMessage(const std::string& textMessage, bool isSticker, float duration, lv::engine::Color boxColor,
                       lv::engine::Color textColor);
  void ShowNPCMessage(const std::string& message, float duration);
  void ShowNpcSprite(const std::string& sprite);
  void HideImage();
  void ShowSymbolImage();
  void HideSymbolImage();
  // Cancels the pending auto-hide; then clears only the picture's sprite (isOnDestroy) or hides
  // every part.
  void TryCancelShowMessage(bool isOnDestroy);

  // The background: the record's effect colour when its chat effect sets one, else the self or
  // other bubble colour.
  static lv::engine::Color GetBoxColor(lv::engine::Color boxColor, bool hasChatColor, bool isOwn);
  // Black on an effect colour, else white.
  static lv::engine::Color GetTextColor(bool hasChatColor);
  static float GetDuration(float bonusDuration) { return bonusDuration + DefaultDuration; }
  void SetRichText(bool isRichText);
  void SetSprite(const std::string& sprite);

  bool IsHidePending() const { return cancellationTokenSource != nullptr; }

  // A bubble with its root, background, text and picture under `parent`.
  static BubbleChat* Build(lv::engine::Transform* parent);

 protected:
  void OnDestroy() override;

 private:
  void HideAllComponent();
  void SetColors(lv::engine::Color boxColor, lv::engine::Color textColor);
  void ShowTextLayout();
  void ShowPictureLayout();
  // The plate as wide as the text up to its widest run, as high as its lines; the picture's square.
  void FitText();
  void FitPicture();
  static lv::engine::Task<void> HideAfter(lv::engine::Ref<BubbleChat> self, float duration,
                                          lv::engine::CancellationToken token);

  std::unique_ptr<lv::engine::CancellationTokenSource> cancellationTokenSource;
};

}  // namespace Lumaville
