#include "cockpit/cutscenes/ScriptedCutScene.h"

#include <utility>

#include "core/Timer.h"
#include "cockpit/cutscenes/ScriptCaller.h"

ScriptedCutScene::ScriptedCutScene(std::string functionName, ScriptCaller* script)
    : functionName_(std::move(functionName)), script_(script) {}

ScriptedCutScene::~ScriptedCutScene() = default;

void ScriptedCutScene::update() {
    const uint32_t now = Timer::now();
    if (now - lastCallTime_ <= kCallIntervalMs) return;
    lastCallTime_ = now;
    // The function may end this scene or start another in its place; the
    // slot keeps a replaced scene alive until the next frame.
    if (script_) script_->call(functionName_);
}
