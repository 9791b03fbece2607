#include "games/arcade/arcade_panel_layout.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/math.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "games/arcade/arcade_panels.hpp"
#include "localization/localization_system.hpp"
#include "ui/widgets/panel_layout.hpp"
#include "ui/widgets/rect_of.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {

namespace ui = lv::engine::ui;
using lv::engine::Color;
using lv::engine::GameObject;
using lv::engine::Vector2;

namespace {

constexpr Vector2 kMiddle{0.5f, 0.5f};
constexpr Vector2 kTopLeft{0, 1};
constexpr Vector2 kTopRight{1, 1};
constexpr Vector2 kTop{0.5f, 1};
// The top band: the information bar's row, and under it the play's readings.
constexpr float kBarHeight = 120;
constexpr float kRowTop = -20;
constexpr float kRowHeight = 80;
constexpr float kReadingsTop = arcade_layout::kBandTop;
constexpr float kReadingWidth = 260;
constexpr float kGap = 16;
constexpr float kCloseSide = 96;
// The area a game's own play widgets flow in: below the top band, above the bottom edge.
constexpr Vector2 kPlayArea{1840, 700};
constexpr Vector2 kIntroCard{1100, 640};
constexpr Vector2 kResultCard{1000, 600};
constexpr Vector2 kAlertCard{900, 460};
constexpr Color kCardColor{0.13f, 0.15f, 0.22f, 1};
constexpr Color kBarColor = arcade_layout::kPlateColor;
constexpr Color kGoColor{0.3f, 0.62f, 0.34f, 1};
constexpr Color kBackColor{0.55f, 0.3f, 0.34f, 1};

using arcade_layout::PlaceText;

void PlaceButton(ui::Button* button, Vector2 anchor, Vector2 offset, Vector2 size, const Color* color = nullptr) {
  if (button == nullptr) return;
  setting_page::PlacePart(button, anchor, offset, size);
  if (color == nullptr) return;
  if (auto* image = button->GetComponent<ui::Image>()) image->SetColor(*color);
}

// A card of `size` in the middle of the panel, behind its widgets.
void GiveCard(GameObject* panel, Vector2 size) {
  GameObject* card = GameObject::Create("Card", panel->transform());
  auto* rect = card->AddComponent<lv::engine::RectTransform>();
  rect->SetAsFirstSibling();
  // Hung from its top edge, so that the arrangement of what is left unplaced counts it as placed.
  setting_page::Place(rect, kMiddle, {0, 0}, size);
  rect->SetPivot({0.5f, 1});
  rect->SetAnchoredPosition({0, size.y / 2});
  card->AddComponent<ui::Image>()->SetColor(kCardColor);
}

// A label over the whole button: a text of its own that `label` then refers to, or an existing one
// moved onto the button.
ui::Text* LabelOn(ui::Button* button, ui::Text* label, const std::string& text) {
  if (button == nullptr) return label;
  if (label == nullptr) label = setting_page::MakeText("Label", button->transform());
  label->transform()->SetParent(button->transform(), false);
  setting_page::Fill(setting_page::RectOf(label), 6);
  label->SetFontSize(32);
  label->SetAlignment(ui::TextAnchor::MiddleCenter);
  if (!text.empty()) label->SetText(text);
  return label;
}

void LayOutInformation(ArcadeInfomationElement& info, ArcadeIntroductionPanel* intro) {
  GameObject* bar = GameObject::Create("Bar", info.transform());
  auto* strip = bar->AddComponent<lv::engine::RectTransform>();
  strip->SetAsFirstSibling();
  strip->SetAnchorMin({0, 1});
  strip->SetAnchorMax({1, 1});
  strip->SetPivot({0.5f, 1});
  strip->SetAnchoredPosition({0, 0});
  strip->SetSizeDelta({0, kBarHeight});
  bar->AddComponent<ui::Image>()->SetColor(kBarColor);
  setting_page::PlacePart(info.ticketImage.Get(), kTopLeft, {32, kRowTop}, {kRowHeight, kRowHeight});
  PlaceText(info.ticketText.Get(), kTopLeft, {32 + kRowHeight + 12, kRowTop}, {160, kRowHeight}, 40,
            ui::TextAnchor::MiddleLeft);
  const float scoreRight = -(24 + kCloseSide + 24);
  PlaceText(info.totalScoreText.Get(), kTopRight, {scoreRight, kRowTop}, {180, kRowHeight}, 40,
            ui::TextAnchor::MiddleRight);
  PlaceText(info.totalScoreLabel.Get(), kTopRight, {scoreRight - 180 - kGap, kRowTop}, {240, kRowHeight}, 30,
            ui::TextAnchor::MiddleRight);
  // How to play stands on the introduction's card; the reward and point captions head nothing the
  // scene shows and stay hidden.
  PlaceText(info.howToPlayLabel.Get(), kMiddle, {0, 240}, {kIntroCard.x - 100, 70}, 44, ui::TextAnchor::MiddleCenter);
  PlaceText(info.howToPlayInfoText.Get(), kMiddle, {0, 50}, {kIntroCard.x - 140, 280}, 30, ui::TextAnchor::UpperCenter);
  for (ui::Text* caption : {info.rewardLabel.Get(), info.pointLabel.Get()}) {
    if (caption != nullptr) caption->gameObject()->SetActive(false);
  }
  auto* only = info.gameObject()->AddComponent<ArcadeIntroductionOnly>();
  if (intro != nullptr) only->introduction = intro->gameObject();
  for (ui::Text* part : {info.howToPlayLabel.Get(), info.howToPlayInfoText.Get()}) {
    if (part != nullptr) only->parts.emplace_back(part->gameObject());
  }
}

void LayOutIntroduction(ArcadeIntroductionPanel& intro) {
  GiveCard(intro.gameObject(), kIntroCard);
  const float buttonsAt = -kIntroCard.y / 2 + 100;
  PlaceButton(intro.quitButton.Get(), kMiddle, {-200, buttonsAt}, {340, 100}, &kBackColor);
  PlaceButton(intro.startButton.Get(), kMiddle, {200, buttonsAt}, {340, 100}, &kGoColor);
  LabelOn(intro.quitButton.Get(), nullptr, LocalizationSystem::GetText("arcade_leave"));
  LabelOn(intro.startButton.Get(), nullptr, LocalizationSystem::GetText("arcade_start"));
}

// The captions of the readings a game shows during a play, by the reading's object.
constexpr std::pair<std::string_view, std::string_view> kReadingCaptions[] = {
    {"Score", "unit_title_score"},    {"LevelProgress", "unit_title_level"}, {"BunnyHits", "arcade_bunnies"},
    {"CarrotHits", "arcade_carrots"}, {"Meter", "arcade_distance"},          {"Distance", "arcade_distance"},
    {"PlayTime", "arcade_time"},      {"Scoopers", "arcade_scoops"},
};

std::string_view CaptionOf(std::string_view reading) {
  for (const auto& [name, key] : kReadingCaptions) {
    if (name == reading) return key;
  }
  return {};
}

// A reading in the row under the information bar: its caption over its value, in a holder of its own.
void PlaceReading(ui::Text& value, std::string_view captionKey, float centre) {
  lv::engine::Transform* panel = value.transform()->parent();
  GameObject* holder = GameObject::Create(value.gameObject()->name() + "Reading", panel);
  setting_page::Place(holder->AddComponent<lv::engine::RectTransform>(), kTop, {centre, kReadingsTop},
                      {kReadingWidth, 104});
  holder->AddComponent<ui::Image>()->SetColor(kBarColor);
  ui::Text* caption = setting_page::MakeText("Caption", holder->transform());
  caption->SetText(LocalizationSystem::GetText(captionKey));
  PlaceText(caption, kTop, {0, -4}, {kReadingWidth - 16, 36}, 24, ui::TextAnchor::MiddleCenter);
  value.transform()->SetParent(holder->transform(), false);
  PlaceText(&value, kTop, {0, -40}, {kReadingWidth - 16, 60}, 36, ui::TextAnchor::MiddleCenter);
  // A count the game writes at its first change starts from nothing.
  if (value.text().empty()) value.SetText("0");
}

// The play's close button in the top right corner, the readings of the play (its score, time,
// hits) in a row under the information bar, each under its caption, and a message of the play
// (a call to start) large in the middle; the game's other widgets flow below the top band.
// Returns whether the play reads out its own score, which then stands for the information bar's.
bool LayOutMainGame(ArcadeMainGamePanel& main) {
  PlaceButton(main.closeButton.Get(), kTopRight, {-24, -12}, {kCloseSide, kCloseSide});
  lv::engine::Transform* at = main.transform();
  std::vector<std::pair<ui::Text*, std::string_view>> readings;
  for (int i = 0; i < at->childCount(); ++i) {
    GameObject* child = at->GetChild(i)->gameObject();
    auto* text = child->activeSelf() ? child->GetComponent<ui::Text>() : nullptr;
    if (text == nullptr) continue;
    const std::string_view caption = CaptionOf(child->name());
    if (!caption.empty()) {
      readings.emplace_back(text, caption);
    } else {
      PlaceText(text, kMiddle, {0, 120}, {1200, 120}, 64, ui::TextAnchor::MiddleCenter);
      text->SetOutline(Color(0.1f, 0.12f, 0.2f, 1), 3);
    }
  }
  const float width = static_cast<float>(readings.size()) * (kReadingWidth + kGap) - kGap;
  for (std::size_t i = 0; i < readings.size(); ++i) {
    const float centre = -width / 2 + static_cast<float>(i) * (kReadingWidth + kGap) + kReadingWidth / 2;
    PlaceReading(*readings[i].first, readings[i].second, centre);
  }
  if (auto* later = main.GetComponent<setting_page::ArrangeLater>()) later->area = kPlayArea;
  return std::any_of(readings.begin(), readings.end(),
                     [](const auto& reading) { return reading.first->gameObject()->name() == "Score"; });
}

void LayOutResult(ArcadeGameResultPanel& result) {
  GiveCard(result.gameObject(), kResultCard);
  PlaceText(result.title.Get(), kMiddle, {0, 200}, {kResultCard.x - 200, 90}, 56, ui::TextAnchor::MiddleCenter);
  PlaceText(result.textScore.Get(), kMiddle, {0, 80}, {kResultCard.x - 100, 70}, 40, ui::TextAnchor::MiddleCenter);
  PlaceText(result.textReward.Get(), kMiddle, {0, -10}, {kResultCard.x - 100, 60}, 34, ui::TextAnchor::MiddleCenter);
  // The score's rewards in a row under the score, where the claim's loading icon stood.
  if (!result.rewardNotifyParent) {
    GameObject* row = GameObject::Create("Rewards", result.transform());
    row->AddComponent<lv::engine::RectTransform>();
    result.rewardNotifyParent = row;
  }
  if (lv::engine::RectTransform* row = setting_page::RectOf(result.rewardNotifyParent.Get())) {
    setting_page::Place(row, kMiddle, {0, 12}, {kResultCard.x - 100, 72});
  }
  if (GameObject* loading = result.loadingIcon.Get())
    setting_page::Place(setting_page::RectOf(loading), kMiddle, {0, -10}, {80, 80});
  if (ExternalPanel* window = result.window.Get()) setting_page::Fill(setting_page::RectOf(window));
  PlaceButton(result.closeButton.Get(), kMiddle, {kResultCard.x / 2 - 52, kResultCard.y / 2 - 52}, {80, 80});
  PlaceButton(result.playAgainButton.Get(), kMiddle, {0, -kResultCard.y / 2 + 100}, {400, 100}, &kGoColor);
  // The continue button's label: "Play again" until a victory names it "Next".
  result.textNextButtonLabel = LabelOn(result.playAgainButton.Get(), result.textNextButtonLabel.Get(),
                                       LocalizationSystem::GetText("arcade_play_again"));
}

// The ticket question stands over the introduction: the screen dimmed under its card, its buttons
// lower than the card's middle but clear of the introduction's.
void LayOutAlert(ArcadeAlertPopup& alert) {
  GiveCard(alert.gameObject(), kAlertCard);
  GameObject* shade = GameObject::Create("Shade", alert.transform());
  auto* rect = shade->AddComponent<lv::engine::RectTransform>();
  rect->SetAsFirstSibling();
  setting_page::Fill(rect);
  shade->AddComponent<ui::Image>()->SetColor(Color(0, 0, 0, 0.5f));
  PlaceText(alert.title.Get(), kMiddle, {0, 175}, {kAlertCard.x - 200, 60}, 44, ui::TextAnchor::MiddleCenter);
  PlaceText(alert.message.Get(), kMiddle, {0, 95}, {kAlertCard.x - 100, 90}, 32, ui::TextAnchor::MiddleCenter);
  if (GameObject* ticket = alert.ticketElement.Get()) {
    setting_page::Place(setting_page::RectOf(ticket), kMiddle, {0, 4}, {80, 80});
    if (ui::Image* icon = alert.ticketIcon.Get()) setting_page::Fill(setting_page::RectOf(icon));
  }
  constexpr float kButtonsAt = -118;
  PlaceButton(alert.cancelButton.Get(), kMiddle, {-170, kButtonsAt}, {300, 90}, &kBackColor);
  PlaceButton(alert.confirmButton.Get(), kMiddle, {170, kButtonsAt}, {300, 90}, &kGoColor);
  alert.cancelText = LabelOn(alert.cancelButton.Get(), alert.cancelText.Get(), std::string());
  alert.confirmText = LabelOn(alert.confirmButton.Get(), alert.confirmText.Get(), std::string());
  PlaceButton(alert.closeButton.Get(), kMiddle, {kAlertCard.x / 2 - 52, kAlertCard.y / 2 - 52}, {80, 80});
  auto* pair = alert.gameObject()->AddComponent<ArcadeButtonPair>();
  pair->left = alert.cancelButton.Get();
  pair->right = alert.confirmButton.Get();
  pair->apart = 170;
}

}  // namespace

namespace arcade_layout {

void PlaceText(ui::Text* text, Vector2 anchor, Vector2 offset, Vector2 size, float fontSize, ui::TextAnchor alignment) {
  if (text == nullptr) return;
  setting_page::PlacePart(text, anchor, offset, size);
  text->SetFontSize(fontSize);
  text->SetAlignment(alignment);
}

ui::Text* Caption(GameObject* parent, std::string_view key, Vector2 anchor, Vector2 offset, Vector2 size,
                  float fontSize, ui::TextAnchor alignment) {
  ui::Text* caption = setting_page::MakeText("Caption", parent->transform());
  caption->SetText(LocalizationSystem::GetText(key));
  PlaceText(caption, anchor, offset, size, fontSize, alignment);
  return caption;
}

void PlaceBar(GameObject* bar, ui::Image* fill, Vector2 anchor, Vector2 offset, Vector2 size, Color fill_color) {
  if (bar == nullptr) return;
  setting_page::Place(setting_page::RectOf(bar), anchor, offset, size);
  if (bar->GetComponent<ui::Image>() == nullptr) bar->AddComponent<ui::Image>()->SetColor(kPlateColor);
  if (fill == nullptr) return;
  setting_page::Fill(setting_page::RectOf(fill), 4);
  fill->SetColor(fill_color);
}

void ShowGauge(ui::Slider& gauge, Color fill_color) {
  if (gauge.GetComponent<ui::Image>() == nullptr) gauge.gameObject()->AddComponent<ui::Image>()->SetColor(kPlateColor);
  if (gauge.fillRect() != nullptr) return;
  GameObject* fill = GameObject::Create("Fill", gauge.transform());
  auto* rect = fill->AddComponent<lv::engine::RectTransform>();
  setting_page::Fill(rect, 4);
  fill->AddComponent<ui::Image>()->SetColor(fill_color);
  gauge.SetFillRect(rect);
}

void PlacePicture(ui::Image* image, std::string_view sprite, Vector2 anchor, Vector2 offset, Vector2 size) {
  if (image == nullptr) return;
  setting_page::PlacePart(image, anchor, offset, size);
  image->SetSprite(std::string(sprite));
}

void LabelButton(ui::Button* button, std::string_view key) {
  LabelOn(button, nullptr, LocalizationSystem::GetText(key));
}

}  // namespace arcade_layout

void ArcadeButtonPair::LateUpdate() {
  ui::Button* buttons[] = {left.Get(), right.Get()};
  const bool both = buttons[0] != nullptr && buttons[1] != nullptr && buttons[0]->gameObject()->activeSelf() &&
                    buttons[1]->gameObject()->activeSelf();
  for (int i = 0; i < 2; ++i) {
    auto* rect = buttons[i] ? dynamic_cast<lv::engine::RectTransform*>(buttons[i]->transform()) : nullptr;
    if (rect == nullptr) continue;
    const float x = both ? (i == 0 ? -apart : apart) : 0;
    const Vector2 at = rect->anchoredPosition();
    if (at.x != x) rect->SetAnchoredPosition({x, at.y});
  }
}

void ArcadeIntroductionOnly::LateUpdate() {
  const GameObject* intro = introduction.Get();
  const bool shown = intro != nullptr && intro->activeInHierarchy();
  for (const lv::engine::Ref<GameObject>& part : parts) {
    GameObject* object = part.Get();
    if (object != nullptr && object->activeSelf() != shown) object->SetActive(shown);
  }
}

void LayOutArcadePanels(ArcadeExternalUIManager& panels) {
  if (ArcadeInfomationElement* info = panels.infomationElement.Get())
    LayOutInformation(*info, panels.introductionPanel.Get());
  if (ArcadeIntroductionPanel* intro = panels.introductionPanel.Get()) LayOutIntroduction(*intro);
  const bool ownScore = panels.mainGamePanel && LayOutMainGame(*panels.mainGamePanel);
  // A play that reads out its own score does not keep the information bar's: its total would
  // stand at 0 beside it.
  if (ArcadeInfomationElement* info = ownScore ? panels.infomationElement.Get() : nullptr) {
    for (ui::Text* part : {info->totalScoreLabel.Get(), info->totalScoreText.Get()}) {
      if (part != nullptr) part->gameObject()->SetActive(false);
    }
  }
  if (ArcadeGameResultPanel* result = panels.resultPanel.Get()) LayOutResult(*result);
  if (ArcadeAlertPopup* alert = panels.alertPopup.Get()) LayOutAlert(*alert);
}

}  // namespace Lumaville
