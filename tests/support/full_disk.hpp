#pragma once
// A disk that fills up when a test says so, for the stores that write through SQLite: while it is
// full, every write SQLite makes to a file fails as a write to a full disk fails (SQLITE_FULL, as
// SQLite answers ENOSPC), and the files stay as they were. While a FullDisk lives, SQLite opens its
// files through it (it is SQLite's default file system); what the test opens before is not
// touched.
namespace lv::test {

class FullDisk {
 public:
  FullDisk();
  // Room again, and SQLite's own file system the default again.
  ~FullDisk();
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  // Every write from now on fails, until Free().
  void Fill();
  void Free();
};

}  // namespace lv::test
