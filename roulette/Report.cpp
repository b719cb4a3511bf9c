/*
 * Builds the statistics window's clipboard report one line at a time through Line, which appends a
 * label, a tab before each value, and a line break. StatisticsReport reads the Statistics record,
 * the sector scan and the optional sector p-value, and writes kNone wherever a figure has no
 * value: no spins, no p-value, a sector not named below the test threshold, a run currently on the
 * other side, or a number that never came. The lines are emitted in a fixed order, so a
 * spreadsheet pasted from two reports lines up row by row.
 */
#include "roulette/Report.h"

#include <QStringList>

#include "roulette/StatisticsText.h"
#include "roulette/Wheel.h"

namespace roulette {

namespace {

// The placeholder for every field that has no value; a spreadsheet shows it as text rather than as
// a zero.
const QString kNone = QStringLiteral("—");

// Every call passes at least one value, so each line holds a label and at least one tab-separated
// field.
void Line(QString& out, const QString& label, const QStringList& values) {
    out += label;
    for (const QString& v : values)
        out += u'\t' + v;
    out += u'\n';
}

}  // namespace

QString StatisticsReport(const Statistics& s, const SectorScan& scan,
                         std::optional<double> sectorP) {
    QString out;
    // Without spins the chi-square, the balances and the hot and cold numbers would be meaningless
    // defaults, so each of them is written as kNone.
    const bool any = s.spins > 0;
    Line(out, QStringLiteral("Спинов"), {QString::number(s.spins)});
    Line(out, QStringLiteral("Хи-квадрат"), {any ? DecimalText(s.chiSquare, 2) : kNone});
    Line(out, QStringLiteral("p хи-квадрат"), {s.pValue ? PValueNumber(*s.pValue) : kNone});
    // The sector needs both spins and SectorNamed; below kMinSpinsForTest a single kNone field
    // replaces the three sector fields.
    if (any && SectorNamed(scan.spins))
        Line(out, QStringLiteral("Горячий сектор"),
             {NumbersText(ArcNumbers(scan.hottest), QStringLiteral(" ")),
              QString::number(scan.hits), DecimalText(scan.expected, 1)});
    else
        Line(out, QStringLiteral("Горячий сектор"), {kNone});
    Line(out, QStringLiteral("p сектора"), {sectorP ? PValueNumber(*sectorP) : kNone});

    // The array order must follow the Pair enum, since the index p is cast to Pair for
    // SideHeading; reordering one without the other would mislabel the rows.
    const PairStats* pairs[kPairs] = {&s.evenOdd, &s.redBlack, &s.lowHigh};
    for (int p = 0; p < kPairs; ++p) {
        for (int side = 0; side < 2; ++side) {
            const PairStats& pair = *pairs[p];
            Line(out, SideHeading(static_cast<Pair>(p), side),
                 {QString::number(pair.count[side]), ShareText(pair.count[side], s.spins),
                  pair.currentSide == side ? QString::number(pair.currentRun) : kNone,
                  QString::number(pair.longest[side])});
        }
    }
    Line(out, QStringLiteral("Баланс чёт/нечет наибольший"),
         any ? QStringList{SignedText(s.balanceHigh), QString::number(s.balanceHighAt)}
             : QStringList{kNone});
    Line(out, QStringLiteral("Баланс чёт/нечет наименьший"),
         any ? QStringList{SignedText(s.balanceLow), QString::number(s.balanceLowAt)}
             : QStringList{kNone});
    // g runs 0 to 5: 0 to 2 index the dozens, and 3 to 5 index the columns shifted down by three.
    // For example, g = 4 reads s.columns[1], the second column, which GroupName(4) must also name.
    for (int g = 0; g < 6; ++g) {
        const int count = g < 3 ? s.dozens[g] : s.columns[g - 3];
        Line(out, GroupName(g), {QString::number(count), ShareText(count, s.spins)});
    }
    // The numbers in one field, separated by spaces as the sector's are.
    Line(out, QStringLiteral("Горячие номера"),
         {any ? NumbersText(s.hottest, QStringLiteral(" ")) : kNone});
    Line(out, QStringLiteral("Холодные номера"),
         {any ? NumbersText(s.coldest, QStringLiteral(" ")) : kNone});
    // The table of the numbers under a header that names its columns.
    Line(out, QStringLiteral("Номер"), {QStringLiteral("Выпало"), QStringLiteral("Спинов назад")});
    // s.numbers is indexed by the number itself. A negative sinceLast marks a number that has not
    // come yet.
    for (int n = kLowest; n <= kHighest; ++n) {
        const NumberStats& ns = s.numbers[n];
        Line(out, QStringLiteral("Номер ") + QString::number(n),
             {QString::number(ns.count), ns.sinceLast < 0 ? kNone : QString::number(ns.sinceLast)});
    }
    return out;
}

}  // namespace roulette
