#pragma once
// Hashing, ciphers and key derivation on Nettle, random bytes from the kernel: SHA-256 for file versions,
// AES-256-CBC for the master-data file, AES-256-GCM and PBKDF2 for the encrypted preferences.
//
// Bytes: owned results are lv::Bytes (std::vector<std::uint8_t>); inputs are lv::ByteSpan, and text
// is passed as its bytes with lv::AsBytes (base/bytes.hpp). Every failure (a key or IV of the wrong
// size, a ciphertext of the wrong length, bad padding, a tampered sealed message, an unreadable
// file, no random bytes to be had) throws lv::CryptoError; nothing here aborts on bad input.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/bytes.hpp"

namespace lv {

class CryptoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// ---- SHA-256 ----------------------------------------------------------------------------------

inline constexpr std::size_t kSha256Size = 32;
using Sha256Digest = std::array<std::uint8_t, kSha256Size>;

Sha256Digest Sha256(ByteSpan data);
inline Sha256Digest Sha256(std::string_view text) { return Sha256(AsBytes(text)); }

// Streaming SHA-256: Update any number of times, then Finish once (a finished hasher starts over
// at the next Update). Movable, not copyable.
class Sha256Hasher {
 public:
  Sha256Hasher();
  ~Sha256Hasher();
  Sha256Hasher(Sha256Hasher&& other) noexcept;
  Sha256Hasher& operator=(Sha256Hasher&& other) noexcept;
  Sha256Hasher(const Sha256Hasher&) = delete;
  Sha256Hasher& operator=(const Sha256Hasher&) = delete;

  void Update(ByteSpan data);
  void Update(std::string_view text) { Update(AsBytes(text)); }
  Sha256Digest Finish();

 private:
  void* ctx_ = nullptr;  // Nettle's sha256_ctx
  bool started_ = false;
};

// SHA-256 of the stream's remaining bytes, read in blocks (never the whole stream at once). A
// stream that is already failed (a file that did not open) or fails while read throws CryptoError.
Sha256Digest Sha256OfStream(std::istream& stream);
// SHA-256 of a file's bytes, streamed. A file that cannot be opened or read throws CryptoError
// naming the path.
Sha256Digest Sha256OfFile(const std::filesystem::path& path);

// ---- Hexadecimal ------------------------------------------------------------------------------

// Two digits per byte, in order, nothing between them.
std::string ToHexUpper(ByteSpan bytes);
std::string ToHexLower(ByteSpan bytes);
// Digits of either case, an even number of them; anything else throws CryptoError.
Bytes FromHex(std::string_view hex);

// ---- HMAC-SHA256 ------------------------------------------------------------------------------

Sha256Digest HmacSha256(ByteSpan key, ByteSpan data);

// ---- AES-256-CBC with PKCS#7 padding -----------------------------------------------------------

inline constexpr std::size_t kAes256KeySize = 32;
inline constexpr std::size_t kAesBlockSize = 16;

// The ciphertext is the padded length (a whole number of 16-byte blocks, at least one).
Bytes Aes256CbcEncrypt(ByteSpan plaintext, ByteSpan key, ByteSpan iv);
// Throws CryptoError when the ciphertext is empty or not a whole number of blocks, or when the
// padding is wrong (which a wrong key or IV also gives, with high probability).
Bytes Aes256CbcDecrypt(ByteSpan ciphertext, ByteSpan key, ByteSpan iv);

// The master-data file in one pass each way: Base64 text <-> AES-256-CBC ciphertext <-> plaintext.
// Decrypting decodes straight into the output buffer and deciphers it in place. A text that is not
// Base64 throws lv::Base64Error (base/base64.hpp); cipher faults throw CryptoError.
std::string Aes256CbcEncryptToBase64(ByteSpan plaintext, ByteSpan key, ByteSpan iv);
Bytes Aes256CbcDecryptFromBase64(std::string_view base64, ByteSpan key, ByteSpan iv);

// ---- AES-256-GCM ------------------------------------------------------------------------------

inline constexpr std::size_t kGcmNonceSize = 12;
inline constexpr std::size_t kGcmTagSize = 16;
inline constexpr std::size_t kGcmOverhead = kGcmNonceSize + kGcmTagSize;

// Seals with a fresh random nonce: the result is nonce (12) || ciphertext || tag (16). The
// associated data is authenticated, not stored: Open must be given the same.
Bytes Aes256GcmSeal(ByteSpan plaintext, ByteSpan key, ByteSpan associatedData = {});
// Throws CryptoError when the message is shorter than the overhead or fails authentication (a
// tampered message, another key, other associated data).
Bytes Aes256GcmOpen(ByteSpan sealed, ByteSpan key, ByteSpan associatedData = {});
// As Aes256GcmOpen, with nothing instead of an authentication or length failure. A key of the wrong
// size still throws: that is the caller's fault, not the message's.
std::optional<Bytes> TryAes256GcmOpen(ByteSpan sealed, ByteSpan key, ByteSpan associatedData = {});

// ---- Key derivation and random bytes ----------------------------------------------------------

// PBKDF2 with HMAC-SHA256 (RFC 8018). `iterations` and `length` must be at least 1.
Bytes Pbkdf2HmacSha256(std::string_view password, ByteSpan salt, std::uint32_t iterations,
                       std::size_t length);

// Bytes from the operating system's secure generator (getrandom, else /dev/urandom).
Bytes RandomBytes(std::size_t count);
void FillRandom(MutableByteSpan out);

// Overwrites key material in a way the optimiser keeps.
void SecureZero(MutableByteSpan bytes) noexcept;
// Equality of two secrets in a time that depends on their lengths only, not on where they differ.
bool ConstantTimeEquals(std::string_view a, std::string_view b) noexcept;

}  // namespace lv
