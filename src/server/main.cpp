// vimbo-scoreboard: the game's online scoreboard service.
//   vimbo-scoreboard --config FILE          serve the boards FILE sets up
//   vimbo-scoreboard --init FILE [--port N] write a new FILE with fresh keys
//   vimbo-scoreboard --game-settings FILE   print the game's [scoreboard] lines
#include <pthread.h>
#include <signal.h>

#include <cstring>
#include <iostream>
#include <string>
#include <thread>

#include "server/config.hpp"
#include "server/service.hpp"
#include "server/store.hpp"

namespace {

constexpr int kUsage = 2;
constexpr int kDefaultPort = 8080;

int usage() {
    std::cerr << "usage: vimbo-scoreboard --config FILE\n"
                 "       vimbo-scoreboard --init FILE [--port N]\n"
                 "       vimbo-scoreboard --game-settings FILE\n";
    return kUsage;
}

int serve(const std::string& path) {
    // SIGTERM and SIGINT are taken by one thread that stops the service;
    // every other thread (the request workers too) has them blocked.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGTERM);
    sigaddset(&stop_signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    const auto config = vimbo::server::load_config(path);
    if (!config) return 1;
    std::unique_ptr<vimbo::server::ScoreStore> store;
    try {
        store = vimbo::server::open_store(*config);
    } catch (const vimbo::server::StoreError& e) {
        std::cerr << "vimbo-scoreboard: " << e.what() << "\n";
        return 1;
    }
    vimbo::server::Service service(*config, *store);
    const int port = service.bind();
    if (port < 0) {
        std::cerr << "vimbo-scoreboard: cannot listen on " << config->address << ":" << config->port
                  << "\n";
        return 1;
    }
    std::thread stopper([&] {
        int sig = 0;
        sigwait(&stop_signals, &sig);
        if (sig == SIGTERM || sig == SIGINT) {
            std::cerr << "vimbo-scoreboard: stopping; finishing the requests in progress\n";
        }
        service.stop();
    });
    std::cerr << "vimbo-scoreboard: serving " << config->boards.size() << " board(s) on http://"
              << config->address << ":" << port << "\n";
    const bool served = service.listen();
    // Wakes the stopper when the service ended by itself.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    store.reset();  // closes the database cleanly
    std::cerr << "vimbo-scoreboard: stopped\n";
    return served ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string mode = argv[1];
    const std::string path = argv[2];
    if (mode == "--config" && argc == 3) return serve(path);
    if (mode == "--game-settings" && argc == 3) {
        const auto config = vimbo::server::load_config(path);
        if (!config) return 1;
        std::cout << vimbo::server::game_settings_text(*config);
        return 0;
    }
    if (mode == "--init" && (argc == 3 || (argc == 5 && std::strcmp(argv[3], "--port") == 0))) {
        int port = kDefaultPort;
        if (argc == 5) {
            try {
                port = std::stoi(argv[4]);
            } catch (const std::exception&) {
                port = 0;
            }
            if (port < 1 || port > 65535) {
                std::cerr << "vimbo-scoreboard: --port takes a number from 1 to 65535\n";
                return kUsage;
            }
        }
        return vimbo::server::write_fresh_config(path, port) ? 0 : 1;
    }
    return usage();
}
