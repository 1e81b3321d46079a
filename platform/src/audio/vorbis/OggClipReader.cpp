#include "audio/vorbis/OggClipReader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/audio/AudioClip.h"

// Only the Ogg pages are read: the identification header of the first gives the rate and the
// channels, the granule position of the last the frames. No codebook is unpacked and nothing is
// decoded, so a run without a sound device spends nothing on its clips.
namespace platform {

namespace {

constexpr std::size_t pageHeaderSize = 27;
constexpr std::size_t largestPage = pageHeaderSize + 255 + 255 * 255;

std::uint32_t readLe32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::int64_t readLe64(const unsigned char* p) {
    return std::int64_t(std::uint64_t(readLe32(p)) | std::uint64_t(readLe32(p + 4)) << 32);
}

// The container's checksum: CRC-32, polynomial 0x04c11db7, not reflected, starting at 0.
std::uint32_t pageChecksum(const unsigned char* page, std::size_t size) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char byte = (i >= 22 && i < 26) ? 0 : page[i];  // the checksum's own field
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xffu];
    }
    return crc;
}

// The size of the whole page starting at `at`, or 0 when no sound page starts there.
std::size_t pageAt(const std::vector<unsigned char>& bytes, std::size_t at) {
    if (at + pageHeaderSize > bytes.size()) return 0;
    const unsigned char* p = bytes.data() + at;
    if (std::memcmp(p, "OggS", 4) != 0 || p[4] != 0) return 0;
    const std::size_t segments = p[26];
    if (at + pageHeaderSize + segments > bytes.size()) return 0;
    std::size_t size = pageHeaderSize + segments;
    for (std::size_t i = 0; i < segments; ++i) size += p[pageHeaderSize + i];
    if (at + size > bytes.size() || pageChecksum(p, size) != readLe32(p + 22)) return 0;
    return size;
}

bool readRange(std::ifstream& in, std::uint64_t from, std::size_t count,
               std::vector<unsigned char>& out) {
    out.resize(count);
    in.clear();
    in.seekg(std::streamoff(from));
    in.read(reinterpret_cast<char*>(out.data()), std::streamsize(count));
    return in.gcount() == std::streamsize(count);
}

// The granule position of the last page of the stream that has one, or -1.
std::int64_t lastGranule(std::ifstream& in, std::uint64_t fileSize, std::uint32_t serial) {
    std::vector<unsigned char> bytes;
    std::uint64_t end = fileSize;
    while (end > 0) {
        // A page that ends at `end` starts no further back than the largest page.
        const std::uint64_t from = end > 2 * largestPage ? end - 2 * largestPage : 0;
        if (!readRange(in, from, std::size_t(fileSize - from), bytes)) return -1;
        // From the end back: the first whole page found is the last one, and only its bytes are
        // summed, not those of every page before it.
        for (std::size_t at = bytes.size() - std::min(bytes.size(), pageHeaderSize) + 1;
             at-- > 0;) {
            if (bytes[at] != 'O' || pageAt(bytes, at) == 0) continue;
            const unsigned char* p = bytes.data() + at;
            const std::int64_t granule = readLe64(p + 6);
            if (readLe32(p + 14) == serial && granule != -1) return granule;
        }
        if (from == 0) return -1;
        end = from + largestPage;
        if (end >= fileSize) end = from;
    }
    return -1;
}

}  // namespace

bool readOggClip(const std::filesystem::path& file, AudioClip& clip, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    const std::uint64_t fileSize = std::filesystem::file_size(file, ec);
    std::vector<unsigned char> first;
    const std::size_t head = std::size_t(std::min<std::uint64_t>(fileSize, largestPage));
    // The first page carries the identification header alone: 0x01 "vorbis", version 0,
    // channels, rate.
    const std::size_t firstSize =
        (in && !ec && readRange(in, 0, head, first)) ? pageAt(first, 0) : 0;
    const unsigned char* p = first.data();
    const std::size_t body = firstSize ? pageHeaderSize + p[26] : 0;
    if (firstSize == 0 || !(p[5] & 0x02) || firstSize < body + 30 ||
        std::memcmp(p + body, "\x01vorbis", 7) != 0 || readLe32(p + body + 7) != 0) {
        error = "not an Ogg Vorbis file: " + file.string();
        return false;
    }
    const int channels = p[body + 11];
    const std::uint32_t rate = readLe32(p + body + 12);
    const std::int64_t frames = lastGranule(in, fileSize, readLe32(p + 14));
    if (channels <= 0 || rate == 0 || rate > 0x7fffffffu || frames <= 0) {
        error = "no samples in " + file.string();
        return false;
    }
    clip.sampleRate = int(rate);
    clip.channels = channels;
    clip.lengthSeconds = double(frames) / double(rate);
    return true;
}

}  // namespace platform
