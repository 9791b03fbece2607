#pragma once
// The request and answer records of every procedure (protocol/procedures.hpp), by the procedure's
// constant: what the client writes and reads and the world reads and writes for it.
#include <string>
#include <string_view>

#include "protocol/account_records.hpp"
#include "protocol/arcade_records.hpp"
#include "protocol/avatar_records.hpp"
#include "protocol/bag_records.hpp"
#include "protocol/board_game_records.hpp"
#include "protocol/club_gacha_records.hpp"
#include "protocol/club_records.hpp"
#include "protocol/common_response_records.hpp"
#include "protocol/craft_records.hpp"
#include "protocol/daily_mission_records.hpp"
#include "protocol/event_game_records.hpp"
#include "protocol/gacha_records.hpp"
#include "protocol/gift_records.hpp"
#include "protocol/hud_records.hpp"
#include "protocol/login_reward_records.hpp"
#include "protocol/machine_records.hpp"
#include "protocol/marriage_records.hpp"
#include "protocol/match_lookup_records.hpp"
#include "protocol/minigame_records.hpp"
#include "protocol/party_game_records.hpp"
#include "protocol/procedures.hpp"
#include "protocol/profile_records.hpp"
#include "protocol/quest_records.hpp"
#include "protocol/relationship_records.hpp"
#include "protocol/rename_records.hpp"
#include "protocol/request_records.hpp"
#include "protocol/ring_bell_records.hpp"
#include "protocol/selfie_records.hpp"
#include "protocol/settings_records.hpp"
#include "protocol/shop_records.hpp"
#include "protocol/social_records.hpp"
#include "protocol/sticker_book_records.hpp"
#include "protocol/store_package_records.hpp"
#include "protocol/store_product_records.hpp"
#include "protocol/vip_gift_records.hpp"
#include "protocol/wedding_records.hpp"
#include "protocol/work_records.hpp"

namespace Lumaville {

// The request of a procedure that takes no payload: the client sends none, and the world reads
// none (whatever the client sends).
struct EmptyPayload {};

template <ProcedureId Id>
struct ProcedureRecords;

#define LUMAVILLE_PROCEDURE_RECORDS(constant, number, procedureName, autoRetry, manualRetry, RequestRecord, \
                                    AnswerRecord)                                                            \
  template <>                                                                                                \
  struct ProcedureRecords<ProcedureId::constant> {                                                           \
    static constexpr std::string_view name = procedureName;                                                  \
    using Request = RequestRecord;                                                                           \
    using Answer = AnswerRecord;                                                                             \
  };
LUMAVILLE_PROCEDURES(LUMAVILLE_PROCEDURE_RECORDS)
#undef LUMAVILLE_PROCEDURE_RECORDS

}  // namespace Lumaville
