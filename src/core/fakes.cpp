/*
 * In-memory versions of the sound, INI and HTTP ports, which record what they are asked and answer
 * from plain maps and lists. Sound time advances through tick(), not a real clock. An INI file is
 * parsed whole when opened, edited as a private copy and written back to its store on close, so
 * the store's own readers see changes only after that. HTTP replies are queued by hand with
 * reply() and handed out by the next poll().
 */
#include "core/fakes.hpp"

#include <sstream>

#include "core/number.hpp"
#include "core/world.hpp"

namespace vimbo {

// ---------------------------------------------------------------- FakeSound
FakeSound::FakeSound(std::map<std::string, int> lengths_ms, std::size_t log_limit)
    : lengths_(std::move(lengths_ms)), log_limit_(log_limit) {}

void FakeSound::note(std::string line) {
    if (log_limit_ == 0) return;
    // Past the limit the older half goes at once, so that each line costs
    // the same on average.
    if (log.size() >= log_limit_) {
        // With a limit of 4, the fifth line first drops the two oldest, leaving three lines after
        // it is added.
        log.erase(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(log.size() / 2));
    }
    log.push_back(std::move(line));
}

// Playing a name again replaces its voice: the elapsed time restarts, a pause is lifted and the
// count still goes up. The priority is ignored.
void FakeSound::play(const std::string& name, int, bool loop) {
    voices_[name] = Voice{loop, false, 0};
    ++plays_[name];
    note((loop ? "loop " : "play ") + name);
}

// Erases the voice but not its play count or volume. The call is logged even when nothing was
// playing.
void FakeSound::stop(const std::string& name) {
    voices_.erase(name);
    note("stop " + name);
}

// A paused voice keeps its elapsed time, so is_playing() can stay true for it; paused() tells the
// two apart.
void FakeSound::pause(const std::string& name) {
    auto it = voices_.find(name);
    if (it != voices_.end()) it->second.paused = true;
    note("pause " + name);
}

void FakeSound::resume(const std::string& name) {
    auto it = voices_.find(name);
    if (it != voices_.end()) it->second.paused = false;
    note("resume " + name);
}

bool FakeSound::is_playing(const std::string& name) const {
    auto it = voices_.find(name);
    if (it == voices_.end()) return false;
    // A loop has no end of its own and plays until stop() or a new play().
    if (it->second.loop) return true;
    auto len = lengths_.find(name);
    const double length = len == lengths_.end() ? 1000.0 : len->second;
    // Finished voices stay in the map and are recognised by their time. A 90 ms sound still plays
    // after two ticks (66.7 ms) and is over after three (100 ms).
    return it->second.elapsed_ms < length;
}

// The target volume takes effect at once; the duration only goes into the log.
void FakeSound::fade(const std::string& name, double volume, int ms) {
    volumes_[name] = volume;
    note("fade " + name + " " + number_text(volume) + " " + std::to_string(ms));
}

void FakeSound::tick(std::int64_t frame) {
    // Repeated calls for one frame count once. A jump in the frame number still adds a single
    // frame's time, about 33.3 ms.
    if (frame == last_frame_) return;
    last_frame_ = frame;
    for (auto& [name, v] : voices_) {
        if (!v.paused) v.elapsed_ms += 1000.0 / kFramesPerSecond;
    }
}

double FakeSound::volume(const std::string& name) const {
    auto it = volumes_.find(name);
    return it == volumes_.end() ? 1.0 : it->second;
}

bool FakeSound::paused(const std::string& name) const {
    auto it = voices_.find(name);
    return it != voices_.end() && it->second.paused;
}

int FakeSound::plays(const std::string& name) const {
    auto it = plays_.find(name);
    return it == plays_.end() ? 0 : it->second;
}

// ---------------------------------------------------------------- INI text
namespace {
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}
}  // namespace

// Section and key names are trimmed, and a repeated key keeps its last value. Keys before the
// first header go under the empty section name.
std::map<std::string, std::map<std::string, std::string>> parse_ini_text(const std::string& text) {
    std::map<std::string, std::map<std::string, std::string>> out;
    std::istringstream in(text);
    std::string line, section;
    while (std::getline(in, line)) {
        const std::string t = trim(line);
        // Comments are recognised only at the start of a line; a ';' after a value stays part of
        // it.
        if (t.empty() || t[0] == ';' || t[0] == '#') continue;
        if (t.front() == '[' && t.back() == ']') {
            // A header only switches the current section, so one without keys leaves no entry in
            // the result.
            section = trim(t.substr(1, t.size() - 2));
            continue;
        }
        // Splits at the first '=', so "a = b=c" gives key "a" and value "b=c". A line without one
        // is skipped.
        const auto eq = t.find('=');
        if (eq == std::string::npos) continue;
        out[section][trim(t.substr(0, eq))] = trim(t.substr(eq + 1));
    }
    return out;
}

// Sections and keys come out in the map's sorted order, so rewriting a parsed file loses its
// comments and original order.
std::string write_ini_text(const std::map<std::string, std::map<std::string, std::string>>& data) {
    std::string out;
    for (const auto& [section, keys] : data) {
        out += "[" + section + "]\n";
        for (const auto& [k, v] : keys) {
            out += k;
            out += '=';
            out += v;
            out += '\n';
        }
        out += "\n";
    }
    return out;
}

// ---------------------------------------------------------------- FakeIni
class FakeIniFile final : public IniFile {
public:
    // data_ is parsed using file_, which must therefore stay declared before it. The store is held
    // by reference and has to outlive this object, as closing writes to it.
    FakeIniFile(FakeIniStore& store, std::string file)
        : store_(store), file_(std::move(file)), data_(parse_ini_text(store.text(file_))) {}
    // Unsaved writes are stored even if the caller never closes the file.
    ~FakeIniFile() override { close(); }

    double read_number(const std::string& s, const std::string& k, double fallback) const override {
        const std::string* v = find(s, k);
        if (!v) return fallback;
        char* end = nullptr;
        const double d = std::strtod(v->c_str(), &end);
        // The whole value must be a number: "12abc" stops early and an empty value consumes
        // nothing, so both give the fallback.
        if (end == v->c_str() || *end != '\0') return fallback;
        return d;
    }
    std::string read_text(const std::string& s, const std::string& k,
                          const std::string& fallback) const override {
        const std::string* v = find(s, k);
        return v ? *v : fallback;
    }
    bool has_key(const std::string& s, const std::string& k) const override {
        return find(s, k) != nullptr;
    }
    void write_number(const std::string& s, const std::string& k, double v) override {
        data_[s][k] = number_text_exact(v);
        dirty_ = true;
    }
    void write_text(const std::string& s, const std::string& k, const std::string& v) override {
        data_[s][k] = v;
        dirty_ = true;
    }
    bool close() override {
        // Only a changed file is written and counted, so reading alone or closing twice leaves
        // `writes` as it was. The whole text is replaced, including anything stored since this
        // file was opened.
        if (dirty_) {
            store_.files_[file_] = write_ini_text(data_);
            ++store_.writes;
            dirty_ = false;
        }
        return true;
    }

private:
    static std::string number_text_exact(double v) {
        if (is_whole(v)) return number_text(v);
        std::ostringstream o;
        // Seventeen significant digits are enough to read back the same double; the stream's
        // default of six would lose some.
        o.precision(17);
        o << v;
        return o.str();
    }
    // Looks up without operator[], which would create empty entries. The pointer leads into data_,
    // so it is for immediate use.
    const std::string* find(const std::string& s, const std::string& k) const {
        auto si = data_.find(s);
        if (si == data_.end()) return nullptr;
        auto ki = si->second.find(k);
        return ki == si->second.end() ? nullptr : &ki->second;
    }
    FakeIniStore& store_;
    std::string file_;
    std::map<std::string, std::map<std::string, std::string>> data_;
    bool dirty_ = false;
};

bool FakeIniStore::exists(const std::string& file) const {
    return files_.count(file) != 0;
}

// A missing file opens as an empty one, and exists in the store only once something has been
// written and closed.
std::unique_ptr<IniFile> FakeIniStore::open(const std::string& file) {
    return std::make_unique<FakeIniFile>(*this, file);
}

std::string FakeIniStore::text(const std::string& file) const {
    auto it = files_.find(file);
    return it == files_.end() ? "" : it->second;
}

void FakeIniStore::put_text(const std::string& file, const std::string& content) {
    files_[file] = content;
}

void FakeIniStore::remove(const std::string& file) {
    files_.erase(file);
}

// Parses the stored text on every call, so writes in a file still open are not seen. The fallback
// covers a missing section or key; a present value is read by its leading number, so "12abc" gives
// 12.
double FakeIniStore::number(const std::string& file, const std::string& section,
                            const std::string& key, double fallback) const {
    const auto data = parse_ini_text(text(file));
    auto s = data.find(section);
    if (s == data.end()) return fallback;
    auto k = s->second.find(key);
    if (k == s->second.end()) return fallback;
    return std::strtod(k->second.c_str(), nullptr);
}

std::string FakeIniStore::value(const std::string& file, const std::string& section,
                                const std::string& key) const {
    const auto data = parse_ini_text(text(file));
    auto s = data.find(section);
    if (s == data.end()) return "";
    auto k = s->second.find(key);
    return k == s->second.end() ? "" : k->second;
}

// ---------------------------------------------------------------- FakeHttp
int FakeHttp::post(const std::string& url) {
    // Ids count up from 1, and nothing is answered until reply() is called with one.
    posted.push_back(url);
    return next_++;
}

std::vector<HttpReply> FakeHttp::poll() {
    std::vector<HttpReply> out;
    // The swap empties the queue, so each reply is delivered once.
    out.swap(queued_);
    return out;
}

void FakeHttp::reply(int id, int status, std::string body) {
    // A status of 0 is paired with 200, any other with 0: reply(1, 0, "ok") queues {1, 0, 200,
    // "ok"}. The id is not checked against earlier posts.
    queued_.push_back(HttpReply{id, status, status == 0 ? 200 : 0, std::move(body)});
}

}  // namespace vimbo
