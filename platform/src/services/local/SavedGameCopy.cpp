/*
 * Seals a saved game's contents and version with a checksum and keeps such copies as single files
 * in a folder. sealed() makes a copy that whole() later accepts by computing the checksum again.
 * write() puts a text head before the contents; read() parses that head but leaves the judging to
 * whole(), so a damaged file still comes back as a copy. pathOf() gives the file name the other
 * file methods share, and keepDamaged() adds a number to it for contents that must not be
 * overwritten.
 */
#include "services/local/SavedGameCopy.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <string_view>
#include <system_error>

#include "platform/core/Files.h"

namespace platform {

namespace {

constexpr std::string_view head = "skyrotor saved game\n";
// Far above any record; a larger file is not a copy this store wrote.
constexpr std::size_t maxFileBytes = std::size_t(64) << 20;

// Takes the running hash as a parameter so that calls can be chained: seal() hashes the version
// first and passes the result on as the start for the contents.
std::uint64_t fnv(std::uint64_t hash, const std::uint8_t* bytes, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

// Copies the bits unchanged, so a hash with its top bit set becomes a negative number, which the
// file's head holds as signed decimal text without loss.
std::int64_t asSigned(std::uint64_t hash) {
    std::int64_t sum;
    std::memcpy(&sum, &hash, sizeof sum);
    return sum;
}

// Reads "<key> <integer>\n" at `at`, moving past it.
bool field(std::string_view text, std::size_t& at, std::string_view key, std::int64_t& value) {
    // `at` must not lie beyond the end of `text`, or substr throws; it moves only on success, to
    // just past the newline.
    if (text.substr(at, key.size() + 1) != std::string(key) + " ") return false;
    const char* begin = text.data() + at + key.size() + 1;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr == end || *ptr != '\n') return false;
    at = static_cast<std::size_t>(ptr - text.data()) + 1;
    return true;
}

}  // namespace

std::int64_t SavedGameCopy::contentsChecksum(const std::vector<std::uint8_t>& contents) {
    return asSigned(fnv(14695981039346656037ull, contents.data(), contents.size()));
}

std::int64_t SavedGameCopy::seal(const std::vector<std::uint8_t>& contents, std::int64_t version) {
    std::uint8_t bytes[8];
    // Shifting puts the low byte first on machines of either byte order, so the seal is the same
    // on both; version 258 gives 2, 1 and six zeros.
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(version) >> (8 * i));
    return asSigned(
        fnv(fnv(14695981039346656037ull, bytes, sizeof bytes), contents.data(), contents.size()));
}

SavedGameCopy SavedGameCopy::sealed(std::vector<std::uint8_t> contents, std::int64_t version) {
    SavedGameCopy copy;
    // Must come before the move below, which takes away the bytes to hash.
    copy.sum = seal(contents, version);
    copy.contents = std::move(contents);
    copy.version = version;
    return copy;
}

bool SavedGameCopy::whole() const {
    // A copy from before the version was sealed is whole by its contents alone until it is next
    // replaced.
    return sum == seal(contents, version) || sum == contentsChecksum(contents);
}

std::filesystem::path SavedGameFiles::pathOf(const std::string& name) const {
    std::string file;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        // '%' is not plain and so is escaped itself, which keeps two names from sharing a
        // spelling: "a/b" becomes "a%2Fb" and ".x" becomes "%2Ex". An empty name becomes a lone
        // "%", which no escape yields.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || (c == '.' && i > 0);
        if (plain) {
            file += static_cast<char>(c);
        } else {
            constexpr char hex[] = "0123456789ABCDEF";
            file += '%';
            file += hex[c >> 4];
            file += hex[c & 15];
        }
    }
    return folder_ / (file.empty() ? std::string("%") : file);
}

bool SavedGameFiles::read(const std::string& name, std::optional<SavedGameCopy>& out,
                          std::string& error) const {
    out.reset();
    const std::filesystem::path path = pathOf(name);
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link goes on to the read instead of
    // passing for a missing copy.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return true;
    std::string text;
    if (!readRegularFile(path, maxFileBytes, text, error)) {
        error = path.string() + ": " + error;
        return false;
    }
    SavedGameCopy copy;
    std::size_t at = head.size();
    const std::string_view view(text);
    if (view.starts_with(head) && field(view, at, "version", copy.version) &&
        field(view, at, "checksum", copy.sum) && view.substr(at, 1) == "\n") {
        copy.contents.assign(text.begin() + static_cast<std::ptrdiff_t>(at + 1), text.end());
    } else {
        // Not whole; what follows the head's empty line (all of it when there is none) is what a
        // look at the damage needs.
        const std::size_t blank = view.find("\n\n");
        const std::size_t from = blank == std::string_view::npos ? 0 : blank + 2;
        // Its version unknown, it counts as newer than any whole copy.
        copy.contents.assign(text.begin() + static_cast<std::ptrdiff_t>(from), text.end());
        copy.version = std::numeric_limits<std::int64_t>::max();
        // The complement differs from the seal in all 64 bits, so the seal test in whole() fails
        // for this copy.
        copy.sum = ~SavedGameCopy::seal(copy.contents, copy.version);
    }
    out = std::move(copy);
    return true;
}

bool SavedGameFiles::write(const std::string& name, const SavedGameCopy& copy,
                           std::string& error) const {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        error = folder_.string() + ": " + ec.message();
        return false;
    }
    std::string text(head);
    text += "version " + std::to_string(copy.version) + "\nchecksum " + std::to_string(copy.sum) +
            "\n\n";
    text.append(copy.contents.begin(), copy.contents.end());
    return writeFileAtomically(pathOf(name), text, error);
}

bool SavedGameFiles::remove(const std::string& name, std::string& error) const {
    std::error_code ec;
    // A file already gone sets no error, so removing it again succeeds.
    std::filesystem::remove(pathOf(name), ec);
    if (ec) error = pathOf(name).string() + ": " + ec.message();
    return !ec;
}

std::filesystem::path SavedGameFiles::keepDamaged(const std::string& name,
                                                  const SavedGameCopy& copy,
                                                  std::string& error) const {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const std::string base = pathOf(name).filename().string() + ".damaged-";
    // Earlier kept copies are not overwritten: with "a.damaged-1" present the next one goes to
    // "a.damaged-2", and with 9999 of them it gives up.
    for (int n = 1; n < 10000; ++n) {
        const std::filesystem::path path = folder_ / (base + std::to_string(n));
        if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) continue;
        if (!writeFileAtomically(
                path,
                std::string_view(reinterpret_cast<const char*>(copy.contents.data()),
                                 copy.contents.size()),
                error))
            return {};
        return path;
    }
    error = folder_.string() + ": no free name for another damaged copy";
    return {};
}

}  // namespace platform
