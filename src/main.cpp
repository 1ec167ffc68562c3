// The program: the application object, the main window (whose creation runs
// the whole start-up), then the message loop until the main window closes.

#include "common/appicon.h"
#include "common/forms.h"
#include "common/messages.h"
#include "shell/application.h"
#include "shell/mainform.h"

#include <QGuiApplication>
#include <QScreen>

int main(int argc, char* argv[]) {
    zelkor::app::Application app(argc, argv);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::setApplicationName(QStringLiteral("ZELKOR"));
    // The main window's caption names the program; a display name would
    // repeat it in every title bar.
    QApplication::setWindowIcon(zelkor::app::appicon());
    zelkor::app::installCoreSinks();
    zelkor::app::registerAllForms();

    zelkor::app::Tmfmain mfmain;
    QGuiApplication::restoreOverrideCursor();
    if (!mfmain.started())
        return 1;
    // Maximised also where no window manager acts on the request.
    if (QScreen* screen = mfmain.screen())
        mfmain.setGeometry(screen->availableGeometry());
    mfmain.showMaximized();
    return app.exec();
}
