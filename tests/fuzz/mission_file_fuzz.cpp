// libFuzzer entry for the mission-file reader: any bytes either read or
// throw one of the reader's exceptions (FileNotFoundException with its
// DataFileException, OutOfBoundsException); nothing crashes or leaks. The
// reader runs in a folder of its own; every record it hands over is read
// back and freed.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "core/Exceptions.h"
#include "mission/MissionFile.h"
#include "tests/fuzz/FuzzFolder.h"

namespace {

void setUp() {
    static bool done = false;
    if (done) return;
    done = true;
    fuzzsupport::enterFuzzFolder("mission_file_fuzz");
}

// Reads every value, so that anything left unset shows up under the
// sanitizers.
size_t touch(const Navpoint& n) {
    size_t sum = n.getName().size() + static_cast<size_t>(n.countEnemies()) + n.getScriptHooks().getDuring().size();
    sum += static_cast<size_t>(n.getPosition().x != 0) + static_cast<size_t>(n.getAsteroidInfo().getNumber());
    for (int w = 0; w < n.getWaveCount(); ++w) {
        for (int i = 0; i < n.getWaveSize(w); ++i) {
            const ShipRecord r = n.getShipDesc(w, i);
            sum += r.getShipFile().size() + r.getPilot().size() + r.getComm().size() + r.scriptId.size();
            // Each value on its own: a file's number may be anything up to
            // INT_MAX, and their sum in int would overflow here, not in the
            // reader.
            sum += static_cast<size_t>(r.getAlignment()) + static_cast<size_t>(r.getLastAutopilotNav()) +
                   static_cast<size_t>(r.getWave());
            sum += static_cast<size_t>(r.getAutopilot() + r.getLand() + r.getMustSurvive() + r.getRefueler() +
                                       r.getJumpIn() + r.hooks.hasAny());
            sum += static_cast<size_t>(r.getLocation().y != 0) + static_cast<size_t>(r.getRotation().z != 0);
        }
    }
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUp();
    {
        std::ofstream out("fuzz.mission.xml", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    volatile size_t sink = 0;
    try {
        MissionFile file("fuzz.mission.xml");
        sink = sink + file.getName().size() + file.getSector().size() + file.canEject();
        for (const auto& o : file.getObjectives())
            sink = sink + o->getName().size() + static_cast<size_t>(o->getState()) + o->isPrimary();
        for (const auto& n : file.getNavpoints()) sink = sink + touch(*n);
    } catch (const FileNotFoundException&) {
        // Also DataFileException.
    } catch (const OutOfBoundsException&) {
    }
    return 0;
}
