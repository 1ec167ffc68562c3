#pragma once

// The restricted filter expressions of datasets: comparisons, and/or/not,
// parentheses, quoted strings, numbers and field names. The text is parsed into
// a tree and evaluated per row; nothing in it is ever run as code.

#include "data/status.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace zelkor::data {

class FilterNode;

class FilterExpr {
public:
    // resolveField: field name -> index, or -1 when the dataset has no such field.
    static Status parse(const QString& text, const std::function<int(const QString&)>& resolveField,
                        std::shared_ptr<FilterExpr>& out);
    // value: (field index) -> the row's value (null QVariant for null).
    bool matches(const std::function<QVariant(int)>& value) const;
    ~FilterExpr();

private:
    std::unique_ptr<FilterNode> root_;
};

} // namespace zelkor::data
