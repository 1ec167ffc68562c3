#include "pathplan/tortrun.h"

#include "data/dataset.h"
#include "data/sink.h"
#include "data/store.h"
#include "wellbore/pathsampling.h"

namespace zelkor::pathplan {

Status calctort(double vsectAzimuth, const std::function<void(const QString&)>& status) {
    wellbore::PathRunInputs in;
    if (Status st = wellbore::readpathruninputs(in, vsectAzimuth); !st)
        return st;
    in.report.status = status;
    wellbore::PathRunResult out;
    const Status run = wellbore::createpath(in, out);
    const Status saved = wellbore::savepathrun(out, bool(run), in.report);

    // The sections as run, with the seeds they were given, for the record of the run.
    in.report.say(data::translatetext(QStringLiteral("Saving steps to file")));
    const Status steps = data::savescen(data::table(QStringLiteral("pcsect")), QStringLiteral("pcsteps"));
    if (run && saved && steps) {
        in.report.say(data::translatetext(QStringLiteral("Completed")));
        return steps;
    }
    // A failed run still saves what it drew: every failure is reported.
    QStringList failed;
    for (const Status* st : {&run, &saved, &steps})
        if (!*st && !st->message().isEmpty())
            failed << st->message();
    return Status::error(failed.join(u'\n'));
}

} // namespace zelkor::pathplan
