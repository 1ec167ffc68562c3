#include "common/inputbox.h"

#include <QApplication>
#include <QInputDialog>
#include <QStringList>

namespace zelkor::app {

namespace {
InputAnswerer& answerer() {
    static InputAnswerer a;
    return a;
}
} // namespace

bool inputquery(const QString& caption, const QString& prompt, QString& value, QWidget* parent) {
    if (answerer()) {
        const std::optional<QString> a = answerer()(caption, prompt, value);
        if (!a)
            return false;
        value = *a;
        return true;
    }
    QInputDialog dlg(parent ? parent : QApplication::activeWindow());
    dlg.setObjectName(QStringLiteral("inputbox"));
    dlg.setWindowTitle(caption);
    dlg.setLabelText(prompt);
    dlg.setTextValue(value);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    value = dlg.textValue();
    return true;
}

void setInputAnswerer(InputAnswerer a) {
    answerer() = std::move(a);
}

InputRecorder::InputRecorder(std::optional<QString> answer) : answer_(std::move(answer)) {
    setInputAnswerer([this](const QString&, const QString& prompt, const QString& preset) {
        prompts << prompt;
        presets << preset;
        return answer_;
    });
}

InputRecorder::~InputRecorder() {
    setInputAnswerer(nullptr);
}

} // namespace zelkor::app
