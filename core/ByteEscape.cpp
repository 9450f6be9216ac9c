/*
 * Converts text to and from a form where each byte outside printable ASCII, and each backslash,
 * becomes a backslash and two hex digits, so escaping then unescaping gives the original bytes
 * back.
 */
#include "core/ByteEscape.h"

namespace {

bool escaped(unsigned char c) { return c < 0x20 || c > 0x7E || c == '\\'; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool needsByteEscape(const std::string& text) {
    for (char c : text)
        if (escaped(static_cast<unsigned char>(c))) return true;
    return false;
}

std::string escapeBytes(const std::string& text) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (!escaped(b)) {
            out += c;
            continue;
        }
        out += '\\';
        // The high nibble comes first, then the low one: byte 0x0A becomes \0a.
        out += digits[b >> 4];
        out += digits[b & 0x0F];
    }
    return out;
}

std::string unescapeBytes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must be present and valid: "\5c" gives a backslash, while a trailing "\5" or
        // "\zz" is copied as written.
        if (text[i] == '\\' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
            continue;
        }
        out += text[i];
    }
    return out;
}
