#include "net/network_environment.hpp"

#include <utility>
#include <vector>

#include "base/regex.hpp"
#include "net/nakama_service.hpp"
#include "net/realtime/network_service.hpp"

namespace Lumaville {

namespace {

namespace device = lv::services::device;
namespace crash = lv::services::crash;

struct Hooks {
  std::shared_ptr<const device::Reachability> reachability;
  std::shared_ptr<crash::CrashReporter> reporter;
  NetworkEnvironment::UserIdGetter userId;
  NetworkEnvironment::Action playedTimeSaver;
  NetworkEnvironment::Action externalGameHook;
};

Hooks& H() {
  static Hooks hooks;
  return hooks;
}

// A signed token: header "eyJ..." (base64url of '{"'), payload and signature.
constexpr std::string_view kTokenPattern = R"(eyJ[A-Za-z0-9_\-]*\.[A-Za-z0-9_\-]+\.[A-Za-z0-9_\-]+)";

void ReplaceAll(std::string& text, const std::string& secret) {
  if (secret.empty()) return;
  std::size_t at = 0;
  while ((at = text.find(secret, at)) != std::string::npos) {
    text.replace(at, secret.size(), NetworkEnvironment::kRedacted);
    at += NetworkEnvironment::kRedacted.size();
  }
}

}  // namespace

void NetworkEnvironment::SetReachability(
    std::shared_ptr<const device::Reachability> reachability) {
  H().reachability = std::move(reachability);
}

bool NetworkEnvironment::IsInternetReachable() {
  const auto reachability = H().reachability;
  return !reachability ||
         reachability->InternetReachability() != device::NetworkReachability::NotReachable;
}

void NetworkEnvironment::SetCrashReporter(std::shared_ptr<crash::CrashReporter> reporter) {
  H().reporter = std::move(reporter);
}

void NetworkEnvironment::ReportLine(std::string_view line) {
  if (const auto reporter = H().reporter) reporter->Log(Redact(std::string(line)));
}

void NetworkEnvironment::ReportException(const std::exception_ptr& error) {
  const auto reporter = H().reporter;
  if (!reporter || !error) return;
  const crash::ExceptionRecord record = crash::DescribeException(error);
  const std::string scrubbed = Redact(record.FullText);
  if (scrubbed == record.FullText && Redact(record.Message) == record.Message) {
    reporter->LogException(error);
    return;
  }
  // A secret in the failure's own text: only the scrubbed text goes out.
  reporter->Log("Exception: " + scrubbed);
}

void NetworkEnvironment::SetUserIdGetter(UserIdGetter getter) { H().userId = std::move(getter); }

std::string NetworkEnvironment::UserId() {
  if (auto getter = H().userId) return getter();
  const auto& session = NetworkService::CurrentSession();
  return session ? session->UserId : std::string();
}

void NetworkEnvironment::SetPlayedTimeSaver(Action saver) {
  H().playedTimeSaver = std::move(saver);
}

void NetworkEnvironment::SavePlayedTime() {
  if (auto saver = H().playedTimeSaver) saver();
}

void NetworkEnvironment::SetExternalGameErrorPopupHook(Action hook) {
  H().externalGameHook = std::move(hook);
}

void NetworkEnvironment::PrepareExternalGameForErrorPopup() {
  if (auto hook = H().externalGameHook) hook();
}

std::string NetworkEnvironment::Redact(std::string text) {
  if (text.empty()) return text;
  if (const auto& session = NetworkService::CurrentSession()) {
    ReplaceAll(text, session->AuthToken);
    ReplaceAll(text, session->RefreshToken);
  }
  ReplaceAll(text, NakamaService::Settings().serverKey);
  if (text.find("eyJ") != std::string::npos) {
    text = lv::Regex::Cached(kTokenPattern).Replace(text, kRedacted);
  }
  return text;
}

void NetworkEnvironment::ResetForTests() { H() = Hooks{}; }

}  // namespace Lumaville
