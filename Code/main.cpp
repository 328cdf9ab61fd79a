// Process entry: starts the host, runs the engine's entry point, and stops
// the host again.
#include "common/WinMain.h"
#include "host/host.h"

int main()
{
    if (!host::init(host::default_config()))
        return 1;
    char commandLine[] = "";
    const int code = WinMain(host::module_instance(), nullptr, commandLine, 1);
    host::shutdown();
    return code;
}
