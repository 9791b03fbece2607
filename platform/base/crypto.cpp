/*
 * Hashes, enciphers, derives keys and draws random bytes, with Nettle doing the arithmetic and
 * this code the size checks, buffer layout and error reports. The public cipher functions size a
 * result buffer and let the helpers of the unnamed namespace work inside it, in place for CBC. Key
 * schedules live in WipedContext and are cleared on every way out of a function. HMAC is built
 * from two runs of the streaming hasher, and GCM sealing takes its nonce from FillRandom. Faults
 * found here are thrown as CryptoError, but a Base64 fault passes through with its own type.
 */
#include "base/crypto.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <nettle/aes.h>
#include <nettle/cbc.h>
#include <nettle/gcm.h>
#include <nettle/memops.h>
#include <nettle/pbkdf2.h>
#include <nettle/sha2.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <istream>
#include <array>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "base/base64.hpp"
#include "base/text.hpp"

namespace lv {
namespace {

[[noreturn]] void Fail(std::string_view what) { throw CryptoError(std::string(what)); }

// Every digest, HMAC and key derivation runs through Nettle (with the processor's SHA instructions
// where it has them), as the ciphers below do: the program is then linked with no library of
// OpenSSL's, whose loading and symbol binding at every start cost more than a start's hashing. The
// certificate checks use the OpenSSL that libcurl brings in when it is first opened.
void Sha256Begin(sha256_ctx& ctx) { sha256_init(&ctx); }
// An empty span may carry a null pointer, so it is not passed on to Nettle.
void Sha256Add(sha256_ctx& ctx, ByteSpan data) {
  if (!data.empty()) sha256_update(&ctx, data.size(), data.data());
}
void Sha256End(sha256_ctx& ctx, Sha256Digest& digest) { sha256_digest(&ctx, digest.size(), digest.data()); }

// A hasher's state, wiped before it is freed (it holds what an HMAC's key made of it).
void FreeSha256(void* ctx) {
  // A moved-from hasher holds null and has nothing to wipe.
  if (ctx == nullptr) return;
  SecureZero(MutableByteSpan(static_cast<std::uint8_t*>(ctx), sizeof(sha256_ctx)));
  delete static_cast<sha256_ctx*>(ctx);
}

// AES runs through Nettle (with the processor's AES and carry-less multiply instructions where it
// has them): it needs no set-up, where OpenSSL's first cipher fetch reads its configuration and
// builds its provider's whole table of ciphers, a sixteenth of a warm start that opens only the
// local store. A key schedule is wiped when it goes.
template <class Context>
struct WipedContext {
  Context ctx;
  WipedContext() = default;
  // Not copyable, so a key schedule exists in one place and is wiped there.
  WipedContext(const WipedContext&) = delete;
  WipedContext& operator=(const WipedContext&) = delete;
  // Runs during stack unwinding too, so a throw for bad padding also leaves no key schedule
  // behind.
  ~WipedContext() { SecureZero(MutableByteSpan(reinterpret_cast<std::uint8_t*>(&ctx), sizeof ctx)); }
};

// The block functions in the shape Nettle's chaining modes call.
void Aes256EncryptBlocks(const void* ctx, std::size_t length, std::uint8_t* dst, const std::uint8_t* src) {
  aes256_encrypt(static_cast<const aes256_ctx*>(ctx), length, dst, src);
}
void Aes256DecryptBlocks(const void* ctx, std::size_t length, std::uint8_t* dst, const std::uint8_t* src) {
  aes256_decrypt(static_cast<const aes256_ctx*>(ctx), length, dst, src);
}

void CheckKey(ByteSpan key) {
  if (key.size() != kAes256KeySize) {
    throw CryptoError(
        fmt::format("an AES-256 key is {} bytes, this one is {}", kAes256KeySize, key.size()));
  }
}

void CheckKeyAndIv(ByteSpan key, ByteSpan iv) {
  CheckKey(key);
  if (iv.size() != kAesBlockSize) {
    throw CryptoError(fmt::format("an AES-CBC initialisation vector is {} bytes, this one is {}",
                                  kAesBlockSize, iv.size()));
  }
}

// Encrypts into `out` (room for plaintext + one block); returns the ciphertext length.
std::size_t CbcEncryptInto(ByteSpan plaintext, ByteSpan key, ByteSpan iv, std::uint8_t* out) {
  CheckKeyAndIv(key, iv);
  // PKCS#7: one to sixteen bytes, each the count of them.
  const std::size_t whole = plaintext.size() / kAesBlockSize * kAesBlockSize;
  // There is always padding: 20 bytes give whole 16, pad 12 and size 32, while 32 bytes give pad
  // 16 and size 48, a full block of padding. Without that extra block the decryption could not
  // tell padding from text.
  const std::size_t pad = kAesBlockSize - (plaintext.size() - whole);
  const std::size_t size = whole + kAesBlockSize;
  // memmove lets the plaintext overlap `out`; from here on the padded text is enciphered where it
  // lies.
  if (!plaintext.empty()) std::memmove(out, plaintext.data(), plaintext.size());
  std::memset(out + plaintext.size(), static_cast<int>(pad), pad);
  WipedContext<aes256_ctx> aes;
  aes256_set_encrypt_key(&aes.ctx, key.data());
  // Nettle overwrites the vector it is given with the last ciphertext block, so it works on a copy
  // and the caller's IV stays as it was.
  std::array<std::uint8_t, kAesBlockSize> chain{};
  std::memcpy(chain.data(), iv.data(), kAesBlockSize);
  cbc_encrypt(&aes.ctx, Aes256EncryptBlocks, kAesBlockSize, chain.data(), size, out, out);
  return size;
}

// Decrypts `size` bytes in place; returns the plaintext length once the padding is removed.
std::size_t CbcDecryptInPlace(std::uint8_t* data, std::size_t size, ByteSpan key, ByteSpan iv) {
  CheckKeyAndIv(key, iv);
  // Must come before the deciphering: Nettle takes whole blocks only, and with a size of 0 `last`
  // below would point before the buffer.
  if (size == 0 || size % kAesBlockSize != 0) {
    throw CryptoError(fmt::format(
        "an AES-CBC ciphertext is a whole number of 16-byte blocks, this one is {} bytes", size));
  }
  WipedContext<aes256_ctx> aes;
  // CBC decryption runs the block cipher backwards and so needs the decrypting key schedule, not
  // the one used by CbcEncryptInto.
  aes256_set_decrypt_key(&aes.ctx, key.data());
  std::array<std::uint8_t, kAesBlockSize> chain{};
  std::memcpy(chain.data(), iv.data(), kAesBlockSize);
  cbc_decrypt(&aes.ctx, Aes256DecryptBlocks, kAesBlockSize, chain.data(), size, data, data);
  // The padding's bytes are checked without a branch on where they differ.
  const std::uint8_t* last = data + size - kAesBlockSize;
  const std::uint8_t pad = last[kAesBlockSize - 1];
  // A valid count is 1 to 16. Faults are gathered in `bad` and not returned at once, so the loop
  // below runs in full for a wrong count too.
  unsigned bad = static_cast<unsigned>(pad == 0) | static_cast<unsigned>(pad > kAesBlockSize);
  // With pad 3, `inPad` is 1 for i = 13, 14 and 15, where 16 - i is 3, 2 and 1, and those bytes
  // must all be 3. The other positions are visited but masked out.
  for (std::size_t i = 0; i < kAesBlockSize; ++i) {
    const unsigned inPad = static_cast<unsigned>(kAesBlockSize - i <= pad);
    bad |= inPad & static_cast<unsigned>(last[i] != pad);
  }
  if (bad != 0) {
    throw CryptoError(
        "AES-CBC padding is invalid (the ciphertext is damaged or was made with another key or IV)");
  }
  // No underflow is possible: pad is at most 16 and size at least 16. A block of nothing but
  // padding gives 0, the empty plaintext. The padding bytes stay in the buffer until the caller
  // cuts it to this length.
  return size - pad;
}

// Lets the throwing and the optional form of opening share one routine and differ only in how they
// report the result.
enum class OpenFailure { None, TooShort, Authentication };

OpenFailure GcmOpenInto(ByteSpan sealed, ByteSpan key, ByteSpan associatedData, Bytes& out) {
  // A key of the wrong size throws here, ahead of any look at the message, and so is never
  // returned as an OpenFailure.
  CheckKey(key);
  if (sealed.size() < kGcmOverhead) return OpenFailure::TooShort;
  // A 40-byte message holds a 12-byte nonce, 12 bytes of text and the 16-byte tag. At exactly 28
  // bytes the text is empty, which is valid, and the tag is still checked.
  const std::size_t textSize = sealed.size() - kGcmOverhead;
  const std::uint8_t* nonce = sealed.data();
  const std::uint8_t* text = nonce + kGcmNonceSize;

  WipedContext<gcm_aes256_ctx> gcm;
  gcm_aes256_set_key(&gcm.ctx, key.data());
  gcm_aes256_set_iv(&gcm.ctx, kGcmNonceSize, nonce);
  // The order is fixed by GCM: key, nonce, associated data, text, then the tag. Associated data
  // added after the text would not be accepted.
  if (!associatedData.empty()) gcm_aes256_update(&gcm.ctx, associatedData.size(), associatedData.data());
  out.assign(textSize, 0);
  // The text is deciphered before the tag is known to match, so `out` must not be used until the
  // comparison below has passed.
  if (textSize != 0) gcm_aes256_decrypt(&gcm.ctx, textSize, out.data(), text);
  std::array<std::uint8_t, kGcmTagSize> tag{};
  gcm_aes256_digest(&gcm.ctx, kGcmTagSize, tag.data());
  // memeql_sec returns 0 for a difference and takes the same time wherever the tags differ.
  if (memeql_sec(tag.data(), text + textSize, kGcmTagSize) == 0) {
    // Wiped before the clear, since clear only sets the size to 0 and would leave the
    // unauthenticated text in the vector's storage.
    SecureZero(out);
    out.clear();
    return OpenFailure::Authentication;
  }
  return OpenFailure::None;
}

// `digits` must hold sixteen characters, indexed by value; the caller picks the case with it. The
// byte 0x3F appends digits[3] and then digits[15], so the high half comes first.
void AppendHex(ByteSpan bytes, const char* digits, std::string& out) {
  out.reserve(out.size() + bytes.size() * 2);
  for (const std::uint8_t b : bytes) {
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 0x0F]);
  }
}

// 256 KiB per read, which bounds the memory used for hashing a stream or file of whatever length.
constexpr std::size_t kReadBlock = 256 * 1024;

}  // namespace

// ---- SHA-256 ----------------------------------------------------------------------------------

Sha256Digest Sha256(ByteSpan data) {
  // The context is on the stack, so a one-shot hash needs no heap allocation, unlike Sha256Hasher.
  sha256_ctx ctx;
  Sha256Begin(ctx);
  Sha256Add(ctx, data);
  Sha256Digest digest{};
  Sha256End(ctx, digest);
  return digest;
}

Sha256Hasher::Sha256Hasher() {
  // The nothrow form turns a failed allocation into a CryptoError. The context is left
  // uninitialised here; the first Update sets it up, as `started_` is still false.
  auto* ctx = new (std::nothrow) sha256_ctx;
  if (ctx == nullptr) Fail("cannot allocate a digest context");
  ctx_ = ctx;
}

Sha256Hasher::~Sha256Hasher() { FreeSha256(ctx_); }

// Leaves the source with no context and not started, the state that Update recognises and repairs.
Sha256Hasher::Sha256Hasher(Sha256Hasher&& other) noexcept
    : ctx_(std::exchange(other.ctx_, nullptr)), started_(std::exchange(other.started_, false)) {}

Sha256Hasher& Sha256Hasher::operator=(Sha256Hasher&& other) noexcept {
  // Without this test a self-move would free the context and then lose it.
  if (this != &other) {
    FreeSha256(ctx_);
    ctx_ = std::exchange(other.ctx_, nullptr);
    started_ = std::exchange(other.started_, false);
  }
  return *this;
}

void Sha256Hasher::Update(ByteSpan data) {
  if (ctx_ == nullptr) *this = Sha256Hasher();  // a moved-from hasher works as a new one
  auto& ctx = *static_cast<sha256_ctx*>(ctx_);
  // Starting late covers both a new hasher and one that has finished: each begins a fresh digest
  // at its next Update. The assignment above also resets `started_`, so a replaced context is
  // initialised here.
  if (!started_) {
    Sha256Begin(ctx);
    started_ = true;
  }
  Sha256Add(ctx, data);
}

Sha256Digest Sha256Hasher::Finish() {
  Update(ByteSpan{});  // starts the digest when nothing was added: the hash of no bytes
  Sha256Digest digest{};
  Sha256End(*static_cast<sha256_ctx*>(ctx_), digest);
  // Makes the next Update start over. A second Finish with no Update between them therefore gives
  // the hash of no bytes, not the previous digest again.
  started_ = false;
  return digest;
}

Sha256Digest Sha256OfStream(std::istream& stream) {
  // A stream already failed (a file that did not open) would otherwise hash as no bytes.
  if (!stream) throw CryptoError("SHA-256: the stream is not readable");
  Sha256Hasher hasher;
  std::vector<char> buffer(kReadBlock);
  // The last, short read sets the stream's end and fail bits but still reports its bytes in
  // gcount, so they are hashed before the loop ends. A stream of 300 KiB gives reads of 262144 and
  // 45056 bytes.
  while (stream) {
    stream.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto got = static_cast<std::size_t>(stream.gcount());
    if (got != 0) hasher.Update(AsBytes(std::string_view(buffer.data(), got)));
  }
  // Only `bad` marks a read error at this point; `fail` is also set by simply reaching the end.
  if (stream.bad()) throw CryptoError("SHA-256: the stream could not be read to its end");
  return hasher.Finish();
}

Sha256Digest Sha256OfFile(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    throw CryptoError(fmt::format("SHA-256: cannot open {}: {}", path.string(), std::strerror(errno)));
  }
  // Closes the descriptor on every way out, including the throw for a failed read and one from the
  // hasher or the buffer's allocation.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  Sha256Hasher hasher;
  std::vector<std::uint8_t> buffer(kReadBlock);
  for (;;) {
    // A short read is normal and just hashed; only 0 means the end of the file. A read interrupted
    // by a signal is repeated, and as it delivered nothing, no byte is lost or hashed twice.
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      throw CryptoError(
          fmt::format("SHA-256: cannot read {}: {}", path.string(), std::strerror(errno)));
    }
    hasher.Update(ByteSpan(buffer.data(), static_cast<std::size_t>(got)));
  }
  return hasher.Finish();
}

// ---- Hexadecimal ------------------------------------------------------------------------------

std::string ToHexUpper(ByteSpan bytes) {
  std::string out;
  AppendHex(bytes, "0123456789ABCDEF", out);
  return out;
}

std::string ToHexLower(ByteSpan bytes) {
  std::string out;
  AppendHex(bytes, "0123456789abcdef", out);
  return out;
}

Bytes FromHex(std::string_view hex) {
  if (hex.size() % 2 != 0) {
    throw CryptoError(fmt::format("hexadecimal text has an odd number of digits ({})", hex.size()));
  }
  // An empty text passes the check above and gives an empty result.
  Bytes out(hex.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const int hi = HexDigitValue(hex[2 * i]);
    const int lo = HexDigitValue(hex[2 * i + 1]);
    // A negative value marks a character that is no digit. The first bad one is reported: "4G"
    // fails with offset 1, "G4" with offset 0.
    if (hi < 0 || lo < 0) {
      throw CryptoError(fmt::format("not a hexadecimal digit at offset {}", hi < 0 ? 2 * i : 2 * i + 1));
    }
    // The first digit is the high half: "3f" gives 3 << 4 | 15 = 63.
    out[i] = static_cast<std::uint8_t>(hi << 4 | lo);
  }
  return out;
}

// ---- HMAC-SHA256 ------------------------------------------------------------------------------

Sha256Digest HmacSha256(ByteSpan key, ByteSpan data) {
  // RFC 2104 over the hasher above.
  constexpr std::size_t kBlock = 64;
  std::array<std::uint8_t, kBlock> pad{};
  // A key longer than a block is replaced by its 32-byte hash; one of exactly 64 bytes is used as
  // it is. Whatever the key does not fill stays zero, as HMAC requires.
  if (key.size() > kBlock) {
    const Sha256Digest shortened = Sha256(key);
    std::memcpy(pad.data(), shortened.data(), shortened.size());
  } else if (!key.empty()) {
    std::memcpy(pad.data(), key.data(), key.size());
  }
  for (std::uint8_t& b : pad) b ^= 0x36;
  Sha256Hasher inner;
  inner.Update(ByteSpan(pad.data(), pad.size()));
  inner.Update(data);
  const Sha256Digest innerDigest = inner.Finish();
  // `pad` already holds the key xor 0x36, so this one pass cancels that and applies 0x5c. The
  // plain key need not be kept for the outer hash.
  for (std::uint8_t& b : pad) b ^= 0x36 ^ 0x5c;
  Sha256Hasher outer;
  outer.Update(ByteSpan(pad.data(), pad.size()));
  outer.Update(ByteSpan(innerDigest.data(), innerDigest.size()));
  // `pad` is the key under a known mask, so it is wiped as soon as the outer hasher has taken it
  // in.
  SecureZero(MutableByteSpan(pad.data(), pad.size()));
  return outer.Finish();
}

// ---- AES-256-CBC ------------------------------------------------------------------------------

Bytes Aes256CbcEncrypt(ByteSpan plaintext, ByteSpan key, ByteSpan iv) {
  CheckKeyAndIv(key, iv);
  // The same size that CbcEncryptInto computes, 32 for a 20-byte plaintext, so the resize after it
  // does not change the length.
  Bytes out(plaintext.size() / kAesBlockSize * kAesBlockSize + kAesBlockSize);
  out.resize(CbcEncryptInto(plaintext, key, iv, out.data()));
  return out;
}

Bytes Aes256CbcDecrypt(ByteSpan ciphertext, ByteSpan key, ByteSpan iv) {
  CheckKeyAndIv(key, iv);
  // The deciphering works in place, so it is given a copy and the caller's ciphertext is left
  // unchanged.
  Bytes out(ciphertext.begin(), ciphertext.end());
  out.resize(CbcDecryptInPlace(out.data(), out.size(), key, iv));
  return out;
}

std::string Aes256CbcEncryptToBase64(ByteSpan plaintext, ByteSpan key, ByteSpan iv) {
  return Base64Encode(Aes256CbcEncrypt(plaintext, key, iv));
}

Bytes Aes256CbcDecryptFromBase64(std::string_view base64, ByteSpan key, ByteSpan iv) {
  // Checked ahead of the decoding, so a wrong key or IV size is reported before any fault in the
  // text and without decoding it first.
  CheckKeyAndIv(key, iv);
  // Decoded straight into the result and deciphered there in place: one buffer, no copy.
  // (Decoding and deciphering cache-sized slices in turn measured no faster.)
  Bytes out(Base64DecodedSize(base64));
  Base64DecodeInto(base64, out);
  // Cuts off the padding. When the deciphering throws, `out` is dropped and no partly checked
  // plaintext reaches the caller.
  out.resize(CbcDecryptInPlace(out.data(), out.size(), key, iv));
  return out;
}

// ---- AES-256-GCM ------------------------------------------------------------------------------

Bytes Aes256GcmSeal(ByteSpan plaintext, ByteSpan key, ByteSpan associatedData) {
  CheckKey(key);
  // One buffer for the whole message: 5 bytes of plaintext make 12 + 5 + 16 = 33.
  Bytes out(kGcmNonceSize + plaintext.size() + kGcmTagSize);
  std::uint8_t* nonce = out.data();
  std::uint8_t* text = nonce + kGcmNonceSize;
  // Must be new for each message, because repeating a nonce under one key breaks GCM's secrecy and
  // its authentication. Sealing the same text twice therefore gives different results.
  FillRandom(MutableByteSpan(nonce, kGcmNonceSize));

  WipedContext<gcm_aes256_ctx> gcm;
  gcm_aes256_set_key(&gcm.ctx, key.data());
  gcm_aes256_set_iv(&gcm.ctx, kGcmNonceSize, nonce);
  if (!associatedData.empty()) gcm_aes256_update(&gcm.ctx, associatedData.size(), associatedData.data());
  if (!plaintext.empty()) gcm_aes256_encrypt(&gcm.ctx, plaintext.size(), text, plaintext.data());
  // The tag covers the associated data and the ciphertext, so it is taken last and written right
  // behind the text.
  gcm_aes256_digest(&gcm.ctx, kGcmTagSize, text + plaintext.size());
  return out;
}

Bytes Aes256GcmOpen(ByteSpan sealed, ByteSpan key, ByteSpan associatedData) {
  Bytes out;
  switch (GcmOpenInto(sealed, key, associatedData, out)) {
    case OpenFailure::None: return out;
    case OpenFailure::TooShort:
      throw CryptoError(fmt::format("an AES-GCM sealed message is at least {} bytes, this one is {}",
                                    kGcmOverhead, sealed.size()));
    case OpenFailure::Authentication: break;
  }
  // Reached only for a failed authentication. The tag shows that something differs but not what,
  // hence one message for all the causes.
  throw CryptoError(
      "AES-GCM authentication failed (the message was altered, or sealed with another key or "
      "associated data)");
}

std::optional<Bytes> TryAes256GcmOpen(ByteSpan sealed, ByteSpan key, ByteSpan associatedData) {
  Bytes out;
  if (GcmOpenInto(sealed, key, associatedData, out) != OpenFailure::None) return std::nullopt;
  return out;
}

// ---- Key derivation and random bytes ----------------------------------------------------------

Bytes Pbkdf2HmacSha256(std::string_view password, ByteSpan salt, std::uint32_t iterations,
                       std::size_t length) {
  // The limits are checked before `out` is allocated, so a count or length out of range costs no
  // work.
  if (iterations == 0 || iterations > static_cast<std::uint32_t>(INT_MAX)) {
    throw CryptoError(fmt::format("PBKDF2 iteration count {} is out of range", iterations));
  }
  if (length == 0 || length > static_cast<std::size_t>(INT_MAX)) {
    throw CryptoError(fmt::format("PBKDF2 key length {} is out of range", length));
  }
  if (password.size() > static_cast<std::size_t>(INT_MAX) ||
      salt.size() > static_cast<std::size_t>(INT_MAX)) {
    throw CryptoError("PBKDF2 password or salt too long");
  }
  // An empty password or salt is allowed but may have a null data pointer; the address of this
  // byte stands in for it, with length 0.
  static const std::uint8_t kEmpty = 0;
  Bytes out(length);
  pbkdf2_hmac_sha256(password.size(),
                     password.empty() ? &kEmpty : reinterpret_cast<const std::uint8_t*>(password.data()),
                     iterations, salt.size(), salt.empty() ? &kEmpty : salt.data(), length, out.data());
  return out;
}

void FillRandom(MutableByteSpan out) {
  // The kernel's generator; a kernel without the call leaves the rest to its random device.
  std::size_t done = 0;
  // getrandom may deliver fewer bytes than asked for, so `done` tracks the progress. An
  // interrupted call is simply repeated.
  while (done < out.size()) {
    const ssize_t got = ::getrandom(out.data() + done, out.size() - done, 0);
    if (got > 0) {
      done += static_cast<std::size_t>(got);
    } else if (got < 0 && errno != EINTR) {
      // The bytes drawn so far are kept, and the device read below continues from `done`.
      break;
    }
  }
  if (done == out.size()) return;
  const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("the secure random generator failed");
  while (done < out.size()) {
    const ssize_t got = ::read(fd, out.data() + done, out.size() - done);
    if (got > 0) {
      // Ends of file count as a failure in the branch below, since repeating a read that returns 0
      // could loop forever. `errno` is looked at only when the read returned -1.
      done += static_cast<std::size_t>(got);
    } else if (got == 0 || errno != EINTR) {
      ::close(fd);
      Fail("the secure random generator failed");
    }
  }
  ::close(fd);
}

Bytes RandomBytes(std::size_t count) {
  Bytes out(count);
  FillRandom(out);
  return out;
}

void SecureZero(MutableByteSpan bytes) noexcept {
  if (!bytes.empty()) ::explicit_bzero(bytes.data(), bytes.size());
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  // Differences are collected with no early exit: 'a' ^ 'b' is 3, and once set those bits stay in
  // `diff` to the end. Only unequal lengths return at once.
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace lv

