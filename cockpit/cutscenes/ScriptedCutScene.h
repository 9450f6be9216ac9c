#pragma once

#include <cstdint>
#include <string>

#include "cockpit/cutscenes/CutScene.h"

class ScriptCaller;

// A sequence a mission script runs itself: while current, it calls the
// script's global function of the given name whenever more than 1000 ms have
// passed since its last call (so the first call comes with the first frame).
// The function moves the scripted camera, ships and captions, and ends the
// scene with Cutscene_end. Keys do not end it, and it answers to no kind
// name, so the mission screen only deletes it once it is finished.
class ScriptedCutScene : public CutScene {
public:
    // Milliseconds that must be exceeded between two calls.
    static constexpr uint32_t kCallIntervalMs = 1000;

    // Becomes the current scene. The script is the running mission's; it is
    // not owned.
    ScriptedCutScene(std::string functionName, ScriptCaller* script);
    ~ScriptedCutScene() override;

    // Nothing to prepare.
    void start() override {}
    // Calls the function when its time has come.
    void update() override;
    // The scene is over from now on; also the finishing work, which is
    // nothing more.
    void finish() override { finished_ = true; }

    const std::string& getFunctionName() const { return functionName_; }

protected:
    bool hasEnded() override { return finished_; }

private:
    std::string functionName_;
    bool finished_ = false;
    uint32_t lastCallTime_ = 0;
    ScriptCaller* script_;
};
