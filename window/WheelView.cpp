/*
 * Draws a roulette wheel from counts: an outer ring of pockets in wheel order, an inner ring
 * shaded by each number's deviation from the expected count, an optional outlined arc, and a
 * legend below. SetCounts stores the counts, recomputes the spin total and repaints, and
 * SetSectorFinding switches the outline between solid and dashed. Centre, the three radii and
 * PocketAngle all derive from the current size, so paintEvent, PocketAt and LegendBar agree on the
 * geometry. event turns tooltip requests into pockets through PocketAt. paintEvent draws in
 * layers, with each later layer over the earlier ones: pockets, frets, numbers, outline, legend.
 */
#include "window/WheelView.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "roulette/StatisticsText.h"
#include "roulette/Wheel.h"

namespace {

constexpr int kPockets = roulette::kNumbers + 1;  // with the zero
// Degrees per pocket; pocket i covers PocketAngle(i) plus or minus half of this.
constexpr double kPocketSpan = 360.0 / kPockets;
constexpr int kSide = 270;         // the wheel's square at its preferred size
constexpr double kMargin = 5;      // room for the sector's outline outside the pockets
constexpr int kLegendHeight = 50;  // the colour bar, its words and the marks' line

const QColor kRed(0xC0, 0x1C, 0x1C);  // as in the number table
const QColor kBlack(0x22, 0x22, 0x22);
const QColor kGreen(0x12, 0x80, 0x3C);
const QColor kFret(0xC8, 0xA8, 0x50);  // the metal between the pockets
const QColor kCold(0x2F, 0x6F, 0xD0);
const QColor kEven(0xF4, 0xF4, 0xF4);
const QColor kHot(0xE8, 0x59, 0x0C);
const QColor kOutline(0xFF, 0xC8, 0x00);  // the gold of the hot numbers' frames
const QColor kNotCounted(0xC8, 0xC8, 0xC8);

// The annular sector between radii r0 < r1 from `start` degrees clockwise from straight up,
// `span` degrees clockwise.
QPainterPath Annulus(QPointF c, double r0, double r1, double start, double span) {
    // Bounding squares of the two circles, as Qt's arc calls need.
    const QRectF outer(c.x() - r1, c.y() - r1, 2 * r1, 2 * r1);
    const QRectF inner(c.x() - r0, c.y() - r0, 2 * r0, 2 * r0);
    // Qt counts angles counter-clockwise from three o'clock.
    const double qtStart = 90.0 - start;
    QPainterPath path;
    // arcMoveTo starts at the outer circle's start point without drawing a line from the path's
    // origin; start 0 gives qtStart 90, twelve o'clock.
    path.arcMoveTo(outer, qtStart);
    // A negative sweep runs clockwise in Qt's counter-clockwise convention.
    path.arcTo(outer, qtStart, -span);
    // arcTo first adds a straight radial edge to the inner circle, then sweeps back
    // counter-clockwise; closeSubpath adds the other radial edge.
    path.arcTo(inner, qtStart - span, span);
    path.closeSubpath();
    return path;
}

QColor Mix(const QColor& a, const QColor& b, double t) {
    // Linear blend per channel: t 0 gives a, t 1 gives b, 0.5 the midpoint; alpha stays opaque.
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                            a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

}  // namespace

TWheelView::TWheelView(QWidget* parent) : QWidget(parent) {
    // Together with minimumSizeHint equal to sizeHint, this keeps the widget at kSide by kSide
    // plus kLegendHeight in layouts.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TWheelView::SetCounts(const roulette::NumberCounts& counts,
                           std::optional<roulette::Arc> hottest) {
    counts_ = counts;
    spins_ = 0;
    // Only numbers kLowest to kHighest add to the total, so a zero entry in counts never counts as
    // a spin.
    for (int n = roulette::kLowest; n <= roulette::kHighest; ++n)
        spins_ += counts_[n];
    hottest_ = hottest;
    update();
}

void TWheelView::SetSectorFinding(bool finding) {
    // Skips the repaint when nothing changes.
    if (finding == finding_) return;
    finding_ = finding;
    update();
}

QSize TWheelView::sizeHint() const {
    return QSize(kSide, kSide + kLegendHeight);
}

QPointF TWheelView::Centre() const {
    // The wheel's square sits above the legend, centred horizontally but at the top vertically; a
    // height under kLegendHeight makes side negative.
    const double side = std::min(width(), height() - kLegendHeight);
    return QPointF(width() / 2.0, side / 2.0);
}

double TWheelView::OuterRadius() const {
    const double side = std::min(width(), height() - kLegendHeight);
    // Clamped to 0, which makes paintEvent draw nothing at all.
    return std::max(0.0, side / 2.0 - kMargin);
}

double TWheelView::NumberRadius() const {
    // For a 270 side: outer 130, numbers from 104, shading from 78.
    return OuterRadius() * 0.8;
}

double TWheelView::InnerRadius() const {
    return OuterRadius() * 0.6;
}

double TWheelView::PocketAngle(int position) {
    return position * kPocketSpan;
}

int TWheelView::PocketAt(const QPointF& pos) const {
    const QPointF d = pos - Centre();
    const double r = std::hypot(d.x(), d.y());
    // Hits inside the hub or outside the rim give -1; both rings count as the pocket.
    if (r < InnerRadius() || r > OuterRadius()) return -1;
    // Screen y grows downward, so atan2(x, -y) gives 0 straight up and 90 at three o'clock.
    double angle = std::atan2(d.x(), -d.y()) * 180.0 / M_PI;  // clockwise from up
    if (angle < 0) angle += 360.0;
    // Adding half a span makes each pocket cover its centre angle plus or minus half; an angle
    // just below 360 yields kPockets, which % wraps back to the zero.
    return static_cast<int>(std::floor((angle + kPocketSpan / 2) / kPocketSpan)) % kPockets;
}

QRectF TWheelView::LegendBar() const {
    // Two pixels below the wheel's square; the bar is at most 220 wide, with 10 pixels spare each
    // side, and 10 high.
    const double top = std::min(width(), height() - kLegendHeight) + 2.0;
    const double w = std::min(220.0, width() - 20.0);
    return QRectF((width() - w) / 2.0, top, w, 10);
}

double TWheelView::Deviation(int number) const {
    // No spins, the zero or a value out of range give 0, which also avoids dividing by zero.
    if (spins_ == 0 || !roulette::IsNumber(number)) return 0;
    const double p = 1.0 / roulette::kNumbers;
    // Binomial z-score with p = 1/kNumbers: with p = 1/36 and 360 spins the expected count is 10
    // and the deviation about 3.08, so a count of 16 gives about 1.95.
    const double z = (counts_[number] - spins_ * p) / std::sqrt(spins_ * p * (1 - p));
    return std::clamp(z, -kShadeLimit, kShadeLimit);
}

QColor TWheelView::Shade(double deviation) {
    // A deviation of -1.5 gives t = -0.5, halfway from kEven to kCold.
    const double t = std::clamp(deviation / kShadeLimit, -1.0, 1.0);
    return t < 0 ? Mix(kEven, kCold, -t) : Mix(kEven, kHot, t);
}

QColor TWheelView::PocketColour(int number) {
    if (number == 0) return kGreen;
    return roulette::IsRed(number) ? kRed : kBlack;
}

QString TWheelView::PocketToolTip(int position) const {
    // Positions off the wheel get an empty tooltip.
    if (position < 0 || position >= kPockets) return QString();
    const int n = roulette::kWheelOrder[position];
    // Adding kPockets - 1 before % keeps the index non-negative, so position 0's left neighbour is
    // the last pocket.
    const int before = roulette::kWheelOrder[(position + kPockets - 1) % kPockets];
    const int after = roulette::kWheelOrder[(position + 1) % kPockets];
    const QString neighbours = QStringLiteral("Соседи на колесе: %1 и %2").arg(before).arg(after);
    if (n == 0)
        return QStringLiteral("0 — зеро, не считается: в списке только номера от %1 до %2\n")
                   .arg(roulette::kLowest)
                   .arg(roulette::kHighest) +
               neighbours;
    // The expected count spins / kNumbers is shown to one decimal.
    return QStringLiteral("Номер %1 — %2\nВыпало: %3, ожидается: %4\n")
               .arg(n)
               .arg(roulette::SideName(roulette::Pair::RedBlack,
                                       roulette::SideOf(roulette::Pair::RedBlack, n)))
               .arg(counts_[n])
               .arg(roulette::DecimalText(spins_ / double(roulette::kNumbers), 1)) +
           neighbours;
}

bool TWheelView::event(QEvent* event) {
    // A tooltip event is always consumed; off the pockets any shown tooltip is hidden and the
    // event marked ignored.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int position = PocketAt(help->pos());
        if (position < 0) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), PocketToolTip(position), this);
        }
        return true;
    }
    return QWidget::event(event);
}

void TWheelView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const QPointF c = Centre();
    const double outer = OuterRadius();
    const double middle = NumberRadius();
    const double inner = InnerRadius();
    // With no room for the wheel the legend is skipped too.
    if (outer <= 0) return;

    // 1. The pockets and the shading ring, one annular sector each.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < kPockets; ++i) {
        const int n = roulette::kWheelOrder[i];
        // Starting half a span before the centre angle centres the sector on PocketAngle(i).
        const double start = PocketAngle(i) - kPocketSpan / 2;
        p.setBrush(PocketColour(n));
        p.drawPath(Annulus(c, middle, outer, start, kPocketSpan));
        // The zero's inner sector gets flat grey first; the hatch brush set below is then drawn
        // over it by the shared drawPath.
        if (n == 0) {
            p.setBrush(kNotCounted);
            p.drawPath(Annulus(c, inner, middle, start, kPocketSpan));
            p.setBrush(QBrush(QColor(0x70, 0x70, 0x70), Qt::BDiagPattern));
        } else {
            p.setBrush(Shade(Deviation(n)));
        }
        p.drawPath(Annulus(c, inner, middle, start, kPocketSpan));
    }

    // 2. The frets between the pockets and the rings' edges.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kFret, 1.0));
    // Gold frets cross only the pocket ring; grey lines divide the shading ring below.
    for (int i = 0; i < kPockets; ++i) {
        const double a = (PocketAngle(i) - kPocketSpan / 2) * M_PI / 180.0;
        // Unit vector clockwise from up in screen coordinates, matching PocketAt.
        const QPointF dir(std::sin(a), -std::cos(a));
        p.drawLine(c + dir * middle, c + dir * outer);
    }
    p.drawEllipse(c, outer, outer);
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1.0));
    for (int i = 0; i < kPockets; ++i) {
        const double a = (PocketAngle(i) - kPocketSpan / 2) * M_PI / 180.0;
        const QPointF dir(std::sin(a), -std::cos(a));
        p.drawLine(c + dir * inner, c + dir * middle);
    }
    p.drawEllipse(c, inner, inner);
    p.setPen(QPen(kFret, 1.0));
    p.drawEllipse(c, middle, middle);

    // 3. The numbers, upright towards the rim, white on their pockets; the digits' own
    // height is centred in the pocket (they have no descent).
    QFont numberFont = font();
    numberFont.setBold(true);
    p.setFont(numberFont);
    p.setPen(Qt::white);
    const QFontMetricsF digits(numberFont);
    // Halfway across the pocket ring.
    const double textRadius = (middle + outer) / 2;
    for (int i = 0; i < kPockets; ++i) {
        const QString text = QString::number(roulette::kWheelOrder[i]);
        p.save();
        // Rotating about the centre puts each pocket on the upward axis; save and restore undo the
        // transform per number.
        p.translate(c);
        p.rotate(PocketAngle(i));
        // Centred horizontally, with the baseline capHeight/2 below textRadius so the digits'
        // height straddles it.
        p.drawText(
            QPointF(-digits.horizontalAdvance(text) / 2, -textRadius + digits.capHeight() / 2),
            text);
        p.restore();
    }

    // 4. The hottest sector, outlined over both rings: from its first pocket clockwise to
    // its last (an arc across 26 and 32 passes the zero, which sits between them).
    if (hottest_ && hottest_->length > 0) {
        // Arc indices skip the zero, and position 0 is the zero, so ring index i is wheel position
        // i + 1.
        const int first = hottest_->start + 1;  // ring index to wheel position
        // An arc running past the ring's end crosses the zero and spans one more pocket: start
        // kNumbers - 2 with length 4 covers positions kNumbers - 1, kNumbers, 0, 1 and 2, five
        // pockets.
        const int pockets =
            hottest_->length + (hottest_->start + hottest_->length > roulette::kNumbers ? 1 : 0);
        // Padded 2 pixels beyond both rings, within the kMargin room.
        const QPainterPath arc = Annulus(
            c, inner - 2, outer + 2, PocketAngle(first) - kPocketSpan / 2, pockets * kPocketSpan);
        p.setBrush(Qt::NoBrush);
        if (finding_) {
            // Black 5 wide under gold 3 wide leaves one pixel of black on each side.
            p.setPen(QPen(Qt::black, 5.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            p.drawPath(arc);
            p.setPen(QPen(kOutline, 3.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            p.drawPath(arc);
        } else {
            // An ordinary arc: thinner dashes of the same gold on a faint dark edge, no black
            // frame.
            QPen edge(QColor(0, 0, 0, 90), 3.5, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
            // Dash lengths are in pen widths, so scaling by 2/3.5 gives the dark edge the same 6
            // and 5.2 pixel dashes as the gold 2-wide pen, and the two line up.
            edge.setDashPattern({3.0 * 2.0 / 3.5, 2.6 * 2.0 / 3.5});
            p.setPen(edge);
            p.drawPath(arc);
            QPen dash(kOutline, 2.0, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
            dash.setDashPattern({3.0, 2.6});
            p.setPen(dash);
            p.drawPath(arc);
        }
    }

    // 5. The legend: the shades from fewer to more than expected, then the two marks.
    const QRectF bar = LegendBar();
    QLinearGradient gradient(bar.topLeft(), bar.topRight());
    // Seven stops from -kShadeLimit to +kShadeLimit: k = 1 sets position 4/6 to
    // Shade(kShadeLimit/3).
    for (int k = -3; k <= 3; ++k)
        gradient.setColorAt((k + 3) / 6.0, Shade(k * kShadeLimit / 3));
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1.0));
    p.setBrush(gradient);
    p.drawRect(bar);
    QFont small = font();
    p.setFont(small);
    p.setPen(palette().color(QPalette::WindowText));
    const QFontMetricsF fm(small);
    const double textTop = bar.bottom() + 1;
    const QRectF words(bar.left(), textTop, bar.width(), fm.height());
    p.drawText(words, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("реже"));
    p.drawText(words, Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("как ожидается"));
    p.drawText(words, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("чаще"));
    const double marksTop = textTop + fm.height() + 3;
    const QString sector = QStringLiteral("горячий сектор");
    const QString zero = QStringLiteral("0 не считается");
    const double swatch = fm.height() - 4;
    const double total =
        2 * (swatch + 4) + fm.horizontalAdvance(sector) + 16 + fm.horizontalAdvance(zero);
    double x = (width() - total) / 2;
    const double swatchTop = marksTop + 2;
    p.setPen(QPen(kOutline, 3.0));
    p.setBrush(Qt::NoBrush);
    // Inset by half the 3-pixel pen so the stroke stays inside the swatch box.
    p.drawRect(QRectF(x + 1.5, swatchTop + 1.5, swatch - 3, swatch - 3));
    x += swatch + 4;
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRectF(x, marksTop, fm.horizontalAdvance(sector) + 1, fm.height()),
               Qt::AlignLeft | Qt::AlignVCenter, sector);
    x += fm.horizontalAdvance(sector) + 16;
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1.0));
    p.setBrush(kNotCounted);
    // Same grey-then-hatch as the zero's shading sector.
    p.drawRect(QRectF(x, swatchTop, swatch, swatch));
    p.setBrush(QBrush(QColor(0x70, 0x70, 0x70), Qt::BDiagPattern));
    p.drawRect(QRectF(x, swatchTop, swatch, swatch));
    x += swatch + 4;
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRectF(x, marksTop, fm.horizontalAdvance(zero) + 1, fm.height()),
               Qt::AlignLeft | Qt::AlignVCenter, zero);
}
