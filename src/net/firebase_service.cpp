#include "net/firebase_service.hpp"

#include "core/slot_list.hpp"

#include <boost/json.hpp>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "base/format.hpp"
#include "core/config.hpp"
#include "engine/debug.hpp"
#include "net/custom_firebase_user.hpp"
#include "net/sign_in_providers.hpp"
#include "services/device/device_info.hpp"
#include "services/functions/functions.hpp"
#include "services/identity/identity_service.hpp"

namespace Lumaville {

namespace {

struct PlatformSlot {
  std::mutex mutex;
  FirebasePlatform platform;
};

PlatformSlot& Slot() {
  static PlatformSlot slot;
  return slot;
}

}  // namespace

// ---- platform

void FirebasePlatform::Install(FirebasePlatform platform) {
  std::lock_guard lock(Slot().mutex);
  Slot().platform = platform;
}

FirebasePlatform FirebasePlatform::Installed() {
  std::lock_guard lock(Slot().mutex);
  return Slot().platform;
}

void FirebasePlatform::ResetForTests() { Install(FirebasePlatform{}); }

lv::services::identity::IdentityService& FirebasePlatform::Identity() {
  auto* identity = Installed().identity;
  if (identity == nullptr) throw std::logic_error("No identity service is installed");
  return *identity;
}

// ---- functions

lv::engine::Task<void> FirebaseFunctionManager::EventLog(std::string method,
                                                        std::string eventName) {
  AuthContent content;
  content.method = std::move(method);
  std::string args = lv::json::WriteText(content);
  co_await Call(std::move(eventName), std::move(args));
}

lv::engine::Task<void> FirebaseFunctionManager::EventLogDeviceInfo() {
  std::string args = lv::json::WriteText(CurrentDeviceContent());
  co_await Call("DeviceInfo", std::move(args));
}

FirebaseFunctionManager::DeviceContent FirebaseFunctionManager::CurrentDeviceContent() {
  DeviceContent content;
  content.BuildVersion = Config::ApplicationVersion();
  if (const auto* device = FirebasePlatform::Installed().deviceInfo) {
    content.Platform = static_cast<std::int32_t>(device->Platform());
    content.GraphicsMemorySize = device->GraphicsMemorySize();
    content.OperatingSystem = device->OperatingSystem();
    content.DeviceUniqueId = device->DeviceUniqueIdentifier();
    content.ProcessorType = device->ProcessorType();
    content.DeviceModel = device->DeviceModel();
    content.DeviceType = static_cast<std::int32_t>(device->DeviceType());
  }
  return content;
}

lv::engine::Task<void> FirebaseFunctionManager::Call(std::string eventName, std::string args) {
  if (functions == nullptr) throw std::logic_error("No cloud-functions service is installed");
  boost::json::object data;
  data["eventName"] = eventName;
  data["args"] = args;
  boost::json::value payload(std::move(data));
  lv::services::functions::HttpsCallable callable =
      functions->Callable(std::string(kLogEventFunction));
  bool failed = false;
  std::string warning;
  try {
    (void)co_await callable.CallAsync(std::move(payload));
  } catch (const lv::services::functions::FunctionsException& error) {
    failed = true;
    warning = lv::Format("{0} : {1}", lv::services::functions::FunctionsErrorCodeName(error.ErrorCode()),
                         error.Message());
  }
  if (failed) lv::engine::Debug::LogWarning(warning);
}

// ---- the service

FirebaseService::FirebaseService() = default;
FirebaseService::~FirebaseService() = default;

void FirebaseService::InitializeFirebaseService() {
  const FirebasePlatform platform = FirebasePlatform::Installed();
  if (platform.identity == nullptr) throw std::logic_error("No identity service is installed");
  if (platform.functions == nullptr) {
    throw std::logic_error("No cloud-functions service is installed");
  }
  firebaseApp = platform.identity;
  firebaseFunction = platform.functions;
  firebaseFunctionManager = std::make_unique<FirebaseFunctionManager>(firebaseFunction);
  customFirebaseAuth = std::make_unique<CustomFirebaseAuth>(firebaseFunctionManager.get());
  customLinkProvider = std::make_unique<CustomLinkProvider>();
  customFirebaseUser = std::make_unique<CustomFirebaseUser>();
}

namespace {
template <class T>
T& Require(const std::unique_ptr<T>& part) {
  if (!part) throw std::logic_error("FirebaseService.InitializeFirebaseService has not run");
  return *part;
}
}  // namespace

FirebaseFunctionManager& FirebaseService::GetFirebaseFunctionManager() {
  return Require(firebaseFunctionManager);
}
CustomFirebaseAuth& FirebaseService::GetCustomFirebaseAuth() { return Require(customFirebaseAuth); }
CustomLinkProvider& FirebaseService::GetCustomLinkProvider() { return Require(customLinkProvider); }
CustomFirebaseUser& FirebaseService::GetCustomFirebaseUser() { return Require(customFirebaseUser); }

void FirebasePlatform::AddSlots(SlotList& list) {
  list.Add("`FirebasePlatform` (identity, functions, crash, device)", "net", "`FirebasePlatform::Install(platform);`",
           [] {
             const FirebasePlatform platform = Installed();
             return platform.identity != nullptr && platform.functions != nullptr && platform.deviceInfo != nullptr;
           },
           [] { Install(FirebasePlatform()); });
}

}  // namespace Lumaville
