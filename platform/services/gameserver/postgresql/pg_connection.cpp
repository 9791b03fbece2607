/*
 * Wraps one libpq connection so that failures become PgError and each result is freed by its
 * owner. Single statements go through Exec; batches go through libpq's pipeline mode, where
 * SendPart queues a part and ReceivePart reads it back to its end before the connection serves
 * anything else. Session settings and prepared names belong to one server session, so Reset
 * forgets both and they are made again on demand. A loss found while a batch runs reconnects at
 * once, while a failed Send only marks the connection for ReconnectIfLost.
 */
#include "services/gameserver/postgresql/pg_connection.hpp"

#include <libpq-fe.h>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

// The view points into the result's own memory, so it must not outlive this PgResult.
std::string_view PgResult::Text(int row, int column) const {
  return {PQgetvalue(result_.get(), row, column), static_cast<std::size_t>(PQgetlength(result_.get(), row, column))};
}

bool PgResult::IsNull(int row, int column) const { return PQgetisnull(result_.get(), row, column) != 0; }

std::int64_t PgResult::Int(int row, int column) const {
  const std::string_view text = Text(row, column);
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be a number: "12a" stops before its end, and an empty text (a NULL
  // column too) or one past 64 bits fails to parse. Each of them throws.
  if (ec != std::errc() || end != text.data() + text.size()) {
    throw PgError("the column " + std::to_string(column) + " is not an integer", "");
  }
  return value;
}

std::uint64_t PgResult::Affected() const {
  const char* count = PQcmdTuples(result_.get());
  std::uint64_t value = 0;
  // libpq gives an empty text for a command that counts no rows, which leaves 0.
  if (count && *count) std::from_chars(count, count + std::char_traits<char>::length(count), value);
  return value;
}

PgConnection::PgConnection(const std::string& address) : address_(address) {
  conn_ = PQconnectdb(address.c_str());
  if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
    // The message belongs to the connection, so it is copied before PQfinish. The destructor does
    // not run when a constructor throws, hence the release here.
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

void PgConnection::Reset() {
  // Prepared names lived in the old session; one kept here would be executed on a server that does
  // not know it.
  prepared_.clear();
  sent_ = 0;
  broken_ = false;
  sessionSet_ = false;
  // PQreset reports nothing itself: a caller that needs to know looks at the status afterwards, as
  // ReconnectIfLost does.
  PQreset(conn_);
}

bool PgConnection::Connected() const { return !broken_ && PQstatus(conn_) == CONNECTION_OK; }

void PgConnection::ReconnectIfLost() {
  if (Connected()) return;
  Reset();
  if (PQstatus(conn_) != CONNECTION_OK) {
    throw PgError("cannot connect again: " + PgMessage(PQerrorMessage(conn_)), "");
  }
}

namespace {

std::vector<const char*> ParamValues(const std::vector<PgParam>& params) {
  std::vector<const char*> values;
  values.reserve(params.size());
  // The pointers lead into the caller's strings, so params must stay unchanged until libpq has
  // taken them. A null pointer binds NULL, which differs from an empty text.
  for (const PgParam& param : params) values.push_back(param ? param->c_str() : nullptr);
  return values;
}

bool Succeeded(pg_result* raw) {
  const ExecStatusType status = raw ? PQresultStatus(raw) : PGRES_FATAL_ERROR;
  return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// The server's refusal in `raw` (freed), or the connection's fault when there is no result.
PgError ErrorOf(pg_conn* conn, pg_result* raw, int statement = -1) {
  // The SQLSTATE and the message point into the result, so both are copied before it is cleared.
  const char* state = raw ? PQresultErrorField(raw, PG_DIAG_SQLSTATE) : nullptr;
  std::string why = PgMessage(raw ? PQresultErrorMessage(raw) : PQerrorMessage(conn));
  std::string sqlState = state ? state : "";
  if (raw) PQclear(raw);
  return PgError(why, std::move(sqlState), statement);
}

}  // namespace

void PgConnection::SetSession(std::vector<std::string> statements) {
  session_ = std::move(statements);
  // The new list replaces the old one for later connections, but settings already made on this
  // session are not undone.
  sessionSet_ = false;
  SetUpSession();
}

void PgConnection::SetUpSession() {
  // On a dead connection this returns quietly and leaves the flag false, so the settings still run
  // once there is a live one.
  if (sessionSet_ || PQstatus(conn_) != CONNECTION_OK) return;
  for (const std::string& statement : session_) {
    pg_result* raw = PQexec(conn_, statement.c_str());
    // The flag stays false after a refusal, so the next use starts again from the first setting.
    if (!Succeeded(raw)) throw ErrorOf(conn_, raw);
    PQclear(raw);
  }
  sessionSet_ = true;
}

PgResult PgConnection::Exec(const char* sql, const std::vector<PgParam>& params) {
  SetUpSession();
  const std::vector<const char*> values = ParamValues(params);
  // The null types leave the server to infer each parameter's type, and the final 0 asks for
  // results as text, which Text and Int rely on.
  pg_result* raw =
      PQexecParams(conn_, sql, static_cast<int>(params.size()), nullptr, values.data(), nullptr, nullptr, 0);
  if (!Succeeded(raw)) throw ErrorOf(conn_, raw);
  return PgResult(raw);
}

const char* PgConnection::PreparedName(const PgStatement& statement) {
  if (!statement.prepared) return nullptr;
  if (const auto found = prepared_.find(statement.sql); found != prepared_.end()) return found->second.c_str();
  // Names count up from the map's size: lv_0, then lv_1. An entry is added only after the server
  // accepts it, and entries go only all together in Reset, so no name is used twice in a session.
  std::string name = "lv_" + std::to_string(prepared_.size());
  pg_result* raw = PQprepare(conn_, name.c_str(), statement.sql, 0, nullptr);
  if (!Succeeded(raw)) throw ErrorOf(conn_, raw);
  PQclear(raw);
  // The pointer stays good while more statements are added, because an unordered_map does not move
  // its elements when it grows. SendPart depends on this when it collects several names; Reset
  // ends their validity.
  return prepared_.emplace(statement.sql, std::move(name)).first->second.c_str();
}

std::vector<PgResult> PgConnection::ExecAll(const std::vector<PgStatement>& statements) {
  SetUpSession();
  std::vector<PgResult> results;
  results.reserve(statements.size());
  // With 1200 statements the parts are 0 to 512, 512 to 1024 and 1024 to 1200. Each is read in
  // full before the next is sent, and a refusal throws before later parts go out.
  for (std::size_t from = 0; from < statements.size(); from += kBatchLimit) {
    const std::size_t to = std::min(statements.size(), from + kBatchLimit);
    SendPart(statements, from, to, true);
    ReceivePart(to - from, results);
  }
  return results;
}

void PgConnection::Send(const std::vector<PgStatement>& statements) {
  // Checked before anything is sent, so an oversized batch leaves the connection as it was.
  if (statements.size() > kBatchLimit) throw PgError("more statements than one batch holds", "");
  SetUpSession();
  try {
    SendPart(statements, 0, statements.size(), false);
  } catch (const PgError&) {
    // Made again at its next use, not by the sender (which may hold a lock others wait for).
    broken_ = true;
    throw;
  }
  sent_ = statements.size();
}

std::vector<PgResult> PgConnection::Receive() {
  std::vector<PgResult> results;
  results.reserve(sent_);
  // The count is zeroed before reading, so a throw does not leave it behind for another Receive.
  ReceivePart(std::exchange(sent_, 0), results);
  return results;
}

void PgConnection::SendPart(const std::vector<PgStatement>& statements, std::size_t from, std::size_t to, bool again) {
  // Those to be prepared and not yet are prepared first, each once on the connection.
  std::vector<const char*> names;
  names.reserve(to - from);
  // This has to come before pipeline mode, in which libpq does not allow the blocking PQprepare.
  for (std::size_t at = from; at < to; ++at) names.push_back(PreparedName(statements[at]));
  if (PQenterPipelineMode(conn_) != 1) throw ErrorOf(conn_, nullptr);
  for (std::size_t at = from; at < to; ++at) {
    const PgStatement& statement = statements[at];
    const std::vector<const char*> values = ParamValues(statement.params);
    const int count = static_cast<int>(statement.params.size());
    const char* name = names[at - from];
    const int sent = name ? PQsendQueryPrepared(conn_, name, count, values.data(), nullptr, nullptr, 0)
                          : PQsendQueryParams(conn_, statement.sql, count, nullptr, values.data(), nullptr, nullptr, 0);
    if (sent != 1) throw again ? Lost(static_cast<int>(at)) : ErrorOf(conn_, nullptr, static_cast<int>(at));
  }
  // The sync marks the end of the part and flushes it; ReceivePart reads up to its matching
  // result.
  if (PQpipelineSync(conn_) != 1) throw again ? Lost(-1) : ErrorOf(conn_, nullptr);
}

PgError PgConnection::Lost(int statement) {
  // What was sent is not waited for when the connection fails: it is made again (and, when that
  // fails, before its next use).
  PgError fault = ErrorOf(conn_, nullptr, statement);
  Reset();
  return fault;
}

void PgConnection::ReceivePart(std::size_t count, std::vector<PgResult>& results) {
  std::optional<PgError> refused;
  for (std::size_t at = 0; at < count; ++at) {
    pg_result* raw = PQgetResult(conn_);
    if (!raw) throw Lost(static_cast<int>(at));
    if (Succeeded(raw)) {
      results.emplace_back(raw);
    } else {
      // The one refused, then those the server skipped after it.
      if (!refused && PQresultStatus(raw) != PGRES_PIPELINE_ABORTED) {
        // The refusal is held back, not thrown, so the remaining results are still read. With
        // three statements and the second refused, this keeps place 1, and the third comes back as
        // aborted. ErrorOf frees the result, so only the other branch clears it.
        refused = ErrorOf(conn_, raw, static_cast<int>(at));
      } else {
        PQclear(raw);
      }
      results.emplace_back(nullptr);
    }
    // Each statement's results end with a null.
    while (pg_result* more = PQgetResult(conn_)) PQclear(more);
  }
  // The end of the part, then the connection out of the batch's mode.
  while (pg_result* sync = PQgetResult(conn_)) {
    const bool end = PQresultStatus(sync) == PGRES_PIPELINE_SYNC;
    PQclear(sync);
    if (end) break;
  }
  // libpq refuses to leave pipeline mode while results are pending, so this follows the reading
  // above; only then is a refusal thrown, on a connection ready for ordinary statements.
  if (PQexitPipelineMode(conn_) != 1) throw Lost(-1);
  if (refused) throw *refused;
}

void PgConnection::RollbackIfOpen() {
  const PGTransactionStatusType status = PQtransactionStatus(conn_);
  // A refused statement between BEGIN and COMMIT makes the server skip the COMMIT, which leaves
  // the block in the error state. An idle or lost connection has nothing to roll back.
  if (status != PQTRANS_INTRANS && status != PQTRANS_INERROR) return;
  try {
    Exec("ROLLBACK");
  } catch (const PgError&) {
    // The connection is gone: the server has rolled the transaction back itself.
  }
}

std::string PgAddressForLog(const std::string& address) {
  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(address.c_str(), &error);
  if (error) PQfreemem(error);
  if (!options) return "postgresql://(an address that does not read)";
  std::map<std::string, std::string> named;
  for (const PQconninfoOption* option = options; option->keyword; ++option) {
    // Unset and empty options are left out, so part gives "" for them. The values are copied
    // because PQconninfoFree releases the originals.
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
