/*
 * Formats XML by hand onto the caller's stream, indenting three spaces per open element and
 * flushing at every line end. An element opened with keepOpen takes attribute calls next. It is
 * finished either by closeStartTag, then children and endElement, or by endEmptyElement, and both
 * routes undo the depth that startElement added. escapeXml, backed by a UTF-8 check, makes string
 * attribute values read back as written.
 */
#include "core/XmlWriter.h"

#include <cstdio>

void XmlWriter::lineEnd() { out_ << '\n' << std::flush; }

void XmlWriter::indent() {
    for (int i = 0; i < depth_; ++i) out_ << "   ";
}

// The root name is ignored; only the fixed XML declaration is written.
void XmlWriter::writeHeader(const std::string&) {
    out_ << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    lineEnd();
}

void XmlWriter::startElement(const std::string& name, bool keepOpen) {
    indent();
    out_ << "<" << name;
    if (!keepOpen) {
        out_ << ">";
        lineEnd();
    }
    // Depth rises in both modes, so each element needs exactly one endElement or endEmptyElement.
    ++depth_;
}

void XmlWriter::attribute(const std::string& name, const std::string& value) {
    out_ << " " << name << "=\"" << escapeXml(value) << "\"";
}

void XmlWriter::intAttribute(const std::string& name, int value) {
    // Numbers, booleans and floats go out unescaped, with spaces around the equals sign and a
    // trailing space.
    out_ << " " << name << " = \"" << value << "\" ";
}

void XmlWriter::boolAttribute(const std::string& name, bool value) {
    out_ << " " << name << " = \"" << (value ? "true" : "false") << "\" ";
}

void XmlWriter::floatAttribute(const std::string& name, float value) {
    out_ << " " << name << " = \"" << value << "\" ";
}

void XmlWriter::closeStartTag() {
    out_ << ">";
    lineEnd();
}

// Follows the attributes on the same line, so it writes no indent.
void XmlWriter::endEmptyElement() {
    --depth_;
    out_ << "/>";
    lineEnd();
}

void XmlWriter::endElement(const std::string& name) {
    --depth_;
    indent();
    out_ << "</" << name << ">";
    lineEnd();
}

namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0 when there is none.
size_t utf8SequenceLength(const std::string& s, size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len;
    uint32_t cp;
    if (c < 0x80) return 1;
    // Lead bytes C0, C1 and F5 upward are refused, since they can only begin overlong or
    // out-of-range forms.
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates, values past Unicode and the two
    // non-characters XML forbids.
    if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000)) return 0;
    if (cp >= 0xD800 && cp <= 0xDFFF) return 0;
    if (cp > 0x10FFFF || cp == 0xFFFE || cp == 0xFFFF) return 0;
    return len;
}

}  // namespace

std::string escapeXml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            switch (c) {
                case '&': out += "&amp;"; break;
                case '<': out += "&lt;"; break;
                case '>': out += "&gt;"; break;
                case '"': out += "&quot;"; break;
                case '\'': out += "&apos;"; break;
                case '\n': out += "&#10;"; break;
                case '\t': out += "&#9;"; break;
                case '\r': out += "&#13;"; break;
                default:
                    // Other control characters cannot appear in XML 1.0 at all.
                    if (c >= 0x20 && c != 0x7F) out += static_cast<char>(c);
                    else if (c == 0x7F) out += "&#127;";
                    break;
            }
            ++i;
            continue;
        }
        // A lone trailing byte E9 fails this check and becomes &#233;, its Latin-1 code point.
        size_t len = utf8SequenceLength(text, i);
        if (len > 0) {
            out.append(text, i, len);
            i += len;
        } else {
            char ref[16];
            std::snprintf(ref, sizeof ref, "&#%u;", static_cast<unsigned>(c));
            out += ref;
            ++i;
        }
    }
    return out;
}
