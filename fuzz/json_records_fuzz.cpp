// JSON records and server answers: any text reads into the records or fails with lv::json::JsonError;
// a record that was read writes and reads again. The first byte picks the record.
#include <string>

#include "base/json/json.hpp"
#include "fuzz_support.hpp"
#include "net/gacha_response.hpp"
#include "net/realtime/network_service.hpp"
#include "net/shared_request_records.hpp"
#include "player/player_records.hpp"

namespace {

template <class T>
void ReadWriteRead(std::string_view text) {
  T record;
  try {
    record = lv::json::Parse<T>(text);
  } catch (const lv::json::JsonError&) {
    return;
  }
  const std::string written = lv::json::WriteText(record);
  (void)lv::json::Parse<T>(written);  // what the layer writes it reads back
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text = lv::fuzz::Text(data + 1, size - 1);
  switch (data[0] % 6) {
    case 0: ReadWriteRead<Lumaville::PlayerInfo>(text); break;
    case 1: ReadWriteRead<Lumaville::Metadata>(text); break;
    case 2: {
      // The reply envelope has its own reader: nothing, or a reply whose data reads as a record.
      if (const auto reply = Lumaville::BaseResponse::Read(text); reply && reply->Data) {
        ReadWriteRead<Lumaville::BasePlayerInfoResponse>(*reply->Data);
      }
      break;
    }
    case 3: ReadWriteRead<Lumaville::BasePlayerInfoResponse>(text); break;
    case 4: ReadWriteRead<Lumaville::BaseRewardResponse>(text); break;
    case 5: ReadWriteRead<Lumaville::GachaResponse>(text); break;
  }
  return 0;
}
