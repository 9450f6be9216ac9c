#include "mission/CommsManager.h"

namespace {

CommsManager*& running() {
    static CommsManager* manager = nullptr;
    return manager;
}

}  // namespace

CommsManager* CommsManager::getInstance() { return running(); }

void CommsManager::install(CommsManager* manager) { running() = manager; }
