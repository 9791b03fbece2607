/*
 * Shows a won reward as a falling picture with an effect, and supplies the templates for the popup
 * and the fishing rod. A show loads the sprite, starts the drop animation, waits for the showing
 * time, clears the popup and then calls the caller's action. showSerial_ ties these steps
 * together: each show and each reset raises it, and a show that resumes with an older number
 * leaves the popup alone. Without a content system, RegisterTemplates has to run before
 * LoadMinigameTemplate can find these prefabs.
 */
#include "minigame/gathering/reward_popup.hpp"

#include <algorithm>
#include <exception>
#include <map>
#include <utility>

#include "content/addressable_helper.hpp"
#include "content/sprite_loader.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/layer_mask.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/renderer.hpp"
#include "engine/skeleton/animation_state.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skeleton_data.hpp"
#include "engine/skeleton/skeleton_renderers.hpp"
#include "engine/tasks.hpp"
#include "engine/transform.hpp"
#include "room/furniture/furniture_animation.hpp"
#include "services/content/assets.hpp"
#include "services/content/content_system.hpp"

namespace Lumaville {

namespace {

using lv::engine::GameObject;
using lv::engine::Ref;
using lv::engine::skeleton::SkeletonAnimation;
using lv::engine::skeleton::SkeletonData;

constexpr const char* kPopupTemplatePaths[] = {"Prefabs/Minigame/MinigameRewardPopup", "Prefabs/Minigame/Fishing/FishingPopup",
                                               "Prefabs/Minigame/Loykratong/LoykratongPopup"};
constexpr const char* kRodAnimationPath = "Prefabs/Minigame/Fishing/SpotFishingAnimation";
constexpr const char* kRewardPopupLayer = "RewardPopup";

// The drop: the picture's bone falls onto the spot in 1.5 s.
std::shared_ptr<const SkeletonData> DropRig() {
  // A function-local static: parsed on the first call and then shared by the popups built here.
  static const std::shared_ptr<const SkeletonData> rig = SkeletonData::Parse(
      R"({"name":"MinigameRewardPopup","bones":[{"name":"root"},{"name":"reward","parent":"root","y":1.5}],)"
      R"("slots":[{"name":"glow","bone":"reward","attachment":"glow"}],)"
      R"("skins":[{"name":"default","attachments":[{"slot":"glow","name":"glow","width":120,"height":120}]}],)"
      R"("animations":[{"name":"drop_reward_01","duration":1.5}]})");
  return rig;
}

// The rod: at rest, cast, playing and ending (numbers 0 to 3).
std::shared_ptr<const SkeletonData> RodRig() {
  static const std::shared_ptr<const SkeletonData> rig = SkeletonData::Parse(
      R"({"name":"SpotFishingAnimation","bones":[{"name":"root"},{"name":"tip","parent":"root","x":2}],)"
      R"("slots":[{"name":"rod","bone":"root","attachment":"rod"},{"name":"line","bone":"tip","attachment":"line"}],)"
      R"("skins":[{"name":"default","attachments":[{"slot":"rod","name":"rod","width":200,"height":12},)"
      R"({"slot":"line","name":"line","width":4,"height":90}]}],)"
      R"("animations":[{"name":"idle","duration":1},{"name":"cast","duration":0.6},{"name":"playing","duration":1},)"
      R"({"name":"ending","duration":0.6}]})");
  return rig;
}

// A negative layer number is not applied, and the object then keeps the layer it has.
void OnRewardLayer(GameObject* object) {
  const int layer = lv::engine::LayerMask::NameToLayer(kRewardPopupLayer);
  if (layer >= 0) object->SetLayer(layer);
}

GameObject* BuildRewardPopup(const std::string& name) {
  GameObject* root = GameObject::Create(name);
  OnRewardLayer(root);
  GameObject* animation = GameObject::Create("Animation", root->transform());
  OnRewardLayer(animation);
  auto* skeleton = animation->AddComponent<SkeletonAnimation>();
  skeleton->InitializeRenderer();
  if (std::shared_ptr<const SkeletonData> rig = DropRig()) skeleton->Initialize(rig);
  GameObject* image = GameObject::Create("Reward", animation->transform());
  OnRewardLayer(image);
  // The same height as the rig's reward bone, 1.5 above the root.
  image->transform()->SetLocalPosition({0, 1.5f, 0});
  image->AddComponent<lv::engine::SpriteRenderer>()->sortingOrder = PublicMinigameRewardPopup::DefaultSortOrder;
  // ResolveParts finds this object by the name "Vfx", so the two must stay alike. It begins
  // inactive, as the effect is switched on when a show starts.
  GameObject* vfx = GameObject::Create("Vfx", root->transform());
  vfx->SetActive(false);
  auto* popup = root->AddComponent<PublicMinigameRewardPopup>();
  popup->rewardAnimation = skeleton;
  popup->rewardImage = image->GetComponent<lv::engine::SpriteRenderer>();
  popup->vfxObject = vfx;
  return root;
}

GameObject* BuildRodAnimation() {
  GameObject* root = GameObject::Create("SpotFishingAnimation");
  GameObject* rod = GameObject::Create("Rod", root->transform());
  auto* skeleton = rod->AddComponent<SkeletonAnimation>();
  skeleton->InitializeRenderer();
  if (std::shared_ptr<const SkeletonData> rig = RodRig()) skeleton->Initialize(rig);
  auto* animation = root->AddComponent<FurnitureAnimation>();
  animation->mainAnimation = skeleton;
  animation->Init();
  return root;
}

// The end of a show that started with `serial`, after the showing time: the reset, unless the
// popup was reset or shown again meanwhile, then the action.
lv::engine::Task<void> FinishShowAfterShowingTime(Ref<PublicMinigameRewardPopup> popup, std::uint64_t serial,
                                                 std::function<void()> onClose, bool sameShow);

}  // namespace

// ---- the popup

void PublicMinigameRewardPopup::Awake() { ResolveParts(); }

// Called first by the methods that change the parts, because a handle may be empty or belong to
// another popup. Handles that already lie under this object are kept, so calling it again changes
// nothing.
void PublicMinigameRewardPopup::ResolveParts() {
  lv::engine::Transform* own = transform();
  // A copy's handles still name the original's parts: it takes those under its own object.
  if (!rewardAnimation || !rewardAnimation->transform()->IsChildOf(own)) {
    rewardAnimation = GetComponentInChildren<SkeletonAnimation>(true);
  }
  if (!rewardImage || !rewardImage->transform()->IsChildOf(own)) {
    rewardImage = GetComponentInChildren<lv::engine::SpriteRenderer>(true);
  }
  if (!vfxObject || !vfxObject->transform()->IsChildOf(own)) {
    lv::engine::Transform* vfx = own->Find("Vfx");
    vfxObject = vfx != nullptr ? vfx->gameObject() : nullptr;
  }
}

// The strings are taken by value so that they live in the coroutine's frame across the load. An
// empty id or key, or no content system, gives null without loading.
lv::engine::Task<PublicMinigameRewardPopup::Sprite> PublicMinigameRewardPopup::GetRewardSprite(std::string rewardId,
                                                                                              std::string key) {
  if (rewardId.empty() || key.empty() || lv::services::content::ContentSystem::Current() == nullptr) co_return nullptr;
  Sprite sprite = co_await SpriteLoader::SpriteAtlasManager().LoadSpriteByGroupKeyAsync(key, rewardId);
  co_return sprite;
}

// A null sprite clears the picture and the recorded address together, so that shownSprite_ names
// only a picture that was loaded.
void PublicMinigameRewardPopup::SetSprite(const Sprite& sprite, const std::string& address) {
  ResolveParts();
  shownSprite_ = sprite != nullptr ? address : std::string();
  if (lv::engine::SpriteRenderer* image = rewardImage.Get()) image->sprite = sprite != nullptr ? sprite->CreateEngineSprite() : nullptr;
}

// Changes the picture alone: showSerial_ stays as it is, so a running show still ends at its time.
lv::engine::Task<void> PublicMinigameRewardPopup::SetRewardSprite(std::string rewardId, std::string key) {
  // Taken before the first suspension, since the popup may be destroyed during the load and its
  // members must not be touched after that.
  Ref<PublicMinigameRewardPopup> self(this);
  Sprite sprite = co_await GetRewardSprite(rewardId, key);
  if (!self) co_return;
  SetSprite(sprite, SpriteFromAtlasLoader::AtlasAddress(key, rewardId));
}

lv::engine::Task<void> PublicMinigameRewardPopup::ShowRewardAsync(std::string rewardId, std::string key,
                                                                 std::function<void()> onClose) {
  Ref<PublicMinigameRewardPopup> self(this);
  // Suppose show A takes 1, and show B takes 2 while A's picture loads. A resumes, finds 1 against
  // 2, leaves B's picture alone and goes on to its own onClose at once. If the popup itself is
  // gone, the show ends without calling onClose.
  const std::uint64_t serial = ++showSerial_;
  shownRewardId_ = rewardId;
  Sprite sprite = co_await GetRewardSprite(rewardId, key);
  if (!self) co_return;
  // Reset or shown again while the picture loaded: this show is over.
  const bool sameShow = serial == showSerial_;
  if (sameShow) {
    SetSprite(sprite, SpriteFromAtlasLoader::AtlasAddress(key, rewardId));
    SetActiveVfxObject(true);
    SetStartAnimation();
  }
  co_await FinishShowAfterShowingTime(self, serial, std::move(onClose), sameShow);
}

// Loads the sprite before returning, unlike ShowRewardAsync, so picture and animation start within
// the call. Only the ending runs on as a forgotten task, and it gets sameShow as true because this
// method does not suspend.
void PublicMinigameRewardPopup::ShowReward(std::string rewardId, std::string key, std::function<void()> onClose) {
  const std::uint64_t serial = ++showSerial_;
  shownRewardId_ = rewardId;
  SetActiveVfxObject(true);
  Sprite sprite;
  if (!rewardId.empty() && !key.empty() && lv::services::content::ContentSystem::Current() != nullptr) {
    sprite = SpriteLoader::LoadSpritesFromAtlasGroupKey(key, rewardId);
  }
  SetSprite(sprite, SpriteFromAtlasLoader::AtlasAddress(key, rewardId));
  SetStartAnimation();
  FinishShowAfterShowingTime(Ref<PublicMinigameRewardPopup>(this), serial, std::move(onClose), true).Forget();
}

namespace {

lv::engine::Task<void> FinishShowAfterShowingTime(Ref<PublicMinigameRewardPopup> popup, std::uint64_t serial,
                                                 std::function<void()> onClose, bool sameShow) {
  if (sameShow) {
    co_await PublicMinigameRewardPopup::WaitShowingTime();
    if (!popup) co_return;
    // Without this test the end of an older show would wipe the picture of a newer one.
    if (popup->IsShowOf(serial)) {
      popup->ResetAnimation();
      popup->EndShowPopup();
    }
  }
  // Called last, so that an action which starts the next show does not have it cleared by this
  // one's reset. It also runs for an overtaken show.
  if (onClose) onClose();
}

}  // namespace

void PublicMinigameRewardPopup::SetStartAnimation() {
  ResolveParts();
  SkeletonAnimation* skeleton = rewardAnimation.Get();
  // Track 0, played once without looping; CurrentAnimation reads the same track.
  if (skeleton != nullptr && skeleton->state() != nullptr) skeleton->state()->SetAnimation(0, DropRewardAnimationName, false);
}

// Works without a popup object, so a caller that holds one has to test its Ref after the wait.
lv::engine::Task<void> PublicMinigameRewardPopup::WaitShowingTime() { co_await lv::engine::Delay(DurationTimeInt); }

void PublicMinigameRewardPopup::ResetAnimation() {
  ResolveParts();
  SkeletonAnimation* skeleton = rewardAnimation.Get();
  // Restores the pose only; the animation stays on its track until EndShowPopup clears it.
  if (skeleton != nullptr && skeleton->skeleton() != nullptr) skeleton->skeleton()->SetToSetupPose();
}

void PublicMinigameRewardPopup::EndShowPopup() {
  ResolveParts();
  // Raising the number makes a pending end of show miss its match, so it will not reset the popup
  // a second time.
  ++showSerial_;
  shownRewardId_.clear();
  shownSprite_.clear();
  if (lv::engine::SpriteRenderer* image = rewardImage.Get()) {
    image->sprite.reset();
    // An order given through SetSortOrder lasts until this reset and must be set again for a later
    // show.
    image->sortingOrder = DefaultSortOrder;
  }
  SkeletonAnimation* skeleton = rewardAnimation.Get();
  if (skeleton != nullptr && skeleton->state() != nullptr) skeleton->state()->ClearTracks();
  SetActiveVfxObject(false);
}

// Ends the show early. The action given to that show is still called when its showing time runs
// out, if the popup still exists, so passing the same action here makes it run twice.
void PublicMinigameRewardPopup::HideReward(const std::function<void()>& onClose) {
  EndShowPopup();
  if (onClose) onClose();
}

void PublicMinigameRewardPopup::SetSortOrder(int order) {
  ResolveParts();
  if (lv::engine::SpriteRenderer* image = rewardImage.Get()) image->sortingOrder = order;
}

void PublicMinigameRewardPopup::SetActiveVfxObject(bool active) {
  ResolveParts();
  GameObject* vfx = vfxObject.Get();
  if (vfx != nullptr && vfx->activeSelf() != active) vfx->SetActive(active);
}

// Reads the handle as it stands, without ResolveParts. An empty string stands for no skeleton, no
// entry on track 0, or an empty animation.
std::string PublicMinigameRewardPopup::CurrentAnimation() const {
  const SkeletonAnimation* skeleton = rewardAnimation.Get();
  const auto* state = skeleton != nullptr ? skeleton->state() : nullptr;
  const auto entry = state != nullptr ? state->GetCurrent(0) : nullptr;
  return entry != nullptr && !entry->isEmptyAnimation() ? entry->animationName : std::string();
}

int PublicMinigameRewardPopup::SortOrder() const {
  const lv::engine::SpriteRenderer* image = rewardImage.Get();
  return image != nullptr ? image->sortingOrder : DefaultSortOrder;
}

bool PublicMinigameRewardPopup::IsVfxShown() const {
  const GameObject* vfx = vfxObject.Get();
  return vfx != nullptr && vfx->activeSelf();
}

void PublicMinigameRewardPopup::RegisterTemplates() {
  for (const char* path : kPopupTemplatePaths) {
    const std::string address(path);
    const std::string name = address.substr(address.rfind('/') + 1);
    // The builder runs later, so it holds its own copy of the name. The last part of the path,
    // such as "FishingPopup", becomes the object's name.
    lv::engine::PrefabRegistry::Register(address, [name] { return BuildRewardPopup(name); });
  }
  lv::engine::PrefabRegistry::Register(kRodAnimationPath, [] { return BuildRodAnimation(); });
}

// ---- the templates

GameObject* LoadMinigameTemplate(const std::string& path) {
  if (path.empty()) return nullptr;
  // A content system, when there is one, answers alone: the registry is not tried here even if
  // nothing is found.
  if (lv::services::content::ContentSystem::Current() != nullptr) {
    return ResourcesHelper::LoadPrefabGameObject(path, "", true);
  }
  if (!lv::engine::PrefabRegistry::Contains(path)) return nullptr;
  // Without the content system the templates are made once from the registry and kept on an
  // inactive shelf, so that they stay asleep, under an object kept across scenes like the pools.
  constexpr std::string_view kHolder = "(minigame templates)";
  GameObject* holder = GameObject::Find(kHolder);
  if (holder == nullptr) {
    holder = GameObject::Create(std::string(kHolder));
    lv::engine::Object::DontDestroyOnLoad(holder);
    GameObject* shelf = GameObject::Create("shelf", holder->transform());
    shelf->SetActive(false);
  }
  lv::engine::Transform* shelf = holder->transform()->Find("shelf");
  if (shelf == nullptr) return nullptr;
  // One place on the shelf per path (the template keeps its own name, which its copies take).
  std::string place = path;
  // Makes the path one flat object name, so "Prefabs/Minigame/MinigameRewardPopup" becomes
  // "Prefabs|Minigame|MinigameRewardPopup".
  std::replace(place.begin(), place.end(), '/', '|');
  // A place counts only when it holds a child, which GetChild(0) needs. The caller gets the kept
  // template itself, not a copy, so a change made to it shows in later uses of the same path.
  if (lv::engine::Transform* kept = shelf->Find(place); kept != nullptr && kept->childCount() > 0) {
    return kept->GetChild(0)->gameObject();
  }
  GameObject* at = GameObject::Create(place, shelf);
  return lv::engine::PrefabRegistry::Instantiate(path, at->transform());
}

}  // namespace Lumaville
