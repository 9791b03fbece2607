#pragma once
// ScriptActions: what an answer script has the player do at the HUD once the start-up is complete,
// one action a line (ScriptReader holds such a line back from the start-up's questions):
//   "travel LOCATION [CHANNEL]"  opens the channel popup of the location ("loc_downtown": the town) and
//                                chooses the channel numbered CHANNEL (the first listed without);
//                                done on arrival ("Arrived: ZONE, channel N").
//   "walk X Z"                   the player's character walks to that point of the floor; done once
//                                it stands ("Walked to X, Z").
//   "chat [zone|channel|world] TEXT"  types a line in that chat (the zone's without a name).
//   "friend NAME"                sends a friend request to the player NAME of the match.
//   "accept NAME"                accepts the friend request of NAME once it has come.
//   "friends [NAME]"             prints the friend list ("Friends: A, B") once it holds NAME.
//   "wear ITEM"                  opens the wardrobe from the HUD, tries the costume ITEM on, saves
//                                the look and is done once the character wears it ("Wearing: ITEM";
//                                an empty item, "csh00000__", takes the slot's costume off).
//   "wait TEXT"                  waits until the client has printed a line holding TEXT.
//   "wait-next TEXT"             the same, for a line printed from now on.
//   "party create GAME NAME N"   creates a party match of GAME ("vuduvadidorun", "hideandseek")
//                                named NAME for N players and enters its lobby.
//   "party list [GAME]"          prints the open party matches ("Party matches: NAME (1/4, ...)").
//   "party find NAME [private]"  lists the party matches until one named NAME (private when asked)
//                                is there ("Party match found: ...").
//   "party join NAME [PASSWORD]" joins the listed party match named NAME (with a private room's
//                                password) and enters its lobby.
//   "party ready" / "party start" / "party password [TEXT]" / "party leave"
//                                in a party lobby: marks ready (or not), starts (the host), sets
//                                or clears the room's password (the host), leaves for the own room.
//   "buy SHOP ITEM [AMOUNT]"     buys AMOUNT (1 without) of the item at the shop through the purchase
//                                confirmation ("Bought ..." or "Purchase of ... refused", then the wallet).
//   "package SHOP PACK [AMOUNT]" buys the store package for game currency, the same way.
//   "talk NPC"                   taps the NPC of the room and prints its conversation's first step.
//   "answer N|next"              taps the N-th row of a menu or of answers, or the next button, and
//                                prints the next step ("Dialog closed" at the end).
//   "banner ID"                  opens the notice banners, taps the banner ID's card and is done
//                                once the node its link names is open ("Banner ID opened NODE").
//   "relationship [NPC]"         opens the relationship screen on the NPC, prints its pages and the
//                                NPC's points against its ladder, and closes it.
//   "tracker [swap|tap N]"       prints the HUD's quest tracker, extends or shrinks it, or taps its
//                                N-th row and prints the screen that opens.
//   "work ..." / "career CAREER" the work board and the active career (app/script_work_actions.hpp).
//   "bag [ITEM|sell|use|favourite|lock|sort|capacity|close ...]"  the bag (app/script_bag_actions.hpp).
//   "craft [lay|take|star|candy|protect|make|close ...]"  the craft panel (app/script_craft_actions.hpp).
//   "voice join|members|leave ..."  the voice-chat channel (app/script_voice_actions.hpp).
//   "marry ..."                  proposals, registrations, their acceptance and divorces
//                                (app/script_marry_actions.hpp).
//   "rps ..."                    duel challenges, their answers, picks and results
//                                (app/script_duel_actions.hpp).
//   "spyfall ..."                Spyfall in its board-game scene (games/board/spyfall/spyfall_script_actions.hpp).
//   "minigame ..."               the gathering minigames at the room's spots: equipment and bait,
//                                the spot's panel, a round's fever or miss, another player's rounds
//                                (minigame/gathering/gathering_script_actions.hpp).
//   "farm [plant|water|harvest|clear|await ...]"  the farming spots of the room
//                                (app/script_farm_actions.hpp).
//   "achievement [tab N] [claim ID]"  the quest screen's achievements: tabs, rows, a claim through
//                                the world with the badge and trophies (app/script_achievement_actions.hpp).
//   "store [tab NAME|buy ID|topup|close]"  the premium store (app/script_store_actions.hpp).
//   "iap [approve|cancel|fail|hold]"  the in-app store's test driver (app/script_store_actions.hpp).
//   "gachapon [1|10] [ticket]"   the store's gachapon (app/script_store_actions.hpp).
//   "stay"                       keeps the client running until it is ended.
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

  // The first word of an action line.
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

 private:
  enum class Kind { None, Travel, Walk, Wait, Stay, Task };

  void Print(const std::string& line);
  bool TimedOut();
  bool PollTravel();
  bool PollWalk();
  bool StartWalk(const std::vector<std::string>& words);
  void StartParty(const std::vector<std::string>& words);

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
  // An action run as a task (chat, friend requests).
  std::optional<lv::engine::Task<void>> task_;
  Output pictureTaker_;
};

}  // namespace Lumaville
