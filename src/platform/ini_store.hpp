// The saved files on disk: small INI files in the game's storage folder,
// read with SimpleIni and committed atomically (a temporary file in the same
// folder, flushed to disk, then renamed over the old one).
#pragma once

#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "core/ports.hpp"

namespace vimbo {

// Files larger than this are not ours: they open empty.
inline constexpr long kIniMaxBytes = 64 * 1024;

// Reads an INI file's text for parsing, refusing what cannot be a small INI
// text file. Returns nullopt and sets `problem` (a short phrase such as
// "is larger than 64 KiB") when the file cannot be used; `missing` tells the
// ordinary case of a file that is simply not there.
std::optional<std::string> read_ini_text(const std::string& path, bool& missing,
                                         std::string& problem);

class SimpleIniStore final : public IniStore {
public:
    explicit SimpleIniStore(std::string folder, std::ostream& err = std::cerr);

    bool exists(const std::string& file) const override;
    std::unique_ptr<IniFile> open(const std::string& file) override;

    const std::string& folder() const { return folder_; }

private:
    // The file's full path, or nullopt (and a line on err) for a name that
    // would leave the folder.
    std::optional<std::string> path_of(const std::string& file) const;

    std::string folder_;
    std::ostream& err_;
};

}  // namespace vimbo
