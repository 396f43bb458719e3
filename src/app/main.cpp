/*
 * Parses the command line and hands over to the headless runner or the window, whose result
 * becomes the exit status. A parse error exits with 2, and help wins when version is asked for
 * too.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/runner/Headless.h"
#include "app/runner/Options.h"
#include "app/window/WindowApp.h"

int main(int argc, char** argv) {
    cf::Options options;
    std::string error;
    if (!options.Parse(std::vector<std::string>(argv + 1, argv + argc), error)) {
        std::cerr << "cellforge: " << error << std::endl;
        return 2;
    }
    if (options.help) {
        std::cout << cf::Options::Usage();
        return 0;
    }
    if (options.version) {
        std::cout << "cellforge " << CELLFORGE_VERSION << std::endl;
        return 0;
    }
    if (options.headless) return cf::Headless::Run(options);
    return cf::WindowApp::Run(options);
}
