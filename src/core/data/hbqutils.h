#pragma once

// The shared free helpers of the whole system: field values, numbers, texts and
// dates turned into one another, trigonometry in degrees (trigdeg.h), limits,
// the uniform random generator with its normal draw, the standard
// colour table, a whole-file copy and a wait that keeps the windows alive.
//
// Field values are QVariant; a null (or invalid) QVariant is a null field.
// Every number these functions write or read uses "." as the decimal point,
// whatever the locale, because what they write is read back by the program.

#include "data/status.h"
#include "data/trigdeg.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace zelkor::data {

// A non-null field value that cannot be read as the wanted type (a text field
// read as a number, say). It is a programming fault, shown with its text like
// any other dataset fault.
class ConversionError : public DatasetError {
public:
    explicit ConversionError(const QString& message) : DatasetError(message) {}
};

// --- Field values ---------------------------------------------------------------
// Null reads as 0, 0.0, false or "". Other values convert by their type: a real
// read as an integer rounds half to even; a text must hold a number ("." decimal
// point) or, for vartobool, "True"/"False"; otherwise ConversionError.
int vartoint(const QVariant& v);
double vartofloat(const QVariant& v);
bool vartobool(const QVariant& v);
QString vartotext(const QVariant& v);
bool isblank(const QVariant& v); // null, or no character above code 32
bool novalue(const QVariant& v); // the same test; both names have callers
QVariant iif(const QVariant& cond, const QVariant& a, const QVariant& b);
QString yn(const QVariant& v); // "Y" or "N"

// --- Numbers in columns -----------------------------------------------------------
QString inttext(const QVariant& v, int width);  // right-aligned, never cut; null gives width blanks
QString intstr(const QVariant& v, int width);   // inttext without its leading blanks
QString intalign(const QVariant& v, int width); // two blanks per missing column, one more when negative
// Rounded half away from zero; exactly width columns (a wide number loses its
// right end); a width smaller than the decimals' picture drops decimals.
QString floattext(const QVariant& v, int width, int decimals);
QString floatstr(const QVariant& v, int width, int decimals);
QString floattrim(const QVariant& v, int width, int decimals); // trailing fraction zeros removed
QString floatalign(const QVariant& v, int width, int decimals);

// --- Reading numbers typed or imported ------------------------------------------
// Both never fail: text that cannot be read gives 0. "," thousands separators are
// dropped, the text ends at its first blank ("12 ft" is 12).
int texttoint(const QString& s);
// Also reads sizes typed as whole inches and a fraction: 9-5/8, and the shorthand
// without the slash (9-58, 13-316) whose last digit 2, 4 or 8, or last two "16",
// is the denominator.
double texttofloat(const QString& s);
bool isnumber(const QString& s); // sign, digits and at most one "."
bool isletters(const QString& s, bool allowBlank);

// --- Texts ------------------------------------------------------------------------
// A blank is any character of code 32 or less.
QString ltrim(const QString& s);
QString rtrim(const QString& s);
QString alltrim(const QString& s);
// The start of a text for a message, trimmed, its control characters blanked
// and cut at 40 characters: a wrong file (binary, or one endless line) must
// not fill a message box.
QString messagestart(const QString& text);
QString rightchars(const QString& s, int n);
QString spaces(int n);
QString padr(const QString& s, int width);
QString padl(const QString& s, int width);
QString padrchar(const QString& s, int width, const QString& c);
QString padlchar(const QString& s, int width, const QString& c);
QString tabfield(const QString& line, int n); // n from 1
QString csvfield(const QString& line, int n); // n from 1
QString dirpart(const QString& path);
QString namepart(const QString& path);
void inccode(QString& s);
QString propername(const QString& s);

// --- Dates ------------------------------------------------------------------------
// The program's short date format ("d/m/yy" or "m/d/yy", set at start-up from
// the locale). d, m: day and month without a leading zero; dd, mm with one;
// yy: two-digit year; yyyy: four digits. Any other character is a separator.
QString shortdateformat();
void setshortdateformat(const QString& format);
QString formatshortdate(const QDate& date, const QString& format);
QString formatshortdate(const QDate& date); // in the program's short date format
// Reads a date in the given short date format: numbers in the format's order of
// day, month and year, separated by any non-digits; a year of one or two digits
// falls in the century window around today. Invalid QDate when it cannot.
QDate readshortdate(const QString& s, const QString& format);
QDate readshortdate(const QString& s);

// True when s is a valid day/month/year date; s is then rewritten in the short
// date format, so that reading it back with readshortdate gives that date.
bool checkdate(QString& s);
// Compact stamps. An impossible date or time gives an invalid value.
QDate ymdtodate(const QString& s);        // "yyyymmdd"
QTime hnstotime(const QString& s);        // "hhnnss"
QString datetoymd(const QDate& d);        // "yyyymmdd"
QString datetimetext(const QDateTime& d); // "yyyy-mm-dd hh:mm:ss"
// Up to fourteen digits, year to seconds, anything between them skipped; missing
// digits come from 2000-01-01 00:00:00. Date-times carry no zone (Qt::UTC, so no
// daylight-saving gap makes a stamp invalid).
QDateTime stamptodatetime(const QString& s);

// --- Geometry and limits ----------------------------------------------------------
double vlen2d(double a, double b);
double vlen3d(double a, double b, double c);
// Inclination of the segment from point 1 to point 2, from the Z axis; 90 when
// Z does not change, negative when it decreases.
double segmentinc(double x1, double y1, double z1, double x2, double y2, double z2);
double fmax(double a, double b); // a when equal
double fmin(double a, double b);
int imax(int a, int b);
int imin(int a, int b);
double arraymax(std::span<const double> values); // the first largest; 0 for none
double arraymax(std::initializer_list<double> values);
float limitsingle(float value, float low, float high);
int limitint(int value, int low, int high);

// --- Random numbers ---------------------------------------------------------------
// The uniform generator: a 32-bit state, state = state x 134775813 + 1
// (mod 2^32), each draw the new state / 2^32. A stored seed repeats the same
// sequence (tortuous paths are seeded with a section's stored seed). Engines
// hold their own generator and pass it on; the free functions below draw from
// the one process-wide instance.
class Lcg32 {
public:
    explicit Lcg32(std::uint32_t seed = 0) : state_(seed) {}
    void seed(std::uint32_t seed) { state_ = seed; }
    std::uint32_t state() const { return state_; }
    std::uint32_t next() {
        state_ = state_ * 134775813u + 1u; // wraps mod 2^32
        return state_;
    }
    double uniform() { return next() / 4294967296.0; } // [0, 1)
    int below(int range);                              // 0 .. range - 1; 0 when range <= 0
    // Normally distributed, by Leva's ratio of uniforms over this generator.
    float gauss(float mean, float stdDev);

private:
    std::uint32_t state_;
};

Lcg32& defaultRandom(); // the process-wide instance
void randomize();       // seed it from the clock
void setRandSeed(std::uint32_t seed);
std::uint32_t randSeed();
double randomUniform();
int randomInt(int range);
float gaussrand(float mean, float stdDev);

// --- Standard colours ---------------------------------------------------------------
// Colour numbers 0 to 40 select these. Stored colour values are written $BBGGRR:
// red in the low byte, blue in the high byte.
inline constexpr std::array<std::uint32_t, 41> utilcolours = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00,
    0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF, 0xA0A0A0, 0xC00000, 0x00C000, 0xC0C000, 0x0000C0, 0xC000C0,
    0x00C0C0, 0xB0B0B0, 0xE0E0E0, 0xFFE0C0, 0xC0FFC0, 0xFFFFC0, 0xD0C0FF, 0xFFC0FF, 0xC0FFFF, 0xF0F0F0, 0x004080,
    0x404080, 0x0080FF, 0xFF0080, 0x804000, 0xC0DCC0, 0x004000, 0xF0CAA6, 0xFF8000,
};
// Index of the colour of disabled edit and combo boxes (pale green).
inline constexpr int disabledcolour = 37;
// The plot palette, used by every plot, plot-definition editor and plot window
// (plotrgb): the same colours except two pale tints, entry 25 a pale blue
// (192, 192, 255) and entry 28 a pale red (255, 192, 192).
inline constexpr std::array<std::uint32_t, 41> stdcolours = [] {
    std::array<std::uint32_t, 41> c = utilcolours;
    c[25] = 0xFFC0C0;
    c[28] = 0xC0C0FF;
    return c;
}();
QColor colorFromBgr(std::uint32_t bgr);
QColor utilColor(int index); // black outside 0..40

// --- Services -----------------------------------------------------------------------
// Copies the whole file; an existing dest is replaced only once the copy is
// complete, so a failed copy leaves it as it was.
Status filecopy(const QString& source, const QString& dest);
// Returns after the given time, handling pending events meanwhile (at least once):
// the caller must expect timers and other handlers to run.
void waitsecs(double seconds);

} // namespace zelkor::data
