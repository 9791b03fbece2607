#pragma once
// NetworkService: the facade to the game server (server clock, storage reads, the session in use);
// it also installs the storage reader of core's Config.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/date_time.hpp"
#include "base/json/json.hpp"
#include "engine/tasks.hpp"
#include "net/response_error_type.hpp"
#include "services/gameserver/records.hpp"

namespace lv::services::identity {
class IdentityUser;
}

namespace Lumaville {

class NakamaService;
class FirebaseService;

class NetworkService {
 public:
  template <class T>
  using Task = lv::engine::Task<T>;
  using Session = lv::services::gameserver::Session;
  using StorageObject = lv::services::gameserver::StorageObject;
  // (collection, key) of one system-owned storage object.
  using CollectionKey = std::pair<std::string, std::string>;

  static constexpr std::string_view kBulkReadError =
      "Something wrong with bulk reading storage objects!";

  // The session requests are made with (none until sign-in sets it). Main thread.
  static const std::optional<Session>& CurrentSession();
  static void SetSession(std::optional<Session> session);

  // Asks the server's clock (RpcNow, no payload) and, when the answer reads as a date-time with
  // offset, gives it to TimeUtils::SetServerTime. An answer that does not read changes nothing
  // (a warning is logged); a failed request faults the task. Without a client or a session the
  // task faults with std::logic_error.
  static Task<void> SyncServerTime();

  // The JSON value text of the first storage object of collection and key owned by userId ("" = a
  // system object), or nothing when there is none. A failed read faults the task.
  static Task<std::optional<std::string>> ReadStorageObjectValueAsync(std::string collectionId,
                                                                      std::string keyId,
                                                                      std::string userId);

  // The first such object's value read as T (missing and null members keep their defaults), or
  // nothing when there is none. A failed read, or a value that does not read as T, faults the
  // task.
  template <class T>
  static Task<std::optional<T>> ReadStorageObjectAsync(std::string collectionId,
                                                       std::string keyId, std::string userId) {
    auto text = co_await ReadStorageObjectValueAsync(std::move(collectionId), std::move(keyId),
                                                     std::move(userId));
    if (!text) co_return std::nullopt;
    co_return std::optional<T>(lv::json::Parse<T>(*text));
  }

  // Reads in one batch the system-owned objects of the pairs, with the request's automatic
  // retries. Nothing (and the error "Something wrong with bulk reading storage objects!" logged)
  // when the read failed or brought back another number of objects than pairs were asked for.
  // Without a client or a session the task faults with std::logic_error.
  static Task<std::optional<std::vector<StorageObject>>> ReadStorageObjectsAsync(
      std::vector<CollectionKey> collectionKeys);

  // Installs the storage reader of core's Config (ConfigStorage) on this facade.
  static void InstallStorageHooks();

  // ---- the game-server service object (its client, request executor and request operations)
  static NakamaService& nakamaService();

  // ---- connection check
  // (connected, text key of the message to show when not): offline when the platform's
  // reachability (NetworkEnvironment) says the internet is not reachable.
  static Task<std::pair<bool, std::string>> CheckInternetConnection();
  // True when connected; otherwise sets IsShowNoInternet, shows the restart popup with the check's
  // message (ShowErrorPopup) and yields false.
  static Task<bool> EnsureInternetConnection();
  // True while the facade's no-internet popup is shown; cleared when the game restarts. Any thread.
  static bool IsShowNoInternet();
  static void SetShowNoInternet(bool shown);
  static constexpr std::string_view kNoInternetMessageKey = "error_network_message";
  // The restart popup with the localized text of the key.
  static void ShowErrorPopup(std::string errorMessageKey);

  // ---- session restore: the session layer installs the restorer; without one the restore fails
  // cleanly with (false, ErrorResponse(None, 0)) and a warning.
  using RestoreResult = std::pair<bool, ErrorResponse>;
  using SessionRestorer = std::function<Task<RestoreResult>()>;
  static void SetSessionRestorer(SessionRestorer restorer);
  // Runs the installed restorer; its exception faults the task.
  static Task<RestoreResult> RestoreSession();

  // Back to no restorer and no no-internet popup (tests).
  static void ResetRequestHooksForTests();

  // ---- sign-in and session (the session layer)
  // The one identity and cloud-functions front of the process (InitializeFirebaseService is run by
  // the network start-up).
  static FirebaseService& firebaseService();
  // Installs RestoreSavedSession as the session restore above.
  static void InstallSessionRestore();
  // The restore of the saved session: no saved identity user id ("firebase.uId") -> (false,
  // ErrorResponse(None, 0)). Otherwise the identity service is asked whether that user still
  // exists: when it is gone (FirebaseRefreshUserNotFound), the saved session is restored, a new
  // guest identity is signed in and linked to the same game-server account, giving (linked, that
  // error); another failure gives (false, the error); when it exists, the saved session is
  // restored (renewed when expired) with its account load: (restored, ErrorResponse(None, 0)).
  // An exception of any step faults the task.
  static Task<RestoreResult> RestoreSavedSession();
  // The identity service's current user, or null.
  static std::shared_ptr<lv::services::identity::IdentityUser> GetCurrentFirebaseUser();
  // Of the signed-in game-server account (empty before the account is loaded).
  static std::string GetMainPlayerUserName();
  static std::string GetMainPlayerDisplayName();
  static std::string GetMainPlayerUserId();
  // The account's creation time; nothing before the account is loaded or when its text does not
  // read as a date-time.
  static std::optional<lv::DateTimeOffset> GetMainPlayerCreateTime();
  // The account's wallet JSON text ("{}" before the account is loaded).
  static std::string GetMainPlayerWallet();
};

}  // namespace Lumaville
