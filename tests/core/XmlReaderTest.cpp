/*
 * Writes small XML files to a temporary directory, parses them with parseXmlFile and compares the
 * callbacks a handler receives. LoggingHandler runs the whole parse inside its constructor, after
 * checkFileExists, and turns each callback into one line of text, so tests compare logs as string
 * vectors. Other tests cover the completion flag parseXmlFile returns, how physical lines are
 * joined, and exceptions from the missing-file check and from a handler. The last ones cover the
 * attribute list and the xmlBool, xmlInt and xmlFloat conversions.
 */
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Exceptions.h"
#include "core/Sax.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::TempDir;
using testsupport::writeFile;

// Logs every event as one line of text.
class LoggingHandler : public SAX::HandlerBase {
public:
    // throwAt_ names an element whose start makes the handler throw, after that start has been
    // logged; the default empty name matches no element in these documents.
    explicit LoggingHandler(const std::string& file, const std::string& throwAt = "")
        : throwAt_(throwAt) {
        // The existence check comes first, so a missing file throws FileNotFoundException and
        // nothing is logged.
        checkFileExists(file.c_str());
        parseXmlFile(file.c_str(), this);
    }
    void startDocument() override { log.push_back("startDocument"); }
    void endDocument() override { log.push_back("endDocument"); }
    void startElement(const std::string& name, SAX::AttributeList* atts) override {
        // The count is logged even when it is zero, which is how a test sees that an element
        // without attributes still gets a list.
        std::string s = "start " + name + " [" + std::to_string(atts->getLength()) + "]";
        for (int i = 0; i < atts->getLength(); ++i) s += " " + atts->getName(i) + "=" + atts->getValue(i);
        log.push_back(s);
        if (name == throwAt_) throw std::runtime_error("handler refused " + name);
    }
    void endElement(const std::string& name) override { log.push_back("end " + name); }
    void characters(const std::string& text) override {
        log.push_back("chars " + text);
        // Set when any text arrives with a line end still in it, either CR or LF.
        if (text.find('\n') != std::string::npos || text.find('\r') != std::string::npos) sawLineEnd = true;
    }

    std::vector<std::string> log;
    bool sawLineEnd = false;

private:
    std::string throwAt_;
};

const char* kDocument =
    "<?xml version=\"1.0\"?>\n"
    "<root a=\"1\" b=\"two\">\n"
    "  <empty/>\n"
    "  <text>line one\n"
    "line two\n"
    "line three</text>\n"
    "</root>\n";

// Puts a CR before every LF, giving the same document with CRLF line ends.
std::string toCrlf(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

TEST(XmlReader, CrlfGivesTheSameEventsAsLf) {
    TempDir dir;
    writeFile(dir.file("lf.xml"), kDocument);
    writeFile(dir.file("crlf.xml"), toCrlf(kDocument));
    LoggingHandler lf(dir.file("lf.xml"));
    LoggingHandler crlf(dir.file("crlf.xml"));
    EXPECT_EQ(lf.log, crlf.log);
    // Line ends, CR as well as LF, are removed before text reaches the handler.
    EXPECT_FALSE(lf.sawLineEnd);
    EXPECT_FALSE(crlf.sawLineEnd);
    ASSERT_GE(lf.log.size(), 3u);
    EXPECT_EQ(lf.log.front(), "startDocument");
    EXPECT_EQ(lf.log[1], "start root [2] a=1 b=two");
    EXPECT_EQ(lf.log.back(), "endDocument");
    // The element without attributes still gets a list, of length 0.
    EXPECT_NE(std::find(lf.log.begin(), lf.log.end(), "start empty [0]"), lf.log.end());
    // Each line of a text element comes in a call of its own.
    int textCalls = 0;
    // rfind at position 0 is a prefix test for "chars line".
    for (const auto& e : lf.log)
        if (e.rfind("chars line", 0) == 0) ++textCalls;
    EXPECT_GE(textCalls, 3);
}

TEST(XmlReader, MalformedFileDeliversEventsUpToTheErrorOnly) {
    TempDir dir;
    writeFile(dir.file("bad.xml"),
              "<root>\n"
              "<first x=\"1\"/>\n"
              "<second & broken>\n"
              "<third/>\n"
              "</root>\n");
    LoggingHandler h(dir.file("bad.xml"));
    // Events stop at the line with the bare ampersand: third never arrives and root is never
    // ended, but endDocument still follows.
    std::vector<std::string> expected = {"startDocument", "start root [0]", "start first [1] x=1", "end first",
                                         "endDocument"};
    EXPECT_EQ(h.log, expected);
}

// Whether the reader got through the whole document is reported, so that a
// caller about to write the file back can tell a damaged one.
TEST(XmlReader, ParseReportsWhetherItReachedTheEnd) {
    struct Case {
        const char* name;
        const char* text;  // null: no file
        bool complete;
    } cases[] = {
        {"whole", "<root>\n<a/>\n</root>\n", true},
        {"no final newline", "<root>\r\n<a/>\r\n</root>", true},
        {"broken mid-file", "<root>\n<a/>\n<b & c/>\n</root>\n", false},
        {"cut short", "<root>\n<a/>\n", false},
        {"junk after the root", "<root/>\n<second/>\n", false},
        {"empty", "", false},
        {"missing", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string file = dir.file("f.xml");
        if (c.text) writeFile(file, c.text);
        SAX::HandlerBase handler;
        // A plain HandlerBase ignores every event, so only the return value counts: a file that is
        // empty, cut short, broken or followed by junk gives false. The missing case shows that
        // parseXmlFile itself returns false rather than throwing.
        EXPECT_EQ(parseXmlFile(file.c_str(), &handler), c.complete);
    }
}

TEST(XmlReader, TagSplitAcrossLinesIsGlued) {
    TempDir dir;
    writeFile(dir.file("split.xml"), "<root\nname=\"v\"/>\n");
    LoggingHandler h(dir.file("split.xml"));
    // "root" and "name" run together: the element is named "rootname=..." which
    // is not well formed, so no element arrives at all.
    EXPECT_EQ(h.log, (std::vector<std::string>{"startDocument", "endDocument"}));

    // Physical lines are joined with nothing between them, so "ro" and "ot" form the name root.
    writeFile(dir.file("glued.xml"), "<ro\not a=\"v\"/>\n");
    LoggingHandler g(dir.file("glued.xml"));
    EXPECT_EQ(g.log[1], "start root [1] a=v");
}

TEST(XmlReader, MissingFileThrowsBeforeAnyEvent) {
    TempDir dir;
    try {
        LoggingHandler h(dir.file("absent.xml"));
        FAIL() << "no exception";
    } catch (const FileNotFoundException& e) {
        // The exception carries the path exactly as it was passed.
        EXPECT_EQ(e.getFileName(), dir.file("absent.xml"));
    }
}

TEST(XmlReader, HandlerExceptionReachesTheCallerUnchanged) {
    TempDir dir;
    writeFile(dir.file("doc.xml"), kDocument);
    try {
        // The handler throws at the empty element, and the same runtime_error, message intact,
        // leaves through parseXmlFile and the constructor.
        LoggingHandler h(dir.file("doc.xml"), "empty");
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "handler refused empty");
    }
    // And the reader is usable again afterwards.
    LoggingHandler again(dir.file("doc.xml"));
    EXPECT_EQ(again.log.back(), "endDocument");
}

TEST(XmlReader, AttributeListLookups) {
    SAX::AttributeListImpl list;
    list.addAttribute("a", "", "1");
    list.addAttribute("b", "", "2");
    EXPECT_EQ(list.getValue("b"), "2");
    // A missing name gives an empty value, and an index outside 0 to length − 1 gives an empty
    // name.
    EXPECT_EQ(list.getValue("absent"), "");
    EXPECT_EQ(list.getName(2), "");
    EXPECT_EQ(list.getName(-1), "");
    // The index of a missing name equals the length, 2 here, not -1.
    EXPECT_EQ(list.getIndex("absent"), 2);
    list.removeAttribute("a");
    // Removing "a" shifts "b" down to index 0.
    EXPECT_EQ(list.getName(0), "b");
    SAX::AttributeListImpl copy;
    // setAttributeList copies the one remaining entry.
    copy.setAttributeList(list);
    EXPECT_EQ(copy.getLength(), 1);
}

TEST(XmlReader, ValueConversions) {
    struct BoolCase {
        const char* text;
        bool value;
    } bools[] = {{"true", true}, {"True", false}, {"TRUE", false}, {"1", false}, {"", false}, {"true ", false}};
    for (const auto& c : bools) EXPECT_EQ(xmlBool(c.text), c.value) << c.text;

    struct NumberCase {
        const char* text;
        int i;
        float f;
    } numbers[] = {
        {"12abc", 12, 12.0f}, {"  7", 7, 7.0f}, {"abc", 0, 0.0f}, {"-3.75x", -3, -3.75f}, {"", 0, 0.0f},
        // Nothing endless or undefined comes out of a data file.
        {"nan", 0, 0.0f}, {"-NaN(1)", 0, 0.0f}, {"inf", 0, 0.0f}, {"-infinity", 0, 0.0f},
        {"1e999", 1, 0.0f}, {"-1e39", -1, 0.0f}, {"3e38", 3, 3e38f}, {"1e-50", 1, 0.0f},
        // Whole numbers beyond the int range stop at its ends instead of wrapping.
        {"2147483647", INT_MAX, 2147483647.0f}, {"2147483648", INT_MAX, 2147483648.0f},
        {"-2147483649", INT_MIN, -2147483649.0f}, {"-99999999999", INT_MIN, -99999999999.0f},
        {"99999999999999999999", INT_MAX, 99999999999999999999.0f},
    };
    for (const auto& c : numbers) {
        // xmlInt skips leading spaces and reads only the leading whole number, so "-3.75x" gives
        // -3 and "1e999" gives 1. Text without digits gives 0, and values past the int range stop
        // at INT_MAX or INT_MIN.
        EXPECT_EQ(xmlInt(c.text), c.i) << c.text;
        // xmlFloat turns NaN, infinities, overflow such as 1e999 or -1e39, and underflow such as
        // 1e-50 into 0; 3e38, still within range, passes through.
        EXPECT_EQ(xmlFloat(c.text), c.f) << c.text;
    }
}

}  // namespace
