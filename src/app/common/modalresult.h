#pragma once

// The answer a modal dialog closes with: buttons that carry one call
// QDialog::done(int(ModalResult::...)). Closing a dialog by its close box or
// reject() gives None.

namespace zelkor::app {

enum class ModalResult : int {
    None = 0,
    Ok = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7,
};

} // namespace zelkor::app
