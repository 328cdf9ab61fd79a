// vqassets: the asset container generator.
//
//   vqassets MANIFEST OUT.mm [--icons DIR]     writes the container (and the window icons)
//   vqassets MANIFEST --contact-sheet ENTRY OUT.png
#include "Generator.h"
#include "vqtools/Container.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

int Usage()
{
    std::fputs(
        "usage: vqassets MANIFEST OUT.mm [--icons DIR]\n"
        "       vqassets MANIFEST --contact-sheet ENTRY OUT.png\n",
        stderr);
    return 2;
}

int Run(const std::vector<std::string>& args)
{
    if (args.size() < 2)
        return Usage();
    vqassets::Generator generator(vqassets::ReadManifest(args[0]));
    if (args[1] == "--contact-sheet") {
        if (args.size() != 4)
            return Usage();
        generator.WriteContactSheet(vqassets::WholeNumber(args[2]), args[3]);
        return 0;
    }
    if (args.size() != 2 && !(args.size() == 4 && args[2] == "--icons"))
        return Usage();
    vqtools::ReplaceWholeFile(args[1], generator.BuildContainer());
    if (args.size() == 4)
        generator.WriteIcons(args[3]);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    int result = 1;
    try {
        result = Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vqassets: %s\n", e.what());
    }
    // Drop the font caches, so leak checkers see only our own memory.
    cairo_debug_reset_static_data();
    FcFini();
    return result;
}
