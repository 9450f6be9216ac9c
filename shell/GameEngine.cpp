#include "shell/GameEngine.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <cstdlib>
#include <iostream>

#include "audio/SoundFactory.h"
#include "cockpit/Camera.h"
#include "cockpit/Cameras.h"
#include "core/GLError.h"
#include "core/GameRandom.h"
#include "core/Settings.h"
#include "core/Timer.h"
#include "graphics/CubeMap.h"
#include "input/Joystick.h"
#include "input/JoystickManager.h"
#include "mission/Sector.h"
#include "shell/GameWindow.h"
#include "world/effects/LensFlare.h"
#include "world/effects/StarField.h"

namespace {

GameEngine* theEngine = nullptr;

constexpr int kStarDensity = 128;
constexpr int kEnvironmentMapSize = 256;

void check(int line) { checkGLError(line, "GameEngine"); }

}  // namespace

GameEngine::GameEngine() {
    seedGameRand(0);
    theEngine = this;
}

GameEngine::~GameEngine() {
    if (theEngine == this) theEngine = nullptr;
}

GameEngine* GameEngine::instance() { return theEngine; }

void GameEngine::startMission(bool, bool, const std::string&, std::string, const std::vector<Variable>*,
                              const std::string&) {
    std::cout << "Vorantis cannot fly missions yet: the running mission is not part of this build." << std::endl;
    GameWindow::current().restoreDesktop();
    std::exit(1);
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
    joystick_ = manager.getJoystick();
    forceFeedbackJoystick_ = manager.getForceFeedbackJoystick();
    xAxis_ = yAxis_ = rzAxis_ = throttleAxis_ = nullptr;
    if (!joystick_) return;
    xAxis_ = joystick_->getXRange();
    yAxis_ = joystick_->getYRange();
    if (joystick_->hasRZ()) rzAxis_ = joystick_->getRZRange();
    if (joystick_->hasThrottle()) throttleAxis_ = joystick_->getThrottleRange();
}

void GameEngine::releaseJoystick() {
    JoystickManager::instance().release();
    joystick_ = nullptr;
    forceFeedbackJoystick_ = nullptr;
    xAxis_ = yAxis_ = rzAxis_ = throttleAxis_ = nullptr;
}

void GameEngine::clearControls() {
    keyUp_ = keyDown_ = keyLeft_ = keyRight_ = keyFire_ = keyRollPositive_ = keyRollNegative_ = false;
    for (bool& latch : buttonLatches_) latch = false;
    mouseLeft_ = mouseRight_ = mouseMiddle_ = mouseMiddleBefore_ = false;
}

void GameEngine::setMissionOver(int status) {
    missionOver_ = true;
    endStatus_ = status;
}

void GameEngine::reshape(int width, int height) {
    width_ = width;
    height_ = height;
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
