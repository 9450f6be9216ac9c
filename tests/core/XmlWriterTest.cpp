/*
 * Checks the exact bytes XmlWriter emits and that what it writes reads back through parseXmlFile.
 * startElement with true leaves the start tag open for attributes until closeStartTag or
 * endEmptyElement; with false it closes the tag at once. Typed attributes get spaces around the
 * equals sign and after the value, plain ones get neither, and each level of nesting indents by
 * three spaces.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/Sax.h"
#include "core/XmlWriter.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::TempDir;

TEST(XmlWriter, GoldenBytes) {
    std::ostringstream out;
    XmlWriter w(out);
    w.writeHeader("settings");
    w.startElement("settings", true);
    w.intAttribute("width", 800);
    w.boolAttribute("music", false);
    w.attribute("name", "Red Five");
    w.closeStartTag();
    w.startElement("child", true);
    w.intAttribute("n", 1);
    w.endEmptyElement();
    w.startElement("list", false);
    w.startElement("deep", true);
    w.attribute("x", "y");
    w.endEmptyElement();
    w.endElement("list");
    w.endElement("settings");
    EXPECT_EQ(out.str(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<settings width = \"800\"  music = \"false\"  name=\"Red Five\">\n"
              "   <child n = \"1\" />\n"
              "   <list>\n"
              "      <deep x=\"y\"/>\n"
              "   </list>\n"
              "</settings>\n");
    // Every startElement has been matched by an end, so the depth is back to 0.
    EXPECT_EQ(w.getDepth(), 0);
}

TEST(XmlWriter, RootWithOnlyTypedAttributesIsTwoLines) {
    std::ostringstream out;
    XmlWriter w(out);
    w.writeHeader("r");
    w.startElement("r", true);
    w.intAttribute("a", 1);
    w.endEmptyElement();
    // The empty root ends in " />" because of the space a typed attribute leaves after its value.
    EXPECT_EQ(out.str(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r a = \"1\" />\n");
}

// Reads back the value of attribute "v" of every element "e".
class ValueReader : public SAX::HandlerBase {
public:
    // Parsing happens in the constructor, so values is complete once construction returns.
    explicit ValueReader(const std::string& file) { parseXmlFile(file.c_str(), this); }
    void startElement(const std::string& name, SAX::AttributeList* atts) override {
        if (name == "e") values.push_back(atts->getValue("v"));
    }
    std::vector<std::string> values;
};

TEST(XmlWriter, HostileTextSurvivesSaveAndReload) {
    struct Case {
        std::string written;
        std::string readBack;
    } cases[] = {
        {"a&b", "a&b"},
        {"<x>", "<x>"},
        {"\"q\"", "\"q\""},
        {"it's", "it's"},
        {"two\nlines", "two\nlines"},
        {"tab\there", "tab\there"},
        {"cr\rhere", "cr\rhere"},
        {"caf\xe9", "caf\xc3\xa9"},             // a Latin-1 byte comes back as UTF-8
        {"caf\xc3\xa9", "caf\xc3\xa9"},         // valid UTF-8 passes unchanged
        {"\xe2\x82\xac 5", "\xe2\x82\xac 5"},   // euro sign
        {"x\xff\xfe", "x\xc3\xbf\xc3\xbe"},
        {"</e><e v=\"pwned\"/>", "</e><e v=\"pwned\"/>"},
    };
    TempDir dir;
    std::string file = dir.file("hostile.xml");
    {
        // The inner scope closes the stream before ValueReader opens the file, so every byte has
        // been written.
        std::ofstream out(file);
        XmlWriter w(out);
        w.writeHeader("root");
        w.startElement("root", false);
        for (const auto& c : cases) {
            w.startElement("e", true);
            w.attribute("v", c.written);
            w.endEmptyElement();
        }
        w.endElement("root");
    }
    ValueReader r(file);
    // The count matches the cases only if no value, not even one that looks like a closing tag and
    // a new e element, was read as markup.
    ASSERT_EQ(r.values.size(), std::size(cases));
    // Quotes, ampersands, angle brackets, CR, LF and tab come back as written. The lone Latin-1
    // byte and the 0xff 0xfe pair come back as two-byte UTF-8, and valid UTF-8 passes unchanged.
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(r.values[i], cases[i].readBack) << i;
}

}  // namespace
