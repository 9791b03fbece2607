#pragma once
// FirebaseService: sets up, in a fixed order, the identity and cloud-functions services the game
// uses and the game's wrappers around them; FirebaseFunctionManager reports the guest sign-up and
// the device information to the callable function "onCall-logEvent".
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/json/json.hpp"
#include "engine/tasks.hpp"

namespace lv::services::identity {
class IdentityService;
}
namespace lv::services::functions {
class FunctionsService;
}
namespace lv::services::crash {
class CrashReporter;
}
namespace lv::services::device {
class DeviceInfo;
}

namespace Lumaville {

class SlotList;

class CustomFirebaseAuth;
class CustomLinkProvider;
class CustomFirebaseUser;

// The platform's services the identity layer is built on, installed at start-up (the embedded
// world's local services, or fakes in tests). The services must outlive their use.
struct FirebasePlatform {
  lv::services::identity::IdentityService* identity = nullptr;
  lv::services::functions::FunctionsService* functions = nullptr;
  lv::services::crash::CrashReporter* crashReporter = nullptr;  // may be null: nothing recorded
  lv::services::device::DeviceInfo* deviceInfo = nullptr;      // may be null: empty device facts

  static void Install(FirebasePlatform platform);
  static FirebasePlatform Installed();
  static void ResetForTests();
  // Its entries in the client's slot list (core/slot_list.hpp).
  static void AddSlots(SlotList& list);
  // The installed identity service; std::logic_error when none is installed.
  static lv::services::identity::IdentityService& Identity();
};

class FirebaseFunctionManager {
 public:
  static constexpr std::string_view kLogEventFunction = "onCall-logEvent";

  struct AuthContent {
    std::string method;
    LV_JSON_CLASS(AuthContent, (), (method), (), ())
  };
  // Field order is the JSON order; Platform and DeviceType travel as integers.
  struct DeviceContent {
    std::string BuildVersion;
    std::int32_t Platform = 0;
    std::int32_t GraphicsMemorySize = 0;
    std::string OperatingSystem;
    std::string DeviceUniqueId;
    std::string ProcessorType;
    std::string DeviceModel;
    std::int32_t DeviceType = 0;
    LV_JSON_CLASS(DeviceContent, (), (BuildVersion, Platform, GraphicsMemorySize, OperatingSystem,
                                      DeviceUniqueId, ProcessorType, DeviceModel, DeviceType),
                  (), ())
  };

  explicit FirebaseFunctionManager(lv::services::functions::FunctionsService* functions)
      : functions(functions) {}

  // Calls "onCall-logEvent" with {"eventName": eventName, "args": the JSON text of
  // AuthContent{method}}. A failed call (FunctionsException) is a warning "{0} : {1}" (code name,
  // message) and the task completes normally; any other exception faults the task.
  lv::engine::Task<void> EventLog(std::string method, std::string eventName);
  // The same with "DeviceInfo" and the JSON text of the device's DeviceContent.
  lv::engine::Task<void> EventLogDeviceInfo();

  // The device facts as they are now.
  static DeviceContent CurrentDeviceContent();

 private:
  lv::engine::Task<void> Call(std::string eventName, std::string args);

  lv::services::functions::FunctionsService* functions;
};

class FirebaseService {
 public:
  FirebaseService();
  ~FirebaseService();
  FirebaseService(const FirebaseService&) = delete;
  FirebaseService& operator=(const FirebaseService&) = delete;

  // In order: the identity and functions services of the installed platform, the function
  // manager, the sign-in front (given the function manager), the link provider, the current-user
  // wrapper. std::logic_error when the platform has no identity or functions service.
  void InitializeFirebaseService();
  bool IsInitialized() const { return firebaseFunctionManager != nullptr; }

  FirebaseFunctionManager& GetFirebaseFunctionManager();
  CustomFirebaseAuth& GetCustomFirebaseAuth();
  CustomLinkProvider& GetCustomLinkProvider();
  CustomFirebaseUser& GetCustomFirebaseUser();

 private:
  lv::services::identity::IdentityService* firebaseApp = nullptr;
  lv::services::functions::FunctionsService* firebaseFunction = nullptr;
  std::unique_ptr<FirebaseFunctionManager> firebaseFunctionManager;
  std::unique_ptr<CustomFirebaseAuth> customFirebaseAuth;
  std::unique_ptr<CustomLinkProvider> customLinkProvider;
  std::unique_ptr<CustomFirebaseUser> customFirebaseUser;
};

}  // namespace Lumaville
