#include "driver/script_actions.hpp"
#include "driver/script_farm_actions.hpp"
#include "driver/script_selfie_actions.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <sstream>
#include <utility>

#include "app/detail/small_buttons.hpp"
#include "app/match/main_game_match_manager.hpp"
#include "app/match/match_player_manager.hpp"
#include "app/match/ui_channel_select_popup.hpp"
#include "driver/script_achievement_actions.hpp"
#include "driver/script_arcade_actions.hpp"
#include "driver/script_mtf_actions.hpp"
#include "driver/script_party_board_actions.hpp"
#include "data/kkr_game_config.hpp"
#include "driver/kkr_script_actions.hpp"
#include "driver/script_dialog_actions.hpp"
#include "driver/script_club_actions.hpp"
#include "driver/script_mail_actions.hpp"
#include "driver/script_bag_actions.hpp"
#include "driver/script_store_actions.hpp"
#include "driver/script_craft_actions.hpp"
#include "driver/script_exchange_actions.hpp"
#include "driver/script_club_craft_actions.hpp"
#include "driver/script_fusion_actions.hpp"
#include "driver/script_club_shop_actions.hpp"
#include "driver/script_daily_mission_actions.hpp"
#include "driver/script_work_actions.hpp"
#include "driver/script_tutorial_actions.hpp"
#include "driver/script_manual_actions.hpp"
#include "driver/script_rename_actions.hpp"
#include "driver/script_shop_actions.hpp"
#include "driver/script_event_menu_actions.hpp"
#include "driver/script_event_game_actions.hpp"
#include "driver/script_login_actions.hpp"
#include "driver/script_voice_actions.hpp"
#include "driver/script_marry_actions.hpp"
#include "driver/script_duel_actions.hpp"
#include "avatar/wardrobe/change_costume_panel.hpp"
#include "base/culture.hpp"
#include "core/main_game_message.hpp"
#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "data/notice_data_container.hpp"
#include "data/records/avatar_data.hpp"
#include "data/shop_data_container.hpp"
#include "data/travel_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "event/leaderboard/leaderboard_panel.hpp"
#include "event/stickerbook/sticker_book_panel.hpp"
#include "event/stickerbook/sticker_book_rules.hpp"
#include "games/board/board_game_match_controller.hpp"
#include "driver/spyfall_script_actions.hpp"
#include "games/party/party_game_create_form.hpp"
#include "games/party/party_game_lobby_root.hpp"
#include "games/rudirudivove/mtf_game_root.hpp"
#include "games/party/party_game_match_connector.hpp"
#include "driver/gathering_script_actions.hpp"
#include "localization/localization_system.hpp"
#include "mail/banner_card.hpp"
#include "mail/notice_banner_panel.hpp"
#include "player/community.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/player_social.hpp"
#include "player/wallet.hpp"
#include "social/chat/chat_sender.hpp"
#include "social/chat/main_game_chat_manager.hpp"
#include "store/confirm_shop.hpp"
#include "store/premium/store_manager.hpp"
#include "ui/navigation/node_data.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"
#include "world/characters/character.hpp"
#include "world/characters/character_control.hpp"
#include "world/characters/main_character_control.hpp"
#include "world/main_game_character_manager.hpp"
#include "world/player_character.hpp"
#include "world/travel_controller.hpp"

namespace Lumaville {

// The lines printed so far and the way out, shared with the actions run as tasks.
struct ScriptActions::Shared {
  Output output;
  std::vector<std::string> seen;
  // How long the task under way said it waits, at most (0: the limit); its backstop comes a limit later.
  std::chrono::seconds taskWait{0};
  void Print(const std::string& line) {
    seen.push_back(line);
    if (output) output(line);
  }
};

namespace {

using lv::engine::Task;

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The text after the first `count` words.
std::string RestAfter(const std::string& line, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < count; ++i) {
    at = line.find_first_not_of(' ', at);
    if (at == std::string::npos) return {};
    at = line.find(' ', at);
    if (at == std::string::npos) return {};
  }
  const std::size_t from = line.find_first_not_of(' ', at);
  return from == std::string::npos ? std::string() : line.substr(from);
}

std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
  return text;
}

// The user id of the player of that name in the match, or "".
std::string UserIdOf(const std::string& name) {
  const MainGameCharacterManager* characters = MainGameCharacterManager::Current();
  if (characters == nullptr) return {};
  for (const auto& [userId, character] : characters->OnlineCharacters()) {
    if (character != nullptr && character->CharacterName == name) return userId;
  }
  return {};
}

std::optional<ChatRoomCategory> CategoryNamed(const std::string& word) {
  if (word == "zone") return ChatRoomCategory::zone;
  if (word == "channel") return ChatRoomCategory::channel;
  if (word == "world") return ChatRoomCategory::world;
  return std::nullopt;
}

bool Listed(const std::vector<CommunityMember>& members, const std::string& name) {
  for (const CommunityMember& member : members) {
    if (member.second == name) return true;
  }
  return false;
}

std::string Names(const std::vector<CommunityMember>& members) {
  std::string names;
  for (const CommunityMember& member : members) names += (names.empty() ? "" : ", ") + member.second;
  return names.empty() ? std::string("(none)") : names;
}

bool Expired(ScriptActions::Clock::time_point started) {
  return ScriptActions::Clock::now() - started > ScriptActions::kLimit;
}

// The time a screen is left alone for its picture to be taken (the view's settling time).
Task<void> HoldForPicture() { co_await lv::engine::Delay(std::chrono::milliseconds(900), true); }

Task<void> TypeChat(std::shared_ptr<ScriptActions::Shared> shared, ChatRoomCategory category, std::string text) {
  MainGameChatManager* chat = MainGameChatManager::Current();
  if (chat == nullptr) {
    shared->Print("No chat outside the main scene");
    co_return;
  }
  ChatMessageSender& sender = chat->Sender();
  if (!sender.SetCurrentChatCategory(category)) {
    shared->Print("The chat has no channel of that kind here");
    co_return;
  }
  co_await sender.OnCallSendMessage(std::move(text));
}

Task<void> SendFriendRequest(std::shared_ptr<ScriptActions::Shared> shared, std::string name) {
  const std::string userId = UserIdOf(name);
  if (userId.empty()) {
    shared->Print("No player " + name + " in the match");
    co_return;
  }
  Community& community = PlayerSocial::Community();
  const Community::Outcome outcome =
      co_await community.RequestAddOrReceiveFriend(userId, name, CommunitySubtype::normal, nullptr);
  shared->Print(outcome.first ? "Friend request sent to " + name : "Friend request to " + name + " refused");
}

// Reloads the friend lists once a second until the subtype's list holds the name, or the limit.
Task<bool> UntilListed(CommunitySubtype subtype, std::string name) {
  const auto started = ScriptActions::Clock::now();
  Community& community = PlayerSocial::Community();
  for (;;) {
    co_await community.UpdateFriendsData();
    if (Listed(community.Friend().GetFriendsBySubtype(subtype), name)) co_return true;
    if (Expired(started)) co_return false;
    co_await lv::engine::Delay(std::chrono::seconds(1), true);
  }
}

Task<void> AcceptFriendRequest(std::shared_ptr<ScriptActions::Shared> shared, std::string name) {
  const bool arrived = co_await UntilListed(CommunitySubtype::request, name);
  if (!arrived) {
    shared->Print("No friend request from " + name + " within " + std::to_string(ScriptActions::kLimit.count()) +
                  " seconds");
    co_return;
  }
  Community& community = PlayerSocial::Community();
  std::string userId;
  for (const CommunityMember& member : community.Friend().GetFriendsBySubtype(CommunitySubtype::request)) {
    if (member.second == name) userId = member.first;
  }
  const Community::Outcome outcome =
      co_await community.RequestAddOrReceiveFriend(userId, name, CommunitySubtype::request, nullptr);
  shared->Print(outcome.first ? "Friend request of " + name + " accepted"
                              : "Friend request of " + name + " could not be accepted");
}

Task<void> ShowFriends(std::shared_ptr<ScriptActions::Shared> shared, std::string name) {
  Community& community = PlayerSocial::Community();
  if (name.empty()) {
    co_await community.UpdateFriendsData();
  } else {
    const bool listed = co_await UntilListed(CommunitySubtype::friend_, name);
    if (!listed) shared->Print("No friend " + name + " within " + std::to_string(ScriptActions::kLimit.count()) + " seconds");
  }
  shared->Print("Friends: " + Names(community.Friend().GetFriendsBySubtype(CommunitySubtype::friend_)));
}

// The leaderboards opened as the HUD's tournament button opens them, printed once they show a board.
Task<void> ShowLeaderboards(std::shared_ptr<ScriptActions::Shared> shared, bool next) {
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr) {
    shared->Print("No navigator outside the main scene");
    co_return;
  }
  LeaderboardPanel* shown =
      navigator->IsStackEmpty() ? nullptr : dynamic_cast<LeaderboardPanel*>(navigator->GetCurrentNode().nodeObject);
  std::string before = shown != nullptr && LeaderboardManager::Instance().GetCurrentLeaderboard()
                           ? LeaderboardManager::Instance().GetCurrentLeaderboard()->id
                           : std::string();
  if (next && shown != nullptr) {
    shown->LoadNextLeaderboardAsync();
  } else {
    LeaderboardPanel::OpenTournamentBoard();
    before.clear();
  }
  LeaderboardPanel* panel = nullptr;
  const auto started = ScriptActions::Clock::now();
  while (!Expired(started)) {
    co_await lv::engine::NextFrame();
    panel = navigator->IsStackEmpty() ? nullptr : dynamic_cast<LeaderboardPanel*>(navigator->GetCurrentNode().nodeObject);
    const auto& current = LeaderboardManager::Instance().GetCurrentLeaderboard();
    // The board's rows are in once its header is.
    if (panel != nullptr && current && current->id != before && panel->leaderboardNameText &&
        panel->leaderboardNameText->text() == current->name) {
      break;
    }
    panel = nullptr;
  }
  if (panel == nullptr) {
    const LeaderboardManager& manager = LeaderboardManager::Instance();
    shared->Print("The leaderboards show no board (" + std::to_string(manager.leaderBoardList.size()) + " leaderboards, " +
                  std::to_string(manager.tournamentBoardList.size()) + " tournaments listed" +
                  ", " + (navigator->IsStackEmpty() ? std::string("no screen") : std::string(NodeName(navigator->GetCurrentNode().node))) +
                  " on top)");
    co_return;
  }
  const NakamaLeaderboard board = *LeaderboardManager::Instance().GetCurrentLeaderboard();
  shared->Print("Leaderboard " + board.id + " (" + (LeaderboardPanel::IsLeaderboardType() ? "ranking" : "tournament") +
                "): " + board.name + " - " + board.description);
  if (panel->ShownRows().empty()) shared->Print("  No records");
  for (const LeaderboardItemData& row : panel->ShownRows()) {
    shared->Print("  " + row.rank + ". " + row.data1 + (row.data2.empty() ? "" : " (" + row.data2 + ")") + ": " + row.score);
  }
  const LeaderboardItemData& own = panel->ownerLeaderboardRecord->Shown();
  shared->Print("  Own row: " + own.rank + ". " + own.data1 + ": " + own.score);
}

// The sticker book opened, its albums printed; with an album, its pieces; with a piece, its claim.
Task<void> UseStickerBook(std::shared_ptr<ScriptActions::Shared> shared, std::string bookId, std::string pieceId,
                          bool premium) {
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr) {
    shared->Print("No navigator outside the main scene");
    co_return;
  }
  if (lv::engine::Object::FindObjectOfType<StickerBookPanel>() == nullptr) navigator->GoTo(Node::StickerBook);
  const StickerBookDataContainer& books = GameDatabase::Instance().StickerBookDataContainer();
  // The book has shown once it has read its released albums and made their covers: an album opened
  // before that would be hidden again by the book's own start.
  const bool released = !books.GetReleaseAlbums().empty();
  StickerBookPanel* book = nullptr;
  const auto started = ScriptActions::Clock::now();
  while (book == nullptr && !Expired(started)) {
    co_await lv::engine::NextFrame();
    book = lv::engine::Object::FindObjectOfType<StickerBookPanel>();
    if (book != nullptr && released && (book->availableAlbums.empty() || book->browser.albumDatas.empty())) book = nullptr;
  }
  if (book == nullptr) {
    shared->Print("The sticker book did not open");
    co_return;
  }
  const auto& activity = PlayerData::Activities();
  StickerBookActivityInfo none;
  const StickerBookActivityInfo& state = activity && activity->StickerBook ? *activity->StickerBook : none;
  if (bookId.empty()) {
    for (const StickerBookData& album : book->availableAlbums) {
      shared->Print("Album " + album.bookId + ": " + LocalizationSystem::GetStickerBookNameLocalized(album.bookId) + ", " +
                    std::to_string(StickerBookRules::GetClaimProgression(album.bookId, books, state)) + "% claimed" +
                    (state.IsPremium(album.bookId) ? ", premium" : "") +
                    (StickerBookRules::AlbumHasClaimableReward(album.bookId, books, state) ? ", a reward to claim" : ""));
    }
    co_return;
  }
  book->ShowBookContent(bookId);
  const auto opened = ScriptActions::Clock::now();
  while (book->pageDetail.pageObjects.empty() && !Expired(opened)) co_await lv::engine::NextFrame();
  shared->Print("Album " + bookId + ": " + std::to_string(book->pageDetail.maxPage) + " page(s) found");
  if (pieceId.empty()) {
    for (const StickerAssembledImageData& image : books.GetImageDatasByBookId(bookId)) {
      for (const StickerImagePieceData& piece : books.GetPiecesDataByImageId(image.imageId)) {
        const StickerPieceProgress progress = StickerBookRules::IsProgressFulfill(piece);
        shared->Print("  " + piece.pieceId + " of " + image.imageId + ": " + std::to_string(progress.have) + "/" +
                      std::to_string(progress.need) + (state.IsPieceClaimed(piece.pieceId) ? ", claimed" : ""));
      }
    }
    co_return;
  }
  const std::string imageId = books.GetImagePieceData(pieceId).imageId;
  const std::int64_t before = PlayerHub::Wallet().GetWalletByCurrency(CurrencyType::currency01);
  const bool ok = co_await book->pageDetail.RequestClaimFinishPiece(imageId, pieceId, premium);
  shared->Print(ok ? "Claimed " + pieceId + ": mint " + std::to_string(before) + " -> " +
                         std::to_string(PlayerHub::Wallet().GetWalletByCurrency(CurrencyType::currency01))
                   : "The claim of " + pieceId + " was refused");
}

// ---- party games

std::string DescribeMatch(const PartyGameMatchData& match) {
  std::string line = match.meta.matchName + " (" + std::to_string(match.population) + "/" +
                     std::to_string(match.meta.maxPlayer) + ", " + match.meta.gameId;
  if (match.meta.hasPassword) line += ", private";
  if (match.isPlaying) line += ", playing";
  return line + ")";
}

Task<std::vector<PartyGameMatchData>> ListPartyGames(std::string gameId) {
  MainGameMatchManager* matches = MainGameMatchManager::Current();
  if (matches == nullptr) co_return std::vector<PartyGameMatchData>();
  QueryMinigameMatchRequest request;
  request.gameId = std::move(gameId);
  std::vector<PartyGameMatchData> listed = co_await matches->PartyGameMatchManager().QueryPartyGameMatch(request);
  co_return listed;
}

Task<void> ShowPartyGames(std::shared_ptr<ScriptActions::Shared> shared, std::string gameId) {
  const std::vector<PartyGameMatchData> listed = co_await ListPartyGames(gameId);
  std::string line;
  for (const PartyGameMatchData& match : listed) line += (line.empty() ? "" : ", ") + DescribeMatch(match);
  shared->Print("Party matches: " + (line.empty() ? std::string("(none)") : line));
}

// Lists the party matches once a second until one named `name` (private when asked) is there.
Task<void> FindPartyGame(std::shared_ptr<ScriptActions::Shared> shared, std::string name, bool privateRoom) {
  const auto started = ScriptActions::Clock::now();
  for (;;) {
    const std::vector<PartyGameMatchData> listed = co_await ListPartyGames(std::string());
    for (const PartyGameMatchData& match : listed) {
      if (match.meta.matchName == name && (!privateRoom || match.meta.hasPassword)) {
        shared->Print("Party match found: " + DescribeMatch(match));
        co_return;
      }
    }
    if (Expired(started)) {
      shared->Print("No party match " + name + " within " + std::to_string(ScriptActions::kLimit.count()) + " seconds");
      co_return;
    }
    co_await lv::engine::Delay(std::chrono::seconds(1), true);
  }
}

// Waits until the game's lobby shows, or the player is back in the main game; true for the lobby.
Task<bool> UntilLobbyOrHome() {
  const auto started = ScriptActions::Clock::now();
  for (;;) {
    co_await lv::engine::Delay(std::chrono::milliseconds(200), true);
    if (MatchPlayerManager::gameMode == GameMode::ExternalGame) {
      PartyGameLobbyRoot* root = PartyGameLobbyRoot::Current();
      if (root != nullptr && root->CurrentState() != PartyGameLobbyRoot::State::Init) co_return true;
      if (MTFGameRoot::IsJoined()) co_return true;
    } else if (ScriptActions::Clock::now() - started > std::chrono::seconds(2)) {
      co_return false;
    }
    if (Expired(started)) co_return false;
  }
}

Task<void> CreatePartyGame(std::shared_ptr<ScriptActions::Shared> shared, ePartyGame game, std::string name,
                           std::int32_t maxPlayer, std::string ghostType) {
  PartyGameCreateForm form(game, name, maxPlayer, 3, ghostType.empty() ? std::string("ghost_030") : std::move(ghostType));
  PartyGameMatchConnector connector;
  const bool entered = co_await connector.CreateGame(form);
  if (!entered) {
    shared->Print("Party match " + name + " was not created");
    co_return;
  }
  const bool lobby = co_await UntilLobbyOrHome();
  shared->Print(lobby ? "Party match created: " + name : "Party match " + name + " has no lobby");
}

Task<void> JoinPartyGame(std::shared_ptr<ScriptActions::Shared> shared, std::string name, std::string password) {
  const std::vector<PartyGameMatchData> listed = co_await ListPartyGames(std::string());
  const PartyGameMatchData* found = nullptr;
  for (const PartyGameMatchData& match : listed) {
    if (match.meta.matchName == name) found = &match;
  }
  if (found == nullptr) {
    shared->Print("No party match " + name);
    co_return;
  }
  PartyGameMatchData target = *found;
  PartyGameMatchConnector connector;
  const bool loaded = co_await connector.Join(std::move(target), std::move(password));
  bool lobby = false;
  if (loaded) lobby = co_await UntilLobbyOrHome();
  shared->Print(lobby ? "Joined party match " + name : "Did not join party match " + name);
}

// ---- board games

// "boardgame join SpyfallTextMode|SpyfallVoiceMode": leaves the town match, finds or makes a match of
// the type, joins it and asks its host; "boardgame host": asks the host again; "boardgame quit":
// leaves the match and goes home.
Task<void> RunBoardGameAction(std::shared_ptr<ScriptActions::Shared> shared, std::vector<std::string> words) {
  MainGameMatchManager* matches = MainGameMatchManager::Current();
  if (matches == nullptr) {
    shared->Print("No main game to leave for a board game");
    co_return;
  }
  BoardGameMatchController& boards = matches->BoardGameMatchController();
  const std::string& what = words[1];
  if (what == "join") {
    const std::optional<BoardGameType> type = lv::TryParseEnum<BoardGameType>(words.size() == 3 ? words[2] : std::string());
    if (!type || *type == BoardGameType::None) {
      shared->Print("A board game is joined by \"boardgame join SpyfallTextMode|SpyfallVoiceMode\"");
      co_return;
    }
    const bool left = co_await matches->LeaveMatch();
    (void)left;
    MatchPlayerManager::gameMode = GameMode::ExternalGame;
    const bool prepared = co_await boards.CheckAndPrepareMatch(*type);
    MatchJoinOutcome outcome;
    if (prepared) {
      std::map<std::string, std::string> metadata;
      outcome = co_await matches->JoinMatchAsync(std::move(metadata));
    }
    if (!outcome.joined) {
      shared->Print("Can't create or join match" + (outcome.refusal.empty() ? std::string() : ": " + outcome.refusal));
      boards.Clear();
      MatchPlayerManager::gameMode = GameMode::MainGame;
      TravelController::GoToMyRoom(PlayerData::UserId, 1, false);
      co_return;
    }
    matches->OnMatchJoinedWithoutCharacter();
    shared->Print("Board-game match joined: " + boards.MatchId());
  } else if (what == "quit") {
    boards.Clear();
    MatchPlayerManager::gameMode = GameMode::MainGame;
    const bool left = co_await matches->LeaveMatch();
    (void)left;
    const bool home = co_await TravelController::TravelToMyRoom(PlayerData::UserId, 1, false, nullptr, false);
    shared->Print(home ? "Left the board game for the own room" : "Left the board game; the way home failed");
    co_return;
  } else if (what != "host") {
    shared->Print("Not a board-game action: " + what);
    co_return;
  }
  // The host query waits at most ten seconds; a second try follows an unanswered first.
  bool answered = co_await boards.UpdateHost();
  if (!answered) answered = co_await boards.UpdateHost();
  if (!answered) {
    shared->Print("No board-game host named");
    co_return;
  }
  shared->Print("Board-game host: " + boards.HostId() + (boards.IsHost() ? " (this player)" : ""));
}

// What the player's character wears in the slot of the category ("" for nothing).
std::string WornIn(const CategoryData& category) {
  const Character* character = MainCharacterControl::GetCharacter();
  const std::shared_ptr<const AvatarData> look = character != nullptr ? character->GetAvatarData() : nullptr;
  return look ? look->GetItemIdByCategoryData(category).value_or("") : std::string();
}

// The wardrobe is the open screen, done with its opening (which runs behind the dimming overlay).
ChangeCostumePanel* OpenWardrobe() {
  SceneNavigator* navigator = SceneNavigator::GetExitInstance();
  if (navigator == nullptr || navigator->IsStackEmpty()) return nullptr;
  NodeData& top = navigator->GetCurrentNode();
  if (top.node != Node::Costume || NavigatorState::IsAlphaOverlayShown()) return nullptr;
  return dynamic_cast<ChangeCostumePanel*>(top.nodeObject);
}

// Opens the wardrobe with the HUD's button, tries the item on as a tap on its cell does, keeps it
// in sight for a moment, saves the look with the confirm button's save and waits until the
// player's character wears it.
Task<void> Wear(std::shared_ptr<ScriptActions::Shared> shared, std::string itemId) {
  const std::optional<CategoryData> category = GameDatabase::Instance().ItemDataContainer().TryGetCategoryFromItemId(itemId);
  if (!category || category->category != ItemCategory::avatar) {
    shared->Print("No costume " + itemId);
    co_return;
  }
  GoToNavigationNodeButton* opener = nullptr;
  for (GoToNavigationNodeButton* button : lv::engine::Object::FindObjectsOfType<GoToNavigationNodeButton>(true)) {
    if (button->node == Node::Costume && button->button) opener = button;
  }
  if (opener == nullptr) {
    shared->Print("No wardrobe button on the HUD");
    co_return;
  }
  opener->button->onClick.Invoke();
  const auto started = ScriptActions::Clock::now();
  while (OpenWardrobe() == nullptr) {
    if (Expired(started)) {
      shared->Print("The wardrobe did not open within " + std::to_string(ScriptActions::kLimit.count()) + " seconds");
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  shared->Print("Wardrobe open");
  // The opening's own work (the avatar's look, the grid) runs over the next frames; the try comes
  // before the screen's picture is taken.
  co_await lv::engine::Delay(std::chrono::milliseconds(300), true);
  ChangeCostumePanel* panel = OpenWardrobe();
  if (panel == nullptr) {
    shared->Print("The wardrobe closed before the try");
    co_return;
  }
  panel->EquipItemByItemId(itemId, *category, false);
  shared->Print("Tried on: " + itemId);
  co_await lv::engine::Delay(std::chrono::milliseconds(1500), true);
  panel = OpenWardrobe();
  if (panel == nullptr) {
    shared->Print("The wardrobe closed before the save");
    co_return;
  }
  lv::engine::Ref<ChangeCostumePanel> ref(panel);
  co_await ChangeCostumePanel::SaveAndExit(ref);
  const bool empty = itemId.size() >= 8 && itemId.compare(3, 5, "00000") == 0;
  while (!(WornIn(*category) == itemId || (empty && WornIn(*category).empty()))) {
    if (Expired(started)) {
      shared->Print("The character did not wear " + itemId + " within " + std::to_string(ScriptActions::kLimit.count()) +
                    " seconds");
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  shared->Print("Wearing: " + itemId);
}

// "Wallet: mint M, moon N" after a purchase.
std::string WalletLine() {
  const Wallet& wallet = PlayerHub::Wallet();
  return "Wallet: mint " + std::to_string(wallet.GetWalletByCurrency(CurrencyType::currency01)) + ", moon " +
         std::to_string(wallet.GetWalletByCurrency(CurrencyType::currency02));
}

// The shop's order through the purchase confirmation, as its node buys it.
Task<void> BuyFromShop(std::shared_ptr<ScriptActions::Shared> shared, std::string shopId, std::string itemId,
                       std::int32_t amount) {
  PurchaseItemData data;
  data.ShopType = ShopDataContainer::GetShopType(shopId);
  data.ShopId = shopId;
  data.ShopItemIdDict[itemId] = amount;
  const PurchaseCallbackParam result = co_await ConfirmShop::Purchase(std::move(data));
  const std::string order = std::to_string(amount) + " " + itemId + " at " + shopId;
  shared->Print(result.IsSuccess ? "Bought " + order : "Purchase of " + order + " refused");
  shared->Print(WalletLine());
}

Task<void> BuyPackage(std::shared_ptr<ScriptActions::Shared> shared, std::string shopId, std::string packId,
                      std::int32_t amount) {
  const auto outcome = co_await StoreManager::PurchaseMoonItem(shopId, packId, amount, false);
  const std::string order = std::to_string(amount) + " " + packId + " at " + shopId;
  shared->Print(outcome.first ? "Bought package " + order : "Purchase of package " + order + " refused");
  shared->Print(WalletLine());
}

// The notice banners opened, the banner's card tapped as a finger would; done once the node its
// link names is the open screen.
Task<void> FollowBanner(std::shared_ptr<ScriptActions::Shared> shared, std::string bannerId) {
  SceneNavigator* navigator = SceneNavigator::GetExitInstance();
  if (navigator == nullptr) {
    shared->Print("No navigator outside the main scene");
    co_return;
  }
  // The banners open on the banner's group (the panel would open on the group it showed last).
  std::string link;
  for (const RawBannerData& banner : *GameDatabase::Instance().NoticeDataContainer().GetActiveBannersByGroupId(std::nullopt)) {
    if (banner.id != bannerId) continue;
    link = banner.link;
    if (NoticeBannerSequence* sequence = NoticeBannerSequence::Current()) {
      sequence->currentGroup = banner.groupId;
      sequence->currentPageId = 0;
    }
  }
  navigator->GoTo(Node::NoticeBanner);
  const auto started = ScriptActions::Clock::now();
  NoticeBannerPanel* panel = nullptr;
  while (!Expired(started)) {
    co_await lv::engine::NextFrame();
    panel = navigator->IsStackEmpty() ? nullptr : dynamic_cast<NoticeBannerPanel*>(navigator->GetCurrentNode().nodeObject);
    if (panel != nullptr && panel->BannersShown() && !NavigatorState::IsAlphaOverlayShown()) break;
    panel = nullptr;
  }
  if (panel == nullptr) {
    shared->Print("The notice banners did not open");
    co_return;
  }
  std::string shown;
  for (const std::string& id : panel->module.shownBannerIds) shown += " " + id;
  shared->Print("Notice banners of " + panel->CurrentGroup() + ":" + shown);
  const lv::engine::Ref<BannerCard> card(panel->module.CardOf(bannerId));
  if (card.Get() == nullptr) {
    shared->Print("No banner " + bannerId + " shows");
    co_return;
  }
  // The card's link is bound once its picture shows.
  while (!Expired(started) && card.Get() != nullptr && !card.Get()->PictureShown()) co_await lv::engine::NextFrame();
  lv::engine::ui::Button* button = card.Get() != nullptr ? card.Get()->linkButton.Get() : nullptr;
  if (button == nullptr || !card.Get()->PictureShown()) {
    shared->Print("Banner " + bannerId + " shows no picture");
    co_return;
  }
  shared->Print("Banner " + bannerId + " shows its picture");
  button->onClick.Invoke();
  const std::optional<Node> linked = ParseNode(link.substr(0, link.find('/')));
  if (!linked) {
    shared->Print("Banner " + bannerId + " tapped: " + (link.empty() ? std::string("no link") : link));
    co_return;
  }
  while (!Expired(started)) {
    if (!navigator->IsStackEmpty() && navigator->GetCurrentNode().node == *linked && !NavigatorState::IsAlphaOverlayShown()) {
      shared->Print("Banner " + bannerId + " opened " + std::string(NodeName(*linked)));
      co_return;
    }
    co_await lv::engine::NextFrame();
  }
  shared->Print("Banner " + bannerId + " did not open " + std::string(NodeName(*linked)));
}

}  // namespace

ScriptActions::ScriptActions(Output output) : shared_(std::make_shared<Shared>()) {
  shared_->output = std::move(output);
}

ScriptActions::~ScriptActions() = default;

bool ScriptActions::IsActionWord(std::string_view word) {
  static constexpr std::string_view kWords[] = {"travel", "walk", "chat", "friend", "accept", "friends",
                                                "wait", "wait-next", "stay", "leaderboard", "stickerbook",
                                                "party", "wear", "buy", "package", "talk", "answer",
                                                "banner", "arcade", "relationship", "mail", "tracker", "gift", "npc",
                                                "work", "career", "shop", "tarot", "voice",
                                                "marry", "bag", "craft", "boardgame", "rps",
                                                "spyfall", "minigame", "farm", "kkr", "mtf", "exchange", "fusion", "clubcraft", "clubpanel", "clubshop", "clubcreate", "clubgacha", "achievement", "daily", "tutorial", "guide", "rename", "clubrename", "costume", "room", "login", "store", "iap", "gachapon", "eventpage", "eventmenu", "eventgame", "quest", "cutscene", "manual", "picture", "selfie"};
  for (std::string_view known : kWords) {
    if (known == word) return true;
  }
  return false;
}

void ScriptActions::Saw(const std::string& line) { shared_->seen.push_back(line); }

void ScriptActions::Print(const std::string& line) { shared_->Print(line); }

void ScriptActions::Start(const std::string& line) {
  const std::vector<std::string> words = Words(line);
  if (words.empty()) return;
  Print("> " + line);
  kind_ = Kind::None;
  started_ = now_();
  shared_->taskWait = std::chrono::seconds(0);
  const std::string& verb = words.front();
  try {
    if (verb == "travel" && (words.size() == 2 || words.size() == 3)) {
      location_ = words[1];
      channel_ = 0;
      if (words.size() == 3) {
        const std::optional<std::int32_t> channel = lv::TryParseInt32(words[2]);
        if (!channel || *channel < 1) {
          Print("A channel is a number from 1: " + words[2]);
          return;
        }
        channel_ = *channel;
      }
      zone_.clear();
      chosenChannel_ = 0;
      if (GameDatabase::Instance().TravelDataContainer().GetMapDataDictByLocationId(location_).empty()) {
        Print("No open map in " + location_);
        return;
      }
      TravelController::GoToSegmentByLocationId(location_, nullptr);
      kind_ = Kind::Travel;
    } else if (verb == "walk" && words.size() == 3) {
      if (StartWalk(words)) kind_ = Kind::Walk;
    } else if (verb == "chat" && words.size() >= 2) {
      std::optional<ChatRoomCategory> category = CategoryNamed(words[1]);
      const std::string text = RestAfter(line, category ? 2 : 1);
      if (text.empty()) {
        Print("Nothing to say");
        return;
      }
      task_.emplace(TypeChat(shared_, category.value_or(ChatRoomCategory::zone), text));
      kind_ = Kind::Task;
    } else if (verb == "friend" && words.size() == 2) {
      task_.emplace(SendFriendRequest(shared_, words[1]));
      kind_ = Kind::Task;
    } else if (verb == "accept" && words.size() == 2) {
      task_.emplace(AcceptFriendRequest(shared_, words[1]));
      kind_ = Kind::Task;
    } else if (verb == "friends" && words.size() <= 2) {
      task_.emplace(ShowFriends(shared_, words.size() == 2 ? words[1] : std::string()));
      kind_ = Kind::Task;
    } else if (verb == "talk" && words.size() == 2) {
      std::shared_ptr<Shared> shared = shared_;
      task_.emplace(TalkToNpc([shared](const std::string& text) { shared->Print(text); }, words[1], kLimit));
      kind_ = Kind::Task;
    } else if (verb == "answer" && words.size() == 2) {
      std::shared_ptr<Shared> shared = shared_;
      task_.emplace(AnswerDialog([shared](const std::string& text) { shared->Print(text); }, words[1], kLimit));
      kind_ = Kind::Task;
    } else if (verb == "cutscene" && words.size() <= 2) {
      std::shared_ptr<Shared> shared = shared_;
      const std::string what = words.size() == 2 ? words[1] : std::string();
      task_.emplace(WatchCutscene([shared](const std::string& text) { shared->Print(text); }, what, kLimit));
      kind_ = Kind::Task;
    } else if (verb == "manual" && words.size() <= 2) {
      // The manual through the HUD's side button (app/script_manual_actions.hpp).
      std::shared_ptr<Shared> shared = shared_;
      const std::string topic = words.size() == 2 ? words[1] : std::string();
      task_.emplace(RunManualAction([shared](const std::string& text) { shared->Print(text); }, topic, kLimit));
      kind_ = Kind::Task;
    } else if (verb == "relationship" && words.size() <= 2) {
      std::shared_ptr<Shared> shared = shared_;
      const std::string npcId = words.size() == 2 ? words[1] : std::string();
      task_.emplace(ShowRelationship([shared](const std::string& text) { shared->Print(text); }, npcId, kLimit));
      kind_ = Kind::Task;
    } else if (verb == "gift" && words.size() <= 3) {
      // The gift screen a conversation's gift row opened (app/script_dialog_actions.hpp).
      std::shared_ptr<Shared> shared = shared_;
      const std::string itemId = words.size() >= 2 ? words[1] : std::string();
      const std::int32_t amount = words.size() == 3 ? lv::TryParseInt32(words[2]).value_or(1) : 1;
      task_.emplace(UseGiftScreen([shared](const std::string& text) { shared->Print(text); }, itemId, amount, kLimit));
      kind_ = Kind::Task;
    } else if (verb == "npc" && words.size() <= 2) {
      std::shared_ptr<Shared> shared = shared_;
      task_.emplace(ShowNpcQuestIcons([shared](const std::string& text) { shared->Print(text); },
                                      words.size() == 2 ? words[1] : std::string()));
      kind_ = Kind::Task;
    } else if (verb == "tracker" && words.size() <= 3) {
      std::shared_ptr<Shared> shared = shared_;
      const std::string what = words.size() >= 2 ? words[1] : std::string();
      const std::optional<std::int32_t> row = words.size() == 3 ? lv::TryParseInt32(words[2]) : std::optional<std::int32_t>(0);
      task_.emplace(UseQuestTracker([shared](const std::string& text) { shared->Print(text); }, what, row.value_or(0), kLimit));
      kind_ = Kind::Task;
    } else if (verb == "quest" && (words.size() == 1 || (words.size() == 3 && words[1] == "row"))) {
      std::shared_ptr<Shared> shared = shared_;
      const std::string what = words.size() == 3 ? words[1] : std::string();
      const std::optional<std::int32_t> row = words.size() == 3 ? lv::TryParseInt32(words[2]) : std::optional<std::int32_t>(0);
      task_.emplace(UseQuestScreen([shared](const std::string& text) { shared->Print(text); }, what, row.value_or(0), kLimit));
      kind_ = Kind::Task;
    } else if (verb == "mail" && words.size() <= 4) {
      std::shared_ptr<Shared> shared = shared_;
      task_.emplace(UseMailbox([shared](const std::string& text) { shared->Print(text); }, words, kLimit));
      kind_ = Kind::Task;
    } else if (verb == "clubpanel") {
      std::shared_ptr<Shared> shared = shared_;
      task_.emplace(UseClubPanel([shared](const std::string& text) { shared->Print(text); }, words, kLimit));
      kind_ = Kind::Task;
    } else if ((verb == "wait" || verb == "wait-next") && words.size() >= 2) {
      waitText_ = RestAfter(line, 1);
      waitFrom_ = verb == "wait" ? 0 : shared_->seen.size();
      kind_ = Kind::Wait;
    } else if (verb == "leaderboard" && (words.size() == 1 || (words.size() == 2 && words[1] == "next"))) {
      task_.emplace(ShowLeaderboards(shared_, words.size() == 2));
      kind_ = Kind::Task;
    } else if (verb == "stickerbook" && words.size() <= 4) {
      task_.emplace(UseStickerBook(shared_, words.size() >= 2 ? words[1] : std::string(),
                                   words.size() >= 3 ? words[2] : std::string(), words.size() == 4 && words[3] == "premium"));
      kind_ = Kind::Task;
    } else if (verb == "arcade" && (words.size() == 2 || (words.size() == 3 && words[1] == "launcher"))) {
      task_.emplace(PlayArcadeGame([shared = shared_](const std::string& text) { shared->Print(text); }, words.back(), kLimit,
                                   words.size() == 3));
      kind_ = Kind::Task;
    } else if (verb == "party" && words.size() >= 2) {
      StartParty(words);
    } else if (verb == "mtf" && words.size() >= 2) {
      task_.emplace(UseMtf([shared = shared_](const std::string& text) { shared->Print(text); }, words, kLimit));
      kind_ = Kind::Task;
    } else if (verb == "wear" && words.size() == 2) {
      task_.emplace(Wear(shared_, words[1]));
      kind_ = Kind::Task;
    } else if ((verb == "buy" || verb == "package") && (words.size() == 3 || words.size() == 4)) {
      std::int32_t amount = 1;
      if (words.size() == 4) {
        const std::optional<std::int32_t> parsed = lv::TryParseInt32(words[3]);
        if (!parsed || *parsed < 1) {
          Print("An amount is a number from 1: " + words[3]);
          return;
        }
        amount = *parsed;
      }
      task_.emplace(verb == "buy" ? BuyFromShop(shared_, words[1], words[2], amount)
                                  : BuyPackage(shared_, words[1], words[2], amount));
      kind_ = Kind::Task;
    } else if (verb == "banner" && words.size() == 2) {
      task_.emplace(FollowBanner(shared_, words[1]));
      kind_ = Kind::Task;
    } else if (verb == "craft") {
      // The craft panel, as the HUD's Craft button opens it (app/script_craft_actions.hpp).
      std::shared_ptr<Shared> shared = shared_;
      task_.emplace(RunCraftAction([shared](const std::string& text) { shared->Print(text); }, words, kLimit));
      kind_ = Kind::Task;
    } else if (verb == "exchange") {
      // The open exchange panel, or an exchange shop as an NPC's menu opens it (app/script_exchange_actions.hpp).
      std::shared_ptr<Shared> shared = shared_;
      task_.emplace(RunExchangeAction([shared](const std::string& text) { shared->Print(text); }, words, kLimit));
      kind_ = Kind::Task;
    } else if (verb == "fusion") {
      // The open fusion panel (app/script_fusion_actions.hpp).
      std::shared_ptr<Shared> shared = shared_;
      task_.emplace(RunFusionAction([shared](const std::string& text) { shared->Print(text); }, words, kLimit));
      kind_ = Kind::Task;
    } else if (verb == "clubcraft") {
      // The club room's advanced craft machine and its panels (app/script_club_craft_actions.hpp).
      std::shared_ptr<Shared> shared = shared_;
      task_.emplace(RunClubCraftAction([shared](const std::string& text) { shared->Print(text); }, words, kLimit));
      kind_ = Kind::Task;
    } else if (verb == "bag") {
      // The bag, as the HUD's bag button opens it (app/script_bag_actions.hpp).
      std::shared_ptr<Shared> shared = shared_;
      task_.emplace(RunBagAction([shared](const std::string& text) { shared->Print(text); }, words, kLimit));
      kind_ = Kind::Task;
    } else if (verb == "work" || (verb == "career" && words.size() == 2)) {
      std::shared_ptr<Shared> shared = shared_;
      ScriptPrint print = [shared](const std::string& text) { shared->Print(text); };
      if (verb == "work") {
        // "work wait" waits as long as the jobs take and says so.
        ScriptWaitLonger waitLonger = [shared](std::chrono::seconds wait) { shared->taskWait = std::max(shared->taskWait, wait); };
        task_.emplace(RunWorkAction(print, words, kLimit, std::move(waitLonger)));
      } else {
        task_.emplace(RunCareerAction(print, words[1], kLimit));
      }
      kind_ = Kind::Task;
    } else if (verb == "shop" && (words.size() == 3 || words.size() == 4)) {
      // The item shop's purchase, as a player taps it.
      const std::optional<std::int32_t> parsed = words.size() == 4 ? lv::TryParseInt32(words[3]) : std::optional<std::int32_t>(1);
      std::shared_ptr<Shared> shared = shared_;
      // A word that is no number is the colour an appearance is tried on in.
      const std::string colour = words.size() == 4 && !parsed ? words[3] : std::string();
      task_.emplace(BuyInItemShop([shared](const std::string& text) { shared->Print(text); }, words[1], words[2],
                                  parsed && *parsed > 0 ? *parsed : 1, kLimit, colour));
      kind_ = Kind::Task;
    } else if (verb == "tarot" && words.size() <= 2) {
      // The daily tarot's draw, as a player taps a card.
      const std::optional<std::int32_t> card = words.size() == 2 ? lv::TryParseInt32(words[1]) : std::optional<std::int32_t>(1);
      std::shared_ptr<Shared> shared = shared_;
      task_.emplace(DrawDailyTarot([shared](const std::string& text) { shared->Print(text); }, card.value_or(1), kLimit));
      kind_ = Kind::Task;
    } else if (verb == "voice" && words.size() >= 2) {
      std::shared_ptr<Shared> shared = shared_;
      task_.emplace(RunVoiceAction([shared](const std::string& text) { shared->Print(text); }, words, kLimit));
      kind_ = Kind::Task;
    } else if (verb == "marry" && words.size() >= 2) {
      std::shared_ptr<Shared> shared = shared_;
      task_.emplace(RunMarryAction([shared](const std::string& text) { shared->Print(text); }, words, kLimit));
      kind_ = Kind::Task;
    } else if (verb == "rps" && words.size() >= 2) {
      std::shared_ptr<Shared> shared = shared_;
      task_.emplace(RunDuelAction([shared](const std::string& text) { shared->Print(text); }, words, kLimit));
      kind_ = Kind::Task;
    } else if (verb == "boardgame" && words.size() >= 2) {
      task_.emplace(RunBoardGameAction(shared_, words));
      kind_ = Kind::Task;
    } else if (verb == "spyfall" && words.size() >= 2) {
      // Spyfall in its board-game scene (games/board/spyfall/spyfall_script_actions.hpp); a round's phases are long.
      std::shared_ptr<Shared> shared = shared_;
      task_.emplace(RunSpyfallAction([shared](const std::string& text) { shared->Print(text); }, words,
                                     RestAfter(line, 2), std::chrono::seconds(300)));
      kind_ = Kind::Task;
    } else if (verb == "minigame" && words.size() >= 2) {
      // The gathering minigames at the room's spots (minigame/gathering/gathering_script_actions.hpp).
      std::shared_ptr<Shared> shared = shared_;
      task_.emplace(RunMinigameAction([shared](const std::string& text) { shared->Print(text); }, words, kLimit));
      kind_ = Kind::Task;
    } else if (verb == "farm") {
      // The farming spots of the room (app/script_farm_actions.hpp).
      std::shared_ptr<Shared> shared = shared_;
      task_.emplace(RunFarmAction([shared](const std::string& text) { shared->Print(text); }, words, kLimit));
      kind_ = Kind::Task;
    } else if (verb == "selfie") {
      // A photo claiming the selfie points in view (app/script_selfie_actions.hpp).
      std::shared_ptr<Shared> shared = shared_;
      task_.emplace(RunSelfieAction([shared](const std::string& text) { shared->Print(text); }, words, kLimit));
      kind_ = Kind::Task;
    } else if (verb == "kkr" && words.size() >= 2) {
      // VuduvAdido in its scene (games/vuduvadido/kkr_script_actions.hpp).
      std::shared_ptr<Shared> shared = shared_;
      task_.emplace(PlayVuduvAdido([shared](const std::string& text) { shared->Print(text); }, words, kLimit));
      kind_ = Kind::Task;
    } else if (verb == "clubgacha") {
      // The club's gacha (app/script_club_shop_actions.hpp).
      std::shared_ptr<Shared> shared = shared_;
      task_.emplace(RunClubGachaAction([shared](const std::string& text) { shared->Print(text); }, words, kLimit));
      kind_ = Kind::Task;
    } else if (verb == "clubshop" || (verb == "clubcreate" && words.size() == 2)) {
      // The club's shop, warehouse and creation panel (app/script_club_shop_actions.hpp).
      std::shared_ptr<Shared> shared = shared_;
      auto print = [shared](const std::string& text) { shared->Print(text); };
      if (verb == "clubshop") {
        task_.emplace(RunClubShopAction(print, words, kLimit));
      } else {
        task_.emplace(RunClubCreateAction(print, words[1], kLimit));
      }
      kind_ = Kind::Task;
    } else if (verb == "daily") {
      // The daily-mission boards (app/script_daily_mission_actions.hpp).
      std::shared_ptr<Shared> shared = shared_;
      task_.emplace(RunDailyMissionAction([shared](const std::string& text) { shared->Print(text); }, words, kLimit));
      kind_ = Kind::Task;
    } else if (verb == "tutorial" || verb == "guide") {
      // The tutorial panel and the UI guide (app/script_tutorial_actions.hpp).
      std::shared_ptr<Shared> shared = shared_;
      ScriptPrint print = [shared](const std::string& text) { shared->Print(text); };
      if (verb == "tutorial") {
        task_.emplace(RunTutorialAction(print, words, kLimit));
      } else {
        task_.emplace(RunGuideAction(print, words, kLimit));
      }
      kind_ = Kind::Task;
    } else if ((verb == "rename" || verb == "clubrename") && words.size() >= 2) {
      // The rename screens of the player and the club (app/script_rename_actions.hpp).
      std::shared_ptr<Shared> shared = shared_;
      task_.emplace(RunRenameAction([shared](const std::string& text) { shared->Print(text); }, verb == "clubrename",
                                    RestAfter(line, 1), kLimit));
      kind_ = Kind::Task;
    } else if (verb == "eventgame") {
      // The event menu's games: bingo, dice, scratch card and pairs (app/script_event_game_actions.hpp).
      std::shared_ptr<Shared> shared = shared_;
      task_.emplace(RunEventGameAction([shared](const std::string& text) { shared->Print(text); }, words, kLimit));
      kind_ = Kind::Task;
    } else if (verb == "login") {
      // The login-reward screen's boards and claims (app/script_login_actions.hpp).
      std::shared_ptr<Shared> shared = shared_;
      task_.emplace(RunLoginAction([shared](const std::string& text) { shared->Print(text); }, words, kLimit));
      kind_ = Kind::Task;
      kind_ = Kind::Task;
    } else if (verb == "eventmenu") {
      // The event menu, its pages and claims (app/script_event_menu_actions.hpp).
      std::shared_ptr<Shared> shared = shared_;
      task_.emplace(RunEventMenuAction([shared](const std::string& text) { shared->Print(text); }, words, kLimit));
      kind_ = Kind::Task;
    } else if (verb == "store" || verb == "iap" || verb == "gachapon") {
      // The premium store, its gachapon and the in-app store's test driver (app/script_store_actions.hpp).
      std::shared_ptr<Shared> shared = shared_;
      ScriptPrint print = [shared](const std::string& text) { shared->Print(text); };
      if (verb == "store") {
        task_.emplace(RunStoreAction(print, words, kLimit));
      } else if (verb == "iap") {
        task_.emplace(RunIapAction(print, words, kLimit));
      } else {
        task_.emplace(RunGachaponAction(print, words, kLimit));
      }
      kind_ = Kind::Task;
    } else if (verb == "stay" && words.size() == 1) {
      kind_ = Kind::Stay;
    } else if (verb == "picture" && words.size() <= 2) {
      if (!pictureTaker_) {
        Print("No picture: the client takes none (--screenshots)");
        return;
      }
      pictureTaker_(words.size() == 2 ? words[1] : std::string("picture"));
      // The screen is left as it stands while the picture settles.
      task_.emplace(HoldForPicture());
      kind_ = Kind::Task;
    } else if (verb == "eventpage" && words.size() >= 2 && words.size() <= 4) {
      // One event page made alone (app/script_achievement_actions.hpp).
      std::shared_ptr<Shared> shared = shared_;
      task_.emplace(UseEventPage([shared](const std::string& text) { shared->Print(text); }, words, kLimit));
      kind_ = Kind::Task;
    } else if (verb == "achievement" && words.size() <= 5) {
      std::shared_ptr<Shared> shared = shared_;
      task_.emplace(UseAchievements([shared](const std::string& text) { shared->Print(text); }, words, kLimit));
      kind_ = Kind::Task;
    } else if (verb == "costume" && words.size() >= 3 && words[1] == "buy") {
      // The wardrobe's costume shop buying the costumes tried on (app/script_shop_actions.hpp).
      std::shared_ptr<Shared> shared = shared_;
      task_.emplace(BuyInCostumeTab([shared](const std::string& text) { shared->Print(text); },
                                    std::vector<std::string>(words.begin() + 2, words.end()), kLimit));
      kind_ = Kind::Task;
    } else if (verb == "room" && words.size() >= 3 && words[1] == "buy") {
      // The room editor's shop buying the pieces placed (app/script_shop_actions.hpp).
      std::shared_ptr<Shared> shared = shared_;
      task_.emplace(BuyInRoomEditor([shared](const std::string& text) { shared->Print(text); },
                                    std::vector<std::string>(words.begin() + 2, words.end()), kLimit));
      kind_ = Kind::Task;
    } else if (verb == "room" && words.size() >= 3 && words[1] == "place") {
      std::shared_ptr<Shared> shared = shared_;
      task_.emplace(PlaceInRoomEditor([shared](const std::string& text) { shared->Print(text); },
                                      std::vector<std::string>(words.begin() + 2, words.end()), kLimit));
      kind_ = Kind::Task;
    } else {
      Print("Not an action: " + line);
    }
  } catch (const std::exception& e) {
    Print("The action failed: " + std::string(e.what()));
    kind_ = Kind::None;
  }
}

void ScriptActions::StartParty(const std::vector<std::string>& words) {
  const std::string& what = words[1];
  PartyGameLobbyRoot* root = MatchPlayerManager::gameMode == GameMode::ExternalGame ? PartyGameLobbyRoot::Current() : nullptr;
  if (what == "board") {
    std::shared_ptr<Shared> shared = shared_;
    task_.emplace(UsePartyBoard([shared](const std::string& text) { shared->Print(text); }, words, kLimit));
    kind_ = Kind::Task;
    return;
  }
  if (what == "create" && (words.size() == 5 || words.size() == 6)) {
    const std::optional<ePartyGame> game = EnumPartyGameExtention::Parse(words[2]);
    const std::optional<std::int32_t> players = lv::TryParseInt32(words[4]);
    // The boss of a VuduvAdido room, one of the create form's choices.
    const std::string ghost = words.size() == 6 ? words[5] : std::string();
    const bool ghostKnown =
        ghost.empty() || (game && *game == ePartyGame::vuduvadidorun && KKRGameConfig::GetCurrentGhostIndex(ghost) > 0);
    if (!game || *game == ePartyGame::All || !players || !ghostKnown) {
      Print("A party match is made by \"party create vuduvadidorun|hideandseek NAME PLAYERS [GHOST]\"");
      return;
    }
    task_.emplace(CreatePartyGame(shared_, *game, words[3], *players, ghost));
    kind_ = Kind::Task;
  } else if (what == "list" && words.size() <= 3) {
    task_.emplace(ShowPartyGames(shared_, words.size() == 3 ? words[2] : std::string()));
    kind_ = Kind::Task;
  } else if (what == "find" && (words.size() == 3 || (words.size() == 4 && words[3] == "private"))) {
    task_.emplace(FindPartyGame(shared_, words[2], words.size() == 4));
    kind_ = Kind::Task;
  } else if (what == "join" && (words.size() == 3 || words.size() == 4)) {
    task_.emplace(JoinPartyGame(shared_, words[2], words.size() == 4 ? words[3] : std::string()));
    kind_ = Kind::Task;
  } else if (root == nullptr) {
    Print("Not in a party game");
  } else if (what == "ready" && words.size() == 2) {
    if (root->lobby) root->lobby->OnReadyTrigger();
  } else if (what == "start" && words.size() == 2) {
    root->RequestStart();
  } else if (what == "password" && words.size() <= 3) {
    root->EditPassword(words.size() == 3 ? words[2] : std::string());
  } else if (what == "leave" && words.size() == 2) {
    root->Leave();
  } else {
    Print("Not a party action: " + what);
  }
}

bool ScriptActions::TimedOut() {
  if (now_() - started_ <= kLimit) return false;
  kind_ = Kind::None;
  return true;
}

bool ScriptActions::Busy() {
  switch (kind_) {
    case Kind::None:
      return false;
    case Kind::Stay:
      return true;
    case Kind::Travel:
      if (PollTravel()) return true;
      break;
    case Kind::Walk:
      if (PollWalk()) return true;
      break;
    case Kind::Wait: {
      for (std::size_t i = waitFrom_; i < shared_->seen.size(); ++i) {
        const std::string& line = shared_->seen[i];
        if (line.find(waitText_) == std::string::npos || line.rfind("> wait", 0) == 0) continue;
        Print("Seen: " + waitText_);
        kind_ = Kind::None;
        return false;
      }
      if (!TimedOut()) return true;
      Print("Not seen within " + std::to_string(kLimit.count()) + " seconds: " + waitText_);
      break;
    }
    case Kind::Task:
      if (task_ && !task_->IsCompleted()) {
        // The tasks bound their own waits by the limit, or by the longer wait they said; this is the
        // backstop of a request that hangs.
        const std::chrono::seconds backstop = std::max<std::chrono::seconds>(2 * kLimit, shared_->taskWait + kLimit);
        if (now_() - started_ < backstop) return true;
        Print("The action did not end within " + std::to_string(backstop.count()) + " seconds");
        task_->Forget();
      } else if (task_ && task_->IsFaulted()) {
        try {
          task_->GetResult();
        } catch (const std::exception& e) {
          Print("The action failed: " + std::string(e.what()));
        }
      }
      task_.reset();
      break;
  }
  kind_ = Kind::None;
  return false;
}

bool ScriptActions::PollTravel() {
  if (zone_.empty()) {
    // The popup lists the channels of its map; the wanted one's button is pressed as a player would.
    UiChannelSelectPopup* popup = UiChannelSelectPopup::Canvas();
    if (popup != nullptr && popup->IsOpen()) {
      for (UiMatchButton* button : popup->MatchButtons()) {
        if (button == nullptr || !button->channelInfo) continue;
        if (channel_ != 0 && button->channelInfo->ChannelNumber != channel_) continue;
        zone_ = button->channelInfo->Area;
        chosenChannel_ = button->channelInfo->ChannelNumber;
        Print("> channel " + std::to_string(chosenChannel_) + " (" + zone_ + ")");
        button->OnSelectChannel();
        return true;
      }
    }
    if (TimedOut()) Print("No channel of " + location_ + " to choose within " + std::to_string(kLimit.count()) + " seconds");
    return kind_ != Kind::None;
  }
  const bool arrived = TravelController::CurrentZoneId() == zone_ &&
                       MainGameMessageState::CurrentMessage() == MainGameMessage::Playing &&
                       !NavigatorState::IsLoadingShown() && !NavigatorState::AlertPopup().IsShowing();
  if (arrived) {
    Print("Arrived: " + zone_ + ", channel " + std::to_string(chosenChannel_));
    return false;
  }
  if (TimedOut()) Print("Did not arrive in " + zone_ + " within " + std::to_string(kLimit.count()) + " seconds");
  return kind_ != Kind::None;
}

bool ScriptActions::StartWalk(const std::vector<std::string>& words) {
  float x = 0;
  float z = 0;
  try {
    std::size_t used = 0;
    x = std::stof(words[1], &used);
    if (used != words[1].size()) throw std::invalid_argument(words[1]);
    z = std::stof(words[2], &used);
    if (used != words[2].size()) throw std::invalid_argument(words[2]);
  } catch (const std::exception&) {
    Print("A walk goes to two numbers, X and Z");
    return false;
  }
  Character* character = MainCharacterControl::GetCharacter();
  CharacterControl* control = character != nullptr ? character->Control() : nullptr;
  if (control == nullptr) {
    Print("No character to walk");
    return false;
  }
  const lv::engine::Vector3 from = control->Position();
  auto stopped = std::make_shared<std::optional<bool>>();
  bool accepted = false;
  std::function<void(lv::engine::Vector3)> validate = [&accepted](lv::engine::Vector3) { accepted = true; };
  std::function<void(bool)> onStop = [stopped](bool complete) { *stopped = complete; };
  control->MoveToPosition(lv::engine::Vector3(x, from.y, z), std::move(validate), std::move(onStop), std::nullopt, false);
  if (!accepted) {
    Print("No way to " + Number(x) + ", " + Number(z));
    return false;
  }
  walkStopped_ = std::move(stopped);
  return true;
}

bool ScriptActions::PollWalk() {
  Character* character = MainCharacterControl::GetCharacter();
  CharacterControl* control = character != nullptr ? character->Control() : nullptr;
  if (control == nullptr) {
    Print("The character went during its walk");
    return false;
  }
  if (walkStopped_ && walkStopped_->has_value()) {
    const lv::engine::Vector3 at = control->Position();
    Print("Walked to " + Number(at.x) + ", " + Number(at.z));
    return false;
  }
  if (TimedOut()) Print("The walk did not end within " + std::to_string(kLimit.count()) + " seconds");
  return kind_ != Kind::None;
}

}  // namespace Lumaville
