#pragma once
// ResponseData<T>: what one execution of the request executor yields: the request's value (T's
// default when it failed), the success flag (also true for an ignored cancellation) and the class
// of the last failure.
#include "net/response_error_type.hpp"

namespace Lumaville {

template <class T>
struct ResponseData {
  T Result{};
  bool Success = false;
  ::Lumaville::ResponseErrorType ResponseErrorType = ::Lumaville::ResponseErrorType::None;
};

}  // namespace Lumaville
