#include "services/gameserver/postgresql/pg_connection.hpp"

#include <libpq-fe.h>

#include <charconv>
#include <map>

#include "engine/debug.hpp"

namespace lv::services::gameserver::postgresql {

namespace {

// libpq's message without its last line break.
std::string PgMessage(const char* message) {
  std::string text = message ? message : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text.empty() ? "no message" : text;
}

}  // namespace

void PgResult::Free::operator()(pg_result* result) const { PQclear(result); }

PgResult::PgResult(pg_result* result) : result_(result) {}

int PgResult::Rows() const { return PQntuples(result_.get()); }

std::string_view PgResult::Text(int row, int column) const {
  return {PQgetvalue(result_.get(), row, column), static_cast<std::size_t>(PQgetlength(result_.get(), row, column))};
}

bool PgResult::IsNull(int row, int column) const { return PQgetisnull(result_.get(), row, column) != 0; }

std::int64_t PgResult::Int(int row, int column) const {
  const std::string_view text = Text(row, column);
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) {
    throw PgError("the column " + std::to_string(column) + " is not an integer", "");
  }
  return value;
}

std::uint64_t PgResult::Affected() const {
  const char* count = PQcmdTuples(result_.get());
  std::uint64_t value = 0;
  if (count && *count) std::from_chars(count, count + std::char_traits<char>::length(count), value);
  return value;
}

PgConnection::PgConnection(const std::string& address) : address_(address) {
  conn_ = PQconnectdb(address.c_str());
  if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
    const std::string why = conn_ ? PgMessage(PQerrorMessage(conn_)) : "out of memory";
    if (conn_) PQfinish(conn_);
    conn_ = nullptr;
    throw PgError("cannot connect: " + why, "");
  }
  // The server's warnings go to the log, not to the process's error output.
  PQsetNoticeProcessor(
      conn_, [](void*, const char* message) { lv::engine::Debug::LogWarning("PostgreSQL: " + PgMessage(message)); },
      nullptr);
}

PgConnection::~PgConnection() {
  if (conn_) PQfinish(conn_);
}

void PgConnection::ReconnectIfLost() {
  if (PQstatus(conn_) == CONNECTION_OK) return;
  PQreset(conn_);
  if (PQstatus(conn_) != CONNECTION_OK) {
    throw PgError("cannot connect again: " + PgMessage(PQerrorMessage(conn_)), "");
  }
}

PgResult PgConnection::Exec(const char* sql, const std::vector<PgParam>& params) {
  std::vector<const char*> values;
  values.reserve(params.size());
  for (const PgParam& param : params) values.push_back(param ? param->c_str() : nullptr);
  pg_result* raw =
      PQexecParams(conn_, sql, static_cast<int>(params.size()), nullptr, values.data(), nullptr, nullptr, 0);
  const ExecStatusType status = raw ? PQresultStatus(raw) : PGRES_FATAL_ERROR;
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    const char* state = raw ? PQresultErrorField(raw, PG_DIAG_SQLSTATE) : nullptr;
    const std::string why = PgMessage(raw ? PQresultErrorMessage(raw) : PQerrorMessage(conn_));
    std::string sqlState = state ? state : "";
    if (raw) PQclear(raw);
    throw PgError(why, std::move(sqlState));
  }
  return PgResult(raw);
}

std::string PgAddressForLog(const std::string& address) {
  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(address.c_str(), &error);
  if (error) PQfreemem(error);
  if (!options) return "postgresql://(an address that does not read)";
  std::map<std::string, std::string> named;
  for (const PQconninfoOption* option = options; option->keyword; ++option) {
    if (option->val && *option->val) named[option->keyword] = option->val;
  }
  PQconninfoFree(options);
  const auto part = [&](const char* key) {
    const auto it = named.find(key);
    return it == named.end() ? std::string() : it->second;
  };
  std::string host = part("host");
  std::string shown = "postgresql://";
  if (const std::string user = part("user"); !user.empty()) shown += user + "@";
  const bool socketFolder = !host.empty() && host.front() == '/';
  const std::string port = part("port");
  if (!socketFolder) shown += host + (port.empty() ? "" : ":" + port);
  shown += "/" + part("dbname");
  if (socketFolder) shown += "?host=" + host + (port.empty() ? "" : "&port=" + port);
  return shown;
}

}  // namespace lv::services::gameserver::postgresql
