#pragma once
// The domain executors of the server's answers in a match. A requester fills its waiting slot (or
// callback) just before it sends its request; the executor hands the answer to whatever waits
// there, a refusal ("ok" false) included, so that no requester waits behind its overlay for ever.
// Steps that act on a feature beyond the requester go through MatchDispatchTables.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "net/gacha_response.hpp"
#include "net/realtime/match_dispatch_tables.hpp"

namespace Lumaville {

// A farming plot (or sweep-leaves spot) that sent a plot request (codes 11-14, 16, 20).
class IPlotRequester {
 public:
  virtual ~IPlotRequester() = default;
  virtual std::string FurnitureId() const = 0;
  // The answer's data (a plant response: furnitureId, action, areaPlant, playerInfo, rewardSet).
  virtual void ExecuteServerResponse(const std::string& plantResponseJson) = 0;
  // The request was refused; the plot leaves its waiting state.
  virtual void EndExcutedResponse() = 0;
  // The server answered with an error.
  virtual void OnPlantStateError() = 0;
};

// A water or harvest machine that sent its request (15 or 17): success and the answer's data
// (playerInfo, rewardSet, responses), none on a refusal.
class IMachineRequester {
 public:
  virtual ~IMachineRequester() = default;
  virtual void HandleResponse(bool success, std::optional<std::string> plantResponsesJson) = 0;
};

class PlantOpCodeExecute {
 public:
  static inline std::shared_ptr<IPlotRequester> PlantWaitingResponse;
  static inline std::shared_ptr<IMachineRequester> WaterMachineWaitingResponse;
  static inline std::shared_ptr<IMachineRequester> HarvestMachineWaitingResponse;

  // Responses 11-14, 16, 20, 30. An answer for another furniture than the waiting plot's is applied
  // as that furniture's push (11) and the waiting plot keeps waiting.
  void ExecuteWaitingPlantFurniture(std::int64_t code, const ServerMessage& response);
  void ExecuteWaitingWaterAll(const ServerMessage& response);   // response 15
  void ExecuteWaitingHarvestAll(const ServerMessage& response); // response 17
  // Errors 11-14, 16, 20.
  void OnGetErrorPlant();
  // Push 15: one push-15 step per entry of the array; an entry that fails is logged and the rest
  // are applied.
  void ExecuteWaterAll(const ServerMessage& push);
};

// Avatar answers, the gathering minigame result, the gacha machine, the onsen stay, the furniture
// state kept by the server and the marriage accepts.
class FeatureOpCodeExecute {
 public:
  // The appearance and appearance-colour purchases (5, 9): the answer's data (a CommonResponse), or
  // none when refused.
  static inline std::function<void(std::optional<std::string> commonResponseJson)> OnReceieveAppearanceShopMessage;
  // The appearance gacha (6): the answer's data ({playerInfo, rewardItemId, rewardSet}) or none when
  // refused or answered with an error.
  static inline std::function<void(std::optional<std::string> gachaResponseJson)> OnReceieveAppearanceGachaShopMessage;
  // The gacha machine (10): the draw, or none when refused; cleared after a successful draw.
  static inline std::function<void(std::optional<GachaResponse>)> OnReceieveGachaMachineMessage;
  // Furniture state saved (21): the saved flag; cleared after a value came. Loaded (22): the whole
  // answer text.
  static inline std::function<void(bool)> OnReceieveSaveFurnitureInteractMessage;
  static inline std::function<void(const std::string&)> OnReceieveLoadFurnitureInteractMessage;

  // "([a-z]{3}[0-9]{5}__) is locked": the locked item of a refused accept; none otherwise.
  static std::optional<std::string> LockedItemOf(const std::string& errorText);

  void ExecuteAppearancePurchase(const ServerMessage& response);
  void ExecuteAppearanceGachaPurchase(const ServerMessage& response);
  void AppearanceGachaPurchaseError();
  void ExecuteGachaMachine(const ServerMessage& response);
  void ExecuteSaveFurnitureInteract(const ServerMessage& response);
  void ExecuteLoadFurnitureInteract(const ServerMessage& response);
  // Responses 301, 305: a refusal shows RequestFailed; a stay goes to the onsen step of the table
  // with the answer's data.
  void ExecuteResponseStayOnsen(const ServerMessage& response);
  // Responses 402, 404: a refusal shows RequestFailed; an accept goes to the table's step with the
  // answer's data and is logged.
  void OnAcceptMarryRegisComplete(const ServerMessage& response);
  // Errors 402, 404: the locked item's popup and the table's step for that error, or RequestFailed.
  void HandleMarryErrorResponse(const ServerMessage& error);
};

// The stock RequestFailed popup, then the clear and alpha overlays are hidden.
void ShowRequestFailedPopup();
// Runs the table's step for the message; false (and a log line) when it has none.
bool RunServerReceiver(const ServerMessage& message);

}  // namespace Lumaville
