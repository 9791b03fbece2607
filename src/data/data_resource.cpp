#include "data/data_resource.hpp"

namespace Lumaville {

std::string DataResource::AddressOf(std::string_view key) {
  std::string address(kQvResourcesRoot);
  address += key;
  address += ".json";
  return address;
}

}  // namespace Lumaville
