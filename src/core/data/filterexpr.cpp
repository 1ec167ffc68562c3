/*
 * Turns a filter text into a tree of nodes and decides row by row whether a row passes.
 * FilterExpr::parse runs Parser, which pulls one token at a time from Lexer and turns field names
 * into indexes, so evaluation works without names. CompareNode is the leaf that yields true or
 * false, and BoolNode and NotNode combine such results. A tree can be evaluated through a callback
 * that returns a QVariant (eval) or straight over columns of doubles (evalNumbers), the latter
 * after numbersOnly has accepted it. Both ways must agree, so a change to the null or comparison
 * rules of one belongs in the other too.
 */
#include "data/filterexpr.h"

#include "data/sink.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>

namespace zelkor::data {

namespace {

// End is also the default kind, so a token that next has reset and not filled reads as the end of
// the text.
enum class Tok { End, Ident, String, Number, LParen, RParen, Op, And, Or, Not };

// The start of a filter or of one of its words for a message: a filter made
// by the program may run to any length, and a message box shows a line.
QString shown(const QString& text) {
    constexpr int kShown = 80;
    // A text of 80 characters is shown whole; one of 81 is cut to its first 80 plus the three
    // dots.
    return text.size() > kShown ? text.left(kShown) + QStringLiteral("...") : text;
}

struct Token {
    Tok kind = Tok::End;
    QString text;
    int pos = 0;
    bool prefix = false; // a string that ended in a single *: matches every text starting with text
};

// Cuts the text into tokens on demand. The position i_ stands just behind the last token between
// calls, and the text is held by reference, so it must outlive the lexer.
class Lexer {
public:
    explicit Lexer(const QString& s) : s_(s) {}

    Status next(Token& t) {
        while (i_ < s_.size() && s_[i_].isSpace())
            ++i_;
        t = Token{};
        t.pos = i_;
        if (i_ >= s_.size())
            return Status::success();
        QChar c = s_[i_];
        if (c == '\'' || c == '"') {
            QChar q = c;
            ++i_;
            QString v;
            for (;;) {
                if (i_ >= s_.size())
                    return Status::error(
                        data::translatetext(QStringLiteral("Unterminated string in filter: %1")).arg(shown(s_)));
                if (s_[i_] == q) {
                    // A doubled quote is one quote of the text: 'O''Neil' gives O'Neil. The other
                    // quote character needs no doubling inside the string.
                    if (i_ + 1 < s_.size() && s_[i_ + 1] == q) {
                        v += q;
                        i_ += 2;
                        continue;
                    }
                    ++i_;
                    break;
                }
                // "**" is one star of the text; a single star just before the
                // closing quote makes the string a prefix.
                if (s_[i_] == u'*' && i_ + 1 < s_.size()) {
                    // The pair is tested before the single star, so 'a**' is the plain text a*,
                    // while 'a***' is the prefix a*: the first two stars make one, and the third
                    // stands before the closing quote.
                    if (s_[i_ + 1] == u'*') {
                        v += u'*';
                        i_ += 2;
                        continue;
                    }
                    // The quote after the star must not be doubled, or it belongs to the text: in
                    // 'a*''b' the star is an ordinary character and the string goes on to a*'b.
                    if (s_[i_ + 1] == q && !(i_ + 2 < s_.size() && s_[i_ + 2] == q)) {
                        t.prefix = true;
                        i_ += 2;
                        break;
                    }
                }
                v += s_[i_++];
            }
            t.kind = Tok::String;
            t.text = v;
            return Status::success();
        }
        // A minus is part of a number when a digit or a point follows it; there is no arithmetic,
        // so "5-3" comes out as the two numbers 5 and -3, which the parser then rejects.
        if (c.isDigit() ||
            ((c == '-' || c == '.') && i_ + 1 < s_.size() && (s_[i_ + 1].isDigit() || s_[i_ + 1] == '.'))) {
            int st = i_++;
            // Takes in whatever looks like part of a number, with a sign allowed just after an e,
            // as in 1e-5. A malformed run such as 1.2.3 stays one token and is refused by
            // parseOperand, so the message can quote it whole.
            while (i_ < s_.size() && (s_[i_].isDigit() || s_[i_] == '.' || s_[i_] == 'e' || s_[i_] == 'E' ||
                                      ((s_[i_] == '-' || s_[i_] == '+') && (s_[i_ - 1] == 'e' || s_[i_ - 1] == 'E'))))
                ++i_;
            t.kind = Tok::Number;
            t.text = s_.mid(st, i_ - st);
            return Status::success();
        }
        if (c.isLetter() || c == '_' || c == '[') {
            // Brackets allow names with spaces or other characters, and skip the keyword test
            // below: [and] is a field named and. The name ends at the first closing bracket.
            if (c == '[') {
                int end = s_.indexOf(']', i_);
                if (end < 0)
                    return Status::error(
                        data::translatetext(QStringLiteral("Unterminated field name in filter: %1")).arg(shown(s_)));
                t.kind = Tok::Ident;
                t.text = s_.mid(i_ + 1, end - i_ - 1);
                i_ = end + 1;
                return Status::success();
            }
            int st = i_;
            while (i_ < s_.size() && (s_[i_].isLetterOrNumber() || s_[i_] == '_'))
                ++i_;
            t.text = s_.mid(st, i_ - st);
            QString low = t.text.toLower();
            t.kind = low == "and" ? Tok::And : low == "or" ? Tok::Or : low == "not" ? Tok::Not : Tok::Ident;
            return Status::success();
        }
        if (c == '(' || c == ')') {
            t.kind = c == '(' ? Tok::LParen : Tok::RParen;
            ++i_;
            return Status::success();
        }
        // The two-character operators come first; otherwise "<=" would be read as "<" followed by
        // a stray "=".
        static const char* ops[] = {"<>", "<=", ">=", "=", "<", ">"};
        for (const char* op : ops) {
            QString o = QString::fromLatin1(op);
            if (s_.mid(i_, o.size()) == o) {
                t.kind = Tok::Op;
                t.text = o;
                i_ += o.size();
                return Status::success();
            }
        }
        return Status::error(
            data::translatetext(QStringLiteral("Unexpected character '%1' in filter: %2")).arg(c).arg(shown(s_)));
    }

private:
    const QString& s_;
    int i_ = 0;
};

} // namespace

// A node of the parsed tree. Evaluation is const and keeps no state between rows; fields adds to
// out without clearing it, so one vector can be passed through a whole tree.
class FilterNode {
public:
    virtual ~FilterNode() = default;
    virtual bool eval(const std::function<QVariant(int)>& value) const = 0;
    virtual bool evalNumbers(const FilterExpr::Numbers* columns, size_t row) const = 0;
    virtual bool numbersOnly(const std::function<bool(int)>& numericField) const = 0;
    virtual void fields(std::vector<int>& out) const = 0;
};

namespace {

// One side of a comparison; kind tells which of the other members counts. The field index stays -1
// unless kind is Field.
struct Operand {
    enum Kind { Field, String, Number } kind = String;
    int field = -1;
    QString text;
    double number = 0;
    bool prefix = false; // a string that matches every text starting with text
};

// Compares two values: numbers as numbers, otherwise as text (dates as their ISO text).
int compareValues(const QVariant& a, const QVariant& b, bool numeric) {
    if (numeric) {
        double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(a.toString(), b.toString(), Qt::CaseSensitive);
}

// Booleans count as numbers, which lets a Boolean field be compared with 1 or 0.
bool isNumericVariant(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

enum class CompareOp { Eq, Ne, Lt, Gt, Le, Ge };

// Whatever is not one of the five tested operators becomes Ge, which is right as long as the lexer
// produces just its six; a new operator needs a case here, in eval and in evalNumbers.
CompareOp compareOp(const QString& op) {
    if (op == QLatin1String("="))
        return CompareOp::Eq;
    if (op == QLatin1String("<>"))
        return CompareOp::Ne;
    if (op == QLatin1String("<"))
        return CompareOp::Lt;
    if (op == QLatin1String(">"))
        return CompareOp::Gt;
    if (op == QLatin1String("<="))
        return CompareOp::Le;
    return CompareOp::Ge;
}

class CompareNode : public FilterNode {
public:
    CompareNode(Operand l, QString op, Operand r)
        : l_(std::move(l)), op_(std::move(op)), r_(std::move(r)), code_(compareOp(op_)) {}

    // The rules of eval for two numbers, either of which may be null.
    bool evalNumbers(const FilterExpr::Numbers* columns, size_t row) const override {
        // Starts with the constants; a side that is a field then replaces its value by that of the
        // row. The value under a null flag is loaded too but never compared.
        double x = l_.number, y = r_.number;
        bool an = false, bn = false;
        if (l_.kind == Operand::Field) {
            const FilterExpr::Numbers& c = columns[l_.field];
            an = c.null[row] != 0;
            x = c.value[row];
        }
        if (r_.kind == Operand::Field) {
            const FilterExpr::Numbers& c = columns[r_.field];
            bn = c.null[row] != 0;
            y = c.value[row];
        }
        // Two nulls are equal, and a null differs from every number: with x null, "x <> 5" is
        // true, but "x = 5", "x < 5" and "x >= 5" are all false.
        if (an || bn) {
            if (code_ == CompareOp::Eq)
                return an && bn;
            if (code_ == CompareOp::Ne)
                return an != bn;
            return false;
        }
        const int c = x < y ? -1 : (x > y ? 1 : 0);
        switch (code_) {
        case CompareOp::Eq:
            return c == 0;
        case CompareOp::Ne:
            return c != 0;
        case CompareOp::Lt:
            return c < 0;
        case CompareOp::Gt:
            return c > 0;
        case CompareOp::Le:
            return c <= 0;
        default:
            return c >= 0;
        }
    }

    bool numbersOnly(const std::function<bool(int)>& numericField) const override {
        const auto number = [&](const Operand& o) {
            return o.kind == Operand::Number || (o.kind == Operand::Field && numericField(o.field));
        };
        // At least one side must be a field, so a comparison of two constants such as "1 = 1" goes
        // through eval instead.
        return number(l_) && number(r_) && (l_.kind == Operand::Field || r_.kind == Operand::Field);
    }

    void fields(std::vector<int>& out) const override {
        for (const Operand* o : {&l_, &r_})
            if (o->kind == Operand::Field && std::find(out.begin(), out.end(), o->field) == out.end())
                out.push_back(o->field);
    }

    bool eval(const std::function<QVariant(int)>& value) const override {
        QVariant a = get(l_, value), b = get(r_, value);
        // A quoted value ending in * matches every text that starts with the rest.
        const Operand* pat = r_.kind == Operand::String ? &r_ : (l_.kind == Operand::String ? &l_ : nullptr);
        // Prefix matching applies to = and <> and is case-sensitive. The other side is taken as
        // text, so a number 125 matches '12*'.
        if (pat && pat->prefix && (op_ == "=" || op_ == "<>")) {
            const QVariant& other = pat == &r_ ? a : b;
            // A null starts with nothing, not even an empty prefix: "name = '*'" accepts an empty
            // text but not a null, and "name <> '*'" accepts just the null.
            if (other.isNull())
                return op_ == "<>";
            bool m = other.toString().startsWith(pat->text);
            return op_ == "=" ? m : !m;
        }
        if (a.isNull() || b.isNull()) {
            // A null equals only an empty text; every other comparison with null fails.
            bool an = a.isNull() || (a.typeId() == QMetaType::QString && a.toString().isEmpty());
            bool bn = b.isNull() || (b.typeId() == QMetaType::QString && b.toString().isEmpty());
            if (op_ == "=")
                return an && bn;
            if (op_ == "<>")
                return an != bn;
            return false;
        }
        bool numeric = isNumericVariant(a) || isNumericVariant(b);
        // Against the text '9' the number 10 is greater, because both are compared as numbers; as
        // text "10" would sort before "9". Text that is no number, such as 'abc', turns the
        // comparison back into one of text.
        if (numeric && (!isNumericVariant(a) || !isNumericVariant(b))) {
            // A number compared with text: compare as numbers when the text reads as one.
            bool ok = true;
            const QVariant& t = isNumericVariant(a) ? b : a;
            t.toString().trimmed().toDouble(&ok);
            if (!ok)
                numeric = false;
        }
        if (a.typeId() == QMetaType::QDate || a.typeId() == QMetaType::QDateTime)
            numeric = false;
        int c = compareValues(a, b, numeric);
        if (op_ == "=")
            return c == 0;
        if (op_ == "<>")
            return c != 0;
        if (op_ == "<")
            return c < 0;
        if (op_ == ">")
            return c > 0;
        if (op_ == "<=")
            return c <= 0;
        return c >= 0;
    }

private:
    static QVariant get(const Operand& o, const std::function<QVariant(int)>& value) {
        switch (o.kind) {
        case Operand::Field: {
            QVariant v = value(o.field);
            // ISO text puts the year first and pads month and day, so comparing it as text orders
            // four-digit years by date, and a quoted '2024-03-05' can be compared with a date
            // field.
            if (v.typeId() == QMetaType::QDate)
                return v.toDate().toString(Qt::ISODate);
            return v;
        }
        case Operand::Number:
            return o.number;
        default:
            // Ordering comparisons see a prefix string as it was written.
            return o.prefix ? o.text + u'*' : o.text;
        }
    }
    Operand l_;
    QString op_;
    Operand r_;
    // Must stay declared after op_: members are initialised in order of declaration, and the
    // constructor works this out from op_, the parameter having been moved away by then.
    CompareOp code_;
};

// A chain of terms joined by one operator, kept flat: a filter of many thousand
// "or" terms evaluates and is destroyed without recursing once per term.
class BoolNode : public FilterNode {
public:
    explicit BoolNode(bool isAnd) : and_(isAnd) {}
    void add(std::unique_ptr<FilterNode> t) { terms_.push_back(std::move(t)); }
    // Stops at the first term that settles the chain: a false one for "and", a true one for "or".
    // When no term does, the result is and_ itself, true for "and" and false for "or".
    bool eval(const std::function<QVariant(int)>& value) const override {
        for (const auto& t : terms_)
            if (t->eval(value) != and_)
                return !and_;
        return and_;
    }
    bool evalNumbers(const FilterExpr::Numbers* columns, size_t row) const override {
        for (const auto& t : terms_)
            if (t->evalNumbers(columns, row) != and_)
                return !and_;
        return and_;
    }
    bool numbersOnly(const std::function<bool(int)>& numericField) const override {
        for (const auto& t : terms_)
            if (!t->numbersOnly(numericField))
                return false;
        return true;
    }
    void fields(std::vector<int>& out) const override {
        for (const auto& t : terms_)
            t->fields(out);
    }

private:
    bool and_;
    std::vector<std::unique_ptr<FilterNode>> terms_;
};

// Plain two-valued negation. As an ordering comparison with null is false, "not x > 5" is true for
// a null x, whereas "x <= 5" is false for it.
class NotNode : public FilterNode {
public:
    explicit NotNode(std::unique_ptr<FilterNode> e) : e_(std::move(e)) {}
    bool eval(const std::function<QVariant(int)>& value) const override { return !e_->eval(value); }
    bool evalNumbers(const FilterExpr::Numbers* columns, size_t row) const override {
        return !e_->evalNumbers(columns, row);
    }
    bool numbersOnly(const std::function<bool(int)>& numericField) const override {
        return e_->numbersOnly(numericField);
    }
    void fields(std::vector<int>& out) const override { e_->fields(out); }

private:
    std::unique_ptr<FilterNode> e_;
};

// Recursive descent with one token of lookahead: tok_ is the next token not yet used, and each
// parse method leaves it on the first token behind its own part. "or" binds loosest, then "and",
// then "not", so "a=1 or b=2 and c=3" means a=1 or (b=2 and c=3).
class Parser {
public:
    Parser(const QString& text, const std::function<int(const QString&)>& resolve)
        : text_(text), lex_(text), resolve_(resolve) {}

    // Loads the first token before parsing, as the parse methods expect. An empty text ends in an
    // error, since a value is expected.
    Status run(std::unique_ptr<FilterNode>& out) {
        Status s = advance();
        if (!s)
            return s;
        s = parseOr(out, 0);
        if (!s)
            return s;
        // A complete condition followed by more text is refused, as in "a=1 b=2"; without this
        // test the rest would be silently ignored.
        if (tok_.kind != Tok::End)
            return Status::error(data::translatetext(QStringLiteral("Unexpected '%1' in filter: %2"))
                                     .arg(shown(tok_.text), shown(text_)));
        return Status::success();
    }

private:
    // Limits the recursion and so the use of the stack. Each "not" and each parenthesis adds one
    // level, terms of a chain add none: 200 nested parentheses pass, 201 are refused.
    static constexpr int kMaxDepth = 200;

    Status advance() { return lex_.next(tok_); }

    Status parseOr(std::unique_ptr<FilterNode>& out, int depth) { return parseChain(out, depth, Tok::Or); }
    Status parseAnd(std::unique_ptr<FilterNode>& out, int depth) { return parseChain(out, depth, Tok::And); }

    // Terms joined by "or" (each an "and" chain) or by "and" (each a unary term).
    Status parseChain(std::unique_ptr<FilterNode>& out, int depth, Tok op) {
        auto term = [this, depth, op](std::unique_ptr<FilterNode>& t) {
            return op == Tok::Or ? parseAnd(t, depth) : parseUnary(t, depth);
        };
        Status s = term(out);
        // A single term is handed up as it is, without a BoolNode around it.
        if (!s || tok_.kind != op)
            return s;
        auto chain = std::make_unique<BoolNode>(op == Tok::And);
        chain->add(std::move(out));
        while (tok_.kind == op) {
            if (!(s = advance()))
                return s;
            std::unique_ptr<FilterNode> r;
            if (!(s = term(r)))
                return s;
            chain->add(std::move(r));
        }
        out = std::move(chain);
        return s;
    }

    Status parseUnary(std::unique_ptr<FilterNode>& out, int depth) {
        if (depth > kMaxDepth)
            return Status::error(data::translatetext(QStringLiteral("Filter nested too deeply: %1")).arg(shown(text_)));
        Status s;
        // "not" takes one unary term, so "not a=1 and b=2" means (not a=1) and b=2.
        if (tok_.kind == Tok::Not) {
            if (!(s = advance()))
                return s;
            std::unique_ptr<FilterNode> e;
            if (!(s = parseUnary(e, depth + 1)))
                return s;
            out = std::make_unique<NotNode>(std::move(e));
            return s;
        }
        // A parenthesis groups conditions, never a value: in "(a) = 1" the group is already
        // complete at the closing parenthesis, and the "=" is then reported as unexpected.
        if (tok_.kind == Tok::LParen) {
            if (!(s = advance()))
                return s;
            if (!(s = parseOr(out, depth + 1)))
                return s;
            if (tok_.kind != Tok::RParen)
                return Status::error(
                    data::translatetext(QStringLiteral("Missing ')' in filter: %1")).arg(shown(text_)));
            return advance();
        }
        Operand l, r;
        if (!(s = parseOperand(l)))
            return s;
        if (tok_.kind != Tok::Op && l.kind == Operand::Field) {
            // A field alone is a condition of its own: a Boolean field that is true.
            r.kind = Operand::Number;
            // The test is for exactly 1, so a numeric field that holds 2 fails when it stands
            // alone. A number rather than a Boolean constant keeps the comparison open to
            // numbersOnly.
            r.number = 1;
            out = std::make_unique<CompareNode>(std::move(l), QStringLiteral("="), std::move(r));
            return s;
        }
        if (tok_.kind != Tok::Op)
            return Status::error(
                data::translatetext(QStringLiteral("Comparison expected in filter: %1")).arg(shown(text_)));
        // Copied first, because advance overwrites tok_.
        QString op = tok_.text;
        if (!(s = advance()))
            return s;
        if (!(s = parseOperand(r)))
            return s;
        out = std::make_unique<CompareNode>(std::move(l), op, std::move(r));
        return s;
    }

    Status parseOperand(Operand& o) {
        switch (tok_.kind) {
        case Tok::String:
            o.kind = Operand::String;
            o.text = tok_.text;
            o.prefix = tok_.prefix;
            break;
        case Tok::Number: {
            bool ok = false;
            o.kind = Operand::Number;
            o.number = tok_.text.toDouble(&ok);
            if (!ok)
                return Status::error(data::translatetext(QStringLiteral("Bad number '%1' in filter: %2"))
                                         .arg(shown(tok_.text), shown(text_)));
            break;
        }
        case Tok::Ident: {
            o.kind = Operand::Field;
            // The index is fixed here for the life of the expression; if the dataset's fields
            // change order, the text must be parsed again.
            o.field = resolve_(tok_.text);
            if (o.field < 0)
                return Status::error(data::translatetext(QStringLiteral("Field '%1' not found")).arg(shown(tok_.text)));
            break;
        }
        default:
            return Status::error(data::translatetext(QStringLiteral("Value expected in filter: %1")).arg(shown(text_)));
        }
        return advance();
    }

    const QString& text_;
    Lexer lex_;
    const std::function<int(const QString&)>& resolve_;
    Token tok_;
};

} // namespace

// Defined here because the header just declares FilterNode, and deleting root_ needs the complete
// class.
FilterExpr::~FilterExpr() = default;

// Sets out on success alone, so after a failed parse the caller still has its former expression.
// The parser keeps references to text and resolveField, but the finished tree holds copies and
// indexes and needs neither.
Status FilterExpr::parse(const QString& text, const std::function<int(const QString&)>& resolveField,
                         std::shared_ptr<FilterExpr>& out) {
    auto e = std::make_shared<FilterExpr>();
    Parser p(text, resolveField);
    Status s = p.run(e->root_);
    if (!s)
        return s;
    out = std::move(e);
    return s;
}

// Without a tree every row matches; numbersOnly answers false in that case, which keeps such an
// expression on this path.
bool FilterExpr::matches(const std::function<QVariant(int)>& value) const {
    return root_ ? root_->eval(value) : true;
}

std::vector<int> FilterExpr::fields() const {
    std::vector<int> out;
    if (root_)
        root_->fields(out);
    return out;
}

bool FilterExpr::numbersOnly(const std::function<bool(int)>& numericField) const {
    return root_ && root_->numbersOnly(numericField);
}

// Columns are looked up by field index without a bounds check, so the vector must reach at least
// to the highest index that fields returns, even if the entries between stay unfilled.
bool FilterExpr::matchesNumbers(const std::vector<Numbers>& columns, size_t row) const {
    return root_ ? root_->evalNumbers(columns.data(), row) : true;
}

} // namespace zelkor::data
