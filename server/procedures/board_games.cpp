// The board games of the world: "create_boardgame_match" gives the open "board_game" match of a
// game type, or makes one labelled with its game type, and every such match names its host (the earliest-joined
// presence), keeps the playing mark the host sets, holds at most its capacity of players and ends when left empty or
// never joined. The Spyfall envelopes its players send each other pass a referee that follows the
// game as the relayed messages make it and drops (logged) what breaks the game's rules: a kind only
// the host may send, a phase out of order, a deal or words that do not fit, a vote, hint or spy
// answer out of place, an outcast, end or winner that the votes and the end rule do not give.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "base/text.hpp"
#include "engine/debug.hpp"
#include "protocol/board_game_codes.hpp"
#include "protocol/board_game_rules.hpp"
#include "protocol/procedure_names.hpp"
#include "protocol/world_config_records.hpp"
#include "protocol/storage_documents.hpp"
#include "protocol/text_limits.hpp"
#include "server/match_requests.hpp"
#include "server/player_records.hpp"
#include "server/procedures/features.hpp"
#include "server/records.hpp"
#include "server/reply.hpp"
#include "server/world.hpp"
#include "server/world_rules.hpp"
#include "services/gameserver/local_server.hpp"

namespace Lumaville::Server {

namespace gs = lv::services::gameserver;
namespace json = boost::json;
namespace bp = BoardGameProtocol;
using Kind = SpyfallClientMessage;
using Phase = SpyfallGameState;

namespace {

// A match nobody joined ends after this many ticks of a second.
constexpr std::int64_t kUnjoinedTicks = 60;
constexpr std::int64_t kBoardGameTickMs = 1000;
constexpr const char* kMatchIsFull = "Match is full";

// The dealable word groups of the world's word file: the distinct non-empty words of each "Word"
// record that has two or more of them.
using WordGroups = std::vector<std::vector<std::string>>;

WordGroups ReadWordGroups(const std::filesystem::path& file) {
  WordGroups groups;
  std::ifstream in(file);
  if (!in) {
    lv::engine::Debug::LogWarning("The Spyfall word file " + file.string() + " is missing: no game can be dealt");
    return groups;
  }
  std::stringstream text;
  text << in.rdbuf();
  boost::system::error_code error;
  const json::value root = json::parse(text.str(), error);
  if (error || !root.is_array()) {
    lv::engine::Debug::LogWarning("The Spyfall word file " + file.string() + " is not a JSON array");
    return groups;
  }
  for (const json::value& record : root.as_array()) {
    if (!record.is_object() || TextMember(record.as_object(), "catagory") != bp::kWordCategory) continue;
    std::vector<std::string> words;
    for (std::size_t i = 1; i <= bp::kWordsPerRecord; ++i) {
      const std::string word = TextMember(record.as_object(), "word_" + std::to_string(i));
      if (!word.empty() && std::find(words.begin(), words.end(), word) == words.end()) words.push_back(word);
    }
    if (words.size() >= 2) groups.push_back(std::move(words));
  }
  return groups;
}

// One Spyfall envelope as the referee reads it.
struct Envelope {
  Kind kind = Kind::UpdateGameState;
  std::optional<std::string> receiver;
  json::value values[4];
};

std::optional<Envelope> ReadEnvelope(const std::string& state) {
  boost::system::error_code error;
  const json::value root = json::parse(state, error);
  if (error || !root.is_object()) return std::nullopt;
  const json::object& body = root.as_object();
  Envelope envelope;
  if (const json::value* to = body.if_contains("ClientToReceiveUserId"); to && to->is_string() && !to->as_string().empty()) {
    envelope.receiver = std::string(to->as_string());
  }
  const json::value* data = body.if_contains("data");
  if (!data || !data->is_object()) return std::nullopt;
  const json::value* kind = data->as_object().if_contains(bp::kKindKey);
  if (!kind) return std::nullopt;
  std::int64_t number = -1;
  if (kind->is_int64()) number = kind->as_int64();
  else if (kind->is_string()) {
    try {
      number = std::stoll(std::string(kind->as_string()));
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  if (number < 0 || number > static_cast<std::int64_t>(Kind::ChatMessage)) return std::nullopt;
  envelope.kind = static_cast<Kind>(number);
  for (std::size_t i = 0; i < 4; ++i) {
    if (const json::value* v = data->as_object().if_contains(bp::kValueKeys[i])) envelope.values[i] = *v;
  }
  return envelope;
}

// The text form of a value (a string's text, any other value's JSON).
std::string TextOf(const json::value& value) {
  if (value.is_string()) return std::string(value.as_string());
  if (value.is_null()) return "";
  return json::serialize(value);
}

std::optional<std::int64_t> IntOf(const json::value& value) {
  if (value.is_int64()) return value.as_int64();
  if (value.is_uint64()) return static_cast<std::int64_t>(value.as_uint64());
  if (value.is_string()) {
    try {
      std::size_t used = 0;
      const std::string text(value.as_string());
      const std::int64_t number = std::stoll(text, &used);
      if (used == text.size()) return number;
    } catch (const std::exception&) {
    }
  }
  return std::nullopt;
}

std::optional<bool> FlagOf(const json::value& value) {
  if (value.is_bool()) return value.as_bool();
  if (value.is_string() && (value.as_string() == "true" || value.as_string() == "false")) return value.as_string() == "true";
  return std::nullopt;
}

// A value that is JSON text in a string, or the JSON itself nested in the body.
std::optional<json::value> NestedOf(const json::value& value) {
  if (!value.is_string()) return value.is_null() ? std::nullopt : std::optional<json::value>(value);
  boost::system::error_code error;
  json::value parsed = json::parse(value.as_string(), error);
  if (error) return std::nullopt;
  return parsed;
}

std::optional<std::vector<std::string>> WordListOf(const json::value& value) {
  const std::optional<json::value> nested = NestedOf(value);
  if (!nested || !nested->is_array()) return std::nullopt;
  std::vector<std::string> words;
  for (const json::value& word : nested->as_array()) {
    if (!word.is_string()) return std::nullopt;
    words.emplace_back(word.as_string());
  }
  return words;
}

// Raised by a check the message fails; the message is dropped with this text logged.
struct Broken {
  std::string why;
};

// One game of Spyfall as the relayed messages make it.
class SpyfallReferee {
 public:
  SpyfallReferee(std::shared_ptr<const WordGroups> words, bool voiceMode)
      : words_(std::move(words)), voiceMode_(voiceMode) {}

  // Throws Broken when the message breaks a rule, the game unchanged; otherwise the game takes its
  // effect.
  void Check(const Envelope& e, const std::string& sender, const std::string& host,
             const std::vector<std::string>& present) {
    SpyfallReferee next = *this;
    next.Apply(e, sender, host, present);
    *this = std::move(next);
  }

 private:
  void Apply(const Envelope& e, const std::string& sender, const std::string& host,
             const std::vector<std::string>& present) {
    if (IsHostOnlySpyfallMessage(e.kind) && sender != host) throw Broken{"only the host sends this"};
    switch (e.kind) {
      case Kind::EnterInitRole:
        Enter(Phase::InitRole);
        Deal(e, present);
        break;
      case Kind::EnterInitAndShowKeyword:
        Enter(Phase::InitKeyword);
        Words(e);
        break;
      case Kind::EnterHintKeyword:
        Enter(Phase::HintKeyword);
        hinted_.clear();
        voiceSeat_ = -1;
        speaker_.clear();
        break;
      case Kind::EnterHintKeywordResult: Enter(Phase::HintKeywordResult); break;
      case Kind::EnterVote:
        Enter(Phase::Vote);
        votes_.clear();
        break;
      case Kind::EnterVoteResult: VoteResult(e); break;
      case Kind::EnterOutcastResult: OutcastResult(e); break;
      case Kind::EnterSpyAnswer: SpyAnswer(e); break;
      case Kind::EnterSpyAnswerResult: SpyAnswerResult(e); break;
      case Kind::Hint:
        if (lv::Utf16Length(TextOf(e.values[0])) > bp::kHintLimit) throw Broken{"a hint longer than a hint may be"};
        Hint(sender);
        break;
      case Kind::ChatMessage:
        if (lv::Utf16Length(TextOf(e.values[0])) > TextLimits::kChatLine) {
          throw Broken{"a chat line longer than a line may be"};
        }
        break;
      case Kind::Voted: Vote(e, sender); break;
      case Kind::SpySelectAnswer: SpySelect(e, sender); break;
      case Kind::EndGameOnPlayerDisconnect:
        if (!InRound()) throw Broken{"no game is running"};
        endedByLeave_ = true;
        break;
      case Kind::EndGameAndWinnerRole: End(e); break;
      case Kind::ActiveHintStepVoiceMode: VoiceTurn(e); break;
      case Kind::StopHintStepVoiceMode:
        if (phase_ != Phase::HintKeyword) throw Broken{"no hint phase is running"};
        if (NextSeat()) throw Broken{"a stop before the last turn"};
        speaker_.clear();
        break;
      case Kind::FinishVoiceHint:
        if (phase_ != Phase::HintKeyword || sender != speaker_) throw Broken{"a finish not from the speaker"};
        break;
      default: break;
    }
  }

 public:
  // A player who left the match while a game runs counts as out.
  void Left(const std::string& userId) {
    if (InRound() && roles_.count(userId)) outcast_.insert(userId);
  }
  // The host opened the lobby: the next game starts from its deal.
  void Lobby() {
    phase_ = Phase::Default;
    endedByLeave_ = false;
  }
  Phase CurrentPhase() const { return phase_; }
  const std::vector<std::string>& Finished() const { return finished_; }

 private:
  bool InRound() const { return phase_ != Phase::None && phase_ != Phase::Default && phase_ != Phase::End; }

  // The phase table: the phases each phase may follow.
  void Enter(Phase next) {
    bool allowed = false;
    switch (next) {
      case Phase::InitRole: allowed = !InRound(); break;
      case Phase::InitKeyword: allowed = phase_ == Phase::InitRole; break;
      case Phase::HintKeyword:
        allowed = phase_ == Phase::InitKeyword || phase_ == Phase::VoteResult || phase_ == Phase::OutcastResult;
        break;
      case Phase::HintKeywordResult: allowed = phase_ == Phase::HintKeyword && !voiceMode_; break;
      case Phase::Vote:
        allowed = phase_ == Phase::HintKeywordResult || (voiceMode_ && phase_ == Phase::HintKeyword);
        break;
      case Phase::VoteResult: allowed = phase_ == Phase::Vote; break;
      case Phase::OutcastResult: allowed = phase_ == Phase::VoteResult && !outcastVoted_.empty(); break;
      case Phase::SpyAnswer: allowed = phase_ == Phase::OutcastResult; break;
      case Phase::SpyAnswerResult: allowed = phase_ == Phase::SpyAnswer; break;
      case Phase::End:
        allowed = (phase_ == Phase::OutcastResult && !SpyToAnswer()) || phase_ == Phase::SpyAnswerResult ||
                  (endedByLeave_ && InRound());
        break;
      default: break;
    }
    if (!allowed) {
      throw Broken{"phase " + std::to_string(static_cast<int>(next)) + " cannot follow phase " +
                   std::to_string(static_cast<int>(phase_))};
    }
    phase_ = next;
  }

  std::vector<std::string> Alive() const {
    std::vector<std::string> alive;
    for (const std::string& id : seats_) {
      if (!outcast_.count(id)) alive.push_back(id);
    }
    return alive;
  }

  void Deal(const Envelope& e, const std::vector<std::string>& present) {
    const std::optional<json::value> map = NestedOf(e.values[0]);
    if (!map || !map->is_object()) throw Broken{"the deal is not a map of roles"};
    std::map<std::string, SpyfallPlayerRole> roles;
    std::vector<std::string> seats;
    std::int64_t spies = 0;
    for (const auto& member : map->as_object()) {
      const std::optional<std::int64_t> number = IntOf(member.value());
      if (!number || (*number != 0 && *number != 1)) throw Broken{"a role that is none"};
      roles[std::string(member.key())] = static_cast<SpyfallPlayerRole>(*number);
      seats.emplace_back(member.key());
      spies += *number;
    }
    const std::set<std::string> players(present.begin(), present.end());
    std::set<std::string> dealt;
    for (const auto& [id, role] : roles) dealt.insert(id);
    if (dealt != players) throw Broken{"the deal does not give a role to each player"};
    const std::int32_t expected = bp::SpyCountFor(players.size());
    if (spies != expected || IntOf(e.values[1]) != std::optional<std::int64_t>(expected)) {
      throw Broken{"the deal has " + std::to_string(spies) + " spies for " + std::to_string(players.size()) + " players"};
    }
    roles_ = std::move(roles);
    seats_ = std::move(seats);
    spyCount_ = expected;
    outcast_.clear();
    votes_.clear();
    answers_.clear();
    outcastVoted_.clear();
    endedByLeave_ = false;
  }

  void Words(const Envelope& e) {
    const std::string villager = TextOf(e.values[0]);
    const std::string spy = TextOf(e.values[1]);
    const std::optional<std::vector<std::string>> group = WordListOf(e.values[2]);
    if (!group) throw Broken{"the answer group is not a list of words"};
    if (villager.empty() || spy.empty() || villager == spy) throw Broken{"the words are not two distinct words"};
    const std::vector<std::string>* record = nullptr;
    for (const std::vector<std::string>& words : *words_) {
      const auto has = [&](const std::string& w) { return std::find(words.begin(), words.end(), w) != words.end(); };
      if (has(villager) && has(spy)) {
        record = &words;
        break;
      }
    }
    if (record == nullptr) throw Broken{"the words are not of one dealable record"};
    const std::set<std::string> distinct(group->begin(), group->end());
    if (group->size() > bp::kAnswerGroupLimit || distinct.size() != group->size()) {
      throw Broken{"the answer group is not up to seven distinct words"};
    }
    for (const std::string& word : *group) {
      if (std::find(record->begin(), record->end(), word) == record->end()) throw Broken{"an answer outside the record"};
    }
    // With three words or more left the group holds the villagers' word; never the spies'.
    if (distinct.count(spy) || (record->size() > 2 && !distinct.count(villager))) {
      throw Broken{"the answer group must hold the villagers' word and not the spies'"};
    }
    villagerWord_ = villager;
    spyWord_ = spy;
    group_ = *group;
  }

  void Hint(const std::string& sender) {
    if (phase_ != Phase::HintKeyword && phase_ != Phase::HintKeywordResult) throw Broken{"a hint outside the hint phases"};
    if (!roles_.count(sender) || outcast_.count(sender)) throw Broken{"a hint from a player not in"};
    if (!hinted_.insert(sender).second) throw Broken{"a second hint in the round"};
  }

  void Vote(const Envelope& e, const std::string& sender) {
    if (phase_ != Phase::Vote) throw Broken{"a vote outside the vote"};
    const std::string target = TextOf(e.values[0]);
    if (!roles_.count(sender) || outcast_.count(sender)) throw Broken{"a vote from a player not in"};
    if (!roles_.count(target) || outcast_.count(target)) throw Broken{"a vote for a player not in"};
    if (!votes_.emplace(sender, target).second) throw Broken{"a second vote"};
  }

  // The one player with strictly the most votes, or "".
  std::string Leader() const {
    std::map<std::string, std::int32_t> counts;
    for (const auto& [voter, target] : votes_) ++counts[target];
    return BoardGameProtocol::HighestVotePlayer(seats_, counts);
  }

  void VoteResult(const Envelope& e) {
    Enter(Phase::VoteResult);
    const std::string out = TextOf(e.values[0]);
    if (out != Leader()) throw Broken{"the outcast is not the strict leader of the votes"};
    if (!out.empty()) {
      if (IntOf(e.values[1]) != std::optional<std::int64_t>(static_cast<std::int64_t>(roles_.at(out)))) {
        throw Broken{"the outcast's role is not the dealt one"};
      }
      outcast_.insert(out);
    }
    outcastVoted_ = out;
  }

  // The end rule: nullopt while the game goes on, else the winner.
  std::optional<SpyfallPlayerRole> Winner() const {
    int spiesOut = 0, villagersOut = 0;
    for (const std::string& id : outcast_) (roles_.at(id) == SpyfallPlayerRole::Spy ? spiesOut : villagersOut)++;
    const int spiesLeft = spyCount_ - spiesOut;
    const int villagersLeft = static_cast<int>(roles_.size()) - spyCount_ - villagersOut;
    if (spiesLeft <= 0) return SpyfallPlayerRole::villager;
    if (spiesLeft >= villagersLeft) return SpyfallPlayerRole::Spy;
    return std::nullopt;
  }

  void OutcastResult(const Envelope& e) {
    Enter(Phase::OutcastResult);
    const std::optional<bool> endLoop = FlagOf(e.values[0]);
    const std::optional<SpyfallPlayerRole> winner = Winner();
    if (endLoop != std::optional<bool>(winner.has_value())) throw Broken{"the end flag is not the end rule's"};
    if (winner && IntOf(e.values[1]) != std::optional<std::int64_t>(static_cast<std::int64_t>(*winner))) {
      throw Broken{"the winner is not the end rule's"};
    }
    if (TextOf(e.values[2]) != outcastVoted_) throw Broken{"the outcast is not the voted one"};
  }

  // The villagers won by voting a spy out: he has his guess.
  bool SpyToAnswer() const {
    const bool spyOut = !outcastVoted_.empty() && roles_.at(outcastVoted_) == SpyfallPlayerRole::Spy;
    return spyOut && Winner() == std::optional<SpyfallPlayerRole>(SpyfallPlayerRole::villager);
  }

  void SpyAnswer(const Envelope& e) {
    if (phase_ != Phase::OutcastResult || !SpyToAnswer()) throw Broken{"no voted-out spy answers"};
    Enter(Phase::SpyAnswer);
    if (WordListOf(e.values[0]) != std::optional<std::vector<std::string>>(group_)) throw Broken{"another answer group"};
    answers_.clear();
  }

  void SpySelect(const Envelope& e, const std::string& sender) {
    if (phase_ != Phase::SpyAnswer || sender != outcastVoted_) throw Broken{"a spy answer not from the voted-out spy"};
    if (answers_.count(sender)) throw Broken{"a second spy answer"};
    const std::string word = TextOf(e.values[0]);
    if (std::find(group_.begin(), group_.end(), word) == group_.end()) throw Broken{"a spy answer outside the group"};
    answers_[sender] = word;
  }

  bool SpyGuessed() const {
    return std::any_of(answers_.begin(), answers_.end(), [&](const auto& a) { return a.second == villagerWord_; });
  }

  void SpyAnswerResult(const Envelope& e) {
    Enter(Phase::SpyAnswerResult);
    const std::int64_t winner = SpyGuessed() ? 1 : 0;
    if (IntOf(e.values[1]) != std::optional<std::int64_t>(winner)) throw Broken{"the winner is not the answer's"};
    const std::optional<json::value> map = NestedOf(e.values[0]);
    if (map && !map->is_object()) throw Broken{"the answers are not a map"};
    std::map<std::string, std::string> given;
    if (map) {
      for (const auto& member : map->as_object()) given[std::string(member.key())] = TextOf(member.value());
    }
    if (given != answers_) throw Broken{"the answers are not the spy's"};
  }

  void End(const Envelope& e) {
    const Phase before = phase_;
    Enter(Phase::End);
    const std::optional<std::int64_t> winner = IntOf(e.values[0]);
    std::optional<std::int64_t> expected;
    if (before == Phase::SpyAnswerResult) expected = SpyGuessed() ? 1 : 0;
    else if (const std::optional<SpyfallPlayerRole> w = Winner()) expected = static_cast<std::int64_t>(*w);
    if (!winner || (*winner != 0 && *winner != 1) || (expected && winner != expected)) {
      throw Broken{"the winner is not the end rule's"};
    }
    std::string record = "winner " + std::string(*winner == 1 ? "Spy" : "villager") + "; roles";
    for (const std::string& id : seats_) record += " " + id + (roles_.at(id) == SpyfallPlayerRole::Spy ? ":Spy" : ":villager");
    record += "; words " + villagerWord_ + " / " + spyWord_;
    finished_.push_back(record);
    lv::engine::Debug::Log("A Spyfall game ended: " + record);
  }

  // The seat after the last turn's whose player is still in.
  std::optional<std::int64_t> NextSeat() const {
    for (std::int64_t seat = voiceSeat_ + 1; seat < static_cast<std::int64_t>(seats_.size()); ++seat) {
      if (!outcast_.count(seats_[static_cast<std::size_t>(seat)])) return seat;
    }
    return std::nullopt;
  }

  // A turn goes to the next seat still in: Value1 its index, Value2 its player.
  void VoiceTurn(const Envelope& e) {
    if (!voiceMode_ || phase_ != Phase::HintKeyword) throw Broken{"a voice turn outside the hint phase"};
    const std::optional<std::int64_t> next = NextSeat();
    if (!next) throw Broken{"a voice turn after the last seat"};
    if (IntOf(e.values[0]) != next || TextOf(e.values[1]) != seats_[static_cast<std::size_t>(*next)]) {
      throw Broken{"a voice turn out of seat order"};
    }
    voiceSeat_ = *next;
    speaker_ = seats_[static_cast<std::size_t>(*next)];
  }

  std::shared_ptr<const WordGroups> words_;
  bool voiceMode_ = false;
  Phase phase_ = Phase::None;
  std::vector<std::string> seats_;
  std::map<std::string, SpyfallPlayerRole> roles_;
  std::int32_t spyCount_ = bp::kMinSpy;
  std::set<std::string> outcast_;
  std::set<std::string> hinted_;
  std::map<std::string, std::string> votes_;
  std::string outcastVoted_;
  std::string villagerWord_, spyWord_;
  std::vector<std::string> group_;
  std::map<std::string, std::string> answers_;
  bool endedByLeave_ = false;
  std::int64_t voiceSeat_ = -1;
  std::string speaker_;
  std::vector<std::string> finished_;
};

// One board-game match.
class BoardGameMatch final : public gs::MatchHandler {
 public:
  BoardGameMatch(std::string gameType, std::int64_t capacity, std::shared_ptr<const WordGroups> words)
      : gameType_(std::move(gameType)),
        capacity_(capacity),
        referee_(std::move(words), gameType_ == "SpyfallVoiceMode") {}

  std::optional<std::string> JoinAttempt(gs::MatchDispatcher& d, const gs::UserPresence& presence,
                                         const std::map<std::string, std::string>&) override {
    if (std::find(joined_.begin(), joined_.end(), presence.UserId) != joined_.end()) return std::nullopt;
    (void)d;
    if (static_cast<std::int64_t>(joined_.size()) >= capacity_) return std::string(kMatchIsFull);
    return std::nullopt;
  }

  void Joined(gs::MatchDispatcher& d, const gs::UserPresence& presence) override {
    everJoined_ = true;
    if (std::find(joined_.begin(), joined_.end(), presence.UserId) == joined_.end()) joined_.push_back(presence.UserId);
    HostChanged(d);
  }

  void Left(gs::MatchDispatcher& d, const gs::UserPresence& presence) override {
    for (const gs::UserPresence& other : d.Presences()) {
      if (other.UserId == presence.UserId) return;
    }
    std::erase(joined_, presence.UserId);
    referee_.Left(presence.UserId);
    if (joined_.empty()) {
      d.Terminate();
      return;
    }
    HostChanged(d);
  }

  void Received(gs::MatchDispatcher& d, const gs::UserPresence& sender, std::int64_t opCode, const std::string&) override {
    const std::int64_t code = MatchOpCode::CodeOf(opCode);
    const std::vector<gs::UserPresence> toSender{sender};
    switch (static_cast<BoardGameOpCode>(code)) {
      case BoardGameOpCode::GetHostId:
        d.BroadcastMessage(MatchOpCode::Compose(OpCodeType::ServerResponse, code), OkReply(json::value(Host())), toSender);
        return;
      case BoardGameOpCode::MarkReady:
      case BoardGameOpCode::MarkUnready:
        if (sender.UserId != Host()) {
          d.BroadcastMessage(MatchOpCode::Compose(OpCodeType::ServerResponse, code), ErrorReply(ReplyCode::Forbidden, "Only the host may do this"), toSender);
          return;
        }
        playing_ = code == static_cast<std::int64_t>(BoardGameOpCode::MarkReady);
        if (!playing_) referee_.Lobby();
        d.SetLabel(Label(gameType_, playing_));
        d.BroadcastMessage(MatchOpCode::Compose(OpCodeType::ServerResponse, code), OkReply(nullptr), toSender);
        return;
      default:
        d.BroadcastMessage(MatchOpCode::Compose(OpCodeType::RpcError, code),
                           ErrorReply(ReplyCode::NotFound, "No such board-game request: " + std::to_string(code)), toSender);
    }
  }

  void Relay(gs::MatchDispatcher& d, const gs::UserPresence& sender, std::int64_t opCode, const std::string& state,
             const std::vector<gs::UserPresence>& presences) override {
    if (opCode != bp::kEnvelopeOperation) {
      d.BroadcastMessage(opCode, state, presences, sender);
      return;
    }
    const std::optional<Envelope> envelope = ReadEnvelope(state);
    if (!envelope) {
      lv::engine::Debug::LogWarning("A board-game envelope of " + sender.UserId + " does not read; dropped");
      return;
    }
    try {
      referee_.Check(*envelope, sender.UserId, Host(), joined_);
    } catch (const Broken& broken) {
      lv::engine::Debug::LogWarning("Spyfall message " + std::to_string(static_cast<int>(envelope->kind)) + " of " +
                                    sender.UserId + " dropped: " + broken.why);
      return;
    }
    std::vector<gs::UserPresence> to;
    for (const gs::UserPresence& p : d.Presences()) {
      if (envelope->receiver ? p.UserId == *envelope->receiver : p.UserId != sender.UserId) to.push_back(p);
    }
    if (to.empty()) return;
    d.BroadcastMessage(opCode, state, to, sender);
  }

  std::int64_t TickIntervalMs() const override { return kBoardGameTickMs; }

  void Tick(gs::MatchDispatcher& d, std::int64_t) override {
    if (everJoined_ || !d.Presences().empty()) return;
    if (++unjoinedTicks_ >= kUnjoinedTicks) d.Terminate();
  }

  static std::string Label(const std::string& gameType, bool playing) {
    return json::serialize(json::object{{"gameId", bp::kGameId},
                                        {"metadata", json::object{{"GameType", gameType}}},
                                        {"isPlaying", playing}});
  }

 private:
  std::string Host() const { return joined_.empty() ? std::string() : joined_.front(); }

  void HostChanged(gs::MatchDispatcher& d) {
    if (Host() == announcedHost_) return;
    announcedHost_ = Host();
    d.BroadcastMessage(MatchOpCode::Compose(OpCodeType::ServerPush, static_cast<std::int64_t>(BoardGameOpCode::HoseSelected)), announcedHost_);
  }

  std::string gameType_;
  std::int64_t capacity_;
  SpyfallReferee referee_;
  // The players in the order they joined: the first is the host.
  std::vector<std::string> joined_;
  std::string announcedHost_;
  bool playing_ = false;
  bool everJoined_ = false;
  std::int64_t unjoinedTicks_ = 0;
};

std::int64_t Capacity(gs::LocalServer& server) {
  const std::int64_t limit = ConfigTable<MatchLimitServerConfigs>(server, StorageDocuments::kServerConfigs).matchLimit.boardGame;
  return limit > 0 ? limit : bp::kDefaultCapacity;
}

// The open match of that type (not playing, with a free seat) the world already has, on this world
// process or another; "" when none.
// Players who choose one game at the same moment each find no match to join and ask for one: the
// first asking makes it, and the others are given it, so that they meet in one lobby.
std::string OpenBoardGameMatch(const Call& call, const std::string& type) {
  if (call.session == nullptr) return std::string();
  const std::int64_t capacity = Capacity(call.world.Server());
  const gs::IApiMatchList open = call.world.Server().ListMatches(
      *call.session, 0, static_cast<std::int32_t>(capacity - 1), 100, true, BoardGameMatch::Label(type, false));
  for (const gs::IApiMatch& match : open.Matches) {
    if (match.HandlerName == bp::kMatchHandler) return match.MatchId;
  }
  return std::string();
}

// A new lobby of that type. It is named by its open lobby's label, claimed in the directory of the
// world processes: two processes asked at one moment, neither seeing the other's lobby listed yet,
// make one, and the second is given the first's. The lobby lets the name go once its label changes
// (a game starts); one given by the name that is full or gone is not joined, a lobby of its own is
// made.
std::string NewBoardGameMatch(const Call& call, const std::string& type) {
  gs::LocalServer& server = call.world.Server();
  const std::string label = BoardGameMatch::Label(type, false);
  const std::map<std::string, std::string> params{{"GameType", type}};
  const std::string id = server.NamedAuthoritativeMatch(std::string(bp::kMatchHandler), label, params);
  std::optional<std::int32_t> population;
  try {
    population = server.MatchPopulation(id);
  } catch (const std::exception& e) {
    lv::engine::Debug::LogWarning("The board-game lobby " + id + " cannot be reached: " + e.what());
  }
  if (population && *population < Capacity(server)) return id;
  return server.CreateAuthoritativeMatch(std::string(bp::kMatchHandler), label, params);
}

// "create_boardgame_match" {meta {GameType}}: the board-game match of that type to join: {id}, an
// open one of the world's when it has one, else a new one. The look-ups of one type run one at a
// time, so two asking one process at once are given one match, and two asking two processes at once
// one as well (NewBoardGameMatch).
CreateBoardGameResponse CreateBoardgameMatch(const Call& call, const CreateBoardgameRequest& request) {
  const std::string* named = request.meta.Find("GameType");
  const std::string type = named ? *named : std::string();
  if (type != "SpyfallTextMode" && type != "SpyfallVoiceMode") {
    throw Refusal(ReplyCode::BadRequest, "No board game of the type " + type);
  }
  const World::LookUpTurn turn(call.world, "board game " + type);
  std::string id = OpenBoardGameMatch(call, type);
  if (id.empty()) id = NewBoardGameMatch(call, type);
  return CreateBoardGameResponse{id};
}

}  // namespace

std::filesystem::path SpyfallWordFile() {
  return WorldRules::SourceTreeFile().parent_path().parent_path() / "resources" / (std::string(bp::kWordDataKey) + ".json");
}

void AddBoardGameFeature(World& world) {
  auto words = std::make_shared<const WordGroups>(ReadWordGroups(SpyfallWordFile()));
  gs::LocalServer& server = world.Server();
  server.RegisterMatchHandler(std::string(bp::kMatchHandler), [words, &server](const std::map<std::string, std::string>& params) {
    const auto type = params.find("GameType");
    return std::unique_ptr<gs::MatchHandler>(
        std::make_unique<BoardGameMatch>(type == params.end() ? "SpyfallTextMode" : type->second, Capacity(server), words));
  });
  // An open lobby on another world process is found as one here is: the player joins it there.
  server.ListAcrossProcesses(std::string(bp::kMatchHandler));
  AddProcedure<ProcedureId::RpcCreateBoardgameMatch>(world, &CreateBoardgameMatch, ProcedureRun::MatchLookUp);
}

}  // namespace Lumaville::Server
