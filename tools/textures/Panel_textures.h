#ifndef TOOLS_TEXTURES_PANEL_TEXTURES_H
#define TOOLS_TEXTURES_PANEL_TEXTURES_H

#include <QDir>

// Paints the control panels that lie under the property knobs of heating
// boxes, charged barriers and tractors into <data>/textures: one scale under
// each knob's track, its end marks where the knob stops. Says whether every
// file was written.
bool write_panel_textures(QDir const& data);

#endif
