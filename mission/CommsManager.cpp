/*
 * A file-static pointer holds the manager in use, and setInstance also installs it as the
 * RadioVoices source. Each create method parses the comms file, builds one voice kind and passes
 * it to keep, which owns it in voices_ until releaseVoices runs.
 */
#include "mission/CommsManager.h"

#include "mission/CommQueue.h"
#include "mission/CommsFile.h"
#include "mission/RunningMission.h"
#include "mission/VoiceKinds.h"

namespace {

CommsManager* activeManager = nullptr;

std::string commsFileName(const std::string& commName) { return commName + ".comms.xml"; }

// A given pilot name wins; otherwise the side picks the label, e.g. side -1 or 2 gives "Enemy
// vessel".
std::string displayName(const std::string& pilot, int side) {
    if (!pilot.empty()) return pilot;
    if (side == 1) return "Friendly vessel";
    if (side == 0) return "Neutral vessel";
    return "Enemy vessel";
}

}  // namespace

CommsManager::CommsManager() = default;

CommsManager::~CommsManager() {
    // The pointer is reset before the voices go, so getInstance does not hand out a manager that
    // is being destroyed.
    if (activeManager == this) setInstance(nullptr);
    // The queue may still be lent sounds of these voices.
    if (!voices_.empty()) releaseVoices();
}

CommsManager* CommsManager::getInstance() { return activeManager; }

void CommsManager::setInstance(CommsManager* manager) {
    activeManager = manager;
    RadioVoices::install(manager);
}

CommsManager& CommsManager::game() {
    // Allocated on first call and never deleted, so its destructor does not run at exit.
    static CommsManager* manager = new CommsManager;
    return *manager;
}

ShipVoice* CommsManager::keep(std::unique_ptr<ShipVoice> voice) {
    voices_.push_back(std::move(voice));
    // The returned pointer stays valid until clear or the manager's destruction empties voices_.
    return voices_.back().get();
}

ShipVoice* CommsManager::createPlayerVoice(const std::string& commName) {
    CommsFile file(commsFileName(commName));
    RunningMission* mission = RunningMission::current();
    std::string name = mission ? mission->getPlayerCommName() : std::string();
    return keep(std::make_unique<PlayerComms>(file.getEntries(), std::move(name), 1));
}

ShipVoice* CommsManager::createShipVoice(const std::string& commName, const std::string& pilot, int side,
                                         ship* s) {
    // The file is parsed even when a prototype exists, so a missing file throws on every call.
    CommsFile file(commsFileName(commName));
    std::string name = displayName(pilot, side);
    // A repeated commName copies the prototype whatever side that prototype had; the copy gets its
    // own name, side and ship.
    if (prototypes_.contains(commName)) {
        const auto* prototype = static_cast<const ShipVoice*>(prototypes_.get(commName));
        return keep(std::make_unique<ShipVoice>(*prototype, std::move(name), side, s));
    }
    std::unique_ptr<ShipVoice> voice;
    if (side == 1 || side == 0) {
        voice = std::make_unique<StatusVoice>(file.getEntries(), std::move(name), side, s);
    } else {
        voice = std::make_unique<ShipVoice>(file.getEntries(), std::move(name), side, s);
    }
    // prototypes_ only points at the voice; keep moves ownership into voices_ on the next line.
    prototypes_.add(commName, voice.get());
    return keep(std::move(voice));
}

ShipVoice* CommsManager::createWingmanVoice(const std::string& commName, const std::string& pilot, ship* s) {
    CommsFile file(commsFileName(commName));
    return keep(std::make_unique<WingmanVoice>(file.getEntries(), pilot, s));
}

ShipVoice* CommsManager::createLandingVoice(const std::string& commName, const std::string& pilot, ship* s) {
    CommsFile file(commsFileName(commName));
    return keep(std::make_unique<LandingComms>(file.getEntries(), pilot, 1, s));
}

void CommsManager::clear() { releaseVoices(); }

void CommsManager::releaseVoices() {
    // The queue is emptied first because it may hold lent sounds of the voices freed below.
    CommQueue::clear();
    prototypes_.clear();
    voices_.clear();
}
