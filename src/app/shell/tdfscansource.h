#pragma once

// The source scan selection dialog ("dfscansource"): a second dual-list
// dialog, with its own lists and state, whose limit is always the largest
// one. It is created with the other long-lived dialogs; a caller fills
// SrcList, runs it and reads DstList in order when it is accepted.

#include "shell/tdfdual.h"

namespace zelkor::app {

class Tdfscansource : public Tdfdual {
    Q_OBJECT
public:
    explicit Tdfscansource(QWidget* parent = nullptr);

protected:
    int showlimit() const override;
};

} // namespace zelkor::app
