#include "services/functions/functions.hpp"

namespace lv::services::functions {

std::string FunctionsErrorCodeName(FunctionsErrorCode code) { return lv::EnumToString(code); }

FunctionsException::FunctionsException(FunctionsErrorCode code, std::string message,
                                       boost::json::value details)
    : code_(code), message_(std::move(message)), details_(std::move(details)) {}

engine::Task<HttpsCallableResult> HttpsCallable::CallAsync(boost::json::value data) const {
  return service_->CallAsync(name_, std::move(data));
}

}  // namespace lv::services::functions
