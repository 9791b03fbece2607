#pragma once
// Duz Uda Vireva ("ard00006"): a shooting gallery. Targets of four kinds slide along the rails of a
// stage for 20 seconds, a new one every 0.4 to 0.8 s; a tap shoots at the pointer, and a hit adds
// the target's bonus (the goose takes 20 away, the score never falls below 0). A target that
// reaches the end of its rail vanishes and gives nothing. When the time is up the game is won and
// the score is claimed. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/count_down.hpp"
#include "data/sfx_data.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/tween.hpp"
#include "games/arcade/arcade_external_game_manager.hpp"
#include "games/arcade/arcade_panels.hpp"

namespace lv::engine {
class Animation;
class Camera;
class SceneManager;
}  // namespace lv::engine

namespace Lumaville {

enum class DuckieObjectType : std::int32_t { General = 0, YelloDuck = 1, WhiteDuck = 2, Goose = 3 };

struct DuckieObjectInfo {
  std::int32_t spawnWeight = 0;
  std::int32_t scoreBonus = 0;
  // The target crosses its rail in 1 / movmentSpeed seconds.
  float movmentSpeed = 1.f;
};

struct DuckieObjectRanomInfo {
  DuckieObjectType type = DuckieObjectType::General;
  std::int32_t min = 0;
  std::int32_t max = 0;
  bool isMatchesWeight(float weight) const {
    return static_cast<float>(min) <= weight && weight <= static_cast<float>(max);
  }
};

class DuckieObject : public lv::engine::Cloneable<DuckieObject> {
 public:
  DuckieObject() = default;
  // A pooled copy keeps the template's settings, not its callbacks or movement.
  DuckieObject(const DuckieObject& other)
      : Cloneable(other), hitSound(other.hitSound), depth(other.depth), hitEffectTemplate(other.hitEffectTemplate) {}

  SfxEnum hitSound = SfxEnum::duckHit;
  // The z at which the target runs.
  float depth = 0;
  lv::engine::Ref<EffectPool> hitEffectTemplate;
  std::shared_ptr<lv::engine::Tween> leaning;
  std::function<void(DuckieObject&)> onHit;
  std::function<void(DuckieObject&)> onMoveToTargetCompleted;

  const DuckieObjectInfo& Info() const { return info_; }
  const std::string& TemplateName() const { return templateName_; }
  void Initialize(DuckieObjectInfo info, std::string templateName);
  void SetListener(std::function<void(DuckieObject&)> hit, std::function<void(DuckieObject&)> moveCompleted);
  // x tweened to the target's over 1 / movmentSpeed seconds; then onMoveToTargetCompleted.
  void MoveTo(lv::engine::Vector3 target);
  // onHit, then the hit effect at the target's position.
  void Hit();

 protected:
  void OnDisable() override;

 private:
  DuckieObjectInfo info_;
  std::string templateName_;
};

class Rail : public lv::engine::Cloneable<Rail> {
 public:
  lv::engine::Ref<lv::engine::Transform> from;
  lv::engine::Ref<lv::engine::Transform> to;

  // The target at the rail's start (at its depth), moving to the rail's end.
  void Push(DuckieObject& target);
};

class HitTheDuckMainGamePanel : public lv::engine::Cloneable<HitTheDuckMainGamePanel, ArcadeMainGamePanel> {
 public:
  lv::engine::Ref<lv::engine::ui::Text> textPlayTime;
  lv::engine::Ref<lv::engine::Transform> popupContainer;
  lv::engine::Ref<ArcadeBubblePopup> scorePositivePopupTemplate;
  lv::engine::Ref<ArcadeBubblePopup> scoreNagativePopupTemplate;
  std::function<void(lv::engine::Vector3)> onTapScreen;

  void OnMouseDown(lv::engine::Vector2 position) override;
  void SetScore(std::int32_t score);
  // Whole seconds and " s.".
  void SetPlayTime(float time);
  void CreatePositiveScoreBonusPopup(std::int32_t scoreBonus, lv::engine::Vector3 position);
  void CreateNagativeScoreBonusePopup(std::int32_t scoreBonus, lv::engine::Vector3 position);
  void CreateScoreBonusPopup(const std::string& text, lv::engine::Vector3 position, const ArcadeBubblePopup* popupTemplate);
  // The text of the last bubble shown ("" before the first).
  const std::string& LastBubble() const { return lastBubble_; }

 private:
  std::string lastBubble_;
};

class HitTheDuckInfoElement : public lv::engine::Cloneable<HitTheDuckInfoElement, ArcadeInfomationElement> {
 protected:
  void Start() override;
};

class HitTheDuckGameManager final : public ArcadeExternalGameManager<HitTheDuckGameManager> {
 public:
  static constexpr float SpawnIntervalMin = 0.4f;
  static constexpr float SpawnIntervalMax = 0.8f;
  static constexpr float PlayTime = 20.f;
  static constexpr float kRayLength = 100.f;

  std::uint32_t hitLayer = lv::engine::Physics2D::AllLayers;
  lv::engine::Ref<lv::engine::Camera> overlayCamera;
  lv::engine::Ref<lv::engine::Transform> worldParent;
  std::string curtainOpenClip = "curtain_open";
  std::string curtainCloseClip = "curtain_close";
  lv::engine::Ref<lv::engine::Animation> curtainAnimation;
  lv::engine::Ref<EffectPool> clickEffectTemplate;
  std::vector<lv::engine::Ref<DuckieObject>> generalTemplatesGroup;
  std::vector<lv::engine::Ref<DuckieObject>> yellowDuckTemplatesGroup;
  std::vector<lv::engine::Ref<DuckieObject>> whiteTemplatesGroup;
  std::vector<lv::engine::Ref<DuckieObject>> gooseTemplatesGroup;
  std::vector<lv::engine::Ref<Rail>> railsGroup;
  std::map<DuckieObjectType, std::vector<lv::engine::Ref<DuckieObject>>> objectTemplateGroups;
  std::map<DuckieObjectType, DuckieObjectInfo> objectInfos;
  std::vector<lv::engine::Ref<DuckieObject>> arrivedObjects;
  std::array<DuckieObjectRanomInfo, 4> randomInfos{};
  CountDown spawnLooperCountdown;
  CountDown playTimeCountdown;
  std::int32_t score = 0;

  std::string SceneKey() override;
  std::string GameId() override { return "ard00006"; }
  std::string TicketId() override { return "mat00443__"; }
  HitTheDuckGameManager* module() override { return this; }

  void InitializeEnter() override;
  void IntroductionEnter() override;
  void GamePlayEnter() override;
  void GamePlayExit() override;
  void GameVictoryEnter() override;
  void Quit() override;

  HitTheDuckMainGamePanel* MainGamePanel() const;
  ArcadeInfomationElement* Infomation() const;
  // The target table and the draw ranges (1-30, 31-40, 41-70, 71-100).
  void FillTables();
  // The type a draw of 1 to 100 gives (General when no range holds it).
  DuckieObjectType TypeOfDraw(std::int32_t draw) const;
  void SpawnObject();
  // A shot at the pointer's screen position.
  void CheckRaycastHitObject();
  void OnHitObject(DuckieObject& target);
  void RemoveObject(DuckieObject& target);

  // The game's scene, as its content lays it out: the stage's rails, the targets' templates, the
  // overlay camera and the panels.
  static void RegisterScene(lv::engine::SceneManager& scenes);
  static void BuildScene();

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void OnSpawnCountdownCompleteted();
  void StartSpawnCountdown();
  void PlayCurtain(const std::string& clip);
  void RemoveAllObjects();
};

}  // namespace Lumaville
