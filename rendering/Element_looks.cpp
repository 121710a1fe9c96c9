/*
 * Turns element state into plain colours, particle lists and gauge or arrow geometry without any
 * GL calls, so the element draw visitor only has to issue the draws.
 */
#include "rendering/Element_looks.h"

#include "rendering/Temperature_shade.h"
#include "simulation/Color_palette.h"

#include <algorithm>
#include <cmath>

namespace
{

// Eases 0..1 onto 0..1, slow at both ends; both branches give 0.5 at x = 0.5, so the curve is
// continuous, and x = 0.25 gives 0.125.
float in_out_quadratic(float x)
{
    return x < 0.5f ? 2.f * x * x : 1.f - 2.f * (1.f - x) * (1.f - x);
}

} // namespace

Color brownian_color(float strength)
{
    float const c = temperature_shade(strength);
    return Color(c, 0.f, 1.f - c);
}

std::vector<Particle> tractor_particles_to_draw(std::list<Particle> const& stream)
{
    std::vector<Particle> drawn(stream.begin(), stream.end());
    for (Particle& particle : drawn) particle.color.a = 1.f - particle.age;
    return drawn;
}

Color charged_barrier_color(float charge)
{
    // Charges beyond 50 would push the grey negative.
    float const q = std::clamp(charge / 50.f, -1.f, 1.f);
    // Zero charge takes entry 6, but its weight is then 0, so the result is plain grey 0.8.
    Color const& pole = color_palette()[q >= 0.f ? 6 : 7];
    // For example, charge 25 gives q = 0.5, so each channel is 0.4 + 0.5 times the pole's channel.
    float const grey = 0.8f * (1.f - std::abs(q));
    float const weight = std::abs(q);
    return Color(grey + weight * pole.r, grey + weight * pole.g, grey + weight * pole.b);
}

std::vector<Gauge_cell> gauge_cells(int required, int captured)
{
    std::vector<Gauge_cell> cells;
    for (int i = 0; i < required; ++i)
    {
        float const bottom = float(i) / float(required);
        // With required 4, the cells start at 0, 0.25, 0.5 and 0.75 and are each 0.225 tall, which
        // leaves a 0.025 gap above each one.
        cells.push_back(Gauge_cell{bottom, bottom + 0.9f / float(required), i < captured});
    }
    return cells;
}

Color4 gauge_cell_color(bool filled)
{
    return filled ? Color4(0.1f, 0.7f, 0.2f, 0.8f) : Color4(0.4f, 0.5f, 0.4f, 0.6f);
}

int ring_arc_steps(int required)
{
    float const s = float(std::max(64, 6 * required));
    // There are at least 64 steps per full turn, or 6 per molecule, and each arc gets its 0.9 /
    // required share. Required 4 gives 14 steps and required 100 gives 5. Callers skip required
    // below 1.
    return std::max(2, int(s * 0.9f / float(required)));
}

std::optional<Release_arrow> release_arrow(int released, int max_molecules, float release_progress, float extent_x)
{
    if (max_molecules - released < 1) return std::nullopt;
    float const p = release_progress;
    // A triangle wave over the cycle: p = 0.25 gives 0.5, p = 0.5 gives 1 and p = 0.75 gives 0.5
    // again.
    float const x = p < 0.5f ? 2.f * p : 1.f - 2.f * (p - 0.5f);
    float const a = extent_x / 2.f * in_out_quadratic(x);
    float const f = 1.f - float(released) / float(max_molecules);
    // With 0 of 10 released, f is 1, the arrow ends at 12 + a and the head is 0.2. At 8 of 10, f
    // is 0.2, the arrow ends at 4 + a and the head is 1.
    return Release_arrow{a, f * 10.f + 2.f + a, 1.f - std::max(f - 0.2f, 0.f)};
}
