// The trace of a run: JSON Lines, one object per event, each with the frame
// "f" and the event "ev". The same seed, settings, saves and input give the
// same trace byte for byte.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/world.hpp"

namespace vimbo {

// Text as a JSON string literal, quotes included.
std::string json_string(std::string_view s);
// A number as JSON: whole numbers without a fraction.
std::string json_number(double v);

// A request's URL as the trace shows it: its path and query only (the base
// address is a setting), with the value of every query key in `hidden`
// replaced by kHiddenValue, so that no identifier or digest is traced.
inline constexpr const char* kHiddenValue = "<hidden>";
std::string url_for_trace(std::string_view url, const std::vector<std::string>& hidden);

class Trace {
public:
    explicit Trace(std::ostream& out) : out_(out) {}
    void set_frame(std::int64_t f) { frame_ = f; }
    std::int64_t frame() const { return frame_; }
    // Writes {"f":F,"ev":"<ev>"<fields>}: `fields` is either empty or starts
    // with a comma ( ,"name":"x" ).
    void event(std::string_view ev, const std::string& fields = "");
    void room(const std::string& name);
    void create(const Entity& e);
    void destroy(const Entity& e);
    void change(int id, const std::string& from, const std::string& to);
    void sound(std::string_view op, const std::string& name);
    void ini(const std::string& file, const std::string& section, const std::string& key,
             const std::string& value_json);
    void http(const std::string& method, const std::string& url);
    void browser(const std::string& url);
    void quit();
    void globals(const std::string& fields_json);
    void flush() { out_.flush(); }

private:
    std::ostream& out_;
    std::int64_t frame_ = 0;
};

}  // namespace vimbo
