/*
 * Collects a mission's messages through SAX callbacks and pages through them. The start and end of
 * text elements switch whether character data is kept and in which colour, and each message end
 * moves the gathered lines into the list. The viewer rebuilds its title and lines from that list
 * on every move.
 */
#include "shell/dialogs/MessageViewer.h"

#include <cstdio>

MessageParser::MessageParser(const std::string& fileName) {
    if (fileExists(fileName.c_str())) parseXmlFile(fileName.c_str(), this);
}

void MessageParser::startElement(const std::string& name, SAX::AttributeList*) {
    if (name == "text") {
        colored_ = false;
        inText_ = true;
    } else if (name == "coloredtext") {
        colored_ = true;
        inText_ = true;
    }
}

void MessageParser::endElement(const std::string& name) {
    if (name == "message") {
        // A message's end stores it even when no text was kept, so it still counts as a page;
        // clearing readies current_ for the next one.
        messages_.push_back(current_);
        current_.clear();
    } else if (name == "text" || name == "coloredtext") {
        inText_ = false;
    }
}

// The reader hands the text over one file line at a time (and a line with
// a reference in pieces); the layout between elements begins with a tab or
// a line end.
void MessageParser::characters(const std::string& text) {
    if (!inText_ || text.empty() || text[0] == '\t' || text[0] == '\n') return;
    current_.lines.push_back(text);
    current_.colored.push_back(colored_ ? 1 : 0);
}

void MessageViewer::open(const std::string& fileName) {
    // The old parser is freed first, so only one file's messages are held at a time.
    parser_.reset();
    parser_ = std::make_unique<MessageParser>(fileName);
    index_ = 0;
    refresh();
}

void MessageViewer::onNext() {
    TextScreen::onNext();
    ++index_;
    if (index_ >= count()) index_ = 0;
    refresh();
}

void MessageViewer::onPrevious() {
    TextScreen::onPrevious();
    --index_;
    // With no messages, count is 0 and index_ becomes -1 here; refresh then sets it back to 0.
    if (index_ < 0) index_ = count() - 1;
    refresh();
}

void MessageViewer::refresh() {
    clearLines();
    const int n = count();
    if (n == 0) {
        index_ = 0;
        setTitle("No messages");
        return;
    }
    char title[64];
    // For the second of three messages this gives "Message 2 of 3".
    std::snprintf(title, sizeof title, "Message %d of %d", index_ + 1, n);
    setTitle(title);
    const Message& message = parser_->getMessages()[static_cast<size_t>(index_)];
    for (size_t i = 0; i < message.lines.size(); ++i) addLine(message.lines[i], message.colored[i] != 0);
}
