/*
 * Hosts the JSON instantiations for the message and game settings records, and turns operation
 * codes into readable names.
 */
#include "data/records/rudirudivove/mtf_messages.hpp"

#include <boost/describe/enum_to_string.hpp>

// Covers the same types as the two LV_JSON_EXTERN lists in the header; keep them in step when
// adding a record.
LV_JSON_INSTANTIATE(Lumaville::MTFGameParseChangeMessage, Lumaville::MTFPlayerRoleUpdateMessage, Lumaville::MTFParameter,
                    Lumaville::MTFParseHideUpdateMessage, Lumaville::MTFPlayerHideMessage, Lumaville::MTFPlayerMoveMessage,
                    Lumaville::MTFPlayerAttactMessage, Lumaville::MTFPlayerAttackMessage,
                    Lumaville::MTFPlayerUseSkillMessage, Lumaville::MTFPlayerDeadMessage,
                    Lumaville::MTFRevivePlayerMessage, Lumaville::MTFJarBreakMessage, Lumaville::MTFPlayerScoreAndRank,
                    Lumaville::MTFPlayerScoreUpdate, Lumaville::MTFItem, Lumaville::MTFPlayerReward,
                    Lumaville::MTFEndGameRewardMessage, Lumaville::MTFBushPoint, Lumaville::MTFLobbyArea,
                    Lumaville::MTFGameSettings)

namespace Lumaville {

std::string MTFGameOpCodeName(std::int64_t code) {
  // The nullptr default marks a code without a described member, which then comes back as its
  // decimal digits.
  const char* name = boost::describe::enum_to_string(static_cast<MTFGameOpCode>(code), nullptr);
  return name != nullptr ? std::string(name) : std::to_string(code);
}

}  // namespace Lumaville
