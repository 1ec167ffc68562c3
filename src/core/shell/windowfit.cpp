#include "shell/windowfit.h"

#include <algorithm>

namespace zelkor::shell {

QRect fitframe(const QRect& client, const QMargins& frame, const QRect& available) {
    const QRect inner = available.marginsRemoved(frame);
    if (inner.isEmpty())
        return client;
    QRect r(client.topLeft(), client.size().boundedTo(inner.size()));
    r.moveLeft(std::clamp(r.left(), inner.left(), inner.right() + 1 - r.width()));
    r.moveTop(std::clamp(r.top(), inner.top(), inner.bottom() + 1 - r.height()));
    return r;
}

} // namespace zelkor::shell
