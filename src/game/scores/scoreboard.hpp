// The online scoreboard client: the entry of the score screen, which posts
// the record and opens the public page, and the keyboard test console.
#pragma once

#include <set>
#include <string>

#include "core/canvas.hpp"
#include "game/game.hpp"

namespace vimbo::game {

// "RANKING ONLINE": posts the record once when it appears (online, record
// above 0) and opens the public scoreboard page when tapped; with the
// scoreboard off or offline a tap also says so. Never reads the reply.
class ScoreHttp final : public Button {
public:
    int last_request() const { return last_request_; }

protected:
    void on_create() override;
    void on_release() override;
    void on_http(const HttpReply& reply) override;

private:
    void post_record();
    void send_replay_and_ask_ahead();
    int last_request_ = 0;
    int ticket_request_ = 0;  // a run ticket asked for, for the next run
};

// A test console for the service on the test scoreboard: Enter submits a
// typed name and score, Space asks for the score list, Shift opens the
// example page; the reply to each of its own requests is shown raw.
class ScoreboardConsole final : public Actor {
public:
    int last_request() const { return last_request_; }
    // The "status" of the last reply that was a JSON object holding one, as
    // JSON text; "" when the last reply was anything else.
    const std::string& last_status() const { return last_status_; }

protected:
    void on_create() override;
    void on_key_pressed(Key k) override;
    void on_http(const HttpReply& reply) override;
    void on_draw(Canvas& c) override;

private:
    void submit_typed_score();
    void request_score_list();
    void sent(int request);
    int last_request_ = 0;
    std::set<int> sent_;  // every request this console sent
    std::string tag_id_;
    std::string hash_key_;
    std::string last_status_;
};

}  // namespace vimbo::game
