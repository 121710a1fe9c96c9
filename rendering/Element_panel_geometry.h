#ifndef RENDERING_ELEMENT_PANEL_GEOMETRY_H
#define RENDERING_ELEMENT_PANEL_GEOMETRY_H

// Where an element's control panel lies and where its property knobs run, in
// the element's own frame (x along the panel, z up). The handle box places the
// knobs, the panel visitor places the panel and the texture tool paints each
// scale under its knob from these same numbers, so a scale's end marks are
// where its knob stops. Plain numbers only: the texture tool includes this
// without the game's libraries.
namespace element_panel
{

// The panel: a quad over -1..1 scaled to these half sizes, centred below the
// element; it lies just in front of the element's near face.
constexpr float half_width = 8.24f;
constexpr float half_height = 3.47f;
constexpr float centre_z = -5.f;

// A knob runs from -track_half_range to +track_half_range in x, from the
// property's lowest value to its highest.
constexpr float track_half_range = 3.9f;

// A knob is drawn this far each way about its place; what must stay readable
// keeps clear of it.
constexpr float knob_half_size = 0.9f;

// One row per ranged float property, in name order, downwards from the first.
constexpr float first_row_z = -3.6f;
constexpr float row_spacing = 3.f;

constexpr float row_z(int index)
{
    return first_row_z - row_spacing * float(index);
}

} // namespace element_panel

#endif
