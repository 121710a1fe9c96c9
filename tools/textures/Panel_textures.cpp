/*
 * Paints the translucent control-panel textures for the heat, tractor and charged-barrier
 * elements. write_panel_textures builds one Panel_style per element: an accent colour, a title, an
 * icon painter and one Scale per knob row. panel() paints a glass plate, then a scale for each row
 * through paint_scale, then the icon and title wherever paint_icon_and_title finds room. Every
 * position comes from the element_panel constants, mapped by texel() from the element's x-z frame
 * into image texels, so the painted bars land under the knobs' tracks.
 */
#include "Panel_textures.h"

#include "rendering/Element_panel_geometry.h"

#include "Texture_file.h"

#include <QFontMetrics>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>
#include <vector>

namespace
{

double const pi = 3.14159265358979;

// Square texels: this many to a unit of the element's frame, either way.
double const texels_per_unit = 50.0;
// The image size follows the panel's extent in the element's frame; a half_width of 2, for
// instance, gives 2 * 2 * 50 = 200 texels across.
int const panel_width = int(std::lround(2.0 * element_panel::half_width * texels_per_unit));
int const panel_height = int(std::lround(2.0 * element_panel::half_height * texels_per_unit));

// Where a point of the panel, given in the element's x-z frame, lies in the
// image. The quad takes s from 0 to 1 as x goes across the panel and t from 0
// to 1 as z goes up it; textures are uploaded with the image's last row first,
// so t = 0 is the image's bottom edge.
QPointF texel(double x, double z)
{
    // x = half_width gives s = 1, the right edge; z = centre_z gives t = 0.5, the middle row. The
    // y coordinate uses 1 - t because QImage counts rows from the top.
    double const s = (x / element_panel::half_width + 1.0) / 2.0;
    double const t = ((z - element_panel::centre_z) / element_panel::half_height + 1.0) / 2.0;
    return QPointF(s * panel_width, (1.0 - t) * panel_height);
}

// Used to keep end labels and the icon clear of the knob that slides along each bar.
double const knob_radius = element_panel::knob_half_size * texels_per_unit;

// What one end of a scale says: a word, or chevrons pointing that way when the
// setting is a direction.
struct End_label
{
    QString text;
    QColor color;
    // Zero means paint the text; otherwise the sign is the direction the chevrons point, -1 left
    // and 1 right.
    int chevrons = 0;
    // An upper bound only: fitted_font shrinks it until the text fits the label box.
    int pixel_size = 34;
};

// The scale under one knob, from the property's lowest value to its highest.
struct Scale
{
    QString caption; // empty where the panel's title says it
    End_label low;
    End_label high;
};

struct Panel_style
{
    QColor accent;
    QString title;
    std::function<void(QPainter&, QRectF const&)> draw_icon;
    // Its size sets how many bars are painted and where the band under the last row starts.
    std::vector<Scale> scales; // one per knob row, in the knobs' order
};

QFont bold_font(int pixel_size)
{
    QFont font("Sans");
    font.setBold(true);
    font.setPixelSize(pixel_size);
    return font;
}

// The largest bold font up to `pixel_size` in which `text` fits `width`.
QFont fitted_font(QString const& text, int pixel_size, double width)
{
    QFont font = bold_font(pixel_size);
    while (pixel_size > 8 && QFontMetrics(font).horizontalAdvance(text) > width) font.setPixelSize(--pixel_size);
    return font;
}

void paint_chevrons(QPainter& painter, QPointF const& centre, int direction, QColor const& color)
{
    painter.setPen(QPen(color, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    for (int i = -1; i <= 1; ++i)
    {
        // Three chevrons 18 texels apart, each tip pushed 8 toward the direction, with arms
        // trailing 14 behind it; with centre x 100 and direction 1 the tips fall at 90, 108 and
        // 126.
        double const tip = centre.x() + i * 18 + direction * 8;
        QPolygonF chevron;
        chevron << QPointF(tip - direction * 14, centre.y() - 13) << QPointF(tip, centre.y())
                << QPointF(tip - direction * 14, centre.y() + 13);
        painter.drawPolyline(chevron);
    }
}

void paint_end_label(QPainter& painter, End_label const& label, QRectF const& box)
{
    // Chevrons take precedence, so a label that has them never shows its text.
    if (label.chevrons != 0)
    {
        paint_chevrons(painter, box.center(), label.chevrons, label.color);
        return;
    }
    painter.setFont(fitted_font(label.text, label.pixel_size, box.width()));
    painter.setPen(label.color);
    painter.drawText(box, Qt::AlignCenter, label.text);
}

// The bar runs from the knob's lowest stop to its highest, with an end mark
// at each stop and a tick at every tenth between; the words sit above the end
// marks, clear of the knob.
void paint_scale(QPainter& painter, Scale const& scale, int row)
{
    // Both ends sit at ±track_half_range on the row's z, the same stops the knob reaches, so the
    // end marks line up with the knob's travel.
    double const z = element_panel::row_z(row);
    QPointF const low = texel(-element_panel::track_half_range, z);
    QPointF const high = texel(element_panel::track_half_range, z);
    double const length = high.x() - low.x();

    // A 16-texel bar centred on the row line, shaded from the low end's colour to the high end's.
    QRectF const bar(low.x(), low.y() - 8, length, 16);
    QLinearGradient range(bar.topLeft(), bar.topRight());
    range.setColorAt(0.0, scale.low.color);
    range.setColorAt(1.0, scale.high.color);
    painter.setPen(Qt::NoPen);
    painter.setBrush(range);
    painter.drawRect(bar);

    painter.setPen(QPen(QColor(255, 255, 255, 130), 3, Qt::SolidLine, Qt::FlatCap));
    // Nine ticks at each tenth, hanging 4 texels below the bar; the middle one (tick 5) is 22 long
    // and the rest 12. The two ends get the taller end marks instead.
    for (int tick = 1; tick < 10; ++tick)
    {
        double const x = low.x() + length * tick / 10.0;
        double const tick_length = tick == 5 ? 22 : 12;
        painter.drawLine(QPointF(x, bar.bottom() + 4), QPointF(x, bar.bottom() + 4 + tick_length));
    }
    painter.setPen(QPen(QColor(255, 255, 255), 6, Qt::SolidLine, Qt::FlatCap));
    for (QPointF const& end : {low, high})
        painter.drawLine(QPointF(end.x(), end.y() - 26), QPointF(end.x(), end.y() + 26));

    double const label_height = 40;
    // Image y grows downward, so subtracting places the label boxes' bottom edge knob_radius + 4
    // above the row line, clear of the knob.
    double const label_bottom = low.y() - knob_radius - 4;
    double const label_width = 130;
    paint_end_label(painter, scale.low,
                    QRectF(low.x() - label_width / 2, label_bottom - label_height, label_width, label_height));
    paint_end_label(painter, scale.high,
                    QRectF(high.x() - label_width / 2, label_bottom - label_height, label_width, label_height));
    if (!scale.caption.isEmpty())
    {
        // The caption fills the span between the two end labels; with a 500-texel bar it gets 500
        // − 2 × 75 = 350 texels.
        double const margin = label_width / 2 + 10;
        QRectF const between(low.x() + margin, label_bottom - label_height, length - 2 * margin, label_height);
        painter.setFont(fitted_font(scale.caption, 30, between.width()));
        painter.setPen(QColor(235, 240, 250, 200));
        painter.drawText(between, Qt::AlignCenter, scale.caption);
    }
}

// The icons are drawn for a 200 x 200 box.
void paint_icon(QPainter& painter, Panel_style const& style, QRectF const& box)
{
    // save/restore keeps the translate and scale below from affecting the title and anything
    // painted later.
    painter.save();
    painter.translate(box.topLeft());
    // Icons are designed in 200 × 200 units; a 150-texel box scales them by 0.75.
    painter.scale(box.width() / 200.0, box.height() / 200.0);
    QRectF const design(0, 0, 200, 200);
    painter.setPen(Qt::NoPen);
    // A faint halo in the accent colour at alpha 45, reaching 10 units past the design box.
    painter.setBrush(QColor(style.accent.red(), style.accent.green(), style.accent.blue(), 45));
    painter.drawEllipse(design.adjusted(-10, -10, 10, 10));
    style.draw_icon(painter, design);
    painter.restore();
}

void paint_title(QPainter& painter, QString const& title, QRectF const& box, int alignment, int pixel_size)
{
    painter.setFont(fitted_font(title, pixel_size, box.width()));
    painter.setPen(QColor(235, 240, 250));
    painter.drawText(box, alignment, title);
}

// The icon and title go where no knob runs: under the last row of knobs when
// there is room, else in the column left of the tracks.
void paint_icon_and_title(QPainter& painter, Panel_style const& style)
{
    int const rows = int(style.scales.size());
    // The free band starts just below the last knob row's reach and ends 18 texels above the
    // image's bottom.
    double const band_top = texel(0, element_panel::row_z(rows - 1)).y() + knob_radius + 12;
    double const band_bottom = panel_height - 18;
    // With at least 140 texels of band, the icon (at most 150 square) and a 72-px title sit side
    // by side, centred as one group across the panel.
    if (band_bottom - band_top >= 140)
    {
        double const side = std::min(150.0, band_bottom - band_top);
        double const gap = 30;
        int const title_size = 72;
        double const title_width = QFontMetrics(bold_font(title_size)).horizontalAdvance(style.title);
        double const left = (panel_width - (side + gap + title_width)) / 2;
        double const top = (band_top + band_bottom - side) / 2;
        paint_icon(painter, style, QRectF(left, top, side, side));
        paint_title(painter, style.title, QRectF(left + side + gap, top, title_width + 2, side),
                    Qt::AlignLeft | Qt::AlignVCenter, title_size);
        return;
    }
    double const column_left = 24;
    // Otherwise the icon fills the column between x = 24 and just left of the lowest knob stop,
    // with a 44-px title 16 below it, both centred vertically.
    double const column_right = texel(-element_panel::track_half_range, 0).x() - knob_radius - 12;
    double const side = column_right - column_left;
    double const title_height = 44;
    double const top = (panel_height - (side + 16 + title_height)) / 2;
    paint_icon(painter, style, QRectF(column_left, top, side, side));
    paint_title(painter, style.title, QRectF(column_left, top + side + 16, side, title_height), Qt::AlignCenter,
                int(title_height));
}

QImage panel(Panel_style const& style)
{
    // ARGB32 cleared to transparent, so only the painted plate shows; the glass stays partly
    // see-through (alpha 215 to 200), while the bars and end marks are opaque.
    QImage image(panel_width, panel_height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // Inset 6 so the 5-px accent border stays inside the image; a faint inner outline runs 9
    // texels further in.
    QRectF const plate = QRectF(image.rect()).adjusted(6, 6, -6, -6);
    QLinearGradient glass(plate.topLeft(), plate.bottomLeft());
    glass.setColorAt(0.0, QColor(34, 44, 62, 215));
    glass.setColorAt(1.0, QColor(12, 16, 26, 200));
    painter.setBrush(glass);
    painter.setPen(QPen(style.accent, 5));
    painter.drawRoundedRect(plate, 34, 34);
    painter.setPen(QPen(QColor(255, 255, 255, 40), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(plate.adjusted(9, 9, -9, -9), 26, 26);

    // Each scale's index in the vector is its knob row.
    for (size_t row = 0; row < style.scales.size(); ++row) paint_scale(painter, style.scales[row], int(row));
    paint_icon_and_title(painter, style);
    return image;
}

void draw_thermometer(QPainter& painter, QRectF const& box)
{
    QPointF const bulb(box.center().x(), box.bottom() - 42);
    // The tube runs from 14 below the top to 70 above the bottom; the mercury fill extends 10 past
    // the tube's end into the bulb and leaves the top 40 empty.
    QRectF const tube(box.center().x() - 20, box.top() + 14, 40, box.height() - 70);
    painter.setPen(QPen(QColor(240, 240, 250), 8));
    painter.setBrush(QColor(30, 36, 50));
    painter.drawRoundedRect(tube, 20, 20);
    painter.drawEllipse(bulb, 38, 38);
    QLinearGradient mercury(tube.bottomLeft(), tube.topLeft());
    mercury.setColorAt(0.0, QColor(255, 60, 30));
    mercury.setColorAt(1.0, QColor(80, 120, 255));
    painter.setPen(Qt::NoPen);
    painter.setBrush(mercury);
    painter.drawRoundedRect(tube.adjusted(10, 40, -10, 10), 10, 10);
    painter.setBrush(QColor(255, 70, 35));
    painter.drawEllipse(bulb, 27, 27);
    // Waves of heat beside the tube.
    painter.setPen(QPen(QColor(255, 140, 60), 7, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    for (int side : {-1, 1})
    {
        QPainterPath wave;
        double const x = box.center().x() + side * 68;
        wave.moveTo(x, box.top() + 40);
        for (int i = 1; i <= 4; ++i)
            wave.quadTo(x + side * 14 * ((i % 2) ? 1 : -1), box.top() + 40 + i * 22 - 11, x, box.top() + 40 + i * 22);
        painter.drawPath(wave);
    }
}

void draw_tractor(QPainter& painter, QRectF const& box)
{
    QPointF const centre = box.center();
    // A wheel with spokes, driving a stream of chevrons to the right.
    QPointF const hub = centre + QPointF(-38, 0);
    painter.setPen(QPen(QColor(240, 240, 250), 9));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(hub, 46, 46);
    for (int spoke = 0; spoke < 6; ++spoke)
    {
        // Six spokes 60° apart, offset by 30° so that two are vertical and none is horizontal.
        double const angle = spoke * pi / 3.0 + pi / 6.0;
        painter.drawLine(hub, hub + QPointF(46 * std::cos(angle), 46 * std::sin(angle)));
    }
    painter.setPen(QPen(QColor(255, 120, 40), 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (int i = 0; i < 3; ++i)
    {
        // Three right-pointing chevrons at centre + 36, 62 and 88.
        double const x = centre.x() + 36 + i * 26;
        QPolygonF chevron;
        chevron << QPointF(x - 12, centre.y() - 30) << QPointF(x + 10, centre.y()) << QPointF(x - 12, centre.y() + 30);
        painter.drawPolyline(chevron);
    }
}

void draw_charges(QPainter& painter, QRectF const& box)
{
    // A larger disc up and left with a plus drawn as two strokes, and a smaller disc down and
    // right with a single-stroke minus.
    QPointF const positive(box.center().x() - 40, box.center().y() - 30);
    QPointF const negative(box.center().x() + 42, box.center().y() + 34);
    painter.setPen(QPen(QColor(240, 240, 250), 7));
    painter.setBrush(QColor(204, 77, 204));
    painter.drawEllipse(positive, 52, 52);
    painter.setBrush(QColor(128, 204, 77));
    painter.drawEllipse(negative, 46, 46);
    painter.setPen(QPen(QColor(255, 255, 255), 12, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(positive + QPointF(-24, 0), positive + QPointF(24, 0));
    painter.drawLine(positive + QPointF(0, -24), positive + QPointF(0, 24));
    painter.drawLine(negative + QPointF(-22, 0), negative + QPointF(22, 0));
}

} // namespace

bool write_panel_textures(QDir const& data)
{
    // Makes the textures directory itself, so the function does not depend on its caller having
    // done so.
    data.mkpath("textures");
    QColor const cold(70, 130, 255), hot(255, 70, 40);
    // Each Scale reads caption, low end, high end; the caption is empty where the title already
    // names the setting.
    Panel_style const heat{QColor(255, 110, 60), "HEAT", draw_thermometer, {{"", {"cold", cold}, {"hot", hot}}}};
    QColor const negative(128, 204, 77), positive(204, 77, 204);
    Panel_style const charge{QColor(204, 77, 204),
                             "CHARGE",
                             draw_charges,
                             {{"", {"−", negative.lighter(120), 0, 56}, {"+", positive.lighter(130), 0, 56}}}};
    // The knobs' rows follow the property names: "radius", then "tractor_strength".
    QColor const near(175, 175, 200), far(255, 160, 70);
    // The DRIVE ends carry no text, only chevrons pointing left and right.
    QColor const leftwards(110, 170, 255), rightwards(255, 140, 40);
    Panel_style const tractor{
        QColor(255, 150, 50),
        "TRACTOR",
        draw_tractor,
        {{"REACH", {"short", near}, {"long", far}}, {"DRIVE", {"", leftwards, -1}, {"", rightwards, 1}}}};

    // Uses &= so every panel is attempted even after a failed save; the result is false if any
    // save failed.
    bool written = true;
    written &= save_texture(panel(heat), data, "brownian_panel.png");
    written &= save_texture(panel(tractor), data, "tractor_panel.png");
    written &= save_texture(panel(charge), data, "panel_charged_barrier.png");
    return written;
}
