// The scoreboard service's own settings: where it listens, where it keeps the
// scores, how hard it lets one address submit, and its boards. Read from an
// INI file; the hash keys and the PostgreSQL connection text are secrets that
// no message ever shows.
#pragma once

#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace vimbo::server {

// One scoreboard: a tag identifier and a hash key in the same forms as the
// game's settings (24 or 27 lowercase hexadecimal digits), a name for its page
// and the page's path.
struct Board {
    std::string id;  // the INI section's name after "board.": the key in storage
    std::string name;
    std::string tag_id;
    std::string hash_key;
    std::string page;  // "/Vimbo"
};

enum class StorageKind { sqlite, postgresql };

// Replays and run tickets (section [replays]).
struct ReplaySettings {
    std::string ticket_secret;  // 64 hex digits; "" gives no tickets (every run is own-seed)
    bool list_own_seed = true;  // runs on their own seed are listed (marked)
    bool refuse_quick = false;  // refuse runs whose median reaction is under 5 frames
    int workers = 4;            // threads that re-play replays
    int queue = 64;             // replays waiting for a worker at most
    int cpu_ms = 2000;          // CPU time one replay may take
};

struct Config {
    std::string address = "127.0.0.1";
    int port = 8080;
    int threads = 64;
    StorageKind storage = StorageKind::sqlite;
    std::string sqlite_file = "scoreboard.sqlite";  // relative paths: to the INI's folder
    std::string postgresql;                         // a libpq connection string
    int postgresql_connections = 8;
    // Submissions one address may send: a burst, refilled at a steady rate.
    // 0 per minute turns the limit off.
    int submissions_per_minute = 30;
    int submission_burst = 10;
    // Addresses of reverse proxies whose X-Forwarded-For is believed.
    std::vector<std::string> trusted_proxies;
    // Page origins (scheme://host[:port]) whose scripts may call the service.
    std::vector<std::string> cors_origins;
    bool log_requests = true;
    ReplaySettings replays;
    std::vector<Board> boards;

    const Board* board_by_tag(const std::string& tag) const;
};

// Reads the settings; nullopt (with every problem on `err`, naming the file
// and the key, never a value) when the file is unusable.
std::optional<Config> load_config(const std::string& path, std::ostream& err = std::cerr);

// The forms of the values.
bool is_board_key(const std::string& v);  // 24 or 27 lowercase hex digits
bool is_page_path(const std::string& v);  // "/" and 1 to 64 of [A-Za-z0-9_-]
bool is_origin(const std::string& v);     // http(s)://host[:port], no path

// A new settings file at `path` with two boards of fresh random keys (the
// game's board "Vimbo" and the test board "Example Scoreboard Secure") and a
// SQLite file next to it; readable by its owner only. Refuses to overwrite.
bool write_fresh_config(const std::string& path, int port, std::ostream& err = std::cerr);

// The lines of the game's settings file ([scoreboard] section) that point the
// game at this service: its address and the keys of the game's board (27
// digits) and of the test board (24 digits).
std::string game_settings_text(const Config& config);

// A loopback port that no socket holds at the moment (0 when there is none).
int free_loopback_port();

// `digits` random lowercase hexadecimal digits from OpenSSL's generator;
// "" when it fails.
std::string random_hex(std::size_t digits);

}  // namespace vimbo::server
