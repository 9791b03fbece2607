/*
 * Gathers the party game's state numbers, peer message codes, requests, pushes and developer
 * requests in one enumeration and describes its members for lookup at run time. Most numbers come
 * from VuduvAdidoProtocol::Code through Shared, so a change there reaches this enum when it is
 * rebuilt; the rest are written here as literals. The describe list after the enum feeds both
 * IsKKRGameOpCode and ParseKKRGameOpCode, which turn received numbers or texts into members. A new
 * member therefore needs two edits, one in the enum and one in the describe list.
 */
#pragma once
// KKRGameOpCode: the codes of the VuduvAdido party game. Members 1 to 6 are the state numbers the
// game-state push (671) carries; 100 to 110 travel as peer messages in the party-game envelope;
// the others are client requests (wire 1000 + code), the server's answers and pushes (2000, 3000,
// 5000 + code) and the developer requests.
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/json/json.hpp"
#include "protocol/vuduvadido_codes.hpp"

namespace Lumaville {

namespace kkr_codes {
// A code the world shares, as this enumeration's number.
constexpr std::int32_t Shared(VuduvAdidoProtocol::Code code) { return static_cast<std::int32_t>(code); }
}  // namespace kkr_codes

// A member left out of the describe list still compiles, but IsKKRGameOpCode returns false for it
// and ParseKKRGameOpCode finds neither its number nor its name. C++ also accepts two members with
// the same value without an error, so compare a new literal with the shared protocol codes before
// adding it. The underlying type is fixed at 32 bits, which matches the result type of Shared.
enum class KKRGameOpCode : std::int32_t {
  // The state numbers sit in the same enumeration as the message codes, so IsKKRGameOpCode(3) is
  // true just as it is for a message. Code that expects only a state, or only a message, has to
  // check the range itself.
  WaitingPlayerJoinGameStateId = 1,
  WaitingPlayerReadyStateId = 2,
  PlayingStateId = 3,
  GameEndStateId = 4,
  GameFailStateId = 5,
  GameErrorStateId = 6,

  // These numbers are literals and do not pass through Shared. ParseKKRGameOpCode accepts them in
  // either form: "100" and "ClientOnly_ChangeRoom" both give this member. The spelling of a member
  // name is thus part of the text that is understood, and renaming one makes the old text parse to
  // none.
  ClientOnly_ChangeRoom = 100,
  ClientOnly_RemoveItem = 101,
  // This code and the next use the same payload type, KKRClientOnlyFurnitureActionMessage, so a
  // change to that record affects both messages.
  ClientOnly_SearchStatus = 102,
  ClientOnly_HideStatus = 103,
  ClientOnly_UseItem = 104,
  ClientOnly_KindTouch = 105,
  ClientOnly_RepairedGenerator = 106,
  ClientOnly_EscapeCountDown = 107,
  // This code and the next share the payload type AnnoucementMessage. Keep the spelling of both
  // names as it is, since the parser compares them letter by letter.
  ClientOnly_WeelChat = 108,
  ClientOnly_AnnoucementMessage = 109,
  ClientOnly_OnPlayerDead = 110,

  // An enumerator needs a constant expression, which works here because Shared is constexpr. The
  // cast inside it is needed because a scoped enum does not convert to an integer by itself.
  // Removing or renaming the protocol's entry stops this line from compiling, while renumbering it
  // changes the value here silently.
  MarkPickedReward = kkr_codes::Shared(VuduvAdidoProtocol::Code::MarkPickedReward),
  GenerateMap = kkr_codes::Shared(VuduvAdidoProtocol::Code::GenerateMap),
  PlayerSpawn = kkr_codes::Shared(VuduvAdidoProtocol::Code::PlayerSpawn),
  PlayerMoved = kkr_codes::Shared(VuduvAdidoProtocol::Code::PlayerMoved),
  StartUseItem = kkr_codes::Shared(VuduvAdidoProtocol::Code::StartUseItem),
  StartGetItem = kkr_codes::Shared(VuduvAdidoProtocol::Code::StartGetItem),
  StartResurrect = kkr_codes::Shared(VuduvAdidoProtocol::Code::StartResurrect),
  StartLightOn = kkr_codes::Shared(VuduvAdidoProtocol::Code::StartLightOn),
  StartMythicCircle = kkr_codes::Shared(VuduvAdidoProtocol::Code::StartMythicCircle),
  InteractExitDoor = kkr_codes::Shared(VuduvAdidoProtocol::Code::InteractExitDoor),
  HideInJar = kkr_codes::Shared(VuduvAdidoProtocol::Code::HideInJar),
  PutMythicToTorch = kkr_codes::Shared(VuduvAdidoProtocol::Code::PutMythicToTorch),
  Decipher = kkr_codes::Shared(VuduvAdidoProtocol::Code::Decipher),

  GhostBossSpawned = kkr_codes::Shared(VuduvAdidoProtocol::Code::GhostBossSpawned),
  GhostBabySpawned = kkr_codes::Shared(VuduvAdidoProtocol::Code::GhostBabySpawned),
  GhostMoved = kkr_codes::Shared(VuduvAdidoProtocol::Code::GhostMoved),
  GhostBeginAttack = kkr_codes::Shared(VuduvAdidoProtocol::Code::GhostBeginAttack),
  UnspawnGhostBoss = kkr_codes::Shared(VuduvAdidoProtocol::Code::UnspawnGhostBoss),
  GhostBossActiveSkill = kkr_codes::Shared(VuduvAdidoProtocol::Code::GhostBossActiveSkill),
  DespawnGhostBaby = kkr_codes::Shared(VuduvAdidoProtocol::Code::DespawnGhostBaby),
  DarkSideGirlShadows = kkr_codes::Shared(VuduvAdidoProtocol::Code::DarkSideGirlShadows),
  // This number and the next are literals, so renumbering the protocol's codes does not move them.
  // The enum's scope keeps the names apart from the structs LoliTaneeSwap and LoliTaneeBeginSwap,
  // which are declared in the same namespace as empty payloads.
  LoliTaneeSwap = 661,
  LoliTaneeBeginSwap = 662,

  GameStateChanged = kkr_codes::Shared(VuduvAdidoProtocol::Code::GameStateChanged),
  GetItem = kkr_codes::Shared(VuduvAdidoProtocol::Code::GetItem),
  SetLight = kkr_codes::Shared(VuduvAdidoProtocol::Code::SetLight),
  EnableMagicRing = kkr_codes::Shared(VuduvAdidoProtocol::Code::EnableMagicRing),
  CreateMythicCircle = kkr_codes::Shared(VuduvAdidoProtocol::Code::CreateMythicCircle),
  // A literal among shared codes: if the protocol's numbers around it change, this one has to be
  // compared by hand.
  UpdatePlayerPosition = 676,
  EndGame = kkr_codes::Shared(VuduvAdidoProtocol::Code::EndGame),
  UpdatePlayerHp = kkr_codes::Shared(VuduvAdidoProtocol::Code::UpdatePlayerHp),
  Resurrected = kkr_codes::Shared(VuduvAdidoProtocol::Code::Resurrected),
  EndGameReward = kkr_codes::Shared(VuduvAdidoProtocol::Code::EndGameReward),
  TutorialInfo = kkr_codes::Shared(VuduvAdidoProtocol::Code::TutorialInfo),

  // The developer requests mix both sources: five take their number from the protocol and four are
  // literals (693, 696, 697 and 698). They are described like the other members, so the parser
  // accepts them without any distinction; a caller that must keep them out has to do so itself.
  CheatGetKeys = kkr_codes::Shared(VuduvAdidoProtocol::Code::CheatGetKeys),
  CheatGetHolyItem = kkr_codes::Shared(VuduvAdidoProtocol::Code::CheatGetHolyItem),
  CheatActivateTorch = 693,
  CheatSetLight = kkr_codes::Shared(VuduvAdidoProtocol::Code::CheatSetLight),
  CheatGetMythicItem = kkr_codes::Shared(VuduvAdidoProtocol::Code::CheatGetMythicItem),
  // This literal and the two after it run from 696 to 698, so a shared code that moves into that
  // range would collide with one of them without a compile error.
  CheatItemLocations = 696,
  CheatSetHP = 697,
  CheatSetGhostPosition = 698,
  CheatGetCipherItem = kkr_codes::Shared(VuduvAdidoProtocol::Code::CheatGetCipherItem),
};
// Sixty members: more than one describe list takes, so each is described on its own.
// clang-format off
BOOST_DESCRIBE_ENUM_BEGIN(KKRGameOpCode)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, WaitingPlayerJoinGameStateId)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, WaitingPlayerReadyStateId)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, PlayingStateId)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, GameEndStateId)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, GameFailStateId)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, GameErrorStateId)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, ClientOnly_ChangeRoom)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, ClientOnly_RemoveItem)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, ClientOnly_SearchStatus)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, ClientOnly_HideStatus)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, ClientOnly_UseItem)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, ClientOnly_KindTouch)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, ClientOnly_RepairedGenerator)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, ClientOnly_EscapeCountDown)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, ClientOnly_WeelChat)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, ClientOnly_AnnoucementMessage)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, ClientOnly_OnPlayerDead)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, MarkPickedReward)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, GenerateMap)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, PlayerSpawn)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, PlayerMoved)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, StartUseItem)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, StartGetItem)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, StartResurrect)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, StartLightOn)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, StartMythicCircle)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, InteractExitDoor)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, HideInJar)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, PutMythicToTorch)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, Decipher)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, GhostBossSpawned)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, GhostBabySpawned)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, GhostMoved)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, GhostBeginAttack)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, UnspawnGhostBoss)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, GhostBossActiveSkill)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, DespawnGhostBaby)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, DarkSideGirlShadows)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, LoliTaneeSwap)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, LoliTaneeBeginSwap)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, GameStateChanged)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, GetItem)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, SetLight)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, EnableMagicRing)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, CreateMythicCircle)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, UpdatePlayerPosition)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, EndGame)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, UpdatePlayerHp)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, Resurrected)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, EndGameReward)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, TutorialInfo)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, CheatGetKeys)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, CheatGetHolyItem)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, CheatActivateTorch)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, CheatSetLight)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, CheatGetMythicItem)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, CheatItemLocations)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, CheatSetHP)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, CheatSetGhostPosition)
BOOST_DESCRIBE_ENUM_ENTRY(KKRGameOpCode, CheatGetCipherItem)
BOOST_DESCRIBE_ENUM_END(KKRGameOpCode)
// clang-format on
LV_JSON_DETAIL_HOOKS(KKRGameOpCode, )

// The debug match message of the developer requests; no member of the enum.
inline constexpr std::int32_t kKKRDebugMatchMessageCode =
    kkr_codes::Shared(VuduvAdidoProtocol::Code::DebugMatchMessage);

// A code as the peer envelope's Value1 carries it (its number as text, or its member name): the
// member it names; none for any other text or a number that names no member.
std::optional<KKRGameOpCode> ParseKKRGameOpCode(std::string_view text);
// True for a declared member.
bool IsKKRGameOpCode(std::int64_t code);

}  // namespace Lumaville
