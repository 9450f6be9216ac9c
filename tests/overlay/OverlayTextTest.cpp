/*
 * Checks, without drawing, how the overlay singleton splits text into its three lines, and that it
 * starts switched off.
 */
#include <gtest/gtest.h>

#include <string>

#include "cockpit/TextOverlay.h"

namespace {

TEST(TextOverlay, SplitsTheTextIntoUpToThreeNonEmptyLines) {
    struct Case {
        const char* text;
        const char* lines[3];
    } cases[] = {
        {"one\ntwo\nthree\nfour", {"one", "two", "three"}},
        {"\n\none", {"one", "", ""}},
        {"", {"", "", ""}},
        {"one\n\n\ntwo\n", {"one", "two", ""}},
        {"100%s done", {"100%s done", "", ""}},
    };
    TextOverlay* overlay = TextOverlay::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Lines of an earlier text never linger.
        overlay->setText("old\nold\nold");
        overlay->setText(c.text);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(overlay->getLine(i), c.lines[i]) << i;
    }
}

TEST(TextOverlay, IsOneInstanceThatStartsOff) {
    TextOverlay* overlay = TextOverlay::getInstance();
    EXPECT_EQ(overlay, TextOverlay::getInstance());
    EXPECT_FALSE(overlay->isEnabled());
    overlay->setEnabled(true);
    EXPECT_TRUE(overlay->isEnabled());
    // Switched off again, because later tests share this instance.
    overlay->setEnabled(false);
}

}  // namespace
