// The interactable base of furniture and spots: the facing rules toward and out of a spot, the seat
// binding, the refusals of the walk, the arrival by spot type, the use count of saved interactions,
// and the texts of the furniture messages (vectors, states) as sent and as read back.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/main_game_message.hpp"
#include "data/interaction_records.hpp"
#include "dialog/location_guide.hpp"
#include "room/interaction/world_control.hpp"
#include "support/log_capture.hpp"
#include "tests/room/room_fixture.hpp"
#include "world/characters/interactable_object_by_condition.hpp"

namespace Lumaville {
namespace {

using lv::engine::Vector3;
using F = FacingDirection;

// Overrides nothing, so the tests exercise the behaviour of the base itself on a component that
// can be attached to an object.
class Probe : public InteractableObjectByCondition {};

TEST(InteractableFacingTest, TowardAndOutOfASpot) {
  struct Case {
    Vector3 target, self;
    F toward, out;
  };
  // With d as target minus self, the toward column is ForwardLeft when d.x + d.z is at least 0 and
  // ForwardRight otherwise: (1, -1) sums to 0 and counts, (0.5, -1) sums to -0.5 and does not. The
  // out column turns to the Backward facings in the two rows where d.z is positive. The last row,
  // with both differences 0, pins the tie.
  const Case cases[] = {
      {{1, 0, -1}, {0, 0, 0}, F::ForwardLeft, F::ForwardRight},  // d.x == -d.z counts
      {{0.5f, 0, -1}, {0, 0, 0}, F::ForwardRight, F::ForwardLeft},
      {{1, 0, 1}, {0, 0, 0}, F::ForwardLeft, F::BackwardRight},
      {{-2, 0, 1}, {0, 0, 0}, F::ForwardRight, F::BackwardLeft},
      {{3, 5, 2}, {3, 0, 2}, F::ForwardLeft, F::ForwardRight},  // height is not looked at
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.target.x << "," << c.target.z);
    EXPECT_EQ(InteractableObjectByCondition::GetDirectionToSpot(c.target, c.self), c.toward);
    EXPECT_EQ(InteractableObjectByCondition::GetDirectionOutSpot(c.target, c.self), c.out);
  }
  // Mirroring twice must return the start and mirroring once must change it, so the facings form
  // two pairs. As the line after the loop ties BackwardLeft to BackwardRight, ForwardRight and
  // ForwardLeft have to be the other pair.
  for (F f : {F::ForwardRight, F::ForwardLeft, F::BackwardLeft, F::BackwardRight}) {
    EXPECT_EQ(InteractableObjectByCondition::Mirror(InteractableObjectByCondition::Mirror(f)), f);
    EXPECT_NE(InteractableObjectByCondition::Mirror(f), f);
  }
  EXPECT_EQ(InteractableObjectByCondition::Mirror(F::BackwardLeft), F::BackwardRight);
}

TEST(FurnitureMessageTextTest, VectorsAndStatesReadBackAsSent) {
  // Sending keeps two decimals, so 1/3 arrives as 0.33. A vector does not survive the trip
  // exactly, and the first row below therefore expects 0.33.
  EXPECT_EQ(InteractableObjectByCondition::VectorText({1, -2.5f, 1.0f / 3}), "(1.00, -2.50, 0.33)");
  struct Case {
    const char* text;
    Vector3 value;
    bool logged;
  };
  // Brackets are optional and the number of decimals is free, but there must be exactly three
  // numbers. On any other count, or on a part that is not a number, the reader logs and returns
  // the zero vector instead of throwing, so a zero result alone does not tell failure from a real
  // zero.
  const Case cases[] = {{"(1.00, -2.50, 0.33)", {1, -2.5f, 0.33f}, false},
                        {"(-1.65, 2.8, 0)", {-1.65f, 2.8f, 0}, false},
                        {"1, 2, 3", {1, 2, 3}, false},
                        {"(1, 2)", {0, 0, 0}, true},
                        {"(1, 2, 3, 4)", {0, 0, 0}, true},
                        {"(a, 2, 3)", {0, 0, 0}, true},
                        {"", {0, 0, 0}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new capture for each row, so that a message logged for one text cannot satisfy or spoil
    // the check of the next.
    lv::test::LogCapture logs;
    const Vector3 read = WorldControl::ReadVector(c.text);
    EXPECT_NEAR(read.x, c.value.x, 1e-5);
    EXPECT_NEAR(read.y, c.value.y, 1e-5);
    EXPECT_NEAR(read.z, c.value.z, 1e-5);
    EXPECT_EQ(logs.Contains("Could not convert string to Vector3: "), c.logged);
  }
  lv::test::LogCapture logs;
  WorldControl::ReadVector("(1, 2)");
  EXPECT_TRUE(logs.Contains("Input string must contain 3 values separated by commas."));

  RoomMatchData data;
  data[OperationHashKey::Value1] = MatchValue::Of("bed-1");
  data[OperationHashKey::Value2] = MatchValue::Of("Action");
  // Sent as a number but read back as the text "3": Value1 of the result is a string whatever kind
  // of value the message carried.
  data[OperationHashKey::Value3] = MatchValue::Of(3);
  FurnitureInteractStateData read = WorldControl::ReadFurnitureInteract(data);
  EXPECT_EQ(read.State, static_cast<int>(FurnitureInteractState::Enter)) << "no State reads as Enter";
  EXPECT_EQ(read.FurnitureId, "bed-1");
  EXPECT_EQ(read.AnimationName, "Action");
  EXPECT_EQ(read.Value1, "3");
  for (FurnitureInteractState state : {FurnitureInteractState::Leave, FurnitureInteractState::SetRadioStation,
                                       FurnitureInteractState::ChangeExecuteType, FurnitureInteractState::MachineCraft}) {
    // The states travel by name and not by number, so renaming one changes what is sent. Assigning
    // to the same key replaces the state of the previous pass.
    data[OperationHashKey::State] = MatchValue::Of(std::string(FurnitureInteractStateName(state)));
    EXPECT_EQ(WorldControl::ReadFurnitureInteract(data).State, static_cast<int>(state));
  }
  data[OperationHashKey::State] = MatchValue::Of("Dance");
  // The reader itself throws on an unknown name, while FurnitureInteractSendReceive below must
  // catch that and log it; an exception escaping from there would fail the test.
  EXPECT_THROW(WorldControl::ReadFurnitureInteract(data), std::invalid_argument);
  lv::test::LogCapture dropped;
  WorldControl::FurnitureInteractSendReceive(data, "peer");
  EXPECT_TRUE(dropped.Contains("Dance")) << "an unknown state is logged and nothing is applied";

  RoomMatchData particle;
  particle[OperationHashKey::State] = MatchValue::Of("GenerateParticle");
  particle[OperationHashKey::Value1] = MatchValue::Of("bed-1");
  particle[OperationHashKey::Value2] = MatchValue::Of("053_dancing_on_bed");
  particle[OperationHashKey::Value3] = MatchValue::Of("(-1.65, 2.80, 0.00)");
  particle[OperationHashKey::Value4] = MatchValue::Of("(6.26, 6.26, 6.26)");
  // The scale uses the same vector text as the offset in Value3. Value5 is present but null, which
  // has to read as an empty sprite name.
  particle[OperationHashKey::Value5] = MatchValue();
  particle[OperationHashKey::Value6] = MatchValue::Of("5");
  FurnitureParticleData effect = WorldControl::ReadFurnitureParticle(particle);
  EXPECT_EQ(effect.EffectName, "053_dancing_on_bed");
  EXPECT_NEAR(effect.OffsetPos.y, 2.8f, 1e-5);
  EXPECT_NEAR(effect.Scale.z, 6.26f, 1e-5);
  EXPECT_EQ(effect.SpriteName, "") << "a null sprite is none";
  EXPECT_FLOAT_EQ(effect.SecDelay, 5);
  // Unlike an unknown state, a delay that cannot be parsed does not reject the message: it becomes
  // 0 and the effect is still read.
  particle[OperationHashKey::Value6] = MatchValue::Of("soon");
  EXPECT_FLOAT_EQ(WorldControl::ReadFurnitureParticle(particle).SecDelay, 0) << "an unreadable delay is none";
}

class InteractableObjectTest : public test::RoomFixture {
 protected:
  InteractableObjectTest() {
    BuildFullGrid();
    AddItem("fis00001__", ItemSubtype::seat, 1, 1, 1);
    AddItem("fid00001__", ItemSubtype::decor, 1, 1, 1);
  }
  // The location guide flag and the main game message are static and would carry over into later
  // tests, which is why they are put back here even when a test stopped halfway.
  void TearDown() override {
    LocationGuide::IsLocationGuideMode = false;
    MainGameMessageState::ResetForTests();
    RoomFixture::TearDown();
  }
  Probe* ProbeOn(BaseFurnitureObject* piece) {
    // The probe sits on a child object of the piece. RefFurniture is set by hand and has to be in
    // place before Init, which picks the default function from the piece's item.
    auto* probe = lv::engine::GameObject::Create("Interaction", piece->transform())->AddComponent<Probe>();
    probe->RefFurniture = piece;
    return probe;
  }
};

TEST_F(InteractableObjectTest, ASeatWithoutAFunctionServesSeat) {
  Probe* seat = ProbeOn(PlacePiece("fis00001__", 3, 3));
  seat->Init();
  EXPECT_EQ(seat->FunctionId, "seat");
  Probe* decor = ProbeOn(PlacePiece("fid00001__", 6, 6));
  decor->Init();
  EXPECT_EQ(decor->FunctionId, "");
  EXPECT_FALSE(decor->IsInteractableDataExist());
}

TEST_F(InteractableObjectTest, TheWalkIsRefusedOutsidePlayAndInTheLocationGuide) {
  Probe* seat = ProbeOn(PlacePiece("fis00001__", 3, 3));
  int ready = 0;
  int cleared = 0;
  auto walk = [&] {
    // The two counters tell the outcomes apart: ready counts the call that runs on arrival,
    // cleared the one that runs when the walk cannot be carried out. The last callback supplies
    // the point to walk to.
    return seat->OnAutoExecute([&ready] { ++ready; }, InteractSetting::Default(), SpotType::Around, F::ForwardRight,
                               [&cleared] { ++cleared; }, [] { return std::optional<Vector3>(Vector3{1, 0, 1}); });
  };
  MainGameMessageState::SendMainGameMessage(MainGameMessage::RoomEditing);
  EXPECT_FALSE(walk());
  // The Playing message lifts the first ground for refusal, so the next attempt can fail on the
  // location guide alone.
  MainGameMessageState::SendMainGameMessage(MainGameMessage::Playing);
  LocationGuide::IsLocationGuideMode = true;
  EXPECT_FALSE(walk());
  EXPECT_EQ(cleared, 0) << "a refusal has no effect";
  LocationGuide::IsLocationGuideMode = false;
  // True here does not mean that a walk has begun. The request was accepted, but without a
  // character to carry it out the clear action runs at once and ready stays at 0.
  EXPECT_TRUE(walk()) << "no executing character: the clear action";
  EXPECT_EQ(cleared, 1);
  EXPECT_EQ(ready, 0);
}

TEST_F(InteractableObjectTest, ArrivingOnASeatRaisesTheSpotByTheOffset) {
  BaseFurnitureObject* piece = PlacePiece("fis00001__", 3, 3, 2);
  Probe* seat = ProbeOn(piece);
  seat->SetActiveAreaPosition({1, 0, 2}, true);
  int ready = 0;
  InteractSetting setting;
  setting.offset = {0, 0.3f, 0};
  // The first argument says whether the walk reached its end. On false neither the callback nor
  // the offset may take effect, so the point stays at height 0.
  seat->OnStopMove(false, SpotType::Seat, setting, [&ready] { ++ready; });
  EXPECT_EQ(ready, 0) << "an interrupted walk does nothing";
  EXPECT_FLOAT_EQ(seat->activeAreaPosition.y, 0);
  seat->OnStopMove(true, SpotType::Seat, setting, [&ready] { ++ready; });
  EXPECT_EQ(ready, 1);
  EXPECT_FLOAT_EQ(seat->activeAreaPosition.y, 0.3f);
  EXPECT_EQ(seat->LookDirection, piece->FacingDirection) << "turned out of the spot: the piece's facing";
  setting.isInvertDirection = true;
  // The offset is still 0.3 in this setting, so a centre spot that applied it would give 0.6. The
  // inverted setting affects the look direction only, which becomes the mirror of the piece's
  // facing.
  seat->OnStopMove(true, SpotType::Center, setting, [&ready] { ++ready; });
  EXPECT_FLOAT_EQ(seat->activeAreaPosition.y, 0.3f) << "a centre spot keeps the point";
  EXPECT_EQ(seat->LookDirection, InteractableObjectByCondition::Mirror(piece->FacingDirection));
}

TEST_F(InteractableObjectTest, OnlyASavedInteractionCountsItsUses) {
  BaseFurnitureObject* piece = PlacePiece("fis00001__", 3, 3);
  Probe* seat = ProbeOn(piece);
  // The count is kept on the piece, while the record that limits it belongs to the interactable.
  // Without a record there is no limit to reach, whatever the count.
  piece->ExecuteCount = 1;
  EXPECT_FALSE(seat->HasReachedMaxExecuteCount()) << "no interaction record";
  auto saved = std::make_shared<InteractableObjectData>();
  saved->IsSaveInteract = true;
  seat->InteractableObjectData = saved;
  // With the saved record in place the same count of 1 reaches the limit, and 0 below does not.
  // The answer is worked out anew at each call, so changing the count on the piece is enough.
  EXPECT_TRUE(seat->HasReachedMaxExecuteCount());
  piece->ExecuteCount = 0;
  EXPECT_FALSE(seat->HasReachedMaxExecuteCount());
}

}  // namespace
}  // namespace Lumaville
