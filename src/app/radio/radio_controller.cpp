/*
 * Keeps one station list, a current index and a saved index, and drives one shared player from
 * them. Entering the room stores the key, fills the list and asks the server for the stored
 * station; the answer returns through a static callback to PlaySaveRadio. Station switches run
 * through PlayByStationIndex, which selects, stops, pauses briefly and plays. Browsing moves only
 * the current index, while a confirmed or announced change moves the saved one too. Server state
 * and match messages carry a station as its position in the list.
 */
#include "app/radio/radio_controller.hpp"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include <boost/json.hpp>

#include "base/json/json.hpp"
#include "base/text.hpp"
#include "engine/audio.hpp"
#include "engine/debug.hpp"
#include "net/realtime/match_message.hpp"
#include "net/realtime/network_service.hpp"
#include "protocol/op_code_const.hpp"
#include "net/realtime/op_code_executors.hpp"
#include "services/radio/local_radio_player.hpp"
#include "ui/sound/sound_manager.hpp"

namespace Lumaville {

using lv::engine::Debug;

namespace {

// SaveRadioState fills only key and value; the other two fields are sent with the defaults given
// here.
struct KVStateSaveRequest {
  std::string key;
  std::int64_t value = 0;
  bool nx = false;
  bool persist = true;
};
LV_JSON_STRUCT(KVStateSaveRequest, (), (key, value, nx, persist))

struct KVStateLoadRequest {
  std::string key;
};
LV_JSON_STRUCT(KVStateLoadRequest, (), (key))

// The shortest decimal form of a frequency (95.8, 89, 90.25).
std::string ShortestNumber(float number) {
  char buffer[32];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(number));
    if (std::strtof(buffer, nullptr) == number) break;
  }
  return buffer;
}

}  // namespace

// The list is built once, on first call. A station's position is its identity: index 9 is Capitol
// here, and a station inserted before it would make a stored 9 play Smart Radio. New entries at
// the end leave the stored indexes valid.
const std::vector<RadioController::RadioStationData>& RadioController::BuiltInStations() {
  static const std::vector<RadioStationData> stations{
      {"Rad Radio", 89, "https://radio.lumaville.example/rad"},
      {"Best Radio", 89, "https://radio.lumaville.example/best"},
      {"Lukthung", 90, "https://radio.lumaville.example/lukthung"},
      {"City Radio Pattaya", 90.25f, "https://radio.lumaville.example/pattaya"},
      {"COOL Fahrenheit", 93, "https://radio.lumaville.example/cool"},
      {"Fat", 93, "https://radio.lumaville.example/fat"},
      {"Fat Auto", 93, "https://radio.lumaville.example/fat-auto"},
      {"Radio Chiangmai", 93.75f, "https://radio.lumaville.example/chiangmai"},
      {"Smart Radio", 94.25f, "https://radio.lumaville.example/smart"},
      {"Capitol", 95.8f, "https://radio.lumaville.example/capitol"},
      {"Bluewave", 97, "https://radio.lumaville.example/bluewave"},
      {"Fabulous", 103, "https://radio.lumaville.example/fabulous"},
      {"ONE", 103.5f, "https://radio.lumaville.example/one"},
      {"Lanna Radio", 104, "https://radio.lumaville.example/lanna"},
      {"Color Music", 107.7f, "https://radio.lumaville.example/color"},
      {"Sunshine Radio", 107.75f, "https://radio.lumaville.example/sunshine"},
      {"RequestRadio Inter", -1, "https://radio.lumaville.example/request-inter"},
      {"RequestRadio Dance", -1, "https://radio.lumaville.example/request-dance"},
      {"Requestradio String", -1, "https://radio.lumaville.example/request-string"},
      {"RequestRadio For Life", -1, "https://radio.lumaville.example/request-life"},
      {"BigFM", -1, "https://radio.lumaville.example/bigfm"},
      {"Musichitz", -1, "https://radio.lumaville.example/musichitz"},
      {"Ondio", -1, " https://radio.lumaville.example/ondio "},
  };
  return stations;
}

// Map "map_poseidonpub" and channel 3 give "map_poseidonpub-3". Loading and saving have to use the
// same text to reach the same entry.
std::string RadioController::GetRadioKey(const std::string& mapId, int channel) {
  return mapId + "-" + std::to_string(channel);
}

// Asks for the shared player again whenever the reference reads null. The result can still be
// null, so callers check it.
lv::services::radio::IRadioPlayer* RadioController::player() {
  if (player_.Get() == nullptr) player_ = lv::services::radio::LocalRadioPlayer::SharedInstance();
  return player_.Get();
}

void RadioController::PlayRadioOnEnterRoom(std::string key) {
  radioKey = std::move(key);
  // The list has to be filled before the load answer arrives: with an empty list no index finds a
  // station.
  if (radioStationList.empty()) radioStationList = BuiltInStations();
  SetRadioVolume();
  LoadRadioState(radioKey).Forget();
}

// Without a player, an audio source or a sound manager the volume stays as it was.
void RadioController::SetRadioVolume() {
  lv::engine::AudioSource* source = player() ? player()->Source() : nullptr;
  if (source == nullptr) return;
  SoundManager* sound = SoundManager::Instance();
  if (sound == nullptr) return;
  source->SetVolume(sound->GetBgmVolumeRatio());
}

lv::engine::Task<void> RadioController::LoadRadioState(std::string key) {
  const std::string payload = lv::json::WriteText(KVStateLoadRequest{std::move(key)});
  const bool sent = co_await NetworkService::SendMatchMessageState(
      OpCodeType::ClientRequest, static_cast<std::int64_t>(OpCodeConst::OpCodeFurnitureStateLoad), payload, "");
  if (!sent) co_return;
  // The callback slot is static, so a later load replaces the handler of an earlier one. The
  // handler goes through Instance() and captures nothing.
  FeatureOpCodeExecute::OnReceieveLoadFurnitureInteractMessage = [](const std::string& answer) {
    RadioController::Instance().PlaySaveRadio(answer);
  };
}

// HasStationIndex already starts the stored station when it finds one, so only a refusal is left
// to handle here. A success without a usable index changes nothing.
void RadioController::PlaySaveRadio(const std::string& answer) {
  if (!HasStationIndex(answer)) PlayByStationIndex(0, false).Forget();
}

// The result tells whether the server accepted the request, not whether a station was found. Data
// {"value":5} plays station 5 and returns true; {"value":5.0}, missing data or data that does not
// parse also return true but play nothing. An unreadable envelope or Success false returns false.
bool RadioController::HasStationIndex(const std::string& answer) {
  const std::optional<BaseResponse> envelope = BaseResponse::Read(answer);
  if (!envelope || !envelope->Success) return false;
  if (!envelope->Data) return true;
  boost::system::error_code error;
  const boost::json::value data = boost::json::parse(*envelope->Data, error);
  const boost::json::value* value = !error && data.is_object() ? data.get_object().if_contains("value") : nullptr;
  // Only a whole number names a station (5.0 does not).
  if (value != nullptr && (value->is_int64() || value->is_uint64())) {
    // Boost.JSON yields uint64 only for a number too large for int64. The cast makes such a number
    // negative, and the range check below drops it.
    const std::int64_t index = value->is_int64() ? value->get_int64() : static_cast<std::int64_t>(value->get_uint64());
    if (index >= 0 && index <= INT32_MAX) PlayByStationIndex(static_cast<int>(index), false).Forget();
  }
  return true;
}

// The index is recorded even when it lies past the list. In that case no current station is set,
// the player keeps the address it had, and Play starts that one again.
lv::engine::Task<void> RadioController::PlayByStationIndex(int index, bool isSaveIndex) {
  currentStationIndex = index;
  if (isSaveIndex) savedStationIndex = index;
  // The new address is set before the stop and the 100 ms pause, so Play afterwards starts the
  // selected station.
  SelectStationByStationIndex(index);
  Stop();
  co_await lv::engine::Delay(100);
  Play();
}

// Returns the bare name, without the frequency that StationLabel adds.
std::string RadioController::SelectStationByStationIndex(int index) {
  const RadioStationData* station = GetRadioStaionDataByIndex(index);
  if (station == nullptr) {
    currentStation.reset();
    return "";
  }
  // A copy, so the name shown does not depend on the list staying unchanged.
  currentStation = *station;
  // One address in the built-in list has spaces around it; the trim removes them before the player
  // gets it.
  if (auto* radio = player()) radio->SetStation(std::string(lv::Trim(station->url)));
  return station->name;
}

// The pointer leads into radioStationList and is valid only until that list is changed. With 23
// stations, -1 and 23 both give null.
const RadioController::RadioStationData* RadioController::GetRadioStaionDataByIndex(int index) const {
  if (index < 0 || index >= static_cast<int>(radioStationList.size())) return nullptr;
  return &radioStationList[static_cast<std::size_t>(index)];
}

void RadioController::Play() {
  // Records that playing was asked for, even without a player. Whether sound is really running is
  // the player's IsPlayingAudio.
  isPlaying = true;
  if (auto* radio = player()) radio->Play();
}

void RadioController::Stop() {
  isPlaying = false;
  // Only a player that was made has anything to stop.
  if (auto* radio = player_.Get()) radio->Stop();
}

// Wraps at the end: with 23 stations, 22 is followed by 0. An empty list changes nothing, and the
// saved index is left alone.
lv::engine::Task<void> RadioController::NextStation() {
  const int count = GetStationListCount();
  if (count == 0) co_return;
  int index = currentStationIndex + 1;
  if (index >= count) index = 0;
  co_await PlayByStationIndex(index, false);
}

lv::engine::Task<void> RadioController::PreviousStation() {
  const int count = GetStationListCount();
  if (count == 0) co_return;
  int index = currentStationIndex - 1;
  // Wraps at the start: with 23 stations, 0 is followed by 22.
  if (index < 0) index = count - 1;
  co_await PlayByStationIndex(index, false);
}

void RadioController::PlaySavedStationIndex() {
  auto* radio = player();
  // Matching indexes alone are not enough: if the station is selected but silent, it is started
  // again.
  if (currentStationIndex == savedStationIndex && radio != nullptr && radio->IsPlayingAudio()) return;
  PlayByStationIndex(savedStationIndex, false).Forget();
}

// -1 marks a station without a frequency and can be compared exactly, as a float holds it without
// rounding. Capitol becomes "Capitol 95.8 FM", BigFM stays "BigFM".
std::string RadioController::StationLabel(const RadioStationData& station) {
  if (station.stationNumber == -1) return station.name;
  return station.name + " " + ShortestNumber(station.stationNumber) + " FM";
}

std::string RadioController::GetStationName() const {
  return currentStation ? StationLabel(*currentStation) : std::string();
}

// True means the request was sent, not that the server stored the value.
lv::engine::Task<bool> RadioController::SaveRadioState() {
  KVStateSaveRequest request;
  request.key = radioKey;
  request.value = currentStationIndex;
  const std::string payload = lv::json::WriteText(request);
  const bool sent = co_await NetworkService::SendMatchMessageState(
      OpCodeType::ClientRequest, static_cast<std::int64_t>(OpCodeConst::OpCodeFurnitureStateSave), payload, "");
  if (sent) FeatureOpCodeExecute::OnReceieveSaveFurnitureInteractMessage = nullptr;
  co_return sent;
}

lv::engine::Task<void> RadioController::ConfirmRadioStationSendMessage(std::string furnitureId, int index) {
  // Not awaited, so the message to the match does not wait for the 100 ms pause of the switch.
  PlayByStationIndex(index, true).Forget();
  std::map<OperationHashKey, MatchValue> data;
  data[OperationHashKey::State] = MatchValue::Of(kSetRadioStationState);
  data[OperationHashKey::Value1] = MatchValue::Of(furnitureId);
  data[OperationHashKey::Value2] = MatchValue::Of("");
  // SetRadioStation reads the index back from Value3, so the two have to keep the same key.
  data[OperationHashKey::Value3] = MatchValue::Of(index);
  co_await NetworkService::SendMatchMessageStateData(MatchOperationCode::FurnitureInteract, std::move(data), "", "");
}

// A Value3 of 9 plays Capitol and saves it as the station to return to. A missing, negative or too
// large value becomes 0. A value such as 40 passes this check but lies past the built-in list, so
// it selects no station.
void RadioController::SetRadioStation(const MessageStateData& message) {
  int index = 0;
  if (auto value = message.data.find(OperationHashKey::Value3); value != message.data.end()) {
    const std::optional<std::int64_t> read = value->second.AsInt64();
    if (read && *read >= 0 && *read <= INT32_MAX) index = static_cast<int>(*read);
  }
  // A message can come before PlayRadioOnEnterRoom has filled the list, so it is filled here as
  // well.
  if (radioStationList.empty()) radioStationList = BuiltInStations();
  PlayByStationIndex(index, true).Forget();
}

}  // namespace Lumaville
