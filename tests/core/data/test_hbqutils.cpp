/*
 * Checks a library of conversion, formatting, parsing, text, date, trigonometry, random number,
 * colour, file and waiting helpers against fixed expected results. Much of it is tables: a local
 * Case struct holds an input with its expected output, and a loop runs the rows through the helper
 * and prints the input when one fails. Some helpers share process-wide state, namely the short
 * date format, Qt's default locale and the random seed. Tests that touch the first two put them
 * back, and tests that draw from the shared generator seed it first, so their results don't depend
 * on the order they run in.
 */
#include "data/hbqutils.h"
#include "data/typedinput.h"

#include "core/testutil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>
#include <vector>

#include <ostream>

// Failures show texts as texts.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

using namespace zelkor::data;

namespace {

// Default-constructed, so it holds no type at all; a null that still carries a type is a separate
// case.
const QVariant kNull;

// Restores the program's short date format after a test changes it.
struct ShortDateFormatGuard {
    // Read when the guard is constructed, so the guard has to be declared before the test sets its
    // own format. The destructor also runs when an ASSERT leaves the test early.
    QString saved = shortdateformat();
    ~ShortDateFormatGuard() { setshortdateformat(saved); }
};

} // namespace

// --- Field values ---------------------------------------------------------------------

TEST(HbqUtilsConvert, NullReadsAsZeroFalseAndEmpty) {
    // Three different nulls: no type, the type double without a value, and a held nullptr.
    // Conversions have to treat them alike, so testing for just one of them is not enough.
    for (const QVariant& v : {kNull, QVariant(QMetaType::fromType<double>()), QVariant::fromValue(nullptr)}) {
        EXPECT_EQ(vartoint(v), 0);
        EXPECT_EQ(vartofloat(v), 0.0);
        EXPECT_FALSE(vartobool(v));
        EXPECT_EQ(vartotext(v), QString());
        EXPECT_TRUE(isblank(v));
        EXPECT_TRUE(novalue(v));
    }
}

// Rounding here differs from the column functions: vartoint(2.5) gives 2, while floattext prints
// 2.5 without decimals as 3. The two can't share one rounding routine.
TEST(HbqUtilsConvert, ValuesReadAsTheirOwnType) {
    // Reals read as integers round to nearest, halves to even.
    EXPECT_EQ(vartoint(2.5), 2);
    EXPECT_EQ(vartoint(3.5), 4);
    EXPECT_EQ(vartoint(-2.5), -2);
    EXPECT_EQ(vartoint(2.6), 3);
    EXPECT_EQ(vartoint(true), 1);
    EXPECT_EQ(vartoint(QStringLiteral(" 42 ")), 42);
    EXPECT_DOUBLE_EQ(vartofloat(QStringLiteral("12.5")), 12.5);
    EXPECT_DOUBLE_EQ(vartofloat(7), 7.0);
    EXPECT_DOUBLE_EQ(vartofloat(QDate(1900, 1, 1)), 2.0); // days since 30 Dec 1899
    // The time of day is the fraction of a day: 18 hours / 24 = 0.75, and the date itself counts
    // as day 0.
    EXPECT_DOUBLE_EQ(vartofloat(QDateTime(QDate(1899, 12, 30), QTime(18, 0))), 0.75);
    EXPECT_TRUE(vartobool(1));
    EXPECT_FALSE(vartobool(0.0));
    EXPECT_TRUE(vartobool(QStringLiteral("TRUE")));
    EXPECT_FALSE(vartobool(QStringLiteral("false")));
    EXPECT_EQ(vartotext(true), "True");
    EXPECT_EQ(vartotext(12.5), "12.5");
    EXPECT_EQ(vartotext(0.1), "0.1");
    EXPECT_EQ(vartotext(-3), "-3");
}

// These conversions throw where the text readers fall back: vartoint("abc") raises,
// texttoint("abc") gives 0. 1e12 is a readable number but doesn't fit 32 bits, so it raises as
// well instead of wrapping.
TEST(HbqUtilsConvert, UnreadableValuesRaiseConversionError) {
    EXPECT_THROW(vartoint(QStringLiteral("abc")), ConversionError);
    EXPECT_THROW(vartofloat(QStringLiteral("12 ft")), ConversionError);
    EXPECT_THROW(vartobool(QStringLiteral("maybe")), ConversionError);
    EXPECT_THROW(vartoint(1e12), ConversionError);
    // Callers that catch dataset faults catch these too.
    EXPECT_THROW(vartoint(QStringLiteral("x")), zelkor::DatasetError);
}

TEST(HbqUtilsConvert, BlankTestsLookForAVisibleCharacter) {
    EXPECT_TRUE(isblank(QStringLiteral("")));
    EXPECT_TRUE(isblank(QStringLiteral("   ")));
    EXPECT_TRUE(isblank(QStringLiteral("\t")));
    EXPECT_TRUE(isblank(QStringLiteral("\r\n")));
    // Zero is a value, not a blank; a number must not be judged by whether it converts to false.
    EXPECT_FALSE(isblank(0));
    EXPECT_FALSE(isblank(QStringLiteral(" x ")));
    EXPECT_EQ(iif(true, 1, 2).toInt(), 1);
    // A null condition counts as false and picks the last argument, in line with vartobool.
    EXPECT_EQ(iif(kNull, 1, 2).toInt(), 2);
    EXPECT_EQ(yn(true), "Y");
    EXPECT_EQ(yn(kNull), "N");
}

// --- Numbers in columns -----------------------------------------------------------------

TEST(HbqUtilsColumns, WholeNumbers) {
    // Three layouts of one number. text is right-aligned in width, str has no padding, and align
    // puts two blanks for each character the number falls short of the width, plus one more for a
    // minus sign. For -5 in width 4, two characters are short, so 2 x 2 + 1 = 5 blanks come before
    // it.
    struct Case {
        QVariant v;
        int width;
        const char* text;
        const char* str;
        const char* align;
    } cases[] = {
        {kNull, 5, "     ", "", "          "}, {98765, 3, "98765", "98765", "98765"},
        {42, 5, "   42", "42", "      42"},    {-5, 4, "  -5", "-5", "     -5"},
        {7, 4, "   7", "7", "      7"},        {12.7, 4, "  13", "13", "    13"},
        {-123, 2, "-123", "-123", " -123"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.v.toString() + " width " + QString::number(c.width)).toStdString());
        // A whole number wider than its column is printed in full: 98765 in width 3 stays 98765.
        // floattext behaves differently and cuts to the width.
        EXPECT_EQ(inttext(c.v, c.width), c.text);
        EXPECT_EQ(intstr(c.v, c.width), c.str);
        EXPECT_EQ(intalign(c.v, c.width), c.align);
    }
}

TEST(HbqUtilsColumns, RealNumbers) {
    // The rows fit a picture of "0." plus the decimals, itself cut to the width, whose result is
    // then cut on the right or padded on the left. For 3.14159 with width 3 and 2 decimals, "0.00"
    // becomes "0.0" and gives 3.1. For 123456.0 with width 4, "123456.0" is cut to 1234, so the
    // caller has to choose a width that holds the whole part.
    struct Case {
        QVariant v;
        int width, decimals;
        const char* text;
        const char* trim;
    } cases[] = {
        {kNull, 6, 2, "      ", ""},
        {2.5, 6, 0, "     3", "3"},
        {-1.25, 8, 1, "    -1.3", "-1.3"}, // half away from zero
        {98.7, 4, 2, "98.7", "98.7"},      // 98.70 loses its right end
        {1.5, 0, 2, "", ""},
        {3.14159, 3, 2, "3.1", "3.1"}, // picture 0.0: a narrow column drops decimals
        {3.14159, 2, 2, " 3", "3"},    // picture "0."
        {2.5, 10, 3, "     2.500", "2.5"},
        {40, 10, 3, "    40.000", "40"},
        {0, 10, 3, "     0.000", "0"},
        {100, 6, 0, "   100", "100"},
        {2.675, 8, 2, "    2.68", "2.68"}, // rounds the decimal the user typed, not the binary neighbour
        {0.125, 6, 2, "  0.13", "0.13"},
        {-0.004, 6, 2, "  0.00", "0"}, // no "-0.00"
        {9.995, 6, 2, " 10.00", "10"},
        {1234567.891, 12, 2, "  1234567.89", "1234567.89"},
        {123456.0, 4, 1, "1234", "1234"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.v.toString() + " width " + QString::number(c.width) + " dec " + QString::number(c.decimals))
                         .toStdString());
        EXPECT_EQ(floattext(c.v, c.width, c.decimals), c.text);
        // floattrim drops trailing zeros after the point, and then the point: 2.500 gives 2.5 and
        // 40.000 gives 40. Zeros of the whole part have to stay, as the row for 100 without
        // decimals checks.
        EXPECT_EQ(floattrim(c.v, c.width, c.decimals), c.trim);
    }
    // floatstr rounds as floattext does but leaves out the padding; floatalign pads by the same
    // two-blanks rule as intalign.
    EXPECT_EQ(floatstr(-1.25, 8, 1), "-1.3");
    EXPECT_EQ(floatalign(-1.25, 6, 1), "     -1.3");
    EXPECT_EQ(floatalign(2.5, 6, 1), "      2.5");
}

TEST(HbqUtilsColumns, DecimalPointIsAlwaysAPoint) {
    // A default-constructed QLocale takes on the current default, so this has to come before
    // setDefault. The checks below are EXPECTs, which carry on after a failure, so the restoring
    // line at the end is still reached.
    const QLocale saved;
    // German writes a decimal comma and groups with points, so a helper that followed the default
    // locale would print 1234,50 or misread "1,234.5".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(floattext(1234.5, 8, 2), " 1234.50");
    EXPECT_EQ(floattrim(12.5, 8, 2), "12.5");
    EXPECT_DOUBLE_EQ(texttofloat(QStringLiteral("1,234.5")), 1234.5);
    QLocale::setDefault(saved);
}

// --- Reading numbers ---------------------------------------------------------------------

TEST(HbqUtilsRead, TextToInt) {
    // Commas are dropped and the number may be followed by a blank and other text, so "12 ft"
    // gives 12 while "12abc" gives 0. Decimals are cut off, not rounded: "12.9" gives 12, whereas
    // vartoint(2.6) gives 3. A result of 0 can mean either a zero or an unreadable text.
    struct Case {
        const char* s;
        int v;
    } cases[] = {
        {"1,234", 1234},
        {"12.9", 12},
        {"-7", -7},
        {"12 ft", 12},
        {"1e3", 1000},
        {"abc", 0},
        {"", 0},
        {"   ", 0},
        {"  42  ", 42},
        {"+5", 5},
        {"2,147,483,647", 2147483647},
        {"-2147483648", INT_MIN},
        {"12,345.67", 12345},
        {"3000000000", 0}, // beyond 32 bits: unreadable, never a wrapped negative
        {"1e", 0},
        {"12abc", 0},
        {"0x10", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(texttoint(QString::fromUtf8(c.s)), c.v) << c.s;
}

TEST(HbqUtilsRead, TextToFloat) {
    // After a dash, digits without a slash are split into a fraction if they form one in halves,
    // quarters, eighths or sixteenths: "9-58" is 9 + 5/8 = 9.625 and "13-316" is 13 + 3/16 =
    // 13.1875. Otherwise they are decimals: "12-35" gives 12.35 and "12-16" gives 12.16. A bad
    // fraction spoils the whole dash form ("9-5/0" gives 0), but after a blank the leading number
    // survives ("9 5/0" gives 9).
    struct Case {
        const char* s;
        double v;
    } cases[] = {
        // plain numbers, "." decimal point, "," dropped
        {"12.5", 12.5},
        {"-0.5", -0.5},
        {"-1.5", -1.5},
        {".5", 0.5},
        {"5.", 5},
        {"1,23.5", 123.5},
        {"1,5", 15},
        {"12 ft", 12},
        {"1.5 ft", 1.5},
        {"abc", 0},
        {"", 0},
        {"1.5.3", 0},
        // exponents read as exponents
        {"1.5e3", 1500},
        {"1e-3", 0.001},
        {"0.1234567891", 0.1234567891},
        {"5000000000", 5e9},
        {"1e999", 0},
        // sizes: whole inches, dash and fraction
        {"9-5/8", 9.625},
        {"  9-5/8  ", 9.625},
        {"9-5/8 in", 9.625},
        {"9-58", 9.625},
        {"13-316", 13.1875},
        {"1-1516", 1.9375},
        {"12-34", 12.75},
        {"12-12", 12.5},
        {"12-35", 12.35},
        {"12-16", 12.16},
        {"12-2", 12.2},
        {"12-5", 12.5},
        {"5-", 5},
        {"9-5/0", 0},
        {"-5-3/4", 0},
        {"5/8", 0},
        {"9-x/8", 0},
        // a whole number and a fraction after a blank, as tallies print sizes
        {"9 5/8", 9.625},
        {"  13  3/8 ", 13.375},
        {"9 5/8 in", 9.625},
        {"9 5/0", 9},
        {"9 x/8", 9},
    };
    // EXPECT_DOUBLE_EQ allows four units in the last place, so a value put together from a whole
    // part and a fraction need not match the literal bit for bit.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(texttofloat(QString::fromUtf8(c.s)), c.v) << c.s;
}

// What a field takes: the whole text as one number, or nothing; a size in
// inches and a fraction is marked as one.
TEST(HbqUtilsRead, TypedNumbersAreReadWhole) {
    // Stricter than texttofloat, which takes 12 from "12 ft"; here trailing text makes the entry
    // unreadable. The value is 0 in the unread rows, so a caller has to look at read before using
    // it.
    struct Case {
        const char* s;
        bool read;
        double v;
        // Set when the part after the whole number was taken as a fraction. "9-58" sets it, but
        // "12-5" doesn't, because its 5 is read as a decimal: 12.5.
        bool inches;
    } cases[] = {
        {"12.5", true, 12.5, false},    {" -0.25 ", true, -0.25, false}, {"1,234.5", true, 1234.5, false},
        {"1.5e3", true, 1500, false},   {"12-5", true, 12.5, false},     {"9-5/8", true, 9.625, true},
        {"9-58", true, 9.625, true},    {"13-316", true, 13.1875, true}, {"9 5/8", true, 9.625, true},
        {"12  1/4", true, 12.25, true}, {"12 ft", false, 0, false},      {"9-5/8 in", false, 0, false},
        {"9 5/8x", false, 0, false},    {"9 5/0", false, 0, false},      {"12x.5", false, 0, false},
        {"abc", false, 0, false},       {"", false, 0, false},           {"  ", false, 0, false},
        {"5/8", false, 0, false},       {"9 5", false, 0, false},        {"1.5.3", false, 0, false},
    };
    for (const auto& c : cases) {
        const TypedNumber n = readtypednumber(QString::fromUtf8(c.s));
        EXPECT_EQ(n.read, c.read) << c.s;
        EXPECT_DOUBLE_EQ(n.value, c.v) << c.s;
        EXPECT_EQ(n.inches, c.inches) << c.s;
    }
}

// isnumber looks at the characters, not at whether a number can be made of them. A lone "-" or "."
// passes, as in a half-typed entry, while "1,000" and "1e3" fail although the text readers accept
// such forms. A true result is therefore no promise that a conversion will work.
TEST(HbqUtilsRead, CharacterTests) {
    struct Case {
        const char* s;
        bool number;
    } numbers[] = {{"12", true}, {" -1.5 ", true}, {"+.5", true},    {"-", true},    {".", true},
                   {"", false},  {"1.2.3", false}, {"1,000", false}, {"1e3", false}, {"12a", false}};
    for (const auto& c : numbers)
        EXPECT_EQ(isnumber(QString::fromUtf8(c.s)), c.number) << c.s;
    EXPECT_TRUE(isletters(QStringLiteral("AbC"), false));
    EXPECT_TRUE(isletters(QStringLiteral(""), false));
    // Blanks at either end are ignored whatever the flag says; the second argument decides about
    // blanks between letters.
    EXPECT_TRUE(isletters(QStringLiteral("  ab  "), false));
    EXPECT_FALSE(isletters(QStringLiteral("a b"), false));
    EXPECT_TRUE(isletters(QStringLiteral("a b"), true));
    EXPECT_FALSE(isletters(QStringLiteral("a1"), true));
    // An accented letter is refused, although QChar::isLetter would accept it, so that Qt function
    // can't replace the test inside isletters.
    EXPECT_FALSE(isletters(QStringLiteral("é"), true));
}

// --- Texts -------------------------------------------------------------------------------------

TEST(HbqUtilsText, TrimAndPad) {
    // Blanks, tabs and line ends all count as trimmable, on the side asked for. Other control
    // characters do too, as the \x01 case below shows.
    const QString s = QStringLiteral("\t a b \r\n");
    EXPECT_EQ(ltrim(s), "a b \r\n");
    EXPECT_EQ(rtrim(s), "\t a b");
    EXPECT_EQ(alltrim(s), "a b");
    EXPECT_EQ(alltrim(QStringLiteral(" \x01 ")), "");
    // A text for a message: trimmed, control characters blanked, 40 characters at most.
    EXPECT_EQ(messagestart(QStringLiteral("  12a\x01" "b\x7f" "c ")), "12a b c");
    EXPECT_EQ(messagestart(QString(40, u'x')), QString(40, u'x'));
    // The dots are added after the 40 kept characters, so a shortened text is 43 characters long.
    // A buffer or column for it needs room for those, not for 40.
    EXPECT_EQ(messagestart(QString(41, u'x')), QString(40, u'x') + "...");
    EXPECT_EQ(rightchars(QStringLiteral("abcdef"), 2), "ef");
    EXPECT_EQ(rightchars(QStringLiteral("abc"), 5), "abc");
    EXPECT_EQ(rightchars(QStringLiteral("abc"), 0), "");
    EXPECT_EQ(spaces(3), "   ");
    EXPECT_EQ(spaces(-1), "");
    EXPECT_EQ(padr(QStringLiteral("ab"), 4), "ab  ");
    EXPECT_EQ(padr(QStringLiteral("abcdef"), 3), "abc");
    EXPECT_EQ(padl(QStringLiteral("ab"), 4), "  ab");
    // padl fills on the left but still cuts on the right, so a text that is too long keeps its
    // beginning. Use rightchars to keep the end.
    EXPECT_EQ(padl(QStringLiteral("abcdef"), 3), "abc");
    EXPECT_EQ(padrchar(QStringLiteral("7"), 3, QStringLiteral("0")), "700");
    EXPECT_EQ(padlchar(QStringLiteral("7"), 3, QStringLiteral("0")), "007");
    // One character does the filling: of "0x" the first is used and the rest ignored.
    EXPECT_EQ(padlchar(QStringLiteral("7"), 3, QStringLiteral("0x")), "007");
    EXPECT_EQ(padlchar(QStringLiteral("7"), 3, QString()), "7");
    EXPECT_EQ(padrchar(QStringLiteral("abcd"), 2, QString()), "ab");
    EXPECT_EQ(padr(QStringLiteral("ab"), 0), "");
}

TEST(HbqUtilsText, TabFields) {
    // Fields count from 1. A matching pair of single or double quotes around a field is removed,
    // while blanks are kept.
    const QString line = QStringLiteral("a\t'b'\tc\t\"d e\"");
    struct Case {
        int n;
        const char* field;
    } cases[] = {{1, "a"}, {2, "b"}, {3, "c"}, {4, "d e"}, {5, ""}, {0, ""}, {-1, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(tabfield(line, c.n), c.field) << c.n;
    EXPECT_EQ(tabfield(QStringLiteral("a\tb\tc"), 4), "");
    EXPECT_EQ(tabfield(QStringLiteral(" a \t\t"), 1), " a "); // not trimmed
    EXPECT_EQ(tabfield(QStringLiteral(" a \t\t"), 2), "");
    // A single quote mark is no pair, so it stays as the field's text; stripping needs at least
    // two characters.
    EXPECT_EQ(tabfield(QStringLiteral("\"\t'"), 1), "\"");
    EXPECT_EQ(tabfield(QStringLiteral("\t \r\n"), 1), "");
}

TEST(HbqUtilsText, CsvFields) {
    // Commas split unless they stand between an opening and a closing quote. When the closing one
    // is missing, the opening quote loses that effect: "abc,def with a quote in front gives abc
    // and def as two fields. A field that isn't there and one that is empty read the same, so the
    // result can't be used to count fields.
    struct Case {
        const char* line;
        int n;
        const char* field;
    } cases[] = {
        {"\"a,b\",c", 1, "a,b"}, // a comma inside quotes belongs to the field
        {"\"a,b\",c", 2, "c"},
        {"\"a,b\",c", 3, ""},
        {"  a, b ,c", 1, "a"}, // leading blanks of the line go, fields are not trimmed
        {"  a, b ,c", 2, " b "},
        {"a,,c", 2, ""},
        {"a,,c", 3, "c"},
        {"x,\"9-5/8\"\" csg\",y", 2, "9-5/8\" csg"}, // doubled quotes read as one
        {"x,\"9-5/8\"\" csg\",y", 3, "y"},
        {"x,\"a,b\"", 2, "a,b"},
        {"\"abc,def", 1, "abc"}, // an unclosed quote is dropped
        {"\"abc,def", 2, "def"},
        {"\"\",z", 1, ""},
        {"\"\",z", 2, "z"},
        {"a,b", 0, ""},
        {" \t ", 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(csvfield(QString::fromUtf8(c.line), c.n), QString::fromUtf8(c.field)) << c.line << " #" << c.n;
}

TEST(HbqUtilsText, PathParts) {
    // Slash and backslash both separate, and a colon does so after a drive letter but not in
    // "data/a:b.txt". The root keeps its slash while "dir/" loses it. Joining the parts again
    // needs care: "/" already ends in a separator, and adding one to "C:" would change the drive's
    // current directory into its root.
    struct Case {
        const char* path;
        const char* dir;
        const char* name;
    } cases[] = {
        {"/home/zk/data/well.zkv", "/home/zk/data", "well.zkv"},
        {"C:\\data\\well.zkv", "C:\\data", "well.zkv"},
        {"C:well.zkv", "C:", "well.zkv"},
        {"well.zkv", "", "well.zkv"},
        {"/well.zkv", "/", "well.zkv"},
        {"data/a:b.txt", "data", "a:b.txt"},
        {"dir/", "dir", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dirpart(QString::fromUtf8(c.path)), c.dir) << c.path;
        EXPECT_EQ(namepart(QString::fromUtf8(c.path)), c.name) << c.path;
    }
}

TEST(HbqUtilsText, NextCode) {
    // Counting starts at the right end, and a wrapped character (9 to 0, Z to A, z to a) carries
    // to the next letter or digit on its left, passing over others: "a-9" becomes "b-0". A carry
    // out of the left end is dropped and the length stays the same, so "ZZ9" becomes "AA0" and
    // codes repeat after the last one.
    struct Case {
        const char* from;
        const char* to;
    } cases[] = {{"", ""},         {"9", "0"},   {"A9", "B0"},   {"AZ", "BA"},   {"Z", "A"},  {"X-", "Y-"},
                 {"W001", "W002"}, {"az", "ba"}, {"ZZ9", "AA0"}, {"a-9", "b-0"}, {"P1", "P2"}};
    for (const auto& c : cases) {
        QString s = QString::fromUtf8(c.from);
        // inccode changes its argument in place, so a caller that still needs the old code has to
        // copy it first.
        inccode(s);
        EXPECT_EQ(s, c.to) << c.from;
    }
}

TEST(HbqUtilsText, ProperName) {
    // Capitals in the middle of a word are lowered, and a letter after a digit is raised: "3a"
    // becomes "3A". An apostrophe alone doesn't decide: the b of o'brien is raised but the s of
    // it's is not.
    struct Case {
        const char* from;
        const char* to;
    } cases[] = {{"o'brien", "O'Brien"},         {"it's", "It's"},       {"d'arcy", "D'Arcy"},
                 {"NORTH SEA-1", "North Sea-1"}, {"well 3a", "Well 3A"}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(propername(QString::fromUtf8(c.from)), c.to) << c.from;
}

// --- Dates ---------------------------------------------------------------------------------------

TEST(HbqUtilsDates, CheckDateReadsDayMonthYearAndRewritesInShortFormat) {
    ShortDateFormatGuard guard;
    setshortdateformat(QStringLiteral("d/m/yy"));
    // The entry is read as day/month/year whatever the display format, so "5/13/2023" fails
    // instead of being taken as 13 May. A short year is completed first: "29/2/0" means 2000, a
    // leap year, and passes, while 29/2/2023 fails. The rewritten text follows d/m/yy, which is
    // why "09/05/2024" loses its leading zeros.
    struct Case {
        const char* in;
        bool ok;
        const char* out;
    } cases[] = {
        {"31/4/2023", false, ""},
        {"29/2/0", true, "29/2/00"},
        {"1/2", false, ""},
        {"1/2/", false, ""},
        {"", false, ""},
        {"/2/2023", false, ""},
        {"1//2023", false, ""},
        {"5/13/2023", false, ""},
        {"0/1/2023", false, ""},
        {"29/2/2023", false, ""},
        {"29/2/2024", true, "29/2/24"},
        {" 09/05/2024 ", true, "9/5/24"},
        {"1/2/x", false, ""},
        {"1/2/12345", false, ""},
    };
    for (const auto& c : cases) {
        QString s = QString::fromUtf8(c.in);
        EXPECT_EQ(checkdate(s), c.ok) << c.in;
        if (c.ok)
            EXPECT_EQ(s, c.out) << c.in;
        else
            EXPECT_EQ(s, c.in) << c.in; // untouched when false
    }
}

TEST(HbqUtilsDates, CheckDateRewriteReadsBackAsTheSameDate) {
    ShortDateFormatGuard guard;
    // Month first: the entry is still day/month/year, and what it becomes reads
    // back as that same date.
    setshortdateformat(QStringLiteral("m/d/yy"));
    QString s = QStringLiteral("25/12/2024");
    ASSERT_TRUE(checkdate(s));
    EXPECT_EQ(s, "12/25/24");
    // Without a format argument readshortdate uses the program's current one, month first here.
    // Reading the rewritten text as day/month would look for a month 25.
    EXPECT_EQ(readshortdate(s), QDate(2024, 12, 25));
    // A year outside the two-digit window keeps its four digits.
    setshortdateformat(QStringLiteral("d/m/yy"));
    s = QStringLiteral("1/2/1850");
    ASSERT_TRUE(checkdate(s));
    // Shortened to "50", the year would read back in another century, so the full year is written
    // despite the yy in the format.
    EXPECT_EQ(s, "1/2/1850");
    EXPECT_EQ(readshortdate(s), QDate(1850, 2, 1));
}

// A single d or m prints no leading zero and a doubled one does: 9/5 against 09.05. Small m means
// the month here, whereas Qt's own date formats use M for it and m for minutes, so these format
// strings can't be handed to QDate::toString as they are. The reader also takes a four-digit year
// where the format says yy.
TEST(HbqUtilsDates, ShortDateFormatAndReader) {
    const QDate d(2024, 5, 9);
    EXPECT_EQ(formatshortdate(d, QStringLiteral("d/m/yy")), "9/5/24");
    EXPECT_EQ(formatshortdate(d, QStringLiteral("m/d/yy")), "5/9/24");
    EXPECT_EQ(formatshortdate(d, QStringLiteral("dd.mm.yyyy")), "09.05.2024");
    EXPECT_EQ(readshortdate(QStringLiteral("9/5/24"), QStringLiteral("d/m/yy")), d);
    EXPECT_EQ(readshortdate(QStringLiteral("5/9/2024"), QStringLiteral("m/d/yy")), d);
    EXPECT_EQ(readshortdate(QStringLiteral("2024-05-09"), QStringLiteral("yyyy-mm-dd")), d);
    EXPECT_FALSE(readshortdate(QStringLiteral("31/4/24"), QStringLiteral("d/m/yy")).isValid());
    EXPECT_FALSE(readshortdate(QStringLiteral("9/5"), QStringLiteral("d/m/yy")).isValid());
    EXPECT_FALSE(readshortdate(QStringLiteral("9//5/24"), QStringLiteral("d/m/yy")).isValid());
}

TEST(HbqUtilsDates, Stamps) {
    EXPECT_EQ(ymdtodate(QStringLiteral("20240509")), QDate(2024, 5, 9));
    EXPECT_FALSE(ymdtodate(QStringLiteral("20230229")).isValid());
    EXPECT_FALSE(ymdtodate(QStringLiteral("2024")).isValid());
    // This text has eight characters, like a proper stamp, so checking the length is not enough;
    // all of them have to be digits.
    EXPECT_FALSE(ymdtodate(QStringLiteral("2024-5-9")).isValid());
    EXPECT_EQ(hnstotime(QStringLiteral("134507")), QTime(13, 45, 7));
    EXPECT_FALSE(hnstotime(QStringLiteral("240000")).isValid());
    EXPECT_FALSE(hnstotime(QStringLiteral("1345")).isValid());
    EXPECT_EQ(datetoymd(QDate(2024, 5, 9)), "20240509");
    EXPECT_EQ(datetimetext(QDateTime(QDate(2024, 5, 9), QTime(13, 45, 7))), "2024-05-09 13:45:07");
    EXPECT_EQ(datetoymd(QDate()), "");

    // Punctuation is optional and parts left off take their lowest value, so "2021-03" becomes the
    // first of March at midnight. Digits beyond the seconds are ignored: 20210304050607999 loses
    // its 999. The expected values are in UTC because QDateTime compares moments, and a local time
    // would shift with the machine's zone.
    struct Case {
        const char* s;
        QDateTime dt;
    } cases[] = {
        {"2021-03-04T05:06:07", QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7), Qt::UTC)},
        {"2021/03/04 05:06:07", QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7), Qt::UTC)},
        {"2021-03", QDateTime(QDate(2021, 3, 1), QTime(0, 0), Qt::UTC)},
        {"", QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC)},
        {"20210304050607999", QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7), Qt::UTC)},
        // a daylight-saving gap in many zones: still a valid stamp
        {"2021-03-28 02:30:00", QDateTime(QDate(2021, 3, 28), QTime(2, 30), Qt::UTC)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stamptodatetime(QString::fromUtf8(c.s)), c.dt) << c.s;
    EXPECT_FALSE(stamptodatetime(QStringLiteral("2021-13-01")).isValid());
    EXPECT_EQ(datetimetext(stamptodatetime(QStringLiteral("2021-03-04T05:06:07"))), "2021-03-04 05:06:07");
}

// --- Trigonometry, geometry, limits -------------------------------------------------------------

TEST(HbqUtilsTrig, DegreeFunctions) {
    // Results at the edges are part of the contract. tand at a pole returns a large finite number,
    // and the negative one is ten times larger, so tand(-90) is not -tand(90). asind and acosd
    // accept arguments slightly or far outside -1 to 1 and use the nearest end, and asind(-1) is
    // 270, not -90. segmentinc measures from straight down with the third coordinate growing
    // downwards: 5 along and 5 down gives 45, and a climb is negative.
    struct Case {
        const char* what;
        double got, want;
    } cases[] = {
        {"dtr(180)", dtr(180), std::numbers::pi},
        {"rtd(pi/2)", rtd(std::numbers::pi / 2), 90},
        {"sind(30)", sind(30), 0.5},
        {"sind(180)", sind(180), 0},
        {"sind(-90)", sind(-90), -1},
        {"cosd(60)", cosd(60), 0.5},
        {"cosd(90)", cosd(90), 0},
        {"cosd(450)", cosd(450), 0},
        {"tand(45)", tand(45), 1},
        {"tand(-45)", tand(-45), -1},
        {"tand(90)", tand(90), 999999999.99},
        {"tand(-270)", tand(-270), 999999999.99},
        {"tand(270)", tand(270), -9999999999.99},
        {"tand(-90)", tand(-90), -9999999999.99},
        {"tand(180)", tand(180), 0},
        {"asind(1.5)", asind(1.5), 90},
        {"asind(1)", asind(1), 90},
        {"asind(-1)", asind(-1), 270},
        {"asind(-3)", asind(-3), 270},
        {"asind(0.5)", asind(0.5), 30},
        {"acosd(0)", acosd(0), 90},
        {"acosd(-1)", acosd(-1), 180},
        {"acosd(-0.5)", acosd(-0.5), 120},
        {"acosd(1.0000001)", acosd(1.0000001), 0},
        {"acosd(-1.0000001)", acosd(-1.0000001), 180},
        {"atand(1)", atand(1), 45},
        {"atand(-1e30)", atand(-1e30), -90},
        {"atan2d(1, -1)", atan2d(1, -1), 135},
        {"atan2d(0, -1)", atan2d(0, -1), 180},
        {"atan2d(-0.0, -1)", atan2d(-0.0, -1), 180},
        {"atan2d(-1, 0)", atan2d(-1, 0), -90},
        {"atan2d(1, 0)", atan2d(1, 0), 90},
        {"segmentinc flat", segmentinc(0, 0, 0, 3, 4, 0), 90},
        {"segmentinc same point", segmentinc(1, 1, 1, 1, 1, 1), 90},
        {"segmentinc down", segmentinc(0, 0, 0, 3, 4, 5), 45},
        {"segmentinc up", segmentinc(0, 0, 5, 3, 4, 0), -45},
        {"segmentinc vertical", segmentinc(0, 0, 0, 0, 0, 7), 0},
        {"vlen2d", vlen2d(3, 4), 5},
        {"vlen3d", vlen3d(2, 3, 6), 7},
    };
    // The tolerance grows with the expected value: 1e-12 up to size 1, about 0.01 for the
    // ten-digit pole value. Results near zero could still carry rounding noise, hence the exact
    // checks below.
    for (const auto& c : cases)
        EXPECT_NEAR(c.got, c.want, 1e-12 * std::max(1.0, std::fabs(c.want))) << c.what;
    // Exact at the quarter turns, not rounding noise.
    EXPECT_EQ(sind(180), 0.0);
    // Going through radians would give about 6e-17 here, because pi/2 has no exact double.
    EXPECT_EQ(cosd(90), 0.0);
    // Just above -1 the result is about -89.2, while at -1 itself it is 270. Code that compares or
    // averages such angles meets a jump of a full turn.
    EXPECT_LT(asind(-0.9999), -89.0);
}

// The multiples of 30 and 45 degrees over several turns either way give the
// exact double the true value rounds to, in sind, cosd, tand and the pair
// sincosd, and acosd and asind find the angle back.
TEST(HbqUtilsTrig, ExactAtMultiplesOf30And45) {
    const double h = std::sqrt(0.5), r3 = std::sqrt(3.0) / 2; // both correctly rounded
    struct Angle {
        double deg, s, c;
    } turn[] = {{0, 0, 1},    {30, 0.5, r3},   {45, h, h},   {60, r3, 0.5},    {90, 1, 0},    {120, r3, -0.5},
                {135, h, -h}, {150, 0.5, -r3}, {180, 0, -1}, {210, -0.5, -r3}, {225, -h, -h}, {240, -r3, -0.5},
                {270, -1, 0}, {300, -r3, 0.5}, {315, -h, h}, {330, -0.5, r3}};
    // Seven turns of 16 angles make 112 checks, from -1080 to 1410 degrees. These are whole
    // numbers, so the sums are exact and a mismatch can't come from the test's own arithmetic.
    for (int k = -3; k <= 3; ++k)
        for (const Angle& a : turn) {
            const double deg = a.deg + 360.0 * k;
            double s, c;
            sincosd(deg, s, c);
            EXPECT_EQ(s, a.s) << deg;
            EXPECT_EQ(c, a.c) << deg;
            EXPECT_EQ(sind(deg), a.s) << deg;
            EXPECT_EQ(cosd(deg), a.c) << deg;
            // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign of a zero needs its own check.
            // It matters to callers: std::atan2 returns pi or -pi depending on it.
            EXPECT_FALSE(std::signbit(s) && s == 0) << deg;
            EXPECT_FALSE(std::signbit(c) && c == 0) << deg;
            // Selects the diagonals 45, 135, 225 and 315, where the tangent is exactly 1 or -1.
            if (a.c != 0 && std::fabs(a.s) == std::fabs(a.c)) {
                EXPECT_EQ(std::fabs(tand(deg)), 1.0) << deg;
            }
        }
    for (double deg : {0.0, 30.0, 45.0, 60.0, 90.0, 120.0, 135.0, 150.0, 180.0})
        EXPECT_EQ(acosd(cosd(deg)), deg);
    // -90 is left out because asind(-1) answers 270. The others are allowed a small error, unlike
    // the acosd round trip above, which must be exact.
    for (double deg : {-60.0, -45.0, -30.0, 0.0, 30.0, 45.0, 60.0, 90.0})
        EXPECT_NEAR(asind(sind(deg)), deg, 1e-13);
    EXPECT_EQ(asind(0.5), 30.0);
    EXPECT_TRUE(std::isnan(sind(std::nan(""))));
    EXPECT_TRUE(std::isnan(cosd(INFINITY)));
}

// Angles near and away from the exact ones, either side of zero, past a turn
// and huge, against the true values rounded to double (worked with 400-bit
// arithmetic apart from the program): within a unit in the last place, and
// exactly 0 where the true value is.
TEST(HbqUtilsTrig, SineAndCosineWithinAUnitInTheLastPlace) {
    // Hexadecimal literals give the bits of the expected double directly. Rows such as
    // 29.999999999999996 sit next to an exact angle, to catch code that snaps neighbours to it.
    // The double nearest -1e+300 happens to be a whole multiple of 360, so its sine is exactly 0,
    // which takes a reduction without any rounding.
    struct Case {
        double deg, s, c;
    } cases[] = {
        {5e-324, 0.0, 0x1.0000000000000p+0},
        {1e-300, 0x1.7f00f350a8dddp-1003, 0x1.0000000000000p+0},
        {1e-10, 0x1.eb443a0930a1fp-40, 0x1.0000000000000p+0},
        {-1e-10, -0x1.eb443a0930a1fp-40, 0x1.0000000000000p+0},
        {0.1, 0x1.c98701025eb20p-10, 0x1.ffffcce4c8e64p-1},
        {1.0, 0x1.1df0b2b89dd1ep-6, 0x1.ffec097f5af8ap-1},
        {7.5, 0x1.0b5150f6da2d1p-3, 0x1.fb9ea92ec689bp-1},
        {29.999999999999996, 0x1.fffffffffffffp-2, 0x1.bb67ae8584cabp-1},
        {30.000000000000004, 0x1.0000000000000p-1, 0x1.bb67ae8584caap-1},
        {44.99999999999999, 0x1.6a09e667f3bccp-1, 0x1.6a09e667f3bcdp-1},
        {45.00000000000001, 0x1.6a09e667f3bcdp-1, 0x1.6a09e667f3bccp-1},
        {60.00000000000001, 0x1.bb67ae8584cabp-1, 0x1.ffffffffffffep-2},
        {89.99999999999999, 0x1.0000000000000p+0, 0x1.1df46a2529d39p-52},
        {90.00000000000001, 0x1.0000000000000p+0, -0x1.1df46a2529d39p-52},
        {123.456, 0x1.ab2a9b25a9ab9p-1, -0x1.1a43870d371f9p-1},
        {179.99999999999997, 0x1.1df46a2529d39p-51, -0x1.0000000000000p+0},
        {180.00000000000003, -0x1.1df46a2529d39p-51, -0x1.0000000000000p+0},
        {-0.1, -0x1.c98701025eb20p-10, 0x1.ffffcce4c8e64p-1},
        {-33.3, -0x1.191984d01e95bp-1, 0x1.abeef145aa617p-1},
        {-270.5, 0x1.fffb02599c9cdp-1, 0x1.1df37c4954c21p-7},
        {359.99999999999994, -0x1.1df46a2529d39p-50, 0x1.0000000000000p+0},
        {360.00000000000006, 0x1.1df46a2529d39p-50, 0x1.0000000000000p+0},
        {725.25, 0x1.76ca66bb0bc83p-4, 0x1.fdda24ba41f4dp-1},
        {-1080.75, -0x1.aceb7c72ca0a8p-7, 0x1.fff4c54f76e1cp-1},
        {1000000.1, -0x1.f810cd0198d6cp-1, 0x1.6726ab8af5abap-3},
        {123456789.123, -0x1.44b82f0e2308bp-3, -0x1.f985f87004dadp-1},
        {1e+22, -0x1.f838b8c811c17p-1, 0x1.63a1a7e0b738ap-3},
        {0x1p60, 0x1.63aa430e07310p-1, -0x1.704d4e6a54d39p-1},
        {-1e+300, 0.0, 0x1.0000000000000p+0},
        {-0.0, 0.0, 1.0},
    };
    // The allowed error is the gap from the expected value to the next larger double, so it
    // shrinks with the value and tiny sines are checked as strictly as large ones. An expected 0
    // has to be met exactly and without a minus sign.
    const auto within = [](double got, double want) {
        if (want == 0)
            return got == 0 && !std::signbit(got);
        return std::fabs(got - want) <= std::nextafter(std::fabs(want), INFINITY) - std::fabs(want);
    };
    for (const Case& k : cases) {
        double s, c;
        sincosd(k.deg, s, c);
        EXPECT_TRUE(within(s, k.s)) << k.deg << ": sine " << s << " for " << k.s;
        EXPECT_TRUE(within(c, k.c)) << k.deg << ": cosine " << c << " for " << k.c;
    }
    for (double bad : {std::nan(""), double(INFINITY), -double(INFINITY)}) {
        // Set to 0 so that a sincosd which returned without writing its outputs would fail the NaN
        // check.
        double s = 0, c = 0;
        sincosd(bad, s, c);
        EXPECT_TRUE(std::isnan(s) && std::isnan(c)) << bad;
    }
}

// Any angle: the pair agrees with the single functions, and the values are
// the true ones to within a unit of the last place of 1.
TEST(HbqUtilsTrig, SineAndCosineAgreeEverywhere) {
    for (double deg = -725.0; deg <= 725.0; deg += 0.37) {
        double s, c;
        sincosd(deg, s, c);
        EXPECT_EQ(s, sind(deg));
        EXPECT_EQ(c, cosd(deg));
        // std::remainder is exact and brings the angle into -180 to 180 before the multiplication
        // by pi, so the error doesn't grow with the number of turns. The limit of 2.3e-16 below is
        // just over 2^-52, about 2.22e-16.
        const long double r = std::remainder(deg, 360.0) * 3.141592653589793238462643383279502884L / 180.0L;
        EXPECT_NEAR(s, double(std::sin(r)), 2.3e-16) << deg;
        EXPECT_NEAR(c, double(std::cos(r)), 2.3e-16) << deg;
    }
}

TEST(HbqUtilsLimits, MinMaxAndClamps) {
    // Equal arguments give the first: visible with signed zeros.
    EXPECT_FALSE(std::signbit(zelkor::data::fmax(0.0, -0.0)));
    // The namespace is spelled out because <cmath> brings in functions of the same name. The sign
    // has to be inspected because the two zeros compare equal, so EXPECT_EQ would pass whichever
    // argument came back.
    EXPECT_TRUE(std::signbit(zelkor::data::fmax(-0.0, 0.0)));
    EXPECT_TRUE(std::signbit(zelkor::data::fmin(-0.0, 0.0)));
    EXPECT_EQ(zelkor::data::fmax(2, 3), 3);
    EXPECT_EQ(zelkor::data::fmin(2, 3), 2);
    EXPECT_EQ(imax(3, -3), 3);
    EXPECT_EQ(imin(3, 3), 3);
    EXPECT_EQ(imin(3, -3), -3);
    EXPECT_EQ(arraymax({1.0, 5.0, -2.0, 5.0}), 5.0);
    EXPECT_FALSE(std::signbit(arraymax({0.0, -0.0})));
    EXPECT_EQ(arraymax({-7.0}), -7.0);
    // An empty array gives 0, which is larger than the true maximum of an array like {-7.0}.
    // Callers to whom that matters have to check for emptiness themselves.
    EXPECT_EQ(arraymax(std::span<const double>()), 0.0);
    EXPECT_EQ(limitint(15, 1, 10), 10);
    EXPECT_EQ(limitint(-2, 1, 10), 1);
    EXPECT_EQ(limitint(5, 1, 10), 5);
    EXPECT_EQ(limitsingle(5, 1, 10), 5.0f);
    EXPECT_EQ(limitsingle(0.5f, 1, 10), 1.0f);
    EXPECT_EQ(limitsingle(11, 1, 10), 10.0f);
}

// --- Random numbers --------------------------------------------------------------------------------

TEST(HbqUtilsRandom, UniformGeneratorFollowsItsRecurrence) {
    setRandSeed(1);
    // state = state x 134775813 + 1 (mod 2^32); each draw is the new state / 2^32
    const std::uint32_t states[] = {134775814u, 3698175007u, 870078620u};
    for (std::uint32_t s : states) {
        // Dividing by 2^32 keeps a draw at or above 0 and below 1; the first is 134775814 /
        // 4294967296, about 0.031. randSeed returns the state itself, so saving it and setting it
        // again resumes the sequence.
        EXPECT_DOUBLE_EQ(randomUniform(), s / 4294967296.0);
        EXPECT_EQ(randSeed(), s);
    }
    // Zero is a usable seed: 0 x 134775813 + 1 = 1, so the sequence doesn't stick there.
    setRandSeed(0);
    randomUniform();
    EXPECT_EQ(randSeed(), 1u);
    setRandSeed(1);
    EXPECT_EQ(randomInt(100), 3); // 134775814 x 100 / 2^32
    EXPECT_EQ(randomInt(0), 0);
}

TEST(HbqUtilsRandom, GaussrandRepeatsForAStoredSeed) {
    setRandSeed(1);
    const double expected[] = {-1.9230645572047271, -0.46311502858598985, -1.3547219720539216, -1.6846232818474969};
    for (double e : expected)
        EXPECT_NEAR(gaussrand(0, 1), e, 1e-5);
    // The end state pins down how many uniform draws the four calls used. A change that kept the
    // values but drew a different number would shift whatever is drawn afterwards.
    EXPECT_EQ(randSeed(), 352239543u);

    setRandSeed(12345);
    std::vector<float> first;
    for (int i = 0; i < 50; ++i)
        first.push_back(gaussrand(3, 2));
    setRandSeed(12345);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(gaussrand(3, 2), first[size_t(i)]);
}

// A generator value repeats the process-wide sequence for the same seed, and
// two values never disturb each other or the process-wide one.
TEST(HbqUtilsRandom, GeneratorValuesAreIndependent) {
    setRandSeed(12345);
    std::vector<double> shared;
    // Odd rounds draw a Gaussian and even rounds a uniform number, so the comparison also covers
    // how both kinds take turns on one state.
    for (int i = 0; i < 20; ++i)
        shared.push_back(i % 2 ? gaussrand(0, 1) : randomUniform());
    const std::uint32_t sharedEnd = randSeed();

    // A seed unrelated to the other two; finding 99 still in place at the end shows that neither a
    // nor b touched the shared state.
    setRandSeed(99);
    Lcg32 a(12345), b(12345);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(i % 2 ? a.gauss(0, 1) : a.uniform(), shared[size_t(i)]);
        b.next(); // b runs on its own
    }
    EXPECT_EQ(a.state(), sharedEnd);
    EXPECT_NE(b.state(), a.state());
    EXPECT_EQ(randSeed(), 99u);
    EXPECT_EQ(Lcg32(1).below(100), 3);
    EXPECT_EQ(Lcg32(1).below(-4), 0);
}

TEST(HbqUtilsRandom, GaussrandHasItsMeanAndSpread) {
    setRandSeed(7);
    // With no spread the result has to be the mean exactly, not merely close to it.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(gaussrand(10, 0), 10.0f);
    // With 40000 draws the mean has a standard error of 1 / sqrt(40000) = 0.005, so the limit of
    // 0.03 is six times that. The fixed seed makes the outcome the same on each run.
    const int n = 40000;
    double sum = 0, sumSq = 0;
    for (int i = 0; i < n; ++i) {
        const double x = gaussrand(0, 1);
        sum += x;
        sumSq += x * x;
    }
    const double mean = sum / n;
    EXPECT_NEAR(mean, 0.0, 0.03);
    EXPECT_NEAR(std::sqrt(sumSq / n - mean * mean), 1.0, 0.03);
}

// --- Colours ----------------------------------------------------------------------------------------

TEST(HbqUtilsColours, TableIsBlueGreenRed) {
    // Valid indexes run from 0 to 40. The navy and maroon checks would fail if red and blue were
    // swapped, which black, yellow's neighbours in grey or a symmetric colour could not show. The
    // indexes just outside, 41 and -1, give black, the same as entry 0, so black doesn't tell a
    // caller that the index was wrong.
    EXPECT_EQ(utilcolours.size(), 41u);
    EXPECT_EQ(utilColor(disabledcolour), QColor(0xC0, 0xDC, 0xC0));
    EXPECT_EQ(utilColor(0), QColor(Qt::black));
    EXPECT_EQ(utilColor(1), QColor(0, 0, 0x80)); // navy
    EXPECT_EQ(utilColor(4), QColor(0x80, 0, 0)); // maroon
    EXPECT_EQ(utilColor(9), QColor(Qt::blue));
    EXPECT_EQ(utilColor(12), QColor(Qt::red));
    EXPECT_EQ(utilColor(14), QColor(Qt::yellow));
    EXPECT_EQ(utilColor(39), QColor(0xA6, 0xCA, 0xF0)); // sky blue
    EXPECT_EQ(utilColor(40), QColor(0x00, 0x80, 0xFF));
    EXPECT_EQ(utilColor(41), QColor(Qt::black));
    EXPECT_EQ(utilColor(-1), QColor(Qt::black));
}

// --- Services -----------------------------------------------------------------------------------------

TEST(HbqUtilsFiles, FileCopyCopiesWholeFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString empty = dir.filePath("empty.zkv");
    zelkor::test::writeAll(empty, {});
    ASSERT_TRUE(filecopy(empty, dir.filePath("empty2.zkv")).ok());
    EXPECT_TRUE(QFile::exists(dir.filePath("empty2.zkv")));
    EXPECT_EQ(QFileInfo(dir.filePath("empty2.zkv")).size(), 0);

    // More than two blocks of 1 MiB, not a whole number of them.
    QByteArray big(2 * 1048576 + 12345, '\0');
    // i * 7 alone repeats every 256 bytes and would make all the 1 MiB blocks identical. The i /
    // 1000 term makes them differ, so a block copied twice or out of order is noticed.
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 7 + i / 1000);
    const QString src = dir.filePath("big.bin");
    zelkor::test::writeAll(src, big);
    const QString dst = dir.filePath("copy.bin");
    // The destination already exists, so the copy has to replace its content, not add to it or
    // refuse.
    zelkor::test::writeAll(dst, "an older, shorter file");
    ASSERT_TRUE(filecopy(src, dst).ok());
    EXPECT_EQ(zelkor::test::readAll(dst), big);

    // Onto itself: nothing lost.
    ASSERT_TRUE(filecopy(src, src).ok());
    // Opening the destination for writing would empty the source before it was read, so copying a
    // file onto itself needs separate handling.
    EXPECT_EQ(zelkor::test::readAll(src), big);
}

TEST(HbqUtilsFiles, FileCopyFailuresSayWhyAndKeepTheDestination) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString dst = dir.filePath("keep.txt");
    zelkor::test::writeAll(dst, "keep me");

    // The source has to prove readable before the destination is opened for writing, or the old
    // content would be lost along with the failed copy. The message names the file at fault: the
    // source here, the destination in the last case.
    const zelkor::Status missing = filecopy(dir.filePath("missing.txt"), dst);
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(missing.message().contains("missing.txt")) << missing.message().toStdString();
    EXPECT_EQ(zelkor::test::readAll(dst), "keep me");

    const zelkor::Status isDir = filecopy(dir.path(), dst);
    EXPECT_FALSE(isDir.ok());
    EXPECT_EQ(zelkor::test::readAll(dst), "keep me");

    zelkor::test::writeAll(dir.filePath("src.txt"), "data");
    // Folders on the way to the destination are not created; a path through absent ones is an
    // error.
    const zelkor::Status noDir = filecopy(dir.filePath("src.txt"), dir.filePath("no/such/dir/out.txt"));
    EXPECT_FALSE(noDir.ok());
    EXPECT_TRUE(noDir.message().contains("out.txt")) << noDir.message().toStdString();
}

// Qt timers fire from the event loop, so a QCoreApplication has to exist when this runs. The
// callbacks capture handled by reference and therefore have to fire before the test returns, which
// the waits ensure.
TEST(HbqUtilsWait, WaitHandlesPendingEvents) {
    int handled = 0;
    QTimer::singleShot(0, [&] { ++handled; });
    // A wait of zero still runs the events that are already due, so callers can use it to let the
    // program catch up.
    waitsecs(0);
    EXPECT_EQ(handled, 1);

    QTimer::singleShot(10, [&] { ++handled; });
    QElapsedTimer clock;
    clock.start();
    waitsecs(0.05);
    // There is a lower limit but no upper one, as a busy machine may take longer. The 10 ms timer
    // fires inside the 50 ms wait, which shows that events are handled during it and not just at
    // its start.
    EXPECT_GE(clock.elapsed(), 50);
    EXPECT_EQ(handled, 2);
    waitsecs(-1); // returns at once
    // NaN compares false with any number, so a loop that ran until the elapsed time reached it
    // would never end.
    waitsecs(std::nan(""));
}
