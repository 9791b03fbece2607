#pragma once
// JoinMatchData: the record of the last realtime match the client joined (its id, label and the
// players already in it) and of the one joined before. The socket's join writes it; the match
// senders read the current match id from it when a caller names none.
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.hpp"
#include "services/gameserver/realtime.hpp"

namespace Lumaville::Match {

class JoinMatchData {
 public:
  using UserPresence = lv::services::gameserver::UserPresence;

  const std::string& MatchId() const { return matchId_; }
  const std::string& Label() const { return label_; }
  const std::vector<UserPresence>& Presences() const { return presences_; }
  const std::string& PreviousMatchId() const { return previousMatchId_; }
  const std::string& PreviousLabel() const { return previousLabel_; }

  // Whether the client is in the match MatchId names: set by a join, cleared by the leave, so that
  // late traffic of a left match is told from current and a send with no match is dropped.
  bool IsInMatch() const { return inMatch_; }
  // The client left the match of that id (a leave of another match changes nothing).
  void SetLeft(const std::string& matchId) {
    if (matchId == matchId_) inMatch_ = false;
  }

  // Takes the match a join returned; the current id and label become the previous ones. Leaving a
  // match never clears the ids.
  void SetMatchData(const lv::services::gameserver::IMatch& match) {
    previousMatchId_ = std::move(matchId_);
    previousLabel_ = std::move(label_);
    matchId_ = match.Id;
    label_ = match.Label;
    presences_ = match.Presences;
    inMatch_ = !matchId_.empty();
  }

  // The label read as JSON into T; none when the label is empty or does not read as T.
  template <class T>
  std::optional<T> GetLabel() const {
    if (label_.empty()) return std::nullopt;
    try {
      return lv::json::Parse<T>(label_);
    } catch (const lv::json::JsonError&) {
      return std::nullopt;
    }
  }

 private:
  std::string matchId_;
  std::string label_;
  std::vector<UserPresence> presences_;
  std::string previousMatchId_;
  std::string previousLabel_;
  bool inMatch_ = false;
};

// The run's one joined-match record (written by the socket's join and leave, read by the match
// senders and the presence helper) and, beside it, the number of players known to be in the current
// match, the local player included: the world's join and leave handling keeps that count, and the
// client-to-client senders skip their send below 2. Both survive scene changes and restarts.
struct JoinedMatch {
  static inline JoinMatchData Data;
  static inline int PlayerCount = 0;
};

}  // namespace Lumaville::Match
