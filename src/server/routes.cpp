#include "server/routes.hpp"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vimbo::server {
namespace {

using Clock = std::chrono::steady_clock;

// A request held in memory; the reply goes to the connection, within the
// time the front allows for it.
class ArrivedStream final : public httplib::Stream {
public:
    explicit ArrivedStream(const Arrived& a) : a_(a) {}

    bool is_readable() const override { return at_ < a_.request.size(); }
    bool is_writable() const override { return Clock::now() < a_.reply_by; }

    ssize_t read(char* ptr, size_t size) override {
        const std::size_t n = std::min(size, a_.request.size() - at_);
        std::memcpy(ptr, a_.request.data() + at_, n);
        at_ += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::send(a_.fd, ptr + done, size - done, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return -1;
            // The client reads slowly: wait, but no longer than the reply may take.
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(a_.reply_by - Clock::now());
            if (left.count() <= 0) return -1;
            pollfd p{a_.fd, POLLOUT, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return -1;
        }
        return static_cast<ssize_t>(size);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = a_.peer;
        port = a_.peer_port;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip.clear();
        port = 0;
    }
    socket_t socket() const override { return a_.fd; }

private:
    const Arrived& a_;
    std::size_t at_ = 0;
};

}  // namespace

bool Routes::answer(const Arrived& arrived) {
    ArrivedStream stream(arrived);
    bool closed = false;
    const bool written = process_request(stream, arrived.last, closed, nullptr);
    return written && !closed && !arrived.last;
}

}  // namespace vimbo::server
