/*
 * Runs timed confirmation prompts, kept by request id. The controller builds an element, gives it
 * the request, registers it and shows it; the element then waits for a tap, its countdown or a
 * call from the controller. Each outcome marks the element, which sets isPreventCommand_, stops
 * the countdown, shows a mark for a while and leads to Hide, where the element unregisters and
 * destroys itself. Accepting can also force-reject elements of the features its request lists.
 */
#include "ui/widgets/ui_confirmation_controller.hpp"

#include <algorithm>
#include <utility>

#include "engine/shown.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "engine/tween.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/text.hpp"

namespace Lumaville {

using lv::engine::SetShown;

using lv::engine::GameObject;
using lv::engine::Ref;
using lv::engine::Tweens;

namespace {


void Invoke(const CreateElementRequest::Callback& callback, UIConfirmationElement* element) {
  if (callback) callback(element);
}

}  // namespace

// ---- the element

void UIConfirmationElement::Init(CreateElementRequest request, UIConfirmationController* controller) {
  // Create calls this once per element, right after Build has made the buttons, as the click
  // listeners are added here.
  request_ = std::move(request);
  controller_ = controller;
  Ref<UIConfirmationElement> self(this);
  if (auto* accept = acceptButton.Get()) accept->onClick.AddListener([self] {
      if (self) self->OnConfirm();
    });
  if (auto* cancel = cancelButton.Get()) cancel->onClick.AddListener([self] {
      if (self) self->OnReject(false);
    });
}

void UIConfirmationElement::Show(const std::string& message, float lifeTime) {
  // A lifetime of 0 or less falls back to LifeTime, so a request without a duration still gets a
  // countdown.
  lifeTime_ = lifeTime <= 0 ? LifeTime : lifeTime;
  if (auto* text = messageText.Get()) text->SetText(message);
  Ref<UIConfirmationElement> self(this);
  if (auto* group = canvasGroup.Get()) {
    group->SetAlpha(0.0f);
    // Taps are let in only once the fade-in completes, so a prompt appearing under a finger is not
    // answered by accident.
    group->SetBlocksRaycasts(false);
    auto fade = Tweens::Fade(group, 1.0f, FadeTime);
    fade->OnComplete([self] {
      if (!self) return;
      if (auto* g = self->canvasGroup.Get()) g->SetBlocksRaycasts(true);
    });
    tweens_.push_back(fade);
  }
  if (GameObject* bar = progressObject.Get()) {
    // The shrinking bar is itself the timer: with a lifetime of 10 its X scale reaches 0 after 10
    // seconds, and that completion raises the timeout. An element without a progress object has no
    // timeout.
    progress_ = Tweens::ScaleX(bar->transform(), 0.0f, lifeTime_);
    progress_->OnComplete([self] {
      if (self) self->OnTimeout();
    });
  }
}

void UIConfirmationElement::ShowWaitingRequest(const std::string& message, float lifeTime) {
  Show(message, lifeTime);
  SetShown(acceptButton, true);
  SetShown(cancelButton, true);
  SetShown(waittingRequestTitleObj.Get(), true);
  SetShown(waittingResponseTitleObj.Get(), false);
}

void UIConfirmationElement::ShowWaitingResponse(const std::string& message, float lifeTime) {
  Show(message, lifeTime);
  SetShown(acceptButton, false);
  SetShown(cancelButton, false);
  SetShown(waittingRequestTitleObj.Get(), false);
  SetShown(waittingResponseTitleObj.Get(), true);
}

void UIConfirmationElement::OnConfirm() {
  // The validator is asked at the moment of confirming. If it says no, the confirm becomes a
  // rejection: onReject runs instead of onConfirm, and no other feature is rejected.
  if (request_.confirmValidator && !request_.confirmValidator->IsValidate()) {
    MarkRejected();
    Invoke(request_.onReject, this);
    return;
  }
  if (isPreventCommand_) return;
  // The callback runs before the mark. If it marks this element itself, MarkAccepted finds the
  // flag set and keeps that mark.
  Invoke(request_.onConfirm, this);
  MarkAccepted();
  if (controller_ != nullptr) controller_->ExecuteComnandConfirmReject(this);
}

void UIConfirmationElement::OnReject(bool forceReject) {
  // An ordinary reject stops at an element that is already decided; a forced one goes past that
  // check.
  if (isPreventCommand_ && !forceReject) return;
  MarkRejected();
  Invoke(request_.onReject, this);
}

void UIConfirmationElement::OnTimeout() {
  if (isPreventCommand_) return;
  MarkRejected();
  Invoke(request_.onTimeout, this);
}

void UIConfirmationElement::MarkAccepted() {
  if (isPreventCommand_) return;
  InteractionOff();
  ShowMark(acceptedObject.Get());
  isPreventCommand_ = true;
}

void UIConfirmationElement::MarkRejected() {
  InteractionOff();
  ShowMark(rejectedObject.Get());
  isPreventCommand_ = true;
}

void UIConfirmationElement::InteractionOff() {
  // The group stops taking taps and the buttons disappear at once, while the element stays visible
  // for its mark.
  if (auto* group = canvasGroup.Get()) group->SetBlocksRaycasts(false);
  SetShown(acceptButton, false);
  SetShown(cancelButton, false);
}

void UIConfirmationElement::ShowMark(GameObject* mark) {
  // Stopping the countdown keeps a decided element from timing out while its mark is on screen.
  if (progress_) {
    progress_->Kill();
    progress_.reset();
  }
  Ref<UIConfirmationElement> self(this);
  if (mark != nullptr) {
    SetShown(mark, true);
    // The mark starts at scale 0 so that the tween to 1 makes it pop up.
    mark->transform()->SetLocalScale({0, 0, 0});
    auto pop = Tweens::Scale(mark->transform(), 1.0f, MarkScaleTime);
    pop->SetEase(lv::engine::Ease::InBounce);
    tweens_.push_back(pop);
  }
  // This is scheduled even when there is no mark object, so a decided element still leaves the
  // screen.
  tweens_.push_back(Tweens::DelayedCall(
      ShowMarkTime,
      [self] {
        if (self) self->Hide();
      },
      false));
}

void UIConfirmationElement::Hide() {
  Ref<UIConfirmationElement> self(this);
  // The element unregisters before it is destroyed, because the controller needs its request id
  // and pointer to find the entry. The Ref is tested first, as the fade may end after the element
  // is gone.
  const auto leave = [self] {
    if (!self) return;
    self->KillTweens();
    if (self->controller_ != nullptr) self->controller_->RemoveFormDictContainer(self.Get());
    lv::engine::Object::Destroy(self->gameObject());
  };
  // Without a canvas group there is nothing to fade, so the element leaves immediately.
  auto* group = canvasGroup.Get();
  if (group == nullptr) {
    leave();
    return;
  }
  group->SetBlocksRaycasts(false);
  group->SetAlpha(1.0f);
  auto fade = Tweens::Fade(group, 0.0f, FadeTime);
  fade->OnComplete(leave);
  tweens_.push_back(fade);
}

void UIConfirmationElement::KillTweens() {
  if (progress_) progress_->Kill();
  progress_.reset();
  for (auto& tween : tweens_) tween->Kill();
  tweens_.clear();
}

// Clear destroys elements without going through Hide, so the tweens are stopped here as well.
void UIConfirmationElement::OnDestroy() { KillTweens(); }

UIConfirmationElement* UIConfirmationElement::Build(lv::engine::Transform* parent) {
  GameObject* object = setting_page::MakePage("UIConfirmationElement", parent);
  auto* element = object->AddComponent<UIConfirmationElement>();
  element->canvasGroup = object->AddComponent<lv::engine::ui::CanvasGroup>();
  element->messageText = setting_page::MakeText("Message", object->transform());
  element->acceptButton = setting_page::MakeButton("Accept", object->transform());
  element->cancelButton = setting_page::MakeButton("Cancel", object->transform());
  element->waittingRequestTitleObj = setting_page::MakePage("RequestTitle", object->transform());
  element->waittingResponseTitleObj = setting_page::MakePage("ResponseTitle", object->transform());
  element->progressObject = setting_page::MakePage("Progress", object->transform());
  element->acceptedObject = setting_page::MakePage("Accepted", object->transform());
  element->rejectedObject = setting_page::MakePage("Rejected", object->transform());
  // Both marks start hidden; ShowMark turns on the one that fits the outcome.
  element->acceptedObject->SetActive(false);
  element->rejectedObject->SetActive(false);
  return element;
}

// ---- the controller

bool UIConfirmationController::IsExisted(const std::string& id) const { return Find(id) != nullptr; }

// An entry whose element was destroyed also gives null, so IsExisted reports its id as free and
// Create can use it again.
UIConfirmationElement* UIConfirmationController::Find(const std::string& id) const {
  auto it = createdElement_.find(id);
  return it == createdElement_.end() ? nullptr : it->second.Get();
}

// Returns a copy because rejecting or confirming runs callbacks that may add or remove entries,
// which would upset a loop over the map itself. Callers test each Ref, as an earlier step may have
// destroyed a later element.
std::vector<Ref<UIConfirmationElement>> UIConfirmationController::Elements() const {
  std::vector<Ref<UIConfirmationElement>> elements;
  for (const auto& [id, element] : createdElement_) elements.push_back(element);
  return elements;
}

UIConfirmationElement* UIConfirmationController::Create(CreateElementRequest request) {
  // A second request with an id still in use is dropped: the first element stays as it is and none
  // of the new request's callbacks run.
  if (IsExisted(request.id)) return nullptr;
  GameObject* parent = container.Get();
  UIConfirmationElement* element = UIConfirmationElement::Build(parent ? parent->transform() : nullptr);
  // The id is copied before the request is moved into the element, since the map needs it
  // afterwards.
  const std::string id = request.id;
  element->Init(std::move(request), this);
  createdElement_.insert_or_assign(id, Ref<UIConfirmationElement>(element));
  return element;
}

void UIConfirmationController::CreateWaittingRequestElement(CreateElementRequest request) {
  // Duration and message are read out first, because the request is moved away in the call to
  // Create.
  const float duration = request.waitingDuration;
  const std::string message = request.message;
  if (UIConfirmationElement* element = Create(std::move(request))) element->ShowWaitingRequest(message, duration);
}

void UIConfirmationController::CreateWaitingResponseElement(CreateElementRequest request) {
  const float duration = request.waitingDuration;
  const std::string message = request.message;
  if (UIConfirmationElement* element = Create(std::move(request))) element->ShowWaitingResponse(message, duration);
}

void UIConfirmationController::MarkAcceppted(const std::string& id, bool executeCommnadConfirmRejectTarget) {
  UIConfirmationElement* element = Find(id);
  if (element == nullptr) return;
  element->MarkAccepted();
  if (executeCommnadConfirmRejectTarget) ExecuteComnandConfirmReject(element);
}

void UIConfirmationController::MarkRejected(const std::string& id) {
  if (UIConfirmationElement* element = Find(id)) element->MarkRejected();
}

void UIConfirmationController::HideElement(const std::string& id) {
  if (UIConfirmationElement* element = Find(id)) element->Hide();
}

void UIConfirmationController::MarkRejectedWidthMatchesUserId(const std::string& userId) {
  for (const auto& element : Elements()) {
    if (element && element->Request().userId == userId) element->MarkRejected();
  }
}

// True means the reject was carried out; a missing or already decided element gives false and no
// callback.
bool UIConfirmationController::RejectTargetElement(const std::string& id) {
  UIConfirmationElement* element = Find(id);
  if (element == nullptr || element->isPreventCommand()) return false;
  element->OnReject(false);
  return true;
}

void UIConfirmationController::ForceRejectWidthMatchesFeatureType(FeatureType feature) {
  // Unknown is refused as a filter; otherwise it would match every request that carries no
  // feature.
  if (feature == FeatureType::unknown) return;
  for (const auto& element : Elements()) {
    if (element && element->Request().featureType == feature) element->OnReject(true);
  }
}

void UIConfirmationController::ForceConfirmWidthMatchesFeature(FeatureType feature) {
  if (feature == FeatureType::unknown) return;
  for (const auto& element : Elements()) {
    if (element && element->Request().featureType == feature) element->OnConfirm();
  }
}

void UIConfirmationController::ForceRejectWidthMatchesKeyword(ConfirmationType keyword) {
  if (keyword == ConfirmationType::unknown) return;
  for (const auto& element : Elements()) {
    if (element && element->Request().keyword == keyword) element->OnReject(true);
  }
}

void UIConfirmationController::ForceConfirmWidthMatchesKeyword(ConfirmationType keyword) {
  if (keyword == ConfirmationType::unknown) return;
  for (const auto& element : Elements()) {
    if (element && element->Request().keyword == keyword) element->OnConfirm();
  }
}

void UIConfirmationController::ExecuteComnandConfirmReject(UIConfirmationElement* element) {
  if (element == nullptr) return;
  // The list is copied because the rejections run callbacks, during which the element may go away.
  const std::vector<FeatureType> rejected = element->Request().rejectFeature;
  const FeatureType own = element->Request().featureType;
  for (FeatureType feature : rejected) {
    // The element's own feature is skipped so that it does not reject itself: with own feature A
    // and the list {A, B}, only B's elements are rejected.
    if (feature != own) ForceRejectWidthMatchesFeatureType(feature);
  }
}

void UIConfirmationController::RemoveFormDictContainer(UIConfirmationElement* element) {
  if (element == nullptr) return;
  auto it = createdElement_.find(element->Request().id);
  // The pointer is compared as well as the id, so an element that leaves late does not remove a
  // newer one registered under the same id.
  if (it != createdElement_.end() && it->second.Get() == element) createdElement_.erase(it);
}

void UIConfirmationController::Clear() {
  const auto elements = Elements();
  // The map is emptied before anything is destroyed, so lookups made during destruction find no
  // entries. Neither reject nor timeout callbacks run on this path.
  createdElement_.clear();
  for (const auto& element : elements) {
    if (element) lv::engine::Object::DestroyImmediate(element->gameObject());
  }
}

void UIConfirmationController::Build(lv::engine::Transform* parent) {
  // New elements are created under this container; while it is unset, Create passes a null parent.
  container = setting_page::MakePage("UIConfirmationController", parent);
}

}  // namespace Lumaville
