// The saved files on disk: small INI files in the game's storage folder,
// read with SimpleIni and committed atomically (a temporary file in the same
// folder, flushed to disk, then renamed over the old one). A file that exists
// but cannot be read is never written over: the game plays on with the
// defaults and says once that it does not save that file. A commit that
// fails is said once until that file's next commit works.
#pragma once

#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "core/ports.hpp"
#include "platform/ini_read.hpp"

namespace vimbo {

// A damaged saved file is kept beside itself under this name (with "-2",
// "-3", ... when taken) before a commit replaces it; the game never deletes it.
// A damaged file already kept (the same bytes) is not kept again.
inline constexpr const char* kDamagedSuffix = ".damaged";

// Writes the whole file `name` of `folder` (at `path`) next to the old one,
// then swaps it in, so that a crash at any moment leaves either the old file
// or the new one. On failure sets `why`.
bool write_atomically(const std::string& path, const std::string& folder, const std::string& name,
                      const std::string& text, std::string& why);

// When a closed file reaches the disk.
enum class Commits {
    at_close,       // close() writes the file before it returns
    in_background,  // close() hands the file's text to a writer thread
};

// With background commits, close() returns at once: a writer thread writes
// each file's text, in the order of the closes, with the same atomic swap,
// so that a kill at any moment still leaves every file whole, old or new.
// A file closed again before the writer reached it is written once, with its
// newest text. Opening a file, or asking whether it exists, sees what was
// closed even before it is on disk. The writer's failures are reported on
// `err` at the next open(), flush() or at the end. Destroying the store
// waits for every file to be on disk.
class SimpleIniStore final : public IniStore {
public:
    explicit SimpleIniStore(std::string folder, std::ostream& err = std::cerr,
                            Commits commits = Commits::at_close);
    ~SimpleIniStore() override;
    SimpleIniStore(const SimpleIniStore&) = delete;
    SimpleIniStore& operator=(const SimpleIniStore&) = delete;

    bool exists(const std::string& file) const override;
    std::unique_ptr<IniFile> open(const std::string& file) override;
    // Waits until every closed file is on disk; false when one could not be
    // written (said on err).
    bool flush();

    const std::string& folder() const { return folder_; }

    class Writer;
    // What has been said about each file, so that each state is said once.
    struct Notes;

private:
    // The file's full path, or nullopt (and a line on err) for a name that
    // would leave the folder.
    std::optional<std::string> path_of(const std::string& file) const;

    // Removes the temporary files of our commits that a kill interrupted:
    // named as only ours are, owned by this user, and old.
    void remove_unfinished_commits();

    std::string folder_;
    std::ostream& err_;
    std::unique_ptr<Notes> notes_;
    std::unique_ptr<Writer> writer_;  // null: commits at close
};

}  // namespace vimbo
