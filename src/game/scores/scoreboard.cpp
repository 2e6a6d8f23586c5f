#include "game/scores/scoreboard.hpp"

#include <cmath>
#include <functional>
#include <string>

#include "core/number.hpp"
#include "game/scores/connectivity.hpp"
#include "game/scores/replay_client.hpp"
#include "game/scores/replies.hpp"
#include "game/scores/requests.hpp"
#include "game/shell/menu.hpp"
#include "game/shell/saved_data.hpp"

namespace vimbo::game {

namespace {

// Entry.
constexpr double kOnline = 0;
constexpr double kOffline = 1;
constexpr const char* kMessages = "spr_score_http_messages";
constexpr int kNotSetUpFrame = 0;
constexpr int kNoConnectionFrame = 1;
constexpr int kNoRecordFrame = 2;

// Console.
constexpr double kEntryX = 240, kEntryY = 600;
constexpr const char* kConsoleFont = "fnt_ui";
constexpr double kConsoleLineHeight = 28;
constexpr Color kConsoleColor = Color::rgb(0xFFFFFF);
constexpr const char* kConsoleLines[] = {
    "Press ENTER to submit a score.",
    "Press SPACE request score data.",
    "Press SHIFT to visit scoreboard page",
};
constexpr const char* kNamePrompt = "Type a player name:";
constexpr const char* kScorePrompt = "Type a score for the player:";
constexpr const char* kNoReply = "null";

// The record as posted: a whole number, no decimals.
std::string record_text(double record) {
    return number_text(std::round(record));
}

// One connectivity check of the console: offline, the flag is set and written
// with `save_offline`; online, the score entry comes, once: a second one
// would post twice and open the page twice. `next` follows either way.
void check_connection(Entity& console, GlobalState& g, const ScoreboardSettings& s,
                      void (*save_offline)(World&), std::function<void()> next) {
    scores::check_online(
        console, s, [&console, &g, save_offline, next = std::move(next)](bool online) {
            if (!online) {
                g.score_http = kOffline;
                save_offline(console.world());
            } else if (console.world().find_at("score_http", kEntryX, kEntryY) == nullptr) {
                console.create("score_http", kEntryX, kEntryY);
            }
            next();
        });
}

}  // namespace

// ---------------------------------------------------------------- entry
void ScoreHttp::on_create() {
    // A connectivity test still under way decides the offline flag first.
    world().after_lookups(*this, [this] { post_record(); });
}

void ScoreHttp::post_record() {
    const ScoreboardSettings& s = game().scoreboard;
    if (!s.enabled || !(g().hiscore > 0) || !near(g().score_http, kOnline)) return;
    const std::string score = record_text(g().hiscore);
    const std::string digest =
        scores::submission_digest(world().digest(), s.hash_key, g().playername, score);
    last_request_ = world().http().post(
        scores::submission_url(s.base_url, s.tag_id, g().playername, score, digest));
    if (game().run_log.scoreboard_takes_replays) send_replay_and_ask_ahead();
}

void ScoreHttp::send_replay_and_ask_ahead() {
    // The record's replay, for the service to play again, and a ticket for
    // the next run, ready should the player try again.
    scores::send_record_replay(world(), game());
    if (ticket_request_ == 0) ticket_request_ = scores::ask_for_ticket(world(), game());
}

void ScoreHttp::on_http(const HttpReply& reply) {
    if (ticket_request_ != 0 && reply.id == ticket_request_) scores::take_ticket(game(), reply);
    // A service that takes replays says so in its answer to the record.
    if (reply.id == last_request_ && !game().run_log.scoreboard_takes_replays &&
        scores::takes_replays(reply)) {
        game().run_log.scoreboard_takes_replays = true;
        send_replay_and_ask_ahead();
    }
}

void ScoreHttp::on_release() {
    const ScoreboardSettings& s = game().scoreboard;
    // The player learns why the record was not sent.
    if (!s.enabled) {
        show_message(*this, kMessages, kNotSetUpFrame);
    } else if (!(g().hiscore > 0)) {
        show_message(*this, kMessages, kNoRecordFrame);
    } else if (near(g().score_http, kOffline)) {
        show_message(*this, kMessages, kNoConnectionFrame);
    }
    if (s.base_url.empty()) return;
    world().browser().open(scores::public_page_url(s.base_url));
}

// ---------------------------------------------------------------- console
void ScoreboardConsole::on_create() {
    const ScoreboardSettings& s = game().scoreboard;
    if (s.enabled) {
        check_connection(*this, g(), s, save_console_offline, [this, &s] {
            if (near(g().score_http, kOffline)) {
                check_connection(*this, g(), s, save_legacy_offline, [] {});
            }
        });
    }
    last_request_ = 0;
    sent_.clear();
    tag_id_ = s.test_tag_id;
    hash_key_ = s.test_hash_key;
}

void ScoreboardConsole::on_key_pressed(Key k) {
    switch (k) {
        case Key::enter:
            submit_typed_score();
            break;
        case Key::space:
            request_score_list();
            break;
        case Key::shift:
            if (!game().scoreboard.base_url.empty()) {
                world().browser().open(scores::example_page_url(game().scoreboard.base_url));
            }
            break;
        default:
            break;
    }
}

void ScoreboardConsole::submit_typed_score() {
    if (!game().scoreboard.enabled) return;
    const std::string name = world().dialogs().prompt(kNamePrompt, "");
    const std::string score = world().dialogs().prompt(kScorePrompt, "");
    const std::string digest = scores::submission_digest(world().digest(), hash_key_, name, score);
    sent(world().http().post(
        scores::submission_url(game().scoreboard.base_url, tag_id_, name, score, digest)));
}

void ScoreboardConsole::request_score_list() {
    if (!game().scoreboard.enabled) return;
    sent(world().http().post(scores::score_list_url(game().scoreboard.base_url, tag_id_)));
}

void ScoreboardConsole::sent(int request) {
    last_request_ = request;
    sent_.insert(request);
}

void ScoreboardConsole::on_http(const HttpReply& reply) {
    // Only the console's own requests are answered here; the replies to the
    // entry's posts are no business of it.
    if (!sent_.contains(reply.id)) return;
    const bool taken = reply.id == last_request_ && reply.status == 0;
    const std::string text = taken ? reply.body : kNoReply;
    world().dialogs().show_and_wait(text);
    // The service answers with a JSON object; its "status" is read and kept
    // no further. Anything else is left alone.
    last_status_ = scores::reply_status(text);
}

void ScoreboardConsole::on_draw(Canvas& c) {
    double line_y = y;
    for (const char* line : kConsoleLines) {
        c.text(kConsoleFont, line, x, line_y, Align::center, kConsoleColor, 1, 1);
        line_y += kConsoleLineHeight;
    }
}

}  // namespace vimbo::game
