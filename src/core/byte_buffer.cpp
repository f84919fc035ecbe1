/*
 * Moves typed values, texts and length-prefixed blocks in and out of one growable byte array, and
 * converts its content to and from Base64 and raw Deflate. Every put ends in `Write`, which grows
 * the store and advances position and length; reads pass `Require` before they touch a byte. The
 * code relies on 0 <= position <= length <= store size. Both directions share the one position, so
 * it has to be moved back before reading what was just written. A block's prefix counts its own
 * two bytes, a rule that the writer, the reader, skipping and sub-blocks share.
 */
#include "core/byte_buffer.h"

#include "engine/base/crypto.h"
#include "engine/base/errors.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace game {
namespace {

// Appends "=" until the size is a multiple of four, so "QUI" becomes "QUI="; a text already that
// long is only copied.
std::string Padded(std::string_view text) {
    std::string padded(text);
    while (padded.size() % 4 != 0)
        padded += '=';
    return padded;
}

}  // namespace

std::string Codec::ToBase64(const uint8_t* bytes, size_t count) {
    return engine::ToBase64({bytes, count});
}

std::vector<uint8_t> Codec::FromBase64(std::string_view text) {
    return engine::FromBase64(text);
}

std::vector<uint8_t> Codec::Deflate(const uint8_t* bytes, size_t count) {
    return engine::Deflate({bytes, count});
}

std::vector<uint8_t> Codec::Inflate(const uint8_t* bytes, size_t count, size_t limit) {
    return engine::Inflate({bytes, count}, limit);
}

ByteBuffer::ByteBuffer() : store(INITIAL_SIZE) {}
ByteBuffer::ByteBuffer(bool stringTracking) : store(INITIAL_SIZE), trackStrings(stringTracking) {}
// `store` is declared before `length`, so the size is read from the member after the move has
// filled it.
ByteBuffer::ByteBuffer(std::vector<uint8_t> source)
    : store(std::move(source)), length(static_cast<int32_t>(store.size())) {}

std::optional<ByteBuffer> ByteBuffer::FromBase64(std::string_view base) {
    if (base.empty()) return std::nullopt;
    return ByteBuffer(Codec::FromBase64(Padded(base)));
}

ByteBuffer ByteBuffer::Decompress(const std::vector<uint8_t>& compressed) {
    return ByteBuffer(Codec::Inflate(compressed.data(), compressed.size()));
}

std::optional<ByteBuffer> ByteBuffer::DecompressBase64(std::string_view base) {
    if (base.empty()) return std::nullopt;
    return Decompress(Codec::FromBase64(Padded(base)));
}

ByteBuffer* ByteBuffer::ReplaceWithBase64(std::string_view base) {
    if (base.empty()) return nullptr;
    // Decoded before the position is touched: damaged input throws here and leaves the buffer as
    // it was.
    auto bytes = Codec::FromBase64(Padded(base));
    position = 0;
    PutBytes(bytes);
    position = 0;
    return this;
}

ByteBuffer* ByteBuffer::ReplaceWithCompressedBase64(std::string_view base) {
    if (base.empty()) return nullptr;
    auto packed = Codec::FromBase64(Padded(base));
    auto bytes = Codec::Inflate(packed.data(), packed.size());
    position = 0;
    PutBytes(bytes);
    position = 0;
    return this;
}

void ByteBuffer::SetLength(int32_t value) {
    if (value < 0 || value > Capacity())
        throw engine::IndexError(fmt::format("Length {} is outside the capacity {}", value, Capacity()));
    length = value;
    // Shortening pulls the position back to the new end, as `Require` and `Write` count on it
    // never lying beyond.
    position = std::min(position, length);
}

void ByteBuffer::SetPosition(int32_t value) {
    if (value >= 0 && value <= length) position = value;
}

void ByteBuffer::Reserve(size_t needed) {
    if (needed > static_cast<size_t>(INT32_MAX))
        throw engine::IndexError("A byte buffer holds at most 2 GiB");
    if (store.size() >= needed) return;
    // Rounds up to whole increments: 1025 needed bytes give 2048, exactly 1024 stay 1024.
    size_t size = (needed + INCREMENT - 1) / INCREMENT * INCREMENT;
    std::vector<uint8_t> grown(size);
    // Only the first `length` bytes are content; whatever lies behind them in the old store is
    // dropped.
    std::memcpy(grown.data(), store.data(), static_cast<size_t>(length));
    store = std::move(grown);
}

// Copies to the current position, overwriting what is there. The length grows only when the write
// passes the old end, which lets `BlockWriter` patch a prefix in the middle without changing it.
void ByteBuffer::Write(const void* bytes, size_t count) {
    // Checked before adding: a count from a negative difference would wrap the sum.
    if (count > static_cast<size_t>(INT32_MAX - position))
        throw engine::IndexError(
            fmt::format("Position is {}, and {} byte(s) do not fit in 2 GiB", position, count));
    Reserve(static_cast<size_t>(position) + count);
    // An empty source may come with a null pointer, which `memcpy` must not be given even for a
    // count of 0.
    if (count > 0) std::memcpy(store.data() + position, bytes, count);
    position += static_cast<int32_t>(count);
    if (position > length) length = position;
}

void ByteBuffer::PutByte(uint8_t b) {
    Write(&b, 1);
}
void ByteBuffer::PutShort(int32_t s) {
    // Keeps the low 16 bits, low byte first: 258 is stored as 02 01, and -1 as FF FF.
    auto value = static_cast<uint16_t>(s);
    uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    Write(bytes, 2);
}
void ByteBuffer::PutInt(int32_t i) {
    auto value = static_cast<uint32_t>(i);
    uint8_t bytes[4];
    for (int k = 0; k < 4; ++k)
        bytes[k] = static_cast<uint8_t>(value >> (8 * k));
    Write(bytes, 4);
}
void ByteBuffer::PutLong(int64_t i) {
    auto value = static_cast<uint64_t>(i);
    uint8_t bytes[8];
    for (int k = 0; k < 8; ++k)
        bytes[k] = static_cast<uint8_t>(value >> (8 * k));
    Write(bytes, 8);
}
void ByteBuffer::PutFloat(float f) {
    PutInt(std::bit_cast<int32_t>(f));
}
void ByteBuffer::PutDouble(double d) {
    PutLong(std::bit_cast<int64_t>(d));
}
void ByteBuffer::PutBytes(const uint8_t* bytes, size_t count) {
    Write(bytes, count);
}

void ByteBuffer::PutString(std::string_view text) {
    if (text.empty()) {
        PutByte(0);
        return;
    }
    if (trackStrings) {
        auto& field = trackFields[std::string(text)];
        if (!field) {
            field = std::make_shared<StringField>();
            field->text = std::string(text);
            // The lookup has already inserted the entry, so the size includes it: the first text
            // gets id 0, the second id 1.
            field->id = static_cast<int32_t>(trackFields.size()) - 1;
        }
        ++field->count;
        // Noted before the prefix is written, so the entry points at the prefix and not at the
        // first character.
        trackIndices.emplace_back(position, field);
    }
    PutShort(static_cast<int32_t>(text.size()));
    PutBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void ByteBuffer::Require(int32_t count, std::string_view what) const {
    // The sum is made in 64 bits, so a huge count cannot wrap past the check. With position 8 and
    // length 10, a count of 2 passes and 3 throws. Negative counts are refused too, since some
    // counts come from the data itself.
    if (count < 0 || static_cast<int64_t>(position) + count > length)
        throw engine::IndexError(
            fmt::format("Position is {}, and {}, but length is {}.", position, what, length));
}

uint8_t ByteBuffer::ReadByte(std::string_view what) {
    Require(1, what);
    return store[static_cast<size_t>(position++)];
}

template <typename T>
T ByteBuffer::ReadValue(std::string_view what) {
    Require(sizeof(T), what);
    // Assembled unsigned so that no sign bit spreads into higher bytes; only the finished value
    // becomes signed. The bytes 02 01 give 2 | 256 = 258.
    std::make_unsigned_t<T> value = 0;
    for (size_t k = 0; k < sizeof(T); ++k)
        value |= static_cast<std::make_unsigned_t<T>>(
            static_cast<std::make_unsigned_t<T>>(store[position + k]) << (8 * k));
    position += static_cast<int32_t>(sizeof(T));
    return static_cast<T>(value);
}

int32_t ByteBuffer::ReadByteSpec() {
    uint8_t b = ReadByte("1 byte (spec) was requested");
    return b == 255 ? -1 : b;
}
int16_t ByteBuffer::ReadShort() {
    return ReadValue<int16_t>("2 bytes were requested");
}
int32_t ByteBuffer::ReadInt() {
    return ReadValue<int32_t>("4 bytes were requested");
}
int64_t ByteBuffer::ReadLong() {
    return ReadValue<int64_t>("8 bytes were requested");
}
float ByteBuffer::ReadFloat() {
    return std::bit_cast<float>(ReadValue<int32_t>("4 bytes were requested"));
}
double ByteBuffer::ReadDouble() {
    return std::bit_cast<double>(ReadValue<int64_t>("8 bytes were requested"));
}

std::vector<uint8_t> ByteBuffer::ReadBytes(int32_t count) {
    Require(count, fmt::format("{} byte(s) were requested", count));
    std::vector<uint8_t> bytes(store.begin() + position, store.begin() + position + count);
    position += count;
    return bytes;
}

std::string ByteBuffer::ReadString() {
    if (ReadByteSpec() == 0) return {};
    // The byte just read is also the low half of the length prefix, so it is given back before the
    // short is read.
    --position;
    int16_t count = ReadShort();
    auto bytes = ReadBytes(count);
    return std::string(bytes.begin(), bytes.end());
}

// Reserves the two prefix bytes with a 0, since the block's size is known only at `End`.
ByteBuffer::BlockWriter::BlockWriter(ByteBuffer& buffer) : buffer(&buffer), startPos(buffer.position) {
    buffer.PutShort(0);
}

void ByteBuffer::BlockWriter::End() {
    if (!buffer) return;
    int32_t end = buffer->position;
    buffer->position = startPos;
    // The distance includes the prefix: five bytes of content store 7. The position then returns
    // to the end so that writing goes on behind the block.
    buffer->PutShort(end - startPos);
    buffer->position = end;
    // Marks the block as ended, so the destructor does nothing after an explicit `End`.
    buffer = nullptr;
}

// Members are initialised in the order of their declaration: `StartPosition` must stay ahead of
// `Length`, whose `ReadShort` moves the position by two.
ByteBuffer::BlockReader::BlockReader(ByteBuffer& buffer)
    : StartPosition(buffer.position), Length(buffer.ReadShort()), buffer(&buffer) {}

void ByteBuffer::BlockReader::End() {
    if (ended) return;
    ended = true;
    buffer->SetPosition(StartPosition + Length);
}

void ByteBuffer::SkipBlock() {
    int32_t start = position;
    int16_t prefix = ReadShort();
    position = start;
    // Counted from the prefix itself: a block at 10 with prefix 7 ends at 17. A target outside the
    // content is ignored, leaving the position at the block's start.
    SetPosition(start + prefix);
}

ByteBuffer ByteBuffer::ReadSubBlock(bool includePrefix) {
    int16_t prefix = ReadShort();
    // A prefix below 2 makes this negative, which `Require` refuses before the cast to `size_t`
    // below.
    int32_t body = prefix - 2;
    Require(body, fmt::format("{} byte(s) were requested", body));
    ByteBuffer sub;
    if (includePrefix) sub.PutShort(prefix);
    sub.PutBytes(store.data() + position, static_cast<size_t>(body));
    position += body;
    sub.position = 0;
    return sub;
}

void ByteBuffer::PutSubBlock(const ByteBuffer* other, bool prefixIncluded) {
    if (!other) return;
    // Adds the two bytes of the prefix itself. Content that already begins with its prefix, as
    // from `ReadSubBlock(true)`, goes in unchanged.
    if (!prefixIncluded) PutShort(other->length + 2);
    PutBytes(other->store.data(), static_cast<size_t>(other->length));
}

std::vector<uint8_t> ByteBuffer::GetShrunken() const {
    return std::vector<uint8_t>(store.begin(), store.begin() + length);
}

std::string ByteBuffer::GetBase64() const {
    return Codec::ToBase64(store.data(), static_cast<size_t>(length));
}

ByteBuffer ByteBuffer::GetCompressed() const {
    return ByteBuffer(Codec::Deflate(store.data(), static_cast<size_t>(length)));
}

std::string ByteBuffer::GetCompressedBase64() const {
    auto packed = Codec::Deflate(store.data(), static_cast<size_t>(length));
    return Codec::ToBase64(packed.data(), packed.size());
}

std::string ByteBuffer::DecodeAsString() const {
    return std::string(store.begin(), store.begin() + length);
}

ByteBuffer ByteBuffer::GetStringCompactedBuffer() {
    if (!trackStrings) return *this;
    std::vector<std::shared_ptr<StringField>> repeated;
    for (const auto& [position, field] : trackIndices)
        if (field->count >= 2 && std::find(repeated.begin(), repeated.end(), field) == repeated.end())
            repeated.push_back(field);

    ByteBuffer header;
    header.PutShort(static_cast<int32_t>(repeated.size()));
    for (const auto& field : repeated) {
        header.PutShort(field->id);
        header.PutString(field->text);
    }
    header.PutShort(static_cast<int32_t>(trackIndices.size()));
    ByteBuffer body;
    // From here the position serves as the copy cursor, and this buffer is left at its end. The
    // tracked places must rise, so a tracked buffer has to be written front to back.
    position = 0;
    for (const auto& [at, field] : trackIndices) {
        body.PutBytes(store.data() + position, static_cast<size_t>(at - position));
        // The offset within the new body, taken before the id is written there, not the place in
        // this buffer.
        header.PutShort(body.position);
        body.PutShort(field->id);
        // Steps over the prefix and the text: five bytes of text at 10 continue at 17.
        position = at + 2 + static_cast<int32_t>(field->text.size());
    }
    body.PutBytes(store.data() + position, static_cast<size_t>(length - position));
    position = length;

    auto head = Codec::Deflate(header.store.data(), static_cast<size_t>(header.length));
    auto rest = Codec::Deflate(body.store.data(), static_cast<size_t>(body.length));
    // The two streams stand back to back with no size between them; a raw Deflate stream marks its
    // own end.
    head.insert(head.end(), rest.begin(), rest.end());
    return ByteBuffer(std::move(head));
}

bool ByteBuffer::operator==(const ByteBuffer& other) const {
    // Equal lengths are established first, so the other store is long enough to compare. Position
    // and spare capacity do not count.
    return length == other.length && std::equal(store.begin(), store.begin() + length, other.store.begin());
}

}  // namespace game
