#pragma once

#include <QMargins>
#include <QRect>

namespace zelkor::shell {

// The client rectangle of a window whose frame (title bar and borders, the
// margins) must lie inside the screen's available area: as large as asked,
// no larger than the area less the frame, moved in where it would stick out.
QRect fitframe(const QRect& client, const QMargins& frame, const QRect& available);

} // namespace zelkor::shell
