/*
 * Parses the menu file through SAX callbacks. startElement dispatches on the element name alone:
 * it fills the music names and text colour, opens a room, or stores the parts of the next hotspot
 * (rectangle, mouse-over text, sound, animation, command and parameter) in fields. endElement
 * builds a Hotspot from those fields at each hotspot end tag and moves a finished room into
 * rooms_. The constructor parses the whole file first and only then checks that at least one room
 * ended.
 */
#include "shell/menus/GameFlowXmlHandler.h"

#include "audio/Sound.h"
#include "core/Exceptions.h"
#include "shell/menus/FrameAnimation.h"

namespace {

struct Keyword {
    const char* word;
    int code;
};

// Command keywords and their Hotspot codes, searched in order by commandCode; the words must match
// exactly, case included.
const Keyword kCommands[] = {
    {"exit", Hotspot::EXIT},
    {"startmission", Hotspot::START_MISSION},
    {"settings", Hotspot::SETTINGS},
    {"campaign", Hotspot::CAMPAIGN},
    {"load", Hotspot::LOAD},
    {"save", Hotspot::SAVE},
    {"email", Hotspot::EMAIL},
    {"shipviewer", Hotspot::SHIP_VIEWER},
    {"simulator", Hotspot::SIMULATOR},
    {"killboard", Hotspot::KILL_BOARD},
    {"changeroom", Hotspot::CHANGE_ROOM},
    {"playmovie", Hotspot::PLAY_MOVIE},
};

}  // namespace

GameFlowXmlHandler::GameFlowXmlHandler(const std::string& fileName) {
    checkFileExists(fileName.c_str());
    // The parser's result is not looked at here, so a file that breaks off still passes if it
    // completed at least one room.
    parseXmlFile(fileName.c_str(), this);
    // The menu shows a room from its first frame on.
    if (rooms_.empty()) throw DataFileException(fileName, "no room");
}

GameFlowXmlHandler::~GameFlowXmlHandler() = default;

int GameFlowXmlHandler::commandCode(const std::string& keyword) {
    for (const Keyword& k : kCommands)
        if (keyword == k.word) return k.code;
    return Hotspot::NONE;
}

void GameFlowXmlHandler::startElement(const std::string& name, SAX::AttributeList* attributes) {
    // A null attribute list is read as an empty one, so each branch below loops zero times instead
    // of testing the pointer.
    SAX::AttributeListImpl none;
    SAX::AttributeList& a = attributes ? *attributes : none;
    if (name == "music") {
        // Unknown attribute names are ignored, and a later music element overwrites only the names
        // it gives.
        for (int i = 0; i < a.getLength(); ++i) {
            const std::string& n = a.getName(i);
            if (n == "debriefing_good_music") music_.debriefingGoodMusic = a.getValue(i);
            else if (n == "debriefing_bad_music") music_.debriefingBadMusic = a.getValue(i);
            else if (n == "background_sound") music_.backgroundSound = a.getValue(i);
            else if (n == "default_music") music_.defaultMusic = a.getValue(i);
        }
    } else if (name == "color") {
        for (int i = 0; i < a.getLength(); ++i) {
            const std::string& n = a.getName(i);
            // Colour components persist across color elements; a component not given keeps its
            // earlier value.
            if (n == "r") textColor_.r = xmlFloat(a.getValue(i));
            else if (n == "g") textColor_.g = xmlFloat(a.getValue(i));
            else if (n == "b") textColor_.b = xmlFloat(a.getValue(i));
        }
    } else if (name == "room") {
        // A room that never ended is replaced, and freed with its hotspots.
        openRoom_ = std::make_unique<Room>();
        // The raw pointer outlives the move in endElement, because moving a unique_ptr keeps the
        // object's address; hotspots after the room's end tag therefore still land in that room.
        currentRoom_ = openRoom_.get();
        for (int i = 0; i < a.getLength(); ++i)
            if (a.getName(i) == "background") openRoom_->setBackground(a.getValue(i));
    } else if (name == "hotspot") {
        startHotspot(a);
    } else if (name == "rect") {
        // Only the attributes given are overwritten. For example, a rect with just width="50"
        // keeps the x, y and height of the previous hotspot's rectangle.
        for (int i = 0; i < a.getLength(); ++i) {
            const std::string& n = a.getName(i);
            if (n == "x") rect_.x = xmlInt(a.getValue(i));
            else if (n == "y") rect_.y = xmlInt(a.getValue(i));
            else if (n == "width") rect_.width = xmlInt(a.getValue(i));
            else if (n == "height") rect_.height = xmlInt(a.getValue(i));
        }
    } else if (name == "animation") {
        startAnimation(a);
    } else if (name == "command") {
        for (int i = 0; i < a.getLength(); ++i) {
            const std::string& n = a.getName(i);
            if (n == "id") {
                // An unknown keyword leaves command_ unchanged: NONE after the last hotspot ended,
                // or the code from an earlier command element in this hotspot.
                const int code = commandCode(a.getValue(i));
                if (code != Hotspot::NONE) command_ = code;
            } else if (n == "param") {
                param_ = a.getValue(i);
            }
        }
    }
}

void GameFlowXmlHandler::startHotspot(SAX::AttributeList& a) {
    for (int i = 0; i < a.getLength(); ++i) {
        const std::string& n = a.getName(i);
        // mouseOverText_ is never reset, so it carries over to following hotspots. A second sound
        // attribute or element replaces the first one and frees it.
        if (n == "mouseovertext") mouseOverText_ = a.getValue(i);
        else if (n == "sound") sound_ = std::make_unique<Sound>(a.getValue(i).c_str());
    }
}

void GameFlowXmlHandler::startAnimation(SAX::AttributeList& a) {
    std::string fileBase;
    // Attributes not given leave these values: an empty file base, 0 frames, 0 fps, position (0,
    // 0), and no looping.
    int frames = 0;
    float fps = 0.0f;
    int x = 0;
    int y = 0;
    bool loop = false;
    for (int i = 0; i < a.getLength(); ++i) {
        const std::string& n = a.getName(i);
        const std::string& v = a.getValue(i);
        if (n == "filebase") fileBase = v;
        else if (n == "numframes") frames = xmlInt(v);
        else if (n == "fps") fps = xmlFloat(v);
        else if (n == "x") x = xmlInt(v);
        else if (n == "y") y = xmlInt(v);
        else if (n == "loop") loop = xmlBool(v);
    }
    // A second animation in the same hotspot replaces the first one and frees it.
    animation_ = std::make_unique<FrameAnimation>(fileBase, frames, fps, x, y, loop);
}

void GameFlowXmlHandler::endHotspot() {
    // A hotspot outside every room has nowhere to go; its parts are freed.
    if (currentRoom_) {
        // release hands the sound and animation to the new Hotspot. rect_ and mouseOverText_ are
        // left as they are, for the next hotspot.
        currentRoom_->addHotspot(std::make_unique<Hotspot>(rect_, mouseOverText_, command_, param_, sound_.release(),
                                                           animation_.release()));
    }
    // These resets do nothing after a hand-over. Without a room, they free the parts that nothing
    // took, and they clear the command and parameter either way.
    animation_.reset();
    sound_.reset();
    command_ = Hotspot::NONE;
    param_.clear();
}

// End tags other than hotspot and room are ignored.
void GameFlowXmlHandler::endElement(const std::string& name) {
    if (name == "hotspot") {
        endHotspot();
    } else if (name == "room") {
        // A room joins the list once, however many end tags follow it.
        if (openRoom_) rooms_.push_back(std::move(openRoom_));
    }
}
