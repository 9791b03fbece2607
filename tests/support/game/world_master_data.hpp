#pragma once
// Hands a data container the embedded world's master data of one key
// (assets/world/masterdata/Static/<key>.json), through the container's own storage request.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "data/base_data_container.hpp"
#include "protocol/masterdata_bundle.hpp"
#include "engine/file_io.hpp"

namespace lv::test {

inline void DeliverWorldMasterData(Lumaville::BaseDataContainer& container, std::string_view key) {
  const std::string json = lv::engine::File::ReadAllText(Lumaville::MasterdataBundle::SourceTreeFolder() / "Static" /
                                                          (std::string(key) + ".json"));
  Lumaville::StorageRequestList requests;
  container.AddStaticStorageObjects(requests);
  for (const auto& request : requests) {
    if (request->key() != key) continue;
    request->SetValue(json, "v1");
    ASSERT_TRUE(request->ConvertJson() && request->InitializeContainer()) << key;
    return;
  }
  ADD_FAILURE() << "no request for " << key;
}

}  // namespace lv::test
