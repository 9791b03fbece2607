#pragma once
// Commits written together: while a GroupedCommits is open on a thread, the end of the thread's
// outermost LocalServer::Transaction, when other threads wait to begin one, hands its changes to
// the transactions after it instead of writing them: the store writes them all in one commit, at
// the end of the transaction after which nobody waits (or of one that may not wait), outside the
// server's lock, and Transaction::Commit returns only once that commit is written (and throws, as
// its own failed commit would, when the store refused it: no transaction of the group is kept
// then). A thread that opens one holds no lock another thread may need to end its transaction.
//
// An answer that waits for its commit without its thread: while an AnswerLater is open on a
// thread, the end of the thread's outermost transaction under a GroupedCommits(kMayAnswerLater)
// whose commit is still to be written (by another thread, or with the transactions after it)
// returns at once, the wait handed to the AnswerLater (Waiting), and the thread goes on to other
// work. The answer still goes out only once that commit is written, and when the store refuses
// it, it is the refusal's (Pending::instead) and the notifications kept for it are dropped.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace lv::services::gameserver {

class GroupedCommits {
 public:
  enum MayAnswerLater { kMayAnswerLater };
  GroupedCommits();
  // Also lets the end hand its wait to the thread's AnswerLater, when one is open.
  explicit GroupedCommits(MayAnswerLater);
  ~GroupedCommits();
  GroupedCommits(const GroupedCommits&) = delete;
  GroupedCommits& operator=(const GroupedCommits&) = delete;

  // Whether one is open on the calling thread, and whether it lets the answer wait without it.
  static bool OnThisThread();
  static bool AnswerMayWait();

 private:
  bool outer_;
  bool mayWaitBefore_;
};

// Makes each of the notifications held for an answer, in order; one that fails is logged and the
// others are still made.
void DeliverEach(const std::vector<std::function<void()>>& deliveries);

class AnswerLater {
 public:
  // The wait of one answer for its commit.
  class Pending : public std::enable_shared_from_this<Pending> {
   public:
    // Set on the answer's thread by the code whose transaction ended, before WhenSettled: what is
    // run once the commit is written (the notifications the answer held), and the answer in place
    // of its own when the store refused it (from the refusal's message; none: the answer stands).
    std::vector<std::function<void()>> kept;
    std::function<std::string(const std::string& refusal)> instead;

    // Runs `then` once the commit is written or refused: at once when it is already, or else on
    // the thread that wrote it, no lock of the server's held (it may take none of the server's or
    // the world's locks, nor wait: it hands the answer to the answer's own thread).
    void WhenSettled(std::function<void(const std::shared_ptr<Pending>&)> then);
    // Once settled, on the answer's thread: runs `kept` and gives nothing when the commit was
    // written, or gives the answer instead when it was refused.
    std::optional<std::string> Finish();
    // The server's: the commit's end, with the store's refusal when it refused it.
    void Settle(std::optional<std::string> refusal);

   private:
    std::mutex mutex_;
    bool settled_ = false;
    std::optional<std::string> refusal_;
    std::function<void(const std::shared_ptr<Pending>&)> then_;
  };

  AnswerLater();
  ~AnswerLater();
  AnswerLater(const AnswerLater&) = delete;
  AnswerLater& operator=(const AnswerLater&) = delete;

  // The wait handed to it, or null when the answer need not wait.
  const std::shared_ptr<Pending>& Waiting() const { return waiting_; }
  // The innermost one open on the calling thread, or null.
  static AnswerLater* OnThisThread();
  // The server's: the thread's transaction ended with its commit still to be written.
  void HandOver(std::shared_ptr<Pending> pending) { waiting_ = std::move(pending); }

 private:
  AnswerLater* outer_;
  std::shared_ptr<Pending> waiting_;
};

}  // namespace lv::services::gameserver
