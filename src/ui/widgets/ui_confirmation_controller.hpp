#pragma once
// The HUD's bar of player-to-player requests: a vertical stack of timed elements kept by id.
// A waiting-request element (a request another player sent) has accept and cancel buttons; a
// waiting-response element (a request the local player sent) waits for the other side. An element
// is decided once (accepted, rejected or timed out), shows its mark for ShowMarkTime, fades out
// and leaves the bar; accepting one may reject the pending elements of other feature types.
// Main thread.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "protocol/duel_codes.hpp"

namespace lv::engine {
class Tween;
}  // namespace lv::engine

namespace Lumaville {

class UIConfirmationElement;

class IConfirmValidator {
 public:
  virtual ~IConfirmValidator() = default;
  virtual bool IsValidate() = 0;
};

struct CreateElementRequest {
  using Callback = std::function<void(UIConfirmationElement*)>;
  std::string id;
  std::string userId;
  std::string message;
  FeatureType featureType = FeatureType::unknown;
  ConfirmationType keyword = ConfirmationType::unknown;
  std::vector<FeatureType> rejectFeature;
  Callback onConfirm;
  Callback onTimeout;
  Callback onReject;
  float waitingDuration = 0;  // seconds; 0 or less: the element's LifeTime
  std::shared_ptr<IConfirmValidator> confirmValidator;
};

class UIConfirmationController;

class UIConfirmationElement final : public lv::engine::Behaviour {
 public:
  static constexpr float LifeTime = 10.0f;
  static constexpr float FadeTime = 0.5f;
  static constexpr float ShowMarkTime = 2.0f;
  static constexpr float MarkScaleTime = 0.3f;

  lv::engine::Ref<lv::engine::ui::CanvasGroup> canvasGroup;
  lv::engine::Ref<lv::engine::ui::Text> messageText;
  lv::engine::Ref<lv::engine::ui::Button> acceptButton;
  lv::engine::Ref<lv::engine::ui::Button> cancelButton;
  lv::engine::Ref<lv::engine::GameObject> waittingRequestTitleObj;
  lv::engine::Ref<lv::engine::GameObject> waittingResponseTitleObj;
  lv::engine::Ref<lv::engine::GameObject> progressObject;
  lv::engine::Ref<lv::engine::GameObject> acceptedObject;
  lv::engine::Ref<lv::engine::GameObject> rejectedObject;

  const CreateElementRequest& Request() const { return request_; }
  bool isPreventCommand() const { return isPreventCommand_; }
  // The life given to the progress bar by Show (seconds).
  float lifeTime() const { return lifeTime_; }

  void Init(CreateElementRequest request, UIConfirmationController* controller);
  void ShowWaitingRequest(const std::string& message, float lifeTime);
  void ShowWaitingResponse(const std::string& message, float lifeTime);
  void OnConfirm();
  void OnReject(bool forceReject);
  void OnTimeout();
  void MarkAccepted();
  void MarkRejected();
  void Hide();

  // An element object with its widgets under `parent`.
  static UIConfirmationElement* Build(lv::engine::Transform* parent);

 protected:
  void OnDestroy() override;

 private:
  void Show(const std::string& message, float lifeTime);
  void InteractionOff();
  void ShowMark(lv::engine::GameObject* mark);
  void KillTweens();

  CreateElementRequest request_;
  UIConfirmationController* controller_ = nullptr;
  bool isPreventCommand_ = false;
  float lifeTime_ = LifeTime;
  std::shared_ptr<lv::engine::Tween> progress_;
  std::vector<std::shared_ptr<lv::engine::Tween>> tweens_;
};

class UIConfirmationController {
 public:
  lv::engine::Ref<lv::engine::GameObject> container;

  bool IsExisted(const std::string& id) const;
  void CreateWaittingRequestElement(CreateElementRequest request);
  void CreateWaitingResponseElement(CreateElementRequest request);
  void MarkAcceppted(const std::string& id, bool executeCommnadConfirmRejectTarget);
  void MarkRejected(const std::string& id);
  void MarkRejectedWidthMatchesUserId(const std::string& userId);
  bool RejectTargetElement(const std::string& id);
  void HideElement(const std::string& id);
  void ForceRejectWidthMatchesFeatureType(FeatureType feature);
  void ForceConfirmWidthMatchesFeature(FeatureType feature);
  void ForceRejectWidthMatchesKeyword(ConfirmationType keyword);
  void ForceConfirmWidthMatchesKeyword(ConfirmationType keyword);
  void ExecuteComnandConfirmReject(UIConfirmationElement* element);
  void RemoveFormDictContainer(UIConfirmationElement* element);
  // Every element destroyed at once, without fades or callbacks.
  void Clear();

  UIConfirmationElement* Find(const std::string& id) const;
  std::size_t Count() const { return createdElement_.size(); }

  void Build(lv::engine::Transform* parent);

 private:
  UIConfirmationElement* Create(CreateElementRequest request);
  // The elements in id order (the map may change while they run).
  std::vector<lv::engine::Ref<UIConfirmationElement>> Elements() const;

  std::map<std::string, lv::engine::Ref<UIConfirmationElement>> createdElement_;
};

}  // namespace Lumaville
