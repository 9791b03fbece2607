#include "services/functions/local_functions.hpp"

#include <algorithm>
#include <boost/json.hpp>

#include "engine/debug.hpp"
#include "engine/tasks/awaiters.hpp"
#include "services/identity/identity_service.hpp"

namespace lv::services::functions {

namespace {

engine::Task<void> Latency(int frames) {
  if (frames > 0) co_await engine::DelayFrame(frames);
}

}  // namespace

LocalFunctionsService::LocalFunctionsService(identity::IdentityService* identity)
    : identity_(identity) {}

engine::Task<HttpsCallableResult> LocalFunctionsService::CallAsync(std::string name,
                                                                   boost::json::value data) {
  int frames = 0;
  {
    std::lock_guard lock(mutex_);
    frames = latencyFrames_;
  }
  // The text is taken now: what the caller changes afterwards is not sent.
  return CallTask(this, std::move(name), boost::json::serialize(data), frames);
}

engine::Task<HttpsCallableResult> LocalFunctionsService::CallTask(LocalFunctionsService* self,
                                                                  std::string name,
                                                                  std::string dataText,
                                                                  int frames) {
  co_await Latency(frames);
  co_return self->Answer(name, dataText);
}

HttpsCallableResult LocalFunctionsService::Serve(const std::string& name, const std::string& dataText,
                                                 std::string authUserId) {
  return Answer(name, dataText, std::optional<std::string>(std::move(authUserId)));
}

HttpsCallableResult LocalFunctionsService::Answer(const std::string& name,
                                                  const std::string& dataText,
                                                  const std::optional<std::string>& caller) {
  FunctionHandler handler;
  std::optional<Fault> fault;
  {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(faults_.begin(), faults_.end(),
                           [&](const Fault& f) { return f.name == name || f.name == "*"; });
    if (it != faults_.end()) {
      fault = std::move(*it);
      faults_.erase(it);
    } else if (auto h = handlers_.find(name); h != handlers_.end()) {
      handler = h->second;
    }
  }
  // Each call is recorded once its outcome is known.
  auto record = [&](bool failed, FunctionsErrorCode code) {
    std::lock_guard lock(mutex_);
    calls_.push_back(FunctionCall{name, dataText, failed, code});
  };
  auto fail = [&](FunctionsErrorCode code, std::string message) {
    record(true, code);
    throw FunctionsException(code, std::move(message));
  };
  if (fault) fail(fault->code, std::move(fault->message));
  if (!handler)
    fail(FunctionsErrorCode::NotFound, "No function named \"" + name + "\" is deployed.");

  CallContext context{name, {}};
  if (caller) {
    context.authUserId = *caller;
  } else if (identity_) {
    if (auto user = identity_->CurrentUser()) context.authUserId = user->UserId();
  }
  std::string answer;
  try {
    answer = boost::json::serialize(handler(context, boost::json::parse(dataText)));
  } catch (const FunctionsException& e) {
    fail(e.ErrorCode(), e.Message());
  } catch (const std::exception& e) {
    engine::Debug::LogError("The function " + name + " failed: " + e.what());
    fail(FunctionsErrorCode::Internal, "The function failed with an internal error.");
  }
  record(false, FunctionsErrorCode::OK);
  return HttpsCallableResult{boost::json::parse(answer)};
}

void LocalFunctionsService::RegisterHandler(std::string name, FunctionHandler handler) {
  std::lock_guard lock(mutex_);
  handlers_[std::move(name)] = std::move(handler);
}

bool LocalFunctionsService::UnregisterHandler(const std::string& name) {
  std::lock_guard lock(mutex_);
  return handlers_.erase(name) > 0;
}

bool LocalFunctionsService::HasHandler(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return handlers_.contains(name);
}

void LocalFunctionsService::FailNext(std::string name, FunctionsErrorCode code,
                                     std::string message) {
  std::lock_guard lock(mutex_);
  faults_.push_back(Fault{std::move(name), code, std::move(message)});
}

void LocalFunctionsService::ClearFaults() {
  std::lock_guard lock(mutex_);
  faults_.clear();
}

void LocalFunctionsService::SetLatencyFrames(int frames) {
  std::lock_guard lock(mutex_);
  latencyFrames_ = std::max(frames, 0);
}

std::vector<FunctionCall> LocalFunctionsService::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

void LocalFunctionsService::ClearCalls() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

}  // namespace lv::services::functions
