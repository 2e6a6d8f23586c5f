/*
 * Starts HTTP POSTs and moves them forward without blocking the caller, turning each finished
 * transfer into one HttpReply. A request enters requests_ once curl accepts it, gathers its body
 * through a callback while curl is driven, and leaves when its reply is built. One that cannot
 * start still gets an id, and its failure waits in failed_early_ for the next poll. Transfers
 * advance only inside poll() or drain(), so one of them must be called repeatedly.
 */
#include "platform/http_curl.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <utility>

namespace vimbo {

// Small waits between transfers while draining.
constexpr int kDrainStepMs = 20;

struct CurlHttp::Request {
    int id = 0;
    CURL* easy = nullptr;
    std::string host;  // for error lines: the query carries a digest and is never shown
    std::string body;
    // curl keeps only a pointer to POSTFIELDS data, so this string must stay unchanged until the
    // transfer ends.
    std::string sent;  // the request's own body, kept while it is sent
    bool too_big = false;
};

namespace {

CURLM* multi_of(void* m) {
    return static_cast<CURLM*>(m);
}

void init_curl_once() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The host of a URL, or "" when it has none that curl can parse.
std::string host_of(const std::string& url) {
    std::string host;
    CURLU* u = curl_url();
    if (u == nullptr) return host;
    char* h = nullptr;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &h, 0) == CURLUE_OK && h != nullptr) {
        host = h;
    }
    // Reached on failure too: curl_free accepts the null that h still holds then.
    curl_free(h);
    curl_url_cleanup(u);
    return host;
}

// Called by curl for each piece of the reply. With 1,048,000 bytes held, a piece of 1,000 would
// make 1,049,000, over the limit of 1,048,576, so the transfer is aborted and too_big lets
// finish() name the real cause instead of curl's write error.
std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto* r = static_cast<CurlHttp::Request*>(user);
    const std::size_t n = size * count;
    if (r->body.size() + n > kHttpMaxBody) {
        r->too_big = true;
        return 0;  // anything but n makes curl abort the transfer
    }
    r->body.append(data, n);
    return n;
}

}  // namespace

CurlHttp::CurlHttp(std::ostream& err) : err_(err) {
    init_curl_once();
    multi_ = curl_multi_init();
    if (multi_ == nullptr) err_ << "vimbo: the HTTP client could not start; nothing will be sent\n";
}

CurlHttp::~CurlHttp() {
    if (!requests_.empty()) {
        err_ << "vimbo: " << requests_.size() << " HTTP request"
             << (requests_.size() == 1 ? " was" : "s were") << " still in flight at exit:";
        const char* sep = " ";
        for (const auto& [id, r] : requests_) {
            err_ << sep << id << " to host \"" << r->host << "\"";
            sep = ", ";
        }
        err_ << "\n";
    }
    // Each easy handle leaves the multi handle before its cleanup, and the multi handle goes last,
    // the order libcurl asks for.
    for (auto& [id, r] : requests_) {
        if (multi_ != nullptr) curl_multi_remove_handle(multi_of(multi_), r->easy);
        curl_easy_cleanup(r->easy);
    }
    requests_.clear();
    if (multi_ != nullptr) curl_multi_cleanup(multi_of(multi_));
}

int CurlHttp::post(const std::string& url) {
    return post_body(url, "");
}

int CurlHttp::post_body(const std::string& url, const std::string& body) {
    const int id = next_id_++;
    auto r = std::make_unique<Request>();
    r->id = id;
    r->sent = body;
    r->host = host_of(url);
    // Without a multi handle nothing gets into requests_, so a non-empty requests_ implies that
    // multi_ is valid.
    r->easy = multi_ != nullptr ? curl_easy_init() : nullptr;
    if (r->easy == nullptr) {
        err_ << "vimbo: HTTP request " << id << " could not be started\n";
        failed_early_.push_back({id, CURLE_FAILED_INIT, 0, {}});
        return id;
    }
    CURL* e = r->easy;
    bool ok = curl_easy_setopt(e, CURLOPT_URL, url.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, r->sent.c_str());
    // The explicit size sends a body with NUL bytes whole, and makes an empty one a POST of zero
    // bytes.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(r->sent.size()));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, kHttpConnectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, kHttpTotalTimeoutMs);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Redirects are not followed: a 302 comes back as a reply with status 302.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kHttpMaxBody));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, on_body);
    // The Request lives on the heap, so this pointer stays valid when the unique_ptr moves into
    // requests_.
    curl_easy_setopt(e, CURLOPT_WRITEDATA, r.get());
    curl_easy_setopt(e, CURLOPT_PRIVATE, r.get());
    curl_easy_setopt(e, CURLOPT_USERAGENT, "vimbo/1.0");
    ok = ok && curl_multi_add_handle(multi_of(multi_), e) == CURLM_OK;
    if (!ok) {
        err_ << "vimbo: HTTP request " << id << " to host \"" << r->host
             << "\" could not be started\n";
        curl_easy_cleanup(e);
        failed_early_.push_back({id, CURLE_URL_MALFORMAT, 0, {}});
        return id;
    }
    requests_.emplace(id, std::move(r));
    return id;
}

// Takes the id by value because erasing the entry destroys the Request it came from. The host and
// body must be used before that.
void CurlHttp::finish(int id, int curl_code, std::vector<HttpReply>& out) {
    auto it = requests_.find(id);
    if (it == requests_.end()) return;
    Request& r = *it->second;
    long code = 0;
    curl_easy_getinfo(r.easy, CURLINFO_RESPONSE_CODE, &code);
    HttpReply reply;
    reply.id = id;
    reply.http_code = static_cast<int>(code);
    if (curl_code != CURLE_OK) {
        reply.status = curl_code;
        err_ << "vimbo: HTTP request " << id << " to host \"" << r.host << "\" failed: "
             << (r.too_big ? "the reply is larger than 1 MiB"
                           : curl_easy_strerror(static_cast<CURLcode>(curl_code)))
             << "\n";
    } else if (code < 200 || code > 299) {
        // A 404 gives status 404; a transfer that ended without any code gives -1, since 0 would
        // read as success.
        reply.status = code > 0 ? static_cast<int>(code) : -1;
        err_ << "vimbo: HTTP request " << id << " to host \"" << r.host
             << "\" was answered with code " << code << "\n";
    } else {
        reply.body = std::move(r.body);
    }
    curl_multi_remove_handle(multi_of(multi_), r.easy);
    curl_easy_cleanup(r.easy);
    requests_.erase(it);
    out.push_back(std::move(reply));
}

void CurlHttp::collect(std::vector<HttpReply>& out) {
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi_of(multi_), &left)) {
        // The message belongs to curl and is invalid once its handle is removed, so its result is
        // passed to finish() by value.
        if (m->msg != CURLMSG_DONE) continue;
        char* priv = nullptr;
        curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &priv);
        const auto* r = reinterpret_cast<const Request*>(priv);
        if (r != nullptr) finish(r->id, m->data.result, out);
    }
}

std::vector<HttpReply> CurlHttp::poll() {
    // Early failures are handed over even when there is no multi handle or nothing in flight.
    std::vector<HttpReply> out = std::move(failed_early_);
    failed_early_.clear();
    if (multi_ == nullptr || requests_.empty()) return out;
    int running = 0;
    curl_multi_perform(multi_of(multi_), &running);
    collect(out);
    return out;
}

// Polls at least once, even for a zero or negative ms. Requests unfinished at the deadline stay in
// requests_ for a later call.
std::vector<HttpReply> CurlHttp::drain(int ms) {
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::milliseconds(std::max(ms, 0));
    std::vector<HttpReply> out = poll();
    while (multi_ != nullptr && !requests_.empty()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
        if (left <= 0) break;
        // Sleeps until there is activity or the step ends: with 50 ms left and a quiet network,
        // the waits are about 20, 20 and 10 ms.
        curl_multi_poll(multi_of(multi_), nullptr, 0,
                        static_cast<int>(std::min<long long>(left, kDrainStepMs)), nullptr);
        auto more = poll();
        out.insert(out.end(), std::make_move_iterator(more.begin()),
                   std::make_move_iterator(more.end()));
    }
    return out;
}

}  // namespace vimbo
