#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Encodings, compression, ciphers, digests and signatures for stored values, cloud saves and gift
// codes, over zlib and OpenSSL. Every operation is a pure function of its arguments; input that
// does not decode (Base64 with a stray character, a broken Deflate stream, cipher text whose
// padding does not check) throws engine::FormatError, and a failure of a library engine::Error.

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

/// The bytes of a text, as they stand (UTF-8 in, UTF-8 out).
ByteView AsBytes(std::string_view text);
std::string_view AsText(ByteView bytes);
std::string ToString(ByteView bytes);

/// Standard Base64 with "=" padding and no line breaks.
std::string ToBase64(ByteView bytes);
enum class Base64Mode {
    /// Takes what a lenient reader would: missing padding, and spaces and line breaks anywhere.
    Lenient,
    /// Takes only the exact text that ToBase64 makes of some bytes, so one value has one text.
    Canonical,
};
Bytes FromBase64(std::string_view text, Base64Mode mode = Base64Mode::Lenient);

/// The largest output that Inflate gives unless asked for more: far beyond any save, and small
/// enough that a hostile stream cannot exhaust memory.
constexpr std::size_t kDefaultInflateLimit = 64u << 20;
/// A raw Deflate stream (no zlib or gzip header) of the bytes.
Bytes Deflate(ByteView bytes);
/// The bytes of a raw Deflate stream. A stream that is broken, ends early, has bytes after its
/// end or would give more than maxSize bytes throws FormatError.
Bytes Inflate(ByteView stream, std::size_t maxSize = kDefaultInflateLimit);

/// `count` bytes from the system's cryptographically secure source.
Bytes SecureRandomBytes(std::size_t count);

/// DES in CBC mode with PKCS#7 padding; key and initialisation vector are 8 bytes each.
Bytes DesCbcEncrypt(ByteView key, ByteView iv, ByteView plain);
Bytes DesCbcDecrypt(ByteView key, ByteView iv, ByteView cipher);

enum class HashKind { Sha1, Sha256 };
/// PBKDF2 (RFC 2898) with HMAC over the given hash.
Bytes Pbkdf2(ByteView password, ByteView salt, int iterations, std::size_t length,
             HashKind hash = HashKind::Sha1);

std::array<std::uint8_t, 16> Md5(ByteView data);
std::array<std::uint8_t, 20> Sha1(ByteView data);
std::array<std::uint8_t, 32> Sha256(ByteView data);

/// Whether `signature` is a valid RSA PKCS#1 v1.5 signature with SHA-256 of `message` under the
/// public key, given as PEM text ("-----BEGIN PUBLIC KEY-----" or "RSA PUBLIC KEY") or as DER
/// bytes (SubjectPublicKeyInfo or PKCS#1). A key that does not read answers false, as a wrong
/// signature does.
bool VerifyRsaSha256(ByteView publicKey, ByteView message, ByteView signature);

/// Lower-case hexadecimal digits.
std::string ToHex(ByteView bytes);

}  // namespace engine
