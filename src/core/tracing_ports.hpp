// The ports as the entities see them: each call is written to the trace (when
// there is one) and passed on to the host's port, or to a silent stand-in for
// a port the host leaves out. Private to the runtime.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/fakes.hpp"
#include "core/number.hpp"
#include "core/ports.hpp"
#include "core/trace.hpp"
#include "core/world.hpp"

namespace vimbo {

// Writes the trace line first, then forwards the call. A null trace turns only the writing off.
// Both the inner port and the trace are borrowed and must outlive this object.
class TracingSound final : public Sound {
public:
    TracingSound(Sound& inner, Trace* t) : inner_(inner), t_(t) {}
    void play(const std::string& n, int p, bool loop) override {
        // Looping shows as its own op; the priority is passed on but not traced.
        if (t_) t_->sound(loop ? "loop" : "play", n);
        inner_.play(n, p, loop);
    }
    void stop(const std::string& n) override {
        if (t_) t_->sound("stop", n);
        inner_.stop(n);
    }
    void pause(const std::string& n) override {
        if (t_) t_->sound("pause", n);
        inner_.pause(n);
    }
    void resume(const std::string& n) override {
        if (t_) t_->sound("resume", n);
        inner_.resume(n);
    }
    // Questions change nothing, so they leave no line.
    bool is_playing(const std::string& n) const override { return inner_.is_playing(n); }
    void fade(const std::string& n, double v, int ms) override {
        if (t_) {
            // Built by hand because Trace::sound() takes only an op and a name.
            t_->event("sound", ",\"op\":\"fade\",\"name\":" + json_string(n) + ",\"volume\":" +
                                   json_number(v) + ",\"ms\":" + std::to_string(ms));
        }
        inner_.fade(n, v, ms);
    }
    void master(double v) override {
        if (t_) {
            t_->event("sound", ",\"op\":\"master\",\"name\":null,\"volume\":" + json_number(v));
        }
        inner_.master(v);
    }
    // The base version does nothing, so without this the inner port would never hear of the
    // frames.
    void tick(std::int64_t f) override { inner_.tick(f); }

private:
    Sound& inner_;
    Trace* t_;
};

// Owns the host's open file and remembers its name for the trace lines. Writes are traced when
// made, not when close() commits them; reads and close() leave no line.
class TracingIniFile final : public IniFile {
public:
    TracingIniFile(std::unique_ptr<IniFile> inner, std::string file, Trace* t)
        : inner_(std::move(inner)), file_(std::move(file)), t_(t) {}
    double read_number(const std::string& s, const std::string& k, double f) const override {
        return inner_->read_number(s, k, f);
    }
    std::string read_text(const std::string& s, const std::string& k,
                          const std::string& f) const override {
        return inner_->read_text(s, k, f);
    }
    bool has_key(const std::string& s, const std::string& k) const override {
        return inner_->has_key(s, k);
    }
    void write_number(const std::string& s, const std::string& k, double v) override {
        // A number is traced bare and a text in quotes, so 3 and "3" can be told apart.
        if (t_) t_->ini(file_, s, k, json_number(v));
        inner_->write_number(s, k, v);
    }
    void write_text(const std::string& s, const std::string& k, const std::string& v) override {
        if (t_) t_->ini(file_, s, k, json_string(v));
        inner_->write_text(s, k, v);
    }
    bool close() override { return inner_->close(); }

private:
    std::unique_ptr<IniFile> inner_;
    std::string file_;
    Trace* t_;
};

class TracingIniStore final : public IniStore {
public:
    TracingIniStore(IniStore& inner, Trace* t) : inner_(inner), t_(t) {}
    bool exists(const std::string& f) const override { return inner_.exists(f); }
    // The wrapper calls the inner file without a null check, relying on open() always giving one.
    // It keeps the trace pointer, so the trace must outlast the file.
    std::unique_ptr<IniFile> open(const std::string& f) override {
        return std::make_unique<TracingIniFile>(inner_.open(f), f, t_);
    }

private:
    IniStore& inner_;
    Trace* t_;
};

class TracingHttp final : public Http {
public:
    TracingHttp(Http& inner, Trace* t) : inner_(inner), t_(t) {}
    int post(const std::string& url) override {
        if (t_) t_->http("POST", url_for_trace(url, hidden_));
        return inner_.post(url);
    }
    // The base version sends nothing and returns 0, so this must forward. The body is not traced,
    // and the line is written even if the host returns 0.
    int post_body(const std::string& url, const std::string& body) override {
        if (t_) t_->http("POST", url_for_trace(url, hidden_));
        return inner_.post_body(url, body);
    }
    // Replaces the whole list and affects only later trace lines; the inner port still gets the
    // full URL.
    void hide(std::vector<std::string> query_keys) { hidden_ = std::move(query_keys); }
    std::vector<HttpReply> poll() override { return inner_.poll(); }
    // The base version would only poll, so the inner port's waiting would be lost.
    std::vector<HttpReply> drain(int ms) override { return inner_.drain(ms); }

private:
    Http& inner_;
    Trace* t_;
    std::vector<std::string> hidden_;  // query keys whose values the trace hides
};

class TracingBrowser final : public Browser {
public:
    TracingBrowser(Browser& inner, Trace* t) : inner_(inner), t_(t) {}
    void open(const std::string& url) override {
        if (t_) t_->browser(url);
        inner_.open(url);
    }

private:
    Browser& inner_;
    Trace* t_;
};

struct World::Services {
    // Silent stand-ins for the ports a host leaves out.
    FakeSound quiet_sound;
    FakeIniStore memory_ini;
    FakeHttp no_http;
    FakeResolver no_resolver;
    FakeBrowser no_browser;
    FakeDialogs no_dialogs;
    FakeClock fixed_clock;
    Sha1Digest portable_digest;
    FakeReplays no_replays;
    struct : Haptics {
        void vibrate(int /*ms*/) override {}
    } no_haptics;

    // Calls made through these plain pointers bypass the wrappers and leave no trace line.
    Sound* sound_port;
    Http* http_port;
    Resolver* resolver;
    Dialogs* dialogs;
    Clock* clock;
    Digest* digest;
    Replays* replays;
    Haptics* haptics;
    TracingSound sound;
    TracingIniStore ini;
    TracingHttp http;
    TracingBrowser browser;

    // p is read only here, but the ports it points to must outlive this object. A null t gives the
    // same services without a trace.
    Services(const Ports& p, Trace* t)
        : sound_port(p.sound ? p.sound : &quiet_sound),
          http_port(p.http ? p.http : &no_http),
          resolver(p.resolver ? p.resolver : &no_resolver),
          dialogs(p.dialogs ? p.dialogs : &no_dialogs),
          clock(p.clock ? p.clock : &fixed_clock),
          digest(p.digest ? p.digest : &portable_digest),
          replays(p.replays ? p.replays : &no_replays),
          haptics(p.haptics ? p.haptics : &no_haptics),
          sound(*sound_port, t),
          ini(p.ini ? *p.ini : memory_ini, t),
          http(*http_port, t),
          browser(p.browser ? *p.browser : no_browser, t) {
        no_resolver.answer = "";
    }
};

}  // namespace vimbo
