// Packs a flat template (.fods) into an OpenDocument package (.ods): veltron_pack_form IN OUT.
#include "reports/ods/flat.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

// Reads the whole flat template as bytes, converts it to a package and writes it. A wrong argument
// count exits with 2, and any std::exception is reported and exits with 1.
int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::cerr << "usage: veltron_pack_form TEMPLATE.fods TEMPLATE.ods\n";
        return 2;
    }
    try {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in)
            throw ods::Error(std::string("cannot open ") + argv[1]);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const ods::Package package = ods::packageFromFlat(bytes.str(), argv[1]);
        const std::filesystem::path out(argv[2]);
        // The output's folders are created first, so the output path may point into a directory
        // that does not exist yet.
        if (out.has_parent_path())
            std::filesystem::create_directories(out.parent_path());
        ods::writePackage(out.string(), package, 9);
    } catch (const std::exception& e) {
        std::cerr << "veltron_pack_form: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
