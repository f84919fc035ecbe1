#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game {

/// A growable little-endian byte buffer with one read and write position: typed fields, 16-bit
/// length-prefixed blocks, texts, raw Deflate and Base64. The account is kept as compressed Base64
/// of its JSON, and gift codes are taken apart with it. A read past the end throws
/// `engine::IndexError` and leaves the position where it was; damaged Base64 or Deflate input
/// throws `engine::FormatError`.
class ByteBuffer {
public:
    static constexpr int32_t INITIAL_SIZE = 1024;
    static constexpr int32_t INCREMENT = 1024;
    /// The most that decompressing may produce: larger output is taken for damaged input.
    static constexpr size_t MaxInflatedSize = 64u << 20;

    ByteBuffer();
    explicit ByteBuffer(bool stringTracking);
    explicit ByteBuffer(std::vector<uint8_t> source);

    /// Empty text gives nothing; "=" padding may be missing.
    static std::optional<ByteBuffer> FromBase64(std::string_view base);
    static ByteBuffer Decompress(const std::vector<uint8_t>& compressed);
    static std::optional<ByteBuffer> DecompressBase64(std::string_view base);
    /// Writes the decoded bytes from position 0; nothing for empty text.
    ByteBuffer* ReplaceWithBase64(std::string_view base);
    ByteBuffer* ReplaceWithCompressedBase64(std::string_view base);

    int32_t Length() const { return length; }
    /// Changes nothing else; kept within the capacity.
    void SetLength(int32_t value);
    int32_t Position() const { return position; }
    /// Takes effect only within 0 to Length.
    void SetPosition(int32_t value);
    int32_t Capacity() const { return static_cast<int32_t>(store.size()); }
    void SeekToStart() { position = 0; }
    ByteBuffer& Rewind() {
        position = 0;
        return *this;
    }
    void SeekToEnd() { position = length; }
    void Clear() { position = length = 0; }
    const std::vector<uint8_t>& InternalBuffer() const { return store; }

    void PutBool(bool b) { PutByte(b ? 1 : 0); }
    void PutByte(uint8_t b);
    /// 0 to 254 as they are; anything else as 255, which reads back as -1.
    void PutByteSpec(int32_t b) { PutByte(b >= 0 && b <= 254 ? static_cast<uint8_t>(b) : 255); }
    void PutShort(int32_t s);
    void PutInt(int32_t i);
    void PutLong(int64_t i);
    void PutFloat(float f);
    void PutDouble(double d);
    void PutBytes(const std::vector<uint8_t>& bytes) { PutBytes(bytes.data(), bytes.size()); }
    void PutBytes(const uint8_t* bytes, size_t count);
    /// The empty text as one byte 0; any other as its UTF-8 byte count (a short) and the bytes.
    void PutString(std::string_view text);

    bool ReadBool() { return ReadByte("1 byte was requested") != 0; }
    uint8_t ReadByte() { return ReadByte("1 byte was requested"); }
    int32_t ReadByteSpec();
    int16_t ReadShort();
    int32_t ReadInt();
    int64_t ReadLong();
    float ReadFloat();
    double ReadDouble();
    std::vector<uint8_t> ReadBytes(int32_t count);
    std::string ReadString();

    /// Ends its block when it goes out of scope (or at `End`): the length prefix is patched in.
    class BlockWriter {
    public:
        explicit BlockWriter(ByteBuffer& buffer);
        ~BlockWriter() { End(); }
        BlockWriter(const BlockWriter&) = delete;
        BlockWriter& operator=(const BlockWriter&) = delete;
        void End();

    private:
        ByteBuffer* buffer;
        int32_t startPos;
    };
    /// Leaves its block whole when it goes out of scope, however much of it was read.
    class BlockReader {
    public:
        explicit BlockReader(ByteBuffer& buffer);
        ~BlockReader() { End(); }
        BlockReader(const BlockReader&) = delete;
        BlockReader& operator=(const BlockReader&) = delete;
        void End();
        int32_t BytesRemaining() const { return StartPosition + Length - buffer->position; }

        int32_t StartPosition;
        int32_t Length;

    private:
        ByteBuffer* buffer;
        bool ended = false;
    };
    BlockWriter StartBlockWriter() { return BlockWriter(*this); }
    BlockReader StartBlockReader() { return BlockReader(*this); }
    void SkipBlock();
    ByteBuffer ReadSubBlock(bool includePrefix);
    void PutSubBlock(const ByteBuffer* other, bool prefixIncluded);

    std::vector<uint8_t> GetShrunken() const;
    std::string GetBase64() const;
    ByteBuffer GetCompressed() const;
    std::string GetCompressedBase64() const;
    /// The content as UTF-8 text.
    std::string DecodeAsString() const;
    /// With tracking: the repeated texts in a table and every tracked text replaced by its id,
    /// header and body each deflated. Without tracking, a copy of this buffer.
    ByteBuffer GetStringCompactedBuffer();

    bool operator==(const ByteBuffer& other) const;
    int32_t HashCode() const { return length; }

private:
    struct StringField {
        std::string text;
        int32_t count = 0;
        int32_t id = -1;
    };

    void Reserve(size_t needed);
    void Write(const void* bytes, size_t count);
    void Require(int32_t count, std::string_view what) const;
    uint8_t ReadByte(std::string_view what);
    template <typename T>
    T ReadValue(std::string_view what);

    std::vector<uint8_t> store;
    int32_t length = 0;
    int32_t position = 0;
    bool trackStrings = false;
    std::unordered_map<std::string, std::shared_ptr<StringField>> trackFields;
    std::vector<std::pair<int32_t, std::shared_ptr<StringField>>> trackIndices;
};

/// Standard Base64 with "=" padding; raw Deflate (RFC 1951, no wrapper), over the engine's codecs.
/// Damaged input throws `engine::FormatError`; inflating stops with that error beyond `limit` bytes.
namespace Codec {
std::string ToBase64(const uint8_t* bytes, size_t count);
std::vector<uint8_t> FromBase64(std::string_view text);
std::vector<uint8_t> Deflate(const uint8_t* bytes, size_t count);
std::vector<uint8_t> Inflate(const uint8_t* bytes, size_t count, size_t limit = ByteBuffer::MaxInflatedSize);
}  // namespace Codec

}  // namespace game
