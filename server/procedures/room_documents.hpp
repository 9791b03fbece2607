#pragma once
// The storage documents the world alone writes and every player reads, each a JSON object: the
// room floors (zone id -> RoomData) that the room saves and the house protection read and write,
// the machines' activity documents and the world's public tables.
#include <string>

#include <boost/json/fwd.hpp>

namespace lv::services::gameserver {
class LocalServer;
}

namespace Lumaville::Server {

// Where a document is stored.
struct AreaDocument {
  std::string collection;
  std::string key;
  std::string ownerId;  // "" for a system object
};

// The document; empty when there is none or it is not an object.
boost::json::object ReadDocument(lv::services::gameserver::LocalServer& server, const AreaDocument& document);
// Public read (visitors load the room), written by the world only.
void WritePublicDocument(lv::services::gameserver::LocalServer& server, const AreaDocument& document, const boost::json::object& value);

}  // namespace Lumaville::Server
