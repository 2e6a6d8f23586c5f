/*
 * Checks a web address and starts a program on it as a child process, without waiting for that
 * program to end. open() first collects finished children through reap(), then spawns the new one
 * and keeps its pid in children_, so that a later reap() can collect it and no zombie stays
 * behind.
 */
#include "platform/browser.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <utility>

extern char** environ;

namespace vimbo {

bool is_openable_url(const std::string& url) {
    std::size_t scheme = 0;
    if (url.rfind("http://", 0) == 0) {
        scheme = 7;
    } else if (url.rfind("https://", 0) == 0) {
        scheme = 8;
    } else {
        return false;
    }
    if (url.size() <= scheme || url.size() > kMaxUrlLength) return false;
    // The host part may not be empty ("http:///x").
    if (url[scheme] == '/' || url[scheme] == '?' || url[scheme] == '#') return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F;
    });
}

XdgBrowser::XdgBrowser(std::ostream& err, std::string program)
    : err_(err), program_(std::move(program)) {}

XdgBrowser::~XdgBrowser() {
    // This does not wait: a child still running is left to run on.
    reap();
}

std::size_t XdgBrowser::reap() {
    children_.erase(std::remove_if(children_.begin(), children_.end(),
                                   [](pid_t pid) {
                                       int status = 0;
                                       // With WNOHANG the call returns 0 at once for a child still
                                       // running, and that pid stays in the list.
                                       const pid_t r = ::waitpid(pid, &status, WNOHANG);
                                       // Gone (r == pid) or not ours any more (r < 0).
                                       return r != 0;
                                   }),
                    children_.end());
    return children_.size();
}

void XdgBrowser::open(const std::string& url) {
    reap();
    if (!is_openable_url(url)) {
        err_ << "vimbo: refused to open a page whose address is not a plain http:// or "
                "https:// address\n";
        return;
    }
    // argv takes pointers to writable characters, hence the local copies.
    std::string prog = program_;
    std::string arg = url;
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so the message below uses rc and not errno.
    const int rc = ::posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        err_ << "vimbo: could not start \"" << program_ << "\" to open the page ("
             << std::strerror(rc) << ")\n";
        return;
    }
    children_.push_back(pid);
}

}  // namespace vimbo
