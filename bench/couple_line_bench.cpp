// Twenty married couples in one match: the cost of one frame of their twenty couple lines (each
// looks both partners up, checks that one shows, takes both left hands, samples its curve and
// decides whether it shows), with the partners walking.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "avatar/helpers/avatar_bone_container.hpp"
#include "core/content_hooks.hpp"
#include "core/pooling.hpp"
#include "engine/clock.hpp"
#include "engine/game_object.hpp"
#include "engine/player_loop.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/scene_manager.hpp"
#include "engine/tasks.hpp"
#include "engine/transform.hpp"
#include "social/marriage/couple_effect.hpp"
#include "social/marriage/couple_privilege_manager.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/managers/character_pool.hpp"
#include "world/player_character.hpp"

namespace {

using namespace Lumaville;
namespace avatar = Orvenic::Hollowmere::Avatar;

// Builds forty characters with a left hand each, pairs them into twenty pooled CoupleEffect lines,
// then times frames in which all the hands move and the player loop ticks. The partner number ties
// everything together: it gives the user id, the index in the hands list and the couple the
// character belongs to. After the timing, the lines are checked once, so a run whose lines did not
// work reports an error instead of a figure.
constexpr int kCouples = 20;
constexpr double kFrame = 1.0 / 60;

std::string OnlineTemplateAddress() { return std::string(CharacterTemplates::kPrefabPath) + CharacterTemplates::kOnlinePlayer; }

// The main scene's characters, filled by hand.
class BenchCharacters : public MainGameCharacterManager {
 public:
  void Put(const std::string& userId, PlayerCharacter* character) { activeCharacters[userId] = character; }
};

void BM_TwentyCoupleLinesPerFrame(benchmark::State& state) {
  lv::engine::PlayerLoop loop(std::make_shared<lv::engine::VirtualClock>());
  lv::engine::Scheduler scheduler(loop);
  lv::engine::SceneManager scenes(loop);
  CharacterPools::ResetForTests();
  ContentHooks::ResetForTests();
  PlayerCharacterBuilder::Register(OnlineTemplateAddress(), true, nullptr, nullptr, false);
  BenchCharacters characters;
  std::vector<lv::engine::Transform*> hands;
  // Partner i is pushed at index i of hands, and the timed loop relies on that to work out each
  // hand's place.
  for (int i = 0; i < 2 * kCouples; ++i) {
    const std::string id = "partner-" + std::to_string(i);
    lv::engine::GameObject* root = lv::engine::PrefabRegistry::Instantiate(OnlineTemplateAddress());
    auto* character = root->GetComponent<PlayerCharacter>();
    character->UserId = id;
    auto* bones = root->AddComponent<avatar::AvatarBoneContainer>();
    lv::engine::GameObject* hand = lv::engine::GameObject::Create("hand_l", root->transform());
    auto* follower = hand->AddComponent<avatar::ToolBoneFollowerMesh>();
    // The slot is what links the hand_l attachment to this hand's follower; creating the child
    // object alone does not enter it in the container.
    bones->slots.push_back(avatar::BoneSlot{avatar::BoneAttachment::hand_l, follower});
    hand->transform()->SetPosition({static_cast<float>(i), 1, 0});
    hands.push_back(hand->transform());
    characters.Put(id, character);
  }
  CouplePrivilegeManager couples;
  couples.Subscribe(nullptr, nullptr);
  std::vector<CoupleEffect*> lines;
  for (int i = 0; i < kCouples; ++i) {
    CoupleEffect* effect = PoolHelper::GetPool<CoupleEffect>(couples.coupleEffectTemplate.Get());
    // As the manager takes a line: in use, it is active.
    effect->gameObject()->SetActive(true);
    // Couple i owns partners 2i and 2i + 1: couple 3 joins partner-6 and partner-7, whose hands
    // start at x = 6 and x = 7.
    effect->ownerId = {"partner-" + std::to_string(2 * i), "partner-" + std::to_string(2 * i + 1)};
    effect->poolName = couples.coupleEffectTemplate->gameObject()->name();
    effect->SetLineMaterialByCoupleLevel(i * 10);
    effect->isInited = true;
    lines.push_back(effect);
  }
  // One frame runs before the timing, so first-frame work stays out of the figure.
  loop.Tick(kFrame);
  long frame = 0;
  for (auto _ : state) {
    ++frame;
    for (std::size_t i = 0; i < hands.size(); ++i) {
      // The place is computed from i each time, so no error builds up, and the remainder keeps the
      // shift between 0 and 0.99: in frame 250, hand 6 is at x = 6.5. Both partners shift alike
      // and stay one unit apart.
      hands[i]->SetPosition({static_cast<float>(i) + 0.01f * static_cast<float>(frame % 100), 1, 0});
    }
    loop.Tick(kFrame);
  }
  int shown = 0;
  // A line counts as shown when it exists and has exactly three positions; the null test comes
  // first because positionCount is read through the pointer.
  for (CoupleEffect* line : lines) shown += line->Line() != nullptr && line->Line()->positionCount() == 3;
  if (shown != kCouples) state.SkipWithError("a couple line did not follow its partners");
  state.counters["lines"] = kCouples;
}
BENCHMARK(BM_TwentyCoupleLinesPerFrame);

}  // namespace
