#pragma once
// The server's store in a PostgreSQL database, for world processes that share one: the tables of
// the SQLite store, one to one, in the database the address names (made when missing). Each
// commit is one PostgreSQL transaction, committed before the request answers; a storage object is
// written only over the version this process read, an account whose wallet moves is locked for
// the transaction (in id order), and the gacha's pulls are counted by a sequence.
#include <string>

#include "services/gameserver/local_server.hpp"

namespace lv::services::gameserver::postgresql {

// Keeps the server's state in the database `address` names ("postgresql://user@host/db", or
// libpq's key words) from now on, as LocalServer::OpenStore does with a file. Throws
// StateFileError naming the address without its password when the database cannot be reached or
// a row is damaged.
LocalServer::StoreStart OpenPostgresStore(LocalServer& server, const std::string& address);

}  // namespace lv::services::gameserver::postgresql
