// Writes the seeds of the XML-file fuzzer that the game's data folder does
// not hold: a save with escaped variables, a high-score file, and a sector,
// a briefing and a menu file that name the fuzzer's own picture, frames and
// model. The game's data files and the tests' are copied beside them.
//   xml_files_seeds OUTDIR

#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

// Takes exactly one argument, the output folder, which must already exist. A wrong argument count
// returns 2 before anything is written, a file that cannot be opened or written returns 1, and 0
// means every seed was written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: xml_files_seeds OUTDIR" << std::endl;
        return 2;
    }
    // Each pair is a file name inside OUTDIR and the exact text written to it. The texts lean on
    // edge cases: a kill count and a hotspot width of 2147483647, a negative score, spaces around
    // some '=' signs, an escaped string variable, and a save and a planet with most attributes
    // left out.
    const std::vector<std::pair<std::string, std::string>> seeds = {
        {"saves.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<savegames numsaves=\"2\">\n"
         "   <save name=\"One\" mission=\"a.mission.xml\" campaign=\"c.campaign.xml\" callsign=\"Ace\" "
         "playerkills = \"2147483647\" >\n"
         "      <var name=\"greeting\" value=\"Zo\\eb\\0aa\\5cb\" type=\"string\" escaped=\"true\"/>\n"
         "      <var name=\"n\" value=\"2.500000\" type=\"number\"/>\n"
         "      <var name=\"b\" value=\"true\" type=\"boolean\"/>\n"
         "   </save>\n"
         "   <save name=\"Two\"/>\n"
         "</savegames>\n"},
        {"scores.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<highscores>\n"
         "   <score playername=\"Ace\" number = \"120\" />\n"
         "   <score playername=\"Bee\" number = \"-4\" />\n"
         "</highscores>\n"},
        {"sector.xml",
         "<?xml version=\"1.0\"?>\n<sector background_texture=\"t.bmp\" stars=\"false\">\n"
         "<planets num_planets=\"2\">\n"
         "<planet texture=\"t.bmp\" width=\"40\" height=\"30\"><point x=\"1\" y=\"2\" z=\"-900\"/></planet>\n"
         "<planet texture=\"t.bmp\"><point x=\"-5\"/></planet>\n"
         "</planets>\n<lights num_lights=\"2\">\n"
         "<ambientlight><color r=\"0.2\" g=\"0.2\" b=\"0.3\"/></ambientlight>\n"
         "<diffuselight><color r=\"1\" g=\"0.9\" b=\"0.8\"/><point x=\"0\" y=\"100\" z=\"0\"/></diffuselight>\n"
         "</lights>\n</sector>\n"},
        {"briefing.xml",
         "<?xml version=\"1.0\"?>\n<briefing playership=\"box.mesh.bin\">\n"
         "<navpoint radius=\"100\" name=\"Alpha\" scriptid=\"n0\">\n"
         "<ship name=\"box.mesh.bin\" alignment=\"enemy\" capship=\"true\" scale=\"2\" scriptid=\"s0\">"
         "<point x=\"0\" y=\"0\" z=\"50\"/></ship>\n"
         "<atmessage>Arrive</atmessage>\n<leavingmessage>Leave</leavingmessage>\n"
         "<point x=\"0\" y=\"0\" z=\"0\"/>\n</navpoint>\n</briefing>\n"},
        {"menu.xml",
         "<?xml version=\"1.0\"?>\n<gameflow>\n"
         "<music debriefing_good_music=\"good.mp3\" default_music=\"menu.mp3\"/>\n"
         "<color r=\"0.5\" g=\"1\" b=\"0\"/>\n"
         "<room background=\"t.bmp\">\n"
         "<hotspot mouseovertext=\"Far away\"><rect x=\"10\" y=\"20\" width=\"2147483647\" height=\"100\"/>"
         "<animation filebase=\"f\" numframes=\"1\" fps=\"10\" x=\"5\" y=\"6\" loop=\"true\"/>"
         "<command id=\"changeroom\" param=\"0\"/></hotspot>\n"
         "<hotspot sound=\"beep.wav\"><command id=\"exit\"/></hotspot>\n"
         "</room>\n</gameflow>\n"},
    };
    for (const auto& [name, text] : seeds) {
        // Binary mode writes the text byte for byte, with no newline translation; an existing file
        // of the same name is truncated.
        std::ofstream out(std::string(argv[1]) + "/" + name, std::ios::binary);
        out << text;
        // The stream state is checked after the write, so a failed open (a missing folder, for
        // one) and a failed write both stop here; seeds already written stay on disk.
        if (!out) return 1;
    }
    return 0;
}
