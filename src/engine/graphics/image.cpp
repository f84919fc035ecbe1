/*
 * Reads, writes and compares eight-bit pictures, with zlib doing the compression and the
 * checksums. Saving lays the rows out as unfiltered scanlines, compresses them as one stream and
 * builds the whole file in memory before it opens the output. Loading walks the chunks, joins the
 * compressed pieces, inflates them in one go, undoes the row filters and widens RGB to RGBA. Both
 * ways use the same pixel layout: four bytes a pixel, rows packed without padding.
 */
#include "engine/graphics/image.h"

#include "engine/base/errors.h"
#include "engine/base/log.h"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// PNG numbers have their highest byte first, whatever the machine's own order: 258 goes out as 0,
// 0, 1, 2.
void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::uint32_t GetBig32(const std::uint8_t* data) {
    // Each byte is widened to unsigned before its shift; as a plain int, a first byte of 0x80 or
    // more would move into the sign bit.
    return std::uint32_t{data[0]} << 24 | std::uint32_t{data[1]} << 16 | std::uint32_t{data[2]} << 8 |
           data[3];
}

void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    PutBig32(out, static_cast<std::uint32_t>(data.size()));
    // The length counts the data alone, but the checksum covers the type and the data, so the
    // start is noted after the length is written. A chunk without data still takes 12 bytes.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBig32(out,
             static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// Picks the neighbour (left, above or upper left) nearest to a + b - c. Ties go to a, then b; the
// format fixes that order, so changing it would decode wrong pixels. With 10, 20 and 12 the
// estimate is 18, the distances are 8, 2 and 6, and 20 wins.
int Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

}  // namespace

glm::u8vec4 Image::At(int x, int y) const {
    // The offset is worked out in size_t, so a large picture cannot overflow an int. `at` throws
    // only past the end of the buffer: x must stay below the width, or the pixel comes from the
    // next row.
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {pixels.at(at), pixels.at(at + 1), pixels.at(at + 2), pixels.at(at + 3)};
}

bool Image::SavePng(const std::string& path) const {
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<std::uint8_t> raw;
    raw.reserve((stride + 1) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        // Every scanline starts with its filter type; 0 means that the bytes follow unchanged.
        raw.push_back(0);
        raw.insert(raw.end(), pixels.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<size_t>(y)),
                   pixels.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<size_t>(y + 1)));
    }
    // The buffer is made for the worst case. `compress2` then puts the real size into
    // `packedSize`, and the resize cuts off the unused tail, which would otherwise end up in the
    // chunk.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6);
    packed.resize(packedSize);

    std::vector<std::uint8_t> header;
    PutBig32(header, static_cast<std::uint32_t>(width));
    PutBig32(header, static_cast<std::uint32_t>(height));
    // Eight bits a channel, colour type 6 (RGBA), the standard compression and filter methods, no
    // interlacing.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    std::vector<std::uint8_t> file(kSignature.begin(), kSignature.end());
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", packed);
    PutChunk(file, "IEND", {});
    std::ofstream stream(path, std::ios::binary);
    stream.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    // A stream that failed to open stays failed through the write, so one test covers both.
    if (!stream) {
        LogError("Cannot write the picture {}", path);
        return false;
    }
    return true;
}

Image Image::LoadPng(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(stream), {}};
    // The size is tested first, so that the comparison cannot run past the end of a short file. A
    // file that cannot be opened reads as empty and is refused here too.
    if (file.size() < 8 || !std::equal(kSignature.begin(), kSignature.end(), file.begin()))
        throw FormatError("not a PNG: " + path);
    Image image;
    int channels = 0;
    std::vector<std::uint8_t> packed;
    // The 12 bytes are the length, type and checksum around a chunk's data; the walk ends when not
    // even an empty chunk would fit.
    for (size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t length = GetBig32(&file[at]);
        const std::string type(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               file.begin() + static_cast<std::ptrdiff_t>(at + 8));
        const std::uint8_t* data = &file[at + 8];
        if (at + 12 + length > file.size()) throw FormatError("truncated PNG: " + path);
        if (type == "IHDR") {
            image.width = static_cast<int>(GetBig32(data));
            image.height = static_cast<int>(GetBig32(data + 4));
            // Bytes 8, 9 and 12 of the header are the bit depth, the colour type (6 is RGBA, 2 is
            // RGB) and the interlacing.
            if (data[8] != 8 || (data[9] != 6 && data[9] != 2) || data[12] != 0)
                throw FormatError("only 8-bit RGB(A) PNGs without interlacing: " + path);
            channels = data[9] == 6 ? 4 : 3;
        } else if (type == "IDAT") {
            // One compressed stream may be split over several of these chunks at any byte, so they
            // are joined before inflating.
            packed.insert(packed.end(), data, data + length);
        }
        at += 12 + length;
    }
    const size_t stride = static_cast<size_t>(image.width) * static_cast<size_t>(channels);
    std::vector<std::uint8_t> raw((stride + 1) * static_cast<size_t>(image.height));
    uLongf rawSize = static_cast<uLongf>(raw.size());
    // `channels` is still 0 when no header came. The inflated data must fill the buffer exactly: a
    // 2 by 2 RGB picture has a stride of 6 and needs (6 + 1) * 2 = 14 bytes.
    if (channels == 0 ||
        uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
        rawSize != raw.size())
        throw FormatError("damaged PNG: " + path);
    std::vector<std::uint8_t> rows(stride * static_cast<size_t>(image.height));
    for (size_t y = 0; y < static_cast<size_t>(image.height); ++y) {
        const std::uint8_t filter = raw[y * (stride + 1)];
        const std::uint8_t* in = &raw[y * (stride + 1) + 1];
        std::uint8_t* out = &rows[y * stride];
        // Filters predict from bytes that are already decoded, so rows must go from top to bottom
        // and bytes from left to right. Above the first row everything counts as 0.
        const std::uint8_t* above = y > 0 ? &rows[(y - 1) * stride] : nullptr;
        for (size_t x = 0; x < stride; ++x) {
            // The left neighbour is the same channel of the previous pixel, so it lies `channels`
            // bytes back, not one.
            const int left = x >= static_cast<size_t>(channels) ? out[x - static_cast<size_t>(channels)] : 0;
            const int up = above ? above[x] : 0;
            const int corner =
                above && x >= static_cast<size_t>(channels) ? above[x - static_cast<size_t>(channels)] : 0;
            const int predicted = filter == 1   ? left
                                  : filter == 2 ? up
                                  : filter == 3 ? (left + up) / 2
                                  : filter == 4 ? Paeth(left, up, corner)
                                                : 0;
            // The sum wraps at 256, as the format wants: 250 plus a prediction of 10 gives 4.
            out[x] = static_cast<std::uint8_t>(in[x] + predicted);
        }
    }
    image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
    for (size_t i = 0; i < static_cast<size_t>(image.width) * static_cast<size_t>(image.height); ++i)
        for (size_t c = 0; c < 4; ++c)
            image.pixels[i * 4 + c] =
                c < static_cast<size_t>(channels) ? rows[i * static_cast<size_t>(channels) + c] : 255;
    return image;
}

float ImageDifference(const Image& a, const Image& b, int tolerance) {
    // Pictures of different sizes count as wholly different. Alpha is not compared. With a
    // tolerance of 10, one pixel in four that is off by 12 gives 0.25, and one that is off by
    // exactly 10 does not count.
    if (a.width != b.width || a.height != b.height) return 1;
    size_t different = 0;
    for (size_t i = 0; i < a.pixels.size(); i += 4) {
        int largest = 0;
        for (size_t c = 0; c < 3; ++c)
            largest = std::max(largest, std::abs(a.pixels[i + c] - b.pixels[i + c]));
        if (largest > tolerance) ++different;
    }
    return a.pixels.empty() ? 0 : static_cast<float>(different) / static_cast<float>(a.pixels.size() / 4);
}

}  // namespace engine
