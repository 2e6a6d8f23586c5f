// The score screen: the record, the last run's score, the new-record banner
// and the two ways on (play again, back to the menu).
#pragma once

#include "core/canvas.hpp"
#include "game/game.hpp"

namespace vimbo::game {

// Leaving the score screen for `target`: its sounds stop and the music the
// run paused comes back.
void leave_score_screen(World& world, const GlobalState& g, std::string_view target);

// Decides between the banner and the normal display and keeps the offline
// flag of the scoreboard up to date. Draws nothing.
class ScoreMaster final : public Actor {
public:
    // 0 while the banner may not be dismissed yet, 1 after.
    double score_banner = 0;

protected:
    void on_create() override;
    void on_timer(int i) override;
    void on_draw(Canvas&) override {}

private:
    void create_normal_display();
};

// "¡NUEVO RÉCORD!": saves the record the moment it appears and holds the
// screen until the player dismisses it.
// It shows the new record's number and, once it may be dismissed, how.
class ScoreBanner final : public Actor {
protected:
    void on_create() override;
    void on_release() override;
    void on_draw(Canvas& c) override;
};

// A filled box framed by a double outline, holding the kind's picture and a
// value below it.
class ScoreFramedDisplay : public Actor {
protected:
    void on_create() override;
    void on_draw(Canvas& c) override;
    virtual double value() const = 0;
    virtual double value_y() const = 0;
};

// The record.
class ScoreHighscore final : public ScoreFramedDisplay {
protected:
    double value() const override { return g().hiscore; }
    double value_y() const override;
};

// The last run's score.
class ScoreNewscore final : public ScoreFramedDisplay {
protected:
    double value() const override { return g().gamescore; }
    double value_y() const override;
};

// Both buttons silence the score screen's sounds, bring the music back and
// leave for their screen; the run's card stays behind.
class ScoreLeaveButton : public Button {
protected:
    void on_release() override;
    virtual const char* target() const = 0;
};

class ScoreRetry final : public ScoreLeaveButton {
protected:
    void on_create() override;
    const char* target() const override;
};

class ScoreBack final : public ScoreLeaveButton {
protected:
    void on_create() override { anim_speed = 0; }
    const char* target() const override;
};

}  // namespace vimbo::game
