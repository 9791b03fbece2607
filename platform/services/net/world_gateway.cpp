#include "services/net/world_gateway.hpp"

#include <stdexcept>
#include <utility>

namespace lv::services::net {

struct WorldGateway::Impl {
  GatewayOptions options;
};

WorldGateway::WorldGateway(GatewayOptions options, gameserver::GameServerApi&,
                           gameserver::RealtimeServerApi&, HttpRoutes)
    : impl_(std::make_shared<Impl>(Impl{std::move(options)})) {}
WorldGateway::~WorldGateway() { Stop(); }
void WorldGateway::Start() {
  throw std::runtime_error("cannot serve on " + impl_->options.address + ": not built yet");
}
int WorldGateway::Port() const { return impl_->options.port; }
std::string WorldGateway::Url() const {
  return "http://" + impl_->options.address + ":" + std::to_string(Port());
}
void WorldGateway::Stop() {}

}  // namespace lv::services::net
