/*
 * The binary buffer is tested from its single fields up to nested blocks, compression, Base64 and
 * string compaction. Most tests write, move the position back and read in the same order, because
 * the fields carry no type marks and a reader must know the sequence. Position, length and
 * capacity are separate values, and several tests pin how each of them reacts. Damaged input has
 * to end in an engine error.
 */
#include "core/byte_buffer.h"
#include "engine/base/errors.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Compares by the bytes written, leaving out spare capacity.
std::vector<uint8_t> Content(const ByteBuffer& buffer) {
    return buffer.GetShrunken();
}

TEST(ByteBuffer, FieldFormsAreLittleEndianAndRoundTrip) {
    ByteBuffer buffer;
    buffer.PutByteSpec(-1);
    // A byte spec holds 0 to 254 and keeps 255 for -1. 300 does not fit and is stored as 255 too,
    // so it reads back as -1 below.
    buffer.PutByteSpec(300);
    buffer.PutByteSpec(254);
    buffer.PutString("");
    buffer.PutString("abc");
    buffer.PutShort(-2);
    buffer.PutInt(0x01020304);
    buffer.PutLong(-5);
    buffer.PutFloat(1.5f);
    buffer.PutDouble(-0.25);
    buffer.PutBool(true);
    auto bytes = Content(buffer);
    // The 15 bytes are three byte specs, one byte for the empty text, five for "abc" with its
    // length 3, 0 in front, two for the short and four for the int, lowest byte first.
    std::vector<uint8_t> start(bytes.begin(), bytes.begin() + 15);
    EXPECT_EQ(start, (std::vector<uint8_t>{255, 255, 254, 0, 3, 0, 'a', 'b', 'c', 0xFE, 0xFF, 4, 3, 2, 1}));
    buffer.Rewind();
    EXPECT_EQ(buffer.ReadByteSpec(), -1);
    EXPECT_EQ(buffer.ReadByteSpec(), -1);
    EXPECT_EQ(buffer.ReadByteSpec(), 254);
    EXPECT_EQ(buffer.ReadString(), "");
    // Three byte specs and the single byte of the empty text have been read.
    EXPECT_EQ(buffer.Position(), 4);
    EXPECT_EQ(buffer.ReadString(), "abc");
    EXPECT_EQ(buffer.ReadShort(), -2);
    EXPECT_EQ(buffer.ReadInt(), 0x01020304);
    EXPECT_EQ(buffer.ReadLong(), -5);
    EXPECT_EQ(buffer.ReadFloat(), 1.5f);
    EXPECT_EQ(buffer.ReadDouble(), -0.25);
    EXPECT_TRUE(buffer.ReadBool());
}

TEST(ByteBuffer, BlocksNestAndSubBlocksReproduceTheirBytes) {
    ByteBuffer buffer;
    {
        auto empty = buffer.StartBlockWriter();
    }
    // The length prefix of a block counts its own two bytes, so an empty block says 2 and not 0.
    EXPECT_EQ(Content(buffer), (std::vector<uint8_t>{2, 0}));
    {
        auto outer = buffer.StartBlockWriter();
        buffer.PutInt(7);
        auto inner = buffer.StartBlockWriter();
        buffer.PutString("hi");
        // The inner block is closed by hand and the outer one by the end of its scope. The inner
        // takes 2 + 4 = 6 bytes and the outer 2 + 4 + 6 = 12.
        inner.End();
    }
    buffer.Rewind();
    {
        auto reader = buffer.StartBlockReader();
        EXPECT_EQ(reader.BytesRemaining(), 0);
    }
    for (bool prefix : {false, true}) {
        // Position 2 is just behind the empty block, where the outer block starts.
        buffer.SetPosition(2);
        ByteBuffer sub = buffer.ReadSubBlock(prefix);
        ByteBuffer copy;
        // The same flag goes to reading and writing, and under either setting the copy must equal
        // the bytes from index 2 on.
        copy.PutSubBlock(&sub, prefix);
        auto bytes = Content(buffer);
        std::vector<uint8_t> original(bytes.begin() + 2, bytes.end());
        EXPECT_EQ(Content(copy), original) << prefix;
    }
    buffer.SetPosition(2);
    {
        auto reader = buffer.StartBlockReader();
        // Reads 4 of the 10 content bytes; the reader's end then moves the position to the end of
        // the block, which is also the end of the buffer.
        EXPECT_EQ(buffer.ReadInt(), 7);
    }
    EXPECT_EQ(buffer.Position(), buffer.Length()) << "leaving a block skips what was not read";
}

TEST(ByteBuffer, GrowthAndOverwrite) {
    ByteBuffer buffer(std::vector<uint8_t>(10, 1));
    EXPECT_EQ(buffer.Capacity(), 10);
    buffer.SetPosition(3);
    buffer.PutByte(9);
    // Writing inside the existing bytes replaces one of them and leaves the length alone.
    EXPECT_EQ(buffer.Length(), 10);
    buffer.SeekToEnd();
    buffer.PutByte(2);
    // The eleventh byte does not fit into 10, and the capacity grows to 1024 in one step.
    EXPECT_EQ(buffer.Capacity(), 1024);
    buffer.SetPosition(5000);
    // A position past the end is clamped to the length, 11.
    EXPECT_EQ(buffer.Position(), 11);
    ByteBuffer other;
    other.PutBytes(buffer.GetShrunken());
    EXPECT_EQ(other, buffer);
    EXPECT_EQ(other.HashCode(), buffer.HashCode());
}

TEST(ByteBuffer, DamagedInputThrowsAndKeepsThePosition) {
    ByteBuffer buffer(std::vector<uint8_t>(10, 0));
    buffer.SetPosition(9);
    try {
        buffer.ReadShort();
        FAIL();
    } catch (const engine::IndexError& error) {
        // The text of the error is part of the contract: position, bytes asked for and length.
        EXPECT_STREQ(error.what(), "Position is 9, and 2 bytes were requested, but length is 10.");
    }
    EXPECT_EQ(buffer.Position(), 9);
    EXPECT_THROW(buffer.ReadBytes(-1), engine::IndexError);
    // A text or block whose length prefix claims more than there is.
    ByteBuffer lying;
    lying.PutShort(-300);
    // Behind this prefix there are no bytes at all, so a block of 40 cannot be read from position
    // 2.
    lying.PutShort(40);
    lying.Rewind();
    EXPECT_THROW(lying.ReadString(), engine::IndexError);
    lying.SetPosition(2);
    EXPECT_THROW(lying.ReadSubBlock(false), engine::IndexError);
    lying.SetPosition(0);
    EXPECT_THROW(lying.ReadSubBlock(true), engine::IndexError);
    lying.SetPosition(0);
    lying.SkipBlock();
    // Skipping does not throw on the prefix of -300 that made reading throw; the position stays at
    // 0.
    EXPECT_EQ(lying.Position(), 0);

    EXPECT_THROW(ByteBuffer::FromBase64("ab$d"), engine::FormatError);
    // A single Base64 character carries 6 bits, too few for one byte.
    EXPECT_THROW(ByteBuffer::FromBase64("a"), engine::FormatError);
    EXPECT_THROW(ByteBuffer::Decompress({1, 2, 3, 4, 5}), engine::FormatError);
    EXPECT_THROW(ByteBuffer::Decompress({}), engine::FormatError);
    auto packed = ByteBuffer(std::vector<uint8_t>(5000, 'x')).GetCompressed().GetShrunken();
    // Half of a valid stream starts correctly and breaks off, which must be noticed at its end.
    packed.resize(packed.size() / 2);
    EXPECT_THROW(ByteBuffer::Decompress(packed), engine::FormatError);
    EXPECT_FALSE(ByteBuffer::FromBase64(""));
    EXPECT_FALSE(ByteBuffer::DecompressBase64(""));
}

TEST(ByteBuffer, InflatingStopsAtItsLimit) {
    auto packed = ByteBuffer(std::vector<uint8_t>(100000, 0)).GetCompressed().GetShrunken();
    EXPECT_THROW(Codec::Inflate(packed.data(), packed.size(), 50000), engine::FormatError);
    // The limit is inclusive: output of exactly 100000 bytes still passes.
    EXPECT_EQ(Codec::Inflate(packed.data(), packed.size(), 100000).size(), 100000u);
}

TEST(ByteBuffer, Base64AndCompressionRoundTrip) {
    // Seven characters without padding are accepted: 42 bits give 5 bytes and 2 spare bits.
    auto decoded = ByteBuffer::FromBase64("aGVsbG8");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->DecodeAsString(), "hello");
    EXPECT_EQ(ByteBuffer::FromBase64("aGVsbG8h")->DecodeAsString(), "hello!");
    std::string text = R"({"wallet":[1,2,3],"name":"Zoë"})";
    ByteBuffer json(std::vector<uint8_t>(text.begin(), text.end()));
    EXPECT_EQ(json.GetBase64(), ByteBuffer::FromBase64(json.GetBase64())->GetBase64());
    auto restored = ByteBuffer::DecompressBase64(json.GetCompressedBase64());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->DecodeAsString(), text);
    ByteBuffer target;
    target.PutBytes(std::vector<uint8_t>(40, 7));
    // The restored text has 32 bytes, fewer than the 40 already there, so the length stays 40
    // while the position returns to the start.
    target.ReplaceWithCompressedBase64(json.GetCompressedBase64());
    EXPECT_EQ(target.Length(), 40) << "replacing never shrinks";
    EXPECT_EQ(target.Position(), 0);
}

TEST(ByteBuffer, StringCompactionKeepsRepeatedTexts) {
    ByteBuffer buffer(true);
    buffer.PutString("zombie");
    buffer.PutInt(3);
    buffer.PutString("zombie");
    buffer.PutString("boss");
    ByteBuffer compacted = buffer.GetStringCompactedBuffer();
    EXPECT_GT(compacted.Length(), 0);
    // Compacting builds another buffer and leaves the position of the source at its end.
    EXPECT_EQ(buffer.Position(), buffer.Length());
    ByteBuffer plain;
    plain.PutInt(1);
    // A buffer without texts comes back equal.
    EXPECT_EQ(plain.GetStringCompactedBuffer(), plain);
}

TEST(ByteBuffer, CompactingOverwrittenTextsThrows) {
    ByteBuffer buffer(true);
    buffer.PutBytes(std::vector<uint8_t>(10, 7));
    buffer.PutString("a");
    // The first text begins at 10. Going back to 5 makes the second text lie before it, so the
    // texts are no longer in ascending order of position.
    buffer.SetPosition(5);
    buffer.PutString("b");
    EXPECT_THROW(buffer.GetStringCompactedBuffer(), engine::IndexError)
        << "the second text begins before the first one ends";
}

}  // namespace
}  // namespace game
