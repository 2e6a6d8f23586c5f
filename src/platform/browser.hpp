// Opening a web page: the desktop's xdg-open, started directly (never
// through a shell) with the address as its one argument.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <iostream>
#include <string>
#include <vector>

#include "core/ports.hpp"

namespace vimbo {

// Longest address handed to the browser.
inline constexpr std::size_t kMaxUrlLength = 2048;

// True for an http:// or https:// address with a host part and without
// spaces or control characters: nothing else is handed to the browser.
bool is_openable_url(const std::string& url);

class XdgBrowser final : public Browser {
public:
    // `program` is looked up on PATH unless it holds a '/'.
    explicit XdgBrowser(std::ostream& err = std::cerr, std::string program = "xdg-open");
    ~XdgBrowser() override;
    XdgBrowser(const XdgBrowser&) = delete;
    XdgBrowser& operator=(const XdgBrowser&) = delete;

    void open(const std::string& url) override;

    // Reaps the children that have finished; returns how many still run.
    std::size_t reap();

private:
    std::ostream& err_;
    std::string program_;
    std::vector<pid_t> children_;
};

// For headless runs: the page is only traced by the world.
class NullBrowser final : public Browser {
public:
    void open(const std::string&) override {}
};

}  // namespace vimbo
