#pragma once

#include <ostream>
#include <string>

// Thin XML formatter over a stream the caller opens and closes. Attribute
// values are escaped so that any text reads back unchanged.
class XmlWriter {
public:
    explicit XmlWriter(std::ostream& out) : out_(out) {}
    virtual ~XmlWriter() = default;
    XmlWriter(const XmlWriter&) = delete;
    XmlWriter& operator=(const XmlWriter&) = delete;

    void writeHeader(const std::string& rootName);
    void startElement(const std::string& name, bool keepOpen);
    void attribute(const std::string& name, const std::string& value);
    void intAttribute(const std::string& name, int value);
    void boolAttribute(const std::string& name, bool value);
    void floatAttribute(const std::string& name, float value);
    void closeStartTag();
    void endEmptyElement();
    void endElement(const std::string& name);

    int getDepth() const { return depth_; }

private:
    void lineEnd();
    void indent();

    std::ostream& out_;
    int depth_ = 0;
};

// Escapes text for an attribute value: & < > " ' as entities, newline, tab
// and carriage return as character references (the reader drops raw line
// ends), other control characters dropped, and bytes that are not valid
// UTF-8 taken as Latin-1 and written as character references.
std::string escapeXml(const std::string& text);
