#include "platform/core/InQuotes.h"

namespace platform {

namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 character at the start of `text`; 0 when it is not one
// (a stray byte, a cut or overlong sequence, a surrogate, past U+10FFFF).
std::size_t characterLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the bounds of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!isContinuation(byte(i))) return 0;
    return length;
}

void appendHex(std::string& out, const char* prefix, unsigned value, int digits) {
    static constexpr char hex[] = "0123456789abcdef";
    out += prefix;
    for (int d = digits - 1; d >= 0; --d) out += hex[(value >> (4 * d)) & 0xF];
}

}  // namespace

std::string shownInput(std::string_view text, std::size_t longest) {
    std::string out;
    std::size_t shown = 0;  // characters written, an escape counting as its length
    std::string piece;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = characterLength(text.substr(at));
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
            width = piece.size();
        } else {
            piece = text.substr(at, length);
            width = 1;
        }
        if (shown + width > longest) {
            out += "...";
            return out;
        }
        out += piece;
        shown += width;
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
