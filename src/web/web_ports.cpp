#include "web/web_ports.hpp"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>
#include <utility>

#include "platform/browser.hpp"
#include "web/js_bridge.hpp"

namespace vimbo::web {

namespace {

// How long a scoreboard request may take, as on the desktop.
constexpr int kHttpTimeoutMs = 15000;
// What the resolver answers for a host that answered: the browser never
// shows the address itself.
constexpr const char* kReachable = "0.0.0.0";

WebHttp* g_http = nullptr;  // the one the page's replies go to

// A stored file's name must be one the INI store accepts as a file name.
bool plain_name(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos &&
           name.find("..") == std::string::npos && name.find('\\') == std::string::npos;
}

// A stored file's bytes, whatever they are; nullopt when there is none.
std::optional<std::string> stored_bytes(const std::string& name) {
    int length = 0;
    char* bytes = vimbo_js_storage_get(name.c_str(), &length);
    if (bytes == nullptr) return std::nullopt;
    std::string out(bytes, static_cast<std::size_t>(std::max(length, 0)));
    std::free(bytes);
    return out;
}

// One saved file: the desktop's INI file in memory, stored whole on close.
class StoredIniFile final : public IniFile {
public:
    StoredIniFile(std::unique_ptr<IniFile> file, std::string folder, std::string name,
                  std::ostream& err)
        : file_(std::move(file)), folder_(std::move(folder)), name_(std::move(name)), err_(err) {}
    ~StoredIniFile() override { close(); }
    StoredIniFile(const StoredIniFile&) = delete;
    StoredIniFile& operator=(const StoredIniFile&) = delete;

    double read_number(const std::string& section, const std::string& key,
                       double fallback) const override {
        return file_->read_number(section, key, fallback);
    }
    std::string read_text(const std::string& section, const std::string& key,
                          const std::string& fallback) const override {
        return file_->read_text(section, key, fallback);
    }
    bool has_key(const std::string& section, const std::string& key) const override {
        return file_->has_key(section, key);
    }
    void write_number(const std::string& section, const std::string& key, double value) override {
        file_->write_number(section, key, value);
        wrote_ = true;
    }
    void write_text(const std::string& section, const std::string& key,
                    const std::string& value) override {
        file_->write_text(section, key, value);
        wrote_ = true;
    }
    bool close() override {
        const bool ok = file_->close();
        if (!wrote_) return ok;
        wrote_ = false;
        if (!ok) return false;
        // A damaged file that this commit replaced was kept aside beside it:
        // it goes into the storage first, so that a reload still has it. When
        // it cannot, the storage keeps the damaged file where it is.
        for (const std::string& kept : kept_damaged_copies()) {
            if (!store(kept)) {
                put_back(kept);
                return false;
            }
        }
        return store(name_);
    }

private:
    // Puts the file `name` of the folder into the storage in one step.
    bool store(const std::string& name) const {
        std::ifstream in(folder_ + "/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string bytes = text.str();
        if (!in ||
            vimbo_js_storage_put(name.c_str(), bytes.data(), static_cast<int>(bytes.size())) == 0) {
            err_ << "vimbo: saved file \"" << name
                 << "\" could not be kept in the browser's storage\n";
            return false;
        }
        return true;
    }

    // The damaged copy `kept` could not be stored: the file goes back to it
    // in memory too, as the storage still holds it, so that the next commit
    // keeps it aside again before anything replaces it.
    void put_back(const std::string& kept) const {
        std::error_code ec;
        std::filesystem::rename(folder_ + "/" + kept, folder_ + "/" + name_, ec);
        err_ << "vimbo: saved file \"" << name_
             << "\" is not replaced in the browser's storage: its damaged copy could not be "
                "stored beside it\n";
    }

    // The copies of this file kept aside as damaged that the storage lacks.
    std::vector<std::string> kept_damaged_copies() const {
        std::vector<std::string> kept;
        const std::string prefix = name_ + kDamagedSuffix;
        std::error_code ec;
        for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end;
             it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (name.rfind(prefix, 0) == 0 && !stored_bytes(name)) kept.push_back(name);
        }
        return kept;
    }

    std::unique_ptr<IniFile> file_;
    std::string folder_, name_;
    std::ostream& err_;
    bool wrote_ = false;
};

}  // namespace

std::string take_text(char* text) {
    if (text == nullptr) return "";
    std::string s(text);
    std::free(text);
    return s;
}

// ------------------------------------------------------------------ sound
void WebSound::play(const std::string& name, int priority, bool loop) {
    timing_.play(name, priority, loop);
    vimbo_js_sound_play(name.c_str(), loop ? 1 : 0);
}
void WebSound::stop(const std::string& name) {
    timing_.stop(name);
    vimbo_js_sound_stop(name.c_str());
}
void WebSound::pause(const std::string& name) {
    timing_.pause(name);
    vimbo_js_sound_pause(name.c_str());
}
void WebSound::resume(const std::string& name) {
    timing_.resume(name);
    vimbo_js_sound_resume(name.c_str());
}
void WebSound::fade(const std::string& name, double volume, int ms) {
    timing_.fade(name, volume, ms);
    vimbo_js_sound_fade(name.c_str(), volume, ms);
}
void WebSound::master(double volume) {
    timing_.master(volume);
    vimbo_js_sound_master(volume);
}

// ------------------------------------------------------------------ INI files
WebIniStore::OnceBuffer::int_type WebIniStore::OnceBuffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (traits_type::to_char_type(c) != '\n') {
        line_ += traits_type::to_char_type(c);
    } else {
        if (said_.insert(line_).second) std::cerr << line_ << std::endl;
        line_.clear();
    }
    return c;
}

// The page has no threads, and each close copies the file it just wrote into
// the storage: the files are committed in close() itself.
WebIniStore::WebIniStore(const std::string& folder) : files_(folder, err_, Commits::at_close) {
    std::istringstream names(take_text(vimbo_js_storage_names()));
    for (std::string name; std::getline(names, name);) {
        if (!plain_name(name)) continue;
        const auto bytes = stored_bytes(name);
        std::ofstream out(files_.folder() + "/" + name, std::ios::binary | std::ios::trunc);
        if (bytes) out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    }
}

std::unique_ptr<IniFile> WebIniStore::open(const std::string& file) {
    return std::make_unique<StoredIniFile>(files_.open(file), files_.folder(), file, err_);
}

// ------------------------------------------------------------------ HTTP
WebHttp::WebHttp() {
    g_http = this;
}
WebHttp::~WebHttp() {
    if (g_http == this) g_http = nullptr;
}

int WebHttp::post(const std::string& url) {
    const int id = next_++;
    vimbo_js_http_post(id, url.c_str(), kHttpTimeoutMs);
    return id;
}

int WebHttp::post_body(const std::string& url, const std::string& body) {
    const int id = next_++;
    vimbo_js_http_post_body(id, url.c_str(), body.data(), static_cast<int>(body.size()),
                            kHttpTimeoutMs);
    return id;
}

std::vector<HttpReply> WebHttp::poll() {
    return std::exchange(replies_, {});
}

// ------------------------------------------------------------------ the rest
std::string WebResolver::resolve(const std::string& host, int timeout_ms) {
    return vimbo_js_probe(host.c_str(), timeout_ms) != 0 ? kReachable : "";
}

void WebHaptics::vibrate(int ms) {
    vimbo_js_vibrate(ms);
}

void WebBrowser::open(const std::string& url) {
    if (!is_openable_url(url)) {
        std::cerr << "vimbo: not opening \"" << url.substr(0, kMaxUrlLength)
                  << "\": not a web address\n";
        return;
    }
    vimbo_js_open_tab(url.c_str());
}

void WebDialogs::show(const std::string& text) {
    vimbo_js_message(text.c_str());
}
void WebDialogs::show_and_wait(const std::string& text) {
    vimbo_js_alert(text.c_str());
}
std::string WebDialogs::prompt(const std::string& question, const std::string& fallback) {
    char* answer = vimbo_js_prompt(question.c_str(), fallback.c_str());
    return answer == nullptr ? fallback : take_text(answer);
}

std::uint64_t WebClock::now_ms() const {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

bool WebReplays::keep(const std::string& name, const std::string& text) {
    if (vimbo_js_storage_put(name.c_str(), text.data(), static_cast<int>(text.size())) != 0) {
        return true;
    }
    std::cerr << "vimbo: the replay \"" << name
              << "\" could not be kept in the browser's storage\n";
    return false;
}

std::optional<std::string> WebReplays::find(const std::string& name) const {
    return stored_bytes(name);
}

}  // namespace vimbo::web

// A reply from fetch: status 0 on success, else a failure.
extern "C" EMSCRIPTEN_KEEPALIVE void vimbo_web_http_reply(int id, int status, int code,
                                                          const char* body, int length) {
    if (vimbo::web::g_http == nullptr) return;
    vimbo::HttpReply r;
    r.id = id;
    r.status = status;
    r.http_code = code;
    if (body != nullptr && length > 0) r.body.assign(body, static_cast<std::size_t>(length));
    vimbo::web::g_http->arrived(std::move(r));
}
