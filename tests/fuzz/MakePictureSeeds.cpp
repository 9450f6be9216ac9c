// Writes the picture fuzzing seeds into a folder: a small good file of each
// format the game reads (BMP, PNG, JPEG, TGA) and every hostile file of the
// decoder's tests.

#include <iostream>
#include <string>

#include "tests/graphics/PictureFixtures.h"
#include "tests/support/TestSupport.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: picture_seeds <folder>" << std::endl;
        return 2;
    }
    const std::string folder = argv[1];
    int n = static_cast<int>(picturefixtures::writeGoodPictures(folder).size());
    for (const picturefixtures::HostilePicture& h : picturefixtures::hostilePictures(folder)) {
        testsupport::writeFile(folder + "/hostile-" + h.fileName, h.bytes);
        ++n;
    }
    std::cout << "Wrote " << n << " seeds" << std::endl;
    return 0;
}
