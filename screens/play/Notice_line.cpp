/*
 * Advances a notice's age by frame time and derives its alpha, which rises over fade_in_time,
 * stays at 1 while held, then falls; at the end the age goes to -1.
 */
#include "screens/play/Notice_line.h"

#include <algorithm>

void Notice_line::show(std::string const& text)
{
    _text = text;
    _age = 0.f;
}

void Notice_line::update(float dt)
{
    if (!is_showing()) return;
    _age += dt;
    if (_age >= fade_in_time + hold_time + fade_out_time) _age = -1.f;
}

float Notice_line::get_alpha() const
{
    if (!is_showing()) return 0.f;
    if (_age < fade_in_time) return _age / fade_in_time;
    float const fading = _age - fade_in_time - hold_time;
    // For example, at age 3.45 fading is 0.25, so alpha is 0.5.
    return fading <= 0.f ? 1.f : std::max(1.f - fading / fade_out_time, 0.f);
}
