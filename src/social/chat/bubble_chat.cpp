/*
 * Shows a speech bubble over a character: text on a coloured plate, or a sticker or NPC sprite
 * without the plate. Each timed message first cancels the one before, then sets colours and
 * content, fits the plate and starts HideAfter with a token from the bubble's single
 * cancellationTokenSource. When the time is up, HideAllComponent brings back the resting state.
 * That state depends on isShowSprite: everything hidden, or the NPC sprite, which has no timer of
 * its own and stays until HideImage.
 */
#include "social/chat/bubble_chat.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/widgets/setting_page_widgets.hpp"
#include "content/in_game_color_const.hpp"
#include "content/sprite_loader.hpp"
#include "core/ui_layout_group_utils.hpp"
#include "engine/game_object.hpp"
#include "engine/layer_mask.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/transform.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rounded_plate.hpp"
#include "engine/ui/text.hpp"
#include "social/chat/chat_box.hpp"

namespace Lumaville {

using lv::engine::Color;
using lv::engine::Ref;
using InGameColor::InGameColorConst;

namespace {

// The bubble's canvas, in canvas units: the widest its text runs before it wraps, the margin of
// the plate around the text, the text's size (the names' size), the side of a sticker or symbol,
// its scale, and the height of its lower edge above the character's feet (just over the name).
constexpr float kMaxTextWidth = 320;
constexpr float kPadding = 14;
constexpr float kFontSize = 24;
// A drawn line's height for the text's size (the face's ascent and descent with its gap).
constexpr float kLineHeight = 1.2f * kFontSize;
constexpr float kSymbolSide = 110;
// A full-width plate of 320 + 2 * 14 = 348 units is 3.48 world units wide under an unscaled
// parent.
constexpr float kCanvasScale = 0.01f;
constexpr float kAboveFeet = 2.25f;

// Anchors the object at the bottom middle of its parent, growing upwards from there.
void StandOnBottom(lv::engine::GameObject* object) {
  auto* rect = object->GetComponent<lv::engine::RectTransform>();
  rect->SetAnchorMin({0.5f, 0});
  rect->SetAnchorMax({0.5f, 0});
  rect->SetPivot({0.5f, 0});
  rect->SetAnchoredPosition({0, 0});
}

// Fills the parent's rectangle, `inset` from each edge.
void Stretch(lv::engine::GameObject* object, float inset = 0) {
  auto* rect = object->GetComponent<lv::engine::RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetPivot({0.5f, 0.5f});
  rect->SetAnchoredPosition({0, 0});
  // With the anchors on the parent's corners the size is a difference from the parent's: an inset
  // of 14 gives -28, which is 14 on each side.
  rect->SetSizeDelta({-2 * inset, -2 * inset});
}

void SetActiveIfDiffers(lv::engine::GameObject* object, bool active) {
  if (object != nullptr && object->activeSelf() != active) object->SetActive(active);
}
template <class T>
void SetActiveIfDiffers(const Ref<T>& part, bool active) {
  if (T* p = part.Get()) SetActiveIfDiffers(p->gameObject(), active);
}

}  // namespace

// The token source is left out: a unique_ptr cannot be copied, and a running timer belongs to the
// bubble that started it. The copy begins with no timer.
BubbleChat::BubbleChat(const BubbleChat& other)
    : Cloneable(other),
      bgImage(other.bgImage),
      symbolImage(other.symbolImage),
      messageText(other.messageText),
      chatObject(other.chatObject),
      isShowSprite(other.isShowSprite) {}

Color BubbleChat::GetBoxColor(Color boxColor, bool hasChatColor, bool isOwn) {
  if (hasChatColor) return boxColor;
  const auto& bubble = InGameColorConst::InGameColorData().BubbleChatColors();
  return isOwn ? bubble.Self : bubble.Other;
}

Color BubbleChat::GetTextColor(bool hasChatColor) { return hasChatColor ? Color::black() : Color::white(); }

void BubbleChat::ShowByMessageContent(const MessageContent& content) {
  MessageContent record = content;
  const Color effect = record.BoxColor();
  // Effect data with an unset colour counts as no colour: the box then falls back to the Self or
  // Other colour and the text is white instead of black.
  const bool hasChatColor = record.ChatEffectData.has_value() && !IsUnsetChatColor(effect);
  const Color box = GetBoxColor(effect, hasChatColor, record.IsSelfMessage());
  const Color text = GetTextColor(hasChatColor);
  const float duration = GetDuration(static_cast<float>(record.BonusDuration()));
  // Set before the text is shown, because the layout measures the text as it will be drawn.
  SetRichText(record.IsRichText);
  ShowChatMessage(record.Message, record.IsSticker, duration, box, text);
}

void BubbleChat::SetColors(Color boxColor, Color textColor) {
  if (auto* text = messageText.Get()) text->SetColor(textColor);
  // The plate's opacity comes from BgAlpha; the alpha of the given colour is ignored.
  if (auto* bg = bgImage.Get()) bg->SetColor(Color{boxColor.r, boxColor.g, boxColor.b, BgAlpha});
}

void BubbleChat::ShowChatMessage(const std::string& textMessage, bool isSticker, float duration, Color boxColor,
                                 Color textColor) {
  // Has to come first: it stops the earlier timer, which would hide the new message, and its
  // hiding step blanks the text that is set below.
  TryCancelShowMessage(false);
  SetColors(boxColor, textColor);
  cancellationTokenSource = std::make_unique<lv::engine::CancellationTokenSource>();
  if (isSticker) {
    // For a sticker the message is the key of an item icon; if none loads, the image gets an empty
    // name.
    const SpriteLoader::Sprite sprite = SpriteLoader::LoadItemIcon(textMessage);
    SetSprite(sprite ? sprite->name() : std::string());
    ShowPictureLayout();
  } else {
    if (auto* text = messageText.Get()) text->SetText(textMessage);
    ShowTextLayout();
  }
  // The coroutine gets a Ref instead of this, since the bubble can be destroyed during the wait.
  HideAfter(Ref<BubbleChat>(this), duration, cancellationTokenSource->Token()).Forget();
}

void BubbleChat::ShowNPCMessage(const std::string& message, float duration) {
  // An earlier line's timer would cut this one short.
  TryCancelShowMessage(false);
  cancellationTokenSource = std::make_unique<lv::engine::CancellationTokenSource>();
  SetColors(InGameColorConst::InGameColorData().BubbleChatColors().Npc, Color::black());
  if (auto* text = messageText.Get()) text->SetText(message);
  ShowTextLayout();
  HideAfter(Ref<BubbleChat>(this), duration, cancellationTokenSource->Token()).Forget();
}

void BubbleChat::ShowTextLayout() {
  SetActiveIfDiffers(chatObject.Get(), true);
  SetActiveIfDiffers(messageText, true);
  SetActiveIfDiffers(symbolImage, false);
  if (auto* bg = bgImage.Get()) bg->SetEnabled(true);
  // The bubble fits its text in the same frame.
  if (lv::engine::GameObject* root = chatObject.Get()) UILayoutGroupUtils::RefreshLayoutGroupsImmediateAndRecursive(root);
  // Measures the current text, so callers set it before they choose this layout.
  FitText();
}

void BubbleChat::FitText() {
  lv::engine::GameObject* root = chatObject.Get();
  lv::engine::ui::Text* text = messageText.Get();
  if (root == nullptr || text == nullptr) return;
  auto* plate = root->GetComponent<lv::engine::RectTransform>();
  if (plate == nullptr) return;
  // One line as wide as the text, or lines of the widest run when it is longer.
  const float width = std::min(std::ceil(text->preferredWidth()) + 1, kMaxTextWidth);
  // The width goes in first, with the height of one line, because the text stretches with the
  // plate and its line count depends on that width. A preferred width of 500.3 is capped at 320,
  // so the plate is 348 wide; with two lines its height becomes ceil(57.6) + 28 = 86.
  plate->SetSizeDelta({width + 2 * kPadding, kLineHeight + 2 * kPadding});
  // An empty text still gets the height of one line.
  const int lines = std::max(text->lineCount(), 1);
  plate->SetSizeDelta({width + 2 * kPadding, std::ceil(static_cast<float>(lines) * kLineHeight) + 2 * kPadding});
}

void BubbleChat::ShowPictureLayout() {
  FitPicture();
  SetActiveIfDiffers(chatObject.Get(), true);
  SetActiveIfDiffers(symbolImage, true);
  SetActiveIfDiffers(messageText, false);
  if (auto* bg = bgImage.Get()) bg->SetEnabled(false);
}

lv::engine::Task<void> BubbleChat::HideAfter(Ref<BubbleChat> self, float duration, lv::engine::CancellationToken token) {
  // Seconds to whole milliseconds: 2.5 becomes 2500.
  const auto milliseconds = static_cast<std::int64_t>(std::lround(static_cast<double>(duration) * 1000.0));
  co_await lv::engine::Delay(milliseconds, false, token);
  if (!self) co_return;
  // The wait is over, so the source is dropped and a later TryCancelShowMessage finds nothing to
  // cancel.
  self->cancellationTokenSource.reset();
  self->HideAllComponent();
}

void BubbleChat::FitPicture() {
  lv::engine::GameObject* root = chatObject.Get();
  auto* plate = root != nullptr ? root->GetComponent<lv::engine::RectTransform>() : nullptr;
  if (plate != nullptr) plate->SetSizeDelta({kSymbolSide, kSymbolSide});
}

void BubbleChat::ShowNpcSprite(const std::string& sprite) {
  if (!chatObject) return;
  FitPicture();
  SetSprite(sprite);
  // Makes HideAllComponent keep the bubble and its image on. A text line shown meanwhile switches
  // the image off, and the end of its timer brings the sprite back.
  isShowSprite = true;
  SetActiveIfDiffers(chatObject.Get(), true);
  SetActiveIfDiffers(symbolImage, true);
  SetActiveIfDiffers(messageText, false);
  if (auto* bg = bgImage.Get()) bg->SetEnabled(false);
}

void BubbleChat::HideImage() {
  if (!symbolImage) return;
  // Cleared before the call below, which reads it through HideAllComponent; with the flag still
  // set the image would stay.
  isShowSprite = false;
  TryCancelShowMessage(false);
}

void BubbleChat::ShowSymbolImage() {
  // An active text line keeps the image hidden, as the two share the plate.
  if (auto* text = messageText.Get(); text != nullptr && text->gameObject()->activeSelf()) return;
  SetActiveIfDiffers(symbolImage, true);
}

void BubbleChat::HideSymbolImage() { SetActiveIfDiffers(symbolImage, false); }

void BubbleChat::TryCancelShowMessage(bool isOnDestroy) {
  if (cancellationTokenSource) {
    cancellationTokenSource->Cancel();
    cancellationTokenSource.reset();
  }
  // While the bubble is being destroyed its parts are not switched on or off; just the sprite name
  // is emptied.
  if (isOnDestroy) {
    SetSprite("");
    return;
  }
  HideAllComponent();
}

void BubbleChat::HideAllComponent() {
  SetActiveIfDiffers(chatObject.Get(), isShowSprite);
  if (auto* text = messageText.Get(); text != nullptr && text->gameObject()->activeSelf()) {
    text->gameObject()->SetActive(false);
    text->SetText("");
  }
  if (auto* bg = bgImage.Get(); bg != nullptr && bg->enabled()) bg->SetEnabled(false);
  SetActiveIfDiffers(symbolImage, isShowSprite);
  // A kept NPC sprite must retain its name, as nothing sets it again when the timer of a text line
  // ends.
  if (!isShowSprite) SetSprite("");
}

void BubbleChat::SetRichText(bool isRichText) {
  if (auto* text = messageText.Get()) text->SetRichText(isRichText);
}

void BubbleChat::SetSprite(const std::string& sprite) {
  if (auto* image = symbolImage.Get()) image->SetSprite(sprite);
}

void BubbleChat::OnDestroy() { TryCancelShowMessage(true); }

BubbleChat* BubbleChat::Build(lv::engine::Transform* parent) {
  // A canvas of its own in the world over the character's name, facing the camera: a unit of it is
  // a hundredth of a world unit. The plate stands on the canvas's lower edge and fits what it shows.
  lv::engine::GameObject* holder = setting_page::MakePage("BubbleChat", parent);
  holder->SetLayer(lv::engine::LayerMask::NameToLayer("NameText"));
  holder->AddComponent<lv::engine::ui::Canvas>()->SetRenderMode(lv::engine::ui::RenderMode::WorldSpace);
  // A canvas made on an active object first took the screen's placement: it gets its own again.
  StandOnBottom(holder);
  holder->GetComponent<lv::engine::RectTransform>()->SetSizeDelta({kMaxTextWidth + 2 * kPadding, kSymbolSide});
  holder->transform()->SetLocalPosition({0, kAboveFeet, 0});
  holder->transform()->SetLocalScale({kCanvasScale, kCanvasScale, kCanvasScale});
  auto* bubble = holder->AddComponent<BubbleChat>();
  // Hiding switches this child, not the holder, so the canvas and the BubbleChat component stay on
  // an object these methods leave active.
  lv::engine::GameObject* root = setting_page::MakePage("ChatObject", holder->transform());
  StandOnBottom(root);
  bubble->chatObject = root;
  bubble->bgImage = root->AddComponent<lv::engine::ui::Image>();
  bubble->bgImage->SetMaterial(std::string(lv::engine::ui::kRoundedPlateMaterial));
  bubble->bgImage->SetEnabled(false);
  bubble->bgImage->SetRaycastTarget(false);
  bubble->messageText = setting_page::MakeText("Message", root->transform());
  // The inset equals the padding FitText adds on each side, which leaves the text exactly the
  // width it was measured for.
  Stretch(bubble->messageText->gameObject(), kPadding);
  bubble->messageText->SetFontSize(kFontSize);
  bubble->messageText->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  bubble->messageText->SetHorizontalOverflow(lv::engine::ui::HorizontalWrapMode::Wrap);
  bubble->messageText->SetVerticalOverflow(lv::engine::ui::VerticalWrapMode::Overflow);
  bubble->messageText->SetRaycastTarget(false);
  lv::engine::GameObject* symbol = setting_page::MakePage("Symbol", root->transform());
  Stretch(symbol);
  bubble->symbolImage = symbol->AddComponent<lv::engine::ui::Image>();
  bubble->symbolImage->SetRaycastTarget(false);
  // The bubble starts in the state HideAllComponent leaves when no sprite is kept.
  bubble->messageText->gameObject()->SetActive(false);
  symbol->SetActive(false);
  root->SetActive(false);
  return bubble;
}

}  // namespace Lumaville
