// battle: AI fighters (and a capital ship) fight it out in the World with
// no player and no menus. A test and benchmark program, not part of the game.
//
//   battle [--data DIR] [--seed N] [--ships AvB] [--capital] [--frames N]
//          [--step MS] [--draw] [--screenshot FILE.png]
//
// Side 1 flies Kestrels, side -1 Wraiths; --capital adds a Bastion to side
// -1. The clock moves by a fixed step per frame, so one seed gives one
// battle. Everything the ships can need is loaded before the first frame, as
// a mission's set-up does. Every kill is logged as it happens; at the end the
// program prints kills per side, gun shots and hits, missiles launched and
// the mean, 99th percentile and worst time of a frame: the game's own work
// (clock, World update and drawing), not this program's counting. Meshes
// need a GL context, so a window is opened in both modes; only --draw draws
// into it (from a fixed camera) and --screenshot saves the last frame.
#include <GL/glew.h>
#include <GL/glu.h>
#include <GL/glut.h>
#include <dlfcn.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "audio/SoundFactory.h"
#include "world/Camera.h"
#include "cockpit/Cameras.h"
#include "core/Color.h"
#include "core/Constants.h"
#include "core/Exceptions.h"
#include "core/GameRandom.h"
#include "core/Timer.h"
#include "core/Vec3.h"
#include "graphics/AmbientLight.h"
#include "graphics/DiffuseLight.h"
#include "graphics/LightManager.h"
#include "world/Mission.h"
#include "world/ship/CapitalShip.h"
#include "world/ship/Ship.h"
#include "world/ship/ShipFactory.h"
#include "world/weapons/WeaponsFactory.h"
#include "world/World.h"

namespace {

struct Options {
    std::string data = ".";
    unsigned seed = 1;
    int friends = 4;
    int enemies = 4;
    bool capital = false;
    int frames = 30000;
    int step = 20;
    bool draw = false;
    std::string screenshot;
};

void usage() {
    std::cout << "usage: battle [--data DIR] [--seed N] [--ships AvB] [--capital] [--frames N]"
                 " [--step MS] [--draw] [--screenshot FILE.png]"
              << std::endl;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char*& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (a == "--capital") o.capital = true;
        else if (a == "--draw") o.draw = true;
        else if (a == "--data" && value(v)) o.data = v;
        else if (a == "--seed" && value(v)) o.seed = static_cast<unsigned>(std::strtoul(v, nullptr, 10));
        else if (a == "--frames" && value(v)) o.frames = std::atoi(v);
        else if (a == "--step" && value(v)) o.step = std::atoi(v);
        else if (a == "--screenshot" && value(v)) o.screenshot = v;
        else if (a == "--ships" && value(v)) {
            if (std::sscanf(v, "%dv%d", &o.friends, &o.enemies) != 2) return false;
        } else return false;
    }
    return o.friends >= 0 && o.enemies >= 0 && o.friends + o.enemies + 3 <= ShipFactory::CAPACITY &&
           o.frames > 0 && o.step > 0 && (o.screenshot.empty() || o.draw);
}

// The clock the timer reads: moved by hand, one step per frame.
uint32_t fakeNow = 1000;
uint32_t fakeClock() { return fakeNow; }

// No player: the mission only keeps the score.
class BattleMission : public Mission {
public:
    Targetable* getPlayer() override { return nullptr; }
    void shipDestroyed(ship* s, bool ejected) override {
        auto it = alive.find(s);
        if (it == alive.end()) return;
        const int side = it->second.side;
        std::printf("%9.2f s  %-12s side %2d  %s\n", (fakeNow - 1000) / 1000.0, it->second.label.c_str(),
                    side, ejected ? "ejected" : "destroyed");
        std::fflush(stdout);
        ++losses[side];
        leave(it);
    }
    void shipRemoved(ship* s) override {
        auto it = alive.find(s);
        if (it != alive.end()) leave(it);
    }
    void setPlayerTraitor() override {}
    void startRefuel(ship*) override {}
    ship* getLandingShip() override { return nullptr; }
    bool isScriptControlled() override { return false; }
    bool getNextNavDirection(Vec3&) override { return false; }
    bool canAutopilot() override { return false; }
    std::string getNextNavName() override { return ""; }
    bool hasFriendlies() override { return false; }
    uint32_t getStartTime() const override { return 0; }
    std::string getDebugText() const override { return ""; }
    bool areEnemiesAlive() override { return count(1) > 0 && count(-1) > 0; }
    bool isComplete() override { return !areEnemiesAlive(); }
    // The friendly side was wiped out.
    bool isFailed() override { return count(1) == 0; }
    void doLanding() override {}
    bool canEject() override { return false; }
    void disableShipAI() override {}
    void addGunShot() override {}
    void addMissileFired() override {}
    void addGunHit() override {}
    void addMissileHit() override {}
    void addPlayerKill() override {}

    // Every ship asks each frame; the counts are kept as ships come and go.
    int count(int side) const { return side == 1 ? flying[0] : side == -1 ? flying[1] : 0; }

    struct Who {
        std::string label;
        int side;
    };
    void enter(ship* s, const Who& who) {
        if (alive.count(s)) return;
        alive[s] = who;
        if (who.side == 1) ++flying[0];
        if (who.side == -1) ++flying[1];
    }
    std::map<ship*, Who> alive;
    std::map<int, int> losses;

private:
    void leave(std::map<ship*, Who>::iterator it) {
        if (it->second.side == 1) --flying[0];
        if (it->second.side == -1) --flying[1];
        alive.erase(it);
    }
    int flying[2] = {0, 0};  // side 1, side -1
};

bool writePng(const std::string& path, int w, int h) {
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGB;
    // GL reads rows bottom up; a negative stride tells libpng so.
    return png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), -w * 3, nullptr) != 0;
}

constexpr int kWidth = 640;
constexpr int kHeight = 480;

int run(const Options& o) {
    buildSqrtTables();
    loadGlobalConstants("constants.xml");
    seedGameRand(o.seed);
    Timer::setClockSource(fakeClock);
    Timer::resetState();
    Timer::tick();

    BattleMission mission;
    Mission::setInstance(&mission);
    World* world = World::instance();
    world->clear();
    ShipFactory* factory = ShipFactory::instance();
    factory->clearShips();

    auto place = [&](const char* file, const std::string& label, int side, Vec3 at, float yaw) {
        ship* s = factory->createShip(file);
        s->setIff(side);
        s->setPosition(at);
        s->rotateBy(0, yaw, 0);
        s->setAIEnabled(true);
        s->setAIMode(0);
        mission.enter(s, {label, side});
        return s;
    };
    factory->preload("kestrel.ship.xml");
    factory->preload("wraith.ship.xml");
    for (int i = 0; i < o.friends; ++i)
        place("kestrel.ship.xml", "Kestrel " + std::to_string(i + 1), 1,
              Vec3(40.0f * (i % 8) - 140.0f, 30.0f * (i / 8 % 4), -300.0f - 40.0f * (i / 32)), 0.0f);
    for (int i = 0; i < o.enemies; ++i)
        place("wraith.ship.xml", "Wraith " + std::to_string(i + 1), -1,
              Vec3(40.0f * (i % 8) - 140.0f, 30.0f * (i / 8 % 4), 300.0f + 40.0f * (i / 32)), 180.0f);
    ship* capital = nullptr;
    if (o.capital) capital = place("bastion.ship.xml", "Bastion", -1, Vec3(0, -40, 450), 90.0f);
    // As a mission's set-up: nothing is read from disk once the battle runs.
    factory->loadCombatAssets();

    AmbientLight ambient(Color(0.35f, 0.35f, 0.4f));
    DiffuseLight sun(0, Color(1.0f, 0.95f, 0.85f), Vec3(2000, 3000, -1000));
    FixedCamera* camera = FixedCamera::getInstance();
    if (o.draw) {
        LightManager::getInstance().setAmbientLight(&ambient);
        LightManager::getInstance().addLight(&sun);
        camera->setPosition(110, 50, 330);
        camera->setLookAt(0, -40, 450);
        camera->setUp(0, 1, 0);
        Camera::setCurrent(camera);
    }

    struct Shot {
        float flown, range, speed;
    };
    auto shotsNow = [&]() {
        std::map<Object3d*, Shot> out;
        for (Object3d* obj : world->objects())
            if (obj->isKind(0x8)) out[obj] = {obj->getTravelled(), obj->getRange(), obj->getSpeed()};
        return out;
    };
    std::set<Object3d*> missiles;
    long gunShots = 0, gunHits = 0;
    std::vector<double> frameMs;
    frameMs.reserve(size_t(o.frames));
    int frame = 0;
    double capX = -1, capY = -1;
    std::map<Object3d*, Shot> before = shotsNow();
    for (; frame < o.frames && mission.areEnemiesAlive(); ++frame) {
        const auto start = std::chrono::steady_clock::now();
        fakeNow += static_cast<uint32_t>(o.step);
        Timer::tick();
        world->update();
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

        // A shot gone before it could fly its range this frame hit something.
        const std::map<Object3d*, Shot> after = shotsNow();
        const float reach = Timer::frameSeconds();
        for (const auto& [p, shot] : before) {
            auto it = after.find(p);
            const bool gone = it == after.end() || it->second.flown < shot.flown;
            if (gone && shot.flown + shot.speed * reach < shot.range) ++gunHits;
        }
        for (const auto& [p, shot] : after) {
            auto it = before.find(p);
            if (it == before.end() || shot.flown < it->second.flown) ++gunShots;
        }
        before = after;
        for (Object3d* obj : world->dropped())
            if (obj->isKind(0x4)) missiles.insert(obj);

        if (o.draw) {
            const auto drawStart = std::chrono::steady_clock::now();
            glClearColor(0.0f, 0.0f, 0.1f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            gluPerspective(60.0, double(kWidth) / kHeight, 1.0, 5000.0);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            if (capital) {
                // The fixed camera keeps the capital ship in view.
                const Vec3 c = capital->getPosition();
                camera->setPosition(c.x + 110, c.y + 90, c.z - 120);
                camera->setLookAt(c.x, c.y, c.z);
            }
            camera->apply();
            LightManager::getInstance().apply();
            world->draw();
            glFinish();
            ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - drawStart).count();
            if (capital) {
                // For the screenshot's check: where the capital ship projects.
                double model[16], proj[16], wz = 0;
                int view[4];
                glMatrixMode(GL_MODELVIEW);
                glLoadIdentity();
                camera->apply();
                glGetDoublev(GL_MODELVIEW_MATRIX, model);
                glGetDoublev(GL_PROJECTION_MATRIX, proj);
                glGetIntegerv(GL_VIEWPORT, view);
                const Vec3 c = capital->getPosition();
                gluProject(c.x, c.y, c.z, model, proj, view, &capX, &capY, &wz);
            }
        }
        frameMs.push_back(ms);
        if (o.draw) glutSwapBuffers();
    }

    int status = 0;
    if (o.draw && !o.screenshot.empty()) {
        if (capital) std::printf("capital ship centre at pixel %ld %ld\n", std::lround(capX), std::lround(capY));
        if (!writePng(o.screenshot, kWidth, kHeight)) {
            std::printf("Could not write %s\n", o.screenshot.c_str());
            status = 1;
        }
    }
    std::printf("frames: %d (%.1f s of game time)\n", frame, frame * o.step / 1000.0);
    std::printf("kills: side 1: %d, side -1: %d\n", mission.losses[-1], mission.losses[1]);
    std::printf("left flying: side 1: %d, side -1: %d\n", mission.count(1), mission.count(-1));
    std::printf("gun shots: %ld, hits: %ld; missiles launched: %zu\n", gunShots, gunHits, missiles.size());
    double totalMs = 0, worstMs = 0, p99Ms = 0;
    for (double ms : frameMs) {
        totalMs += ms;
        worstMs = std::max(worstMs, ms);
    }
    if (!frameMs.empty()) {
        // The frame that 99 in 100 frames are no slower than.
        const size_t rank = (frameMs.size() * 99 + 99) / 100 - 1;
        std::nth_element(frameMs.begin(), frameMs.begin() + std::ptrdiff_t(rank), frameMs.end());
        p99Ms = frameMs[rank];
    }
    std::printf("frame time: mean %.3f ms, 99th percentile %.3f ms, worst %.3f ms\n",
                frame ? totalMs / frame : 0.0, p99Ms, worstMs);

    // The mission's end: what still flies goes with the World's clean-up;
    // craft belong to the factory.
    Camera::setCurrent(nullptr);
    world->endMissionCleanUp(nullptr);
    factory->clearShips();
    Mission::clearInstance();
    LightManager::getInstance().clear();
    ShipFactory::releaseCombatAssets();
    SoundFactory::getInstance()->deleteAll();
    SoundFactory::destroyInstance();
    Timer::setClockSource(nullptr);
    std::fflush(stdout);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        usage();
        return 2;
    }
    if (chdir(o.data.c_str()) != 0) {
        std::cout << "Cannot enter " << o.data << std::endl;
        return 2;
    }
    // Mesa would unload its driver before a leak checker runs and leave the
    // driver's own allocations unattributable; keep it loaded.
    for (const char* driver : {"swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        if (dlopen(driver, RTLD_LAZY | RTLD_NODELETE)) break;
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
    glutInitWindowSize(kWidth, kHeight);
    const int window = glutCreateWindow("battle");
    glewInit();
    glViewport(0, 0, kWidth, kHeight);
    int status = 1;
    try {
        status = run(o);
    } catch (const OutOfBoundsException& e) {
        printOutOfBounds(std::cout, e);
    } catch (const FileNotFoundException& e) {
        e.print(std::cout);
    }
    glutDestroyWindow(window);
    return status;
}
