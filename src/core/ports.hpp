// The small interfaces through which the core reaches the outside world.
// Each has a real adapter in src/platform and a fake in src/core/fakes.hpp.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vimbo {

// ---------------------------------------------------------------- sound
// Sounds are named ("snd_hit"). Priority is a hint for the mixer when it
// runs out of channels: the lowest priority is dropped first.
class Sound {
public:
    virtual ~Sound() = default;
    virtual void play(const std::string& name, int priority, bool loop) = 0;
    virtual void stop(const std::string& name) = 0;
    virtual void pause(const std::string& name) = 0;
    virtual void resume(const std::string& name) = 0;
    virtual bool is_playing(const std::string& name) const = 0;
    // Moves the sound's own volume to `volume` (0..1) over `ms` milliseconds;
    // 0 ms sets it at once.
    virtual void fade(const std::string& name, double volume, int ms) = 0;
    // Master volume of every sound, music and effects alike (0..1).
    virtual void master(double volume) = 0;
    // Called once per frame by the world so that fakes can keep time.
    virtual void tick(std::int64_t /*frame*/) {}
};

// ---------------------------------------------------------------- INI files
// An open INI file. Reads see the file as it was when opened plus the
// writes made since; close() commits the writes atomically.
class IniFile {
public:
    virtual ~IniFile() = default;
    virtual double read_number(const std::string& section, const std::string& key,
                               double fallback) const = 0;
    virtual std::string read_text(const std::string& section, const std::string& key,
                                  const std::string& fallback) const = 0;
    virtual bool has_key(const std::string& section, const std::string& key) const = 0;
    virtual void write_number(const std::string& section, const std::string& key, double value) = 0;
    virtual void write_text(const std::string& section, const std::string& key,
                            const std::string& value) = 0;
    // Commits pending writes; returns false (and says why on stderr) when the
    // file could not be written. Safe to call more than once.
    virtual bool close() = 0;
};

class IniStore {
public:
    virtual ~IniStore() = default;
    virtual bool exists(const std::string& file) const = 0;
    // Never fails: a missing, unreadable or corrupt file opens empty.
    virtual std::unique_ptr<IniFile> open(const std::string& file) = 0;
};

// ---------------------------------------------------------------- network
struct HttpReply {
    int id = 0;         // the request it answers
    int status = 0;     // 0 success, anything else a failure
    int http_code = 0;  // the server's status code, 0 when none came
    std::string body;
};

class Http {
public:
    virtual ~Http() = default;
    // Starts a POST with an empty body; never blocks. Returns the request id
    // (1, 2, ...); a reply with that id arrives later through poll().
    virtual int post(const std::string& url) = 0;
    // The same with `body` as the request's body (a replay). A host that
    // cannot send a body sends nothing and returns 0, which no reply answers.
    virtual int post_body(const std::string& /*url*/, const std::string& /*body*/) { return 0; }
    // Collects the replies that have come in since the last call; never blocks.
    virtual std::vector<HttpReply> poll() = 0;
    // Waits up to `ms` for requests still in flight (used when a headless run
    // ends). Returns what finished meanwhile.
    virtual std::vector<HttpReply> drain(int /*ms*/) { return poll(); }
};

class Resolver {
public:
    virtual ~Resolver() = default;
    // Resolves a host name, waiting at most `timeout_ms`. Returns the address
    // as text ("93.184.216.34"), or "" when there is no answer.
    virtual std::string resolve(const std::string& host, int timeout_ms) = 0;

    // A lookup that nobody waits for: returns its id (1, 2, ...), and its
    // answer comes later through answers(). A resolver that cannot look up
    // in the background returns 0, and the caller uses resolve() instead.
    virtual int start(const std::string& /*host*/, int /*timeout_ms*/) { return 0; }
    struct Answer {
        int id = 0;
        std::string address;  // "" when there is none, or none in time
    };
    // The lookups started with start() that have ended since the last call;
    // never blocks.
    virtual std::vector<Answer> answers() { return {}; }
};

class Browser {
public:
    virtual ~Browser() = default;
    virtual void open(const std::string& url) = 0;
};

// Message boxes and the text prompt. show() does not stop the game; the
// host draws it over the running frames. The other two block until answered.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void show(const std::string& text) = 0;
    virtual void show_and_wait(const std::string& text) = 0;
    virtual std::string prompt(const std::string& question, const std::string& fallback) = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since some fixed point; used to reseed the generator.
    virtual std::uint64_t now_ms() const = 0;
};

// ---------------------------------------------------------------- digest
// SHA-1 of a byte string as 40 lower-case hexadecimal digits; "" (and a line
// on stderr saying why) when it cannot be computed.
class Digest {
public:
    virtual ~Digest() = default;
    virtual std::string sha1_hex(std::string_view bytes) const = 0;
};

// ---------------------------------------------------------------- replays
// The replays of runs (small texts) kept beside the saved games under plain
// names ("last_run.replay"), and their showing. keep() replaces the whole
// text at once, like every save: a kill leaves the old text or the new.
class Replays {
public:
    virtual ~Replays() = default;
    // False (and a line on stderr saying why) when it could not be kept.
    virtual bool keep(const std::string& name, const std::string& text) = 0;
    // The kept text, or nothing.
    virtual std::optional<std::string> find(const std::string& name) const = 0;
    // Asks the host to play the kept replay over the game once this frame
    // ends; the game goes on where it was when the replay is over. A host
    // that cannot show replays does nothing.
    virtual void show(const std::string& /*name*/) {}
};

// The buzz of the device in the player's hand. Hosts without one do nothing;
// what the player feels is not part of the trace.
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void vibrate(int ms) = 0;
};

// Everything the world may reach outside itself. Any pointer may be null:
// the world then uses a silent stand-in.
struct Ports {
    Sound* sound = nullptr;
    IniStore* ini = nullptr;
    Http* http = nullptr;
    Resolver* resolver = nullptr;
    Browser* browser = nullptr;
    Dialogs* dialogs = nullptr;
    Clock* clock = nullptr;
    Digest* digest = nullptr;
    Replays* replays = nullptr;
    Haptics* haptics = nullptr;
};

}  // namespace vimbo
