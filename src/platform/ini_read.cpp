#include "platform/ini_read.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace vimbo {

std::string_view trim_blanks(std::string_view s) {
    const auto is_blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

namespace {

std::string errno_text(int e) {
    return std::strerror(e);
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
    const std::string_view line = trim_blanks(raw);
    if (line.empty() || line.front() == ';' || line.front() == '#') return LineKind::ignored;
    if (line.front() == '[') {
        return line.find(']') == std::string_view::npos ? LineKind::bad : LineKind::section;
    }
    const auto eq = line.find('=');
    if (eq == std::string_view::npos || trim_blanks(line.substr(0, eq)).empty())
        return LineKind::bad;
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
            if (trim_blanks(line).substr(0, 1) == "[") in_lost_section = true;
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

}  // namespace vimbo
