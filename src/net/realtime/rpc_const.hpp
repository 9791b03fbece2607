#pragma once
// RpcConst: the names of the game server's remote procedures as the server knows them (the entries of
// protocol/procedures.hpp), and the two lists by which the request executor recognises
// cancelled calls whose failure is ignored.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/procedure_names.hpp"

namespace Lumaville {

struct RpcConst : ProcedureNames {
  struct Entry {
    std::string_view constant;
    std::string_view value;
  };
  // Every constant with its value, in declaration order.
  static constexpr std::array Entries = {
#define LUMAVILLE_RPC_ENTRY(constant, number, name, ...) Entry{#constant, name},
      LUMAVILLE_PROCEDURES(LUMAVILLE_RPC_ENTRY)
#undef LUMAVILLE_RPC_ENTRY
      Entry{"RpcSystemGetCommonStorage", RpcSystemGetCommonStorage},
  };

  // A cancelled call whose debug text begins with one of these words (the text split at blanks) is
  // ignored, as is one whose debug text contains one of the keywords. Made on first use.
  static const std::vector<std::string>& ErrorExceptionRpcList();
  static const std::vector<std::string>& ErrorExceptionContainKeywordsList();
};

}  // namespace Lumaville
