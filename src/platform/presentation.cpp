/*
 * Settles language, motion and vibration by layering sources from weakest to strongest: the
 * device's values, then the settings file, then the command line's language. Each layer overwrites
 * only what it validly sets, so the order of the steps is the precedence.
 */
#include "platform/presentation.hpp"

// As in settings.cpp: the narrow flavour, template bodies included.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <cstdlib>
#include <filesystem>

namespace vimbo {
namespace {

constexpr const char* kSection = "game";

// "0" or "1": the flag, else nothing.
int flag(const char* v) {
    // -1 means the key is absent and -2 that its value has another form, such as "yes" or "01";
    // only the second is reported.
    if (v == nullptr) return -1;
    const std::string s(v);
    if (s == "1") return 1;
    if (s == "0") return 0;
    return -2;
}

}  // namespace

std::string locale_language() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        // A variable set to nothing is passed over like an unset one.
        if (v != nullptr && *v != '\0') return v;
    }
    return "";
}

game::Presentation load_presentation(const std::string& settings_path, const Options& o,
                                     std::ostream& err) {
    game::Presentation p;
    std::string language = o.device_language.empty() ? locale_language() : o.device_language;
    p.calm_motion = o.device_calm;
    std::error_code ec;
    CSimpleIniA ini;
    // With the error code, a path that cannot be examined counts as no file instead of throwing.
    if (!settings_path.empty() && std::filesystem::is_regular_file(settings_path, ec) &&
        ini.LoadFile(settings_path.c_str()) >= 0) {
        auto report = [&](const char* key, const char* form) {
            err << "vimbo: settings \"" << settings_path << "\": [game] " << key << " must be "
                << form << "; it is left as it was\n";
        };
        if (const char* v = ini.GetValue(kSection, "language", nullptr)) {
            if (std::string(v) == "es" || std::string(v) == "en") {
                language = v;
            } else {
                report("language", "es or en");
            }
        }
        // A 0 falls to the default branch, so reduced_motion=0 does not switch off calm motion
        // that the device asked for.
        switch (flag(ini.GetValue(kSection, "reduced_motion", nullptr))) {
            case 1:
                p.calm_motion = true;
                break;
            case -2:
                report("reduced_motion", "0 or 1");
                break;
            default:
                break;
        }
        // Only 0 changes anything; 1 or no key leaves the value Presentation starts with.
        switch (flag(ini.GetValue(kSection, "vibration", nullptr))) {
            case 0:
                p.vibration = false;
                break;
            case -2:
                report("vibration", "0 or 1");
                break;
            default:
                break;
        }
    }
    if (!o.lang.empty()) language = o.lang;
    p.language = game::language_named(language);
    return p;
}

}  // namespace vimbo
