/*
 * Turns the settings file into a ScoreboardSettings value and decides whether the online
 * scoreboard may be used. load_scoreboard_settings() reads the text, parses it and walks the
 * kSettings table, which pairs a key with the field it fills and the test its value must pass.
 * Only when the whole table passes does `enabled` become true; the other ways out leave it
 * untouched and write a line on the error stream. default_settings_path() finds the path, and its
 * empty result is one the loader expects.
 */
#include "platform/settings.hpp"

// Only the narrow (UTF-8 char) flavour of SimpleIni is used: the wide one
// needs a conversion library the system package lacks. The package keeps the
// template bodies behind SI_IMPLEMENTATION.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/ini_store.hpp"
#include "platform/resolver.hpp"

namespace vimbo {
namespace {

constexpr const char* kSection = "scoreboard";
constexpr std::size_t kTagDigits = 27;
constexpr std::size_t kTestTagDigits = 24;
constexpr long kMaxPort = 65535;

// One key of the section: where it goes and what form it must have.
struct Setting {
    const char* name;
    std::string game::ScoreboardSettings::*field;
    bool (*valid)(const std::string&);
    const char* form;
};

bool is_tag(const std::string& v) {
    return is_lower_hex(v, kTagDigits);
}
bool is_test_tag(const std::string& v) {
    return is_lower_hex(v, kTestTagDigits);
}

// The loop in load_scoreboard_settings() fills and checks by this table, so a new key needs just a
// row here. All rows are mandatory: an added key turns the scoreboard off for files that lack it.
const Setting kSettings[] = {
    {"base_url", &game::ScoreboardSettings::base_url, is_base_url,
     "http:// or https:// and a host with an optional :port (no path)"},
    {"tag_id", &game::ScoreboardSettings::tag_id, is_tag, "27 lowercase hex digits"},
    {"hash_key", &game::ScoreboardSettings::hash_key, is_tag, "27 lowercase hex digits"},
    {"test_tag_id", &game::ScoreboardSettings::test_tag_id, is_test_tag, "24 lowercase hex digits"},
    {"test_hash_key", &game::ScoreboardSettings::test_hash_key, is_test_tag,
     "24 lowercase hex digits"},
    {"connectivity_host", &game::ScoreboardSettings::connectivity_host, is_valid_host_name,
     "a host name of letters, digits, '.' and '-'"},
};

void report(std::ostream& err, const std::string& path, const std::string& why) {
    err << "vimbo: settings \"" << path << "\": " << why << "; the online scoreboard is off\n";
}

// No settings file is how the game comes: one line of information, no fault.
void note_no_file(std::ostream& err, const std::string& where) {
    err << "vimbo: playing offline (no scoreboard settings " << where << ")\n";
}

}  // namespace

bool is_lower_hex(const std::string& v, std::size_t digits) {
    return v.size() == digits && std::all_of(v.begin(), v.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

bool is_base_url(const std::string& v) {
    std::string_view rest = v;
    if (rest.substr(0, 7) == "http://") {
        rest.remove_prefix(7);
    } else if (rest.substr(0, 8) == "https://") {
        rest.remove_prefix(8);
    } else {
        return false;
    }
    const auto colon = rest.find(':');
    const std::string host(rest.substr(0, colon));
    if (!is_valid_host_name(host)) return false;
    if (colon == std::string_view::npos) return true;
    const std::string_view port = rest.substr(colon + 1);
    // At most five characters, all digits, keep strtol() in range, so it needs no error check:
    // "99999" converts and then fails against kMaxPort, and "0" fails the lower bound.
    if (port.empty() || port.size() > 5 ||
        !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    const long n = std::strtol(std::string(port).c_str(), nullptr, 10);
    return n >= 1 && n <= kMaxPort;
}

game::ScoreboardSettings load_scoreboard_settings(const std::string& path, std::ostream& err) {
    game::ScoreboardSettings s;
    if (path.empty()) {
        note_no_file(err, "to look for: neither XDG_CONFIG_HOME nor HOME is set");
        return s;
    }
    bool missing = false;
    std::string problem;
    const auto text = read_ini_text(path, missing, problem);
    // A missing file is the ordinary offline game; a file that is there but gave no text is
    // reported as a problem.
    if (!text && missing) {
        note_no_file(err, "at \"" + path + "\"");
        return s;
    }
    if (!text) {
        report(err, path, "the file " + problem);
        return s;
    }
    CSimpleIniCaseA ini(/*utf8=*/true, /*multi_key=*/false, /*multi_line=*/false);
    if (ini.LoadData(*text) < 0) {
        report(err, path, "the file cannot be parsed as INI");
        return s;
    }
    if (ini.GetSection(kSection) == nullptr) {
        // A file of other settings only ([game]): the game as it comes, offline.
        err << "vimbo: playing offline (\"" << path << "\" names no scoreboard)\n";
        return s;
    }
    std::vector<std::string> problems;
    for (const Setting& k : kSettings) {
        const char* v = ini.GetValue(kSection, k.name, nullptr);
        if (v == nullptr) {
            problems.push_back(std::string("[scoreboard] ") + k.name + " is missing");
            continue;
        }
        // The field is filled before its test, so after a problem the result can hold good and
        // refused values side by side. Callers must go by `enabled`, not by whether a field is
        // empty.
        s.*k.field = v;
        if (!k.valid(s.*k.field)) {
            problems.push_back(std::string("[scoreboard] ") + k.name + " is not " + k.form);
        }
    }
    // The loop does not stop at the first bad key, so one message names them all, joined by
    // commas.
    if (!problems.empty()) {
        std::string why;
        for (const auto& p : problems) why += (why.empty() ? "" : ", ") + p;
        report(err, path, why);
        return s;
    }
    s.enabled = true;
    return s;
}

std::string default_settings_path() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is passed over as if unset, and HOME decides.
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/vimbo/settings.ini";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0')
        return std::string(home) + "/.config/vimbo/settings.ini";
    return "";
}

}  // namespace vimbo
