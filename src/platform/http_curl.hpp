// HTTP POSTs through libcurl's multi interface: requests run in the
// background of the frame loop and their replies are collected by poll().
#pragma once

#include <cstddef>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ports.hpp"

namespace vimbo {

// A reply body larger than this aborts its request.
inline constexpr std::size_t kHttpMaxBody = 1024 * 1024;
inline constexpr long kHttpConnectTimeoutMs = 5000;
inline constexpr long kHttpTotalTimeoutMs = 15000;

// A reply's status is 0 for a finished transfer answered with a 2xx code;
// otherwise it is curl's error code when the transfer failed (refused,
// timed out, too large, not http/https) or the server's code when it
// answered with anything else. Failures carry no body.
class CurlHttp final : public Http {
public:
    explicit CurlHttp(std::ostream& err = std::cerr);
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    int post(const std::string& url) override;
    int post_body(const std::string& url, const std::string& body) override;
    std::vector<HttpReply> poll() override;
    std::vector<HttpReply> drain(int ms) override;

    // Requests started and not yet handed back by poll() or drain().
    std::size_t in_flight() const { return requests_.size(); }

    struct Request;  // one transfer in flight (defined with the code)

private:
    void collect(std::vector<HttpReply>& out);
    void finish(int id, int curl_code, std::vector<HttpReply>& out);

    std::ostream& err_;
    void* multi_ = nullptr;  // the CURLM handle
    int next_id_ = 1;
    std::map<int, std::unique_ptr<Request>> requests_;
    // Requests that failed before they could start; handed back by the next poll.
    std::vector<HttpReply> failed_early_;
};

}  // namespace vimbo
