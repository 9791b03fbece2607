#pragma once
// TutorialDataContainer: the tutorial steps of the local file "Data/TutorialData", grouped by the
// tutorial they belong to; the tutorial panel takes the steps of a key from it.
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.hpp"
#include "data/base_data_container.hpp"

namespace Lumaville {

// One step of a tutorial; `key` names the tutorial.
struct TutorialData {
  std::string step;
  std::string key;
  std::string messageId;
  std::string guideType;
  std::string guideKey;
};
LV_JSON_STRUCT(TutorialData, (), (step, key, messageId, guideType, guideKey))

class TutorialDataContainer : public BaseDataContainer {
 public:
  static constexpr std::string_view TutorialDataPath = "Data/TutorialData";
  using TutorialMessageDict = lv::OrderedMap<std::string, std::vector<TutorialData>>;

  // Asks for no storage object.
  void AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) override;
  // Reads the steps and groups them by key: keys in the order they first appear, each key's steps
  // in file order. A missing or unreadable file yields false; a null step or a step without a key
  // throws MasterDataError. Both keep the previous groups. Main thread.
  lv::engine::Task<bool> InitAsync() override;

  // The steps of each tutorial key.
  const TutorialMessageDict& tutorialMessageDict() const { return tutorialMessageDict_; }

 private:
  // Reads the file and builds the groups; false for a missing or unreadable file.
  lv::engine::Task<bool> SetTutorialDataGroup();

  TutorialMessageDict tutorialMessageDict_;
};

}  // namespace Lumaville
