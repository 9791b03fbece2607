#pragma once
// Remote configuration: a JSON document the operators publish, fetched once per start and read by
// key. Before the first fetch the start-up checks the device services the platform's SDKs need.
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/describe.hpp"
#include "base/json/enum_names.hpp"
#include "engine/tasks/task.hpp"

namespace lv::services::remoteconfig {

// The outcome of the device-services check; the start-up shows a failure by its name.
enum class DependencyStatus {
  Available = 0,
  UnavailableDisabled = 1,  // the services are switched off on the device
  UnavailableMissing = 2,   // they are not installed
  UnavailableOutdated = 3,  // they need an update the check could not make
  UnavailableUpdating = 4,  // they are being updated
  UnavailableOther = 5,
};
LV_JSON_ENUM(DependencyStatus, Available, UnavailableDisabled, UnavailableMissing,
             UnavailableOutdated, UnavailableUpdating, UnavailableOther)

std::string DependencyStatusName(DependencyStatus status);

// A failed fetch, or a value that is not of the asked type. The message names the key or the
// fault, never a value.
class RemoteConfigException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The keys are the members of the document's top-level object; a key's value is any JSON value.
// Getters read the active values (then the defaults); they give nothing for a key that has no
// value or whose value is null, and throw RemoteConfigException for a value of another type:
// - GetString: a JSON text as it is; a number or true/false as its JSON text (an object or a list
//   is an error: read it with GetJson);
// - GetBool: true/false, or the texts "true"/"false" in any letter case;
// - GetLong: a whole number in 64 bits, or such a number written as a text;
// - GetDouble: any number, or a number written as a text.
//
// Completion: the real service answers on its own threads; an awaiting coroutine continues on the
// main thread either way. The service must outlive its tasks.
class RemoteConfigService {
 public:
  virtual ~RemoteConfigService() = default;

  // Checks, and repairs where it can, the device services the SDKs need. Fetch only after it
  // gave Available.
  virtual engine::Task<DependencyStatus> CheckAndFixDependenciesAsync() = 0;
  // Fetches the document; the task fails with RemoteConfigException. Fetched values wait for
  // Activate; a failed fetch leaves the active and the waiting values as they were.
  virtual engine::Task<void> FetchAsync() = 0;
  // Makes the last fetched document the active one; false when nothing was waiting.
  virtual bool Activate() = 0;
  // FetchAsync then Activate.
  virtual engine::Task<void> FetchAndActivateAsync() = 0;

  // Values used for keys the active document lacks.
  virtual void SetDefaults(boost::json::object defaults) = 0;
  // The value of a key (the active document's, else the default), or nothing.
  virtual std::optional<boost::json::value> GetValue(std::string_view key) const = 0;
  // The keys that have a value, in document order, then the defaults' other keys.
  virtual std::vector<std::string> Keys() const = 0;
  // The whole active document (empty before the first activation).
  virtual boost::json::object ActiveDocument() const = 0;

  std::optional<std::string> GetString(std::string_view key) const;
  std::optional<bool> GetBool(std::string_view key) const;
  std::optional<std::int64_t> GetLong(std::string_view key) const;
  std::optional<double> GetDouble(std::string_view key) const;
  std::optional<boost::json::value> GetJson(std::string_view key) const { return GetValue(key); }
};

}  // namespace lv::services::remoteconfig
