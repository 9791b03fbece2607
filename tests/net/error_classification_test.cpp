// The error classification, one table row per rule, each failure made by the in-process server's
// fault injection (or, for the platform's own failures, thrown by the request) and run through the
// request executor: the type, the success flag, the question, the popup, the error state and the
// crash report.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/main_game_message.hpp"
#include "engine/tasks.hpp"
#include "net/request_road_fixture.hpp"
#include "services/crash/local_crash_reporter.hpp"
#include "services/device/reachability.hpp"
#include "services/gameserver/errors.hpp"
#include "support/game/navigation_probe.hpp"
#include "support/log_capture.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"
#include "net/nakama_service.hpp"
#include "net/network_environment.hpp"
#include "net/network_request_execute.hpp"
#include "net/realtime/network_service.hpp"
#include "support/game/test_texts.hpp"
#include "net/response_data.hpp"
#include "net/response_error_type.hpp"
#include "net/network_api.hpp"
#include "protocol/protocol_version.hpp"

namespace {

namespace gs = lv::services::gameserver;
namespace pv = Lumaville::ProtocolVersion;
using Lumaville::eNetworkApi;
using Lumaville::MainGameMessage;
using Lumaville::MainGameMessageState;
using Lumaville::NakamaService;
using Lumaville::NetworkEnvironment;
using Lumaville::NetworkRequestExecute;
using Lumaville::NavigatorState;
using Lumaville::SceneNavigator;
using Lumaville::ResponseData;
using Lumaville::ResponseErrorType;
using Lumaville::UIAlertPopupData;

// The default code serves rows that name a text alone; the protocol refusal and "code not found"
// pass their own.
gs::Fault ServerSays(std::string message, gs::GrpcCode code = gs::GrpcCode::InvalidArgument) {
  gs::Fault fault;
  fault.kind = gs::FaultKind::ServerError;
  fault.message = std::move(message);
  fault.code = static_cast<int>(code);
  return fault;
}

// times is how often the fault strikes. After a single strike a second attempt would reach the
// registered handler and succeed, so rows whose failure has to outlast the automatic retry pass
// -1.
gs::Fault Kind(gs::FaultKind kind, int times = 1) {
  gs::Fault fault;
  fault.kind = kind;
  fault.times = times;
  return fault;
}

// Sets the text even when it is empty, which is how a cancellation without a message is made.
gs::Fault CanceledWith(std::string message) {
  gs::Fault fault = Kind(gs::FaultKind::Cancel);
  fault.message = std::move(message);
  return fault;
}

// What the player sees: None means that not one popup came up, Question is the ask-to-retry popup
// that the test answers by cancelling, Shown is a popup whose message contains Row::popupText.
enum class Popup { None, Question, Shown };

// Rows are filled by position, so a field added in the middle would shift the values after it.
// Fields left out at the end keep their defaults: no success, no popup, no Error state and no
// "userId:" line. fault and thrown are alternatives, since Run throws before it calls the server
// and a fault beside an exception would not strike.
struct Row {
  const char* name;
  eNetworkApi api;
  std::string payload;
  std::optional<gs::Fault> fault;       // injected on the remote procedure
  std::exception_ptr thrown;            // or thrown by the request itself
  bool offline = false;                 // the platform reports no internet
  ResponseErrorType expected;
  bool success = false;
  Popup popup = Popup::None;
  std::string popupText;                // a part of the popup's message (Popup::Shown)
  bool errorState = false;              // the main game went to Error
  bool crashLine = false;               // the "userId:..." line reached the crash reporter
};

// Popup texts are quoted without their closing bracket because the installed texts read
// "[key:{0}]". "[server_unavailable" therefore matches whatever the argument is, while
// "[item_locked_specific:name of abc12345__" checks the argument too.
std::vector<Row> Rows() {
  const auto purchase = eNetworkApi::RpcPurchase;  // "purchase": 1 automatic retry, manual retry
  std::vector<Row> rows;
  auto add = [&rows](Row row) { rows.push_back(std::move(row)); };
  // The fault makes the server side fail, and the true after nullptr makes the test report the
  // device itself as unreachable.
  add({"offline", purchase, "", Kind(gs::FaultKind::Offline, -1), nullptr, true,
       ResponseErrorType::Internet, false, Popup::Question});
  add({"gateway 503", purchase, "", Kind(gs::FaultKind::ServiceUnavailable, -1), nullptr, false,
       ResponseErrorType::ServerUnavailable, false, Popup::Shown, "[server_unavailable", true});
  add({"version check", purchase, "", ServerSays("client version check failed"), nullptr, false,
       ResponseErrorType::ResponseVersionCheckFailed, false, Popup::Question});
  // A world that no longer serves this build's protocol refuses it with the version-check text.
  add({"protocol older than the world serves", purchase, "",
       ServerSays(pv::RefusalOf(pv::Verdict::TooOld, pv::SessionValue(), pv::kCurrent + 1, pv::kCurrent + 1),
                  gs::GrpcCode::FailedPrecondition),
       nullptr, false, ResponseErrorType::ResponseVersionCheckFailed, false, Popup::Question});
  // The cancellation strikes once and is still the outcome, so it is not retried automatically: a
  // second attempt would have brought back the handler's {"ok":true}.
  add({"cancelled", purchase, "", Kind(gs::FaultKind::Cancel), nullptr, false,
       ResponseErrorType::TaskCanceled, false, Popup::Question});
  // A cancellation on the exception list ends as a success with no popup. The label Run builds
  // here is mail_delete : {"uuids":["m1"]}, with the listed name as its first word.
  add({"cancelled, listed procedure", eNetworkApi::RpcMailDelete, R"({"uuids":["m1"]})",
       Kind(gs::FaultKind::Cancel), nullptr, false, ResponseErrorType::ExceptionIgnore, true});
  // The label is purchase : {"roomName":"lobby"}, and a listed word counts here although it stands
  // inside the payload.
  add({"cancelled, listed word in the label", purchase, R"({"roomName":"lobby"})",
       Kind(gs::FaultKind::Cancel), nullptr, false, ResponseErrorType::ExceptionIgnore, true});
  // The counterpart of the two rows above: the label purchase : {"why":"mail_delete"} holds a
  // listed procedure name, but not in first place, so this stays an ordinary cancellation with its
  // question.
  add({"cancelled, listed name not as the first word", purchase, R"({"why":"mail_delete"})",
       Kind(gs::FaultKind::Cancel), nullptr, false, ResponseErrorType::TaskCanceled, false,
       Popup::Question});
  // Without a text the type falls from TaskCanceled to None, yet the player is still asked whether
  // to retry.
  add({"cancelled without a message", purchase, "", CanceledWith(""), nullptr, false,
       ResponseErrorType::None, false, Popup::Question});
  // With one automatic retry there are two attempts, and both have to fail before the spent count
  // becomes the error.
  add({"automatic retries spent", purchase, "", Kind(gs::FaultKind::ServerError, -1), nullptr,
       false, ResponseErrorType::ExceededMaxRetry, false, Popup::Shown,
       "[error_network_message:Exceeded max retry attempts", true});
  add({"banned", purchase, "", ServerSays("User account banned."), nullptr, false,
       ResponseErrorType::AccountBanned, false, Popup::Shown, "[account_banned", true});
  add({"match not found", purchase, "", ServerSays("Match not found"), nullptr, false,
       ResponseErrorType::MatchNotFound, false, Popup::Question});
  add({"refresh token", purchase, "", ServerSays("Refresh token invalid or expired"), nullptr,
       false, ResponseErrorType::RefreshToken, false, Popup::Question});
  // Error state and "userId:" line keep their false defaults, so the row also checks that a
  // refused name neither stops the game nor adds that line to the report.
  add({"name in use (client API error)", eNetworkApi::RpcRenamePlayer, "",
       ServerSays("that name is already in use"), nullptr, false, ResponseErrorType::Other, false,
       Popup::Shown, "[create_name_used_popup"});
  // The world's refusals of a user name: its own message in a closable popup, no question, no
  // restart, not reported.
  add({"user name too short for the world", eNetworkApi::RpcRenamePlayer, "",
       ServerSays("Name has to be longer than 4 letters"), nullptr, false, ResponseErrorType::Other,
       false, Popup::Shown, "Name has to be longer than 4 letters"});
  add({"user name with a character the world refuses", eNetworkApi::RpcRenamePlayer, "",
       ServerSays("Name has to be a-z,0-9"), nullptr, false, ResponseErrorType::Other, false,
       Popup::Shown, "Name has to be a-z,0-9"});
  add({"user name over the world's byte limit", eNetworkApi::RpcRenamePlayer, "",
       ServerSays("Username invalid, must be 1-128 bytes without control characters."), nullptr,
       false, ResponseErrorType::Other, false, Popup::Shown, "Username invalid, must be 1-128 bytes"});
  // The id at the front differs from case to case, so the rule has to go by the rest of the text.
  add({"unknown user id", purchase, "", ServerSays("abc is not a valid system ID"), nullptr, false,
       ResponseErrorType::Other, false, Popup::Shown, "[cannot_find_user_id"});
  // From this row to "connection down" the crash report is expected to hold the "userId:" line as
  // well.
  add({"server message: code not found", eNetworkApi::RpcRedeemCode, "",
       ServerSays("code not found", gs::GrpcCode::NotFound), nullptr, false,
       ResponseErrorType::Redeem, false, Popup::Shown, "[error_redeem", false, true});
  // Nothing is shown to the player; the caller learns of the failure from the type in the result.
  add({"server message: group not found", purchase, "", ServerSays("group not found"), nullptr,
       false, ResponseErrorType::ClubNotFound, false, Popup::None, "", false, true});
  add({"server message: club name taken", eNetworkApi::RpcClubCreate, "",
       ServerSays("club name already exists"), nullptr, false, ResponseErrorType::Other, false,
       Popup::Shown, "[club_create_error_name", false, true});
  add({"server message: storage full", purchase, "", ServerSays("not enough storage left"),
       nullptr, false, ResponseErrorType::Inventory, false, Popup::Shown, "[inventory_full", false,
       true});
  add({"server message: no unlockable craft", purchase, "", ServerSays("no unlockable craft"),
       nullptr, false, ResponseErrorType::NoUnlockableCraftRecipe, false, Popup::None, "", false,
       true});
  add({"server message: not enough unlockable craft", purchase, "",
       ServerSays("not enough unlockable craft"), nullptr, false,
       ResponseErrorType::NotEnoughUnlockableCraftRecipe, false, Popup::None, "", false, true});
  // This text begins with "failed to apply" like that of the next row, so the rule for locked
  // items has to win over the general one. The id is taken out of the message and looked up in the
  // item name table, which turns abc12345__ into "name of abc12345__".
  add({"server message: locked item", purchase, "",
       ServerSays("failed to apply: abc12345__ is locked"), nullptr, false,
       ResponseErrorType::Inventory, false, Popup::Shown, "[item_locked_specific:name of abc12345__",
       false, true});
  add({"server message: failed to apply", purchase, "", ServerSays("failed to apply: xyz"),
       nullptr, false, ResponseErrorType::Inventory, false, Popup::Shown, "[error_inventory", false,
       true});
  add({"server message: invalid reward number", purchase, "", ServerSays("invalid reward number"),
       nullptr, false, ResponseErrorType::Inventory, false, Popup::Shown, "[error_inventory", false,
       true});
  add({"server message: data out of date", purchase, "", ServerSays("craft already started"),
       nullptr, false, ResponseErrorType::ItemAmountExceedRequirement, false, Popup::Shown,
       "[alert_panel_not_update", false, true});
  add({"chat channel not joined", purchase, "",
       ServerSays("Must join channel before sending messages"), nullptr, false,
       ResponseErrorType::ChatSendChannel, false, Popup::Question, "", false, true});
  // The text has 40 characters: 10 digits, 26 letters and TAIL. The popup puts the code in front,
  // keeps the first 36 and ends with ".." in place of TAIL.
  add({"unrecognised: restart popup with the code and 36 characters", purchase, "",
       ServerSays("0123456789abcdefghijklmnopqrstuvwxyzTAIL"), nullptr, false,
       ResponseErrorType::Unknown, false, Popup::Shown,
       "[error_network_message:(1003)0123456789abcdefghijklmnopqrstuvwxyz..", true, true});
  add({"connection down", purchase, "", std::nullopt,
       std::make_exception_ptr(gs::MakeConnectFailure()), false,
       ResponseErrorType::HttpRequestError, false, Popup::None, "", false, true});
  add({"remote configuration", purchase, "", std::nullopt,
       std::make_exception_ptr(gs::Exception("FirebaseException")), false,
       ResponseErrorType::Other});
  // A 503 named in an exception's text does not make this ServerUnavailable, as the gateway's own
  // 503 does; no popup comes up and the main game does not go to Error.
  add({"remote configuration 503", purchase, "", std::nullopt,
       std::make_exception_ptr(gs::Exception("fetching failure: http code 503")), false,
       ResponseErrorType::Other});
  // The engine's cancellation is classified like the one from the game server client, question
  // included.
  add({"engine cancellation", purchase, "", std::nullopt,
       std::make_exception_ptr(lv::engine::OperationCanceled()), false,
       ResponseErrorType::TaskCanceled, false, Popup::Question});
  return rows;
}

// The co_await makes this function a coroutine. Without it the exception would leave the plain
// call at once, instead of reaching the executor through the task it awaits.
lv::engine::Task<std::optional<gs::Rpc>> Throw(std::exception_ptr error) {
  co_await lv::engine::NextFrame();
  std::rethrow_exception(error);
}

// Parameters are taken by value because a coroutine keeps them in its own frame; references could
// dangle while the call is suspended.
lv::engine::Task<std::optional<gs::Rpc>> CallRpc(std::shared_ptr<gs::Client> client,
                                                 gs::Session session, std::string name,
                                                 std::string payload,
                                                 gs::RetryConfigurationPtr retry) {
  gs::Rpc answer = co_await client->RpcAsync(std::move(session), std::move(name),
                                             std::move(payload), std::move(retry));
  // The optional lets a failed request return no answer at all, which the tests see as a Result
  // without a value.
  co_return std::optional<gs::Rpc>(std::move(answer));
}

class ErrorClassificationTest : public lv::test::RequestRoadFixture {
 protected:
  lv::test::NavigationProbe navigation;
  // Members with initialisers, those declared further down included, exist before this body runs,
  // so InstallFakes can pass them on. The handlers answer with success, which leaves a row's fault
  // or exception as the source of its failure.
  ErrorClassificationTest() {
    InstallFakes();
    for (const char* name : {"purchase", "mail_delete", "rename", "redeem", "club_create"}) {
      server.RegisterRpc(name, [](const gs::RpcContext&, const std::string&) {
        return std::string(R"({"ok":true})");
      });
    }
  }

  // Rows share one fixture, so whatever a row leaves behind has to go: a fault set to -1 or an
  // offline server would fail the next row too, and old popup or crash lines would satisfy its
  // text checks. The messages are cleared last, so none recorded while the fakes are installed
  // counts.
  void Reset() {
    ResetHooks();
    InstallFakes();
    reachability->Set(lv::services::device::NetworkReachability::ViaLAN);
    server.ClearFaults();
    server.SetOffline(false);
    server.ClearRequestLog();
    crash->Clear();
    shownMessages.clear();
  }

  // The texts, the item names, the device and crash fakes and the popup record every case reads.
  void InstallFakes() {
    // Every text the classification shows, as "[key:{0}]"; the locked item's name from the
    // item name table.
    lv::test::UseTexts(lv::test::MarkedTexts({"account_banned", "alert_panel_not_update", "cancel", "cannot_find_user_id",
                          "club_create_error_name", "create_name_used_popup", "error_inventory",
                          "error_network_message", "error_redeem", "game_disconnected", "game_setting_return_to_title",
                          "inventory_full", "item_locked_specific", "network_request_ask_to_retry", "ok",
                          "request_failed", "request_failed_unknown_reason", "server_unavailable", "title_error_popup"},
                         "[", ":{0}]"));
    // Both languages get the same table, so the locked item's name reads the same under either
    // one.
    const auto itemNames = lv::test::MarkedTexts({"abc12345__"}, "name of ");
    Lumaville::LocalizationSystem::SetTable(lv::engine::SystemLanguage::English, Lumaville::LocalizationType::ItemName,
                                            itemNames);
    Lumaville::LocalizationSystem::SetTable(lv::engine::SystemLanguage::Thai, Lumaville::LocalizationType::ItemName,
                                            itemNames);
    // The environment and the fixture share these objects, which lets a test change the
    // reachability and read the crash lines after a run.
    NetworkEnvironment::SetReachability(reachability);
    NetworkEnvironment::SetCrashReporter(crash);
    navigation.Install();
    NavigatorState::AlertPopup().SetView([this](const UIAlertPopupData* shown) {
      if (shown) shownMessages.push_back(shown->message);
    });
  }

  // Starts one request through the executor and returns its task, which the caller has to drive.
  // An API without a procedure name gets an empty one.
  lv::engine::Task<ResponseData<std::optional<gs::Rpc>>> Run(const Row& row) {
    const NakamaService::ApiRequestConfig config = NakamaService::GetApiConfig(row.api);
    const std::string name = config.rpcName.value_or("");
    std::shared_ptr<gs::Client> c = client;
    // Copied out of the row so that the request holds values of its own and no reference to the
    // row.
    const std::exception_ptr thrown = row.thrown;
    const std::string payload = row.payload;
    // The executor may call this again for a retry, so name, payload and client are passed as
    // copies and stay intact for the next attempt. The session is read anew on each call.
    NetworkRequestExecute::RequestFunction<std::optional<gs::Rpc>> request =
        [c, name, payload, thrown](gs::RetryConfigurationPtr retry) {
          if (thrown) return Throw(thrown);
          return CallRpc(c, Lumaville::NetworkService::CurrentSession().value(), name, payload,
                         std::move(retry));
        };
    // The label is the procedure name, " : " and the payload; the rows about listed names and
    // words depend on this form.
    return Executor().ExecuteWithResult<std::optional<gs::Rpc>>(std::move(request), config,
                                                                name + " : " + row.payload);
  }

  std::shared_ptr<lv::services::device::LocalReachability> reachability =
      std::make_shared<lv::services::device::LocalReachability>();
  std::shared_ptr<lv::services::crash::LocalCrashReporter> crash =
      std::make_shared<lv::services::crash::LocalCrashReporter>();
  std::vector<std::string> shownMessages;
};

// Searches for a part of a line, not a whole one. An empty list gives false, and an empty part
// matches any line, so a row with Popup::Shown needs a popupText to check anything.
bool AnyContains(const std::vector<std::string>& lines, const std::string& part) {
  for (const auto& line : lines) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

// Each row goes through the same steps: reset, prepare the failure, start the request, cancel the
// question if it comes, drive the task to its end and compare. A failed EXPECT lets later rows
// run, a failed ASSERT ends the whole test, and the trace names the row.
TEST_F(ErrorClassificationTest, EveryRuleOfTheChain) {
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.name);
    Reset();
    const NakamaService::ApiRequestConfig config = NakamaService::GetApiConfig(row.api);
    if (row.fault) server.InjectFault(gs::RpcOperation(config.rpcName.value_or("")), *row.fault);
    if (row.offline) {
      reachability->Set(lv::services::device::NetworkReachability::NotReachable);
      server.SetOffline(true);
    }
    // Created anew for each row and before the request starts, so the checks below see the log
    // lines of this row alone.
    lv::test::LogCapture log;
    auto task = Run(row);
    // A popup by itself is not enough, since notices stop the drive as well; the text key tells
    // the retry question from them.
    const bool asked = DriveUntilPopup(task) &&
                       NavigatorState::AlertPopup().alertPopupData().message.find("network_request_ask_to_retry") !=
                           std::string::npos;
    EXPECT_EQ(asked, row.popup == Popup::Question);
    if (asked) {
      // The question cannot be closed, so it has to be answered. Cancelling declines the retry and
      // lets the task finish with the classified failure.
      EXPECT_FALSE(NavigatorState::AlertPopup().IsCloseVisible());
      EXPECT_TRUE(NavigatorState::CancelPopup());
    }
    // The result may be read only after the task has finished, hence an ASSERT.
    ASSERT_TRUE(Drive(task));
    const auto data = task.GetResult();
    EXPECT_EQ(data.ResponseErrorType, row.expected)
        << Lumaville::ResponseErrorTypeName(data.ResponseErrorType);
    EXPECT_EQ(data.Success, row.success);
    // Holds for the ignored cancellations too: they report success but still carry no answer.
    EXPECT_FALSE(data.Result.has_value());
    if (row.popup == Popup::Shown) {
      EXPECT_TRUE(AnyContains(shownMessages, row.popupText)) << (shownMessages.empty() ? "" : shownMessages.back());
    }
    if (row.popup == Popup::None) {
      // The streamed front() is evaluated only when the check fails, and then the list has an
      // element.
      EXPECT_TRUE(shownMessages.empty()) << shownMessages.front();
    }
    EXPECT_EQ(MainGameMessageState::CurrentMessage() == MainGameMessage::Error, row.errorState);
    // Compared in both directions, so a "userId:" line in a row that does not expect one fails as
    // well.
    EXPECT_EQ(AnyContains(crash->Lines(), "userId:" + session.UserId + " / ("), row.crashLine);
    // The executor's line for every classified failure, in the debug error log and the report.
    const std::string typeLine = "errorType: " + Lumaville::ResponseErrorTypeName(row.expected);
    EXPECT_TRUE(log.Contains(typeLine));
    EXPECT_TRUE(AnyContains(crash->Lines(), typeLine));
    if (row.expected == ResponseErrorType::ExceptionIgnore) {
      EXPECT_TRUE(log.Contains("rpc falls into error exception list: "));
    }
    // The network overlay must be gone whichever way the request ended.
    EXPECT_FALSE(NavigatorState::IsClearOverlayNetworkShown());
  }
}

// Sends a failure text full of secrets through the executor and searches every place the test can
// read: popups, crash lines, recorded exceptions and the log.
TEST_F(ErrorClassificationTest, NoTextCarriesATokenOrTheServerKey) {
  Reset();
  // A failure whose own text names the session's tokens and the server key (a careless server).
  const std::string leaky = "token " + session.AuthToken + " refresh " + session.RefreshToken +
                            " key " + kServerKey;
  // expected is left out because Run reads only the api, the payload and the thrown exception.
  Row row{"leaky", eNetworkApi::RpcPurchase, "", ServerSays(leaky)};
  server.InjectFault(gs::RpcOperation("purchase"), *row.fault);
  lv::test::LogCapture log;
  auto task = Run(row);
  ASSERT_TRUE(Drive(task));
  EXPECT_EQ(task.GetResult().ResponseErrorType, ResponseErrorType::Unknown);
  std::vector<std::string> texts = shownMessages;
  for (const auto& line : crash->Lines()) texts.push_back(line);
  for (const auto& record : crash->Exceptions()) texts.push_back(record.FullText);
  for (const auto& line : log.Lines()) texts.push_back(line.text);
  // With no texts collected the loop below would pass without checking anything.
  ASSERT_FALSE(texts.empty());
  for (const auto& text : texts) {
    EXPECT_EQ(text.find(session.AuthToken), std::string::npos) << text;
    EXPECT_EQ(text.find(session.RefreshToken), std::string::npos) << text;
    EXPECT_EQ(text.find(kServerKey), std::string::npos) << text;
  }
  // Shows that the text did reach the crash report with its secrets masked, and was not simply
  // dropped.
  EXPECT_TRUE(AnyContains(crash->Lines(), "[redacted]"));
}

// Calls the executor's socket handlers directly. They only queue their work, and the popup appears
// when Tick runs the main thread's turn.
TEST_F(ErrorClassificationTest, SocketErrorsAndClosesReachTheMainThread) {
  Reset();
  Executor().OnReceiveSocketError(std::make_exception_ptr(gs::Exception("socket broke")));
  // Checked before Tick: a popup here would mean that the handler had touched the interface from
  // the thread that called it.
  EXPECT_TRUE(shownMessages.empty());
  Tick();
  ASSERT_EQ(shownMessages.size(), 1u);
  EXPECT_TRUE(AnyContains(crash->Lines(), "(2022)OnReceiveSocketError - socket broke"));

  // Starts the second half with empty records, so the count of one below belongs to the close
  // alone.
  Reset();
  // While this flag is set a socket close shows nothing. The Tick comes before the check, so a
  // popup that was merely queued would be caught.
  Lumaville::NetworkService::SetShowNoInternet(true);
  Executor().OnSocketClose();
  Tick();
  EXPECT_TRUE(shownMessages.empty());
  // The same close with the flag cleared gives the popup and the Error state, so the silence above
  // came from the flag.
  Lumaville::NetworkService::SetShowNoInternet(false);
  Executor().OnSocketClose();
  Tick();
  ASSERT_EQ(shownMessages.size(), 1u);
  EXPECT_EQ(shownMessages[0], "[game_disconnected:SocketClose]");
  EXPECT_EQ(MainGameMessageState::CurrentMessage(), MainGameMessage::Error);
  // Its one button restarts the game.
  EXPECT_TRUE(NavigatorState::ConfirmPopup());
  // Exactly one restart: confirming must neither be ignored nor restart the game twice.
  EXPECT_EQ(navigation.restarts, 1);
}

}  // namespace
