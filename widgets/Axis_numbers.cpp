#include "widgets/Axis_numbers.h"

#include "widgets/Draggable_statistics.h"

#include <algorithm>
#include <cmath>

namespace
{

// Past this a float has no digits left to show.
int const most_decimals = 9;

// A value that rounds to zero shows without a sign.
QString without_minus_zero(QString const& text)
{
    bool const zero = std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() && c != '0'; });
    return zero && text.startsWith('-') ? text.mid(1) : text;
}

QString fixed(double value, int decimals)
{
    return without_minus_zero(QString::number(value, 'f', decimals));
}

QString scientific(double value, int digits)
{
    return without_minus_zero(QString::number(value, 'g', digits));
}

bool close_enough(QString const& text, double value, double tolerance)
{
    return std::abs(text.toDouble() - value) <= tolerance;
}

std::pair<QString, QString> number_texts(double low, double high)
{
    bool const equal = low == high;
    // Drawn over the span, an end is read against it; a flat line has none.
    double const tolerance = 0.1 * (equal ? std::abs(low) : std::abs(high - low));
    for (int decimals = 0; decimals <= most_decimals; ++decimals)
    {
        QString const bottom = fixed(low, decimals), top = fixed(high, decimals);
        if ((equal || bottom != top) && close_enough(bottom, low, tolerance) && close_enough(top, high, tolerance))
            return {bottom, top};
    }
    // A double tells any two values apart in 17 significant digits.
    for (int digits = 1;; ++digits)
    {
        QString const bottom = scientific(low, digits), top = scientific(high, digits);
        bool const shown = close_enough(bottom, low, tolerance) && close_enough(top, high, tolerance);
        if (((equal || bottom != top) && shown) || digits >= 17) return {bottom, top};
    }
}

} // namespace

std::pair<QString, QString> axis_texts(float min, float max, int format)
{
    if (format == Draggable_statistics::Plain_number) return number_texts(double(min), double(max));
    if (format != Draggable_statistics::Percentage) return {};
    auto const [bottom, top] = number_texts(double(min) * 100.0, double(max) * 100.0);
    return {bottom + "%", top + "%"};
}
