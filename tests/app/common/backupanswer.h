#pragma once

// The backup question that ends every shutdown of the main window, answered in
// window tests through the dialog driver: the test program answers "Exit" (the
// program ends without a copy) unless a test picks another button for a scope.
// The real dialog is shown and its button clicked, so OK really backs up; a
// dialog left open is closed by the driver, so a close never waits for a user.

#include "common/forms.h"

#include <QDialog>
#include <QPushButton>

#include <functional>

namespace zelkor::test {

inline void answerBackup(const char* button, std::function<void(QDialog*)> look = {}) {
    app::setDialogDriver(QStringLiteral("dfbackup"), [button, look](QDialog* d) {
        if (look)
            look(d);
        if (auto* b = d->findChild<QPushButton*>(QString::fromLatin1(button)))
            b->click();
    });
}

// Another answer for the life of the object, then "Exit" again.
class BackupAnswer {
public:
    explicit BackupAnswer(const char* button, std::function<void(QDialog*)> look = {}) {
        answerBackup(button, std::move(look));
    }
    ~BackupAnswer() { answerBackup("btnexit"); }
    BackupAnswer(const BackupAnswer&) = delete;
    BackupAnswer& operator=(const BackupAnswer&) = delete;
};

} // namespace zelkor::test
