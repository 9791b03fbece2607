/*
 * Sends promise errors to the engine's log: a handler's exception as an exception, an unhandled
 * rejection only as a warning carrying its text.
 */
#include "core/promise.hpp"

#include "base/exception_text.hpp"
#include "engine/debug.hpp"

namespace Lumaville::detail {

std::string PromiseErrorText(const std::exception_ptr& error) { return lv::DescribeException(error); }

void LogPromiseHandlerError(const std::exception_ptr& error) { lv::engine::Debug::LogException(error); }

void LogUnhandledRejection(const std::exception_ptr& error) {
  lv::engine::Debug::LogWarning("Unhandled promise rejection: " + PromiseErrorText(error));
}

}  // namespace Lumaville::detail
