/*
 * Unpacks colour numbers that hold red in the lowest byte, so 0xFF0000 is blue; an index outside
 * utilcolours gives black.
 */
#include "data/hbqutils.h"

namespace zelkor::data {

// --- Colours ---------------------------------------------------------------------------------

QColor colorFromBgr(std::uint32_t bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

QColor utilColor(int index) {
    if (index < 0 || index >= int(utilcolours.size()))
        return QColor(Qt::black);
    return colorFromBgr(utilcolours[size_t(index)]);
}

} // namespace zelkor::data
