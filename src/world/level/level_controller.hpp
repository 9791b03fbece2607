#pragma once
// LevelController: the main scene's world module. It owns the one segment every place is built
// into, the room manager that builds it, the spawn-point lookup, the area music and the cutscene
// level; it starts every travel and runs the two steps all travel kinds share: loading the
// destination into the segment and completing the arrival (join, character, memory, music,
// tutorials, work board, analytics). Travels never overlap: one asked for while another is under
// way waits for its turn. A travel that throws ends in the retry path, never with the screen
// covered. Main thread only.
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "core/main_game_message.hpp"
#include "engine/tasks.hpp"
#include "town/level_doors.hpp"
#include "world/level/area_spawner.hpp"
#include "world/level/segment.hpp"
#include "world/travel/travel_data.hpp"

namespace lv::engine {
class GameObject;
class Transform;
}  // namespace lv::engine

namespace Lumaville {

class BaseTravel;
class LevelRoom;
class MainGameMatchManager;
class PartyGameArea;
class RoomManager;

// Travels one after another: a turn is taken before a travel's first step and given back when it
// has ended (arrived, stopped or failed); the waiting ones run in the order they asked.
class TravelTurns {
 public:
  lv::engine::Task<void> Take(std::shared_ptr<TravelTurns> self);
  void Give();
  bool IsUnderWay() const { return underWay_; }
  std::size_t Waiting() const { return waiting_.size(); }

 private:
  bool underWay_ = false;
  std::deque<lv::engine::CompletionSource<void>> waiting_;
};

class LevelController {
 public:
  using Action = std::function<void()>;

  static constexpr std::string_view kRejoinErrorKey = "rejoin_error";

  using RoomMaker = std::unique_ptr<LevelRoom> (*)();

  // Creates the spawner, the room, the spawn lookup, the music and the cutscene entry with its own
  // room, each room made by the maker the main scene gives (the room's, `RoomManager::MakeLevelRoom`);
  // std::logic_error without one.
  explicit LevelController(RoomMaker makeRoom);
  ~LevelController();
  LevelController(const LevelController&) = delete;
  LevelController& operator=(const LevelController&) = delete;

  // The level of the running main scene (the newest made), or none.
  static LevelController* Current();

  // The main scene's two containers (null: the segment is made at the scene root).
  void SetSceneAreas(lv::engine::GameObject* playArea, lv::engine::GameObject* segmentArea);
  // Binds the room manager and the cutscene, keeps the main scene's doors and its match module
  // (given by the main scene).
  void InitializeModule(LevelDoors doors, MainGameMatchManager* mainGameMatchManager);

  // A travel of that kind, in its turn; what the travel yields (true once it got as far as loading
  // the destination). Unknown or an unlisted kind: false, logged.
  lv::engine::Task<bool> Travel(TravelType travelType, TravelData travelData);

  // Builds the destination in the segment (made on the first load).
  lv::engine::Task<void> LoadSegmentAsync(std::string zoneId, std::string ownerId, std::int32_t channel,
                                          std::string customAreaKey);
  // The arrival: FinishLoadingSegment, the spawn id, the join (a failure: the retry popup and
  // stop), the local character, memory, onFinish, music, tutorials, the work board, analytics.
  lv::engine::Task<void> OnLoadSegmentComplete(std::int32_t spawnPointId, Action onFinish, bool isCheckWorkingState);
  // Rebuilds the current room at its zone and owner; spawn points, match and music stay.
  lv::engine::Task<void> LoadCurrentRoomSegment();
  // "rejoin_error" with "ok", not closable; its confirm travels to the own room's floor 1 without
  // leaving a match. Nothing while the application is going into the background.
  void ShowPopupRetryTravel(Action onFinish);

  void OnMessageReceived(MainGameMessage message);
  void ActivePlayArea(bool active);
  void ActiveSegmentArea(bool active);
  void SwitchToCutsecneSegment();
  void SwitchToMainSegment();

  // The owner the room's machines name: the last visited marital house in a marital house,
  // otherwise the current segment's owner (empty without a level or a segment).
  static std::string GetOwnerSegmentId();

  // A turn of the travel queue, taken for a travel that holds none from its start (the channel
  // travel, from the player's choice); Give ends it.
  lv::engine::Task<void> TakeTravelTurn(std::shared_ptr<BaseTravel> travel);
  void GiveTravelTurn();
  // A step threw: logged, the screen uncovered, and the retry popup that sends the player home.
  void OnTravelFailed(std::exception_ptr error, Action onFinish);
  const TravelTurns& Turns() const { return *turns_; }

  // Whether the level still exists (a travel's steps look before going on).
  std::weak_ptr<void> Life() const { return life_; }

  lv::engine::GameObject* PlayArea() const { return playArea; }
  lv::engine::GameObject* SegmentArea() const { return segmentArea; }
  const std::shared_ptr<BaseTravel>& LastTravel() const { return lastTravel; }
  // The match module given at initialisation, else the running one.
  MainGameMatchManager* GetMainGameMatchManager() const;
  // The main scene's root (none outside a main scene).
  lv::engine::Transform* Transform() const;

  // The segment every place is built into: none until the first load, then the same object.
  Segment* CurrentSegment() const { return currentSegment_.Get(); }
  void SetCurrentSegment(Segment* segment) { currentSegment_ = segment; }

  // The way back from a party game (made by the module initialisation).
  ::Lumaville::PartyGameArea* PartyGameArea() const { return partyGameArea_.get(); }

  // The level's room, and the room manager behind it for the features above the world.
  LevelRoom& Room() const { return *room_; }

 private:
  std::unique_ptr<LevelRoom> room_;

 public:
  ::Lumaville::RoomManager& RoomManager;
  ::Lumaville::LevelSpawnPoint LevelSpawnPoint;
  ::Lumaville::AreaBgm AreaBgm;
  ::Lumaville::AreaCutScene AreaCutScene;

 private:
  static lv::engine::Task<bool> RunTravel(LevelController* self, std::weak_ptr<void> life,
                                          std::shared_ptr<BaseTravel> travel, TravelData travelData);

  AreaSpawner areaSpawner;
  lv::engine::Ref<Segment> currentSegment_;
  lv::engine::GameObject* playArea = nullptr;
  lv::engine::GameObject* segmentArea = nullptr;
  std::shared_ptr<BaseTravel> lastTravel;
  LevelDoors doors_;
  MainGameMatchManager* mainGameMatchManager = nullptr;
  std::shared_ptr<TravelTurns> turns_ = std::make_shared<TravelTurns>();
  std::unique_ptr<::Lumaville::PartyGameArea> partyGameArea_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace Lumaville
