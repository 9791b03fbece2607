#pragma once
// LocalFunctionsService: cloud functions answered in process by handlers registered by name, with
// a record of every call and failures on demand for tests.
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "services/functions/functions.hpp"

namespace lv::services::identity {
class IdentityService;
}

namespace lv::services::functions {

// What a handler knows of its call.
struct CallContext {
  std::string functionName;
  std::string
      authUserId;  // the signed-in identity user ("" when nobody is, or no identity service)
};

// Answers one call or throws FunctionsException; any other exception fails the call as Internal
// (its text goes to the error log, not to the caller).
using FunctionHandler =
    std::function<boost::json::value(const CallContext&, const boost::json::value& data)>;

// One call, recorded when it completed.
struct FunctionCall {
  std::string name;
  std::string data;  // the data as JSON text
  bool failed = false;
  FunctionsErrorCode code = FunctionsErrorCode::OK;
};

// The data goes through its JSON text both ways, as over the wire. With no latency set, a call
// has finished when CallAsync returns; handlers run on the main thread, outside the lock. Safe
// from any thread.
class LocalFunctionsService final : public FunctionsService {
 public:
  // identity: gives handlers the signed-in user; may be null. It must outlive this service.
  explicit LocalFunctionsService(identity::IdentityService* identity = nullptr);

  engine::Task<HttpsCallableResult> CallAsync(std::string name, boost::json::value data) override;

  // A new handler under a used name replaces the old one.
  void RegisterHandler(std::string name, FunctionHandler handler);
  bool UnregisterHandler(const std::string& name);
  bool HasHandler(const std::string& name) const;

  // The next call of that function ("*": of any function) fails with the code and message,
  // without running its handler. Faults are used in the order they were added.
  void FailNext(std::string name, FunctionsErrorCode code, std::string message);
  void ClearFaults();
  // Calls complete this many frames after the call (0: at once). Needs the task scheduler.
  void SetLatencyFrames(int frames);

  // Answers one call on the calling thread for a caller reached over the network (the user the
  // call's token names; "" for nobody): what CallAsync does, without the latency. Throws
  // FunctionsException.
  HttpsCallableResult Serve(const std::string& name, const std::string& dataText, std::string authUserId);

  std::vector<FunctionCall> Calls() const;
  void ClearCalls();

 private:
  struct Fault {
    std::string name;
    FunctionsErrorCode code;
    std::string message;
  };
  // caller: the user of a call reached over the network; nothing: the signed-in user of identity.
  HttpsCallableResult Answer(const std::string& name, const std::string& dataText,
                             const std::optional<std::string>& caller = std::nullopt);
  static engine::Task<HttpsCallableResult> CallTask(LocalFunctionsService* self, std::string name,
                                                    std::string dataText, int frames);

  identity::IdentityService* identity_;
  mutable std::mutex mutex_;
  std::map<std::string, FunctionHandler, std::less<>> handlers_;
  std::vector<Fault> faults_;
  std::vector<FunctionCall> calls_;
  int latencyFrames_ = 0;
};

}  // namespace lv::services::functions
