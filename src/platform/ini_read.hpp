// Reading a saved INI file's text safely: only a small regular file, opened
// without blocking, checked line by line, with what can still be read of a
// damaged one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vimbo {

// Files larger than this are not ours: only their first 64 KiB are read.
inline constexpr long kIniMaxBytes = 64 * 1024;
// Lines of a damaged file named one by one in its message.
inline constexpr int kDamageLinesNamed = 5;

// Reads an INI file's text for parsing, refusing what cannot be a small INI
// text file. Returns nullopt and sets `problem` (a short phrase such as
// "is larger than 64 KiB") when the file cannot be used; `missing` tells the
// ordinary case of a file that is simply not there.
std::optional<std::string> read_ini_text(const std::string& path, bool& missing,
                                         std::string& problem);

// A saved file read as far as it can be: every line that is blank, a comment,
// a section header or a key=value pair is kept; the others (not UTF-8, NUL
// bytes, no '=', a broken header and the keys under it, whatever lies past
// 64 KiB) are left out and named in `damage`, which is "" for a whole file.
struct SalvagedIni {
    std::string text;
    std::string damage;
};
// Nullopt (and `problem`, `missing` as above) only when nothing can be read.
std::optional<SalvagedIni> read_ini_salvaging(const std::string& path, bool& missing,
                                              std::string& problem);

// The text without the blanks (spaces, tabs, carriage returns) around it.
std::string_view trim_blanks(std::string_view s);

}  // namespace vimbo
