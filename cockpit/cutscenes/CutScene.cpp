#include "cockpit/cutscenes/CutScene.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The class-wide slot and the scenes it gave up. Plain pointers, so nothing
// here is built or torn down around main.
struct Slot {
    CutScene* current = nullptr;
    std::vector<CutScene*> retired;
};

Slot& slot() {
    static Slot* s = new Slot;
    return *s;
}

}  // namespace

CutScene::CutScene() { setCurrent(this); }

CutScene::~CutScene() {
    Slot& s = slot();
    if (s.current == this) s.current = nullptr;
    s.retired.erase(std::remove(s.retired.begin(), s.retired.end(), this), s.retired.end());
}

bool CutScene::isA(const char*) const { return false; }

bool CutScene::isFinished() {
    if (finished_) return true;
    if (!hasEnded()) return false;
    finished_ = true;
    finish();
    return true;
}

CutScene* CutScene::getCurrent() { return slot().current; }

void CutScene::setCurrent(CutScene* scene) {
    Slot& s = slot();
    CutScene* replaced = s.current;
    s.current = scene;
    if (!replaced || replaced == scene) return;
    // Only the first scene replaced since the last reap may be running: the
    // one current when the frame began. Any replaced after it was made since
    // and never ran, so it goes at once; a script starting scenes in a loop
    // leaves no trail of them.
    if (s.retired.empty()) s.retired.push_back(replaced);
    else delete replaced;
}

void CutScene::deleteCurrent() {
    Slot& s = slot();
    CutScene* scene = s.current;
    s.current = nullptr;
    delete scene;
    reapRetired();
}

void CutScene::reapRetired() {
    // Each destructor takes its scene off the list.
    std::vector<CutScene*>& retired = slot().retired;
    while (!retired.empty()) delete retired.back();
}

int CutScene::retiredCount() { return static_cast<int>(slot().retired.size()); }

bool CutScene::sameName(const char* query, const char* kindName) {
    return query != nullptr && std::strcmp(query, kindName) == 0;
}
