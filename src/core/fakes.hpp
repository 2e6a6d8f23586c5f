// Fakes of the ports, for tests and the headless host.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/ports.hpp"

namespace vimbo {

// Knows each sound's length, so "is it playing" answers as it would with a
// real mixer at 30 frames per second. Unknown sounds last one second.
class FakeSound final : public Sound {
public:
    // The log keeps at most this many of its newest lines by default.
    static constexpr std::size_t kDefaultLogLimit = 10000;
    // `log_limit` 0 keeps no log at all (the headless host, whose trace
    // already holds every sound call).
    explicit FakeSound(std::map<std::string, int> lengths_ms = {},
                       std::size_t log_limit = kDefaultLogLimit);
    void play(const std::string& name, int priority, bool loop) override;
    void stop(const std::string& name) override;
    void pause(const std::string& name) override;
    void resume(const std::string& name) override;
    bool is_playing(const std::string& name) const override;
    void fade(const std::string& name, double volume, int ms) override;
    void master(double volume) override { master_ = volume; }
    void tick(std::int64_t frame) override;

    double master_volume() const { return master_; }
    double volume(const std::string& name) const;  // the target of the last fade
    bool paused(const std::string& name) const;
    int plays(const std::string& name) const;  // how many times started
    std::vector<std::string> log;              // "play snd_hit", "stop x", ...; bounded

private:
    void note(std::string line);
    struct Voice {
        bool loop = false;
        bool paused = false;
        double elapsed_ms = 0;
    };
    std::map<std::string, int> lengths_;
    std::size_t log_limit_;
    std::map<std::string, Voice> voices_;
    std::map<std::string, double> volumes_;
    std::map<std::string, int> plays_;
    double master_ = 1;
    std::int64_t last_frame_ = -1;
};

// INI files in memory. `raw` lets a test plant any text as a file's content,
// which is then parsed the way the real adapter parses it.
class FakeIniStore final : public IniStore {
public:
    bool exists(const std::string& file) const override;
    std::unique_ptr<IniFile> open(const std::string& file) override;
    // The file's content as INI text ("" when missing).
    std::string text(const std::string& file) const;
    void put_text(const std::string& file, const std::string& content);
    void remove(const std::string& file);
    double number(const std::string& file, const std::string& section, const std::string& key,
                  double fallback = -12345) const;
    std::string value(const std::string& file, const std::string& section,
                      const std::string& key) const;
    int writes = 0;

private:
    friend class FakeIniFile;
    std::map<std::string, std::string> files_;
};

// Parses INI text into sections (the one parser the fake uses).
std::map<std::string, std::map<std::string, std::string>> parse_ini_text(const std::string& text);
std::string write_ini_text(const std::map<std::string, std::map<std::string, std::string>>& data);

class FakeHttp final : public Http {
public:
    int post(const std::string& url) override;
    int post_body(const std::string& url, const std::string& body) override {
        bodies[url] = body;
        return post(url);
    }
    std::vector<HttpReply> poll() override;
    // Queues a reply to be delivered at the next poll.
    void reply(int id, int status, std::string body);
    std::vector<std::string> posted;
    std::map<std::string, std::string> bodies;  // by URL, of the posts with a body

private:
    std::vector<HttpReply> queued_;
    int next_ = 1;
};

class FakeResolver final : public Resolver {
public:
    std::string answer = "127.0.0.1";
    std::vector<std::string> asked;
    std::string resolve(const std::string& host, int) override {
        asked.push_back(host);
        return answer;
    }
    // In the background, lookups wait until answer_all() gives them `answer`.
    bool background = false;
    int start(const std::string& host, int) override {
        if (!background) return 0;
        asked.push_back(host);
        waiting_.push_back(++last_id_);
        return last_id_;
    }
    std::vector<Answer> answers() override { return std::exchange(ready_, {}); }
    void answer_all() {
        for (int id : waiting_) ready_.push_back({id, answer});
        waiting_.clear();
    }
    std::size_t waiting() const { return waiting_.size(); }

private:
    int last_id_ = 0;
    std::vector<int> waiting_;
    std::vector<Answer> ready_;
};

class FakeBrowser final : public Browser {
public:
    std::vector<std::string> opened;
    void open(const std::string& url) override { opened.push_back(url); }
};

class FakeHaptics final : public Haptics {
public:
    std::vector<int> buzzes;  // milliseconds, in order
    void vibrate(int ms) override { buzzes.push_back(ms); }
};

class FakeDialogs final : public Dialogs {
public:
    std::vector<std::string> shown;   // show()
    std::vector<std::string> waited;  // show_and_wait()
    std::vector<std::string> asked;   // prompt questions
    std::deque<std::string> answers;  // prompt answers, in order
    void show(const std::string& t) override { shown.push_back(t); }
    void show_and_wait(const std::string& t) override { waited.push_back(t); }
    std::string prompt(const std::string& q, const std::string& fallback) override {
        asked.push_back(q);
        if (answers.empty()) return fallback;
        std::string a = answers.front();
        answers.pop_front();
        return a;
    }
};

class FakeClock final : public Clock {
public:
    std::uint64_t ms = 1000;
    std::uint64_t now_ms() const override { return ms; }
};

// Replays kept in memory; the ones a host was asked to show, in order.
class FakeReplays final : public Replays {
public:
    std::map<std::string, std::string> kept;
    std::vector<std::string> shown;
    bool keep(const std::string& name, const std::string& text) override {
        kept[name] = text;
        return true;
    }
    std::optional<std::string> find(const std::string& name) const override {
        const auto it = kept.find(name);
        if (it == kept.end()) return std::nullopt;
        return it->second;
    }
    void show(const std::string& name) override { shown.push_back(name); }
};

// A complete SHA-1 in portable C++: the stand-in when a host names no
// digest, and the digest of hosts that have no crypto library.
class Sha1Digest final : public Digest {
public:
    std::string sha1_hex(std::string_view bytes) const override;
};

}  // namespace vimbo
