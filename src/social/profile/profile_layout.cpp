#include "social/profile/profile_layout.hpp"

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/game_object.hpp"
#include "engine/math.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "social/profile/profile_avatar.hpp"
#include "social/profile/profile_ui_parts.hpp"
#include "ui/popups/base_popup.hpp"
#include "ui/widgets/rect_of.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville::Profile {

namespace {

using lv::engine::RectTransform;
using lv::engine::Transform;
using lv::engine::Vector2;
namespace ui = lv::engine::ui;

// The design's measures on the reference canvas, from its middle (y up). Three columns under the
// header band: the figure in its frame at the left, the name and the player's standing in the
// middle, the fields and the actions at the right; the collections in two rows below the middle
// and right columns, the wallet below the frame.
constexpr float kHeaderHeight = 96;
constexpr float kLeftX = -660;
constexpr Vector2 kFrameSize{Avatar::kFrameSize.x + 20, Avatar::kFrameSize.y + 20};
constexpr float kFrameY = 140;
constexpr float kMiddleX = -70;
constexpr float kMiddleWidth = 560;
constexpr float kRightX = 600;
constexpr Vector2 kFieldSize{300, 84};
constexpr Vector2 kActionSize{190, 64};
constexpr float kSlotSize = 110;
constexpr float kSlotSpacing = 14;

constexpr Vector2 kMiddle{0.5f, 0.5f};
// The ink of the words on the info frame and on the screen's light background.
constexpr lv::engine::Color kInk{0.23f, 0.2f, 0.18f};
constexpr lv::engine::Color kNamePlate{0.29f, 0.34f, 0.45f};

RectTransform* Part(Transform* parent, std::string_view path) {
  if (parent == nullptr) return nullptr;
  Transform* found = parent->Find(path);
  return found != nullptr ? setting_page::RectOf(found->gameObject()) : nullptr;
}

// The part's middle at `centre` from its parent's middle.
RectTransform* At(Transform* parent, std::string_view path, Vector2 centre, Vector2 size) {
  RectTransform* rect = Part(parent, path);
  if (rect != nullptr) setting_page::Place(rect, kMiddle, centre, size);
  return rect;
}

// Draws `back` before `front` (under it) when it is drawn after it.
void PutBehind(RectTransform* back, RectTransform* front) {
  if (back == nullptr || front == nullptr || back->parent() != front->parent()) return;
  if (back->GetSiblingIndex() > front->GetSiblingIndex()) back->SetSiblingIndex(front->GetSiblingIndex());
}

void Stretch(Transform* parent, std::string_view path, float inset = 0) {
  if (RectTransform* rect = Part(parent, path)) setting_page::Fill(rect, inset);
}

ui::Text* Words(Transform* parent, std::string_view path) {
  Transform* found = parent != nullptr ? parent->Find(path) : nullptr;
  return found != nullptr ? found->gameObject()->GetComponent<ui::Text>() : nullptr;
}

void Style(ui::Text* text, float fontSize, ui::TextAnchor alignment) {
  if (text == nullptr) return;
  text->SetFontSize(fontSize);
  text->SetAlignment(alignment);
  text->SetRaycastTarget(false);
}

// Every text below the part in the ink that reads on the frame.
void Ink(RectTransform* part) {
  if (part == nullptr) return;
  for (ui::Text* text : part->gameObject()->GetComponentsInChildren<ui::Text>(true)) text->SetColor(kInk);
}

// A text the component fills, placed in its holder.
void PlaceWords(Transform* parent, std::string_view path, Vector2 anchor, Vector2 offset, Vector2 size, float fontSize,
                ui::TextAnchor alignment) {
  ui::Text* text = Words(parent, path);
  if (text == nullptr) return;
  setting_page::Place(text->rectTransform(), anchor, offset, size);
  Style(text, fontSize, alignment);
}

// A caption of the profile's texts ("Career_Profile" and its kind) in the holder.
ui::Text* Caption(RectTransform* holder, const std::string& words, Vector2 anchor, Vector2 offset, Vector2 size,
                  float fontSize, ui::TextAnchor alignment) {
  if (holder == nullptr) return nullptr;
  ui::Text* text = setting_page::MakeText("Caption", holder);
  text->SetText(words);
  setting_page::Place(text->rectTransform(), anchor, offset, size);
  Style(text, fontSize, alignment);
  return text;
}

std::string ProfileText(std::string_view member) {
  return LocalizationSystem::GetProfileLocalized(std::string(member) + "_Profile");
}

// The picture the content has for a part until its component loads its own.
void Art(Transform* parent, std::string_view path, const char* sprite) {
  Transform* found = parent != nullptr ? parent->Find(path) : nullptr;
  ui::Image* image = found != nullptr ? found->gameObject()->GetComponent<ui::Image>() : nullptr;
  if (image != nullptr && !image->hasSprite()) image->SetSprite(sprite);
}

// An icon of the content on a button that has none: the button's own picture.
void ButtonIcon(Transform* parent, std::string_view path, const char* sprite) {
  Transform* found = parent != nullptr ? parent->Find(path) : nullptr;
  if (found == nullptr) return;
  lv::engine::GameObject* object = found->gameObject();
  auto* image = object->GetComponent<ui::Image>();
  if (image == nullptr) image = object->AddComponent<ui::Image>();
  if (!image->hasSprite()) image->SetSprite(sprite);
  if (auto* button = object->GetComponent<ui::Button>()) button->SetTargetGraphic(image);
}

void LayOutBackgrounds(Transform* panel) {
  // The backgrounds behind everything, over the whole screen; the header band across its top.
  if (RectTransform* background = Part(panel, "BgProfile")) {
    setting_page::Fill(background);
    background->SetAsFirstSibling();
    Transform* at = background;
    Stretch(at, "Back");
    Stretch(at, "Front");
    Art(at, "Back", "skin_defaultb_backgroundprofile");
    Art(at, "Front", "skin_defaultf_backgroundprofile");
    // The info frame behind the middle and right columns and the collections below them, the
    // introduction's panel in the middle.
    constexpr float kFrameLeft = kMiddleX - kMiddleWidth / 2 - 30;
    constexpr float kFrameRight = 930;
    constexpr float kFrameTop = 440;
    constexpr float kFrameBottom = -530;
    At(at, "InfoFrame", {(kFrameLeft + kFrameRight) / 2, (kFrameTop + kFrameBottom) / 2},
       {kFrameRight - kFrameLeft, kFrameTop - kFrameBottom});
    At(at, "IntroductionBg", {kMiddleX, -80}, {kMiddleWidth + 20, 130});
    Art(at, "InfoFrame", "Background");
    Art(at, "IntroductionBg", "Background");
  }
  if (RectTransform* header = Part(panel, "HeaderBarColor")) {
    setting_page::Place(header, {0.5f, 1}, {0, 0}, {0, kHeaderHeight});
    header->SetAnchorMin({0, 1});
    header->SetAnchorMax({1, 1});
    header->SetSizeDelta({0, kHeaderHeight});
    header->SetSiblingIndex(1);
    for (const char* bar : {"Bar01", "Bar02"}) {
      if (RectTransform* rect = Part(header, bar)) {
        const bool top = std::string_view(bar) == "Bar01";
        rect->SetAnchorMin({0, top ? 0.5f : 0.0f});
        rect->SetAnchorMax({1, top ? 1.0f : 0.5f});
        rect->SetPivot(kMiddle);
        rect->SetAnchoredPosition({0, 0});
        rect->SetSizeDelta({0, 0});
      }
      Art(header, bar, "Background");
    }
  }
  if (RectTransform* title = Part(panel, "HeaderFontColor")) {
    setting_page::Place(title, {0, 1}, {40, -(kHeaderHeight - 64) / 2}, {700, 64});
    PlaceWords(title, "Title", {0, 0.5f}, {0, 0}, {700, 64}, 40, ui::TextAnchor::MiddleLeft);
    if (ui::Text* text = Words(title, "Title"); text != nullptr && text->text().empty()) {
      text->SetText(LocalizationSystem::GetText("character_data_tab_data"));
    }
  }
}

void LayOutFigure(Transform* panel) {
  // The figure in its frame: the frame, the figure's background within it (the frame shows round
  // it) and the figure over both, as large as the background holds.
  const Vector2 centre{kLeftX, kFrameY};
  RectTransform* frame = At(panel, "FrameAvatar", centre, kFrameSize);
  if (frame != nullptr) {
    Stretch(frame, "DefaultFrame");
    Stretch(frame, "Frame");
    Art(frame, "DefaultFrame", "frame_avatar_001");
  }
  RectTransform* background = At(panel, "BgAvatar", centre, Avatar::kFrameSize);
  Art(panel, "BgAvatar", "eba00000__BackgroundAvatar");
  RectTransform* avatar = At(panel, "Avatar", centre, Avatar::kFrameSize);
  if (avatar != nullptr) {
    for (const char* inside : {"Figure", "AvatarImage", "VfxPoint"}) Stretch(avatar, inside);
  }
  PutBehind(frame, background);
  PutBehind(background, avatar);
  // Beneath the frame, as icon buttons: the character data and the look's editor.
  const float under = kFrameY - kFrameSize.y / 2 - 50;
  At(panel, "CharacterData", {kLeftX - 50, under}, {72, 72});
  At(panel, "EditMode", {kLeftX + 50, under}, {72, 72});
  ButtonIcon(panel, "CharacterData", "Info");
  ButtonIcon(panel, "EditMode", "FrameButton");
  if (RectTransform* data = Part(panel, "CharacterData")) {
    if (RectTransform* badge = Part(data, "Noti")) setting_page::Place(badge, {1, 1}, {4, 4}, {28, 28});
  }
}

void LayOutWallet(Transform* panel) {
  // The wallet below the frame's buttons, each amount after its currency's icon.
  struct Coin {
    const char* part;
    const char* currency;
  };
  float y = kFrameY - kFrameSize.y / 2 - 130;
  for (const Coin coin : {Coin{"Mint", "currency01"}, Coin{"Moon", "currency02"}, Coin{"Sun", "currency07"}}) {
    RectTransform* row = At(panel, coin.part, {kLeftX, y}, {440, 56});
    y -= 66;
    if (row == nullptr) continue;
    auto* icon = CreateUiPart("Icon", row, 48, 48)->AddComponent<ui::Image>();
    icon->SetSprite(PopupParts::CurrencyIconName(coin.currency));
    icon->SetRaycastTarget(false);
    setting_page::Place(icon->rectTransform(), {0, 0.5f}, {8, 0}, {48, 48});
    PlaceWords(row, "Amount", {0, 0.5f}, {68, 0}, {280, 48}, 30, ui::TextAnchor::MiddleLeft);
    if (RectTransform* store = Part(row, "Store")) {
      setting_page::Place(store, {1, 0.5f}, {-4, 0}, {56, 56});
      ButtonIcon(row, "Store", "Purchase");
    }
  }
}

void LayOutIdentity(Transform* panel) {
  // The middle column: the name, then a row of the gender, the level, the VIP badge and the
  // popularity, then the club, the marriage, the followers, the subscription and the
  // introduction.
  if (RectTransform* name = At(panel, "PlayerName", {kMiddleX, 390}, {kMiddleWidth, 64})) {
    // A dark plate: the name's colour is the player's kind's (light for most players).
    Art(panel, "PlayerName", "Background");
    if (auto* plate = name->gameObject()->GetComponent<ui::Image>()) plate->SetColor(kNamePlate);
    PlaceWords(name, "Name", kMiddle, {0, 0}, {kMiddleWidth - 20, 56}, 40, ui::TextAnchor::MiddleCenter);
  }
  const float row = 306;
  const float left = kMiddleX - kMiddleWidth / 2;
  if (RectTransform* gender = At(panel, "Gender", {left + 110, row}, {220, 64})) {
    if (RectTransform* icon = Part(gender, "Icon")) setting_page::Place(icon, {0, 0.5f}, {8, 0}, {48, 48});
    PlaceWords(gender, "Label", {0, 0.5f}, {64, 0}, {150, 56}, 24, ui::TextAnchor::MiddleLeft);
  }
  if (RectTransform* level = At(panel, "Level", {left + 320, row}, {180, 72})) {
    Caption(level, ProfileText("Level"), {0, 0.5f}, {10, 0}, {90, 56}, 24, ui::TextAnchor::MiddleLeft);
    PlaceWords(level, "Value", {1, 0.5f}, {-10, 0}, {70, 56}, 32, ui::TextAnchor::MiddleRight);
  }
  if (RectTransform* frame = At(panel, "FrameLevel", {left + 320, row}, {196, 88})) {
    Stretch(frame, "DefaultFrame");
    Stretch(frame, "Frame");
    Art(frame, "DefaultFrame", "frame_level_001");
    // The level's frame goes round the level: drawn under it.
    PutBehind(frame, Part(panel, "Level"));
  }
  if (RectTransform* vip = At(panel, "Vip", {left + 450, row}, {72, 72})) {
    Stretch(vip, "Icon");
    if (RectTransform* badge = Part(vip, "Noti")) setting_page::Place(badge, {1, 1}, {4, 4}, {28, 28});
  }
  At(panel, "Popular", {left + 525, row}, {64, 64});
  Art(panel, "Popular", "icon_pop_00");

  if (RectTransform* club = At(panel, "Club", {kMiddleX, 226}, {kMiddleWidth, 72})) {
    if (RectTransform* picture = Part(club, "Picture")) setting_page::Place(picture, {0, 0.5f}, {8, 0}, {60, 60});
    PlaceWords(club, "Name", {0, 0.5f}, {80, 0}, {kMiddleWidth - 90, 56}, 28, ui::TextAnchor::MiddleLeft);
  }
  if (RectTransform* marry = At(panel, "MarryStatus", {kMiddleX, 152}, {kMiddleWidth, 60})) {
    Caption(marry, ProfileText("MarryStatus"), {0, 0.5f}, {12, 0}, {180, 52}, 24, ui::TextAnchor::MiddleLeft);
    PlaceWords(marry, "State", {0, 0.5f}, {200, 0}, {260, 52}, 26, ui::TextAnchor::MiddleLeft);
    PlaceWords(marry, "CoupleLevel", {1, 0.5f}, {-12, 0}, {80, 52}, 26, ui::TextAnchor::MiddleRight);
  }
  if (RectTransform* followers =
          At(panel, "Follower", {kMiddleX - kMiddleWidth / 4 - 5, 84}, {kMiddleWidth / 2 - 10, 60})) {
    Caption(followers, ProfileText("Follower"), {0, 0.5f}, {12, 0}, {150, 52}, 24, ui::TextAnchor::MiddleLeft);
    PlaceWords(followers, "Count", {1, 0.5f}, {-12, 0}, {100, 52}, 28, ui::TextAnchor::MiddleRight);
  }
  if (RectTransform* subscribe =
          At(panel, "Subscribe", {kMiddleX + kMiddleWidth / 4 + 5, 84}, {kMiddleWidth / 2 - 10, 60})) {
    PlaceWords(subscribe, "Value", kMiddle, {0, 0}, {kMiddleWidth / 2 - 30, 52}, 24, ui::TextAnchor::MiddleCenter);
  }
  At(panel, "SelfIntroduction", {kMiddleX, -80}, {kMiddleWidth, 120});
}

void LayOutFields(Transform* panel) {
  // The right column: the six fields in two columns, each its icon, its caption and its value.
  const char* fields[] = {"Career", "PersonalityType", "Status", "SexualOrientation", "DateBirth", "BloodType"};
  for (int i = 0; i < 6; ++i) {
    const float x = kRightX + (i % 2 == 0 ? -1.0f : 1.0f) * (kFieldSize.x / 2 + 8);
    const float y = 390 - static_cast<float>(i / 2) * (kFieldSize.y + 10);
    RectTransform* field = At(panel, fields[i], {x, y}, kFieldSize);
    if (field == nullptr) continue;
    if (RectTransform* icon = Part(field, "Icon")) setting_page::Place(icon, {0, 0.5f}, {10, 0}, {56, 56});
    Caption(field, ProfileText(fields[i]), {0, 1}, {76, -6}, {kFieldSize.x - 84, 28}, 20, ui::TextAnchor::UpperLeft);
    PlaceWords(field, "Label", {0, 0}, {76, 6}, {kFieldSize.x - 84, 44}, 24, ui::TextAnchor::MiddleLeft);
  }
}

void LayOutActions(Transform* panel) {
  // Under the fields, the actions on another player in three rows of three, each labelled; the
  // menus of the visit, the challenge and the requests open beneath their buttons.
  const char* actions[] = {"Follow", "Chat",   "GiveGift",  "GivePop", "SplashWater",
                           "Block",  "Travel", "Challenge", "Request"};
  const float top = 390 - 3 * (kFieldSize.y + 10) + kFieldSize.y / 2 - 10 - kActionSize.y / 2;
  for (int i = 0; i < 9; ++i) {
    const float x = kRightX + static_cast<float>(i % 3 - 1) * (kActionSize.x + 14);
    const float y = top - static_cast<float>(i / 3) * (kActionSize.y + 10);
    RectTransform* button = At(panel, actions[i], {x, y}, kActionSize);
    if (button == nullptr) continue;
    const bool withIcon = Part(button, "Icon") != nullptr;
    if (withIcon) setting_page::Place(Part(button, "Icon"), {0, 0.5f}, {8, 0}, {44, 44});
    const Vector2 labelAt{withIcon ? 56.0f : 8.0f, 0};
    const Vector2 labelSize{kActionSize.x - labelAt.x - 8, 56};
    if (ui::Text* own = Words(button, "Label")) {
      PlaceWords(button, "Label", {0, 0.5f}, labelAt, labelSize, 22, ui::TextAnchor::MiddleCenter);
      // Its component words it by the state it finds; on the own profile it stays as it is made.
      if (own->text().empty()) own->SetText(ProfileText(actions[i]));
    } else {
      // A button whose component writes no words of its own says what it does.
      ui::Text* label =
          Caption(button, ProfileText(actions[i]), {0, 0.5f}, labelAt, labelSize, 22, ui::TextAnchor::MiddleCenter);
      label->gameObject()->SetName("Label");
    }
    if (RectTransform* menu = Part(button, "Menu")) {
      // A column of entries hanging from the button.
      setting_page::Place(menu, {0.5f, 0}, {0, -4}, {kActionSize.x, 3 * 56 + 2 * 6 + 12});
      menu->SetPivot({0.5f, 1});
      auto* column = menu->gameObject()->AddComponent<ui::GridLayoutGroup>();
      column->SetConstraint(ui::GridLayoutGroup::Constraint::FixedColumnCount);
      column->SetConstraintCount(1);
      column->SetCellSize({kActionSize.x - 12, 56});
      column->SetSpacing({0, 6});
      column->SetPadding({6, 6, 6, 6});
    }
  }
}

void LayOutCollections(Transform* panel) {
  // Two rows under the middle and right columns: the favourite items and the trophies, then the
  // close friends and the donations; each row under its caption.
  struct Row {
    const char* part;
    const char* caption;
    Vector2 left;
  };
  const float firstRow = -250;
  const float secondRow = firstRow - kSlotSize - 60;
  const float leftX = kMiddleX - kMiddleWidth / 2;
  const float rightX = kRightX - kFieldSize.x - 8;
  for (const Row row :
       {Row{"FavoriteItems", "FavoriteItems", {leftX, firstRow}}, Row{"TrophyItems", "TrophyItems", {rightX, firstRow}},
        Row{"CloseFriends", "CloseFriends", {leftX, secondRow}},
        Row{"DonateItems", "DonateItems", {rightX, secondRow}}}) {
    RectTransform* holder = Part(panel, row.part);
    if (holder == nullptr) continue;
    const int slots = holder->childCount();
    const float width = static_cast<float>(slots) * kSlotSize + static_cast<float>(slots - 1) * kSlotSpacing;
    setting_page::Place(holder, kMiddle, {row.left.x + width / 2, row.left.y}, {width, kSlotSize});
    for (int i = 0; i < slots; ++i) {
      RectTransform* slot = setting_page::RectOf(holder->GetChild(i)->gameObject());
      if (slot == nullptr) continue;
      setting_page::Place(slot, {0, 0.5f}, {static_cast<float>(i) * (kSlotSize + kSlotSpacing), 0},
                          {kSlotSize, kSlotSize});
      Stretch(slot, "Placeholder");
      Stretch(slot, "Empty", 6);
      // An empty slot is its tinted frame with nothing in it.
      Art(slot, "Placeholder", "Background");
      Art(slot, "Empty", "Border");
      for (const char* picture : {"Icon", "SpineIcon", "Trophy", "Avatar"}) Stretch(slot, picture, 8);
      if (ui::Text* name = Words(slot, "Name")) {
        setting_page::Place(name->rectTransform(), {0.5f, 0}, {0, 2}, {kSlotSize, 24});
        Style(name, 18, ui::TextAnchor::MiddleCenter);
      }
    }
    Caption(holder, ProfileText(row.caption), {0, 1}, {0, 40}, {width, 34}, 26, ui::TextAnchor::LowerLeft);
  }
}

}  // namespace

ui::Button* LayOutProfileScreen(RectTransform* panel) {
  if (panel == nullptr) return nullptr;
  LayOutBackgrounds(panel);
  LayOutFigure(panel);
  LayOutWallet(panel);
  LayOutIdentity(panel);
  LayOutFields(panel);
  LayOutActions(panel);
  LayOutCollections(panel);
  for (const char* part : {"Gender", "MarryStatus", "Follower", "Subscribe", "Mint", "Moon", "Sun", "FavoriteItems",
                           "TrophyItems", "CloseFriends", "DonateItems"}) {
    Ink(Part(panel, part));
  }
  // The way back, at the header's end (the content's icon table draws the "Close" icon).
  ui::Button* close = setting_page::MakeButton("Close", panel);
  setting_page::Place(setting_page::RectOf(close), {1, 1}, {-24, -(kHeaderHeight - 72) / 2}, {72, 72});
  return close;
}

}  // namespace Lumaville::Profile
