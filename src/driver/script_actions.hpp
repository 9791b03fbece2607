#pragma once
// ScriptActions: what an answer script has the player do at the HUD once the start-up is complete,
// one action a line (ScriptReader holds such a line back from the start-up's questions). It polls
// six actions itself:
//   "travel LOCATION [CHANNEL]"  opens the channel popup of the location ("loc_downtown": the town) and
//                                chooses the channel numbered CHANNEL (the first listed without);
//                                done on arrival ("Arrived: ZONE, channel N").
//   "walk X Z"                   the player's character walks to that point of the floor, as a tap
//                                on it does; done once it stands ("Walked to X, Z").
//   "wait TEXT"                  waits until the client has printed a line holding TEXT.
//   "wait-next TEXT"             the same, for a line printed from now on.
//   "picture [NAME]"             a picture of the screen once it has settled (--screenshots).
//   "stay"                       keeps the client running until it is ended.
//   "clock HH:MM"                the world in this process has its clock moved on to the next
//                                moment reading HH:MM (UTC+7), and the client reads the world's
//                                time again ("Client clock at HH:MM"): what is then loaded keeps
//                                the hours of that time of day (an NPC's hours in town).
// Every other action runs as a task made by its entry of the table (driver/script_action_table.hpp),
// one entry an action word; each family's words are described in its script_*_actions header
// (script_social_actions: chat and friends; script_party_actions: the party games; script_shop_actions:
// "buy", "shop", "tarot", "costume buy", "room buy|place"; script_store_actions: "store", "package",
// "iap", "gachapon"; script_mail_actions: "mail", "banner"; script_dialog_actions: "talk",
// "answer", "relationship", "tracker", "quest", "cutscene", "gift", "npc"; and so on).
// An action prints "> LINE" as it starts; one that waits gives up after a minute, says so, and the
// script goes on. Main thread.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/tasks.hpp"

namespace Lumaville {

class ScriptActions {
 public:
  using Output = std::function<void(const std::string& line)>;
  using Clock = std::chrono::steady_clock;
  // The longest an action waits (real time).
  static constexpr std::chrono::seconds kLimit{60};
  // What the actions run as tasks share with the object: the printed lines and the output.
  struct Shared;

  explicit ScriptActions(Output output);
  ~ScriptActions();
  ScriptActions(const ScriptActions&) = delete;
  ScriptActions& operator=(const ScriptActions&) = delete;

  // The first word of an action line: one the object polls or one of the table.
  static bool IsActionWord(std::string_view word);

  // A line the client printed ("wait" looks for it among them).
  void Saw(const std::string& line);
  // Starts the action of a line (an unknown or malformed one says so and is done).
  void Start(const std::string& line);
  // Runs the action under way for a frame; true while one is under way.
  bool Busy();
  // An action is under way (nothing is run).
  bool UnderWay() const { return kind_ != Kind::None; }
  // The clock an action's start and its task's backstop read (the steady clock unless set).
  void SetClockForTests(std::function<Clock::time_point()> now) { now_ = std::move(now); }
  // Takes "picture NAME": a picture of the screen named NAME once it has settled (the view that
  // takes the screenshots); null: none is taken.
  void SetPictureTaker(Output taker) { pictureTaker_ = std::move(taker); }
  // Moves the clock of the world in this process to the time of day given as "HH:MM" and gives the
  // line that says so; nullopt for a text that is no time of day. Null: the world is a world
  // process's, whose clock is its own.
  using ClockMover = std::function<std::optional<std::string>(const std::string& timeOfDay)>;
  void SetWorldClock(ClockMover mover) { clockMover_ = std::move(mover); }

 private:
  enum class Kind { None, Travel, Walk, Wait, Stay, Task };

  void Print(const std::string& line);
  bool TimedOut();
  bool PollTravel();
  bool PollWalk();
  // The actions the object polls itself, by their word: each starts the line's action (or refuses
  // it with its reason) and says whether the line was of the action's shape.
  using OwnAction = bool (ScriptActions::*)(const std::vector<std::string>& words, const std::string& line);
  static OwnAction OwnActionOf(std::string_view word);
  bool StartTravel(const std::vector<std::string>& words, const std::string& line);
  bool StartWalk(const std::vector<std::string>& words, const std::string& line);
  bool StartWait(const std::vector<std::string>& words, const std::string& line);
  bool StartStay(const std::vector<std::string>& words, const std::string& line);
  bool StartPicture(const std::vector<std::string>& words, const std::string& line);
  bool StartClock(const std::vector<std::string>& words, const std::string& line);

  std::shared_ptr<Shared> shared_;
  Kind kind_ = Kind::None;
  Clock::time_point started_{};
  std::function<Clock::time_point()> now_ = [] { return Clock::now(); };
  // travel: the location, the channel wanted (0: the first), the zone chosen once clicked.
  std::string location_;
  int channel_ = 0;
  std::string zone_;
  int chosenChannel_ = 0;
  // wait: the text looked for, from that printed line on.
  std::string waitText_;
  std::size_t waitFrom_ = 0;
  // walk: the walk's end was reported (true: the path was complete).
  std::shared_ptr<std::optional<bool>> walkStopped_;
  // The action run as a task (an action of the table, or a picture's hold).
  std::optional<lv::engine::Task<void>> task_;
  Output pictureTaker_;
  ClockMover clockMover_;
};

}  // namespace Lumaville
