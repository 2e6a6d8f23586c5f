// The browser's adapters behind the ports: Web Audio, the page's storage,
// fetch, new tabs and the browser's own dialogs.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "core/fakes.hpp"
#include "core/ports.hpp"
#include "platform/ini_store.hpp"

namespace vimbo::web {

// Sounds play through Web Audio; whether one still plays is answered by
// the frame clock from its length, as the headless host answers, so that the
// game's logic never depends on how late the audio device is.
class WebSound final : public Sound {
public:
    explicit WebSound(std::map<std::string, int> lengths_ms) : timing_(std::move(lengths_ms)) {}
    void play(const std::string& name, int priority, bool loop) override;
    void stop(const std::string& name) override;
    void pause(const std::string& name) override;
    void resume(const std::string& name) override;
    bool is_playing(const std::string& name) const override { return timing_.is_playing(name); }
    void fade(const std::string& name, double volume, int ms) override;
    void master(double volume) override;
    void tick(std::int64_t frame) override { timing_.tick(frame); }

private:
    FakeSound timing_;
};

// The saved INI files live in the page's storage, one entry per file. At the
// start they are laid out as files in the module's memory, where the
// desktop's own INI code reads them (a damaged one opens with the defaults
// and one console line); each close that wrote something puts the whole
// file back into the storage in one step. The file is on the module's disk
// when close() returns (no writer thread: the page has none), so the text
// stored is the text just written. A damaged file that a commit replaced is
// kept aside as on the desktop, and that copy is stored too.
class WebIniStore final : public IniStore {
public:
    // Copies the stored files into `folder`.
    explicit WebIniStore(const std::string& folder);
    bool exists(const std::string& file) const override { return files_.exists(file); }
    std::unique_ptr<IniFile> open(const std::string& file) override;

private:
    // Says each distinct line once: the game opens a file more than once
    // at its start, and a damaged one is reported the first time.
    class OnceBuffer final : public std::streambuf {
    protected:
        int_type overflow(int_type c) override;

    private:
        std::string line_;
        std::set<std::string> said_;
    };
    OnceBuffer once_;
    std::ostream err_{&once_};
    SimpleIniStore files_;
};

// POST through fetch; the frame loop polls for what came back, as the
// desktop polls libcurl.
class WebHttp final : public Http {
public:
    WebHttp();
    ~WebHttp() override;
    WebHttp(const WebHttp&) = delete;
    WebHttp& operator=(const WebHttp&) = delete;
    int post(const std::string& url) override;
    int post_body(const std::string& url, const std::string& body) override;
    std::vector<HttpReply> poll() override;
    void arrived(HttpReply reply) { replies_.push_back(std::move(reply)); }

private:
    std::vector<HttpReply> replies_;
    int next_ = 1;
};

// The browser tells no addresses: "resolving" asks the host over fetch
// within the time bound. The answer comes after the call returns, so each
// call reports the last answer that came (at first, whether the browser
// thinks it is online) and sends a new question.
class WebResolver final : public Resolver {
public:
    std::string resolve(const std::string& host, int timeout_ms) override;
};

class WebBrowser final : public Browser {
public:
    void open(const std::string& url) override;
};

// show() puts a box over the page; the blocking two are the browser's own
// alert and prompt.
class WebDialogs final : public Dialogs {
public:
    void show(const std::string& text) override;
    void show_and_wait(const std::string& text) override;
    std::string prompt(const std::string& question, const std::string& fallback) override;
};

// A buzz on a touch device that can; nothing elsewhere.
class WebHaptics final : public Haptics {
public:
    void vibrate(int ms) override;
};

class WebClock final : public Clock {
public:
    std::uint64_t now_ms() const override;
};

// The replays in the page's storage, one entry each; keeping one puts its
// whole text in one step. The page plays the one the game asks to show
// over the game, once the frame has ended.
class WebReplays final : public Replays {
public:
    bool keep(const std::string& name, const std::string& text) override;
    std::optional<std::string> find(const std::string& name) const override;
    void show(const std::string& name) override { to_show_ = name; }
    // The replay the game asked to show, once.
    std::optional<std::string> take_show_request() { return std::exchange(to_show_, {}); }

private:
    std::optional<std::string> to_show_;
};

// A text the page's library handed over (and that we now free); "" for null.
std::string take_text(char* text);

}  // namespace vimbo::web
