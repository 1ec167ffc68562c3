#pragma once

// The restricted filter expressions of datasets: comparisons, and/or/not,
// parentheses, quoted strings, numbers and field names. The text is parsed into
// a tree and evaluated per row; nothing in it is ever run as code.

#include "data/status.h"

#include <QString>
#include <QVariant>

#include <cstdint>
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

    // The evaluation over columns of numbers, for expressions that compare
    // numbers only: the same answers as matches, without a QVariant per value.
    struct Numbers {
        const double* value = nullptr;   // one per row
        const uint8_t* null = nullptr;   // 1 = null
    };
    // The fields the expression reads, each once.
    std::vector<int> fields() const;
    // True when every comparison is between fields whose values are all
    // numbers (numericField says which) and number constants.
    bool numbersOnly(const std::function<bool(int field)>& numericField) const;
    // Row row of columns (indexed by field; those of fields() filled) matches.
    // Only for an expression numbersOnly accepted.
    bool matchesNumbers(const std::vector<Numbers>& columns, size_t row) const;
    ~FilterExpr();

private:
    std::unique_ptr<FilterNode> root_;
};

} // namespace zelkor::data
