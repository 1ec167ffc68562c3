#include "data/sink.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>

namespace zelkor::data {

UiSink& uiSink() {
    static UiSink sink;
    return sink;
}

bool translationthread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

QString translatetext(const QString& text) {
    const auto& t = uiSink().translate;
    return t && translationthread() ? t(text) : text;
}

namespace {
MessageCapture*& capture() {
    static MessageCapture* c = nullptr;
    return c;
}
} // namespace

MessageCapture::MessageCapture() : outer_(capture()) {
    capture() = this;
}

MessageCapture::~MessageCapture() {
    capture() = outer_;
}

Status MessageCapture::fold(const Status& st) const {
    if (st || messages.isEmpty())
        return st;
    return Status::error(messages.join(u'\n'));
}

void showmessage(const QString& text) {
    if (MessageCapture* c = capture()) {
        c->messages << text;
        return;
    }
    const auto& m = uiSink().message;
    if (m)
        m(text);
    else
        qWarning().noquote() << text;
}

bool reportfailure(const Status& st) {
    if (st)
        return false;
    showmessage(st.message());
    return true;
}

bool askquestion(const QString& text) {
    const auto& q = uiSink().question;
    if (q)
        return q(text);
    qWarning().noquote() << text << "(answered No)";
    return false;
}

void splashmsg(const QString& text) {
    const auto& s = uiSink().status;
    if (s)
        s(text);
}

} // namespace zelkor::data
