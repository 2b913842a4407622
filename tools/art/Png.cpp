// PNG encoding: signature, IHDR, one IDAT of "Sub"-filtered rows deflated at level 2, IEND.
#include "tools/art/Png.h"

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "engine/Log.h"

namespace art {

namespace {

// Appends the highest byte first, the order PNG uses for its integers: 258 becomes 00 00 01 02.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Chunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
    Put32(out, static_cast<uint32_t>(size));
    // Taken after the length is written, because a chunk's CRC covers its type and data but not
    // its length; hence size + 4 below.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(size + 4));
    Put32(out, static_cast<uint32_t>(crc));
}

}  // namespace

bool WritePngFast(const engine::art::Image& img, const std::string& path) {
    if (img.Empty()) {
        engine::LogError("jadeloom-art: not saving an empty picture to " + path);
        return false;
    }
    const size_t stride = static_cast<size_t>(img.Width()) * 4;
    // Each row: filter byte 1 (Sub: every byte minus the byte one pixel to its left).
    std::vector<uint8_t> raw((stride + 1) * img.Height());
    const uint8_t* px = img.Bytes();
    for (int y = 0; y < img.Height(); ++y) {
        // Each row takes stride + 1 bytes: at width 2, row 1 starts at offset 9.
        uint8_t* row = &raw[(stride + 1) * y];
        const uint8_t* src = px + stride * y;
        row[0] = 1;
        // Subtracts unfiltered source bytes, wrapping modulo 256: 10 - 250 is stored as 16. The
        // first pixel has no left neighbour, so its four bytes stay as they are.
        for (size_t i = 0; i < stride; ++i)
            row[1 + i] = static_cast<uint8_t>(src[i] - (i >= 4 ? src[i - 4] : 0));
    }
    // Worst-case size going in; compress2 replaces it with the real length, so IDAT must use
    // packedSize, not packed.size().
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 2) !=
        Z_OK) {
        engine::LogError("jadeloom-art: cannot compress " + path);
        return false;
    }
    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    Put32(ihdr, static_cast<uint32_t>(img.Width()));
    Put32(ihdr, static_cast<uint32_t>(img.Height()));
    ihdr.insert(ihdr.end(),
                {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, adaptive filters, no interlace
    Chunk(file, "IHDR", ihdr.data(), ihdr.size());
    Chunk(file, "IDAT", packed.data(), packedSize);
    Chunk(file, "IEND", nullptr, 0);
    // Opened only once everything is encoded, so a failed compression leaves an existing file
    // untouched.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    // Closing flushes buffered bytes, so the check below catches late write errors as well as a
    // failed open.
    out.close();
    if (!out) {
        engine::LogError("jadeloom-art: cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace art
