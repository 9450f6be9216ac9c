/*
 * Handles the SAX callbacks of the mission reader: startElement and endElement dispatch on the
 * element name, and helpers handle navpoints and ships. Carried members (point_, location_,
 * rotation_, pendingHooks_, waves_) link one element to the next. A navpoint's waves fill up as
 * its ships end, and they move into the Navpoint at its end tag. The getters then move the results
 * out to the caller.
 */
#include "mission/MissionFile.h"

#include <algorithm>
#include <utility>

#include "core/Exceptions.h"

namespace {

const char* const NAV_ELEMENTS = "*.mission.xml (nav elements)";
const char* const SHIP_ELEMENTS = "*.mission.xml (ship elements)";

// 1 friend, 0 neutral, -1 for any other text.
int alignmentOf(const std::string& text) {
    if (text == "friend") return 1;
    if (text == "neutral") return 0;
    return -1;
}

}  // namespace

MissionFile::MissionFile(const std::string& fileName) : fileName_(fileName) {
    // Everything built before a throw belongs to the members and goes with
    // them.
    checkFileExists(fileName.c_str());
    parseXmlFile(fileName.c_str(), this);
}

MissionFile::~MissionFile() = default;

std::vector<std::unique_ptr<Navpoint>> MissionFile::getNavpoints() {
    // Checked before the move, so an empty list throws rather than handing back nothing.
    if (navpoints_.empty()) throw OutOfBoundsException(NAV_ELEMENTS);
    // After the move the member is empty, so a second call throws the same exception.
    return std::move(navpoints_);
}

// The member is left empty, so a second call returns no objectives.
std::vector<std::unique_ptr<Objective>> MissionFile::getObjectives() { return std::move(objectives_); }

void MissionFile::startElement(const std::string& name, SAX::AttributeList* attributes) {
    // A null attribute list is replaced by an empty one, so every branch can loop over a without a
    // check.
    SAX::AttributeListImpl none;
    SAX::AttributeList& a = attributes ? *attributes : none;
    if (name == "point") {
        for (int i = 0; i < a.getLength(); ++i) {
            const std::string& n = a.getName(i);
            // Coordinates overwrite point_ one by one; a missing one keeps its old value, e.g.
            // <point x="1"/> after (4,5,6) gives (1,5,6).
            if (n == "x") point_.x = xmlFloat(a.getValue(i));
            else if (n == "y") point_.y = xmlFloat(a.getValue(i));
            else if (n == "z") point_.z = xmlFloat(a.getValue(i));
        }
    } else if (name == "mission") {
        for (int i = 0; i < a.getLength(); ++i) {
            const std::string& n = a.getName(i);
            if (n == "name") name_ = a.getValue(i);
            else if (n == "sector") sector_ = a.getValue(i);
            else if (n == "can_eject") canEject_ = xmlBool(a.getValue(i));
        }
    } else if (name == "navpoint") {
        startNavpoint(a);
    } else if (name == "ship") {
        startShip(a);
    } else if (name == "navpoints") {
        // A second list starts afresh. The declared count is only compared
        // with what arrives, never used to size anything.
        navpoints_.clear();
        declaredNavpoints_ = 0;
        for (int i = 0; i < a.getLength(); ++i)
            if (a.getName(i) == "number") declaredNavpoints_ = std::max(0, xmlInt(a.getValue(i)));
    } else if (name == "asteroids") {
        // Marks the next navpoint to end as holding an asteroid field; endNavpoint resets the
        // flag.
        asteroids_ = true;
        for (int i = 0; i < a.getLength(); ++i) {
            const std::string& n = a.getName(i);
            if (n == "number") asteroidNumber_ = xmlInt(a.getValue(i));
            else if (n == "radius") asteroidRadius_ = xmlFloat(a.getValue(i));
        }
    } else if (name == "briefing") {
        inBriefing_ = true;
    } else if (name == "script") {
        // Starting from the pending hooks lets several script elements merge: a later one replaces
        // only the functions it names.
        std::string oncreate = pendingHooks_.getOncreate();
        std::string ondestroy = pendingHooks_.getOndestroy();
        std::string during = pendingHooks_.getDuring();
        for (int i = 0; i < a.getLength(); ++i) {
            const std::string& n = a.getName(i);
            if (n == "oncreate") oncreate = a.getValue(i);
            else if (n == "ondestroy") ondestroy = a.getValue(i);
            else if (n == "during") during = a.getValue(i);
        }
        pendingHooks_ = ScriptHooks(oncreate, ondestroy, during);
    } else if (name == "objective") {
        // A missing attribute reads like any other text: secondary, failed.
        std::string text;
        int category = Objective::SECONDARY;
        int state = Objective::FAILED;
        for (int i = 0; i < a.getLength(); ++i) {
            const std::string& n = a.getName(i);
            const std::string& v = a.getValue(i);
            if (n == "name") text = v;
            else if (n == "category") category = v == "primary" ? Objective::PRIMARY : Objective::SECONDARY;
            else if (n == "default")
                state = v == "complete" ? Objective::COMPLETE : v == "incomplete" ? Objective::INCOMPLETE : Objective::FAILED;
        }
        // Every objective element adds one objective, even one without a name.
        objectives_.push_back(std::make_unique<Objective>(text, state, category));
    }
}

void MissionFile::startNavpoint(SAX::AttributeList& a) {
    // Waves and name start empty for each navpoint, while declaredShips_ keeps the last value
    // given.
    waves_.clear();
    pendingName_.clear();
    bool wavesGiven = false;
    for (int i = 0; i < a.getLength(); ++i) {
        const std::string& n = a.getName(i);
        if (n == "numships") {
            declaredShips_ = xmlInt(a.getValue(i));
        } else if (n == "name") {
            pendingName_ = a.getValue(i);
        } else if (n == "numwaves") {
            wavesGiven = true;
            int count = xmlInt(a.getValue(i));
            // This limit is checked before the file budget in addWaves, e.g. numwaves=1001 throws
            // here.
            if (count > MAX_WAVES)
                throw DataFileException(fileName_, "\"numwaves\" must be at most " + std::to_string(MAX_WAVES) +
                                                       ", not " + std::to_string(count));
            // 0 counts as 1; a negative count leaves the point without waves.
            if (count == 0) count = 1;
            addWaves(count);
        }
    }
    // A navpoint without numwaves still gets one wave, so ships of wave 0 fit.
    if (!wavesGiven) addWaves(1);
}

void MissionFile::addWaves(int count) {
    if (count <= 0) return;
    // The subtraction keeps fileWaves_ plus count from overflowing int; e.g. with 9999 already
    // used, a count of 2 throws.
    if (count > MAX_FILE_WAVES - fileWaves_)
        throw DataFileException(fileName_, "the navigation points may declare at most " +
                                               std::to_string(MAX_FILE_WAVES) + " waves in all");
    fileWaves_ += count;
    for (int w = 0; w < count; ++w) waves_.emplace_back();
}

void MissionFile::startShip(SAX::AttributeList& a) {
    // The record is reset before the check. A ship that comes before any positive numships throws.
    record_ = ShipRecord();
    if (declaredShips_ <= 0) throw OutOfBoundsException(SHIP_ELEMENTS);
    for (int i = 0; i < a.getLength(); ++i) {
        const std::string& n = a.getName(i);
        const std::string& v = a.getValue(i);
        if (n == "pilot") {
            record_.setPilot(v);
        } else if (n == "comm") {
            record_.setComm(v);
        } else if (n == "autopilot") {
            record_.setAutopilot(xmlBool(v));
        } else if (n == "last_autopilot_nav") {
            record_.setLastAutopilotNav(xmlInt(v));
        } else if (n == "name") {
            record_.setShipType(v);
        } else if (n == "scriptid") {
            record_.scriptId = v;
        } else if (n == "alignment") {
            record_.setAlignment(alignmentOf(v));
        } else if (n == "land") {
            const bool land = xmlBool(v);
            record_.setLand(land);
            if (land) {
                // Only one ship in the file may land; the second land=true throws.
                if (landingAssigned_) throw OutOfBoundsException("too many landing ships assigned in mission");
                landingAssigned_ = true;
            }
        } else if (n == "must_survive") {
            if (xmlBool(v)) record_.setMustSurvive(true);
        } else if (n == "wave") {
            record_.setWave(xmlInt(v));
        } else if (n == "refueler") {
            record_.setRefueler(xmlBool(v));
        } else if (n == "jumpin") {
            record_.setJumpIn(xmlBool(v));
        }
    }
}

void MissionFile::endElement(const std::string& name) {
    if (name == "location") {
        // A location or rotation takes the last point read when its end tag closes, so its point
        // must be read before that tag.
        location_ = point_;
    } else if (name == "rotation") {
        rotation_ = point_;
    } else if (name == "ship") {
        endShip();
    } else if (name == "navpoint") {
        endNavpoint();
    } else if (name == "navpoints") {
        // The count must match exactly; the end tag throws unless the navpoints ended equal the
        // declared number.
        if (static_cast<int>(navpoints_.size()) != declaredNavpoints_) throw OutOfBoundsException(NAV_ELEMENTS);
    } else if (name == "asteroids") {
        asteroidCentre_ = point_;
    } else if (name == "briefing") {
        inBriefing_ = false;
    }
}

void MissionFile::endShip() {
    // Compared unsigned, so a negative wave is out of bounds too.
    if (static_cast<unsigned>(record_.getWave()) >= waves_.size())
        throw OutOfBoundsException("Wave out of bounds in your mission file");
    // Checked before counting, so record 10000 is stored and the next one throws.
    if (shipRecords_ >= MAX_SHIP_RECORDS) throw OutOfBoundsException(SHIP_ELEMENTS);
    ++shipRecords_;
    record_.setLocation(location_);
    record_.setRotation(rotation_);
    // The rotation applies to this ship only; the location stays for later ships and navpoints.
    rotation_ = Vec3();
    // Hooks go to the ship only if some were given; otherwise the reset record keeps its own.
    if (pendingHooks_.hasAny()) {
        record_.hooks = pendingHooks_;
        pendingHooks_.clear();
    }
    // Stored as a copy of record_ in its wave.
    waves_[static_cast<size_t>(record_.getWave())].push_back(record_);
}

void MissionFile::endNavpoint() {
    const int stored = static_cast<int>(navpoints_.size());
    // With number=2, the third navpoint end tag throws. A navpoint before any navpoints element
    // meets a declared count of 0 and throws too.
    if (stored == declaredNavpoints_ || stored >= MAX_NAVPOINTS) throw OutOfBoundsException(NAV_ELEMENTS);
    std::unique_ptr<Navpoint> nav;
    if (asteroids_)
        nav = std::make_unique<Navpoint>(std::move(waves_), location_, pendingName_,
                                         AsteroidFieldInfo(asteroidRadius_, asteroidCentre_, asteroidNumber_));
    else
        nav = std::make_unique<Navpoint>(std::move(waves_), location_, pendingName_);
    // Cleared after the move so the next navpoint starts from a known empty list.
    waves_.clear();
    if (pendingHooks_.hasAny()) {
        nav->setScriptHooks(pendingHooks_);
        pendingHooks_.clear();
    }
    navpoints_.push_back(std::move(nav));
    // The asteroid field belongs to this navpoint only.
    asteroids_ = false;
}
