/*
 * Switches the work button between its normal and auto-working looks, and runs the developer
 * strip's clock and hide switch. WorkingButton::Build makes the objects and fills the refs, and
 * the setters for the button, badge and canvas do nothing while their ref is empty. Entering
 * auto-working swaps the click listener; leaving it restores the look alone. The clock is a
 * detached loop that ends through its cancellation source, and the aura list is kept between a
 * hide and the next show.
 */
#include "app/hud/working_button.hpp"

#include <utility>

#include "app/hud/hud_widgets.hpp"
#include "town/beginner_guide_events.hpp"
#include "ui/widgets/screen_fit.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "core/time_utils.hpp"
#include "engine/game_object.hpp"
#include "engine/tags.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/text.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/noti_point.hpp"

namespace Lumaville {

using hud::SetShown;

using lv::engine::GameObject;
using lv::engine::Ref;

// ---- the work button

GameObject* WorkingButton::ButtonObject() const {
  const auto* b = button.Get();
  return b ? b->gameObject() : nullptr;
}

void WorkingButton::AddListener(std::function<void()> onClick) {
  if (auto* b = button.Get()) {
    b->onClick.AddListener(std::move(onClick));
    // Counted only when a button took the listener, so a call made before the button is set leaves
    // the count as it was.
    ++listeners_;
  }
}

void WorkingButton::RemoveListener() {
  if (auto* b = button.Get()) b->onClick.RemoveAllListeners();
  listeners_ = 0;
}

lv::engine::Task<void> WorkingButton::Show() { return ShowLater(Ref<WorkingButton>(this)); }

// Static and given a Ref instead of this, because the component may be destroyed during the delay;
// the Ref is tested before the button is touched.
lv::engine::Task<void> WorkingButton::ShowLater(Ref<WorkingButton> self) {
  co_await lv::engine::Delay(kShowDelayMs);
  if (self) SetShown(self->ButtonObject(), true);
}

void WorkingButton::Hide() {
  SetShown(ButtonObject(), false);
  BeginnerGuideEvents::ClickButtonGuide().Invoke();
}

bool WorkingButton::IsShow() const {
  const GameObject* object = ButtonObject();
  return object != nullptr && object->activeSelf();
}

void WorkingButton::SetInteractable(bool isInteractable) {
  if (auto* b = button.Get()) b->SetInteractable(isInteractable);
}

void WorkingButton::SetEnableNotiPoint(bool isEnable) {
  if (auto* badge = notiPoint.Get()) badge->SetNotiStatus(isEnable);
}

void WorkingButton::SetSortOrder(int order) {
  if (auto* c = canvas.Get()) c->SetSortingOrder(order);
}

void WorkingButton::SetActiveAutoIcon(bool isActive) { SetShown(autoImage.Get(), isActive); }

// The old listeners must go before the new one is added: AddListener appends, so a click would
// otherwise run the earlier action as well as open the work board.
void WorkingButton::SetupOnStartAutoWorking() {
  SetActiveAutoIcon(true);
  RemoveListener();
  AddListener([] {
    if (SceneNavigator* navigator = SceneNavigator::Instance()) navigator->GoTo(Node::WorkBoard);
  });
  Show().Forget();
  SetEnableNotiPoint(true);
  // Lowers the canvas from DefaultSortinOrder (10) to 0 for as long as auto-working lasts;
  // SetOnEndAutoWorking puts 10 back.
  SetSortOrder(0);
}

// Resets the badge, sort order and red dot. The work board listener and the button's visibility
// are left alone, so they change only through RemoveListener and Hide.
void WorkingButton::SetOnEndAutoWorking() {
  SetActiveAutoIcon(false);
  SetSortOrder(DefaultSortinOrder);
  SetEnableNotiPoint(false);
}

WorkingButton* WorkingButton::Build(lv::engine::Transform* parent) {
  GameObject* root = setting_page::MakePage("WorkingButton", parent);
  auto* working = root->AddComponent<WorkingButton>();
  working->canvas = root->AddComponent<lv::engine::ui::Canvas>();
  setting_page::FitToScreen(root);
  working->canvas->SetSortingOrder(DefaultSortinOrder);
  lv::engine::ui::Button* b = setting_page::MakeButton("Button", root->transform());
  working->button = b;
  GameObject* dot = setting_page::MakePage("NotiPoint", b->transform());
  auto* badge = dot->AddComponent<NotiPoint>();
  working->notiPoint = badge;
  working->autoImage = setting_page::MakePage("Auto", b->transform());
  working->autoImage->SetActive(false);
  badge->SetNotiStatus(false);
  // Only the button's own object starts hidden. The root that carries the component and canvas
  // stays as made, and Show later switches on this same object.
  b->gameObject()->SetActive(false);
  return working;
}

// ---- the developer strip

CheatUiButton::~CheatUiButton() { StopClock(); }

void CheatUiButton::StopClock() {
  if (!updateDateTimeCancelSource_) return;
  updateDateTimeCancelSource_->Cancel();
  updateDateTimeCancelSource_.reset();
}

void CheatUiButton::UpdateCheatDate() {
  // Cancels a running clock first, so a repeated call leaves one loop writing to the label, not
  // two.
  StopClock();
  updateDateTimeCancelSource_ = std::make_unique<lv::engine::CancellationTokenSource>();
  RunClock(cheatDateLabel, updateDateTimeCancelSource_->Token()).Forget();
}

// Takes the label and token by value and uses no member, so the loop does not depend on the strip
// still existing. An empty label skips the write but keeps the loop going.
lv::engine::Task<void> CheatUiButton::RunClock(Ref<lv::engine::ui::Text> label, lv::engine::CancellationToken token) {
  while (!token.IsCancellationRequested()) {
    if (auto* text = label.Get()) text->SetText(TimeUtils::GetDateTimeTextFull(TimeUtils::ClientNowOrOverride(), true, true, false, " "));
    co_await lv::engine::Delay(1000, false, token);
  }
}

void CheatUiButton::SetShowUI(bool isActive) {
  for (const auto& object : hideObject) SetShown(object.Get(), isActive);
  if (auto* show = showUIButton.Get()) SetShown(show->gameObject(), !isActive);
  // The auras are looked up once and kept, so the show that follows a hide acts on the same
  // objects the hide acted on, and a second hide does not search again.
  if (!auras_) {
    std::vector<Ref<GameObject>> found;
    for (GameObject* aura : lv::engine::Tags::FindGameObjectsWithTag(kAuraTag)) found.emplace_back(aura);
    auras_ = std::move(found);
  }
  for (const auto& aura : *auras_) SetShown(aura.Get(), isActive);
  // Dropped after a show, so the next hide searches afresh and picks up auras that have come into
  // the scene since.
  if (isActive) auras_.reset();
}

}  // namespace Lumaville
