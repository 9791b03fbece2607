#include "net/network_environment.hpp"

#include "core/slot_list.hpp"

#include <utility>
#include <vector>

#include "base/regex.hpp"
#include "engine/tasks.hpp"
#include "net/nakama_service.hpp"
#include "net/realtime/network_service.hpp"
#include "player/game_data.hpp"
#include "player/player_data.hpp"

namespace Lumaville {

namespace {

namespace device = lv::services::device;
namespace crash = lv::services::crash;

struct Hooks {
  std::shared_ptr<const device::Reachability> reachability;
  std::shared_ptr<crash::CrashReporter> reporter;
  lv::Event<> externalGamePopup;
  // A played-time save started by SavePlayedTime has not ended yet.
  bool savingPlayedTime = false;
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

// One played-time save; the flag drops when it ends, also when its frame is destroyed unfinished.
lv::engine::Task<void> SavePlayedTimeOnce() {
  struct Saving {
    Saving() { H().savingPlayedTime = true; }
    ~Saving() { H().savingPlayedTime = false; }
  } saving;
  co_await GameData::SaveOnlinePlayedTime(false);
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

std::string NetworkEnvironment::UserId() {
  if (!PlayerData::UserId.empty()) return PlayerData::UserId;
  const auto& session = NetworkService::CurrentSession();
  return session ? session->UserId : std::string();
}

void NetworkEnvironment::SavePlayedTime() {
  // The save is a request too: when it fails, its failure is classified while it still runs, and
  // starting another from there would send one save a frame for as long as the server refuses.
  if (H().savingPlayedTime) return;
  SavePlayedTimeOnce().Forget();
}

lv::Event<>& NetworkEnvironment::OnExternalGameErrorPopup() { return H().externalGamePopup; }

void NetworkEnvironment::PrepareExternalGameForErrorPopup() { H().externalGamePopup.Invoke(); }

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

void NetworkEnvironment::AddSlots(SlotList& list) {
  list.Add("`NetworkEnvironment` reachability", "net", "`NetworkEnvironment::SetReachability(env.reachability);`",
           [] { return H().reachability != nullptr; }, [] { SetReachability(nullptr); });
  list.Add("`NetworkEnvironment` crash reporter", "net", "`NetworkEnvironment::SetCrashReporter(env.crashReporter);`",
           [] { return H().reporter != nullptr; }, [] { SetCrashReporter(nullptr); });
}

}  // namespace Lumaville
