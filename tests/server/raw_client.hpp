// A plain TCP client of the service, for requests that httplib's client
// would not send (slow, malformed, huge) and for connecting from another
// loopback address than 127.0.0.1.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>

namespace vimbo::test {

// A connection from `local` (a loopback address) to 127.0.0.1:port; -1 when
// it cannot be made.
inline int connect_from(const std::string& local, int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // A connection the service's backlog does not take fails after this.
    const timeval limit{3, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, local.c_str(), &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

inline bool send_text(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// What the service sends back until it closes the connection, a whole
// reply with its body has come, or `within` has passed.
inline std::string read_reply(int fd, std::chrono::milliseconds within) {
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + within;
    std::string got;
    for (;;) {
        const auto head_end = got.find("\r\n\r\n");
        if (head_end != std::string::npos) {
            const auto cl = got.find("Content-Length: ");
            if (cl != std::string::npos && cl < head_end &&
                got.size() >= head_end + 4 + std::stoul(got.substr(cl + 16))) {
                return got;
            }
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        if (left.count() <= 0) return got;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return got;
        char chunk[4096];
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) return got;
        got.append(chunk, static_cast<std::size_t>(n));
    }
}

// Everything the service sends until it closes the connection (or `within`
// has passed).
inline std::string read_until_closed(int fd, std::chrono::milliseconds within) {
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + within;
    std::string got;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return got;
        char chunk[4096];
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) return got;
        got.append(chunk, static_cast<std::size_t>(n));
    }
}

// The reply's HTTP status, 0 when there is none.
inline int http_status(const std::string& reply) {
    if (reply.rfind("HTTP/1.1 ", 0) != 0 || reply.size() < 12) return 0;
    return std::stoi(reply.substr(9, 3));
}

// One request from `local` on a connection of its own; the reply's text.
inline std::string exchange(const std::string& local, int port, std::string_view request,
                            std::chrono::milliseconds within) {
    const int fd = connect_from(local, port);
    if (fd < 0) return "";
    std::string reply = send_text(fd, request) ? read_reply(fd, within) : "";
    ::close(fd);
    return reply;
}

}  // namespace vimbo::test
