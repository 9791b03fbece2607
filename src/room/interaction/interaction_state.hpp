#pragma once
// InteractionState: the two client requests of a furniture slot's using state over the current
// match: 21 saves {key, value (true while in use, null when released), owner, nx, persist} and 22
// loads {key}. The answers reach the match layer's single waiting slots: the save answer's slot is
// the given action (cleared once an answer carried a value), the load answer's is the given reader
// (never cleared, so the last registration wins). Main thread.
#include <functional>
#include <string>

#include "engine/tasks/task.hpp"

namespace Lumaville {

class InteractionState {
 public:
  InteractionState() = delete;

  // The save body, members in order {"key", "value", "owner", "nx": true, "persist": false}; the
  // owner is the local player.
  static std::string SaveBody(const std::string& key, bool isUsing);
  static std::string LoadBody(const std::string& key);

  // Sends the save (request 21). When sent and isUsing, actionFurniture becomes the save-answer
  // action. True when sent.
  static lv::engine::Task<bool> SaveFurnitureUsingState(std::string key, bool isUsing,
                                                        std::function<void(bool)> actionFurniture);
  // Sends the load (request 22). When sent, onReceiveLoad becomes the load-answer reader (it gets
  // the answer's whole text) and the result is true; otherwise, with isSendFailedResponse, the
  // reader is called at once with the text "false", and the result is false.
  static lv::engine::Task<bool> LoadFurnitureUsingState(std::string key,
                                                        std::function<void(const std::string&)> onReceiveLoad,
                                                        bool isSendFailedResponse);
  // The request-failed message popup followed by "\nCode : {code} : {True|False}".
  static void ShowPopupStateError(int opCodeConst, bool isUsing);
};

}  // namespace Lumaville
