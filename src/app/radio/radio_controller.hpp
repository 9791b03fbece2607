#pragma once
// RadioController: the pub radio. Everyone in one map channel hears the same station: the station
// is kept by the server per map and channel (the furniture state of the match, key
// "<map id>-<channel>"), loaded when the player enters the pub and played without saving it here.
// The player browses stations locally; a paid change (charged first) saves the station on the
// server and announces it to the match, whose radios play and keep it. The radio follows the music
// volume of the settings. Main thread.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/singleton.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"

namespace lv::services::radio {
class IRadioPlayer;
class LocalRadioPlayer;
}  // namespace lv::services::radio

namespace Lumaville {

struct MessageStateData;

class RadioController : public Singleton<RadioController> {
 public:
  struct RadioStationData {
    std::string name;
    float stationNumber = -1;  // the FM frequency; -1 for none
    std::string url;
  };

  // The map whose music is the radio.
  static constexpr const char* kPubMapId = "map_poseidonpub";
  static constexpr const char* kSetRadioStationState = "SetRadioStation";

  // The built-in stations, in index order.
  static const std::vector<RadioStationData>& BuiltInStations();
  // "<map id>-<channel>".
  static std::string GetRadioKey(const std::string& mapId, int channel);

  // In place of the area music of the pub: keeps the key, fills the list, applies the volume and
  // starts the load of the pub's station without waiting.
  void PlayRadioOnEnterRoom(std::string key);
  // The player's source takes the music volume ratio of the settings (bgmVol / maxValue).
  void SetRadioVolume();
  // Sends the load request; the answer goes to onLoad (the raw answer text). Nothing is registered
  // when the request was not sent.
  lv::engine::Task<void> LoadRadioState(std::string key);
  // The load answer: the stored station, unsaved, or station 0 when the answer is a refusal.
  void PlaySaveRadio(const std::string& answer);
  // Reads the answer; false for a refusal. A success whose value is a whole number plays it.
  bool HasStationIndex(const std::string& answer);

  lv::engine::Task<void> PlayByStationIndex(int index, bool isSaveIndex);
  // The station's name (its label), or "" past the list (the player keeps its station).
  std::string SelectStationByStationIndex(int index);
  const RadioStationData* GetRadioStaionDataByIndex(int index) const;
  void Play();
  void Stop();
  lv::engine::Task<void> NextStation();
  lv::engine::Task<void> PreviousStation();
  // Back to the saved station unless it is the one playing.
  void PlaySavedStationIndex();
  void SaveStationIndex() { savedStationIndex = currentStationIndex; }
  int GetStationListCount() const { return static_cast<int>(radioStationList.size()); }
  // "<name> <number> FM", or the name alone for a station without a number; "" for none.
  std::string GetStationName() const;
  static std::string StationLabel(const RadioStationData& station);
  // Sends the save request of the current station under the radio key; the answer goes nowhere.
  lv::engine::Task<bool> SaveRadioState();
  // The confirmed station played and kept, and the furniture-interaction message that tells the
  // match's other players {State "SetRadioStation", Value1 the furniture, Value2 "", Value3 the
  // index}.
  lv::engine::Task<void> ConfirmRadioStationSendMessage(std::string furnitureId, int index);
  // Another player's SetRadioStation message: plays its station (Value3, 0 when unreadable) and
  // keeps it.
  void SetRadioStation(const MessageStateData& message);

  bool IsPlaying() const { return isPlaying; }
  int CurrentStationIndex() const { return currentStationIndex; }
  int SavedStationIndex() const { return savedStationIndex; }
  const std::string& RadioKey() const { return radioKey; }
  // The streaming player (the platform's shared one), taken on first use.
  lv::services::radio::IRadioPlayer* player();

 private:
  lv::engine::Ref<lv::services::radio::LocalRadioPlayer> player_;
  std::vector<RadioStationData> radioStationList;
  int currentStationIndex = 0;
  int savedStationIndex = 0;
  std::optional<RadioStationData> currentStation;
  bool isPlaying = false;
  std::string radioKey;
};

}  // namespace Lumaville
