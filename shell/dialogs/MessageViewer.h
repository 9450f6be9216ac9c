#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Sax.h"
#include "shell/dialogs/MenuDialogs.h"
#include "shell/dialogs/TextScreen.h"

// One message of a mission's mail: its lines in file order, each with the
// flag that tells whether it came from coloured text.
class Message {
public:
    Message() = default;
    virtual ~Message() = default;
    Message(const Message&) = default;
    Message& operator=(const Message&) = default;

    void clear() {
        lines.clear();
        colored.clear();
    }

    std::vector<std::string> lines;
    std::vector<unsigned char> colored;
};

// Reads "<mission base>.messages.xml": "message" elements holding "text"
// and "coloredtext" elements, under a root of any name. Each file line
// inside a text element is one message line; a line that begins with a tab
// is left out, leading blanks stay. Text before a message's end joins it,
// wherever it stood.
class MessageParser : public SAX::HandlerBase {
public:
    // Reads the file at once; a missing file gives no messages.
    explicit MessageParser(const std::string& fileName);

    const std::vector<Message>& getMessages() const { return messages_; }

    void startElement(const std::string& name, SAX::AttributeList* attributes) override;
    void endElement(const std::string& name) override;
    void characters(const std::string& text) override;

private:
    Message current_;
    std::vector<Message> messages_;
    bool colored_ = false;
    bool inText_ = false;
};

// Shows one message at a time: "Message 1 of 3" and its lines, coloured
// ones in the dialog text colour; next and previous page round.
class MessageViewer : public TextScreen, public MessageDialog {
public:
    MessageViewer() = default;

    void open(const std::string& fileName) override;
    void onNext() override;
    void onPrevious() override;
    // Fills the screen from the message shown.
    void refresh();

    void draw() override { TextScreen::draw(); }
    bool mouse(int button, int state, int x, int y) override { return TextScreen::mouse(button, state, x, y); }
    bool keyboard(unsigned char k, int x, int y) override { return TextScreen::keyboard(k, x, y); }

private:
    int count() const { return parser_ ? static_cast<int>(parser_->getMessages().size()) : 0; }

    std::unique_ptr<MessageParser> parser_;
    int index_ = 0;
};
