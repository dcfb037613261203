// artwork: draws the application package's pictures into a folder
// (resources/images), each at 1x and @2x.

#include <iostream>

#include "tools/artwork/picture.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: artwork OUTPUT_FOLDER\n";
        return 2;
    }
    std::string error;
    try {
        if (!artwork::writeAll(argv[1], &error)) {
            std::cerr << "artwork: cannot write " << error << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "artwork: " << e.what() << "\n";
        return 1;
    }
    std::cout << "artwork: wrote " << artwork::allPictures().size() << " pictures to " << argv[1] << "\n";
    return 0;
}
