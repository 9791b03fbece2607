#include "services/crash/crash_reporter.hpp"

#include <typeinfo>

#include "engine/type_name.hpp"
#include "services/gameserver/errors.hpp"

namespace lv::services::crash {

namespace {

// The thrown type's name; an exception thrown with std::throw_with_nested is named by the type it
// wraps.
std::string TypeNameOf(const std::exception& error) {
  std::string name = engine::DemangledName(typeid(error));
  constexpr std::string_view kWrapper = "std::_Nested_exception<";
  if (name.starts_with(kWrapper) && name.ends_with('>')) {
    name = name.substr(kWrapper.size(), name.size() - kWrapper.size() - 1);
  }
  return name;
}

// The type name and full text of one exception and the exceptions nested in it.
void Describe(const std::exception& error, ExceptionRecord& record, bool outer) {
  std::string type;
  std::string text;
  if (auto* server = dynamic_cast<const gameserver::Exception*>(&error)) {
    type = std::string(server->TypeName());
    text = server->FullText();
  } else {
    type = TypeNameOf(error);
    text = type + ": " + error.what();
  }
  if (outer) {
    record.Type = type;
    record.Message = error.what();
    record.FullText = text;
  } else {
    record.FullText += " ---> " + text;
  }
  try {
    std::rethrow_if_nested(error);
  } catch (const std::exception& inner) {
    Describe(inner, record, false);
  } catch (...) {
    record.FullText += " ---> Unknown exception";
  }
}

}  // namespace

ExceptionRecord DescribeException(const std::exception& error) {
  ExceptionRecord record;
  Describe(error, record, true);
  return record;
}

ExceptionRecord DescribeException(const std::exception_ptr& error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return DescribeException(e);
  } catch (...) {
  }
  return ExceptionRecord{"Unknown", "Unknown exception", "Unknown exception"};
}

}  // namespace lv::services::crash
