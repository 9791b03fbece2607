#pragma once
// The records of the marriage exchanges, as the client writes them and the world reads them: the
// match requests of an engagement and a registration (401 and 403 name the invited player, 402 and
// 404 the requester whose request is accepted) the divorce's, the couple activity's and the wedding invitation's remote procedures (JSON
// keys: the member names).
#include <string>
#include <vector>

#include "base/json/json.hpp"

namespace Lumaville {

// Match requests 401 and 403: the invited player.
struct MarryProposal {
  std::string toUid;
};
LV_JSON_STRUCT(MarryProposal, (), (toUid))

// Match requests 402 and 404 (and 406): the requester, and whether the two engagement items go the
// other way round.
struct MarryProposalAccept {
  std::string fromUid;
  bool invertItem = false;
};
LV_JSON_STRUCT(MarryProposalAccept, (), (fromUid, invertItem))

// The push of 401 and 403 to the invited player.
struct MarryProposalPush {
  std::string senderName;
  std::string senderUserId;
};
LV_JSON_STRUCT(MarryProposalPush, (), (senderName, senderUserId))

// "marry_divorce": the couple's id and the partner.
struct DivorceRequest {
  std::string groupId;
  std::string partnerUid;
};
LV_JSON_STRUCT(DivorceRequest, (), (groupId, partnerUid))

// "marry_love_activity": the couple's id, the partner who accepted and the couple bed in use.
struct MarryLoveActivity {
  std::string groupId;
  std::string partnerUid;
  std::string furnitureId;
};
LV_JSON_STRUCT(MarryLoveActivity, (), (groupId, partnerUid, furnitureId))

// "marry_invite": the invitation's text and the friends it goes to.
struct InviteRequest {
  std::string text;
  std::vector<std::string> receivers;
};
LV_JSON_STRUCT(InviteRequest, (), (text, receivers))

}  // namespace Lumaville
