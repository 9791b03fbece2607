#pragma once
// What the sources of Spyfall's panels share: parts shown, hidden and written only when they are
// there, the widgets they are built of, their places on the game's screen (a canvas of the design
// size, 1920 x 1080) and the cards taken from and returned to their pools.
#include <algorithm>
#include <string>

#include "core/pooling.hpp"
#include "data/sfx_data.hpp"
#include "engine/game_object.hpp"
#include "engine/math.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "games/board/board_game_town.hpp"
#include "ui/widgets/rect_of.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville::spyfall_parts {

namespace ui = lv::engine::ui;
using lv::engine::GameObject;
using lv::engine::Ref;

void PlaySfx(SfxEnum sfx);

void Show(const Ref<ui::Button>& button, bool shown);
void Show(const Ref<GameObject>& object, bool shown);
template <class T>
void ShowOf(const Ref<T>& component, bool shown) {
  if (component) component->gameObject()->SetActive(shown);
}
void Write(const Ref<ui::Text>& text, const std::string& value);

GameObject* Holder(const std::string& name, lv::engine::Transform* parent, bool active = true);

template <class T>
T* PanelObject(const std::string& name, lv::engine::Transform* parent) {
  GameObject* object = Holder(name, parent, false);
  return object->AddComponent<T>();
}

ui::Image* MakeImage(const std::string& name, lv::engine::Transform* parent);

// An avatar picture: clear until an icon comes in.
ui::RawImage* MakeRawImage(const std::string& name, lv::engine::Transform* parent);

// ---- the screens' layout, on a canvas of the design size (1920 x 1080)

// Places the object's rectangle at the point `anchor` of its parent, `offset` away, at `size`.
template <class T>
void At(T* part, lv::engine::Vector2 anchor, lv::engine::Vector2 offset, lv::engine::Vector2 size) {
  if (lv::engine::RectTransform* rect = setting_page::RectOf(part)) setting_page::Place(rect, anchor, offset, size);
}
template <class T>
void Over(T* part, float inset = 0) {
  if (lv::engine::RectTransform* rect = setting_page::RectOf(part)) setting_page::Fill(rect, inset);
}
// A label of `size` points, aligned as given.
ui::Text* Label(ui::Text* text, float size, lv::engine::ui::TextAnchor alignment = lv::engine::ui::TextAnchor::MiddleCenter);

// The bands of the game's screen: the top line (state, countdown), the cards' grid in the middle
// with the chat on its left and the word and buttons on its right, and the bottom band (the
// lobby's buttons, the hint's input).
inline constexpr float kMargin = 24;
inline constexpr float kTopBand = 88;
inline constexpr lv::engine::Vector2 kCardSize{295, 330};
inline constexpr float kCardGap = 20;
inline constexpr int kCardColumns = 4;
inline constexpr lv::engine::Vector2 kGridSize{kCardColumns * kCardSize.x + (kCardColumns - 1) * kCardGap,
                                        2 * kCardSize.y + kCardGap};
inline constexpr float kSideWidth = 300;
inline constexpr float kBottomBand = 260;

// ---- cards taken from pools

// A card's part: its own child of that name (a pooled copy starts with its template's parts).
template <class T>
Ref<T> PartOf(lv::engine::Component* card, const char* name) {
  lv::engine::Transform* part = card->gameObject()->transform()->Find(name);
  return Ref<T>(part != nullptr ? part->GetComponent<T>() : nullptr);
}
Ref<GameObject> ObjectPartOf(lv::engine::Component* card, const char* name);

template <class T>
T* TakeCard(const Ref<T>& cardTemplate, const Ref<GameObject>& into) {
  if (!cardTemplate || !into) return nullptr;
  T* card = PoolHelper::GetPool<T>(cardTemplate.Get(), into->transform());
  if (card == nullptr) return nullptr;
  card->gameObject()->SetActive(true);
  card->gameObject()->transform()->SetAsLastSibling();
  // In a holder sized for several cards, each card takes the next place of its rows from the top
  // left, so that none covers another.
  lv::engine::RectTransform* box = setting_page::RectOf(into.Get());
  lv::engine::RectTransform* rect = setting_page::RectOf(card);
  if (box != nullptr && rect != nullptr) {
    const lv::engine::Vector2 size = rect->sizeDelta();
    const float width = box->rect().width;
    if (size.x > 0 && size.y > 0 && width >= 2 * size.x) {
      int index = 0;
      for (lv::engine::Transform* child : box->children()) {
        if (child == rect) break;
        if (child->gameObject()->activeSelf()) ++index;
      }
      const int perRow = std::max(1, static_cast<int>((width + kCardGap) / (size.x + kCardGap)));
      const float rowWidth = perRow * size.x + (perRow - 1) * kCardGap;
      setting_page::Place(rect, {0, 1},
                          {(width - rowWidth) / 2 + (index % perRow) * (size.x + kCardGap),
                           -static_cast<float>(index / perRow) * (size.y + kCardGap)},
                          size);
    }
  }
  return card;
}

template <class T>
void ReturnCard(const Ref<T>& cardTemplate, T* card) {
  Pooling* pooling = BoardGameTown::Pools();
  if (pooling != nullptr && card != nullptr && cardTemplate) {
    pooling->ReturnObject(cardTemplate->gameObject()->name(), card->gameObject());
  }
}

}  // namespace Lumaville::spyfall_parts
