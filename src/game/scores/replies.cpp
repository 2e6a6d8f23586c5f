#include "game/scores/replies.hpp"

#include <cstddef>
#include <nlohmann/json.hpp>

namespace vimbo::game::scores {

namespace {

using Json = nlohmann::json;

// Walks a reply without building it and stops at the first level too deep,
// so that neither the parse nor the writing back recurses without bound.
class DepthCheck final : public nlohmann::json_sax<Json> {
public:
    bool null() override { return true; }
    bool boolean(bool /*v*/) override { return true; }
    bool number_integer(number_integer_t /*v*/) override { return true; }
    bool number_unsigned(number_unsigned_t /*v*/) override { return true; }
    bool number_float(number_float_t /*v*/, const string_t& /*s*/) override { return true; }
    bool string(string_t& /*v*/) override { return true; }
    bool binary(binary_t& /*v*/) override { return true; }
    bool start_object(std::size_t /*n*/) override { return enter(); }
    bool key(string_t& /*k*/) override { return true; }
    bool end_object() override { return leave(); }
    bool start_array(std::size_t /*n*/) override { return enter(); }
    bool end_array() override { return leave(); }
    bool parse_error(std::size_t /*pos*/, const std::string& /*token*/,
                     const nlohmann::detail::exception& /*e*/) override {
        return false;
    }

private:
    bool enter() { return ++depth_ <= kMaxReplyDepth; }
    bool leave() {
        --depth_;
        return true;
    }
    int depth_ = 0;
};

}  // namespace

std::string reply_status(const std::string& text) {
    DepthCheck check;
    if (!Json::sax_parse(text, &check, nlohmann::detail::input_format_t::json, true, false)) {
        return "";
    }
    const Json answer = Json::parse(text, nullptr, false);
    return answer.is_object() && answer.contains("status") ? answer.at("status").dump() : "";
}

}  // namespace vimbo::game::scores
