#include "social/chat/bubble_chat.hpp"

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
#include "engine/ui/text.hpp"
#include "social/chat/chat_box.hpp"

namespace Lumaville {

using lv::engine::Color;
using lv::engine::Ref;
using InGameColor::InGameColorConst;

namespace {

// The bubble's canvas: its size in canvas units, the text's size and margin, its scale and the
// height of its middle above the character's feet (over the name).
constexpr float kWidth = 360;
constexpr float kHeight = 110;
constexpr float kPadding = 12;
constexpr float kFontSize = 24;
constexpr float kCanvasScale = 0.01f;
constexpr float kAboveFeet = 2.75f;

// Fills the parent's rectangle, `inset` from each edge.
void Stretch(lv::engine::GameObject* object, float inset = 0) {
  auto* rect = object->GetComponent<lv::engine::RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetPivot({0.5f, 0.5f});
  rect->SetAnchoredPosition({0, 0});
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
  const bool hasChatColor = record.ChatEffectData.has_value() && !IsUnsetChatColor(effect);
  const Color box = GetBoxColor(effect, hasChatColor, record.IsSelfMessage());
  const Color text = GetTextColor(hasChatColor);
  const float duration = GetDuration(static_cast<float>(record.BonusDuration()));
  SetRichText(record.IsRichText);
  ShowChatMessage(record.Message, record.IsSticker, duration, box, text);
}

void BubbleChat::SetColors(Color boxColor, Color textColor) {
  if (auto* text = messageText.Get()) text->SetColor(textColor);
  if (auto* bg = bgImage.Get()) bg->SetColor(Color{boxColor.r, boxColor.g, boxColor.b, BgAlpha});
}

void BubbleChat::ShowChatMessage(const std::string& textMessage, bool isSticker, float duration, Color boxColor,
                                 Color textColor) {
  TryCancelShowMessage(false);
  SetColors(boxColor, textColor);
  cancellationTokenSource = std::make_unique<lv::engine::CancellationTokenSource>();
  if (isSticker) {
    const SpriteLoader::Sprite sprite = SpriteLoader::LoadItemIcon(textMessage);
    SetSprite(sprite ? sprite->name() : std::string());
    ShowPictureLayout();
  } else {
    if (auto* text = messageText.Get()) text->SetText(textMessage);
    ShowTextLayout();
  }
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
}

void BubbleChat::ShowPictureLayout() {
  SetActiveIfDiffers(chatObject.Get(), true);
  SetActiveIfDiffers(symbolImage, true);
  SetActiveIfDiffers(messageText, false);
  if (auto* bg = bgImage.Get()) bg->SetEnabled(false);
}

lv::engine::Task<void> BubbleChat::HideAfter(Ref<BubbleChat> self, float duration, lv::engine::CancellationToken token) {
  const auto milliseconds = static_cast<std::int64_t>(std::lround(static_cast<double>(duration) * 1000.0));
  co_await lv::engine::Delay(milliseconds, false, token);
  if (!self) co_return;
  self->cancellationTokenSource.reset();
  self->HideAllComponent();
}

void BubbleChat::ShowNpcSprite(const std::string& sprite) {
  if (!chatObject) return;
  SetSprite(sprite);
  isShowSprite = true;
  SetActiveIfDiffers(chatObject.Get(), true);
  SetActiveIfDiffers(symbolImage, true);
  SetActiveIfDiffers(messageText, false);
  if (auto* bg = bgImage.Get()) bg->SetEnabled(false);
}

void BubbleChat::HideImage() {
  if (!symbolImage) return;
  isShowSprite = false;
  TryCancelShowMessage(false);
}

void BubbleChat::ShowSymbolImage() {
  if (auto* text = messageText.Get(); text != nullptr && text->gameObject()->activeSelf()) return;
  SetActiveIfDiffers(symbolImage, true);
}

void BubbleChat::HideSymbolImage() { SetActiveIfDiffers(symbolImage, false); }

void BubbleChat::TryCancelShowMessage(bool isOnDestroy) {
  if (cancellationTokenSource) {
    cancellationTokenSource->Cancel();
    cancellationTokenSource.reset();
  }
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
  // A canvas of its own in the world above the character's name, facing the camera: a unit of it is
  // a hundredth of a world unit.
  lv::engine::GameObject* holder = setting_page::MakePage("BubbleChat", parent);
  holder->SetLayer(lv::engine::LayerMask::NameToLayer("NameText"));
  holder->AddComponent<lv::engine::ui::Canvas>()->SetRenderMode(lv::engine::ui::RenderMode::WorldSpace);
  // A canvas made on an active object first took the screen's placement: it gets its own again.
  auto* rect = holder->GetComponent<lv::engine::RectTransform>();
  rect->SetAnchorMin({0.5f, 0.5f});
  rect->SetAnchorMax({0.5f, 0.5f});
  rect->SetPivot({0.5f, 0.5f});
  rect->SetSizeDelta({kWidth, kHeight});
  holder->transform()->SetLocalPosition({0, kAboveFeet, 0});
  holder->transform()->SetLocalScale({kCanvasScale, kCanvasScale, kCanvasScale});
  auto* bubble = holder->AddComponent<BubbleChat>();
  lv::engine::GameObject* root = setting_page::MakePage("ChatObject", holder->transform());
  Stretch(root);
  bubble->chatObject = root;
  bubble->bgImage = root->AddComponent<lv::engine::ui::Image>();
  bubble->bgImage->SetEnabled(false);
  bubble->bgImage->SetRaycastTarget(false);
  bubble->messageText = setting_page::MakeText("Message", root->transform());
  Stretch(bubble->messageText->gameObject(), kPadding);
  bubble->messageText->SetFontSize(kFontSize);
  bubble->messageText->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  bubble->messageText->SetHorizontalOverflow(lv::engine::ui::HorizontalWrapMode::Wrap);
  bubble->messageText->SetRaycastTarget(false);
  lv::engine::GameObject* symbol = setting_page::MakePage("Symbol", root->transform());
  symbol->GetComponent<lv::engine::RectTransform>()->SetSizeDelta({kHeight, kHeight});
  bubble->symbolImage = symbol->AddComponent<lv::engine::ui::Image>();
  bubble->symbolImage->SetRaycastTarget(false);
  bubble->messageText->gameObject()->SetActive(false);
  symbol->SetActive(false);
  root->SetActive(false);
  return bubble;
}

}  // namespace Lumaville
