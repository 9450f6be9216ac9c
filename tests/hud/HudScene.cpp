// The head-up display over one mission frame, saved as screenshots:
//   hud_scene --out shot.png [--turret] [--size WxH] [--video WxH|none] [--panels LIST] [--captions off]
//   hud_scene --data DIR [--out-dir OUT | --out shot.png [--turret]] [--size WxH] [--video WxH|none]
//             [--panels LIST] [--captions off]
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
// another size. --video makes the comm video a real AVI movie of that size
// (the video tests' pattern: grey frames with a white band along the top
// and a red block at the bottom left) instead of the flat colour (with
// --data, "comm_enemy.avi" of DIR by default). --panels shows the listed
// blocks, any of menu (the built-in comm menu), damage (the damage report,
// with every system of the ship damaged) and messages (three lines of the
// text overlay), or none of them; without it the damage report of the
// undamaged ship shows, as a new display has it. --captions off turns the
// radio caption off, as the setting does.
#include <GL/glew.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "audio/Sound.h"
#include "audio/SoundFactory.h"
#include "world/Camera.h"
#include "cockpit/Cameras.h"
#include "cockpit/Cockpit.h"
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
    std::cout << "usage: hud_scene --out shot.png [--turret] [--size WIDTHxHEIGHT] [--video WIDTHxHEIGHT|none] "
                 "[--panels LIST] [--captions off]\n"
                 "       hud_scene --data DIR [--out-dir OUT | --out shot.png [--turret]] [--size WIDTHxHEIGHT] "
                 "[--video WIDTHxHEIGHT|none] "
                 "[--panels LIST] [--captions off]\n"
                 "LIST: none, or any of menu,damage,messages"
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
        else if (word == "messages")
            options.messages = true;
        else
            return false;
        begin = end + 1;
    }
    return true;
}

// The window's size, and the mode's.
WindowSize sceneSize{kWidth, kHeight};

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
        CommQueue::push(&voice_, video, "Vex", -1, kCaption, enemy_);

        if (options.messages) {
            TextOverlay::getInstance()->setText("Harrow Drift: raiders ahead\nDestroy every Vesk fighter\nThen press A");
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

private:
    ship* addShip(const std::string& file, int side, const Vec3& at) {
        ship* s = ShipFactory::instance()->createShip(file);
        s->setIff(side);
        s->setPosition(at);
        s->setAIEnabled(false);
        return s;
    }

    testsupport::RecordingMission mission_;
    TimedSound voice_;
    std::unique_ptr<ScreenImage> frame_;
    std::unique_ptr<Movie> movie_;
    std::unique_ptr<ScreenImage> picture_;
    std::unique_ptr<ship> player_;
    ship* enemy_ = nullptr;
    ship* friend_ = nullptr;
    ship* neutral_ = nullptr;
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

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    std::string data;
    std::string outDir;
    bool turret = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc)
            out = argv[++i];
        else if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc)
            data = argv[++i];
        else if (std::strcmp(argv[i], "--out-dir") == 0 && i + 1 < argc)
            outDir = argv[++i];
        else if (std::strcmp(argv[i], "--turret") == 0)
            turret = true;
        else if (std::strcmp(argv[i], "--video") == 0 && i + 1 < argc && std::strcmp(argv[i + 1], "none") == 0)
            options.noVideo = true, ++i;
        else if (std::strcmp(argv[i], "--video") == 0 && i + 1 < argc &&
                 std::sscanf(argv[++i], "%dx%d", &options.videoWidth, &options.videoHeight) == 2 &&
                 options.videoWidth > 0 && options.videoHeight > 0)
            continue;
        else if (std::strcmp(argv[i], "--captions") == 0 && i + 1 < argc && std::strcmp(argv[i + 1], "off") == 0)
            options.captions = false, ++i;
        else if (std::strcmp(argv[i], "--panels") == 0 && i + 1 < argc && readPanels(argv[++i]))
            continue;
        else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc &&
                 std::sscanf(argv[++i], "%dx%d", &sceneSize.width, &sceneSize.height) == 2 && sceneSize.width > 0 &&
                 sceneSize.height > 0)
            continue;
        else
            return usage();
    }
    const bool fixture = data.empty();
    if (fixture ? out.empty() : !out.empty() && !outDir.empty()) return usage();
    options.demoVideo = !fixture && options.videoWidth == 0 && !options.noVideo;

    namespace fs = std::filesystem;
    const fs::path previous = fs::current_path();
    if (!out.empty()) out = fs::absolute(out).string();
    if (!data.empty()) data = fs::absolute(data).string();
    outDir = fs::absolute(outDir.empty() ? previous : fs::path(outDir)).string();

    buildSqrtTables();
    const int window = testsupport::openSceneWindow(argc, argv, "hud scene", sceneSize.width, sceneSize.height);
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
            if (!run(fixture, turret, out, outDir)) status = 1;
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
