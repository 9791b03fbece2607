#pragma once
// A connection to a PostgreSQL server through libpq: statements with their parameters always bound
// (never spliced into the statement's text), their results as texts, and the server's errors with
// their SQLSTATE.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct pg_conn;
struct pg_result;

namespace lv::services::gameserver::postgresql {

// A statement the server refused, or a connection that failed: what libpq says, the SQLSTATE of
// the server's error ("" when the server gave none) and, in a batch, the place of the statement
// refused (-1: none, or not in a batch).
class PgError : public std::runtime_error {
 public:
  PgError(const std::string& what, std::string sqlState, int statement = -1)
      : std::runtime_error(what), sqlState_(std::move(sqlState)), statement_(statement) {}
  const std::string& SqlState() const { return sqlState_; }
  int Statement() const { return statement_; }

 private:
  std::string sqlState_;
  int statement_;
};

// One statement's result: its rows' columns as texts.
class PgResult {
 public:
  explicit PgResult(pg_result* result);
  int Rows() const;
  // The column's text ("" for NULL) and whether it is NULL.
  std::string_view Text(int row, int column) const;
  bool IsNull(int row, int column) const;
  std::int64_t Int(int row, int column) const;
  // The rows a write changed.
  std::uint64_t Affected() const;

 private:
  struct Free {
    void operator()(pg_result* result) const;
  };
  std::unique_ptr<pg_result, Free> result_;
};

// A parameter of a statement: a text, or NULL.
using PgParam = std::optional<std::string>;

// A statement of a batch, with its parameters; one run often is prepared once on the connection
// (parsed and planned there once) and then only executed.
struct PgStatement {
  const char* sql = nullptr;
  std::vector<PgParam> params;
  bool prepared = false;
};

class PgConnection {
 public:
  // Connects to the server the address names (a "postgresql://" address or libpq's key words);
  // PgError with libpq's reason (which never holds the password) when it cannot.
  explicit PgConnection(const std::string& address);
  ~PgConnection();
  PgConnection(const PgConnection&) = delete;
  PgConnection& operator=(const PgConnection&) = delete;

  // Runs one statement with its parameters bound ($1, $2, ...); PgError when the server refuses it.
  PgResult Exec(const char* sql, const std::vector<PgParam>& params = {});
  // Runs the statements in their order in one round trip (sent together, then their results read;
  // one for each kBatchLimit of them): each one's result. When the server refuses one, it runs
  // none after it, and the PgError names its place.
  std::vector<PgResult> ExecAll(const std::vector<PgStatement>& statements);
  // ExecAll in two steps: the statements (at most kBatchLimit) are sent, and their results read
  // by the next Receive, which the connection's next use has to be (a thread other than the
  // sender's may call it). A send that fails throws PgError; the connection is made again by the
  // next ReconnectIfLost (not by the sender, which may hold a lock others wait for).
  void Send(const std::vector<PgStatement>& statements);
  std::vector<PgResult> Receive();
  // Rolls back the transaction block left open or failed by a refused statement, if there is one.
  void RollbackIfOpen();
  // Connects again when the connection was lost (its next statement then runs on the new one).
  void ReconnectIfLost();
  // Whether it is connected (not lost, nor broken by a failed Send).
  bool Connected() const;
  // The session's settings ("SET ..."), run now and again on each connection made again, before
  // its first statement; PgError when the server refuses one.
  void SetSession(std::vector<std::string> statements);

 private:
  // The statements sent before their results are read: their results (command tags and a few short
  // rows) stay far below what the server's buffers hold, so it never waits for this side to read.
  static constexpr std::size_t kBatchLimit = 512;
  // Sends them in the batch's mode; `again`: a failure makes the connection again at once.
  void SendPart(const std::vector<PgStatement>& statements, std::size_t from, std::size_t to, bool again);
  void ReceivePart(std::size_t count, std::vector<PgResult>& results);
  // The statements sent and not yet received.
  std::size_t sent_ = 0;
  // A send failed: the connection is made again before its next use.
  bool broken_ = false;
  // The name the statement is prepared under on this connection (prepared now when it is not yet);
  // nullptr for one that is not to be prepared.
  const char* PreparedName(const PgStatement& statement);
  // The connection was made again: what was prepared on it is gone, and its session's settings.
  void Reset();
  // The connection failed at the statement `statement` of a batch (-1: at its end): made again,
  // the error to throw.
  PgError Lost(int statement);
  // Runs the session's settings on a connection that lacks them.
  void SetUpSession();

  std::string address_;
  pg_conn* conn_ = nullptr;
  // The statements prepared on the connection, by their text.
  std::unordered_map<std::string, std::string> prepared_;
  std::vector<std::string> session_;
  bool sessionSet_ = true;
};

// The address as it may be shown and logged: the user, host, port and database it names, never
// its password ("postgresql://world@db.example:5432/lumaville"); key words or a query string that
// hold a password keep every other part.
std::string PgAddressForLog(const std::string& address);

}  // namespace lv::services::gameserver::postgresql
