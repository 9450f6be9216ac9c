#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/Rect.h"
#include "core/Sax.h"
#include "shell/menus/GameFlowMusic.h"
#include "shell/menus/Room.h"

class FrameAnimation;
class Sound;

// Reads "gameflow.xml": the menu rooms with their hotspots, the menu's music
// names and the dialogs' text colour.
//
// Elements act by name wherever they stand, and the reader carries values
// between them: a hotspot is made at its end tag from the last rectangle and
// mouse-over text read (kept for the next hotspot) and the command,
// parameter, animation and sound read since the hotspot before it (reset
// after each). A room joins the list at its end tag, so rooms are numbered
// in the order their end tags come.
//
// Whatever the file leaves unowned (a room, animation or sound when the
// file is cut short, a hotspot before any room, a second animation or
// sound in one hotspot) is freed by the reader.
class GameFlowXmlHandler : public SAX::HandlerBase {
public:
    // Throws FileNotFoundException when the file cannot be opened, and
    // DataFileException(fileName, "no room") when it holds no complete room.
    explicit GameFlowXmlHandler(const std::string& fileName);
    ~GameFlowXmlHandler() override;

    // Hands the rooms over to the caller.
    std::vector<std::unique_ptr<Room>> getRooms() { return std::move(rooms_); }
    Color getTextColor() const { return textColor_; }
    GameFlowMusic getMusic() const { return music_; }

    void startElement(const std::string& name, SAX::AttributeList* attributes) override;
    void endElement(const std::string& name) override;

    // The code of a command keyword, 0 for a word the menu does not know.
    static int commandCode(const std::string& keyword);

private:
    void startHotspot(SAX::AttributeList& a);
    void startAnimation(SAX::AttributeList& a);
    void endHotspot();

    std::vector<std::unique_ptr<Room>> rooms_;
    // The room whose start tag came last, until its end tag hands it to the list.
    std::unique_ptr<Room> openRoom_;
    // Where hotspots go: the open room, or else the room that ended last.
    Room* currentRoom_ = nullptr;
    Rect rect_;
    std::string mouseOverText_;
    int command_ = 0;
    std::string param_;
    std::unique_ptr<FrameAnimation> animation_;
    std::unique_ptr<Sound> sound_;
    Color textColor_;
    GameFlowMusic music_;
};
