#pragma once
// What the local sign-in providers answer next: tests queue results one by one; the embedded world
// picks a standing answer from a setting ("token", "cancel", "error" or "no-credential").
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace lv::services::social {

enum class ScriptedOutcome {
  Token,         // the sign-in succeeds and gives its token
  Cancel,        // the player cancels
  Error,         // the sign-in fails with an error text
  NoCredential,  // the platform id sign-in succeeds without an id credential (that provider only)
};

// "token", "cancel", "error", "no-credential" (letter case and '-' / '_' ignored); nothing for any
// other text.
std::optional<ScriptedOutcome> ParseScriptedOutcome(std::string_view text);
std::string_view ScriptedOutcomeName(ScriptedOutcome outcome);

// The account a local provider signs in as.
struct SocialAccount {
  std::string subject;  // the account's id at the provider
  std::string name;
  std::string email;
};

struct ScriptedResult {
  ScriptedOutcome outcome = ScriptedOutcome::Token;
  std::optional<SocialAccount> account;  // Token: the account (else the provider's default one)
  std::string errorText;                 // Error: the text (else the provider's standard one)
};

// A queue of scripted results in front of a standing outcome. Safe from any thread.
class OutcomeScript {
 public:
  explicit OutcomeScript(ScriptedOutcome standing = ScriptedOutcome::Token) : standing_(standing) {}

  void Push(ScriptedResult result);
  void SetStanding(ScriptedOutcome outcome);
  ScriptedOutcome Standing() const;
  // The first queued result, or the standing outcome with no details.
  ScriptedResult Next();
  std::size_t Pending() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::deque<ScriptedResult> queue_;
  ScriptedOutcome standing_;
};

}  // namespace lv::services::social
