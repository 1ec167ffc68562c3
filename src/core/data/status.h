#pragma once

#include <QString>
#include <stdexcept>

namespace zelkor {

// The outcome of an operation that can fail for a reason the user must read.
// Core code returns it; windows show the message.
class Status {
public:
    Status() = default;
    static Status success() { return Status(); }
    static Status error(const QString& message) { return Status(message); }

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const QString& message() const { return message_; }

private:
    explicit Status(const QString& message) : failed_(true), message_(message) {}
    bool failed_ = false;
    QString message_;
};

// The silent abort: an operation the user started must stop quietly (a
// before-event refusing a post, a check that already told the user why).
// Caught at every event-handler boundary; it never reaches Qt.
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

// A programming or definition fault on a dataset (unknown field, posting a
// dataset that is not being edited). Shown to the user with its text.
class DatasetError : public std::runtime_error {
public:
    explicit DatasetError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

} // namespace zelkor
