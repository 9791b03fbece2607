// The makers a feature hands a lower one by kind: the lower feature asks for the maker of a kind
// and finds none where no feature above it carries that kind out.
#pragma once
#include <map>

namespace Lumaville {

template <typename Kind, typename MakerFn>
class MakerTable {
 public:
  using Maker = MakerFn;

  // The kind's maker; null takes it back.
  void Set(Kind kind, Maker maker) {
    if (maker == nullptr) {
      makers_.erase(kind);
    } else {
      makers_[kind] = maker;
    }
  }
  // The kind's maker; null when none was handed.
  Maker Of(Kind kind) const {
    const auto found = makers_.find(kind);
    return found != makers_.end() ? found->second : nullptr;
  }

 private:
  std::map<Kind, Maker> makers_;
};

}  // namespace Lumaville
