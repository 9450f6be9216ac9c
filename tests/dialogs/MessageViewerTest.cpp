/*
 * Tests MessageViewer: it loads a messages XML file, splits each message into lines flagged as
 * coloured or not, titles the page "Message i of n" or "No messages", moves between messages with
 * wrap-around and a beep, and draws coloured lines in the dialog text colour. The DialogTest
 * fixture supplies the recorded sounds (audio.played), the canvas that keeps what was drawn, and
 * drawFrame. page puts getLines and getHighlights side by side by index, so a page can be compared
 * as plain strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/dialogs/MessageViewer.h"
#include "tests/shell/DialogTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::writeFile;

class MessageViewerTest : public menutest::DialogTest {
protected:
    // The page shown: each line with "*" before it when coloured.
    static std::vector<std::string> page(const MessageViewer& viewer) {
        std::vector<std::string> out;
        // This expects getHighlights to have an entry for each line index.
        for (size_t i = 0; i < viewer.getLines().size(); ++i)
            out.push_back((viewer.getHighlights()[i] ? "*" : "") + viewer.getLines()[i]);
        return out;
    }
};

// Each file gives the title and page of the first message.
TEST_F(MessageViewerTest, FilesGiveTheirFirstPage) {
    struct Case {
        const char* name;
        const char* file;  // nullptr: no file
        const char* title;
        // The expected page, with "*" marking a coloured line.
        std::vector<std::string> lines;
    } cases[] = {
        {"plain and coloured lines",
         "<mail>\n\t<message>\n\t\t<coloredtext>From: Command</coloredtext>\n\t\t<text>\nReport to the hangar.\n"
         "   Indented by blanks.\n\tIndented by a tab.\n</text>\n\t</message>\n</mail>\n",
         "Message 1 of 1",
         {"*From: Command", "Report to the hangar.", "   Indented by blanks."}},
        {"blanks before the end tag make a blank line",
         "<m><message><text>Line\n   </text></message></m>\n", "Message 1 of 1", {"Line", "   "}},
        {"text outside a message joins the next",
         "<m><text>Stray</text>\n<message><text>Own</text></message></m>\n", "Message 1 of 1", {"Stray", "Own"}},
        {"an empty message counts", "<m><message/><message><text>Second</text></message></m>\n", "Message 1 of 2",
         {}},
        {"an entity reference splits a line", "<m><message><text>Fish &amp; chips</text></message></m>\n",
         "Message 1 of 1", {"Fish ", "&", " chips"}},
        {"CRLF reads as LF", "<m>\r\n<message><text>\r\nOne\r\nTwo\r\n</text></message>\r\n</m>\r\n",
         "Message 1 of 1", {"One", "Two"}},
        {"a message cut by a syntax error is lost, those before it stay",
         "<m><message><text>Kept</text></message><message><text>Lost</text><oops></message></m>\n",
         "Message 1 of 1", {"Kept"}},
        {"no file", nullptr, "No messages", {}},
        {"no messages", "<m/>\n", "No messages", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is removed first, so the "no file" case does not pick up the file left by the
        // case before it.
        std::remove("m.messages.xml");
        if (c.file) writeFile("m.messages.xml", c.file);
        // A new viewer for each case, so no page or position carries over.
        MessageViewer viewer;
        viewer.open("m.messages.xml");
        EXPECT_EQ(viewer.getTitle(), c.title);
        EXPECT_EQ(page(viewer), c.lines);
    }
}

// Next and previous page round in both directions with the second beep;
// without messages they only beep.
TEST_F(MessageViewerTest, PagesWrapBothWays) {
    writeFile("m.messages.xml",
              "<m><message><text>one</text></message><message><text>two</text></message>"
              "<message><coloredtext>three</coloredtext></message></m>\n");
    MessageViewer viewer;
    viewer.open("m.messages.xml");
    std::vector<std::string> titles;
    for (int i = 0; i < 3; ++i) {
        // Starting on 1 of 3, three steps forward give 2, 3, and then 1 again.
        viewer.onNext();
        titles.push_back(viewer.getTitle());
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Message 2 of 3", "Message 3 of 3", "Message 1 of 3"}));
    // Going back from message 1 wraps round to message 3.
    viewer.onPrevious();
    EXPECT_EQ(viewer.getTitle(), "Message 3 of 3");
    EXPECT_EQ(page(viewer), std::vector<std::string>{"*three"});
    // One beep2.wav for each of the four moves.
    EXPECT_EQ(audio.played, std::vector<std::string>(4, "beep2.wav"));

    audio.played.clear();
    // Opening a file that does not exist clears the old messages; moving then only beeps.
    viewer.open("none.messages.xml");
    viewer.onNext();
    viewer.onPrevious();
    EXPECT_EQ(viewer.getTitle(), "No messages");
    EXPECT_TRUE(viewer.getLines().empty());
    EXPECT_EQ(audio.played, std::vector<std::string>(2, "beep2.wav"));

    // A new file starts at its first message.
    viewer.open("m.messages.xml");
    EXPECT_EQ(viewer.getTitle(), "Message 1 of 3");
}

// Coloured lines draw in the dialog text colour, the others in white.
TEST_F(MessageViewerTest, ColouredLinesDrawInTheTextColour) {
    writeFile("m.messages.xml", "<m><message><coloredtext>hot</coloredtext><text>cold</text></message></m>\n");
    // Green, so a line drawn in the text colour can be told apart from white.
    OverlayScreen::setTextColor(Color(0.0f, 1.0f, 0.0f));
    MessageViewer viewer;
    viewer.open("m.messages.xml");
    drawFrame(viewer);
    // The text colour is static, so it is set to black again after drawing to keep it from
    // carrying into later tests.
    OverlayScreen::setTextColor(Color(0.0f, 0.0f, 0.0f));
    // The canvas names each drawn string "text:" plus its content.
    const menutest::Drawn* hot = canvas.find("text:hot");
    const menutest::Drawn* cold = canvas.find("text:cold");
    ASSERT_TRUE(hot && cold);
    EXPECT_EQ(hot->color.g, 1.0f);
    EXPECT_EQ(hot->color.r, 0.0f);
    // Red and blue at 1 show that the plain line was drawn in white, not in the green text colour.
    EXPECT_EQ(cold->color.r, 1.0f);
    EXPECT_EQ(cold->color.b, 1.0f);
}

}  // namespace
