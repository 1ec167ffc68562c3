#pragma once

// The input box: a caption, a prompt and the text it starts with. Cancel
// cancels: the caller gets false and does nothing. Tests answer input boxes
// through an answerer, so none ever blocks them.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace zelkor::app {

// True with the typed text in `value` when the user pressed OK. The caption
// and prompt are shown as given (callers translate them).
bool inputquery(const QString& caption, const QString& prompt, QString& value, QWidget* parent = nullptr);

// Replaces the box (tests): gets the caption, prompt and preset text; returns
// the answer, or nothing for Cancel. nullptr restores the box.
using InputAnswerer =
    std::function<std::optional<QString>(const QString& caption, const QString& prompt, const QString& preset)>;
void setInputAnswerer(InputAnswerer answerer);

// A test helper: answers every input box with a fixed text (nothing: Cancel)
// and records the prompts and presets it was shown.
class InputRecorder {
public:
    explicit InputRecorder(std::optional<QString> answer = std::nullopt);
    ~InputRecorder();
    void setAnswer(std::optional<QString> a) { answer_ = std::move(a); }
    QStringList prompts, presets;

private:
    std::optional<QString> answer_;
};

} // namespace zelkor::app
