#include "common/messages.h"

#include "data/sink.h"

#include <QApplication>

namespace zelkor::app {

namespace {
MessageAnswerer& answerer() {
    static MessageAnswerer a;
    return a;
}
} // namespace

void setMessageAnswerer(MessageAnswerer a) {
    answerer() = std::move(a);
}

QMessageBox::StandardButton ask(const QString& text, QMessageBox::StandardButtons buttons, QMessageBox::Icon icon) {
    return ask(text, buttons, {}, icon);
}

QMessageBox::StandardButton ask(const QString& text, QMessageBox::StandardButtons buttons,
                                const QMap<QMessageBox::StandardButton, QString>& captions, QMessageBox::Icon icon) {
    // The text arrives translated: its fixed parts were translated where it
    // was composed, so paths, codes and numbers are never looked up.
    if (answerer())
        return answerer()(text, buttons);
    QMessageBox box(icon, QApplication::applicationName(), text, buttons, QApplication::activeWindow());
    for (auto it = captions.begin(); it != captions.end(); ++it)
        if (QAbstractButton* b = box.button(it.key()))
            b->setText(data::translatetext(it.value()));
    return QMessageBox::StandardButton(box.exec());
}

void showmessage(const QString& text) {
    ask(text, QMessageBox::Ok, QMessageBox::Information);
}

bool showfailure(const Status& st) {
    if (st)
        return false;
    showmessage(st.message());
    return true;
}

bool confirm(const QString& text) {
    return ask(text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

MessageRecorder::MessageRecorder(QMessageBox::StandardButton answer) : answer_(answer) {
    setMessageAnswerer([this](const QString& t, QMessageBox::StandardButtons) {
        messages << t;
        return answer_;
    });
    data::uiSink().message = [this](const QString& t) { messages << t; };
}

MessageRecorder::~MessageRecorder() {
    setMessageAnswerer(nullptr);
    installCoreSinks();
}

void installCoreSinks() {
    // Core texts arrive translated already (the store passes them through translatetext).
    data::uiSink().message = [](const QString& t) {
        if (answerer()) {
            answerer()(t, QMessageBox::Ok);
            return;
        }
        QMessageBox box(QMessageBox::Information, QApplication::applicationName(), t, QMessageBox::Ok,
                        QApplication::activeWindow());
        box.exec();
    };
    data::uiSink().question = [](const QString& t) {
        return ask(t, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
}

} // namespace zelkor::app
