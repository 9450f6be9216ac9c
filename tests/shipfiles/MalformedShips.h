/*
 * Holds a table of broken ship-file bodies, each paired with the exception kind and text the
 * reader must produce. The cases cover an element past its declared count or with no count, counts
 * outside 0 to 1000, fewer parts than declared, misplaced or repeated elements, bad weapon ids and
 * rotations, and a mesh that is absent or cut short. The last case overflows after building pods,
 * thrusters, debris and a turret, so those must be freed on the way out. Each call returns a new
 * vector.
 */
#pragma once

#include <vector>

// Ship files that break a rule of the format, with what the reader must
// throw. Used by the reader's tests and as fuzzing seeds; they name
// "box.mesh.bin" (a good mesh), "gone.mesh.bin" (absent) and
// "short.mesh.bin" (cut short), and a weapons file whose id 0 is a gun and
// id 1 a missile launcher.

namespace shipfiletest {

// Each case: a file body, the exception it must throw and its text.
struct Malformed {
    // A short name for the case, meant to appear in test output so a failing body can be found.
    const char* label;
    // The whole ship file body with no XML declaration. Some cases open several elements on one
    // line.
    const char* body;
    // Chooses which exception must be thrown. Bounds is an element past its declared count, or one
    // with no count; Data is a value that breaks a rule; Missing and Format name a mesh file that
    // is absent or cut short.
    enum Kind { Bounds, Data, Missing, Format } kind;
    const char* text;  // Bounds: the name; Data: the text; Missing/Format: the file
};

// The weapon cases assume two weapons. Ids 0 and 1 are valid, and 2 and -1 must fail with the
// count given as 2.
inline std::vector<Malformed> malformedCases() {
    // Counts from 0 to 1000 are accepted, so -1, 1001 and 2000000000 fail. The sixth mount on a
    // turret is expected to overflow. A pod shortfall is reported as hull parts. A weapon nested
    // inside a mount still counts as coming before it. Rotations need exactly nine numbers, and a
    // missing matrix counts as zero.
    return {
        {"third mount of two", "<meshfile name=\"box.mesh.bin\"/><mounts number=\"2\">\n<weapon id=\"0\"/>\n<mount/>\n<mount/>\n<mount/>\n</mounts>\n",
         Malformed::Bounds, "mounts in a ship file"},
        {"mount without mounts", "<meshfile name=\"box.mesh.bin\"/>\n<weapon id=\"0\"/>\n<mount/>\n", Malformed::Bounds, "mounts in a ship file"},
        {"sixth turret mount", "<meshfile name=\"box.mesh.bin\"/>\n<turret mesh=\"box.mesh.bin\">\n<turretmounts>\n<weapon id=\"0\"/>\n"
                               "<mount/>\n<mount/>\n<mount/>\n<mount/>\n<mount/>\n<mount/>\n</turretmounts>\n</turret>\n",
         Malformed::Bounds, "mounts in a ship file"},
        {"third thruster of two", "<meshfile name=\"box.mesh.bin\"/><thrusters n=\"2\">\n<thruster/>\n<thruster/>\n<thruster/>\n</thrusters>\n",
         Malformed::Bounds, "thrusters in a ship file"},
        {"second component of one", "<meshfile name=\"box.mesh.bin\"/><capship num_components=\"1\">\n<component mesh=\"box.mesh.bin\"/>\n<component mesh=\"box.mesh.bin\"/>\n</capship>\n",
         Malformed::Bounds, "components in a ship file"},
        {"second pod of one", "<meshfile name=\"box.mesh.bin\" numpods=\"1\">\n<pod mesh=\"box.mesh.bin\"/>\n<pod mesh=\"box.mesh.bin\"/>\n</meshfile>\n",
         Malformed::Bounds, "pods in a ship file"},
        {"pod without numpods", "<meshfile name=\"box.mesh.bin\">\n<pod mesh=\"box.mesh.bin\"/>\n</meshfile>\n", Malformed::Bounds, "pods in a ship file"},
        {"capship without attributes", "<meshfile name=\"box.mesh.bin\"/><capship>\n</capship>\n", Malformed::Bounds, "Capship element has no attributes"},
        {"component without attributes", "<meshfile name=\"box.mesh.bin\"/><capship num_components=\"1\">\n<component>\n</component>\n</capship>\n",
         Malformed::Bounds, "component element has no attributes"},
        {"negative numpods", "<meshfile name=\"box.mesh.bin\" numpods=\"-1\"/>\n", Malformed::Data, "\"numpods\" must be between 0 and 1000, not -1"},
        {"absurd mounts", "<meshfile name=\"box.mesh.bin\"/><mounts number=\"2000000000\"/>\n", Malformed::Data,
         "\"number\" of \"mounts\" must be between 0 and 1000, not 2000000000"},
        {"negative thrusters", "<meshfile name=\"box.mesh.bin\"/><thrusters n=\"-3\"/>\n", Malformed::Data, "the number of \"thrusters\" must be between 0 and 1000, not -3"},
        {"absurd components", "<meshfile name=\"box.mesh.bin\"/><capship num_components=\"1001\"/>\n", Malformed::Data, "\"num_components\" must be between 0 and 1000, not 1001"},
        {"fewer thrusters than declared", "<meshfile name=\"box.mesh.bin\"/><thrusters n=\"2\">\n<thruster/>\n</thrusters>\n", Malformed::Data, "declares 2 thrusters but describes 1"},
        {"fewer components than declared", "<meshfile name=\"box.mesh.bin\"/><capship num_components=\"2\">\n<component mesh=\"box.mesh.bin\"/>\n</capship>\n",
         Malformed::Data, "declares 2 components but describes 1"},
        {"fewer pods than declared", "<meshfile name=\"box.mesh.bin\" numpods=\"3\"/>\n", Malformed::Data, "declares 3 hull parts but describes 0"},
        {"mount before any weapon", "<meshfile name=\"box.mesh.bin\"/><mounts number=\"1\">\n<mount/>\n</mounts>\n", Malformed::Data, "a \"mount\" before any \"weapon\""},
        {"weapon id too large", "<meshfile name=\"box.mesh.bin\"/><mounts number=\"1\">\n<mount><weapon id=\"2\"/></mount>\n</mounts>\n", Malformed::Data,
         "weapon id 2 is not in weapons.xml (2 weapons)"},
        {"negative weapon id", "<meshfile name=\"box.mesh.bin\"/><mounts number=\"1\">\n<mount><weapon id=\"-1\"/></mount>\n</mounts>\n", Malformed::Data,
         "weapon id -1 is not in weapons.xml (2 weapons)"},
        {"launcher on a turret", "<meshfile name=\"box.mesh.bin\"/><turret mesh=\"box.mesh.bin\">\n<turretmounts>\n<mount><weapon id=\"1\"/></mount>\n</turretmounts>\n</turret>\n",
         Malformed::Data, "weapon id 1 is a missile launcher; turrets carry guns"},
        {"short rotation", "<meshfile name=\"box.mesh.bin\"/><turretlocation><rotation matrix=\"1 2 3 4 5 6 7 8\"/></turretlocation>\n", Malformed::Data,
         "a \"rotation\" with 8 numbers instead of nine"},
        {"rotation without matrix", "<meshfile name=\"box.mesh.bin\"/><rotation/>\n", Malformed::Data, "a \"rotation\" with 0 numbers instead of nine"},
        {"second meshfile", "<meshfile name=\"box.mesh.bin\"/>\n<meshfile name=\"box.mesh.bin\"/>\n", Malformed::Data, "a second \"meshfile\""},
        {"second mounts", "<meshfile name=\"box.mesh.bin\"/><mounts number=\"1\"/>\n<mounts number=\"1\"/>\n", Malformed::Data, "a second \"mounts\""},
        {"second thrusters", "<meshfile name=\"box.mesh.bin\"/><thrusters n=\"0\"/>\n<thrusters n=\"0\"/>\n", Malformed::Data, "a second \"thrusters\""},
        {"second capship", "<meshfile name=\"box.mesh.bin\"/><capship num_components=\"0\"/>\n<capship num_components=\"0\"/>\n", Malformed::Data, "a second \"capship\""},
        {"second debris_set", "<meshfile name=\"box.mesh.bin\"/><debris_set/>\n<debris_set/>\n", Malformed::Data, "a second \"debris_set\""},
        {"pod without mesh", "<meshfile name=\"box.mesh.bin\" numpods=\"1\">\n<pod/>\n</meshfile>\n", Malformed::Data, "a \"pod\" without \"mesh\""},
        {"no hull mesh", "<mounts number=\"0\"/>\n", Malformed::Data, "no hull mesh (\"meshfile\" \"name\")"},
        {"missing component mesh", "<meshfile name=\"box.mesh.bin\"/><capship num_components=\"1\">\n<component mesh=\"gone.mesh.bin\"/>\n</capship>\n",
         Malformed::Missing, "gone.mesh.bin"},
        {"truncated debris mesh", "<meshfile name=\"box.mesh.bin\"/><debris_set>\n<debris mesh=\"short.mesh.bin\"/>\n</debris_set>\n", Malformed::Format, "short.mesh.bin"},
        // Built things are freed on the way out: thrusters, a turret and
        // debris before the overflow.
        {"overflow after parts", "<meshfile name=\"box.mesh.bin\" numpods=\"1\">\n<pod mesh=\"box.mesh.bin\"/>\n</meshfile>\n"
                                 "<thrusters n=\"1\"><thruster/></thrusters>\n<debris mesh=\"box.mesh.bin\"/>\n"
                                 "<turret mesh=\"box.mesh.bin\"><turretmounts><weapon id=\"0\"/><mount/></turretmounts></turret>\n"
                                 "<mounts number=\"1\"><mount/><mount/></mounts>\n",
         Malformed::Bounds, "mounts in a ship file"},
    };
}

}  // namespace shipfiletest
