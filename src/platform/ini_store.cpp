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
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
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
// The mark is ours alone: other programs' files are never taken for ours.
constexpr std::string_view kTempMark = ".vimbo-commit-";
constexpr std::size_t kTempRandomChars = 6;
// A temporary file this old belongs to no commit still running (one takes
// milliseconds; another instance of the game may be in the middle of one).
constexpr auto kUnfinishedAge = std::chrono::minutes(10);

std::string errno_text(int e) {
    return std::strerror(e);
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

namespace {

// The last failure said of each file: a failed commit is said once, until
// that file's next commit works or fails another way.
class FailureNotes {
public:
    bool first(const std::string& name, const std::string& why) {
        std::string& said = said_[name];
        if (said == why) return false;
        said = why;
        return true;
    }
    void worked(const std::string& name) { said_.erase(name); }

private:
    std::map<std::string, std::string> said_;
};

// True when the two files hold the same bytes.
bool same_bytes(const std::string& a, const std::string& b) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(a, ec);
    if (ec || std::filesystem::file_size(b, ec) != size || ec) return false;
    std::ifstream x(a, std::ios::binary);
    std::ifstream y(b, std::ios::binary);
    return x && y &&
           std::equal(std::istreambuf_iterator<char>(x), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(y), std::istreambuf_iterator<char>());
}

}  // namespace

struct SimpleIniStore::Notes {
    // Damaged files already reported: one line each until replaced.
    std::set<std::string> damaged;
    // Files that exist but cannot be read, already reported.
    std::set<std::string> unreadable;
    FailureNotes failures;
};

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
            if (!ok && said_.first(name, why)) failures_ += not_written(name, why);
            if (ok) said_.worked(name);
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
    FailureNotes said_;
    std::thread thread_;  // last: starts once the rest is ready
};

namespace {

// ---------------------------------------------------------------- one file
class SimpleIniFile final : public IniFile {
public:
    SimpleIniFile(std::optional<std::string> path, std::string folder, std::string name,
                  std::ostream& err, SimpleIniStore::Notes& notes, SimpleIniStore::Writer* writer)
        : path_(std::move(path)),
          folder_(std::move(folder)),
          name_(std::move(name)),
          err_(err),
          notes_(notes),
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
        const std::string text(trim_blanks(v));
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
            // There, but not for us to read: what it holds is unknown, so it is
            // never written over.
            unreadable_ = !missing;
            if (unreadable_ && notes_.unreadable.insert(name_).second) {
                err_ << "vimbo: saved file \"" << name_ << "\" " << problem
                     << "; using the defaults, and it is not saved while it cannot be read\n";
            }
            return;
        }
        notes_.unreadable.erase(name_);
        damaged_ = !read->damage.empty();
        if (damaged_ && notes_.damaged.insert(name_).second) {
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
    // ever overwrites or deletes, unless a copy of it is kept already. False
    // when it could not be kept.
    bool keep_damaged() const {
        std::error_code ec;
        const auto kept_name = [this](int n) {
            return name_ + kDamagedSuffix + (n == 1 ? std::string() : "-" + std::to_string(n));
        };
        for (int n = 1; n <= kMaxDamagedCopies; ++n) {
            const std::string kept_path = folder_ + "/" + kept_name(n);
            if (std::filesystem::exists(kept_path, ec) && same_bytes(*path_, kept_path)) {
                return true;  // kept before, unchanged since
            }
        }
        for (int n = 1; n <= kMaxDamagedCopies; ++n) {
            const std::string kept = kept_name(n);
            const std::string kept_path = folder_ + "/" + kept;
            // A hard link keeps it at once; a copy where links are not allowed.
            if (::link(path_->c_str(), kept_path.c_str()) != 0) {
                if (errno == EEXIST) continue;
                if (errno == ENOENT) return true;  // gone meanwhile: nothing to keep
                if (std::filesystem::exists(kept_path, ec)) continue;
                if (!std::filesystem::copy_file(*path_, kept_path, ec)) return false;
            }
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
        if (notes_.failures.first(name_, why)) err_ << not_written(name_, why);
        return false;
    }

    bool commit() const {
        if (!path_) return fail("its name is not allowed");
        if (unreadable_) return fail("it exists but cannot be read, so it is not written over");
        std::string text;
        if (ini_.Save(text, false) < 0) return fail("the text could not be built");
        // Before anything is written over a damaged file, it is kept aside.
        if (damaged_ && !keep_damaged()) {
            return fail("the damaged file in its place could not be kept");
        }
        if (writer_ != nullptr) {
            writer_->queue(name_, *path_, std::move(text));
        } else if (std::string why; !write_atomically(*path_, folder_, name_, text, why)) {
            return fail(why);
        }
        // Replaced: a damaged file in its place again is news.
        notes_.damaged.erase(name_);
        notes_.failures.worked(name_);
        return true;
    }

    std::optional<std::string> path_;
    std::string folder_;
    std::string name_;
    std::ostream& err_;
    SimpleIniStore::Notes& notes_;
    SimpleIniStore::Writer* writer_;
    CSimpleIniCaseA ini_;
    bool damaged_ = false;     // read from a damaged file, which a commit keeps aside
    bool unreadable_ = false;  // there but not readable: never written over
    bool dirty_ = false;
    bool last_commit_ok_ = true;
};

}  // namespace

SimpleIniStore::SimpleIniStore(std::string folder, std::ostream& err, Commits commits)
    : folder_(folder.empty() ? std::string(".") : std::move(folder)),
      err_(err),
      notes_(std::make_unique<Notes>()) {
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
        if (!ours) continue;
        // A regular file of this user's, not touched for a while.
        struct stat st {};
        const auto path = it->path().string();
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
            std::time(nullptr) - st.st_mtime < std::chrono::seconds(kUnfinishedAge).count()) {
            continue;
        }
        if (::unlink(path.c_str()) == 0) removed.push_back(name);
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
    return std::make_unique<SimpleIniFile>(path_of(file), folder_, file, err_, *notes_,
                                           writer_.get());
}

}  // namespace vimbo
