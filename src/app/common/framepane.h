#pragma once

// A pane of a window that holds several table editors over related tables
// (plot headers over their graphs, tracks and curves): the window decides the
// pane's copy, its checks and what an insert or a delete does to the other
// panes. The pane forwards each step to its window (Frame) with itself:
//
//   class MyPane : public FramePane<MyWindow, MyPane> { Q_OBJECT ... };
//   MyWindow: loadCopy(MyPane*), storeCopy(MyPane*), checkRow(MyPane*, row, inserting),
//             rowInserted(MyPane*), beforeDelete(MyPane*), rowDeleted(MyPane*)
//
// The pane lives as long as its window (it is not deleted on closing); its
// Exit closes the window. Inserts and deletes made while the pane loads its
// copy do not reach the window.

#include "common/tableeditor.h"

namespace zelkor::app {

template <typename Frame, typename Pane> class FramePane : public TableEditor {
public:
    FramePane(TableEditorConfig config, Frame* frame) : TableEditor(std::move(config), frame), frame_(frame) {
        setAttribute(Qt::WA_DeleteOnClose, false);
        // The cascade runs before the row goes (after the base's own guard).
        auto guard = table1_.beforeDelete;
        table1_.beforeDelete = [this, guard](data::Dataset& d) {
            if (guard)
                guard(d);
            if (!loading())
                frame_->beforeDelete(self());
        };
    }
    using TableEditor::loadingScope;

protected:
    Status loadCopy() override { return frame_->loadCopy(self()); }
    Status storeCopy() override { return frame_->storeCopy(self()); }
    QStringList checkRow(data::Dataset& row, bool inserting) override {
        return frame_->checkRow(self(), row, inserting);
    }
    void rowInserted() override {
        if (!loading())
            frame_->rowInserted(self());
    }
    void rowDeleted() override { frame_->rowDeleted(self()); }
    void closeWindow() override { frame_->close(); }
    void closing() override {}

    Frame* frame_;

private:
    Pane* self() { return static_cast<Pane*>(this); }
};

} // namespace zelkor::app
