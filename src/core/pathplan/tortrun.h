#pragma once

// The tortuosity run of the planning window: the sections of the scenario's
// `pcsect` (stored and saved by the caller) build the calculation path from
// the planned or actual path, through the same section engine as the path
// editor's tortuosity wizard (wellbore/pathsampling.h). The working snapshots
// "sect1", "interp" and "trans" are written as the run takes them, the
// sections with the seeds drawn as "pcsteps"; only a run that succeeds
// replaces "path" and the global `path`.

#include "data/status.h"

#include <QString>

#include <functional>

namespace zelkor::pathplan {

Status calctort(double vsectAzimuth, const std::function<void(const QString&)>& status = {});

} // namespace zelkor::pathplan
