/*
 * Writes a run's events as JSON lines. The methods for single events build a string of extra
 * members, each led by a comma, and pass it to event(), which puts the frame and event name in
 * front and ends the line. Fields are inserted as they come, so values must already be encoded,
 * which json_string() and json_number() do. Lines carry the frame last given to set_frame().
 */
#include "core/trace.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/number.hpp"

namespace vimbo {

std::string json_string(std::string_view s) {
    std::string out = "\"";
    // Unsigned, so that bytes from 0x80 up do not look like control codes; they are copied as they
    // are.
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

std::string json_number(double v) {
    // JSON has no way to write infinity or NaN.
    if (!std::isfinite(v)) return "null";
    char buf[64];
    if (is_whole(v) && std::fabs(v) < 1e15) {
        std::snprintf(buf, sizeof buf, "%.0f", v);
    } else {
        // Six significant digits: 1234567.5 becomes 1.23457e+06, which is still a JSON number.
        std::snprintf(buf, sizeof buf, "%.6g", v);
    }
    std::string s = buf;
    return s == "-0" ? "0" : s;
}

void Trace::event(std::string_view ev, const std::string& fields) {
    out_ << "{\"f\":" << frame_ << ",\"ev\":" << json_string(ev) << fields << "}\n";
}

void Trace::room(const std::string& name) {
    event("room", ",\"name\":" + json_string(name));
}

void Trace::create(const Entity& e) {
    // Stays null for an entity without a mask, so the member is present either way.
    std::string box = "null";
    if (e.has_mask()) {
        const Box b = e.box();
        box = "[" + json_number(b.left) + "," + json_number(b.top) + "," + json_number(b.right) +
              "," + json_number(b.bottom) + "]";
    }
    event("create", ",\"kind\":" + json_string(e.kind()) + ",\"id\":" + std::to_string(e.id()) +
                        ",\"x\":" + json_number(e.x) + ",\"y\":" + json_number(e.y) +
                        ",\"box\":" + box);
}

void Trace::destroy(const Entity& e) {
    event("destroy", ",\"kind\":" + json_string(e.kind()) + ",\"id\":" + std::to_string(e.id()));
}

void Trace::change(int id, const std::string& from, const std::string& to) {
    event("change", ",\"id\":" + std::to_string(id) + ",\"from\":" + json_string(from) +
                        ",\"to\":" + json_string(to));
}

void Trace::sound(std::string_view op, const std::string& name) {
    event("sound", ",\"op\":" + json_string(op) + ",\"name\":" + json_string(name));
}

// value_json is inserted unquoted: the caller encodes it, which lets numbers and texts stay
// distinct in the trace.
void Trace::ini(const std::string& file, const std::string& section, const std::string& key,
                const std::string& value_json) {
    event("ini", ",\"file\":" + json_string(file) + ",\"section\":" + json_string(section) +
                     ",\"key\":" + json_string(key) + ",\"value\":" + value_json);
}

std::string url_for_trace(std::string_view url, const std::vector<std::string>& hidden) {
    if (const auto scheme = url.find("://"); scheme != std::string_view::npos) {
        // The search starts after "://" so that its slashes are not taken for the path. An address
        // with nothing after the host becomes "/".
        const auto path = url.find_first_of("/?#", scheme + 3);
        url = path == std::string_view::npos ? std::string_view("/") : url.substr(path);
    }
    const auto query = url.find('?');
    std::string out(url.substr(0, query == std::string_view::npos ? url.size() : query + 1));
    if (query == std::string_view::npos) return out;
    std::string_view rest = url.substr(query + 1);
    bool first = true;
    while (true) {
        const auto amp = rest.find('&');
        const std::string_view part = rest.substr(0, amp);
        const auto eq = part.find('=');
        const std::string_view key = part.substr(0, eq);
        if (!first) out += '&';
        first = false;
        // A part without "=" has no value to hide and is copied whole.
        if (eq != std::string_view::npos &&
            std::find(hidden.begin(), hidden.end(), key) != hidden.end()) {
            out.append(key);
            out += '=';
            out += kHiddenValue;
        } else {
            out.append(part);
        }
        // Must come before the step forward: npos + 1 wraps to 0, and the loop would never end.
        if (amp == std::string_view::npos) break;
        rest.remove_prefix(amp + 1);
    }
    return out;
}

void Trace::http(const std::string& method, const std::string& url) {
    event("http", ",\"method\":" + json_string(method) + ",\"url\":" + json_string(url));
}

void Trace::browser(const std::string& url) {
    event("browser", ",\"url\":" + json_string(url));
}

void Trace::quit() {
    event("quit");
}

void Trace::globals(const std::string& fields_json) {
    // fields_json is a whole object; splice its members after "ev".
    std::string inner = fields_json;
    // {"hp":3} becomes ,"hp":3 on the line, and {} adds nothing, not even a comma. Text without
    // the braces is added as it is.
    if (inner.size() >= 2 && inner.front() == '{' && inner.back() == '}') {
        inner = inner.substr(1, inner.size() - 2);
    }
    event("globals", inner.empty() ? "" : "," + inner);
}

}  // namespace vimbo
