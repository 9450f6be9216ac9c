#include "shell/GameEngine.h"

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <GL/glu.h>

#include <iostream>

#include "audio/SoundFactory.h"
#include "audio/SoundSource.h"
#include "world/Camera.h"
#include "cockpit/Cameras.h"
#include "cockpit/Cockpit.h"
#include "cockpit/CommMenu.h"
#include "cockpit/TextOverlay.h"
#include "cockpit/cutscenes/CutScene.h"
#include "core/Exceptions.h"
#include "core/GLError.h"
#include "core/GameRandom.h"
#include "core/GlCapabilities.h"
#include "core/Settings.h"
#include "core/Timer.h"
#include "graphics/CubeMap.h"
#include "input/Joystick.h"
#include "input/JoystickAxis.h"
#include "input/JoystickManager.h"
#include "mission/CommQueue.h"
#include "mission/MissionStats.h"
#include "mission/MusicManager.h"
#include "mission/RunningMission.h"
#include "mission/briefing/NavGrid.h"
#include "mission/Sector.h"
#include "shell/GameFlowManager.h"
#include "shell/GameWindow.h"
#include "shell/MissionCleanUp.h"
#include "shell/MissionFiles.h"
#include "shell/MissionScreenParts.h"
#include "video/MovieFactory.h"
#include "world/World.h"
#include "world/effects/Explosion.h"
#include "world/effects/LensFlare.h"
#include "world/effects/StarField.h"
#include "world/ship/Ship.h"
#include "world/weapons/Decoy.h"

namespace {

GameEngine* theEngine = nullptr;

constexpr int kStarDensity = 128;
constexpr int kEnvironmentMapSize = 256;

void check(int line) { checkGLError(line, "GameEngine"); }

}  // namespace

GameEngine::GameEngine() {
    seedGameRand(0);
    theEngine = this;
    MissionScreenControl::install(this);
}

GameEngine::~GameEngine() {
    if (theEngine == this) theEngine = nullptr;
    if (MissionScreenControl::get() == this) MissionScreenControl::install(nullptr);
}

GameEngine* GameEngine::instance() { return theEngine; }

void GameEngine::startMission(bool briefing, bool skipTakeOff, const std::string& missionFile, std::string callsign,
                              const std::vector<Variable>* savedVars, const std::string& playerShipFile) {
    skipTakeOff_ = skipTakeOff;
    Settings* settings = Settings::instance();
    GameWindow& window = GameWindow::current();
    // Where the window cannot switch modes, the mission is laid out for the
    // window's own size.
    settings->setShownMode(window.setMode(settings->getDisplayMode()));
    window.registerCallbacks();
    if (glCapabilities().swapControl) window.setSwapInterval(settings->isVsync() ? 1 : 0);
    SoundFactory::getInstance()->init();
    bindJoystick();
    lensFlare_ = std::make_unique<LensFlare>();
    applyRenderingHints();
    setMissionGlState();

    World* world = World::instance();
    world->clear();
    world->setCollisionsEnabled(false);
    Decoy::releaseTextures();
    Explosion::releaseTextures();
    MovieFactory::getInstance();

    controlledTurret_ = nullptr;
    Timer::init();
    Timer::tick();

    mission_ = std::make_unique<RunningMission>(missionFile, savedVars ? *savedVars : std::vector<Variable>(),
                                                playerShipFile);
    mission_->setPlayerCommName(callsign);
    MusicManager::getInstance()->setMission(mission_.get());
    createSector(mission_->getSectorFile());

    briefingShowing_ = false;
    if (briefing) {
        try {
            briefingMap_ = std::make_unique<NavGrid>(briefingFileName(missionFile));
            briefingShowing_ = true;
            TextOverlay::getInstance()->setEnabled(true);
            MusicManager::getInstance()->playBriefing();
            world->addEffect(briefingMap_.get());
        } catch (const FileNotFoundException& e) {
            briefingMap_.reset();
            briefingShowing_ = false;
            e.print(std::cout);
            // The mission starts at once; its end is the mission's end.
            GameFlowManager::instance()->briefingFailed();
            if (skipTakeOff_) {
                startInSpace();
            } else {
                startWithTakeOff();
            }
        }
    } else {
        briefingMap_.reset();
        if (skipTakeOff_) {
            startInSpace();
        } else {
            startWithTakeOff();
        }
    }
    check(__LINE__);
}

void GameEngine::applyRenderingHints() {
    const GLenum quality = Settings::instance()->isSmooth() ? GL_NICEST : GL_FASTEST;
    glHint(GL_LINE_SMOOTH_HINT, quality);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, quality);
    glHint(GL_POINT_SMOOTH_HINT, quality);
    glHint(GL_POLYGON_SMOOTH_HINT, quality);
    glDisable(GL_DITHER);
}

void GameEngine::setMissionGlState() {
    glEnable(GL_POINT_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
}

void GameEngine::createSector(const std::string& sectorFile) {
    sector_ = std::make_unique<Sector>(sectorFile.c_str());
    sector_->applyLights();
    Texture* background = Settings::instance()->isNebula() ? sector_->getBackgroundTexture() : nullptr;
    starField_ = std::make_unique<StarField>(kStarDensity, background, sector_->hasStars());
}

void GameEngine::deleteSector() {
    sector_.reset();
    starField_.reset();
}

void GameEngine::changeSector(const std::string& sectorFile) {
    deleteSector();
    createSector(sectorFile);
}

void GameEngine::bindJoystick() {
    JoystickManager& manager = JoystickManager::instance();
    bindJoystick(manager.getJoystick());
    forceFeedbackJoystick_ = manager.getForceFeedbackJoystick();
}

void GameEngine::bindJoystick(ForceFeedbackDevice* device) {
    joystick_ = device;
    forceFeedbackJoystick_ = nullptr;
    xAxis_.reset();
    yAxis_.reset();
    rzAxis_.reset();
    throttleAxis_.reset();
    if (!joystick_) return;
    xAxis_.reset(joystick_->getXRange());
    yAxis_.reset(joystick_->getYRange());
    if (joystick_->hasRZ()) rzAxis_.reset(joystick_->getRZRange());
    if (joystick_->hasThrottle()) throttleAxis_.reset(joystick_->getThrottleRange());
}

void GameEngine::releaseJoystick() {
    JoystickManager::instance().release();
    bindJoystick(nullptr);
}

void GameEngine::startWithTakeOff() {
    MissionScreenParts& parts = missionScreenParts();
    if (!parts.hasTakeOff()) {
        startInSpace();
        return;
    }
    // The World is emptied before the ship is made: the ship factory puts
    // every ship it makes into the World, and the hangar shows this one.
    World* world = World::instance();
    world->clear();
    world->setCollisionsEnabled(true);
    TextOverlay::getInstance()->setEnabled(false);
    // A first point without a player record has no ship to show.
    ship* takeOffShip = mission_->createTakeOffShip();
    if (!takeOffShip) {
        startInSpace();
        return;
    }
    Camera::setTarget(takeOffShip);
    mission_->preloadShipTypes();
    parts.makeTakeOff(takeOffShip)->start();
}

void GameEngine::startInSpace() {
    World* world = World::instance();
    world->clear();
    world->setCollisionsEnabled(true);
    TextOverlay::getInstance()->setEnabled(false);
    MusicManager::getInstance()->requestNextTrack();
    enterSpace();
    clearControls();
}

void GameEngine::enterSpace() {
    mission_->enterNavpoint();
    ship* player = mission_->getPlayer();
    Camera::setTarget(player);
    Camera::setCurrent(CockpitCamera::getInstance());
    if (player) player->setDesiredToMax();
}

void GameEngine::clearControls() {
    keyUp_ = keyDown_ = keyLeft_ = keyRight_ = keyFire_ = keyRollPositive_ = keyRollNegative_ = false;
    for (bool& latch : buttonLatches_) latch = false;
    mouseLeft_ = mouseRight_ = mouseMiddle_ = mouseMiddleBefore_ = false;
    // Tab, stick button 5 and the middle button burn only while held.
    ship* player = mission_ ? mission_->getPlayer() : nullptr;
    if (player && player->isAfterburning()) player->setAfterburner(false);
}

void GameEngine::setMissionOver(int status) {
    missionOver_ = true;
    endStatus_ = status;
}

void GameEngine::endMission(int status) {
    // A scene ended early still owns what it put into the World (the hangar
    // of a take-off or landing) and the light it lent the light manager: it
    // takes them back before the World deletes what it lists.
    CutScene::deleteCurrent();
    // The World deletes its shots and effects while the ships they name
    // still exist; the briefing map is deleted below.
    World::instance()->endMissionCleanUp(briefingMap_.get());
    // The statistics read the player's ship: they are taken before the ship
    // factory deletes it with the other caches.
    MissionStats* stats = mission_->createDebriefing();
    // 1. The briefing map.
    briefingMap_.reset();
    briefingShowing_ = false;
    // 2. What the next mission makes again.
    CubeMap::setCurrent(nullptr);
    cubeMap_.reset();
    environmentMapDone_ = false;
    emptyMissionCaches();
    // 3. The script's saved variables; no mission runs any more.
    std::vector<Variable> savedVars = mission_->getSavedVars();
    Mission::clearInstance();
    CommMenu::getInstance()->reset();
    // The orders menu was this mission's: the next one starts with it shut.
    ordersMenuOpen_ = false;
    // 4. The mission's own pieces.
    cockpit_.reset();
    deleteSector();
    releaseJoystick();
    joystick_ = nullptr;
    Timer::shutdown();
    lensFlare_.reset();
    // 5. Back to the menus' mode.
    GameWindow& window = GameWindow::current();
    window.setMode(DisplayMode(640, 480, 16));
    window.registerCallbacks();
    // 6. The mission goes.
    mission_.reset();
    missionOver_ = false;
    // 7.
    GameFlowManager::instance()->missionEnded(status, stats, std::move(savedVars));
}

void GameEngine::idle() {
    CutScene::reapRetired();
    if (paused_ || !mission_) return;
    Timer::tick();
    if (CutScene* scene = CutScene::getCurrent()) {
        if (handleCutScene(scene)) return;
    } else if (ship* player = mission_ ? mission_->getPlayer() : nullptr) {
        if (Turret* turret = controlledTurret_) {
            applyKeyTurret(turret);
            applyMouseTurret(turret);
            applyJoystickTurret(turret);
        } else {
            applyKeyShip(player);
            applyMouseShip(player);
            applyJoystickShip(player);
        }
    }
    updateFrame();
    if (missionOver_) endMission(endStatus_);
}

bool GameEngine::handleCutScene(CutScene* scene) {
    if (!scene->isFinished()) {
        scene->update();
        return false;
    }
    if (scene->isA("AutoPilotCutScene")) {
        mission_->jumpToNextNavpoint();
        clearControls();
    } else if (scene->isA("RefuelCutScene")) {
        mission_->resetCamera();
        clearControls();
    } else if (scene->isA("TakeOffCutScene")) {
        CutScene::deleteCurrent();
        enterSpace();
        clearControls();
    } else if (scene->isA("EjectCutscene")) {
        // Ending the mission deletes the scene; a scene a new mission made
        // meanwhile stays.
        endMission(mission_->canEject() ? 0 : 3);
        return true;
    } else if (scene->isA("LandingCutScene")) {
        endMission(mission_->isFailed() ? 0 : 1);
        return true;
    }
    CutScene* current = CutScene::getCurrent();
    if (current && current->isFinished()) CutScene::deleteCurrent();
    return false;
}

void GameEngine::updateFrame() {
    MusicManager::getInstance()->update();
    CommQueue::update();
    World::instance()->update();
    // The alarms follow their causes in every view, the cockpit drawn or not.
    if (cockpit_) cockpit_->updateWarningSounds();
    SoundFactory* sounds = SoundFactory::getInstance();
    sounds->reapFinished();
    if (starField_) starField_->update();
    Camera* camera = Camera::getCurrent();
    if (Listener* listener = sounds->getListener()) {
        const Vec3 position = camera->getPosition();
        const Vec3 front = camera->getDirection();
        const Vec3 top = camera->getUp();
        listener->setPosition(position.x, position.y, position.z);
        listener->setFront(front.x, front.y, front.z);
        listener->setTop(top.x, top.y, top.z);
        listener->applyPosition();
    }
    if (mission_) mission_->updateScripts();
    display();
}

void GameEngine::display() {
    if (!environmentMapDone_) {
        if (glCapabilities().cubeMap && Settings::instance()->isReflections()) buildEnvironmentMap();
        environmentMapDone_ = true;
    }
    ship* player = mission_ ? mission_->getPlayer() : nullptr;

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, width_, height_);
    check(__LINE__);
    glColor3f(0.5f, 0.5f, 0.5f);
    glLoadIdentity();
    if (starField_) starField_->draw();
    Camera::getCurrent()->apply();
    if (sector_) sector_->draw();
    if (CutScene* scene = CutScene::getCurrent(); scene && !scene->isFinished()) scene->draw();
    World::instance()->draw();
    check(__LINE__);
    if (!cockpit_ && player) {
        cockpit_ = std::make_unique<Cockpit>(player);
        // The panel keys flip the screen's flags and pass them on: the new
        // display starts from them, so the first press always changes it.
        cockpit_->setDamageReportVisible(damageReportVisible_);
        cockpit_->setNavSelectedVisible(navLabelVisible_);
        cockpit_->setCommMenuVisible(ordersMenuOpen_);
    }
    if (lensFlare_) lensFlare_->render();
    if (Camera::getCurrent()->showsCockpit() && cockpit_) cockpit_->draw();
    check(__LINE__);
    if (briefingShowing_ && briefingMap_) briefingMap_->drawLabels();
    TextOverlay* overlay = TextOverlay::getInstance();
    if (overlay->isEnabled()) overlay->draw();
    glFlush();
    glutSwapBuffers();
    check(__LINE__);
    glViewport(0, 0, width_, height_);
}

void GameEngine::reshape(int width, int height) {
    width_ = width;
    height_ = height;
    // The mission is shown at the window's size from here on, whether the
    // window was resized or the screen's mode changed: the head-up display
    // and the stars scale by it on the next frame, as in a mission started
    // at this size.
    if (width > 0 && height > 0) {
        Settings* settings = Settings::instance();
        settings->setShownMode(DisplayMode(width, height, settings->getShownMode().bpp));
    }
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, height > 0 ? static_cast<double>(width) / height : 1.0, 0.5, 5000.0);
    glMatrixMode(GL_MODELVIEW);
    check(__LINE__);
}

void GameEngine::buildEnvironmentMap() {
    struct Face {
        Vec3 lookAt;
        Vec3 up;
    };
    static const Face faces[6] = {{Vec3(6, 0, 0), Vec3(0, 1, 0)},  {Vec3(-6, 0, 0), Vec3(0, 1, 0)},
                                  {Vec3(0, 6, 0), Vec3(0, 0, -1)}, {Vec3(0, -6, 0), Vec3(0, 0, 1)},
                                  {Vec3(0, 0, 6), Vec3(0, 1, 0)},  {Vec3(0, 0, -6), Vec3(0, 1, 0)}};
    cubeMap_ = std::make_unique<CubeMap>();
    Camera* previous = Camera::getCurrent();
    FixedCamera* fixed = FixedCamera::getInstance();
    Camera::setCurrent(fixed);

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, kEnvironmentMapSize, kEnvironmentMapSize);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(90.0, 1.0, 0.5, 500000.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    for (int i = 0; i < 6; ++i) {
        if (i > 0) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glPushMatrix();
        // The star field turns with the current camera: it looks along
        // this face before the sky is drawn.
        fixed->setPosition(0, 0, 0);
        fixed->setLookAt(faces[i].lookAt.x, faces[i].lookAt.y, faces[i].lookAt.z);
        fixed->setUp(faces[i].up.x, faces[i].up.y, faces[i].up.z);
        glColor3f(0.5f, 0.5f, 0.5f);
        glLoadIdentity();
        if (starField_) starField_->draw();
        fixed->apply();
        glPopMatrix();
        cubeMap_->copyFace(i, kEnvironmentMapSize, kEnvironmentMapSize);
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    Camera::setCurrent(previous);
    CubeMap::setCurrent(cubeMap_.get());
    check(__LINE__);
}

void GameEngine::pause() {
    SoundFactory::getInstance()->pauseAll();
    Timer::pause();
}

void GameEngine::resume() {
    SoundFactory::getInstance()->resumeAll();
    Timer::resume();
    clearControls();
}
