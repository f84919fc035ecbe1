/*
 * Wraps zlib and OpenSSL and adds hand-written Base64 and hex loops. Both DES functions meet in
 * DesCbc and the three digests in one template, while VerifyRsaSha256 goes through ReadPublicKey
 * and DerOf, which use the lenient Base64 reader for PEM text. Library handles sit in objects
 * whose destructors free them, so a throw midway leaks nothing. Lengths bound for int or uInt pass
 * ToInt or ToZlibSize, which throw rather than truncate.
 */
#include "engine/base/crypto.h"

#include "engine/base/errors.h"

#include <fmt/format.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <zlib.h>

#include <limits>
#include <memory>

namespace engine {

namespace {

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t kDesBlock = 8;
constexpr std::size_t kChunk = 16 * 1024;

// The inverse of indexing kBase64Alphabet: 'a' gives 26, '0' gives 52. White space gives -1 too,
// which is how canonical mode comes to refuse it.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct DigestContextDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// OpenSSL takes these lengths as int, and a plain cast of 3 GiB would come out negative.
int ToInt(std::size_t size) {
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw Error("data too large to encrypt");
    return static_cast<int>(size);
}

uInt ToZlibSize(std::size_t size) {
    if (size > std::numeric_limits<uInt>::max()) throw Error("data too large to compress");
    return static_cast<uInt>(size);
}

// Key and vector sizes are checked first, because OpenSSL gets them as bare pointers and would
// read past the end of a short one.
Bytes DesCbc(ByteView key, ByteView iv, ByteView input, bool encrypt) {
    if (key.size() != kDesBlock) throw FormatError(fmt::format("a DES key has 8 bytes, not {}", key.size()));
    if (iv.size() != kDesBlock) throw FormatError(fmt::format("a DES vector has 8 bytes, not {}", iv.size()));
    if (!encrypt && input.size() % kDesBlock != 0)
        throw FormatError(fmt::format("DES cipher text of {} bytes is not whole blocks", input.size()));
    // Triple DES with one key three times is single DES, and needs no legacy provider.
    std::uint8_t tripleKey[3 * kDesBlock];
    // The cipher encrypts, decrypts and encrypts again; with equal keys the middle pass undoes the
    // first, so one DES pass remains.
    for (std::size_t i = 0; i < 3; ++i)
        std::copy(key.begin(), key.end(), tripleKey + i * kDesBlock);
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> context(EVP_CIPHER_CTX_new());
    if (!context || EVP_CipherInit_ex(context.get(), EVP_des_ede3_cbc(), nullptr, tripleKey, iv.data(),
                                      encrypt ? 1 : 0) != 1)
        throw Error("DES is not available");
    // Padding adds 1 to 8 bytes, so one spare block is enough: 13 bytes become 16, and 16 become
    // 24.
    Bytes output(input.size() + kDesBlock);
    int written = 0, last = 0;
    if (EVP_CipherUpdate(context.get(), output.data(), &written, input.data(), ToInt(input.size())) != 1)
        throw Error("DES failed");
    // Finishing writes the padded last block, or checks and strips the padding when decrypting, so
    // its output goes after that of the update. Empty cipher text passes the block test above and
    // fails here, since even an empty plain text encrypts to 8 bytes.
    if (EVP_CipherFinal_ex(context.get(), output.data() + written, &last) != 1) {
        if (!encrypt) throw FormatError("DES cipher text does not decrypt: wrong key or damaged data");
        throw Error("DES failed");
    }
    output.resize(static_cast<std::size_t>(written + last));
    return output;
}

// N must be the digest length of kind: EVP_Digest writes that many bytes into the array before the
// size can be compared.
template <std::size_t N>
std::array<std::uint8_t, N> Digest(const EVP_MD* kind, ByteView data) {
    std::array<std::uint8_t, N> digest{};
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), digest.data(), &size, kind, nullptr) != 1 || size != N)
        throw Error("digest failed");
    return digest;
}

/// The DER body of a PEM text, or the bytes themselves when they are not PEM.
Bytes DerOf(ByteView key) {
    const std::string_view text = AsText(key);
    const auto begin = text.find("-----BEGIN ");
    if (begin == std::string_view::npos) return Bytes(key.begin(), key.end());
    const auto bodyStart = text.find('\n', begin);
    const auto end = text.find("-----END ", begin);
    // An END marker on the same line as BEGIN counts as broken too. The empty result makes
    // ReadPublicKey return null.
    if (bodyStart == std::string_view::npos || end == std::string_view::npos || end < bodyStart) return {};
    try {
        return FromBase64(text.substr(bodyStart, end - bodyStart));
    } catch (const FormatError&) {
        // A damaged body counts as an unreadable key, so VerifyRsaSha256 answers false instead of
        // throwing.
        return {};
    }
}

// Tries SubjectPublicKeyInfo first and bare PKCS#1 second; null means that neither parsed. The
// label of a PEM text is not consulted, the contents decide.
std::unique_ptr<EVP_PKEY, KeyDeleter> ReadPublicKey(ByteView key) {
    const Bytes der = DerOf(key);
    if (der.empty() || der.size() > static_cast<std::size_t>(std::numeric_limits<long>::max()))
        return nullptr;
    const unsigned char* cursor = der.data();
    if (EVP_PKEY* spki = d2i_PUBKEY(nullptr, &cursor, static_cast<long>(der.size())))
        return {spki, KeyDeleter()};
    // The d2i functions can advance the cursor, so the second attempt starts again from the first
    // byte.
    cursor = der.data();
    return {d2i_PublicKey(EVP_PKEY_RSA, nullptr, &cursor, static_cast<long>(der.size())), KeyDeleter()};
}

}  // namespace

ByteView AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
std::string_view AsText(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
std::string ToString(ByteView bytes) {
    return std::string(AsText(bytes));
}

std::string ToBase64(ByteView bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6)
            text += kBase64Alphabet[group >> shift & 63];
    }
    // One or two bytes are left, and the missing low bits count as zero: the single byte 65 gives
    // the sextets 16 and 16, hence "QQ==".
    if (const std::size_t rest = bytes.size() - i; rest > 0) {
        const std::uint32_t group = bytes[i] << 16 | (rest == 2 ? bytes[i + 1] << 8 : 0);
        text += kBase64Alphabet[group >> 18 & 63];
        text += kBase64Alphabet[group >> 12 & 63];
        text += rest == 2 ? kBase64Alphabet[group >> 6 & 63] : '=';
        text += '=';
    }
    return text;
}

Bytes FromBase64(std::string_view text, Base64Mode mode) {
    const bool canonical = mode == Base64Mode::Canonical;
    Bytes bytes;
    bytes.reserve(text.size() / 4 * 3 + 3);
    std::uint32_t group = 0;
    int count = 0;    // sextets in the group
    int padding = 0;  // "=" seen
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsSpace(c) && !canonical) continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        const int value = Base64Value(c);
        if (value < 0) throw FormatError(fmt::format("'{}' at {} is not Base64", c, i));
        // Without this, two joined texts such as "QQ==QQ==" would be read as one.
        if (padding > 0) throw FormatError(fmt::format("Base64 goes on after its padding at {}", i));
        group = group << 6 | static_cast<std::uint32_t>(value);
        if (++count == 4) {
            bytes.push_back(static_cast<std::uint8_t>(group >> 16));
            bytes.push_back(static_cast<std::uint8_t>(group >> 8));
            bytes.push_back(static_cast<std::uint8_t>(group));
            group = 0;
            count = 0;
        }
    }
    if (count == 1) throw FormatError("Base64 text ends in the middle of a byte");
    // Two leftover sextets need two '=' and three need one. Lenient mode takes that number or
    // none, canonical mode just that number.
    const int needed = count == 0 ? 0 : 4 - count;
    if (padding > 2 || (padding != 0 && padding != needed) || (canonical && padding != needed))
        throw FormatError("Base64 padding does not match the length");
    // Two sextets are one byte and 4 spare bits: "QQ" collects 16 * 64 + 16 = 1040, and 1040 >> 4
    // is 65. "QR==" sets a spare bit, so canonical mode refuses it, while lenient mode reads 65
    // again.
    if (count == 2) {
        if (canonical && (group & 0xf) != 0) throw FormatError("Base64 has bits set beyond its last byte");
        bytes.push_back(static_cast<std::uint8_t>(group >> 4));
    } else if (count == 3) {
        if (canonical && (group & 0x3) != 0) throw FormatError("Base64 has bits set beyond its last byte");
        bytes.push_back(static_cast<std::uint8_t>(group >> 10));
        bytes.push_back(static_cast<std::uint8_t>(group >> 2));
    }
    return bytes;
}

Bytes Deflate(ByteView bytes) {
    const uInt inputSize = ToZlibSize(bytes.size());
    z_stream stream{};
    // Negative window bits select the raw format; Inflate has to pass the same value.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw Error("Deflate is not available");
    struct End {
        z_stream& stream;
        ~End() { deflateEnd(&stream); }
    } end{stream};
    // deflateBound gives room for the worst case, so a single call with Z_FINISH must reach the
    // end of the stream, and any other result is a failure.
    Bytes output(deflateBound(&stream, inputSize));
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = inputSize;
    stream.next_out = output.data();
    stream.avail_out = ToZlibSize(output.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) throw Error("Deflate failed");
    output.resize(stream.total_out);
    return output;
}

// A raw stream does not state its unpacked size, so output grows chunk by chunk. Each chunk is
// measured before it is appended, which keeps output within maxSize; exactly maxSize bytes are
// still accepted.
Bytes Inflate(ByteView input, std::size_t maxSize) {
    const uInt inputSize = ToZlibSize(input.size());
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) throw Error("Inflate is not available");
    struct End {
        z_stream& stream;
        ~End() { inflateEnd(&stream); }
    } end{stream};
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = inputSize;
    Bytes output;
    std::uint8_t chunk[kChunk];
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
            throw FormatError(
                fmt::format("the compressed data is damaged ({})", stream.msg ? stream.msg : "zlib"));
        const std::size_t produced = sizeof chunk - stream.avail_out;
        if (output.size() + produced > maxSize)
            throw FormatError(fmt::format("the compressed data unpacks to more than {} bytes", maxSize));
        output.insert(output.end(), chunk, chunk + produced);
        // The chunk is empty again on each pass, so a standstill means that the input ran out
        // before the final block.
        if (result == Z_BUF_ERROR || (result == Z_OK && produced == 0 && stream.avail_in == 0))
            throw FormatError("the compressed data ends early");
    }
    if (stream.avail_in != 0) throw FormatError("bytes follow the end of the compressed data");
    return output;
}

// A failed draw throws, so the zeros the vector starts with are not handed out as random bytes.
Bytes SecureRandomBytes(std::size_t count) {
    Bytes bytes(count);
    if (count > 0 && RAND_bytes(bytes.data(), ToInt(count)) != 1) throw Error("no secure random bytes");
    return bytes;
}

Bytes DesCbcEncrypt(ByteView key, ByteView iv, ByteView plain) {
    return DesCbc(key, iv, plain, true);
}
Bytes DesCbcDecrypt(ByteView key, ByteView iv, ByteView cipher) {
    return DesCbc(key, iv, cipher, false);
}

// The length is free and need not match the digest's. Any hash other than Sha1 selects SHA-256, so
// a new HashKind needs its own case here.
Bytes Pbkdf2(ByteView password, ByteView salt, int iterations, std::size_t length, HashKind hash) {
    if (iterations < 1) throw Error("PBKDF2 needs at least one iteration");
    Bytes key(length);
    const EVP_MD* digest = hash == HashKind::Sha1 ? EVP_sha1() : EVP_sha256();
    if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(password.data()), ToInt(password.size()), salt.data(),
                          ToInt(salt.size()), iterations, digest, ToInt(length), key.data()) != 1)
        throw Error("PBKDF2 failed");
    return key;
}

std::array<std::uint8_t, 16> Md5(ByteView data) {
    return Digest<16>(EVP_md5(), data);
}
std::array<std::uint8_t, 20> Sha1(ByteView data) {
    return Digest<20>(EVP_sha1(), data);
}
std::array<std::uint8_t, 32> Sha256(ByteView data) {
    return Digest<32>(EVP_sha256(), data);
}

bool VerifyRsaSha256(ByteView publicKey, ByteView message, ByteView signature) {
    const auto key = ReadPublicKey(publicKey);
    // SubjectPublicKeyInfo can also carry other key types, such as elliptic curve keys.
    if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA) return false;
    std::unique_ptr<EVP_MD_CTX, DigestContextDeleter> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1)
        throw Error("RSA verification is not available");
    // The result is 1 for a match, and zero or negative otherwise; comparing with 1 keeps a
    // negative result from counting as true.
    return EVP_DigestVerify(context.get(), signature.data(), signature.size(), message.data(),
                            message.size()) == 1;
}

std::string ToHex(ByteView bytes) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

}  // namespace engine
