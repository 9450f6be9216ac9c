#pragma once

#include <string>

// An escape of the game's own that carries any bytes through an XML
// attribute, where XML 1.0 can express no control byte and the reader takes
// the text as UTF-8: every byte outside printable ASCII (0x20 to 0x7E) and
// the backslash itself become a backslash and two lowercase hexadecimal
// digits ("Zo\xEB" is written "Zo\eb", a backslash "\5c"). The escaped text
// is printable ASCII, which the XML writer carries unchanged apart from its
// entities.
//
// Files mark each element whose attributes carry the escape, so that texts
// written before it existed read exactly as they did.

// Whether the text holds a byte that the escape changes.
bool needsByteEscape(const std::string& text);
std::string escapeBytes(const std::string& text);
// The bytes back; a backslash not followed by two hexadecimal digits (of
// either case) stays as it is.
std::string unescapeBytes(const std::string& text);
