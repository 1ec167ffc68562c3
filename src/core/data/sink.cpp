#include "data/sink.h"

#include <QDebug>

namespace zelkor::data {

UiSink& uiSink() {
    static UiSink sink;
    return sink;
}

QString translatetext(const QString& text) {
    const auto& t = uiSink().translate;
    return t ? t(text) : text;
}

void showmessage(const QString& text) {
    const auto& m = uiSink().message;
    if (m)
        m(text);
    else
        qWarning().noquote() << text;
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
