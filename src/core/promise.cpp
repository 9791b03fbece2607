#include "core/promise.hpp"

#include "engine/debug.hpp"

namespace Lumaville::detail {

std::string PromiseErrorText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown exception";
  }
}

void LogPromiseHandlerError(const std::exception_ptr& error) { lv::engine::Debug::LogException(error); }

void LogUnhandledRejection(const std::exception_ptr& error) {
  lv::engine::Debug::LogWarning("Unhandled promise rejection: " + PromiseErrorText(error));
}

}  // namespace Lumaville::detail
