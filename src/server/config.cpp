/*
 * Reads, checks and writes the settings of the scoreboard service. load_config() parses the INI
 * file and passes a Reader through read_server(), read_replays(), read_board() and check_boards();
 * they fill one Config and add to one shared list of problems, and a single problem makes the
 * whole file unusable. The same tests of form serve the reading side and bind what config_text()
 * writes for a new file. game_settings_text() turns a loaded Config into the matching lines for
 * the game, and random_hex() supplies the keys.
 */
#include "server/config.hpp"

#define SI_NO_CONVERSION
#include <SimpleIni.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/rand.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace vimbo::server {
namespace {

constexpr const char* kServerSection = "server";
constexpr std::string_view kBoardPrefix = "board.";
constexpr std::size_t kGameKeyDigits = 27;
constexpr std::size_t kTestKeyDigits = 24;
constexpr std::size_t kMaxPageName = 64;
constexpr std::size_t kMaxBoardId = 32;
constexpr std::size_t kMaxBoardName = 80;
constexpr std::uintmax_t kMaxConfigBytes = 64 * 1024;
constexpr int kMaxPort = 65535;
constexpr int kMaxThreads = 1024;
constexpr std::size_t kTicketSecretDigits = 64;
constexpr int kMaxReplayQueue = 100000;
constexpr int kMaxReplayCpuMs = 60000;
constexpr int kMaxConnections = 256;
constexpr int kMaxPerMinute = 1000000;
constexpr const char* kScorePath = "/handle_score.php";

// Checks the characters only; callers compare the length themselves. An empty string is refused,
// although all_of() alone would accept it.
bool is_lower_hex(const std::string& v) {
    return !v.empty() && std::all_of(v.begin(), v.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    });
}

bool is_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

bool is_host_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-';
}

// The whole text must be the number: from_chars() skips no blanks and takes no plus sign, and the
// check of `end` refuses a tail. "80x" stops at the x, " 80" fails at once, and a number too large
// for int comes back as an error in `ec`.
std::optional<int> whole_number(const std::string& v, int lo, int hi) {
    int n = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc() || end != v.data() + v.size() || n < lo || n > hi) return std::nullopt;
    return n;
}

// A list of words separated by commas or blanks.
std::vector<std::string> words(const std::string& v) {
    std::vector<std::string> out;
    std::string w;
    // The added comma ends the last word, so no extra push is needed after the loop. "a, b" gives
    // "a" and "b": the blank after the comma meets an empty `w` and adds nothing. An empty value
    // gives an empty list.
    for (const char c : v + ",") {
        if (c == ',' || c == ' ' || c == '\t') {
            if (!w.empty()) out.push_back(w);
            w.clear();
        } else {
            w += c;
        }
    }
    return out;
}

// Collects the problems of one file, each naming the key.
class Reader {
public:
    // Both arguments are kept as references, so the INI object and the list must outlive the
    // Reader. The list also grows through the const methods, which is why the read functions can
    // take a const Reader.
    Reader(const CSimpleIniCaseA& ini, std::vector<std::string>& problems)
        : ini_(ini), problems_(problems) {}

    std::optional<std::string> text(const std::string& section, const char* key) const {
        const char* v = ini_.GetValue(section.c_str(), key, nullptr);
        if (v == nullptr) return std::nullopt;
        return std::string(v);
    }
    // A missing key leaves `out` as it was, so the defaults in Config stand. A bad value leaves it
    // too, but the problem it records makes load_config() refuse the file.
    void number(const std::string& section, const char* key, int lo, int hi, int& out) const {
        const auto v = text(section, key);
        if (!v) return;
        const auto n = whole_number(*v, lo, hi);
        if (!n) {
            problem(
                section, key,
                "is not a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
        } else {
            out = *n;
        }
    }
    void problem(const std::string& section, const char* key, const std::string& why) const {
        problems_.push_back("[" + section + "] " + key + " " + why);
    }

private:
    const CSimpleIniCaseA& ini_;
    std::vector<std::string>& problems_;
};

void read_server(const Reader& r, Config& c) {
    const std::string s = kServerSection;
    if (const auto v = r.text(s, "address")) {
        // The colon is allowed on top of the host characters so that IPv6 addresses such as ::1
        // pass. This tests the characters only, not whether the address exists.
        if (v->empty() || !std::all_of(v->begin(), v->end(),
                                       [](char ch) { return is_host_char(ch) || ch == ':'; })) {
            r.problem(s, "address", "is not an address or host name");
        } else {
            c.address = *v;
        }
    }
    r.number(s, "port", 1, kMaxPort, c.port);
    r.number(s, "threads", 1, kMaxThreads, c.threads);
    if (const auto v = r.text(s, "storage")) {
        if (*v == "sqlite") {
            c.storage = StorageKind::sqlite;
        } else if (*v == "postgresql") {
            c.storage = StorageKind::postgresql;
        } else {
            r.problem(s, "storage", "is neither sqlite nor postgresql");
        }
    }
    if (const auto v = r.text(s, "sqlite_file")) {
        if (v->empty()) {
            r.problem(s, "sqlite_file", "is empty");
        } else {
            c.sqlite_file = *v;
        }
    }
    if (const auto v = r.text(s, "postgresql")) c.postgresql = *v;
    // This has to follow both reads above: it needs the final storage kind and the connection
    // string. With sqlite an empty connection string is no problem.
    if (c.storage == StorageKind::postgresql && c.postgresql.empty()) {
        r.problem(s, "postgresql", "is missing (storage=postgresql needs a connection string)");
    }
    r.number(s, "postgresql_connections", 1, kMaxConnections, c.postgresql_connections);
    r.number(s, "submissions_per_minute", 0, kMaxPerMinute, c.submissions_per_minute);
    r.number(s, "submission_burst", 1, kMaxPerMinute, c.submission_burst);
    if (const auto v = r.text(s, "trusted_proxies")) c.trusted_proxies = words(*v);
    if (const auto v = r.text(s, "cors_origins")) {
        c.cors_origins = words(*v);
        for (const auto& o : c.cors_origins) {
            if (!is_origin(o)) {
                r.problem(s, "cors_origins",
                          "holds an entry that is not scheme://host[:port] without a path");
                // One message is enough for the key, however many entries are malformed; the
                // message does not say which entry it was.
                break;
            }
        }
    }
    if (const auto v = r.text(s, "log_requests")) {
        if (*v == "1" || *v == "true" || *v == "yes") {
            c.log_requests = true;
        } else if (*v == "0" || *v == "false" || *v == "no") {
            c.log_requests = false;
        } else {
            r.problem(s, "log_requests", "is not 1 or 0");
        }
    }
}

void read_replays(const Reader& r, Config& c) {
    const std::string s = "replays";
    ReplaySettings& rs = c.replays;
    if (const auto v = r.text(s, "ticket_secret")) {
        // A missing key keeps the empty secret, which means no tickets, but a key that is present
        // with an empty value has the wrong length and is a problem.
        if (v->size() != kTicketSecretDigits || !std::all_of(v->begin(), v->end(), [](char ch) {
                return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f');
            })) {
            r.problem(s, "ticket_secret", "is not 64 lowercase hexadecimal digits");
        } else {
            rs.ticket_secret = *v;
        }
    }
    auto flag = [&](const char* key, bool& out) {
        const auto v = r.text(s, key);
        if (!v) return;
        if (*v == "1" || *v == "0") {
            out = *v == "1";
        } else {
            r.problem(s, key, "is not 1 or 0");
        }
    };
    flag("list_own_seed", rs.list_own_seed);
    flag("refuse_quick", rs.refuse_quick);
    r.number(s, "workers", 1, kMaxThreads, rs.workers);
    r.number(s, "queue", 1, kMaxReplayQueue, rs.queue);
    r.number(s, "cpu_ms", 1, kMaxReplayCpuMs, rs.cpu_ms);
}

void read_board(const Reader& r, const std::string& section, Config& c) {
    Board b;
    b.id = section.substr(kBoardPrefix.size());
    // The prefix is six characters, so "board.vimbo" gives the id "vimbo". A bad id ends the
    // reading here and the board's keys are not looked at; the id is the board's key in storage,
    // which is why its form is narrow.
    if (b.id.empty() || b.id.size() > kMaxBoardId ||
        !std::all_of(b.id.begin(), b.id.end(), is_name_char)) {
        r.problem(section, "(section name)", "is not board. and 1 to 32 of [A-Za-z0-9_-]");
        return;
    }
    bool ok = true;
    // Records a problem and goes on, so that one run shows all that is wrong with a board. `valid`
    // is a plain function pointer, so a lambda passed for it must not capture anything.
    const auto need = [&](const char* key, bool (*valid)(const std::string&), const char* form,
                          std::string& out) {
        const auto v = r.text(section, key);
        if (!v) {
            r.problem(section, key, "is missing");
            ok = false;
        } else if (!valid(*v)) {
            r.problem(section, key, std::string("is not ") + form);
            ok = false;
        } else {
            out = *v;
        }
    };
    need("tag_id", is_board_key, "24 or 27 lowercase hex digits", b.tag_id);
    need("hash_key", is_board_key, "24 or 27 lowercase hex digits", b.hash_key);
    need("page", is_page_path, "/ and 1 to 64 of [A-Za-z0-9_-]", b.page);
    need(
        "name", [](const std::string& v) { return !v.empty() && v.size() <= kMaxBoardName; },
        "1 to 80 characters", b.name);
    // A board with a problem is left out. check_boards() therefore compares sound boards only, and
    // if none is sound it adds its message about missing boards to those already recorded.
    if (ok) c.boards.push_back(std::move(b));
}

void check_boards(const Reader& r, const Config& c) {
    std::set<std::string> tags, pages;
    for (const Board& b : c.boards) {
        // insert() reports false in `second` when the value was there already, so the later of two
        // boards is the one named. Tags must differ because board_by_tag() returns the first match
        // and a second board would not be reached.
        if (!tags.insert(b.tag_id).second) {
            r.problem("board." + b.id, "tag_id", "is the same as another board's");
        }
        if (!pages.insert(b.page).second) {
            r.problem("board." + b.id, "page", "is the same as another board's");
        }
    }
    if (c.boards.empty()) r.problem("board.*", "(sections)", "are missing: no board is set up");
}

// The result must pass load_config(), so a change to a form or a range there has to be followed
// here. The active values outside the boards and secrets repeat the defaults of Config and
// ReplaySettings. The keys are drawn anew on each call, so two calls give different files.
std::string config_text(int port, const std::string& sqlite_file) {
    std::ostringstream o;
    o << "; Settings of vimbo-scoreboard, the game's online scoreboard service.\n"
         "; The hash keys are secrets: keep this file private (mode 600).\n"
         "\n"
         "[server]\n"
         "address=127.0.0.1\n"
         "port="
      << port
      << "\n"
         "threads=64\n"
         "; sqlite (one file, the default) or postgresql (see the README).\n"
         "storage=sqlite\n"
         "sqlite_file="
      << sqlite_file
      << "\n"
         ";postgresql=host=/var/run/postgresql dbname=vimbo user=vimbo\n"
         ";postgresql_connections=8\n"
         "; Each address may send a burst of submissions, then this many a minute.\n"
         "submissions_per_minute=30\n"
         "submission_burst=10\n"
         "; Behind a reverse proxy on this machine:\n"
         ";trusted_proxies=127.0.0.1\n"
         "; Pages of the browser build that may call the service:\n"
         ";cors_origins=https://vimbo.example.org\n"
         "log_requests=1\n"
         "\n"
         "[board.vimbo]\n"
         "name=Vimbo\n"
         "page=/Vimbo\n"
         "tag_id="
      << random_hex(kGameKeyDigits) << "\nhash_key=" << random_hex(kGameKeyDigits)
      << "\n"
         "\n"
         "[board.example]\n"
         "name=Example Scoreboard Secure\n"
         "page=/Example-Scoreboard-Secure\n"
         "tag_id="
      << random_hex(kTestKeyDigits) << "\nhash_key=" << random_hex(kTestKeyDigits)
      << "\n"
         "\n"
         "[replays]\n"
         "; Signs the run tickets; a secret like the hash keys.\n"
         "ticket_secret="
      << random_hex(kTicketSecretDigits)
      << "\n"
         "; 0 hides the runs played on their own seed (without a ticket) from the pages.\n"
         "list_own_seed=1\n"
         "; 1 refuses runs whose median reaction is under 5 frames (a sixth of a second).\n"
         "refuse_quick=0\n"
         "workers=4\n"
         "queue=64\n"
         "cpu_ms=2000\n";
    return o.str();
}

}  // namespace

// The pointer leads into `boards` and holds only while that vector is neither changed nor
// destroyed. It is null for an unknown tag.
const Board* Config::board_by_tag(const std::string& tag) const {
    for (const Board& b : boards) {
        if (b.tag_id == tag) return &b;
    }
    return nullptr;
}

bool is_board_key(const std::string& v) {
    return (v.size() == kGameKeyDigits || v.size() == kTestKeyDigits) && is_lower_hex(v);
}

bool is_page_path(const std::string& v) {
    // The limit is one more than kMaxPageName because the slash counts too: 65 characters at most.
    // The size test comes first, which makes reading v[0] and starting at the second character
    // valid.
    return v.size() >= 2 && v.size() <= kMaxPageName + 1 && v[0] == '/' &&
           std::all_of(v.begin() + 1, v.end(), is_name_char) && v != kScorePath;
}

bool is_origin(const std::string& v) {
    std::string_view rest = v;
    if (rest.substr(0, 7) == "http://") {
        rest.remove_prefix(7);
    } else if (rest.substr(0, 8) == "https://") {
        rest.remove_prefix(8);
    } else {
        return false;
    }
    const auto colon = rest.find(':');
    const std::string_view host = rest.substr(0, colon);
    if (host.empty() || !std::all_of(host.begin(), host.end(), is_host_char)) return false;
    if (colon == std::string_view::npos) return true;
    return whole_number(std::string(rest.substr(colon + 1)), 1, kMaxPort).has_value();
}

std::optional<Config> load_config(const std::string& path, std::ostream& err) {
    const auto fail = [&](const std::string& why) {
        err << "vimbo-scoreboard: settings \"" << path << "\": " << why << "\n";
        return std::nullopt;
    };
    std::error_code ec;
    // The size is asked before anything is read, so a huge file is not loaded into memory. A
    // missing file shows up here too, with the system's reason in the message.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return fail("cannot be read (" + ec.message() + ")");
    if (size > kMaxConfigBytes) return fail("is larger than 64 KiB");
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Asking for the size does not need the right to read, so a file can pass the checks above and
    // still fail to open; that case ends here.
    if (!in.good() && !in.eof()) return fail("cannot be read");

    CSimpleIniCaseA ini(/*utf8=*/true, /*multi_key=*/false, /*multi_line=*/false);
    if (ini.LoadData(text.str()) < 0) return fail("cannot be parsed as INI");

    Config c;
    std::vector<std::string> problems;
    const Reader r(ini, problems);
    read_server(r, c);
    read_replays(r, c);
    CSimpleIniCaseA::TNamesDepend sections;
    ini.GetAllSections(sections);
    // Load order is the order in the file. It matters beyond the messages: game_settings_text()
    // takes the first board of each kind, so the order of sections decides which keys the game
    // gets.
    sections.sort(CSimpleIniCaseA::Entry::LoadOrder());
    for (const auto& s : sections) {
        const std::string name = s.pItem;
        // Searching backwards from position 0 can match only at the start, so this is a test for
        // the prefix. Sections with other names are passed over without a message.
        if (name.rfind(kBoardPrefix, 0) == 0) read_board(r, name, c);
    }
    check_boards(r, c);
    if (!problems.empty()) {
        for (const auto& p : problems)
            err << "vimbo-scoreboard: settings \"" << path << "\": " << p << "\n";
        return std::nullopt;
    }
    // A relative name counts from the INI file's folder, not from the working directory:
    // "/etc/vimbo/server.ini" with "scoreboard.sqlite" gives "/etc/vimbo/scoreboard.sqlite". With
    // no folder in `path` the name stays relative.
    if (c.storage == StorageKind::sqlite && std::filesystem::path(c.sqlite_file).is_relative()) {
        c.sqlite_file =
            (std::filesystem::path(path).parent_path() / c.sqlite_file).lexically_normal().string();
    }
    return c;
}

bool write_fresh_config(const std::string& path, int port, std::ostream& err) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        err << "vimbo-scoreboard: \"" << path << "\" exists already; it is left as it is\n";
        return false;
    }
    const auto folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    const std::string text = config_text(port, "scoreboard.sqlite");
    // random_hex() gives an empty string when the generator fails, which leaves a bare "tag_id="
    // line. Looking for it before the file is opened means that no file with empty tags is left
    // behind.
    if (text.find("tag_id=\n") != std::string::npos) {
        err << "vimbo-scoreboard: no random numbers for the keys; nothing written\n";
        return false;
    }
    // With this mask the file is created with mode 600 from the first moment, rather than being
    // narrowed after the keys are in it. The mask belongs to the whole process, so the old one is
    // put back once the file is closed.
    const mode_t old_mask = ::umask(077);
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    ::umask(old_mask);
    // Tested after close(), which flushes: a full disk may show only there. A folder that could
    // not be created also ends here, since the file then fails to open.
    if (!out) {
        err << "vimbo-scoreboard: \"" << path << "\" cannot be written\n";
        return false;
    }
    return true;
}

std::string game_settings_text(const Config& config) {
    const Board* game = nullptr;
    const Board* test = nullptr;
    for (const Board& b : config.boards) {
        // Both keys must have the same length, so a board that mixes 24 and 27 digits serves
        // neither role. Later boards of a kind already found are ignored.
        if (!game && b.tag_id.size() == kGameKeyDigits && b.hash_key.size() == kGameKeyDigits)
            game = &b;
        if (!test && b.tag_id.size() == kTestKeyDigits && b.hash_key.size() == kTestKeyDigits)
            test = &b;
    }
    // The two wildcard addresses mean "listen on all interfaces" and are nothing to connect to, so
    // the game is given the loopback address instead.
    const std::string host =
        config.address == "0.0.0.0" || config.address == "::" ? "127.0.0.1" : config.address;
    std::ostringstream o;
    o << "[scoreboard]\n"
      << "base_url=http://" << host << ":" << config.port << "\n";
    // Without a matching board its two lines are left out. The game's loader demands all its keys,
    // so such a text does not turn the scoreboard on.
    if (game) o << "tag_id=" << game->tag_id << "\nhash_key=" << game->hash_key << "\n";
    if (test) o << "test_tag_id=" << test->tag_id << "\ntest_hash_key=" << test->hash_key << "\n";
    o << "connectivity_host=localhost\n";
    return o.str();
}

int free_loopback_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    // The zeroed structure leaves the port at 0, which asks the kernel to choose a free one;
    // getsockname() then tells which. The socket is closed before returning, so the number is not
    // reserved and should be used soon.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0) {
        port = ntohs(a.sin_port);
    }
    ::close(fd);
    return port;
}

std::string random_hex(std::size_t digits) {
    static constexpr char kHex[] = "0123456789abcdef";
    // Two digits come from a byte, so an odd count is rounded up and cut at the end: 27 digits
    // take 14 bytes, which give 28 digits, and resize() drops the last.
    std::string bytes((digits + 1) / 2, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()),
                   static_cast<int>(bytes.size())) != 1) {
        return "";
    }
    std::string out;
    for (const char ch : bytes) {
        // Where char is signed, a byte from 0x80 up would be negative and the shift below would
        // give a negative index.
        const auto c = static_cast<unsigned char>(ch);
        out += kHex[c >> 4];
        out += kHex[c & 0x0F];
    }
    out.resize(digits);
    return out;
}

}  // namespace vimbo::server
