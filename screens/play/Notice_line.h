#ifndef SCREENS_PLAY_NOTICE_LINE_H
#define SCREENS_PLAY_NOTICE_LINE_H

#include <string>

// A line of text over the play screen that fades in, stays a few seconds and
// fades out: what the player is told at a click that needs no box to close.
// Time is the frames', so the line goes while the simulation stands still.
class Notice_line
{
public:
    static constexpr float fade_in_time = 0.2f;
    static constexpr float hold_time = 3.f;
    static constexpr float fade_out_time = 0.5f;

    // Shows the text from the start, in place of the one showing.
    void show(std::string const& text);
    void update(float dt);

    bool is_showing() const { return _age >= 0.f; }
    // 0 to 1 while showing, 0 once gone.
    float get_alpha() const;
    std::string const& get_text() const { return _text; }

private:
    std::string _text;
    // Seconds since shown; negative when nothing shows.
    float _age = -1.f;
};

#endif
