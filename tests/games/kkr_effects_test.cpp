// VuduvAdido's pooled effects and its audio player on the virtual clock: effects retired one a
// frame and returned to their pool, delayed effects, the loops kept once and stopped together, a
// sound from another room unheard, and the round's pushes heard through the game manager.
#include "games/vuduvadido/kkr_effects.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/pooling.hpp"
#include "engine/game_object.hpp"
#include "engine/transform.hpp"
#include "games/vuduvadido/kkr_game_manager.hpp"
#include "support/game/content_parts_fixture.hpp"
#include "support/game/local_save_store.hpp"
#include "ui/sound/sound_manager.hpp"

namespace Lumaville::test {
namespace {

using lv::engine::GameObject;

class KKREffectsTest : public lv::test::ContentPartsFixture {
 protected:
  void SetUp() override {
    BringUpCatalog();
    Download("g_Audio");
    Download("g_Prefabs");
    saveStore.emplace(dataDir.Path());
    SoundManager::RegisterAudioPrefabs();
    GameObject* holder = GameObject::Create("KKREffects");
    effects = holder->AddComponent<KKREffectManager>();
    prefab = GameObject::Create("HpPotionEffect", holder->transform());
    prefab->SetActive(false);
    audio.game = &game;
  }
  void TearDown() override {
    saveStore.reset();
    ContentPartsFixture::TearDown();
  }
  static std::int32_t Idle(const std::string& pool) { return Pooling::Instance()->IdleCount(pool); }
  static bool Looping(SfxEnum sfx) { return SoundManager::Instance()->IsLoopSFXPlaying(SfxData::GetSfxName(sfx)); }

  // A round in the house's draw with the local player in the hall (room "1").
  void Play() {
    game.SetLocalPlayer("me");
    game.OnServerPush(671, "2");
    game.OnServerPush(671, "3");
    game.OnServerPush(631, R"({"randomZone":[1,2,3,4,5,6]})");
    game.OnServerPush(632, R"({"playerId":"me","posX":0,"posY":0,"stat":{"hp":100}})");
    game.OnServerPush(632, R"({"playerId":"you","posX":0,"posY":0,"stat":{"hp":100}})");
  }

  std::optional<lv::test::ScopedLocalSaveStore> saveStore;
  KKREffectManager* effects = nullptr;
  GameObject* prefab = nullptr;
  KKRGameManager game;
  KKRAudioPlayer audio;
};

TEST_F(KKREffectsTest, EffectsComeFromTheirPoolAndRetireOneAFrameInOrder) {
  int created = 0;
  effects->CreateEffect(prefab, {1, 0, 2}, 0, 1.5f, [&created] { ++created; });
  effects->CreateEffect(prefab, {3, 0, 4}, 0, 1.5f);
  EXPECT_EQ(created, 1);
  EXPECT_EQ(effects->arriveCount, 2);
  EXPECT_EQ(Idle("HpPotionEffect"), 0) << "two copies preloaded, both taken";
  const auto& first = effects->effectObject.at(effects->effectUpdaterList.front().objectId);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_FLOAT_EQ(first->transform()->position().z, 2);

  effects->UpdateEffect(1.0f);
  EXPECT_EQ(effects->arriveCount, 2);
  effects->UpdateEffect(0.6f);
  EXPECT_EQ(effects->arriveCount, 1) << "the first one ends; the second is not aged in that frame";
  EXPECT_EQ(Idle("HpPotionEffect"), 1);
  EXPECT_FLOAT_EQ(effects->effectUpdaterList.front().lifeTime, 0.5f);
  effects->UpdateEffect(0.6f);
  EXPECT_EQ(effects->arriveCount, 0);
  EXPECT_EQ(Idle("HpPotionEffect"), 2);
  EXPECT_TRUE(effects->effectObject.empty());

  // A third take reuses a returned copy; a missing template shows nothing.
  effects->CreateEffect(prefab, {}, 0, 1.5f);
  EXPECT_EQ(Idle("HpPotionEffect"), 1);
  effects->CreateEffect(nullptr, {}, 0, 1.5f);
  EXPECT_EQ(effects->arriveCount, 1);
}

TEST_F(KKREffectsTest, ADelayedEffectAppearsOnceItsGameTimeHasPassed) {
  int created = 0;
  effects->CreateEffect(prefab, {}, 300, 1.5f, [&created] { ++created; });
  EXPECT_EQ(effects->arriveCount, 0);
  EXPECT_EQ(effects->DelayedCount(), 1u);
  effects->UpdateEffect(0.2f);
  EXPECT_EQ(created, 0);
  effects->UpdateEffect(0.2f);
  EXPECT_EQ(created, 1);
  EXPECT_EQ(effects->arriveCount, 1);
  EXPECT_EQ(effects->DelayedCount(), 0u);
  Tick(2.0);
  EXPECT_EQ(effects->arriveCount, 0) << "the frame loop ages it";
}

TEST_F(KKREffectsTest, LoopsAreStartedOnceStoppedByNameAndAllTogether) {
  audio.PlayLoopSFX(SfxEnum::searching);
  audio.PlayLoopSFX(SfxEnum::searching);
  EXPECT_EQ(audio.loopSfxPlaying, std::vector<SfxEnum>{SfxEnum::searching});
  EXPECT_TRUE(Looping(SfxEnum::searching));
  audio.StopLoopSFX(SfxEnum::searching);
  EXPECT_TRUE(audio.loopSfxPlaying.empty());
  EXPECT_FALSE(Looping(SfxEnum::searching));

  // An empty list stops nothing, not even a knocking started elsewhere.
  SoundManager::Instance()->PlayLoopSFX(SfxData::GetSfxName(SfxEnum::doorKnock));
  audio.StopAllLoopSFX();
  EXPECT_TRUE(Looping(SfxEnum::doorKnock));
  audio.PlayLoopSFX(SfxEnum::searching);
  audio.PlayLoopSFX(SfxEnum::repairGenerator);
  audio.StopAllLoopSFX();
  EXPECT_TRUE(audio.loopSfxPlaying.empty());
  for (SfxEnum sfx : {SfxEnum::searching, SfxEnum::repairGenerator, SfxEnum::doorKnock}) {
    EXPECT_FALSE(Looping(sfx)) << SfxData::GetSfxName(sfx);
  }
  EXPECT_EQ(audio.StopCount(), 2);
}

TEST_F(KKREffectsTest, TheRoundsPushesSoundThroughTheAudioPlayerAndOtherRoomsAreUnheard) {
  game.SetSender([](std::int64_t, std::optional<std::string>) {});
  game.SetSoundHook([this](KKRGameManager::SoundCue cue, SfxEnum sfx, const std::string& roomId) {
    using Cue = KKRGameManager::SoundCue;
    if (cue == Cue::Once) roomId.empty() ? audio.PlaySFX(sfx) : audio.PlaySFXWithRoomOcclusion(sfx, roomId);
    if (cue == Cue::Loop) audio.PlayLoopSFX(sfx);
    if (cue == Cue::StopLoop) audio.StopLoopSFX(sfx);
    if (cue == Cue::StopAll) audio.StopAllLoopSFX();
  });
  Play();
  ASSERT_NE(game.LocalRoom(), nullptr);

  // The repair loops until the generator runs again, which every client hears.
  game.OnServerPush(673, R"({"isActive":false})");
  EXPECT_EQ(audio.LastHeard(), SfxEnum::lightOff);
  game.Repair();
  EXPECT_TRUE(Looping(SfxEnum::repairGenerator));
  game.OnServerPush(673, R"({"isActive":true})");
  EXPECT_FALSE(Looping(SfxEnum::repairGenerator));
  EXPECT_EQ(audio.LastHeard(), SfxEnum::lightOn);

  // A search loops until the local player's find; another player's find does not end it.
  const std::string here = game.House().FurnitureOf(game.LocalRoom()->id).front()->id;
  game.Search(here);
  EXPECT_TRUE(Looping(SfxEnum::searching));
  game.OnServerPush(672, R"({"playerId":"you","itemId":"","decorateId":")" + here + R"("})");
  EXPECT_TRUE(Looping(SfxEnum::searching));
  game.OnServerPush(672, R"({"playerId":"me","itemId":"item011","decorateId":")" + here + R"("})");
  EXPECT_FALSE(Looping(SfxEnum::searching));
  EXPECT_EQ(audio.LastHeard(), SfxEnum::foundItem);

  // A refused search stops its loop too.
  game.Search(here);
  game.OnRequestRefused(635);
  EXPECT_FALSE(Looping(SfxEnum::searching));

  // A tower lit in another room is not heard here; one in this room is.
  const KKRFurniture* far = nullptr;
  const KKRFurniture* near = nullptr;
  for (const KKRFurniture& f : game.House().Furniture()) {
    if (f.type != KKRFurnitureType::FlameTower) continue;
    (f.roomId == game.LocalRoom()->id ? near : far) = &f;
  }
  ASSERT_NE(far, nullptr);
  const std::int32_t heard = audio.HeardCount();
  game.OnServerPush(641, R"({"playerId":"you","decorateId":")" + far->id + R"(","itemId":"item001","enable":true})");
  EXPECT_EQ(audio.HeardCount(), heard);
  if (near != nullptr) {
    game.OnServerPush(641, R"({"playerId":"you","decorateId":")" + near->id + R"(","itemId":"item002","enable":true})");
    EXPECT_EQ(audio.LastHeard(), SfxEnum::kindTouch);
  }

  // The end of the round stops whatever still loops.
  game.Repair();
  game.OnServerPush(671, "4");
  EXPECT_TRUE(audio.loopSfxPlaying.empty());
  EXPECT_FALSE(Looping(SfxEnum::repairGenerator));
}

}  // namespace
}  // namespace Lumaville::test
