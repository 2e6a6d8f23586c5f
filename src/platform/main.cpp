// Vimbo: plays in a window, or runs headless for traces and screenshots.
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "platform/cli.hpp"
#include "platform/headless_host.hpp"
#include "platform/replay_host.hpp"
#include "platform/sdl_host.hpp"

int main(int argc, char** argv) {
    // A file-size limit makes a write that passes it fail (EFBIG) rather than
    // end the game: the save says so and keeps the old file.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto options = vimbo::parse_cli(args, std::cerr);
    if (!options) return 2;
    if (options->help) {
        std::cout << vimbo::usage_text();
        return 0;
    }
    if (options->version) {
        std::cout << vimbo::version_text();
        return 0;
    }
    if (options->list_rooms) {
        vimbo::list_rooms(std::cout);
        return 0;
    }
    if (!options->verify.empty()) return vimbo::run_verify(options->verify, std::cout);
    return options->headless ? vimbo::run_headless(*options) : vimbo::run_window(*options);
}
