#include "mission/CommsManager.h"

namespace {
CommsManager* activeManager = nullptr;
}

CommsManager::~CommsManager() {
    if (activeManager == this) activeManager = nullptr;
}

CommsManager* CommsManager::getInstance() { return activeManager; }

void CommsManager::setInstance(CommsManager* manager) { activeManager = manager; }
