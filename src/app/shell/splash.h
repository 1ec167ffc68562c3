#pragma once

// The splash window: shown from the main window's creation until its show
// step ends, it names each start-up step on its status line. While it exists
// the data store's status messages (splashmsg) go to that line.

#include <QWidget>

#include <functional>

class QLabel;

namespace zelkor::app {

class Tsplash : public QWidget {
    Q_OBJECT
public:
    explicit Tsplash(QWidget* parent = nullptr);
    ~Tsplash() override;
    // True while a splash window exists.
    static bool exists();
    // The status line's text.
    QString status() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void setstatus(const QString& text);
    QLabel* labver_;
    QLabel* labdev_;
    QLabel* labstatus_;
    std::function<void(const QString&)> previousSink_;
};

} // namespace zelkor::app
