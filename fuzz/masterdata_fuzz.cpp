// Master data: the bundle bytes read or give nothing; every container takes any storage text for
// any of its keys without crashing (a bad text fails its conversion). The first byte picks the
// container request, the rest is the text (or the bundle).
#include <vector>

#include "base/json/error.hpp"
#include "data/base_data_container.hpp"
#include "data/game_database.hpp"
#include "data/json_conventions.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "engine/debug.hpp"
#include "fuzz_support.hpp"

namespace {

std::vector<std::shared_ptr<Lumaville::StorageInitializeDataBase>>& Requests() {
  static std::vector<std::shared_ptr<Lumaville::StorageInitializeDataBase>> requests = [] {
    lv::engine::Debug::SetLogEnabled(false);
    Lumaville::InitializeJsonConverter();
    Lumaville::StorageRequestList list;
    for (const auto& group : Lumaville::GameDatabase::Instance().containerList()) {
      for (Lumaville::BaseDataContainer* container : group) container->AddStaticStorageObjects(list);
    }
    return list;
  }();
  return requests;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  auto& requests = Requests();
  if (data[0] == 0xff) {
    try {
      (void)Lumaville::MasterdataBundle::FromBytes(lv::ByteSpan(data + 1, size - 1));
    } catch (const lv::json::JsonError&) {
    }
    return 0;
  }
  if (requests.empty()) return 0;
  static std::uint64_t version = 0;
  auto& request = *requests[data[0] % requests.size()];
  request.SetValue(std::string(lv::fuzz::Text(data + 1, size - 1)), std::to_string(++version));
  if (request.ConvertJson()) (void)request.InitializeContainer();
  return 0;
}
