/*
 * Builds the match list's entries and the detail area beside them, and fills both from match
 * records. MatchBox::Initialize picks a reader by game id, wires the click and starts SetDisplay,
 * which passes copies of the box's state to BoxFillBox; that coroutine awaits the host's data,
 * feeds the reader and writes the texts. A click runs SelectMatch, which reports to the board
 * panel, while ShowSelect keeps the selected flag and the frame in step. MatchInfoGUI is
 * independent of the boxes: it shows the one view whose game type matches and takes the picture
 * path from it.
 */
#include "games/party/party_game_match_box.hpp"

#include <utility>

#include "content/sprite_loader.hpp"
#include "core/extensions.hpp"
#include "data/kkr_game_config.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "games/party/party_game_board.hpp"
#include "games/party/party_game_localize_key.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/network_service.hpp"
#include "social/chat/profanity_checker.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {

using lv::engine::Debug;
using lv::engine::GameObject;
using lv::engine::Task;
namespace ui = lv::engine::ui;

namespace {

// The member pointer names the points field, so both readers share this lookup. A user without an
// Activity record counts as 0 points.
std::int64_t BoxTotalPoint(const Metadata& user, std::int64_t PlayerActivityMetadata::*member) {
  return user.Activity ? (*user.Activity).*member : 0;
}

// The tail is turned into a std::string first, because a string and a string_view cannot be joined
// with +.
std::string BoxLabel(std::string_view key, std::string_view tail) {
  return LocalizationSystem::GetPartyGameLocalized(key) + std::string(tail);
}

TextWidthLabel* BoxMakeLabelled(const std::string& name, lv::engine::Transform* parent) {
  GameObject* object = setting_page::MakePage(name, parent);
  object->SetActive(true);
  auto* labelled = object->AddComponent<TextWidthLabel>();
  labelled->labelElement.tmpText = setting_page::MakeText("Label", object->transform());
  labelled->textElement.tmpText = setting_page::MakeText("Value", object->transform());
  return labelled;
}

// Fills the box's texts once the host's record and name are read, unless the box is gone or shows
// another match by then.
Task<void> BoxFillBox(lv::engine::Ref<MatchBox> box, std::shared_ptr<IMatchBoxInfoReader> reader, PartyGameMatchData match) {
  // Box, reader and match arrive by value and live in the coroutine's frame, so they outlast both
  // awaits even when the caller's own copies are replaced.
  const std::string hostId = match.meta.hostUserId;
  Metadata host = co_await NetworkService::GetPlayerInfoAsyncByUserId(hostId);
  const std::string hostName = co_await NetworkService::GetUserDisplayNameFromUserId(hostId);
  // The raw pointer is taken after the last await: one taken earlier could dangle by now. Nothing
  // below suspends, so this single check covers the rest of the function.
  MatchBox* self = box.Get();
  if (self == nullptr || self->data().matchId != match.matchId) co_return;
  // The reader must be filled before its getters are called below. The host record is moved in,
  // but the match is copied because the following lines still read it.
  reader->Initialize(std::move(host), match);
  const PartyGameMatchMeta& meta = match.meta;
  self->matchNameText.SetText(ProfanityChecker::Censoring(meta.matchName));
  // The first six characters stand for the id: "ab12cd34" becomes "<color=#D9924B> ab12cd
  // </color>". An id shorter than six is shown whole, and an empty one does not throw, as position
  // 0 is still valid.
  self->matchIdText.SetText(MatchBox::LocalizePartyGame(PartyGameLocalizeKey::No) + " : " +
                            MatchBox::SetColorString(match.matchId.substr(0, 6), MatchBox::YellowColor));
  self->memberText.SetText(std::to_string(match.population) + "/" + std::to_string(meta.maxPlayer));
  self->scoreText.SetText(MatchBox::LocalizePartyGame(PartyGameLocalizeKey::Score) + " : " +
                          MatchBox::SetColorString(LongExtension::ToCurrencyFormat(reader->PlayerScore()), MatchBox::YellowColor));
  self->hostNameText.SetText(ProfanityChecker::Censoring(hostName));
  // The id is parsed again from this match, and an id that does not parse gets the "not available
  // yet" text instead of a title.
  const std::optional<ePartyGame> game = EnumPartyGameExtention::Parse(meta.gameId);
  const std::string gameTitle = game ? MatchBox::LocalizePartyGame(PartyGameLocalizeKey::GetGameTitle(*game))
                                     : MatchBox::LocalizePartyGame(PartyGameLocalizeKey::SystemNotAvaliableYet);
  if (TextWidthLabel* difficulty = self->dificaltyText.Get()) {
    difficulty->labelElement.SetText(BoxLabel(PartyGameLocalizeKey::DifficultyLabel, " : "));
    difficulty->textElement.SetText(reader->Difficulty());
  }
  if (TextWidthLabel* boss = self->bossText.Get()) {
    boss->labelElement.SetText(BoxLabel(PartyGameLocalizeKey::Boss, " : "));
    boss->textElement.SetText(reader->Boss());
  }
  if (TextWidthLabel* quest = self->qusetText.Get()) {
    quest->labelElement.SetText(BoxLabel(PartyGameLocalizeKey::GameTypeLabel, " : "));
    quest->textElement.SetText(gameTitle);
  }
  if (ui::Image* icon = self->privacyIcon.Get()) icon->gameObject()->SetActive(match.isPlaying);
  // A match that is not playing gets an empty text, which also wipes the status a reused box
  // showed before.
  self->statusText.SetText(match.isPlaying ? MatchBox::LocalizePartyGame("status_playing") : std::string());
  if (ui::Text* status = self->statusText.tmpText.Get()) status->SetColor(match.isPlaying ? self->redColor : self->greenColor);
}

}  // namespace

// ---- readers

void KKRMatchBoxInfoReader::Initialize(Metadata userData, PartyGameMatchData matchData) {
  // The reader keeps its own copies, so its answers do not change when the box is given another
  // match.
  m_userData = std::move(userData);
  m_matchData = std::move(matchData);
}

std::int64_t KKRMatchBoxInfoReader::PlayerScore() const { return BoxTotalPoint(m_userData, &PlayerActivityMetadata::KKRTotalPoint); }

std::string KKRMatchBoxInfoReader::Difficulty() const {
  const std::int32_t difficulty = m_matchData.meta.difficulty;
  // Difficulty counts from 1 and the key table from 0: 1 reads index 0 and 6 reads index 5. The
  // range check must stay ahead of the cast, since 0 would otherwise become a huge unsigned index.
  if (difficulty < 1 || difficulty > 6) return std::string();
  return LocalizationSystem::GetPartyGameLocalized(PartyGameLocalizeKey::difficultyKey[static_cast<std::size_t>(difficulty - 1)]);
}

// The ghost type serves directly as the key, and it is looked up in the KKR table, not in the
// party-game table used for the difficulty.
std::string KKRMatchBoxInfoReader::Boss() const { return LocalizationSystem::GetKKRLocalized(m_matchData.meta.ghostType); }

void MTFMatchBoxInfoReader::Initialize(Metadata userData, PartyGameMatchData matchData) {
  m_userData = std::move(userData);
  m_matchData = std::move(matchData);
}

std::int64_t MTFMatchBoxInfoReader::PlayerScore() const { return BoxTotalPoint(m_userData, &PlayerActivityMetadata::MTFTotalPoint); }

// ---- MatchBox

MatchBox* MatchBox::Build(lv::engine::Transform* parent) {
  GameObject* object = setting_page::MakePage("MatchBox", parent);
  object->SetActive(true);
  lv::engine::Transform* at = object->transform();
  auto* box = object->AddComponent<MatchBox>();
  auto* image = object->AddComponent<ui::Image>();
  auto* button = object->AddComponent<ui::Button>();
  // The image sits on the same object as the button and is created first, so that it can be handed
  // over as the button's graphic.
  button->SetTargetGraphic(image);
  box->joinButton = button;
  box->selectImage = setting_page::MakePage("Select", at);
  // The frame starts hidden to agree with m_isSelected, which starts false.
  box->selectImage->SetActive(false);
  box->matchNameText.tmpText = setting_page::MakeText("MatchName", at);
  box->matchIdText.tmpText = setting_page::MakeText("MatchId", at);
  box->hostNameText.tmpText = setting_page::MakeText("HostName", at);
  box->scoreText.tmpText = setting_page::MakeText("Score", at);
  box->memberText.tmpText = setting_page::MakeText("Member", at);
  box->statusText.tmpText = setting_page::MakeText("Status", at);
  box->qusetText = BoxMakeLabelled("GameType", at);
  box->dificaltyText = BoxMakeLabelled("Difficulty", at);
  box->bossText = BoxMakeLabelled("Boss", at);
  GameObject* icon = setting_page::MakePage("Privacy", at);
  box->privacyIcon = icon->AddComponent<ui::Image>();
  icon->SetActive(false);
  return box;
}

void MatchBox::Initialize(PartyGameMatchData matchData, PrivateGameBoardPanel* controlPanel) {
  data_ = std::move(matchData);
  controlPanel_ = controlPanel;
  // The old reader goes first, so that a reused box given a wrong id ends with HasReader() false
  // and SetDisplay returns at once.
  m_infoReader.reset();
  const std::optional<ePartyGame> game = EnumPartyGameExtention::Parse(data_.meta.gameId);
  // All does parse, but it names no single game and has no reader of its own, so it is refused
  // like an unknown id.
  if (!game || *game == ePartyGame::All) {
    Debug::LogError("match id <" + data_.matchId + "> game type is wrong");
    // A reused box may still carry the click of its former match; without this it would stay
    // selectable.
    if (ui::Button* button = joinButton.Get()) button->onClick.RemoveAllListeners();
    return;
  }
  m_gameType = *game;
  // Only hideandseek gets the MTF reader; any other game that parsed falls to the KKR reader, so a
  // new game needs its own branch here.
  if (m_gameType == ePartyGame::hideandseek) {
    m_infoReader = std::make_shared<MTFMatchBoxInfoReader>();
  } else {
    m_infoReader = std::make_shared<KKRMatchBoxInfoReader>();
  }
  if (ui::Button* button = joinButton.Get()) {
    // Clearing before adding keeps one handler however often the box is initialized; two would
    // select and then unselect within a single click.
    button->onClick.RemoveAllListeners();
    // The handler holds a Ref instead of this, so a click arriving after the box is destroyed
    // finds null and does nothing.
    lv::engine::Ref<MatchBox> self(this);
    button->onClick.AddListener([self] {
      if (MatchBox* box = self.Get()) box->SelectMatch();
    });
  }
  // Nobody awaits the filling, so Initialize may return before the texts are set.
  SetDisplay().Forget();
}

Task<void> MatchBox::SetDisplay() {
  if (!m_infoReader) co_return;
  lv::engine::Ref<MatchBox> self(this);
  // The shared pointer is copied so the reader survives a reset of m_infoReader by a later
  // Initialize. The match is copied too: BoxFillBox compares this snapshot's id with the box's
  // current one to notice a change.
  std::shared_ptr<IMatchBoxInfoReader> reader = m_infoReader;
  PartyGameMatchData match = data_;
  co_await BoxFillBox(std::move(self), std::move(reader), std::move(match));
}

void MatchBox::SelectMatch() {
  PrivateGameBoardPanel* board = controlPanel_;
  // The unselect branch leaves the flag as it is, because m_isSelected is written in ShowSelect
  // alone; here the board is merely told.
  if (m_isSelected) {
    if (board != nullptr) board->OnUnselectMatch();
    return;
  }
  // The box is marked before the board is called, so IsSelected() is already true inside
  // OnSelectMatch. Without a board the box still shows as selected.
  ShowSelect(true);
  if (board != nullptr) board->OnSelectMatch(data_);
}

void MatchBox::ShowSelect(bool isSelect) {
  m_isSelected = isSelect;
  if (GameObject* frame = selectImage.Get()) frame->SetActive(isSelect);
}

std::string MatchBox::SetColorString(std::string_view text, std::string_view color) {
  return "<color=" + std::string(color) + "> " + std::string(text) + " </color>";
}

std::string MatchBox::LocalizePartyGame(std::string_view key) { return LocalizationSystem::GetPartyGameLocalized(key); }

// ---- details

void BaseMatchInfoGUIMeta::Show() { gameObject()->SetActive(true); }
void BaseMatchInfoGUIMeta::Hide() { gameObject()->SetActive(false); }

void KKRMatchInfoGUIMeta::SetDisplay(const PartyGameMatchData& matchData) {
  // The match is kept because GetImagePath reads its ghost type later; SetDisplay therefore has to
  // run before the path is asked for.
  matchData_ = matchData;
  for (std::size_t i = 0; i < difficulties.size(); ++i) {
    // Lights the icons below the difficulty: 3 turns on indices 0, 1 and 2 and turns off the rest.
    // The index is cast to a signed type so that a negative difficulty lights none; compared as
    // unsigned it would light them all.
    if (GameObject* icon = difficulties[i].Get()) icon->SetActive(static_cast<std::int32_t>(i) < matchData.meta.difficulty);
  }
}

std::string KKRMatchInfoGUIMeta::GetImagePath() const {
  return "Partygames/KKR/UI/Singles/ghosts/" + KKRGameConfig::GetResultGhostSkin(matchData_.meta.ghostType);
}

MatchInfoGUI* MatchInfoGUI::Build(lv::engine::Transform* parent) {
  GameObject* object = setting_page::MakePage("MatchInfo", parent);
  object->SetActive(true);
  auto* info = object->AddComponent<MatchInfoGUI>();
  GameObject* container = setting_page::MakePage("Container", object->transform());
  info->container = container;
  info->matchImage = setting_page::MakePage("MatchImage", container->transform())->AddComponent<ui::Image>();
  GameObject* kkrObject = setting_page::MakePage("KKRInfo", container->transform());
  auto* kkr = kkrObject->AddComponent<KKRMatchInfoGUIMeta>();
  // MatchInfoGUI::SetDisplay finds a view by this value, so each view needs its game type set
  // before the first match is shown.
  kkr->gameType = ePartyGame::vuduvadidorun;
  // Six icons match the difficulty range of 1 to 6 that the KKR reader accepts.
  for (int i = 0; i < 6; ++i) kkr->difficulties.emplace_back(setting_page::MakePage("Difficulty" + std::to_string(i + 1), kkrObject->transform()));
  auto* mtf = setting_page::MakePage("MTFInfo", container->transform())->AddComponent<MTFMatchInfoGUIMeta>();
  mtf->gameType = ePartyGame::hideandseek;
  info->metaGUIArray = {kkr, mtf};
  // The inner container is hidden, not the object carrying MatchInfoGUI, which stays active; Show
  // and Hide switch this same container.
  container->SetActive(false);
  return info;
}

void MatchInfoGUI::Show() {
  if (GameObject* area = container.Get()) area->SetActive(true);
}

void MatchInfoGUI::Hide() {
  if (GameObject* area = container.Get()) area->SetActive(false);
}

void MatchInfoGUI::SetDisplay(const PartyGameMatchData& matchData) {
  Show();
  const std::optional<ePartyGame> game = EnumPartyGameExtention::Parse(matchData.meta.gameId);
  // With an id that does not parse no view matches, so all are hidden while the area itself stays
  // open and the picture is left unchanged.
  for (const lv::engine::Ref<BaseMatchInfoGUIMeta>& ref : metaGUIArray) {
    BaseMatchInfoGUIMeta* view = ref.Get();
    if (view == nullptr) continue;
    if (game && view->gameType == *game) {
      view->Show();
      // The view must take the match before GetImagePath is called, or the KKR view would build
      // its path from the previous ghost.
      view->SetDisplay(matchData);
      ApplyMatchImage(matchData, view->GetImagePath());
    } else {
      view->Hide();
    }
  }
}

void MatchInfoGUI::ApplyMatchImage(const PartyGameMatchData& matchData, const std::string& path) {
  if (!EnumPartyGameExtention::Parse(matchData.meta.gameId)) {
    Debug::LogError("Can't apply match image match id <" + matchData.matchId + "> game type is wrong can't parse to enum");
    return;
  }
  ui::Image* image = matchImage.Get();
  if (image == nullptr) return;
  const SpriteLoader::Sprite sprite = SpriteLoader::Load(path);
  // A sprite that fails to load clears the picture, so the former match's image does not linger.
  image->SetSprite(sprite ? sprite->name() : std::string());
}

void MatchInfoGUI::Clear() {
  // Empties the picture alone; the container and the views keep their visibility.
  if (ui::Image* image = matchImage.Get()) image->SetSprite(std::string());
}

std::string MatchInfoGUI::ImageName() const {
  const ui::Image* image = matchImage.Get();
  return image != nullptr ? image->sprite() : std::string();
}

}  // namespace Lumaville
