#include "platform/ini_store.hpp"

// Only the narrow (UTF-8 char) flavour of SimpleIni is used: the wide one
// needs a conversion library the system package lacks. The package keeps the
// template bodies behind SI_IMPLEMENTATION.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "core/text.hpp"

namespace vimbo {
namespace {

// Mode of a saved file that did not exist before.
constexpr mode_t kNewFileMode = 0644;
// Kept copies of one damaged file, "X.damaged" to "X.damaged-100".
constexpr int kMaxDamagedCopies = 100;
// The temporary file of a commit: "." + name + kTempMark + six characters.
constexpr std::string_view kTempMark = ".tmp.";
constexpr std::size_t kTempRandomChars = 6;

std::string errno_text(int e) {
    return std::strerror(e);
}

std::string_view trim(std::string_view s) {
    const auto is_blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_utf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        unsigned min = 0;
        unsigned cp = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1, min = 0x80, cp = c & 0x1Fu;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, min = 0x800, cp = c & 0x0Fu;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000, cp = c & 0x07u;
        } else {
            return false;
        }
        if (i + static_cast<std::size_t>(extra) >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3Fu);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// Whether a line (without its line break) is blank, a comment, a section
// header or a key=value pair. SimpleIni skips other lines silently, which
// would hide a damaged file.
enum class LineKind { ignored, section, pair, bad };

LineKind kind_of_line(std::string_view raw) {
    const std::string_view line = trim(raw);
    if (line.empty() || line.front() == ';' || line.front() == '#') return LineKind::ignored;
    if (line.front() == '[') {
        return line.find(']') == std::string_view::npos ? LineKind::bad : LineKind::section;
    }
    const auto eq = line.find('=');
    if (eq == std::string_view::npos || trim(line.substr(0, eq)).empty()) return LineKind::bad;
    return LineKind::pair;
}

// What is wrong with one line of a saved file; "" for a line that can be read.
std::string line_problem(std::string_view line) {
    if (line.find('\0') != std::string_view::npos) return "contains NUL bytes";
    if (!is_utf8(line)) return "is not UTF-8 text";
    if (kind_of_line(line) == LineKind::bad) return "cannot be parsed as INI";
    return "";
}

// Splits text into lines without their '\n'.
template <class F>
void each_line(std::string_view text, F&& f) {
    int number = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        f(++number, end == std::string_view::npos ? text : text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
}

std::string_view without_bom(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return text;
}

// The first kIniMaxBytes of a regular file, and whether it holds more.
// Non-blocking, so that a FIFO put in the file's place cannot hang us.
struct FileHead {
    std::string bytes;
    bool longer = false;
};

std::optional<FileHead> read_head(const std::string& path, bool& missing, std::string& problem) {
    missing = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // A path through something that is not a folder holds no file either.
        missing = errno == ENOENT || errno == ENOTDIR;
        problem = missing ? "does not exist" : "cannot be read (" + errno_text(errno) + ")";
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        problem = "cannot be read (not a regular file)";
        return std::nullopt;
    }
    // One byte more than allowed tells a file that is larger, even one that
    // grew since fstat.
    FileHead head;
    head.bytes.assign(static_cast<std::size_t>(kIniMaxBytes) + 1, '\0');
    std::size_t got = 0;
    while (got < head.bytes.size()) {
        const ssize_t n = ::read(fd, head.bytes.data() + got, head.bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            problem = "cannot be read (" + errno_text(errno) + ")";
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    head.longer = got > static_cast<std::size_t>(kIniMaxBytes);
    head.bytes.resize(std::min(got, static_cast<std::size_t>(kIniMaxBytes)));
    return head;
}

bool write_all(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Whole numbers without decimals, the others with every digit they need to
// read back exactly.
std::string number_to_text(double v) {
    char buf[64];
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e17) {
        std::snprintf(buf, sizeof buf, "%.0f", v);
        if (std::strcmp(buf, "-0") == 0) return "0";
    } else {
        std::snprintf(buf, sizeof buf, "%.17g", v);
    }
    return buf;
}

std::string not_written(const std::string& name, const std::string& why) {
    return "vimbo: saved file \"" + name + "\" was not written: " + why +
           "; the file on disk is unchanged\n";
}

}  // namespace

bool write_atomically(const std::string& path, const std::string& folder, const std::string& name,
                      const std::string& text, std::string& why) {
    std::string tmp = folder + "/." + name + std::string(kTempMark) + "XXXXXX";
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        why = "cannot create a temporary file (" + errno_text(errno) + ")";
        return false;
    }
    const auto abandon = [&](int e) {
        ::unlink(tmp.c_str());
        why = errno_text(e);
        return false;
    };

    struct stat old {};
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : kNewFileMode;
    // On failure the file merely stays private to its owner.
    (void)::fchmod(fd, mode);
    if (!write_all(fd, text) || ::fsync(fd) != 0) {
        const int e = errno;
        ::close(fd);
        return abandon(e);
    }
    if (::close(fd) != 0) return abandon(errno);
    if (::rename(tmp.c_str(), path.c_str()) != 0) return abandon(errno);

    // Make the rename itself durable; its failure does not undo the save.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return true;
}

namespace {}  // namespace

// ---------------------------------------------------------------- the writer
class SimpleIniStore::Writer {
public:
    Writer() : thread_([this] { work(); }) {}
    ~Writer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void queue(const std::string& name, const std::string& path, std::string text) {
        {
            std::lock_guard lock(mutex_);
            Pending& p = pending_[name];
            p.path = path;
            p.text = std::move(text);
            ++p.version;
            // A file waits in the queue once: its turn writes its newest text.
            if (!p.queued) {
                p.queued = true;
                order_.push_back(name);
            }
        }
        wake_.notify_all();
    }

    // The newest text closed for `name` that may not be on disk yet.
    std::optional<std::string> pending(const std::string& name) const {
        std::lock_guard lock(mutex_);
        const auto it = pending_.find(name);
        if (it == pending_.end()) return std::nullopt;
        return it->second.text;
    }

    // Waits for the queue to empty; hands over the failures met so far.
    std::string flush() {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return order_.empty() && !busy_; });
        return take_failures(lock);
    }
    std::string failures() {
        std::unique_lock lock(mutex_);
        return take_failures(lock);
    }

private:
    struct Pending {
        std::string path;
        std::string text;
        std::uint64_t version = 0;  // closes so far
        bool queued = false;        // waiting in the queue
    };

    std::string take_failures(std::unique_lock<std::mutex>&) {
        std::string out;
        out.swap(failures_);
        return out;
    }

    void work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !order_.empty(); });
            if (order_.empty()) return;  // stopping, with nothing left to write
            const std::string name = order_.front();
            order_.pop_front();
            Pending& p = pending_.at(name);
            p.queued = false;
            const std::string path = p.path;
            const std::string text = p.text;
            const std::uint64_t version = p.version;
            busy_ = true;
            lock.unlock();
            std::string why;
            const std::string folder = std::filesystem::path(path).parent_path().string();
            const bool ok = write_atomically(path, folder, name, text, why);
            lock.lock();
            busy_ = false;
            if (!ok) failures_ += not_written(name, why);
            // Closed again meanwhile: the file is queued again with that text.
            if (const auto now = pending_.find(name); now->second.version == version) {
                pending_.erase(now);
            }
            if (order_.empty()) done_.notify_all();
        }
    }

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::map<std::string, Pending> pending_;
    std::deque<std::string> order_;
    bool busy_ = false;
    bool stopping_ = false;
    std::string failures_;
    std::thread thread_;  // last: starts once the rest is ready
};

namespace {

// ---------------------------------------------------------------- one file
class SimpleIniFile final : public IniFile {
public:
    SimpleIniFile(std::optional<std::string> path, std::string folder, std::string name,
                  std::ostream& err, std::set<std::string>& damage_reported,
                  SimpleIniStore::Writer* writer)
        : path_(std::move(path)),
          folder_(std::move(folder)),
          name_(std::move(name)),
          err_(err),
          damage_reported_(damage_reported),
          writer_(writer),
          ini_(/*utf8=*/true, /*multi_key=*/false, /*multi_line=*/false) {
        ini_.SetSpaces(false);
        if (path_) load();
    }
    ~SimpleIniFile() override { close(); }
    SimpleIniFile(const SimpleIniFile&) = delete;
    SimpleIniFile& operator=(const SimpleIniFile&) = delete;

    double read_number(const std::string& section, const std::string& key,
                       double fallback) const override {
        const char* v = ini_.GetValue(section.c_str(), key.c_str(), nullptr);
        if (v == nullptr) return fallback;
        const std::string text(trim(v));
        char* end = nullptr;
        const double d = text.empty() ? 0.0 : std::strtod(text.c_str(), &end);
        if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(d)) {
            err_ << "vimbo: saved file \"" << name_ << "\": [" << section << "] " << key
                 << " is not a number ('" << quoted_for_message(v) << "'); using "
                 << number_to_text(fallback) << "\n";
            return fallback;
        }
        return d;
    }

    std::string read_text(const std::string& section, const std::string& key,
                          const std::string& fallback) const override {
        const char* v = ini_.GetValue(section.c_str(), key.c_str(), nullptr);
        return v == nullptr ? fallback : std::string(v);
    }

    bool has_key(const std::string& section, const std::string& key) const override {
        return ini_.GetValue(section.c_str(), key.c_str(), nullptr) != nullptr;
    }

    void write_number(const std::string& section, const std::string& key, double value) override {
        put(section, key, number_to_text(value));
    }

    void write_text(const std::string& section, const std::string& key,
                    const std::string& value) override {
        // A line break would end the value and start a stray line in the file.
        std::string clean = value;
        bool changed = false;
        for (char& c : clean) {
            if (c == '\n' || c == '\r' || c == '\0') c = ' ', changed = true;
        }
        if (changed) {
            err_ << "vimbo: saved file \"" << name_ << "\": [" << section << "] " << key
                 << " had line breaks or NUL bytes; they are stored as spaces\n";
        }
        put(section, key, clean);
    }

    bool close() override {
        if (!dirty_) return last_commit_ok_;
        dirty_ = false;
        last_commit_ok_ = commit();
        return last_commit_ok_;
    }

private:
    void load() {
        if (writer_ != nullptr) {
            // Closed but perhaps not on disk yet: our own text, read as it is.
            if (const auto text = writer_->pending(name_)) {
                if (ini_.LoadData(*text) < 0) ini_.Reset();
                return;
            }
        }
        bool missing = false;
        std::string problem;
        const auto read = read_ini_salvaging(*path_, missing, problem);
        if (!read) {
            if (!missing) {
                err_ << "vimbo: saved file \"" << name_ << "\" " << problem
                     << "; using the defaults\n";
            }
            return;
        }
        damaged_ = !read->damage.empty();
        if (damaged_ && damage_reported_.insert(name_).second) {
            err_ << "vimbo: saved file \"" << name_ << "\" is damaged: it " << read->damage
                 << "; the keys that can still be read are used\n";
        }
        if (ini_.LoadData(read->text) < 0) {
            ini_.Reset();
            err_ << "vimbo: saved file \"" << name_
                 << "\" cannot be parsed as INI; using the defaults\n";
        }
    }

    // Keeps the damaged file on disk under a name of its own, which nothing
    // ever overwrites or deletes. False when it could not be kept.
    bool keep_damaged() const {
        std::error_code ec;
        for (int n = 1; n <= kMaxDamagedCopies; ++n) {
            const std::string kept =
                name_ + kDamagedSuffix + (n == 1 ? std::string() : "-" + std::to_string(n));
            const std::string kept_path = folder_ + "/" + kept;
            // A hard link keeps it at once; a copy where links are not allowed.
            if (::link(path_->c_str(), kept_path.c_str()) != 0) {
                if (errno == EEXIST) continue;
                if (errno == ENOENT) return true;  // gone meanwhile: nothing to keep
                if (std::filesystem::exists(kept_path, ec)) continue;
                if (!std::filesystem::copy_file(*path_, kept_path, ec)) return false;
            }
            damage_reported_.erase(name_);
            err_ << "vimbo: the damaged saved file \"" << name_ << "\" is kept as \"" << kept
                 << "\" in \"" << folder_ << "\"\n";
            return true;
        }
        return false;
    }

    void put(const std::string& section, const std::string& key, const std::string& value) {
        if (ini_.SetValue(section.c_str(), key.c_str(), value.c_str(), nullptr, true) < 0) {
            err_ << "vimbo: saved file \"" << name_ << "\": out of memory storing [" << section
                 << "] " << key << "\n";
            return;
        }
        dirty_ = true;
    }

    bool fail(const std::string& why) const {
        err_ << not_written(name_, why);
        return false;
    }

    bool commit() const {
        if (!path_) return fail("its name is not allowed");
        std::string text;
        if (ini_.Save(text, false) < 0) return fail("the text could not be built");
        // Before anything is written over a damaged file, it is kept aside.
        if (damaged_ && !keep_damaged()) {
            return fail("the damaged file in its place could not be kept");
        }
        if (writer_ != nullptr) {
            writer_->queue(name_, *path_, std::move(text));
            return true;
        }
        std::string why;
        return write_atomically(*path_, folder_, name_, text, why) || fail(why);
    }

    std::optional<std::string> path_;
    std::string folder_;
    std::string name_;
    std::ostream& err_;
    std::set<std::string>& damage_reported_;
    SimpleIniStore::Writer* writer_;
    CSimpleIniCaseA ini_;
    bool damaged_ = false;  // read from a damaged file, which a commit keeps aside
    bool dirty_ = false;
    bool last_commit_ok_ = true;
};

}  // namespace

std::optional<std::string> read_ini_text(const std::string& path, bool& missing,
                                         std::string& problem) {
    auto head = read_head(path, missing, problem);
    if (!head) return std::nullopt;
    if (head->longer) {
        problem = "is larger than 64 KiB";
        return std::nullopt;
    }
    each_line(without_bom(head->bytes), [&](int number, std::string_view line) {
        if (!problem.empty()) return;
        const std::string why = line_problem(line);
        if (!why.empty()) problem = why + " (line " + std::to_string(number) + ")";
    });
    if (!problem.empty()) return std::nullopt;
    return std::move(head->bytes);
}

std::optional<SalvagedIni> read_ini_salvaging(const std::string& path, bool& missing,
                                              std::string& problem) {
    auto head = read_head(path, missing, problem);
    if (!head) return std::nullopt;
    std::string_view body = without_bom(head->bytes);
    std::vector<std::string> damage;
    if (head->longer) {
        damage.emplace_back("is larger than 64 KiB");
        // The last line read is cut short.
        const auto last_break = body.rfind('\n');
        body = last_break == std::string_view::npos ? std::string_view{}
                                                    : body.substr(0, last_break + 1);
    }
    SalvagedIni out;
    out.text.reserve(body.size());
    int bad_lines = 0;
    bool in_lost_section = false;  // under a header that cannot be read
    each_line(body, [&](int number, std::string_view line) {
        std::string why = line_problem(line);
        const LineKind kind = why.empty() ? kind_of_line(line) : LineKind::bad;
        if (kind == LineKind::section) in_lost_section = false;
        if (why.empty() && in_lost_section && kind == LineKind::pair) {
            why = "is under a section header that cannot be read";
        }
        if (!why.empty()) {
            // A key after a broken header would land in the wrong section.
            if (trim(line).substr(0, 1) == "[") in_lost_section = true;
            if (++bad_lines <= kDamageLinesNamed) {
                damage.push_back(why + " (line " + std::to_string(number) + ")");
            }
            return;
        }
        out.text.append(line);
        out.text += '\n';
    });
    if (bad_lines > kDamageLinesNamed) {
        damage.push_back(std::to_string(bad_lines - kDamageLinesNamed) +
                         " more lines cannot be read");
    }
    for (const auto& d : damage) out.damage += (out.damage.empty() ? "" : ", ") + d;
    return out;
}

SimpleIniStore::SimpleIniStore(std::string folder, std::ostream& err, Commits commits)
    : folder_(folder.empty() ? std::string(".") : std::move(folder)), err_(err) {
    if (commits == Commits::in_background) writer_ = std::make_unique<Writer>();
    while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec || !std::filesystem::is_directory(folder_, ec)) {
        err_ << "vimbo: cannot create the save folder \"" << folder_ << "\" ("
             << (ec ? ec.message() : std::string("something else is in its place"))
             << "); nothing will be saved\n";
        return;
    }
    remove_unfinished_commits();
}

void SimpleIniStore::remove_unfinished_commits() {
    std::error_code ec;
    std::vector<std::string> removed;
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const auto mark = name.rfind(kTempMark);
        const bool ours = name.size() > 1 && name.front() == '.' && mark != std::string::npos &&
                          mark > 1 && name.size() == mark + kTempMark.size() + kTempRandomChars;
        std::error_code file_ec;
        if (!ours || !it->is_regular_file(file_ec)) continue;
        if (std::filesystem::remove(it->path(), file_ec)) removed.push_back(name);
    }
    if (removed.empty()) return;
    err_ << "vimbo: removed " << removed.size() << " unfinished save"
         << (removed.size() == 1 ? "" : "s") << " left by an earlier run that was stopped (\""
         << quoted_for_message(removed.front()) << "\"" << (removed.size() > 1 ? ", ..." : "")
         << ")\n";
}

std::optional<std::string> SimpleIniStore::path_of(const std::string& file) const {
    if (file.empty() || file.find_first_of(std::string("/\\\0", 3)) != std::string::npos ||
        file.find("..") != std::string::npos) {
        err_ << "vimbo: refused the saved file name \"" << file
             << "\" (it may not hold '/', '\\' or \"..\")\n";
        return std::nullopt;
    }
    return folder_ + "/" + file;
}

SimpleIniStore::~SimpleIniStore() {
    flush();
}

bool SimpleIniStore::flush() {
    if (!writer_) return true;
    const std::string failures = writer_->flush();
    err_ << failures;
    return failures.empty();
}

bool SimpleIniStore::exists(const std::string& file) const {
    const auto path = path_of(file);
    if (path && writer_ && writer_->pending(file)) return true;
    struct stat st {};
    return path && ::stat(path->c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::unique_ptr<IniFile> SimpleIniStore::open(const std::string& file) {
    if (writer_) err_ << writer_->failures();
    return std::make_unique<SimpleIniFile>(path_of(file), folder_, file, err_, damage_reported_,
                                           writer_.get());
}

}  // namespace vimbo
