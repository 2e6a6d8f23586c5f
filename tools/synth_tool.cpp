// vimbo_synth_tool OUTDIR: synthesizes every sound of the game into OUTDIR/<name>.wav.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "audio/synth.hpp"

namespace {

namespace fs = std::filesystem;
using vimbo::audio::SoundSpec;

constexpr unsigned kMaxThreads = 8;

// Truncation matters when OUTDIR already holds an older, longer file: without it, stale bytes
// could follow the new data.
bool write_file(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '\0') {
        std::fprintf(stderr, "usage: vimbo_synth_tool OUTDIR\n");
        return 2;
    }
    const fs::path dir(argv[1]);
    std::error_code ec;
    // An existing directory is not an error here, so the check below relies on ec and not on the
    // returned bool.
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) {
        std::fprintf(stderr, "vimbo_synth_tool: cannot create directory %s: %s\n",
                     dir.string().c_str(), ec ? ec.message().c_str() : "not a directory");
        return 1;
    }

    // the songs are independent: render them side by side
    const std::vector<SoundSpec>& sounds = vimbo::audio::catalog();
    // Sized before the threads start: each worker assigns only to the slots it claims, so the
    // vector never reallocates and needs no lock.
    std::vector<std::vector<std::uint8_t>> files(sounds.size());
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        // The atomic increment hands each index to one worker; with 3 sounds and 2 threads, next
        // ends at 5 because each worker draws one index past the end.
        for (std::size_t i = next++; i < sounds.size(); i = next++) {
            files[i] = vimbo::audio::wav_bytes(vimbo::audio::render(sounds[i].name));
        }
    };
    // hardware_concurrency() may return 0 when the count is unknown, which becomes 1; 16 becomes
    // 8.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
    // Joining must come before files is read below, and it keeps the locals captured by reference
    // alive while workers run.
    for (std::thread& t : pool) t.join();

    int failures = 0;
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        const fs::path path = dir / (sounds[i].name + ".wav");
        if (files[i].size() <= 44) {
            std::fprintf(stderr, "vimbo_synth_tool: %s rendered no samples\n",
                         sounds[i].name.c_str());
            ++failures;
            continue;
        }
        if (!write_file(path, files[i])) {
            std::fprintf(stderr, "vimbo_synth_tool: cannot write %s\n", path.string().c_str());
            ++failures;
            continue;
        }
        std::printf("%s (%d ms, %zu bytes)\n", path.string().c_str(), sounds[i].length_ms,
                    files[i].size());
    }
    // A failed sound does not stop the others, but makes the exit status 1; 2 is kept for wrong
    // usage.
    return failures == 0 ? 0 : 1;
}
