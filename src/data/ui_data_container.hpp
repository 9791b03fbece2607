#pragma once
// UiDataContainer: the UI's master data. The game database creates it with the others but loads it
// in no group; its records are read from local files by the UI itself.
namespace Lumaville {

class UiDataContainer {
 public:
  UiDataContainer() = default;
};

}  // namespace Lumaville
