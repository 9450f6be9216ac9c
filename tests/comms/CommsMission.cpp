/*
 * Builds the fixture for the wingman-order tests. writeMissionComms writes one small comms XML per
 * voice, in which each key has a single line captioned "<key> 1" with an optional sound, and it
 * derives a 100-hit-point kestrel from the demo kestrel file. ordersMission turns the MissionShips
 * flags into a ship list at navpoint Alpha. The ship lines name these comms files and the
 * "hundred" ship, so writeMissionComms runs before a mission built from ordersMission is started.
 */
#include "tests/comms/CommsMission.h"

#include <vector>

#include "tests/mission/MissionPlay.h"
#include "tests/support/TestSupport.h"

namespace commstest {

namespace {

// Emits one comm element per key, in the given order, so a repeated key gives repeated lines and
// an empty list gives just the comms element; an empty sound leaves out the sound attribute
// altogether.
std::string comms(const std::vector<std::string>& keys, const std::string& sound) {
    std::string xml = "<comms>\n";
    for (const std::string& key : keys) {
        xml += "  <comm key=\"" + key + "\" caption=\"" + key + " 1\"";
        if (!sound.empty()) xml += " sound=\"" + sound + "\"";
        xml += "/>\n";
    }
    return xml + "</comms>\n";
}

}  // namespace

void writeMissionComms(const std::string& sound) {
    using testsupport::writeFile;
    writeFile("hero.comms.xml",
              comms({"insult", "askstatus", "attackmytarget", "breakandattack", "formup", "help", "requestland"},
                    sound));
    writeFile("wing.comms.xml",
              comms({"yes", "no", "statusgood", "statusbad", "statusmedium", "insult", "dead"}, sound));
    writeFile("mute.comms.xml", comms({"statusgood", "statusbad", "statusmedium"}, sound));
    writeFile("foe.comms.xml", comms({"insult"}, sound));
    writeFile("trader.comms.xml", comms({"statusgood", "statusbad"}, sound));
    writeFile("base.comms.xml", comms({"landing", "landing_bad"}, sound));

    std::string kestrel = testsupport::readFile("kestrel.ship.xml");
    const std::string from = "hitpoints=\"60\"";
    // Only the first occurrence of the attribute text is changed, and the rest of the demo kestrel
    // is kept as it is in the copy.
    kestrel.replace(kestrel.find(from), from.size(), "hitpoints=\"100\"");
    writeFile("hundred.ship.xml", kestrel);
}

std::string ordersMission(const MissionShips& ships) {
    using missionplay::ShipLine;
    std::vector<ShipLine> lines;
    // Vega and Rook are added whatever the flags say; the other ships are optional, with the enemy
    // 900 units ahead and the neutral and carrier 2000 units to either side.
    if (ships.player)
        lines.push_back({"kestrel", R"(pilot="player" alignment="friend" scriptid="p" comm="hero")", Vec3(0, 0, 0), ""});
    lines.push_back({"hundred", R"(pilot="Vega" alignment="friend" scriptid="vega" comm="wing")", Vec3(30, 0, 0), ""});
    lines.push_back({"hundred", R"(pilot="Rook" alignment="friend" scriptid="rook" comm="mute")", Vec3(-30, 0, 0), ""});
    if (ships.enemy)
        lines.push_back({"wraith", R"(pilot="Krag" alignment="enemy" scriptid="krag" comm="foe")", Vec3(0, 0, 900), ""});
    if (ships.neutral)
        lines.push_back({"bastion", R"(alignment="neutral" scriptid="hulk" comm="trader")", Vec3(2000, 0, 0), ""});
    if (ships.carrier)
        lines.push_back(
            {"bastion", R"(pilot="Dock" alignment="friend" scriptid="base" comm="base" land="true")", Vec3(-2000, 0, 0), ""});
    return missionplay::missionXml("Orders", {missionplay::navpointXml("Alpha", 1, lines, Vec3(0, 0, 0))});
}

}  // namespace commstest
