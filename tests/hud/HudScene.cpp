// The head-up display over one mission frame, saved as screenshots:
//   hud_scene --out shot.png [--turret] [OPTIONS]
//   hud_scene --data DIR [--out-dir OUT | --out shot.png [--turret]] [OPTIONS]
//   hud_scene [--data DIR] --sweep [--size WxH] [--verbose]
// OPTIONS: [--size WxH] [--video WxH|none] [--panels LIST] [--captions off]
//          [--speaker NAME] [--long-caption] [--resize-from WxH] [--window WxH]
// The player targets an enemy ahead and to the right with a Dart locked on
// it; a friend flies behind, a neutral exactly abeam (see HudSceneLayout.h).
// Fuel and energy are at half, the front shield is down; the enemy speaks,
// with a video of one flat colour. With --turret the
// player mans the rear turret. The first form draws the fixture pictures,
// each a flat colour of its own, with cockpit details off; the second the
// pictures of DIR with cockpit details on, and writes the ship display, the
// turret display and a capital ship as target into OUT (default: the
// current folder) as hud_ship.png, hud_turret.png and hud_capital.png;
// with --out it draws only the ship display (or with --turret the turret's)
// into that file.
// The window measures 800 x 600 for an 800x600 mode; --size gives both
// another size. --resize-from WxH first draws a frame in a window and mode
// of that size, then changes the window to --size (and the shown mode with
// it, as the mission screen does on a reshape) and saves the next frame: a
// mission resized on the way, to set against one started at that size.
// --window WxH makes the GL window that large (each frame is read from its
// lower left), so that frames of different runs come from windows alike.
// --video makes the comm video a real AVI movie of that size
// (the video tests' pattern: grey frames with a white band along the top
// and a red block at the bottom left) instead of the flat colour (with
// --data, "comm_enemy.avi" of DIR by default). --panels shows the listed
// blocks, any of menu (the built-in comm menu), damage (the damage report,
// with every system of the ship damaged), report (the report of the
// undamaged ship), messages (three lines of the text overlay) and rate
// (the frame-rate line), or none of them; without it the damage report of
// the undamaged ship shows, as a new display has it. --captions off turns
// the radio caption off, as the setting does. --speaker names the speaker
// ("Vex"); --long-caption makes the caption as long as a script's text can
// be (4096 bytes).
// --sweep draws nothing: at 156 window sizes (or the one --size gives) it
// makes the display anew, asks it where every line of text and every
// picture goes (Cockpit::shipHudParts), with the messages, the comm menu
// and the damaged ship's report and each two of them (the menu and the
// report under a two-line caption too), and with the longest texts the game
// takes (see kSweepPanels), and prints each line
// that leaves the window or meets another part's line or a picture, each
// block drawn in the small font for want of room in the window's own, and
// each placement where the damage report waits; it fails when a line is
// out of the window anywhere, or meets something in a window it checks
// (see kNarrowestChecked; with the longest texts from 640x480 up), or when
// the report waits in a window of 640x480 or more. It times the
// layout of each frame, prints the longest, and fails past kLayoutMicros.
#include <GL/glew.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include "audio/Sound.h"
#include "audio/SoundFactory.h"
#include "world/Camera.h"
#include "cockpit/Cameras.h"
#include "cockpit/Cockpit.h"
#include "cockpit/CommMenu.h"
#include "cockpit/RadioMessages.h"
#include "core/Constants.h"
#include "core/Exceptions.h"
#include "core/GLError.h"
#include "core/Settings.h"
#include "core/Timer.h"
#include "graphics/AmbientLight.h"
#include "graphics/Decoration.h"
#include "graphics/DiffuseLight.h"
#include "graphics/Font.h"
#include "graphics/LightManager.h"
#include "graphics/Mesh.h"
#include "graphics/ScreenImage.h"
#include "graphics/TextureFactory.h"
#include "graphics/Thruster.h"
#include "graphics/WindowSize.h"
#include "cockpit/TextOverlay.h"
#include "mission/CommQueue.h"
#include "tests/hud/CockpitFixture.h"
#include "tests/hud/HudSceneLayout.h"
#include "tests/ship/ShipTestSupport.h"
#include "tests/support/FakeClock.h"
#include "tests/support/RecordingMission.h"
#include "tests/support/SceneProgram.h"
#include "tests/support/TestSupport.h"
#include "tests/video/TestAvi.h"
#include "video/Movie.h"
#include "video/MovieFactory.h"
#include "world/World.h"
#include "world/effects/EjectPod.h"
#include "world/ship/DamageableSystem.h"
#include "world/ship/CapitalShip.h"
#include "world/ship/Ship.h"
#include "world/ship/ShipFactory.h"
#include "world/ship/ShipXmlHandler.h"
#include "world/ship/Turret.h"
#include "world/weapons/WeaponsFactory.h"

namespace {

using namespace hudscene;

int usage() {
    std::cout << "usage: hud_scene --out shot.png [--turret] [OPTIONS]\n"
                 "       hud_scene --data DIR [--out-dir OUT | --out shot.png [--turret]] [OPTIONS]\n"
                 "       hud_scene [--data DIR] --sweep [--size WIDTHxHEIGHT] [--verbose]\n"
                 "OPTIONS: [--size WIDTHxHEIGHT] [--video WIDTHxHEIGHT|none] [--panels LIST] [--captions off]\n"
                 "         [--speaker NAME] [--long-caption] [--resize-from WIDTHxHEIGHT] [--window WIDTHxHEIGHT]\n"
                 "LIST: none, or any of menu,damage,report,messages,rate"
              << std::endl;
    return 2;
}

// What the scene shows besides the display's fixed parts.
struct SceneOptions {
    // The size of an AVI comm video; 0 for the flat colour.
    int videoWidth = 0;
    int videoHeight = 0;
    // With --data: the demo's own comm video.
    bool demoVideo = false;
    // --video none: the enemy speaks without a video.
    bool noVideo = false;
    bool menu = false;
    bool damageReport = true;
    bool damaged = false;
    bool messages = false;
    bool captions = true;
    bool frameRate = false;
    // The speaker's name; --long-caption: a caption at the script text
    // limit instead of the scene's.
    std::string speaker = "Vex";
    bool longCaption = false;
};
SceneOptions options;

// Reads --panels; false for a word it does not know.
bool readPanels(const std::string& list) {
    options.damageReport = false;
    if (list == "none") return true;
    size_t begin = 0;
    while (begin <= list.size()) {
        size_t end = list.find(',', begin);
        if (end == std::string::npos) end = list.size();
        const std::string word = list.substr(begin, end - begin);
        if (word == "menu")
            options.menu = true;
        else if (word == "damage")
            options.damageReport = options.damaged = true;
        else if (word == "report")
            options.damageReport = true;
        else if (word == "rate")
            options.frameRate = true;
        else if (word == "messages")
            options.messages = true;
        else
            return false;
        begin = end + 1;
    }
    return true;
}

// The three lines of the text overlay.
constexpr const char* kMessages = "Harrow Drift: raiders ahead\nDestroy every Vesk fighter\nThen press A";

// The longest texts the game takes. A call sign has at most 27 characters
// (the login's limit); a text from a script at most 4096 bytes
// (SCRIPT_TEXT_LIMIT); names from the data have no limit, and a line of
// the display is formatted to at most 255 characters: a name of 255 of
// the widest letter.
const std::string kLongCallsign(27, 'W');
const std::string kLongName(255, 'W');
constexpr std::size_t kScriptTextLimit = 4096;
// Words of a radio message's length up to that many bytes.
std::string scriptText(const std::string& words, std::size_t bytes = kScriptTextLimit) {
    std::string text;
    while (text.size() + words.size() <= bytes) text += words;
    return text + words.substr(0, bytes - text.size());
}
// The words of the caption at the script text limit.
constexpr const char* kLongCaptionWords = "Taking some damage, still flying, need a hand here at once. ";

// A ship type named as long (the Wraith otherwise).
constexpr const char* kLongNamedShipFile = "longnamed.ship.xml";
void writeLongNamedShip() {
    std::string xml = testsupport::readFile("wraith.ship.xml");
    const std::string name = "name=\"Wraith\"";
    xml.replace(xml.find(name), name.size(), "name=\"" + kLongName + "\"");
    testsupport::writeFile(kLongNamedShipFile, xml);
}

// The window's size, and the mode's.
WindowSize sceneSize{kWidth, kHeight};
// With --resize-from: the size of the first frame; 0 without.
WindowSize startSize{0, 0};
// With --window: the GL window's size, larger than any frame; 0 without.
WindowSize glWindow{0, 0};

// The window takes that size, and the mission is shown at it, as after the
// mission screen's reshape.
void resizeWindow(WindowSize size) {
    sceneSize = size;
    Settings::instance()->setShownMode(DisplayMode(size.width, size.height, 32));
}

WindowSize sceneWindow() { return sceneSize; }

// A comm video that always shows the same frame.
class StillMovie : public Movie {
public:
    explicit StillMovie(ScreenImage* frame) : frame_(frame) {}
    bool isFinished() override { return false; }
    void setLoop(bool) override {}
    bool isPlaying() override { return true; }
    void stop() override {}
    ScreenImage* getImage() override { return frame_; }
    void play() override {}

private:
    ScreenImage* frame_;
};

// The frame of the comm video, one flat colour.
std::unique_ptr<ScreenImage> videoFrame() {
    const int side = static_cast<int>(kVideoSide);
    std::vector<unsigned char> rgb(static_cast<size_t>(side) * side * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = kVideoColor[0];
        rgb[i + 1] = kVideoColor[1];
        rgb[i + 2] = kVideoColor[2];
    }
    return std::make_unique<BmpImage>(rgb.data(), side, side);
}

// The demo data of DIR, with settings for an 800x600 mode and the details.
void prepareDataFolder(const std::string& data, const std::string& folder) {
    namespace fs = std::filesystem;
    fs::copy(data, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    testsupport::writeFile(folder + "/settings.xml",
                           "<settings resolution=\"800x600:32\" cockpitdetails=\"true\" sound=\"false\" "
                           "music=\"false\" mouse=\"false\" captions=\"true\" mipmap=\"false\" anisotropy=\"1\"/>\n");
}

// Everything of the mission the display reads, built once.
class Scene {
public:
    explicit Scene(bool fixture) {
        mission_.setHasFriendlies(true);
        mission_.setNextNavName("Harrow Drift");
        mission_.setNextNav(true, Vec3(300.0f, 0.0f, 1000.0f));

        // The player: two mass drivers and four Darts, with a rear turret
        // turned to look back.
        shiptest::ShipValues v;
        v.turrets.push_back(new TurretBallSocket("Tail gun", nullptr, nullptr, nullptr, 100, Vec3(0, 0.5f, -2),
                                                 Vec3(0, 0, -1), Vec3(0, 1, 0), Vec3(-1, 0, 0), Vec3(0, 0.5f, 0.8f),
                                                 Vec3(0, 0, -1), Vec3(0, 1, 0), Vec3(-1, 0, 0), {}, 60, 3));
        v.mountWeapons = {1, 1, 3};
        v.mountAmmo = {-1, -1, 4};
        if (fixture)
            picture_ = std::make_unique<BmpImage>("fx_autopilot.png", static_cast<int>(kStatusPictureWidth),
                                                  static_cast<int>(kStatusPictureHeight));
        else
            picture_ = std::make_unique<TransparentImage>("kestrel2d.png");
        v.image = picture_.get();
        v.name = "Kestrel";
        player_ = shiptest::makeShip(v);
        player_->setHudFile(fixture ? "fixture.hud.xml" : "default.hud.xml");
        player_->setPosition(0, 0, 0);
        player_->makePlayer();
        player_->setIff(1);
        player_->setFuelFraction(kGaugeFraction);
        player_->setEnergy(kGaugeFraction * player_->getMaxEnergyValue());
        player_->shieldsGauge()->set(0, 0);
        World::instance()->add(player_.get());
        mission_.setPlayer(player_.get());

        enemy_ = addShip("wraith.ship.xml", -1, kEnemy);
        friend_ = addShip("wraith.ship.xml", 1, kFriend);
        neutral_ = addShip("pelican.ship.xml", 0, kNeutral);
        enemy_->setPilot("Vex");
        player_->setTarget(enemy_);

        if (options.damaged) {
            std::vector<DamageableSystem*> systems;
            player_->getRepairOrder(systems);
            float part = 0.2f;
            for (DamageableSystem* system : systems) {
                system->damage(part * system->getMaxHitPoints());
                part = part < 0.8f ? part + 0.2f : 1.0f;
            }
        }

        // The enemy speaks, with a video.
        Movie* video = nullptr;
        if (options.videoWidth > 0) {
            testavi::AviOptions avi;
            avi.width = options.videoWidth;
            avi.height = options.videoHeight;
            testavi::writeVideoAvi("comm.avi", avi);
            video = MovieFactory::getInstance().getMovie("comm.avi");
        } else if (options.demoVideo) {
            video = MovieFactory::getInstance().getMovie("comm_enemy.avi");
        } else if (!options.noVideo) {
            frame_ = videoFrame();
            movie_ = std::make_unique<StillMovie>(frame_.get());
            video = movie_.get();
        }
        CommQueue::push(&voice_, video, options.speaker, -1,
                        options.longCaption ? scriptText(kLongCaptionWords) : std::string(kCaption), enemy_);

        if (options.messages) {
            TextOverlay::getInstance()->setText(kMessages);
            TextOverlay::getInstance()->setEnabled(true);
        }

        Camera::setTarget(player_.get());
        Camera::setCurrent(CockpitCamera::getInstance());
        player_->updateTurrets();
    }

    ~Scene() {
        CommQueue::clear();
        MovieFactory::getInstance().clear();
        TextOverlay::getInstance()->setEnabled(false);
        cockpit_.reset();
        World::instance()->clear();
        Camera::setTarget(nullptr);
        Camera::setCurrent(nullptr);
        player_.reset();
        ShipFactory::instance()->clearShips();
        picture_.reset();
    }

    // Keeps the missile lock until it holds: the Dart needs 0.6 seconds.
    bool lockOn() {
        for (int step = 0; step < 4; ++step) {
            testsupport::tickAt(testsupport::fakeTime() + 600);
            testsupport::tickAt(testsupport::fakeTime() + 16);
            player_->updateMissileLock();
        }
        return player_->getMissileReticle() != nullptr && player_->getMissileLockProgress() >= 1.0f;
    }

    // A fighter whose ship type, pilot and cargo carry the longest names
    // a line of the display can have (longNamedShip), targeted instead of
    // the enemy; back to the enemy with false.
    void targetLongNamed(bool on) {
        if (!on) {
            player_->setTarget(enemy_);
            return;
        }
        if (!longNamed_) {
            longNamed_ = addShip(kLongNamedShipFile, -1, kEnemy + Vec3(0.0f, 40.0f, 0.0f));
            longNamed_->setPilot(kLongName);
            longNamed_->setCargo(kLongName);
            longNamed_->identifyCargo();
        }
        player_->setTarget(longNamed_);
    }

    void targetCapitalShip() {
        ship* capital = addShip("bastion.ship.xml", -1, kCapital);
        capital->setPilot("Bastion");
        player_->setTarget(capital);
        player_->nextSubTarget();
    }

    // One frame: the world through the camera, then the display over it.
    void draw(bool turret) {
        Cockpit& display = cockpit();
        Turret* manned = player_->getDirectionalTurret(3);
        if (turret) {
            TurretCamera::getInstance()->setTurret(manned);
            Camera::setCurrent(TurretCamera::getInstance());
        } else {
            Camera::setCurrent(CockpitCamera::getInstance());
        }
        display.setTurretView(turret, turret ? manned : nullptr);
        display.setCommMenuVisible(options.menu);
        display.setDamageReportVisible(options.damageReport);
        if (display.isFrameRateShown() != options.frameRate) display.toggleFrameRate();

        testsupport::beginMissionFrame(sceneSize.width, sceneSize.height);
        Camera::getCurrent()->apply();
        LightManager::getInstance().apply();
        World::instance()->draw();
        player_->updateLeadIndicator();
        if (Camera::getCurrent()->showsCockpit()) display.draw();
        // The mission screen draws the overlay last.
        if (TextOverlay::getInstance()->isEnabled()) TextOverlay::getInstance()->draw();
        glFinish();
    }

    Cockpit& cockpit() {
        if (!cockpit_) cockpit_ = std::make_unique<Cockpit>(player_.get());
        return *cockpit_;
    }

    // A display made anew for the window's size now, its panels set as a
    // frame sets them, nothing drawn.
    Cockpit& freshCockpit() {
        cockpit_.reset();
        Cockpit& display = cockpit();
        display.setCommMenuVisible(options.menu);
        display.setDamageReportVisible(options.damageReport);
        if (options.frameRate) display.toggleFrameRate();
        return display;
    }

private:
    ship* addShip(const std::string& file, int side, const Vec3& at) {
        ship* s = ShipFactory::instance()->createShip(file);
        s->setIff(side);
        s->setPosition(at);
        s->setAIEnabled(false);
        return s;
    }

public:
    testsupport::RecordingMission mission_;

private:
    TimedSound voice_;
    std::unique_ptr<ScreenImage> frame_;
    std::unique_ptr<Movie> movie_;
    std::unique_ptr<ScreenImage> picture_;
    std::unique_ptr<ship> player_;
    ship* enemy_ = nullptr;
    ship* friend_ = nullptr;
    ship* neutral_ = nullptr;
    ship* longNamed_ = nullptr;
    std::unique_ptr<Cockpit> cockpit_;
};

// Draws the frames asked for; false when one could not be drawn or saved.
bool run(bool fixture, bool turret, const std::string& out, const std::string& outDir) {
    Scene scene(fixture);
    if (!scene.lockOn()) {
        std::cout << "hud_scene: the missile lock did not hold" << std::endl;
        return false;
    }
    if (!out.empty()) {
        if (startSize.width > 0) {
            const WindowSize end = sceneSize;
            resizeWindow(startSize);
            scene.draw(turret);
            resizeWindow(end);
        }
        scene.draw(turret);
        return testsupport::saveScreenshot(out, sceneSize.width, sceneSize.height);
    }
    bool saved = true;
    scene.draw(false);
    saved = testsupport::saveScreenshot(outDir + "/hud_ship.png", sceneSize.width, sceneSize.height) && saved;
    scene.draw(true);
    saved = testsupport::saveScreenshot(outDir + "/hud_turret.png", sceneSize.width, sceneSize.height) && saved;
    scene.targetCapitalShip();
    scene.draw(false);
    saved = testsupport::saveScreenshot(outDir + "/hud_capital.png", sceneSize.width, sceneSize.height) && saved;
    return saved;
}

// ------------------------------------------------------------------ sweep

// The window sizes the sweep tries: heights from 360 to 1440, each at
// aspects from a 1:2 portrait to 32:9.
std::vector<WindowSize> sweepSizes() {
    const int heights[] = {360, 400, 420, 480, 540, 600, 720, 768, 900, 1080, 1200, 1440};
    const int aspects[][2] = {{1, 2}, {9, 16}, {2, 3}, {3, 4}, {1, 1}, {5, 4}, {4, 3},
                              {3, 2}, {16, 10}, {16, 9}, {2, 1}, {21, 9}, {32, 9}};
    std::vector<WindowSize> sizes;
    for (int h : heights)
        for (const auto& a : aspects) sizes.push_back(WindowSize{(h * a[0] + a[1] / 2) / a[1], h});
    return sizes;
}

bool isText(const std::string& part) {
    for (const char* name : {"time", "set speed", "speed", "navigation", "weapons", "target", "speaker", "caption",
                             "comm menu", "damage report", "messages", "frame rate"})
        if (part == name) return true;
    return false;
}

// Pairs drawn over each other at every size by the display's design: the
// messages over the status displays and the weapons block's icons, and
// the weapons block under the messages' band; and a block with its own
// icons.
bool drawnOverByDesign(const std::string& text, const std::string& other) {
    if (text == "messages")
        return other == "band" || other == "status" || other == "target status" || other == "weapon icons";
    if (text == "weapons") return other == "band" || other == "weapon icons";
    return false;
}

// What is wrong with the display's parts in a window of that size: a line
// of text outside the window, or a line that meets a line of another part
// or a picture (the crosshair aside, which text may cover where it has no
// other room). Text over the crosshair is listed apart, in covers.
std::vector<std::string> layoutFaults(const std::vector<Cockpit::Part>& parts, WindowSize size,
                                      std::vector<std::string>* covers) {
    const HudBox window{0.0f, 0.0f, static_cast<float>(size.width), static_cast<float>(size.height)};
    std::vector<std::string> faults;
    for (const Cockpit::Part& part : parts) {
        if (!isText(part.name)) continue;
        for (const HudBox& line : part.boxes)
            if (!line.inside(window)) {
                faults.push_back(part.name + " leaves the window");
                break;
            }
        for (const Cockpit::Part& other : parts) {
            if (&other == &part || drawnOverByDesign(part.name, other.name)) continue;
            // Two texts once, as the first of them.
            if (isText(other.name) && &other < &part) continue;
            bool meets = false;
            for (const HudBox& line : part.boxes)
                for (const HudBox& box : other.boxes) meets = meets || line.meets(box);
            if (!meets) continue;
            if (other.name == "crosshair")
                covers->push_back(part.name);
            else
                faults.push_back(part.name + " meets " + other.name);
        }
    }
    return faults;
}

// A radio caption of two lines in the smallest windows, a little longer
// than the demo campaign's longest.
constexpr const char* kTwoLineCaption = "Taking some damage, still flying, need a hand here at once.";

// The panel sets the sweep shows, each with the caption (the scene's, or
// the one given), the comm video and the target: the messages, the comm
// menu and the seven-line damage report, and each two of them; the menu
// and the report under a caption of two lines. Then the longest texts the
// game takes, with the frame-rate line shown: the longest call sign as the
// speaker's name with a caption at the script text limit; a target whose
// pilot, type and cargo have the longest names, and the navigation point
// too, under the built-in comm menu, the report and messages at the limit;
// a script's comm menu and a debug line at the limit.
enum class Texts { Usual, Longest, LongestScriptMenu };
struct PanelSet {
    const char* name;
    bool menu, damage, messages;
    const char* caption = nullptr;
    Texts texts = Texts::Usual;
};
constexpr PanelSet kSweepPanels[] = {
    {"menu,damage,messages", true, true, true},
    {"menu,damage", true, true, false},
    {"damage,messages", false, true, true},
    {"menu,messages", true, false, true},
    {"menu,damage,two-line caption", true, true, false, kTwoLineCaption},
    {"longest: menu,damage,messages,frame rate,caption", true, true, true, nullptr, Texts::Longest},
    {"longest: script menu,damage,frame rate,debug,caption", false, true, false, nullptr, Texts::LongestScriptMenu}};

// Sets the scene's texts for a panel set (and back to the usual ones).
void useTexts(Scene& scene, Texts texts) {
    const bool longest = texts != Texts::Usual;
    scene.targetLongNamed(texts == Texts::Longest);
    scene.mission_.setNextNavName(texts == Texts::Longest ? kLongName : "Harrow Drift");
    scene.mission_.setDebugText(texts == Texts::LongestScriptMenu ? scriptText("debug ") : "");
    TextOverlay::getInstance()->setText(longest ? scriptText("Harrow Drift: raiders ahead\n") : kMessages);
    CommMenu* menu = CommMenu::getInstance();
    menu->reset();
    if (texts == Texts::LongestScriptMenu) {
        menu->setOverride(true);
        for (int i = 0; i < CommMenu::LINES; ++i) menu->setText(i, scriptText("Hold position "));
    }
    options.frameRate = longest;
}

// The comm queue's message under another caption, and another speaker's
// name where one is given.
class RecaptionedRadio : public RadioMessages {
public:
    RecaptionedRadio(RadioMessages* source, std::string caption, std::string speaker = "")
        : source_(source), caption_(std::move(caption)), speaker_(std::move(speaker)) {}
    std::string getSpeaker() override { return speaker_.empty() ? source_->getSpeaker() : speaker_; }
    std::string getCaption() override { return caption_; }
    Movie* getVideo() override { return source_->getVideo(); }
    bool isFriendly() override { return source_->isFriendly(); }
    bool isNeutral() override { return source_->isNeutral(); }
    ship* getShip() override { return source_->getShip(); }

private:
    RadioMessages* source_;
    std::string caption_;
    std::string speaker_;
};

// Windows narrower than this cannot hold the display's fixed rows side by
// side: the target block and the weapons block meet at the bottom right,
// and in the narrowest the speed lines each other and the navigation line
// the comm video. There nothing is asserted; what is found is printed.
constexpr int kNarrowestChecked = 420;

// From this size up the damage report always has a clear place: it waits
// (is not drawn) only in smaller windows, where that is printed.
constexpr int kReportAlwaysShownWidth = 640;
constexpr int kReportAlwaysShownHeight = 480;

// The layout of a frame (Cockpit::shipHudParts) is timed for a display's
// first frame at a size, when every place is searched for, and for the
// frames after it, which find them again: each the least of this many
// runs. In the game's optimised build, at every size with every panel set,
// the longest texts too, each must take at most this long: bounds a busy
// machine keeps. The sanitizers' build, many times slower, only prints them.
#if defined(__SANITIZE_ADDRESS__)
#define HUD_SCENE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HUD_SCENE_SANITIZED 1
#endif
#endif
#if defined(HUD_SCENE_SANITIZED)
constexpr bool kTimesBounded = false;
constexpr int kTimedRuns = 1;
#else
constexpr bool kTimesBounded = true;
constexpr int kTimedRuns = 3;
#endif
constexpr double kFirstLayoutMicros = 20000.0;
constexpr double kLayoutMicros = 3000.0;

// The longest layout times met, and where.
struct LayoutTimes {
    double first = 0.0, then = 0.0;
    std::string firstAt, thenAt;
    std::string report() const {
        return "first frame at most " + std::to_string(static_cast<int>(first)) + " microseconds (" + firstAt +
               "), the frames after it at most " + std::to_string(static_cast<int>(then)) + " (" + thenAt + ")";
    }
};

// Places the display's parts at every size of the sweep (or at the one
// size given) with each panel set and prints what is wrong; false when
// anything is where it is checked. With verbose every part's boxes are
// printed too.
bool sweep(bool fixture, bool oneSize, bool verbose) {
    options.damaged = true;
    Scene scene(fixture);
    TextOverlay::getInstance()->setText(kMessages);
    const std::vector<WindowSize> sizes = oneSize ? std::vector<WindowSize>{sceneSize} : sweepSizes();
    writeLongNamedShip();
    int failed = 0, reported = 0, covering = 0, checked = 0, waiting = 0;
    LayoutTimes slowest;
    RadioMessages* const queue = RadioMessages::get();
    for (const PanelSet& panels : kSweepPanels) {
        const bool longest = panels.texts != Texts::Usual;
        RecaptionedRadio recaptioned(queue, longest ? scriptText(kLongCaptionWords)
                                            : panels.caption ? panels.caption
                                                             : "",
                                     longest ? kLongCallsign : "");
        RadioMessages::install(panels.caption || longest ? &recaptioned : queue);
        useTexts(scene, panels.texts);
        options.menu = panels.menu;
        options.damageReport = panels.damage;
        TextOverlay::getInstance()->setEnabled(panels.messages);
        LayoutTimes here;
        for (const WindowSize size : sizes) {
            sceneSize = size;
            Settings::instance()->setResolution(std::to_string(size.width) + "x" + std::to_string(size.height) +
                                                ":32");
            // The layout of a display's first frame at this size (the least
            // of a few displays made anew), and of the frames after it (the
            // least of a few), timed.
            auto timed = [](const std::function<void()>& layout) {
                const auto start = std::chrono::steady_clock::now();
                layout();
                return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            };
            double first = 0.0, then = 0.0;
            std::vector<Cockpit::Part> parts;
            for (int made = 0; made < kTimedRuns; ++made) {
                Cockpit& display = scene.freshCockpit();
                const double took = timed([&] { parts = display.shipHudParts(); });
                first = made == 0 ? took : std::min(first, took);
            }
            Cockpit& display = scene.cockpit();
            for (int run = 0; run < kTimedRuns; ++run) {
                const double took = timed([&] { parts = display.shipHudParts(); });
                then = run == 0 ? took : std::min(then, took);
            }
            const std::string at = std::to_string(size.width) + "x" + std::to_string(size.height);
            if (first > slowest.first) slowest.first = first, slowest.firstAt = at + " " + panels.name;
            if (then > slowest.then) slowest.then = then, slowest.thenAt = at + " " + panels.name;
            if (first > here.first) here.first = first, here.firstAt = at;
            if (then > here.then) here.then = then, here.thenAt = at;
            std::vector<std::string> covers;
            const std::vector<std::string> faults = layoutFaults(parts, size, &covers);
            const std::string name =
                std::to_string(size.width) + "x" + std::to_string(size.height) + " " + panels.name;
            bool reportDrawn = false, outside = false;
            for (const Cockpit::Part& part : parts) reportDrawn = reportDrawn || part.name == "damage report";
            for (const std::string& fault : faults) outside = outside || fault.find(" leaves ") != std::string::npos;
            const bool waits = panels.damage && !reportDrawn;
            const bool mustShow = size.width >= kReportAlwaysShownWidth && size.height >= kReportAlwaysShownHeight;
            // Text out of the window fails everywhere; text over other text
            // in the windows checked, with the longest texts from 640x480 up.
            const bool asserted =
                size.width >= kNarrowestChecked && (panels.texts == Texts::Usual || mustShow);
            checked += asserted;
            failed += outside || (asserted && !faults.empty()) || (waits && mustShow);
            reported += !asserted && !outside && !faults.empty();
            waiting += waits && !mustShow;
            if (!faults.empty()) {
                std::cout << name << (asserted ? ": " : " (not checked): ");
                for (size_t i = 0; i < faults.size(); ++i) std::cout << (i ? "; " : "") << faults[i];
                std::cout << std::endl;
            }
            if (waits)
                std::cout << name << ": the damage report waits" << (mustShow ? " where it must show" : "")
                          << std::endl;
            for (const Cockpit::Part& part : parts)
                if (part.smallFont) std::cout << name << ": " << part.name << " in the small font" << std::endl;
            if (!covers.empty()) {
                ++covering;
                std::cout << name << ": over the crosshair:";
                for (const std::string& part : covers) std::cout << " " << part << ";";
                std::cout << std::endl;
            }
            if (verbose)
                for (const Cockpit::Part& part : parts) {
                    std::cout << "  " << part.name << ":";
                    for (const HudBox& b : part.boxes)
                        std::cout << " [" << b.left << ".." << b.right << " x " << b.bottom << ".." << b.top << "]";
                    std::cout << std::endl;
                }
        }
        std::cout << "layout, " << panels.name << ": " << here.report() << std::endl;
    }
    RadioMessages::install(queue);
    useTexts(scene, Texts::Usual);
    TextOverlay::getInstance()->setEnabled(false);
    const bool fast = !kTimesBounded || (slowest.first <= kFirstLayoutMicros && slowest.then <= kLayoutMicros);
    std::cout << "layout: " << slowest.report() << "; bounds " << static_cast<int>(kFirstLayoutMicros) << " and "
              << static_cast<int>(kLayoutMicros) << (kTimesBounded ? "" : " (not held to in the sanitizers' build)")
              << (fast ? "" : ": too slow") << std::endl;
    std::cout << "sweep: " << sizes.size() << " sizes x " << std::size(kSweepPanels) << " panel sets, " << checked
              << " checked, " << failed
              << " failed (text out of the window; or, where checked, over other text or a picture; or, from "
              << kReportAlwaysShownWidth << "x" << kReportAlwaysShownHeight << " up, a damage report that waits); "
              << reported << " not checked with such text; " << covering << " with text over the crosshair; "
              << waiting << " below " << kReportAlwaysShownWidth << "x" << kReportAlwaysShownHeight
              << " where the damage report waits" << std::endl;
    return failed == 0 && fast;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    std::string data;
    std::string outDir;
    bool turret = false;
    bool sweeping = false, oneSize = false, verbose = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc)
            out = argv[++i];
        else if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc)
            data = argv[++i];
        else if (std::strcmp(argv[i], "--out-dir") == 0 && i + 1 < argc)
            outDir = argv[++i];
        else if (std::strcmp(argv[i], "--turret") == 0)
            turret = true;
        else if (std::strcmp(argv[i], "--sweep") == 0)
            sweeping = true;
        else if (std::strcmp(argv[i], "--verbose") == 0)
            verbose = true;
        else if (std::strcmp(argv[i], "--video") == 0 && i + 1 < argc && std::strcmp(argv[i + 1], "none") == 0)
            options.noVideo = true, ++i;
        else if (std::strcmp(argv[i], "--video") == 0 && i + 1 < argc &&
                 std::sscanf(argv[++i], "%dx%d", &options.videoWidth, &options.videoHeight) == 2 &&
                 options.videoWidth > 0 && options.videoHeight > 0)
            continue;
        else if (std::strcmp(argv[i], "--captions") == 0 && i + 1 < argc && std::strcmp(argv[i + 1], "off") == 0)
            options.captions = false, ++i;
        else if (std::strcmp(argv[i], "--speaker") == 0 && i + 1 < argc)
            options.speaker = argv[++i];
        else if (std::strcmp(argv[i], "--long-caption") == 0)
            options.longCaption = true;
        else if (std::strcmp(argv[i], "--panels") == 0 && i + 1 < argc && readPanels(argv[++i]))
            continue;
        else if (std::strcmp(argv[i], "--resize-from") == 0 && i + 1 < argc &&
                 std::sscanf(argv[++i], "%dx%d", &startSize.width, &startSize.height) == 2 &&
                 startSize.width > 0 && startSize.height > 0)
            continue;
        else if (std::strcmp(argv[i], "--window") == 0 && i + 1 < argc &&
                 std::sscanf(argv[++i], "%dx%d", &glWindow.width, &glWindow.height) == 2 && glWindow.width > 0 &&
                 glWindow.height > 0)
            continue;
        else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc &&
                 std::sscanf(argv[++i], "%dx%d", &sceneSize.width, &sceneSize.height) == 2 && sceneSize.width > 0 &&
                 sceneSize.height > 0)
            oneSize = true;
        else
            return usage();
    }
    const bool fixture = data.empty();
    if (sweeping ? !out.empty() || !outDir.empty() || turret || startSize.width > 0
                 : fixture ? out.empty() : !out.empty() && !outDir.empty())
        return usage();
    if (startSize.width > 0 && out.empty()) return usage();
    options.demoVideo = !fixture && options.videoWidth == 0 && !options.noVideo;

    namespace fs = std::filesystem;
    const fs::path previous = fs::current_path();
    if (!out.empty()) out = fs::absolute(out).string();
    if (!data.empty()) data = fs::absolute(data).string();
    outDir = fs::absolute(outDir.empty() ? previous : fs::path(outDir)).string();

    buildSqrtTables();
    // Large enough for every frame drawn; each is read from its lower left.
    const int window = testsupport::openSceneWindow(argc, argv, "hud scene",
                                                    std::max({sceneSize.width, startSize.width, glWindow.width}),
                                                    std::max({sceneSize.height, startSize.height, glWindow.height}));
    if (!window) return 1;
    setWindowSizeQuery(&sceneWindow);
    testsupport::useFakeClock();
    testsupport::tickAt(100000);
    testsupport::tickAt(100016);

    const fs::path work = fs::temp_directory_path() / ("hud_scene_" + std::to_string(::getpid()));
    int status = 0;
    {
        AmbientLight ambient(Color(0.3f, 0.3f, 0.3f));
        DiffuseLight sun(0, Color(0.9f, 0.9f, 0.8f), Vec3(1000.0f, 2000.0f, -500.0f));
        LightManager& lights = LightManager::getInstance();
        try {
            fs::remove_all(work);
            fs::create_directories(work);
            if (fixture)
                hudtest::prepareHudFolder(work.string());
            else
                prepareDataFolder(data, work.string());
            fs::current_path(work);
            loadGlobalConstants();
            const std::string mode = std::to_string(sceneSize.width) + "x" + std::to_string(sceneSize.height) + ":32";
            Settings::instance()->setResolution(mode);
            Settings::instance()->setCaptions(options.captions);
            lights.clear();
            lights.setAmbientLight(&ambient);
            lights.addLight(&sun);
            if (!(sweeping ? sweep(fixture, oneSize, verbose) : run(fixture, turret, out, outDir))) status = 1;
        } catch (const FileNotFoundException& e) {
            e.print(std::cout);
            status = 1;
        } catch (const std::exception& e) {
            std::cout << e.what() << std::endl;
            status = 1;
        }
        lights.clear();
    }
    hudtest::releaseMissionCaches();
    SoundFactory::destroyInstance();
    setWindowSizeQuery(nullptr);
    std::error_code ec;
    fs::current_path(previous, ec);
    fs::remove_all(work, ec);
    checkGLError(__LINE__, "hud_scene");
    testsupport::closeSceneWindow(window);
    return status;
}
