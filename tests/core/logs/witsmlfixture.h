/*
 * Turns a handful of settings into the bytes of one WITSML log. A test takes a default WitsmlDoc,
 * changes the fields it is about and calls bytes(), which writes the elements from top to bottom.
 * The curves, the mnemonic list, the unit list and the rows are separate settings that are not
 * checked against each other, so a test that adds a curve also extends the list and rows it needs,
 * and one that wants a faulty document simply lets them disagree.
 */
#pragma once
// WITSML log documents in the shapes servers deliver, built by the tests:
// the logs container with its namespace and document information, uom
// attributes, a log-wide null value, 1.4.1.1 mnemonic and unit lists or
// 1.3.1.1 column indexes.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zelkor::test {

// Tests fill this by position, so the order of the members matters. The null value comes last and
// may be left out; no element is written for it then.
struct WitsmlCurve {
    QString mnemonic, unit, desc, type;
    QString nullValue{};
};

struct WitsmlDoc {
    QString version = QStringLiteral("1.4.1.1"); // "1.3.1.1": column indexes, no mnemonic list
    QString prefix{};                            // "witsml:" puts every element in a prefixed namespace
    bool container = true;                       // false: the log element is the root
    bool documentInfo = true;
    bool comment = false; // a comment before the log
    // An empty text leaves the element out.
    QString nullValue = QStringLiteral("-999.25");
    std::vector<WitsmlCurve> curves{
        {"DEPT", "m", "Measured depth", "double"},
        {"ROP", "m/h", "Rate of penetration", "double"},
        {"WOB", "kkgf", "Weight on bit", "double"},
        {"TIME", "", "Time of reading", "date time"},
    };
    QString mnemonicList = QStringLiteral("DEPT,ROP,WOB,TIME"); // 1.4.1.1 only
    // The closing comma stands for the empty unit of TIME and keeps the list as long as the
    // mnemonic list.
    QString unitList = QStringLiteral("m,m/h,kkgf,");
    // Each string becomes one data element. The second row has the null value for ROP, the third
    // leaves WOB and TIME empty, so the curves hold 3, 2, 2 and 2 values.
    QStringList rows{"1000,12.5,10,2026-12-17T07:00:00.000+01:00", "1001,-999.25,11,2026-12-17T07:01:00.000+01:00",
                     "1002,14,,"};
    bool logData = true;

    QByteArray bytes() const {
        const QString p = prefix;
        // The text goes in as it is, without escaping. That lets one call wrap the result of
        // another, and it means that a text with & or < has to be given already escaped.
        auto el = [&p](const QString& name, const QString& text, const QString& attrs = QString()) {
            return u'<' + p + name + attrs + u'>' + text + QStringLiteral("</") + p + name + u'>';
        };
        QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
        const QString ns = QStringLiteral("http://www.witsml.org/schemas/1series");
        // The prefix is given with its colon, which is dropped for the declaration: "witsml:"
        // declares xmlns:witsml.
        const QString nsAttr = p.isEmpty() ? QStringLiteral(" xmlns=\"%1\"").arg(ns)
                                           : QStringLiteral(" xmlns:%1=\"%2\"").arg(p.chopped(1), ns);
        if (container) {
            x += u'<' + p + QStringLiteral("logs") + nsAttr + QStringLiteral(" version=\"") + version +
                 QStringLiteral("\">\n");
            if (documentInfo)
                x += el(QStringLiteral("documentInfo"),
                        el(QStringLiteral("documentName"), QStringLiteral("Drilling log")) +
                            el(QStringLiteral("fileCreationInformation"),
                               el(QStringLiteral("fileCreationDate"), QStringLiteral("2026-12-17T08:00:00Z")))) +
                     u'\n';
        }
        if (comment)
            x += QStringLiteral("<!-- exported by the rig server -->\n");
        // Without the container the log element is the root and has to declare the namespace
        // itself. The version attribute is written only on the container.
        x += u'<' + p + QStringLiteral("log") + (container ? QString() : nsAttr) +
             QStringLiteral(" uidWell=\"W-1\" uidWellbore=\"B-1\" uid=\"L-1\">\n");
        x += el(QStringLiteral("nameWell"), QStringLiteral("Well A &amp; B")) + u'\n';
        x += el(QStringLiteral("nameWellbore"), QStringLiteral("Main bore")) + u'\n';
        x += el(QStringLiteral("name"), QStringLiteral("Depth log")) + u'\n';
        x += el(QStringLiteral("indexType"), QStringLiteral("measured depth")) + u'\n';
        // The index range is fixed and does not follow the rows a test puts in.
        x += el(QStringLiteral("startIndex"), QStringLiteral("1000"), QStringLiteral(" uom=\"m\"")) + u'\n';
        x += el(QStringLiteral("endIndex"), QStringLiteral("1002"), QStringLiteral(" uom=\"m\"")) + u'\n';
        x += el(QStringLiteral("indexCurve"), curves.empty() ? QString() : curves.front().mnemonic) + u'\n';
        if (!nullValue.isEmpty())
            x += el(QStringLiteral("nullValue"), nullValue) + u'\n';
        int index = 0;
        for (const WitsmlCurve& c : curves) {
            QString body = el(QStringLiteral("mnemonic"), c.mnemonic);
            // Column indexes count from 1 in the order of the curves.
            if (version.startsWith(QLatin1String("1.3")))
                body += el(QStringLiteral("columnIndex"), QString::number(++index));
            if (!c.unit.isEmpty())
                body += el(QStringLiteral("unit"), c.unit);
            if (!c.nullValue.isEmpty())
                body += el(QStringLiteral("nullValue"), c.nullValue);
            body += el(QStringLiteral("minIndex"), QStringLiteral("1000"), QStringLiteral(" uom=\"m\""));
            body += el(QStringLiteral("curveDescription"), c.desc);
            body += el(QStringLiteral("typeLogData"), c.type);
            x += el(QStringLiteral("logCurveInfo"), body, QStringLiteral(" uid=\"") + c.mnemonic + u'"') + u'\n';
        }
        if (logData) {
            QString body;
            // The two version tests are separate: a version starting with neither 1.3 nor 1.4 gets
            // neither column indexes nor lists.
            if (version.startsWith(QLatin1String("1.4"))) {
                body += el(QStringLiteral("mnemonicList"), mnemonicList) + u'\n';
                body += el(QStringLiteral("unitList"), unitList) + u'\n';
            }
            for (const QString& r : rows)
                body += el(QStringLiteral("data"), r) + u'\n';
            x += el(QStringLiteral("logData"), u'\n' + body) + u'\n';
        }
        // Something always follows the rows, so the last data element is never the end of the log.
        x += el(QStringLiteral("commonData"),
                el(QStringLiteral("dTimCreation"), QStringLiteral("2026-12-17T08:00:00Z")));
        x += QStringLiteral("</") + p + QStringLiteral("log>\n");
        if (container)
            x += QStringLiteral("</") + p + QStringLiteral("logs>\n");
        return x.toUtf8();
    }
};

} // namespace zelkor::test
