#pragma once

// The few ways core code reaches the user: a message box, the splash status
// line, the translation of a text, and a progress window for long copies. The
// application installs real ones at start-up; tests install recorders. Until
// then messages go to the log and texts pass through unchanged.

#include "data/status.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace zelkor::data {

struct UiSink {
    std::function<void(const QString&)> message;  // a message box with an OK button
    std::function<bool(const QString&)> question; // a box with Yes and No; true for Yes
    std::function<void(const QString&)> status;   // the splash window's status line
    std::function<QString(const QString&)> translate;
    // Progress of a long copy: begin(title, total), step(done), end().
    std::function<void(const QString&, int)> progressBegin;
    std::function<void(int)> progressStep;
    std::function<void()> progressEnd;
};

UiSink& uiSink();

// The text in the alternate language when one is active. The translation
// tables belong to the application's thread: on any other thread (a run's
// worker) the text comes back unchanged, and whoever reports it on the
// application's thread translates it there.
QString translatetext(const QString& text);
// True on the thread that may translate (the application's, or any while no
// application object exists).
bool translationthread();
// Shows text (already translated by the caller where it must be) in a message box.
void showmessage(const QString& text);
// Shows the message of a failed st through the sink; true when st failed. For
// the store's own routines that must report and carry on (loading every table
// of a group at start-up or on a change of well or scenario, a plot build that
// draws what it can); everything else returns its Status to a window.
bool reportfailure(const Status& st);
// Asks a Yes/No question (already translated); false (No) while no box is installed.
bool askquestion(const QString& text);
// Shows a start-up step on the splash window's status line.
void splashmsg(const QString& text);

// While one lives, the messages the data store would show through the sink
// (a table without its definition: definetable, a load's "Field definition not
// found for ...") are kept here instead, so that a core routine built on the
// store hands every problem back in its status and the window shows it once.
// Loads and saves themselves show nothing: they return their failure.
class MessageCapture {
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;
    // A failed st with the kept messages as its text when there are any
    // (they say more: the damaged file's kept copy ...); st otherwise.
    Status fold(const Status& st) const;
    QStringList messages;

private:
    MessageCapture* outer_;
};

} // namespace zelkor::data
