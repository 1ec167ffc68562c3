#pragma once

// The program's own icon, drawn in code so it scales to every size a window
// manager asks for: a derrick over a well path that builds from vertical.

#include <QIcon>

namespace zelkor::app {

QIcon appicon();

} // namespace zelkor::app
