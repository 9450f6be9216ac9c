/*
 * get returns the installed provider's music. With none installed it returns a silent one that
 * never reports playing, so a landing then ends on time alone.
 */
#include "cockpit/cutscenes/SceneMusic.h"

namespace {

class Silence final : public SceneMusic {
public:
    void playTakeoff() override {}
    void playLanding() override {}
    bool isPlaying() override { return false; }
};

SceneMusic* (*musicProvider)() = nullptr;

}  // namespace

SceneMusic* SceneMusic::get() {
    if (musicProvider) return musicProvider();
    static Silence silence;
    return &silence;
}

void SceneMusic::install(SceneMusic* (*provider)()) { musicProvider = provider; }
