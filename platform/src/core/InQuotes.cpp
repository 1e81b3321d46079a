/*
 * Makes text fit for a one-line message: control characters and bytes that are not valid UTF-8
 * become visible escapes, and long text is cut. Quotes and backslashes inside the text pass
 * unchanged, so the result cannot be parsed back.
 */
#include "platform/core/InQuotes.h"

#include "platform/core/Utf8.h"

namespace platform {

namespace {

void appendHex(std::string& out, const char* prefix, unsigned value, int digits) {
    static constexpr char hex[] = "0123456789abcdef";
    out += prefix;
    // Highest digit first, padded with zeros: 0x1b with two digits gives 1b, 0x85 with four gives
    // 0085.
    for (int d = digits - 1; d >= 0; --d) out += hex[(value >> (4 * d)) & 0xF];
}

}  // namespace

std::string shownInput(std::string_view text, std::size_t longest) {
    std::string out;
    std::size_t shown = 0;  // characters written, an escape counting as its length
    std::string piece;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8CharacterLength(text.substr(at));
        const unsigned char lead = static_cast<unsigned char>(text[at]);
        piece.clear();
        std::size_t width = 0;
        if (length == 0 || lead < 0x20 || lead == 0x7F) {
            if (lead == '\n')
                piece = "\\n";
            else if (lead == '\r')
                piece = "\\r";
            else if (lead == '\t')
                piece = "\\t";
            else
                appendHex(piece, "\\x", lead, 2);
            width = piece.size();
        } else if (length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0) {
            // U+0080 to U+009F are control characters too, a terminal's CSI among them.
            appendHex(piece, "\\u", static_cast<unsigned char>(text[at + 1]), 4);
            // In this range the second byte equals the code point: C2 85 is U+0085.
            width = piece.size();
        } else {
            piece = text.substr(at, length);
            width = 1;
        }
        // An escape is never split, and the dots come on top of the limit: with longest 3, "ab"
        // and a newline give ab... because 2 + 2 exceeds 3.
        if (shown + width > longest) {
            out += "...";
            return out;
        }
        out += piece;
        shown += width;
        // An invalid byte is skipped alone, so reading resumes at the next one.
        at += length == 0 ? 1 : length;
    }
    return out;
}

std::string inQuotes(std::string_view text, std::size_t longest) {
    std::string out;
    out.push_back('"');
    out += shownInput(text, longest);
    out.push_back('"');
    return out;
}

}  // namespace platform
