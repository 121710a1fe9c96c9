#ifndef WIDGETS_AXIS_NUMBERS_H
#define WIDGETS_AXIS_NUMBERS_H

#include <QString>

#include <utility>

// The numbers at the bottom and top of a statistics plot's axis, for the plot's
// value format (Draggable_statistics::Value_format): the values, or their
// percentages (x 100, with "%"). Both ends get the fewest decimals, the same
// for both, that tell them apart and put neither off by more than a tenth of
// the span between them (of its own size, when the ends are equal). Whole
// numbers thus stay whole; ends too small or too close for nine decimals show
// in scientific form. A format without numbers gives two empty texts.
std::pair<QString, QString> axis_texts(float min, float max, int format);

#endif
