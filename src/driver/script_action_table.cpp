/*
 * Turns a line of the answer script into a task to run. The table at the end maps an action's word
 * to its Start function, which checks the count and shape of the words, fills in defaults and
 * hands the rest to the coroutine that does the work. An empty result means that the words do not
 * fit the action. A line that fits but cannot be carried out at the moment still gives a task, one
 * that only prints why. The Start functions keep no state between lines, so adding an action takes
 * one function and one table entry.
 */
#include "driver/script_action_table.hpp"

#include <cctype>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "app/settings/delete_account.hpp"
#include "app/settings/setting_account.hpp"
#include "app/settings/setting_menu_button.hpp"
#include "app/settings/setting_panel.hpp"
#include "app/settings/setting_panel_type.hpp"
#include "avatar/wardrobe/change_costume_panel.hpp"
#include "avatar/wardrobe/save_avatar_panel.hpp"
#include "base/culture.hpp"
#include "driver/gathering_script_actions.hpp"
#include "driver/kkr_script_actions.hpp"
#include "driver/script_achievement_actions.hpp"
#include "driver/script_arcade_actions.hpp"
#include "driver/script_bag_actions.hpp"
#include "driver/script_club_actions.hpp"
#include "driver/script_club_craft_actions.hpp"
#include "driver/script_club_shop_actions.hpp"
#include "driver/script_craft_actions.hpp"
#include "driver/script_daily_mission_actions.hpp"
#include "driver/script_dialog_actions.hpp"
#include "driver/script_duel_actions.hpp"
#include "driver/script_emote_actions.hpp"
#include "driver/script_event_game_actions.hpp"
#include "driver/script_event_menu_actions.hpp"
#include "driver/script_exchange_actions.hpp"
#include "driver/script_farm_actions.hpp"
#include "driver/script_fusion_actions.hpp"
#include "driver/script_leaderboard_actions.hpp"
#include "driver/script_login_actions.hpp"
#include "driver/script_mail_actions.hpp"
#include "driver/script_manual_actions.hpp"
#include "driver/script_marry_actions.hpp"
#include "driver/script_mtf_actions.hpp"
#include "driver/script_party_actions.hpp"
#include "driver/script_rename_actions.hpp"
#include "driver/script_selfie_actions.hpp"
#include "driver/script_shop_actions.hpp"
#include "driver/script_social_actions.hpp"
#include "driver/script_sticker_book_actions.hpp"
#include "driver/script_store_actions.hpp"
#include "driver/script_tutorial_actions.hpp"
#include "driver/script_voice_actions.hpp"
#include "driver/script_wardrobe_actions.hpp"
#include "driver/script_work_actions.hpp"
#include "engine/object.hpp"
#include "engine/ui/button.hpp"
#include "driver/spyfall_script_actions.hpp"

namespace Lumaville {

// Splits at any run of whitespace, so leading, trailing and doubled blanks give no empty words,
// and a blank text gives an empty list.
std::vector<std::string> ScriptLine::WordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Returns the text behind the first `count` words with its inner spacing kept, which joining the
// split words again would lose. For "chat zone hi  there" and 2, the loop stops at the space after
// "zone" and the result is "hi  there" with both spaces. Too few words, or nothing behind them,
// give an empty string. Only the space character ends a word here.
std::string ScriptLine::RestAfter(const std::string& text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < count; ++i) {
    at = text.find_first_not_of(' ', at);
    if (at == std::string::npos) return {};
    at = text.find(' ', at);
    if (at == std::string::npos) return {};
  }
  const std::size_t from = text.find_first_not_of(' ', at);
  return from == std::string::npos ? std::string() : text.substr(from);
}

// Wraps a single printed line as a task, so a Start function can answer at once in the same form
// as a long action. The text is taken by value because the coroutine's frame must own it; callers
// pass temporaries.
lv::engine::Task<void> ScriptSay(ScriptPrint print, std::string text) {
  print(text);
  co_return;
}

namespace {

using Started = std::optional<lv::engine::Task<void>>;

// Whether two names are the same but for the letters' case.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The cast matters: tolower is undefined for a negative char, which a byte outside ASCII can
    // be. The comparison goes byte by byte, so the early size test loses no match.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// The words after the action's.
std::vector<std::string> After(const ScriptLine& line, std::size_t from) {
  // `from` must not be greater than the number of words, which the callers check first. When it
  // equals that number the result is empty, as for "room shop" with 2.
  return std::vector<std::string>(line.words.begin() + static_cast<std::ptrdiff_t>(from), line.words.end());
}

// ---- the town: chat, friends, the wardrobe, shops and the store

// `saveavatar`: the open wardrobe's share button pressed, which opens the save-avatar panel;
// `saveavatar capture`: the open save-avatar panel's camera button pressed, which shows the still
// picture to save.
Started StartSaveAvatar(const ScriptLine& line) {
  // Rejects a second word other than "capture" before anything is looked up, so past the size test
  // below the word is known to be "capture".
  if (line.Size() > 2 || (line.Size() == 2 && line.words[1] != "capture")) return std::nullopt;
  if (line.Size() == 1) {
    ChangeCostumePanel* wardrobe = lv::engine::Object::FindObjectOfType<ChangeCostumePanel>();
    // Null stands for both a closed wardrobe and one without the button, so one message serves the
    // two cases.
    lv::engine::ui::Button* share = wardrobe != nullptr ? wardrobe->shareAvatarButton.Get() : nullptr;
    if (share == nullptr) return ScriptSay(line.print, "No wardrobe open to share from");
    share->onClick.Invoke();
    return ScriptSay(line.print, "Save-avatar panel asked for");
  }
  SaveAvatarPanel* panel = lv::engine::Object::FindObjectOfType<SaveAvatarPanel>();
  lv::engine::ui::Button* camera = panel != nullptr ? panel->cameraButton.Get() : nullptr;
  if (camera == nullptr) return ScriptSay(line.print, "No save-avatar panel open");
  camera->onClick.Invoke();
  return ScriptSay(line.print, "Save-avatar picture taken");
}

// `settings PAGE`: the open settings panel's button of that page (`Display`, `SFX`, `Systems`, ...)
// pressed, as a tap on it presses it. `settings delete`: the shown account page's delete-account
// button pressed, which asks for the confirmation.
Started StartSetting(const ScriptLine& line) {
  if (line.Size() != 2) return std::nullopt;
  SettingPanel* panel = lv::engine::Object::FindObjectOfType<SettingPanel>();
  if (panel == nullptr) return ScriptSay(line.print, "No settings panel open");
  // Tested before the page names, so "delete" is never looked up as a page.
  if (line.words[1] == "delete") {
    const SettingPanel::Page* page = panel->GetPage(SettingPanelType::Account);
    auto* account = page != nullptr ? dynamic_cast<SettingAccount*>(page->controller.get()) : nullptr;
    lv::engine::ui::Button* button = account != nullptr ? account->deleteAccount.accountDeletionButton.Get() : nullptr;
    // Having the button is not enough: the account page must also be the one shown, so a script
    // cannot press a button that a player would not see at that moment.
    if (button == nullptr || panel->currentSettingPanelType() != SettingPanelType::Account) {
      return ScriptSay(line.print, "No account page shown");
    }
    button->onClick.Invoke();
    return ScriptSay(line.print, "Account deletion asked for");
  }
  // Collects the names passed over on the way. The list is complete only when no page matched,
  // which is the one case that prints it.
  std::string pages;
  for (const auto& [type, entry] : panel->menuButtonDict) {
    const std::string_view name = SettingPanelTypeName(type);
    // The letters' case is ignored, so "sfx" finds the page SFX. An entry without a button cannot
    // be pressed and only adds its name to the list.
    if (entry.menuButton != nullptr && SameLetters(name, line.words[1])) {
      panel->OnClickMenuSetting(entry.menuButton);
      return ScriptSay(line.print, "Settings page: " + std::string(name));
    }
    pages += (pages.empty() ? "" : ", ") + std::string(name);
  }
  return ScriptSay(line.print, "No settings page " + line.words[1] + " (the panel shows " + pages + ")");
}

// The second word is a channel only if IsChatWord knows it; otherwise it already belongs to the
// message. "chat hello there" therefore sends "hello there" to the zone, while a channel with
// nothing behind it ends in "Nothing to say". RestAfter keeps the message's spacing.
Started StartChat(const ScriptLine& line) {
  if (line.Size() < 2) return std::nullopt;
  const bool named = IsChatWord(line.words[1]);
  std::string text = line.RestAfter(named ? 2 : 1);
  if (text.empty()) return ScriptSay(line.print, "Nothing to say");
  return TypeChat(line.print, named ? line.words[1] : std::string("zone"), std::move(text));
}

// Exactly one of the two words is accepted, so the comparison in the call is enough to tell open
// from close.
Started StartChatPanel(const ScriptLine& line) {
  if (line.Size() != 2 || (line.words[1] != "open" && line.words[1] != "close")) return std::nullopt;
  return ShowChatPanel(line.print, line.words[1] == "open");
}

Started StartFriend(const ScriptLine& line) {
  if (line.Size() != 2) return std::nullopt;
  return SendFriendRequest(line.print, line.words[1]);
}

Started StartAccept(const ScriptLine& line) {
  if (line.Size() != 2) return std::nullopt;
  return AcceptFriendRequest(line.print, line.words[1], line.limit);
}

// The second word is optional; Word(1) is passed on whether or not the line has one.
Started StartFriends(const ScriptLine& line) {
  if (line.Size() > 2) return std::nullopt;
  return ShowFriends(line.print, line.Word(1), line.limit);
}

// The whole list goes on, the action's own word included, so the callee finds its first argument
// at index 1. The other actions that pass line.words work the same way.
Started StartCommunity(const ScriptLine& line) {
  if (line.Size() < 2) return std::nullopt;
  return UseCommunityPanel(line.print, line.words, line.limit);
}

Started StartFriendGift(const ScriptLine& line) {
  if (line.Size() != 3) return std::nullopt;
  return SendFriendGift(line.print, line.words[1], line.words[2]);
}

Started StartWearCostume(const ScriptLine& line) {
  if (line.Size() != 2) return std::nullopt;
  return Wear(line.print, line.words[1], line.limit);
}

// AMOUNT of "buy" and "package": a number from 1; 1 without it.
std::optional<std::int32_t> AmountOf(const ScriptLine& line) {
  // Any length but four means that no amount was written. An empty result can thus only come from
  // a fourth word such as "0" or "x", and the callers rely on this when they put words[3] into
  // their message.
  if (line.Size() != 4) return 1;
  const std::optional<std::int32_t> parsed = lv::TryParseInt32(line.words[3]);
  if (!parsed || *parsed < 1) return std::nullopt;
  return parsed;
}

// A wrong count of words gives no task, whereas a wrong amount gives one that prints the word at
// fault. StartPackage treats its words alike.
Started StartBuy(const ScriptLine& line) {
  if (line.Size() != 3 && line.Size() != 4) return std::nullopt;
  const std::optional<std::int32_t> amount = AmountOf(line);
  if (!amount) return ScriptSay(line.print, "An amount is a number from 1: " + line.words[3]);
  return BuyFromShop(line.print, line.words[1], line.words[2], *amount);
}

Started StartPackage(const ScriptLine& line) {
  if (line.Size() != 3 && line.Size() != 4) return std::nullopt;
  const std::optional<std::int32_t> amount = AmountOf(line);
  if (!amount) return ScriptSay(line.print, "An amount is a number from 1: " + line.words[3]);
  return BuyPackage(line.print, line.words[1], line.words[2], *amount);
}

// "shop SHOP ITEM [AMOUNT|COLOUR]": a word that is no number is the colour an appearance is tried on in.
Started StartShop(const ScriptLine& line) {
  if (line.Size() != 3 && line.Size() != 4) return std::nullopt;
  const std::optional<std::int32_t> parsed = line.Size() == 4 ? lv::TryParseInt32(line.words[3]) : std::optional<std::int32_t>(1);
  const std::string colour = line.Size() == 4 && !parsed ? line.words[3] : std::string();
  return BuyInItemShop(line.print, line.words[1], line.words[2], parsed && *parsed > 0 ? *parsed : 1, line.limit, colour);
}

// At least one word must follow "buy"; After drops the first two, so the callee gets only what is
// to be bought.
Started StartCostume(const ScriptLine& line) {
  if (line.Size() < 3 || line.words[1] != "buy") return std::nullopt;
  return BuyInCostumeTab(line.print, After(line, 2), line.limit);
}

Started StartRoom(const ScriptLine& line) {
  if (line.Size() == 2 && line.words[1] == "save") return SaveRoomInEditor(line.print, line.limit);
  // Comes before the test for three words because "room shop" may stand alone. The forms below
  // need something after their word.
  if (line.Size() >= 2 && line.words[1] == "shop")
    return BuyInRoomEditor(line.print, After(line, 2), line.limit, false);
  if (line.Size() < 3) return std::nullopt;
  if (line.words[1] == "buy") return BuyInRoomEditor(line.print, After(line, 2), line.limit);
  // "place" and "put" run the same coroutine and differ only in its last argument.
  if (line.words[1] == "place") return PlaceInRoomEditor(line.print, After(line, 2), line.limit, true);
  if (line.words[1] == "put") return PlaceInRoomEditor(line.print, After(line, 2), line.limit, false);
  return std::nullopt;
}

// Without a number, or with a word that is none, the first card is drawn. The number's range is
// not checked here.
Started StartTarot(const ScriptLine& line) {
  if (line.Size() > 2) return std::nullopt;
  const std::optional<std::int32_t> card = line.Size() == 2 ? lv::TryParseInt32(line.words[1]) : std::optional<std::int32_t>(1);
  return DrawDailyTarot(line.print, card.value_or(1), line.limit);
}

// Passes the words on unchecked, as the other one-line functions do; the number and meaning of the
// words are left to the callee.
Started StartStoreAction(const ScriptLine& line) { return RunStoreAction(line.print, line.words, line.limit); }
Started StartIap(const ScriptLine& line) { return RunIapAction(line.print, line.words, line.limit); }
Started StartGachapon(const ScriptLine& line) { return RunGachaponAction(line.print, line.words, line.limit); }

// ---- conversations, quests and the screens of the HUD

Started StartTalk(const ScriptLine& line) {
  if (line.Size() != 2) return std::nullopt;
  return TalkToNpc(line.print, line.words[1], line.limit);
}

Started StartAnswer(const ScriptLine& line) {
  if (line.Size() != 2) return std::nullopt;
  return AnswerDialog(line.print, line.words[1], line.limit);
}

// The second word is optional, but a third makes the line unfit.
Started StartCutscene(const ScriptLine& line) {
  if (line.Size() > 2) return std::nullopt;
  return WatchCutscene(line.print, line.Word(1), line.limit);
}

// The manual through the HUD's side button.
Started StartManual(const ScriptLine& line) {
  if (line.Size() > 2) return std::nullopt;
  return RunManualAction(line.print, line.Word(1), line.limit);
}

Started StartRelationship(const ScriptLine& line) {
  if (line.Size() > 2) return std::nullopt;
  return ShowRelationship(line.print, line.Word(1), line.limit);
}

// The gift screen a conversation's gift row opened.
Started StartGift(const ScriptLine& line) {
  if (line.Size() > 3) return std::nullopt;
  // A missing amount and one that is no number both give 1. Other numbers, 0 and negative ones
  // included, go on as written.
  const std::int32_t amount = line.Size() == 3 ? lv::TryParseInt32(line.words[2]).value_or(1) : 1;
  return UseGiftScreen(line.print, line.Word(1), amount, line.limit);
}

Started StartNpc(const ScriptLine& line) {
  if (line.Size() > 2) return std::nullopt;
  return ShowNpcQuestIcons(line.print, line.Word(1));
}

Started StartTracker(const ScriptLine& line) {
  if (line.Size() > 3) return std::nullopt;
  // The row is 0 when it is left out or is no number, so the callee cannot tell those cases from a
  // written 0.
  const std::optional<std::int32_t> row = line.Size() == 3 ? lv::TryParseInt32(line.words[2]) : std::optional<std::int32_t>(0);
  return UseQuestTracker(line.print, line.Word(1), row.value_or(0), line.limit);
}

Started StartQuest(const ScriptLine& line) {
  // Only "quest" alone or "quest row N" fits; a different second word gives no task. Without "row"
  // the callee gets an empty word and row 0.
  if (line.Size() != 1 && !(line.Size() == 3 && line.words[1] == "row")) return std::nullopt;
  const std::optional<std::int32_t> row = line.Size() == 3 ? lv::TryParseInt32(line.words[2]) : std::optional<std::int32_t>(0);
  return UseQuestScreen(line.print, line.Size() == 3 ? line.words[1] : std::string(), row.value_or(0), line.limit);
}

// Only the upper bound is checked here: "mail" alone is passed on as well.
Started StartMail(const ScriptLine& line) {
  if (line.Size() > 4) return std::nullopt;
  return UseMailbox(line.print, line.words, line.limit);
}

Started StartBanner(const ScriptLine& line) {
  if (line.Size() != 2) return std::nullopt;
  return FollowBanner(line.print, line.words[1], line.limit);
}

Started StartLeaderboard(const ScriptLine& line) {
  if (line.Size() != 1 && !(line.Size() == 2 && line.words[1] == "next")) return std::nullopt;
  // The test above lets a second word through only if it is "next", so the size alone tells
  // whether it was given.
  return ShowLeaderboards(line.print, line.Size() == 2, line.limit);
}

Started StartStickerBook(const ScriptLine& line) {
  if (line.Size() > 4) return std::nullopt;
  // A fourth word counts only when it is exactly "premium"; another one is accepted but has no
  // effect.
  return UseStickerBook(line.print, line.Word(1), line.Word(2), line.Size() == 4 && line.words[3] == "premium", line.limit);
}

Started StartEventPage(const ScriptLine& line) {
  // The count is all that is checked here. Three words get through and are answered by
  // UseEventPage with its usage line.
  if (line.Size() < 2 || line.Size() > 4) return std::nullopt;
  return UseEventPage(line.print, line.words, line.limit);
}

Started StartAchievement(const ScriptLine& line) {
  // Five words are the longest form: the action with both "tab N" and "claim ID".
  if (line.Size() > 5) return std::nullopt;
  return UseAchievements(line.print, line.words, line.limit);
}

Started StartEventMenu(const ScriptLine& line) { return RunEventMenuAction(line.print, line.words, line.limit); }
Started StartEventGame(const ScriptLine& line) { return RunEventGameAction(line.print, line.words, line.limit); }
Started StartLogin(const ScriptLine& line) { return RunLoginAction(line.print, line.words, line.limit); }
Started StartDaily(const ScriptLine& line) { return RunDailyMissionAction(line.print, line.words, line.limit); }
Started StartTutorial(const ScriptLine& line) { return RunTutorialAction(line.print, line.words, line.limit); }
Started StartGuide(const ScriptLine& line) { return RunGuideAction(line.print, line.words, line.limit); }

// The rename screens of the player and the club.
Started StartRename(const ScriptLine& line) {
  if (line.Size() < 2) return std::nullopt;
  // Two table entries lead here, and the line's first word tells the club from the player. The
  // name is taken with RestAfter, so it may hold spaces.
  return RunRenameAction(line.print, line.words[0] == "clubrename", line.RestAfter(1), line.limit);
}

// ---- the bag, crafting and work

Started StartBag(const ScriptLine& line) { return RunBagAction(line.print, line.words, line.limit); }
Started StartCraft(const ScriptLine& line) { return RunCraftAction(line.print, line.words, line.limit); }
Started StartExchange(const ScriptLine& line) { return RunExchangeAction(line.print, line.words, line.limit); }
Started StartFusion(const ScriptLine& line) { return RunFusionAction(line.print, line.words, line.limit); }

// "work wait" waits as long as the jobs take and says so.
Started StartWork(const ScriptLine& line) { return RunWorkAction(line.print, line.words, line.limit, line.waitLonger); }

// Takes exactly one word after the action's, and hands over that word instead of the whole list.
Started StartCareer(const ScriptLine& line) {
  if (line.Size() != 2) return std::nullopt;
  return RunCareerAction(line.print, line.words[1], line.limit);
}

// ---- clubs, couples and duels

Started StartClubPanel(const ScriptLine& line) { return UseClubPanel(line.print, line.words, line.limit); }
Started StartClubCraft(const ScriptLine& line) { return RunClubCraftAction(line.print, line.words, line.limit); }
Started StartClubShop(const ScriptLine& line) { return RunClubShopAction(line.print, line.words, line.limit); }
Started StartClubGacha(const ScriptLine& line) { return RunClubGachaAction(line.print, line.words, line.limit); }

Started StartClubCreate(const ScriptLine& line) {
  // The name is a single word here, in contrast to StartRename: "clubcreate Two Words" has three
  // words and does not fit.
  if (line.Size() != 2) return std::nullopt;
  return RunClubCreateAction(line.print, line.words[1], line.limit);
}

Started StartVoice(const ScriptLine& line) {
  if (line.Size() < 2) return std::nullopt;
  return RunVoiceAction(line.print, line.words, line.limit);
}

Started StartMarry(const ScriptLine& line) {
  if (line.Size() < 2) return std::nullopt;
  // Besides StartWork the one action that is given waitLonger, for waits that may outlast the
  // script's limit.
  return RunMarryAction(line.print, line.words, line.limit, line.waitLonger);
}

Started StartRps(const ScriptLine& line) {
  if (line.Size() < 2) return std::nullopt;
  return RunDuelAction(line.print, line.words, line.limit);
}

// ---- the minigames and the games

Started StartMinigame(const ScriptLine& line) {
  if (line.Size() < 2) return std::nullopt;
  return RunMinigameAction(line.print, line.words, line.limit);
}

Started StartFarm(const ScriptLine& line) { return RunFarmAction(line.print, line.words, line.limit); }
Started StartSelfie(const ScriptLine& line) { return RunSelfieAction(line.print, line.words, line.limit); }
Started StartEmote(const ScriptLine& line) { return RunEmoteAction(line.print, line.words, line.limit); }
Started StartPhoto(const ScriptLine& line) { return RunPhotoAction(line.print, line.words, line.limit); }

Started StartArcade(const ScriptLine& line) {
  // "arcade launcher GAME" is told from "arcade GAME" by its three words, and the game is the last
  // word in both. "arcade launcher" alone has two words, so "launcher" is then taken as the game.
  if (line.Size() != 2 && !(line.Size() == 3 && line.words[1] == "launcher")) return std::nullopt;
  return PlayArcadeGame(line.print, line.words.back(), line.limit, line.Size() == 3);
}

Started StartParty(const ScriptLine& line) {
  if (line.Size() < 2) return std::nullopt;
  return RunPartyAction(line.print, line.words, line.limit);
}

Started StartKkr(const ScriptLine& line) {
  // At least one word must follow "kkr"; which moves exist and what they take is decided in
  // PlayVuduvAdido.
  if (line.Size() < 2) return std::nullopt;
  return PlayVuduvAdido(line.print, line.words, line.limit);
}

Started StartMtf(const ScriptLine& line) {
  if (line.Size() < 2) return std::nullopt;
  return UseMtf(line.print, line.words, line.limit);
}

Started StartBoardGame(const ScriptLine& line) {
  if (line.Size() < 2) return std::nullopt;
  // No limit is handed over here, unlike in the other actions that pass on the line's words.
  return RunBoardGameAction(line.print, line.words);
}

// A Spyfall round's phases are long: its moves wait five minutes.
Started StartSpyfall(const ScriptLine& line) {
  if (line.Size() < 2) return std::nullopt;
  // The fixed 300 seconds replace the line's own limit. The text behind the second word goes along
  // unsplit, so a sentence reaches the callee with its spacing.
  return RunSpyfallAction(line.print, line.words, line.RestAfter(2), std::chrono::seconds(300));
}

}  // namespace

// The table is built on the first call and shared from then on, so the returned reference stays
// valid while the program runs. The keys are views of string literals, which live as long; a key
// made from a temporary string would dangle. std::less<> lets a lookup take a string or a view
// without building a key. Words must match in case: "Chat" finds nothing.
const std::map<std::string_view, ScriptTaskAction, std::less<>>& ScriptTaskActions() {
  static const std::map<std::string_view, ScriptTaskAction, std::less<>> kTable{
      {"chat", &StartChat},
      {"settings", &StartSetting},
      {"saveavatar", &StartSaveAvatar},
      {"chatpanel", &StartChatPanel},
      {"friend", &StartFriend},
      {"accept", &StartAccept},
      {"friends", &StartFriends},
      {"community", &StartCommunity},
      {"friendgift", &StartFriendGift},
      {"wear", &StartWearCostume},
      {"buy", &StartBuy},
      {"package", &StartPackage},
      {"shop", &StartShop},
      {"costume", &StartCostume},
      {"room", &StartRoom},
      {"tarot", &StartTarot},
      {"store", &StartStoreAction},
      {"iap", &StartIap},
      {"gachapon", &StartGachapon},
      {"talk", &StartTalk},
      {"answer", &StartAnswer},
      {"cutscene", &StartCutscene},
      {"manual", &StartManual},
      {"relationship", &StartRelationship},
      {"gift", &StartGift},
      {"npc", &StartNpc},
      {"tracker", &StartTracker},
      {"quest", &StartQuest},
      {"mail", &StartMail},
      {"banner", &StartBanner},
      {"leaderboard", &StartLeaderboard},
      {"stickerbook", &StartStickerBook},
      {"eventpage", &StartEventPage},
      {"achievement", &StartAchievement},
      {"eventmenu", &StartEventMenu},
      {"eventgame", &StartEventGame},
      {"login", &StartLogin},
      {"daily", &StartDaily},
      {"tutorial", &StartTutorial},
      {"guide", &StartGuide},
      {"rename", &StartRename},
      {"clubrename", &StartRename},
      {"bag", &StartBag},
      {"craft", &StartCraft},
      {"exchange", &StartExchange},
      {"fusion", &StartFusion},
      {"work", &StartWork},
      {"career", &StartCareer},
      {"clubpanel", &StartClubPanel},
      {"clubcraft", &StartClubCraft},
      {"clubshop", &StartClubShop},
      {"clubgacha", &StartClubGacha},
      {"clubcreate", &StartClubCreate},
      {"voice", &StartVoice},
      {"marry", &StartMarry},
      {"rps", &StartRps},
      {"minigame", &StartMinigame},
      {"farm", &StartFarm},
      {"selfie", &StartSelfie},
      {"photo", &StartPhoto},
      {"emote", &StartEmote},
      {"arcade", &StartArcade},
      {"party", &StartParty},
      {"kkr", &StartKkr},
      {"mtf", &StartMtf},
      {"boardgame", &StartBoardGame},
      {"spyfall", &StartSpyfall},
  };
  return kTable;
}

}  // namespace Lumaville
