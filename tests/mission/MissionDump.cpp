/*
 * Prints a mission file as fixed-format text lines: a mission line, one line per navigation point
 * followed by its ship records wave by wave, then one line per objective. dumpMission loads the
 * file, takes its navigation points and objectives once each, and returns 0. A
 * FileNotFoundException or OutOfBoundsException is written to the same stream instead and gives 1;
 * any other exception passes to the caller. The helpers write vectors as "(x, y, z)", booleans as
 * yes or no, and hooks as three quoted strings.
 */
#include "tests/mission/MissionDump.h"

#include "core/Exceptions.h"
#include "mission/MissionFile.h"

namespace missiontest {

namespace {

const char* yesNo(bool b) { return b ? "yes" : "no"; }

void vec(std::ostream& out, const Vec3& v) { out << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }

void hooks(std::ostream& out, const ScriptHooks& h) {
    out << "hooks (\"" << h.getOncreate() << "\", \"" << h.getOndestroy() << "\", \"" << h.getDuring() << "\")";
}

void record(std::ostream& out, int wave, int index, const ShipRecord& r) {
    out << "  wave " << wave << " ship " << index << " \"" << r.getShipFile() << "\" pilot \"" << r.getPilot()
        << "\" id \"" << r.scriptId << "\" side " << r.getAlignment() << " at ";
    vec(out, r.getLocation());
    out << " rotation ";
    vec(out, r.getRotation());
    out << " comm \"" << r.getComm() << "\" autopilot " << yesNo(r.getAutopilot()) << " last_nav "
        << r.getLastAutopilotNav() << " land " << yesNo(r.getLand()) << " must_survive " << yesNo(r.getMustSurvive())
        << " refueler " << yesNo(r.getRefueler()) << " jumpin " << yesNo(r.getJumpIn()) << " ";
    hooks(out, r.hooks);
    out << "\n";
}

const char* stateName(int state) {
    switch (state) {
        case Objective::COMPLETE: return "complete";
        case Objective::INCOMPLETE: return "incomplete";
        // Any state other than complete or incomplete prints as failed.
        default: return "failed";
    }
}

}  // namespace

int dumpMission(const std::string& fileName, std::ostream& out) {
    try {
        MissionFile file(fileName);
        // Each list is taken once into a local, since the file hands its records over only once.
        const auto navpoints = file.getNavpoints();
        const auto objectives = file.getObjectives();
        out << "mission \"" << file.getName() << "\" sector \"" << file.getSector() << "\" eject "
            << yesNo(file.canEject()) << "\n";
        for (size_t i = 0; i < navpoints.size(); ++i) {
            const Navpoint& n = *navpoints[i];
            out << "navpoint " << i << " \"" << n.getName() << "\" at ";
            vec(out, n.getPosition());
            out << " waves " << n.getWaveCount() << " enemies " << n.countEnemies() << " ";
            hooks(out, n.getScriptHooks());
            if (n.isAsteroidField()) {
                const AsteroidFieldInfo& a = n.getAsteroidInfo();
                out << " asteroids " << a.getNumber() << " radius " << a.getRadius() << " centre ";
                vec(out, a.getCentre());
            }
            out << "\n";
            for (int w = 0; w < n.getWaveCount(); ++w)
                for (int s = 0; s < n.getWaveSize(w); ++s) record(out, w, s, n.getShipDesc(w, s));
        }
        for (const auto& o : objectives)
            out << "objective \"" << o->getName() << "\" " << (o->isPrimary() ? "primary" : "secondary") << " "
                << stateName(o->getState()) << " " << o->getPercent() << "\n";
        out.flush();
        return 0;
    } catch (const FileNotFoundException& e) {
        // Errors go to the same stream as the dump, so a caller holding only that stream sees the
        // whole outcome.
        e.print(out);
    } catch (const OutOfBoundsException& e) {
        printOutOfBounds(out, e);
    }
    return 1;
}

}  // namespace missiontest
