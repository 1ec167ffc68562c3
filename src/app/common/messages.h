#pragma once

// Every message to the user goes through here and is shown in a message box.
// Callers translate the fixed parts of a text where they compose it
// (translatetext), so the box never translates it again. Tests install an answerer so no
// box ever blocks them, and read what would have been shown.

#include "data/status.h"

#include <QMap>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

namespace zelkor::app {

// Shows text with an OK button.
void showmessage(const QString& text);
// Asks with the given buttons; returns the button pressed.
QMessageBox::StandardButton ask(const QString& text, QMessageBox::StandardButtons buttons,
                                QMessageBox::Icon icon = QMessageBox::Question);
// The same with the system's own captions on some of the buttons ("Exit" on
// the Close button ...); the captions pass through translatetext. Answerers
// still see the standard buttons.
QMessageBox::StandardButton ask(const QString& text, QMessageBox::StandardButtons buttons,
                                const QMap<QMessageBox::StandardButton, QString>& captions,
                                QMessageBox::Icon icon = QMessageBox::Question);
// OK and Cancel; true for OK.
bool confirm(const QString& text);
// Shows the message of a failed status (core returns its problems, the
// window shows them); true when the status failed.
bool showfailure(const Status& st);

// Replaces the boxes (tests): gets the translated text and the buttons offered,
// returns the answer. Pass nullptr to restore the boxes.
using MessageAnswerer = std::function<QMessageBox::StandardButton(const QString&, QMessageBox::StandardButtons)>;
void setMessageAnswerer(MessageAnswerer a);

// A test helper: records every message and answers with a fixed button.
class MessageRecorder {
public:
    explicit MessageRecorder(QMessageBox::StandardButton answer = QMessageBox::Ok);
    ~MessageRecorder();
    void setAnswer(QMessageBox::StandardButton a) { answer_ = a; }
    QStringList messages;

private:
    QMessageBox::StandardButton answer_;
};

// Connects the data store's message, status and translation hooks to the application.
void installCoreSinks();

} // namespace zelkor::app
