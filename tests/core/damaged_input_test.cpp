/*
 * Random texts are thrown at the parsers and decoders for tables, graphs, split lists, language
 * files and binary buffers, and each may either succeed or throw an engine error. A separate test
 * holds decompression to its output limit, and compile-time checks fix which argument types text
 * formatting accepts.
 */
#include "core/byte_buffer.h"
#include "core/csv_table.h"
#include "core/fast_random.h"
#include "core/graph.h"
#include "core/localization/loc_man.h"
#include "core/util.h"
#include "engine/base/errors.h"

#include <gtest/gtest.h>

namespace game {
namespace {

/// Texts made of the characters that the readers treat specially, and some bytes besides.
std::string Garbage(FastRandom& rnd, size_t length) {
    // Mostly separators, quotes, escapes, line ends and number characters, so that the texts get
    // past the first check of a parser more often than plain noise would.
    static constexpr std::string_view alphabet = ",\"\\|\n\r%.-+e0123456789 _AMINXax${}";
    std::string text;
    for (size_t i = 0; i < length; ++i) {
        // About one character in ten is an arbitrary byte, which may be zero or invalid as UTF-8.
        if (rnd.Next(10) == 0)
            text += static_cast<char>(rnd.Next(256));
        else
            text += alphabet[static_cast<size_t>(rnd.Next(static_cast<int32_t>(alphabet.size())))];
    }
    return text;
}

/// Every reader either reads the text or throws one of the engine's errors: no crash, no
/// undefined behaviour (the sanitizers watch), no runaway allocation.
TEST(DamagedInput, EveryReaderFailsCleanly) {
    // The fixed seed repeats the same texts on each run, so a failing round can be reproduced.
    FastRandom rnd(2024);
    int failures = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text = Garbage(rnd, static_cast<size_t>(rnd.Next(1, 120)));
        // Catches engine errors and nothing else; an exception of another type leaves the test and
        // fails it.
        auto attempt = [&](auto&& read) {
            try {
                read();
            } catch (const engine::Error&) {
                ++failures;
            }
        };
        attempt([&] {
            CSVTable table("garbage", text);
            // Starts at row -1 and may run past the last row, so clamping is exercised as well.
            // The first throw ends the attempt.
            for (int32_t row = -1; row < 4; ++row)
                for (int32_t column = 0; column < 4; ++column)
                    table.GetDouble(row, column);
        });
        attempt([&] { Graph graph(text); });
        // The round number serves as the third argument, which therefore takes the values 0 to
        // 2999.
        attempt([&] { Util::FancySplit(text, ',', round); });
        attempt([&] {
            std::vector<LanguageFileIssue> issues;
            ParseLanguageFile(text, "garbage", &issues);
        });
        attempt([&] { ByteBuffer::FromBase64(text); });
        attempt([&] { ByteBuffer::Decompress(std::vector<uint8_t>(text.begin(), text.end())); });
        attempt([&] {
            ByteBuffer buffer(std::vector<uint8_t>(text.begin(), text.end()));
            for (int i = 0; i < 8; ++i) {
                buffer.ReadString();
                // The block is left at the end of each pass, or while an error from ReadSubBlock
                // unwinds, so its end must cope with both.
                auto block = buffer.StartBlockReader();
                buffer.ReadSubBlock(rnd.NextBool());
            }
        });
    }
    // Proves that the texts really reach the error paths and are not all accepted.
    EXPECT_GT(failures, 0);
}

TEST(DamagedInput, ADeflateBombStopsAtTheLimit) {
    // 4096 bytes more than the limit, so inflating must stop although the stream itself is valid.
    std::vector<uint8_t> zeros(ByteBuffer::MaxInflatedSize + 4096, 0);
    auto bomb = ByteBuffer(std::move(zeros)).GetCompressed().GetShrunken();
    // The packed form is small, so its size gives no hint of the output; the limit has to act on
    // the inflated bytes.
    EXPECT_LT(bomb.size(), 200000u);
    EXPECT_THROW(ByteBuffer::Decompress(bomb), engine::FormatError);
}

// Format takes 32- and 64-bit integers, reals and texts, and nothing else.
static_assert(LocArgumentKind<int32_t> && LocArgumentKind<int64_t> && LocArgumentKind<float> &&
              LocArgumentKind<double> && LocArgumentKind<const char*> && LocArgumentKind<std::string>);
// These types would convert silently to an accepted one, so they have to be refused by name.
static_assert(!LocArgumentKind<bool> && !LocArgumentKind<char> && !LocArgumentKind<uint32_t> &&
              !LocArgumentKind<size_t> && !LocArgumentKind<int16_t> && !LocArgumentKind<void*>);

}  // namespace
}  // namespace game
