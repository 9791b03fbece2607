#pragma once
// Commits written together: while a GroupedCommits is open on a thread, the end of the thread's
// outermost LocalServer::Transaction, when other threads wait to begin one, hands its changes to
// the transactions after it instead of writing them: the store writes them all in one commit, at
// the end of the transaction after which nobody waits (or of one that may not wait), outside the
// server's lock, and Transaction::Commit returns only once that commit is written (and throws, as
// its own failed commit would, when the store refused it: no transaction of the group is kept
// then). A thread that opens one holds no lock another thread may need to end its transaction.
namespace lv::services::gameserver {

class GroupedCommits {
 public:
  GroupedCommits();
  ~GroupedCommits();
  GroupedCommits(const GroupedCommits&) = delete;
  GroupedCommits& operator=(const GroupedCommits&) = delete;

  // Whether one is open on the calling thread.
  static bool OnThisThread();

 private:
  bool outer_;
};

}  // namespace lv::services::gameserver
