/*
 * Tests TextScreen's click areas, its key handling, its drawing and its default button sounds.
 * ProbeScreen replaces the button handlers with recorders that return a chosen answer, so the
 * tests can check which button a click reaches apart from what the default handlers do. Each test
 * draws into a RecordingCanvas installed for the fixture's lifetime, and the sound test uses a
 * temporary folder with its own sounds file and audio backend.
 */
#include <gtest/gtest.h>

#include "audio/SoundFactory.h"
#include "shell/dialogs/TextScreen.h"
#include "tests/shell/MenuTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using menutest::FakeFont;
using menutest::MenuAudio;
using menutest::RecordingCanvas;
using menutest::ScopedCanvas;

// A text screen whose buttons only say that they were pressed and answer
// what they are told.
class ProbeScreen : public TextScreen {
public:
    // mouse reports the screen as closed only when this handler returns true.
    bool onSelect() override {
        pressed.push_back("select");
        return answer;
    }
    bool onOk() override {
        pressed.push_back("ok");
        return answer;
    }
    void onNext() override { pressed.push_back("next"); }
    void onPrevious() override { pressed.push_back("previous"); }

    // Switched between cases to show that the handler's answer, and not the click alone, decides
    // whether the screen closes.
    bool answer = true;
    std::vector<std::string> pressed;
};

class TextScreenTest : public ::testing::Test {
protected:
    RecordingCanvas canvas;
    // Declared after canvas, so it is destroyed before canvas.
    ScopedCanvas use{&canvas};
};

// Rectangles are tested OK, select, next, previous, every edge inside; only
// OK and select can close the screen.
TEST_F(TextScreenTest, PressesGoToTheButtonsInTheirOrder) {
    // Each case is a corner of a button rectangle or a point one pixel outside an edge. For
    // example, OK spans 567..621 by 436..465, so 566,436 and 622,450 hit nothing.
    struct Case {
        int x, y;
        const char* button;  // "" for none
    } cases[] = {
        {567, 436, "ok"},      {621, 465, "ok"},      {566, 436, ""},         {622, 450, ""},
        {567, 23, "select"},   {621, 52, "select"},   {600, 53, ""},          {600, 22, ""},
        {41, 447, "next"},     {58, 464, "next"},     {59, 450, ""},          {40, 450, ""},
        {22, 447, "previous"}, {38, 463, "previous"}, {38, 464, ""},          {21, 450, ""},
        {320, 240, ""},
    };
    for (bool answer : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " answer " << answer);
            ProbeScreen screen;
            screen.answer = answer;
            const bool closed = screen.mouse(0, 0, c.x, c.y);
            const std::string button = c.button;
            // A press inside a rectangle calls that button's handler exactly once; a press outside
            // every rectangle calls no handler.
            EXPECT_EQ(screen.pressed, button.empty() ? std::vector<std::string>{} : std::vector<std::string>{button});
            EXPECT_EQ(closed, answer && (button == "ok" || button == "select"));
        }
    }
    ProbeScreen screen;
    // Enter (13) and Escape (27) do not close the screen and do not reach any button handler.
    EXPECT_FALSE(screen.keyboard(13, 0, 0));
    EXPECT_FALSE(screen.keyboard(27, 0, 0));
    EXPECT_TRUE(screen.pressed.empty());
}

// Lines from 30 below the top, one text height apart, highlighted ones in
// the dialog colour and the others white; then the title and the label.
TEST_F(TextScreenTest, DrawingTheLines) {
    OverlayScreen::setTextColor(Color(0.2f, 0.4f, 0.6f));
    ProbeScreen screen;
    screen.setTitle("Inbox");
    screen.addLine("first", false);
    screen.addLine("second", true);
    // 32 lines in total, so the last ones fall below the 480-pixel height; they are still drawn.
    for (int i = 0; i < 30; ++i) screen.addLine("more", false);
    canvas.beginFrame();
    screen.draw();
    canvas.endFrame("test");

    const auto& drawn = canvas.lastFrame;
    // One background, then one entry per line, then the title and the Ok label.
    ASSERT_EQ(drawn.size(), 1u + 32u + 2u);
    EXPECT_EQ(drawn[0].what, "computerscreen.jpg");
    EXPECT_EQ(drawn[0].x, 0);
    EXPECT_EQ(drawn[0].y, 0);
    for (int i = 0; i < 32; ++i) {
        const menutest::Drawn& line = drawn[static_cast<size_t>(1 + i)];
        SCOPED_TRACE(i);
        EXPECT_EQ(line.x, 25);
        EXPECT_EQ(line.y, 480 - (30 + i * FakeFont::kLineHeight));  // the last ones below the screen
        // Only the second line, added as highlighted, takes the dialog colour's red of 0.2.
        const float expectedR = i == 1 ? 0.2f : 1.0f;
        EXPECT_EQ(line.color.r, expectedR);
    }
    EXPECT_EQ(drawn[1].what, "text:first");
    EXPECT_EQ(drawn[2].what, "text:second");
    EXPECT_EQ(drawn[2].color.b, 0.6f);
    EXPECT_EQ(drawn[33].what, "text:Inbox");
    EXPECT_EQ(drawn[33].x, 62);
    EXPECT_EQ(drawn[33].y, 20);
    EXPECT_EQ(drawn[33].color.g, 0.4f);
    EXPECT_EQ(drawn[34].what, "text:Ok");
    EXPECT_EQ(drawn[34].x, 581);
    EXPECT_EQ(drawn[34].y, 445);

    // After clearLines, only the background, the title and the label are drawn.
    screen.clearLines();
    canvas.beginFrame();
    screen.draw();
    canvas.endFrame("test");
    EXPECT_EQ(canvas.lastFrameNames(), (std::vector<std::string>{"computerscreen.jpg", "text:Inbox", "text:Ok"}));
    // made lists the textures that were created; the background is created once over both frames
    // and is not loaded again.
    EXPECT_EQ(canvas.made, (std::vector<std::string>{"computerscreen.jpg"}));
}

// By default OK and select close with "beep.wav"; next and previous page
// with "beep2.wav" and never close.
TEST_F(TextScreenTest, DefaultButtonsBeep) {
    // sounds.xml is written into a temporary working folder so the sound factory reads it from
    // there.
    testsupport::TempDir dir;
    testsupport::ScopedWorkingDir inside(dir.path());
    testsupport::writeFile("sounds.xml", audiotest::soundsXml());
    audiotest::setAudioSettings(true, false);
    MenuAudio audio;
    audiotest::ScopedBackend useAudio(&audio);
    {
        TextScreen screen;
        // The four presses fall inside OK, select, next and previous, in that order, matching the
        // expected sounds.
        EXPECT_TRUE(screen.mouse(0, 0, 570, 440));
        EXPECT_TRUE(screen.mouse(0, 0, 570, 30));
        EXPECT_FALSE(screen.mouse(0, 0, 45, 450));
        EXPECT_FALSE(screen.mouse(0, 0, 25, 450));
    }
    EXPECT_EQ(audio.played, (std::vector<std::string>{"beep.wav", "beep.wav", "beep2.wav", "beep2.wav"}));
    // Destroys the sound factory singleton so the instance built from this temporary folder does
    // not outlive the test.
    SoundFactory::destroyInstance();
}

}  // namespace
