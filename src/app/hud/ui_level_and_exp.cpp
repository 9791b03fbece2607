/*
 * Shows the player's level, the progress to the next one and a picture for the level's band. Build
 * has to create the widgets before Initialize paints the current values and subscribes to later
 * changes. Every change then runs through OnUpdate, which repaints first and afterwards checks
 * whether the review page is due. Loading the picture takes time, so a lifetime token guards the
 * widget against being destroyed meanwhile.
 */
#include "app/hud/ui_level_and_exp.hpp"

#include <exception>
#include <utility>

#include "ui/widgets/labelled_button.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "base/format.hpp"
#include "content/sprite_loader.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/math.hpp"
#include "engine/prefs.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "player/level_and_exp.hpp"
#include "player/player_data.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {

namespace {

// The number dark over its band's light tile; the fill green over its dark track.
constexpr lv::engine::Color kLevelTextColor{0.12f, 0.12f, 0.16f, 1};
constexpr lv::engine::Color kExpTrackColor{0.1f, 0.1f, 0.14f, 0.75f};
constexpr lv::engine::Color kExpFillColor{0.45f, 0.85f, 0.4f, 1};

}  // namespace

UILevelAndExp::UILevelAndExp() = default;

UILevelAndExp::~UILevelAndExp() {
  // The token dies before the subscription is cut, so a picture still loading will not touch this
  // object.
  EndLifetime();
  subscription_.Disconnect();
}

// The index is padded to two digits: 3 gives "UI[Level03]". The loader is asked for plain
// "Level03", while the image takes this longer form.
std::string UILevelAndExp::LevelBgAddress(int levelIndex) { return lv::Format("UI[Level{0:D2}]", levelIndex); }

// Repaints on every call but subscribes once, since a second subscription would handle each change
// twice. The first painting bypasses OnUpdate, so merely showing the widget does not lead to the
// review page.
void UILevelAndExp::Initialize() {
  UpdateLevelAndExp(this, AliveToken(), PlayerData::LevelAndExp.Level(), PlayerData::LevelAndExp.GetRatioExpToNextLevel())
      .Forget();
  if (isInitialize_) return;
  const lv::core::LifetimeToken alive = AliveToken();
  subscription_ = PlayerData::LevelAndExp.SubscribeOnBaseLevelAndExpUpdate([this, alive](std::uint8_t level, float ratio) {
    if (alive) OnPlayerLevelAndExpUpdate(level, ratio);
  });
  isInitialize_ = true;
}

void UILevelAndExp::OnPlayerLevelAndExpUpdate(std::uint8_t level, float ratio) {
  OnUpdate(this, AliveToken(), level, ratio).Forget();
}

lv::engine::Task<void> UILevelAndExp::OnUpdate(UILevelAndExp* self, lv::core::LifetimeToken alive, std::uint8_t level,
                                               float ratio) {
  co_await UpdateLevelAndExp(self, alive, level, ratio);
  co_await CheckLevelCondition(level);
}

lv::engine::Task<void> UILevelAndExp::UpdateLevelAndExp(UILevelAndExp* self, lv::core::LifetimeToken alive,
                                                        std::uint8_t level, float ratio) {
  // The cast makes the level print as a number and not as a character.
  if (auto* text = self->levelText.Get()) text->SetText(lv::Format("{0}", static_cast<int>(level)));
  if (auto* bar = self->expImage.Get()) bar->SetFillAmount(ratio);
  co_await SetLevelBg(self, alive, LevelAndExp::GetLevelIndex(level));
}

lv::engine::Task<void> UILevelAndExp::SetLevelBg(UILevelAndExp* self, lv::core::LifetimeToken alive, int levelIndex) {
  // Within the same band the picture stays, so gaining experience causes no reload or flicker.
  if (levelIndex == self->currentIndex_) co_return;
  lv::engine::ui::Image* image = self->levelBgImage.Get();
  if (image != nullptr) {
    // The old band's picture is removed at once and does not stand behind the new number during
    // the load.
    image->SetSprite("");
    image->gameObject()->SetActive(true);
  }
  const std::string name = lv::Format("Level{0:D2}", levelIndex);
  SpriteLoader::Sprite sprite;
  // The failure is kept and not thrown on, so the token is tested first and OnUpdate still reaches
  // the review check.
  std::exception_ptr error;
  try {
    sprite = co_await SpriteLoader::LoadUIIconAndMainSpriteAsync(name);
  } catch (...) {
    error = std::current_exception();
  }
  if (!alive) co_return;
  if (error) lv::engine::Debug::LogWarning("[UILevelAndExp] The band picture " + name + " did not load");
  // A picture that did not load leaves the image empty; the band still counts as shown.
  if (auto* shown = self->levelBgImage.Get(); shown != nullptr && sprite != nullptr) shown->SetSprite(LevelBgAddress(levelIndex));
  // Set after the wait, when the object is known to be alive. A failed picture is therefore not
  // requested again until the band changes.
  self->currentIndex_ = levelIndex;
}

// Uses no widget, so it may finish after the widget is gone. The page opens when an update carries
// exactly kReviewLevel and the stored flag is still 0.
lv::engine::Task<void> UILevelAndExp::CheckLevelCondition(std::uint8_t level) {
  co_await lv::engine::Delay(kReviewDelayMs);
  if (level != kReviewLevel || lv::engine::PlayerPrefs::GetInt(kReviewFirstTimes, 0) != 0) co_return;
  // The flag is saved before navigating, so the page is not offered a second time, even if there
  // is no navigator.
  lv::engine::PlayerPrefs::SetInt(kReviewFirstTimes, 1);
  lv::engine::PlayerPrefs::Save();
  if (SceneNavigator* navigator = SceneNavigator::Instance()) navigator->GoTo(Node::ReviewGame, nullptr, false, true);
}

void UILevelAndExp::Build(lv::engine::Transform* parent) {
  lv::engine::GameObject* root = setting_page::MakePage("LevelAndExp", parent);
  // "Level" before the number, which stands on its band's picture, then the experience bar, its
  // fill over a dark track, so that an empty bar still reads as a bar.
  lv::engine::ui::Text* caption = setting_page::MakeKeyText("Caption", kLevelCaptionKey, root->transform(), 22);
  caption->SetAlignment(lv::engine::ui::TextAnchor::MiddleLeft);
  lv::engine::GameObject* background = setting_page::MakePage("LevelBg", root->transform());
  levelBgImage = background->AddComponent<lv::engine::ui::Image>();
  // The picture is decoration and must not catch clicks meant for what lies beneath.
  levelBgImage->SetRaycastTarget(false);
  lv::engine::ui::Text* level = setting_page::MakeText("Level", root->transform());
  level->SetAlignment(lv::engine::ui::TextAnchor::MiddleCenter);
  level->SetColor(kLevelTextColor);
  levelText = level;
  lv::engine::GameObject* track = setting_page::MakePage("ExpTrack", root->transform());
  auto* trackImage = track->AddComponent<lv::engine::ui::Image>();
  trackImage->SetColor(kExpTrackColor);
  trackImage->SetRaycastTarget(false);
  lv::engine::GameObject* bar = setting_page::MakePage("Exp", root->transform());
  auto* fill = bar->AddComponent<lv::engine::ui::Image>();
  // The filled type is what lets SetFillAmount show part of the bar: a ratio of 0.25 fills a
  // quarter.
  fill->SetType(lv::engine::ui::Image::Type::Filled);
  fill->SetColor(kExpFillColor);
  fill->SetRaycastTarget(false);
  expImage = fill;
}

}  // namespace Lumaville
