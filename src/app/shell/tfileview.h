#pragma once

// The text-file viewer ("fileview"): shows the text file named by the
// mailbox's xcode, one line a list item in a fixed-pitch font, scrolled
// sideways by keys.

#include <QWidget>

class QLabel;
class QListWidget;
class QScrollArea;

namespace zelkor::app {

class Tfileview : public QWidget {
    Q_OBJECT
public:
    explicit Tfileview(QWidget* parent = nullptr);
    QListWidget* list() const { return list_; }
    QScrollArea* scrollbox() const { return scroll_; }
    int longestline() const { return longest_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void load();
    void print();
    QListWidget* list_;
    QScrollArea* scroll_;
    QLabel* measure_;
    QString file_;
    int longest_ = 0;
};

// Prints a text file through the Qt printer; with no printer, offers a PDF file.
void printtextfile(QWidget* parent, const QString& file);

} // namespace zelkor::app
