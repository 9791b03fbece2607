#include "engine/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "base/crypto.hpp"

namespace lv::engine {
namespace {

[[noreturn]] void Fail(const char* what, const std::filesystem::path& path, int error) {
  throw std::filesystem::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

void WriteFully(int fd, const std::uint8_t* data, std::size_t size, const std::filesystem::path& path) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("cannot write file", path, errno);
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

void WriteAtomically(const std::filesystem::path& path, ByteSpan bytes, FileAccess access) {
  if (path.filename().empty()) Fail("cannot write file", path, EISDIR);
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  // A hidden name beside the target, unique to this write (so that concurrent writers never share
  // one), on the same file system so that the rename is atomic.
  std::string tempName = path.filename().string();
  tempName.insert(tempName.begin(), '.');
  tempName.append(".tmp-").append(ToHexLower(RandomBytes(6)));
  const std::filesystem::path temp = folder / tempName;
  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                 access == FileAccess::OwnerOnly ? 0600 : 0666));
  if (fd.get() < 0) Fail("cannot write file", path, errno);
  try {
    WriteFully(fd.get(), bytes.data(), bytes.size(), path);
    if (::fsync(fd.get()) != 0) Fail("cannot write file", path, errno);
    if (::close(fd.release()) != 0) Fail("cannot write file", path, errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) Fail("cannot write file", path, errno);
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
  // The rename itself reaches the disk with the folder's entry.
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) (void)::fsync(dir.get());
}

}  // namespace

bool File::Exists(const std::filesystem::path& path) noexcept {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

namespace {

// The whole file, read straight into the result (bytes or text), sized from the file and grown if
// the file grows meanwhile.
template <class Buffer>
Buffer ReadWhole(const std::filesystem::path& path) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) Fail("cannot read file", path, errno);
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) Fail("cannot read file", path, errno);
  if (S_ISDIR(info.st_mode)) Fail("cannot read file", path, EISDIR);
  Buffer out;
  out.resize(info.st_size > 0 ? static_cast<std::size_t>(info.st_size) + 1 : 64 * 1024);
  std::size_t got = 0;
  for (;;) {
    if (got == out.size()) out.resize(out.size() * 2);
    const ssize_t n = ::read(fd.get(), out.data() + got, out.size() - got);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("cannot read file", path, errno);
    }
    got += static_cast<std::size_t>(n);
  }
  out.resize(got);
  return out;
}

}  // namespace

Bytes File::ReadAllBytes(const std::filesystem::path& path) { return ReadWhole<Bytes>(path); }

// Read into the text itself: a copy of the bytes into a string doubled the memory touched for
// each large file (the master-data cache, the content bundles).
std::string File::ReadAllText(const std::filesystem::path& path) {
  std::string text = ReadWhole<std::string>(path);
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
      static_cast<unsigned char>(text[2]) == 0xBF) {
    text.erase(0, 3);
  }
  return text;
}

void File::WriteAllBytes(const std::filesystem::path& path, ByteSpan bytes, FileAccess access) {
  WriteAtomically(path, bytes, access);
}

void File::WriteAllText(const std::filesystem::path& path, std::string_view text, FileAccess access) {
  WriteAtomically(path, AsBytes(text), access);
}

bool File::WriteAllTextIfChanged(const std::filesystem::path& path, std::string_view text, FileAccess access) {
  std::error_code ec;
  if (std::filesystem::file_size(path, ec) == text.size() && !ec && ToString(ReadAllBytes(path)) == text) return false;
  WriteAtomically(path, AsBytes(text), access);
  return true;
}

bool File::Delete(const std::filesystem::path& path) {
  if (::unlink(path.c_str()) == 0) return true;
  if (errno == ENOENT) return false;
  Fail("cannot delete file", path, errno);
}

}  // namespace lv::engine
