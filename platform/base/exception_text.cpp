/*
 * Rethrows the stored exception inside its own try block, since an exception_ptr gives no direct
 * access to its object.
 */
#include "base/exception_text.hpp"

namespace lv {

std::string DescribeException(const std::exception_ptr& error, std::string_view unknown) {
  if (!error) return {};
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return std::string(unknown);
  }
}

}  // namespace lv
