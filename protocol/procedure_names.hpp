#pragma once
// ProcedureNames: the name of every remote procedure of the world by its constant, made from the
// entries of protocol/procedures.hpp (the client's RpcConst, the world's registry).
#include <string_view>

#include "protocol/procedures.hpp"

namespace Lumaville {

struct ProcedureNames {
#define LUMAVILLE_PROCEDURE_NAME(constant, number, name, ...) static constexpr std::string_view constant = name;
  LUMAVILLE_PROCEDURES(LUMAVILLE_PROCEDURE_NAME)
#undef LUMAVILLE_PROCEDURE_NAME
  // A developer command's procedure (eNetworkApi's from 9000), which the world does not serve.
  static constexpr std::string_view RpcSystemGetCommonStorage = "System_get_common_storage";
};

}  // namespace Lumaville
