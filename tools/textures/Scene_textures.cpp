/*
 * Paints five textures procedurally and saves each under <data>/textures through save_texture. The
 * ice and the hall tile start from fractal noise, a sum of Tiling_noise octaves whose grids wrap
 * at the image border, and are then drawn over with QPainter. The reflection map is the station
 * interior shrunk and enlarged again, and the releaser stripes and particle glow are drawn
 * directly. Every random value comes from a fixed seed, so the same library paints the same images
 * on every run.
 */
#include "Scene_textures.h"

#include "Texture_file.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace
{

double const pi = 3.14159265358979;

// Smooth noise on a grid of `cells` that wraps at the image border, so the
// textures it makes repeat without seams.
class Tiling_noise
{
public:
    // Draws one value per grid point, cells × cells of them in row order, so the same seed always
    // gives the same grid.
    Tiling_noise(int cells, unsigned seed) : _cells(cells), _values(size_t(cells) * cells)
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        for (double& value : _values) value = unit(random);
    }

    // u, v in [0, 1).
    double at(double u, double v) const
    {
        // Bilinear blend of the four grid values around the point, weighted by smooth. For
        // example, with 4 cells and u = 0.3, x = 1.2, x0 = 1 and fx = smooth(0.2) = 0.104. Because
        // u < 1, x0 + 1 can equal _cells, and value wraps that back to 0, which is what makes the
        // edges meet.
        double const x = u * _cells;
        double const y = v * _cells;
        int const x0 = int(std::floor(x));
        int const y0 = int(std::floor(y));
        double const fx = smooth(x - x0);
        double const fy = smooth(y - y0);
        double const top = mix(value(x0, y0), value(x0 + 1, y0), fx);
        double const bottom = mix(value(x0, y0 + 1), value(x0 + 1, y0 + 1), fx);
        return mix(top, bottom, fy);
    }

private:
    // Smoothstep: it keeps 0, 0.5 and 1 and has zero slope at both ends, so cell borders leave no
    // creases.
    static double smooth(double t) { return t * t * (3.0 - 2.0 * t); }
    static double mix(double a, double b, double t) { return a + (b - a) * t; }
    double value(int x, int y) const
    {
        // The double modulo also wraps negatives: with 4 cells, x = -1 gives ((-1 % 4) + 4) % 4 =
        // 3.
        int const wx = ((x % _cells) + _cells) % _cells;
        int const wy = ((y % _cells) + _cells) % _cells;
        return _values[size_t(wy) * _cells + wx];
    }

    int _cells;
    std::vector<double> _values;
};

// Octaves of tiling noise, about 0..1.
double fractal(std::vector<Tiling_noise> const& octaves, double u, double v)
{
    // Each octave has half the weight of the one before (0.5, 0.25, …). Dividing by the summed
    // weights keeps the result in 0..1 for any number of octaves.
    double sum = 0.0;
    double amplitude = 0.5;
    double total = 0.0;
    for (Tiling_noise const& octave : octaves)
    {
        sum += octave.at(u, v) * amplitude;
        total += amplitude;
        amplitude *= 0.5;
    }
    return sum / total;
}

std::vector<Tiling_noise> noise_octaves(int first_cells, int count, unsigned seed)
{
    std::vector<Tiling_noise> octaves;
    // Each octave has twice the cells of the one before, and its seed is offset by i × 7919 so
    // octaves differ. noise_octaves(4, 6, 11) gives 4 to 128 cells with seeds 11, 7930, 15849 and
    // so on.
    for (int i = 0; i < count; ++i) octaves.emplace_back(first_cells << i, seed + unsigned(i) * 7919u);
    return octaves;
}

int channel(double value)
{
    // Rounds 0..1 to 0..255 and clamps anything outside. 0.5 gives lround(127.5) = 128.
    return std::max(0, std::min(255, int(std::lround(value * 255.0))));
}

// Frost: pale blue cloudy ice with fine bright crystal needles.
QImage ice()
{
    int const size = 512;
    QImage image(size, size, QImage::Format_RGB32);
    std::vector<Tiling_noise> const clouds = noise_octaves(4, 6, 11);
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            double const n = fractal(clouds, double(x) / size, double(y) / size);
            // Shade runs from 0.55 to 1.0, and blue stays strongest. With n = 0.5 the shade is
            // 0.775, giving rgb(154, 178, 198).
            double const shade = 0.55 + 0.45 * n;
            image.setPixel(x, y, qRgb(channel(shade * 0.78), channel(shade * 0.9), channel(shade * 1.0)));
        }
    }

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    std::mt19937 random(23);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Needles branch from seeds; each is drawn at the nine wrapped places so
    // that those crossing the border continue on the other side.
    std::function<void(QPointF, double, double, int)> needle = [&](QPointF from, double angle, double length,
                                                                   int depth) {
        QPointF const to = from + QPointF(std::cos(angle), std::sin(angle)) * length;
        // Trunks (depth 2) are wider and more opaque than twigs: alpha 150 and width 1.6 at depth
        // 2, against alpha 70 and width 0.6 at depth 0.
        painter.setPen(QPen(QColor(240, 250, 255, 70 + 40 * depth), 0.6 + 0.5 * depth));
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                painter.drawLine(from + QPointF(dx * size, dy * size), to + QPointF(dx * size, dy * size));
        if (depth == 0) return;
        // Gives 3 to 5 branches, since unit is below 1 and int(unit × 3) is 0, 1 or 2.
        int const branches = 3 + int(unit(random) * 3);
        for (int b = 0; b < branches; ++b)
        {
            double const along = 0.25 + 0.6 * unit(random);
            QPointF const start = from + (to - from) * along;
            // Each branch turns 60° to one side or the other. Its length is 25–45 % of the
            // parent's.
            double const turn = (unit(random) < 0.5 ? -1.0 : 1.0) * (pi / 3.0);
            needle(start, angle + turn, length * (0.25 + 0.2 * unit(random)), depth - 1);
        }
    };
    // Thirty-eight trunks of 30 to 90 pixels each. Every draw from random shifts all later ones,
    // so changing the order or number of calls repaints the whole frost.
    for (int i = 0; i < 38; ++i)
    {
        QPointF const seed(unit(random) * size, unit(random) * size);
        needle(seed, unit(random) * 2.0 * pi, 30.0 + 60.0 * unit(random), 2);
    }
    return image;
}

// The reflection map: the station interior, heavily blurred.
QImage blurred(QImage const& sharp)
{
    // Shrinking to 1/16 each way discards the detail, and the smooth enlargement to 256 × 128
    // spreads what remains. A 2048 × 1024 interior goes to 128 × 64 and then to 256 × 128.
    QImage const small =
        sharp.scaled(sharp.width() / 16, sharp.height() / 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return small.scaled(256, 128, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// One tile of the hall around the field, repeated ten times on each of its
// walls: dark plating in large and small panels, thin seams where tiles meet
// and one small lamp, so the walls read as a far hall without drawing the eye.
QImage background_grid()
{
    int const size = 128;
    QImage image(size, size, QImage::Format_RGB32);
    std::vector<Tiling_noise> const grain = noise_octaves(8, 4, 5);
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            double const n = fractal(grain, double(x) / size, double(y) / size);
            // Dark blue-grey with shade only between 0.8 and 1.0, so the grain stays faint.
            double const shade = 0.8 + 0.2 * n;
            image.setPixel(x, y, qRgb(channel(0.075 * shade), channel(0.09 * shade), channel(0.13 * shade)));
        }
    }

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // One tall panel on the left and two stacked on the right, inset 5 pixels from the tile edge,
    // each with a translucent face that is lighter at the top.
    for (QRectF const panel : {QRectF(5, 5, 74, 118), QRectF(84, 5, 39, 56), QRectF(84, 67, 39, 56)})
    {
        QLinearGradient face(panel.topLeft(), panel.bottomLeft());
        face.setColorAt(0.0, QColor(60, 75, 105, 45));
        face.setColorAt(1.0, QColor(0, 0, 0, 40));
        painter.setBrush(face);
        painter.setPen(QPen(QColor(95, 120, 165, 45), 1.0));
        painter.drawRoundedRect(panel, 3, 3);
    }
    // Seams on the tile border: half on each side, so neighbours meet in one line.
    QColor const seam(70, 105, 160, 110);
    for (int edge : {0, size - 1})
    {
        painter.fillRect(QRect(0, edge, size, 1), seam);
        painter.fillRect(QRect(edge, 0, 1, size), seam);
    }
    // The centre of the upper right panel: x = 84 + 39/2 ≈ 103 and y = 5 + 56/2 = 33. Its glow
    // fades to transparent over a radius of 20 around a bright core of radius 3.
    QPointF const lamp(103, 33);
    QRadialGradient glow(lamp, 20);
    glow.setColorAt(0.0, QColor(140, 190, 255, 110));
    glow.setColorAt(1.0, QColor(140, 190, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(lamp, 20, 20);
    painter.setBrush(QColor(200, 228, 255));
    painter.drawEllipse(lamp, 3, 3);
    return image;
}

QImage molecule_releaser()
{
    int const width = 256, height = 128;
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The metal is brightest at mid-height. The light stripes repeat every 32 pixels, and each
    // leans 16 pixels across the image's height.
    QLinearGradient metal(0, 0, 0, height);
    metal.setColorAt(0.0, QColor(70, 80, 140));
    metal.setColorAt(0.5, QColor(150, 160, 220));
    metal.setColorAt(1.0, QColor(50, 58, 110));
    painter.fillRect(image.rect(), metal);
    painter.setPen(QPen(QColor(230, 235, 255, 160), 3));
    for (int x = 16; x < width; x += 32) painter.drawLine(x, 0, x + 16, height);
    return image;
}

// A soft round glow, white so that drawing tints it.
QImage particle()
{
    int const size = 64;
    // Unlike the other textures, this one has alpha and starts fully transparent. The glow is
    // opaque at the centre, alpha 150 at 35 % of the radius and 0 at the rim.
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(QPointF(size / 2.0, size / 2.0), size / 2.0);
    glow.setColorAt(0.0, QColor(255, 255, 255, 255));
    glow.setColorAt(0.35, QColor(255, 255, 255, 150));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(image.rect());
    return image;
}

} // namespace

bool paint_scene_textures(QDir const& data, QImage const& station_interior)
{
    // The directory is made first, because save_texture only builds the file path inside it.
    data.mkpath("textures");

    // Using &= means every texture is still attempted after a failure. The result is true only if
    // all five were saved.
    bool written = true;
    written &= save_texture(ice(), data, "ice_texture.png");
    written &= save_texture(blurred(station_interior), data, "iss_interior_1_blurred.png");
    written &= save_texture(background_grid(), data, "background_grid.png");
    written &= save_texture(molecule_releaser(), data, "molecule_releaser.png");
    written &= save_texture(particle(), data, "particle.png");
    return written;
}
