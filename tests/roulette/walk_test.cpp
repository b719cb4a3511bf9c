// The text side of the walk: spacing normalisation, the split, and deleting a rejected
// entry, without a window.
#include <gtest/gtest.h>

#include <QStringList>

#include "roulette/Walk.h"

namespace {

QString Spaces(int n) {
    return QString(n, u' ');
}

TEST(MergeSpacePairs, MergesPairsInOnePassWithoutOverlap) {
    const struct { int run, left; } runs[] = {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {204, 102}};
    for (const auto& r : runs)
        EXPECT_EQ(roulette::MergeSpacePairs("a" + Spaces(r.run) + "b"), "a" + Spaces(r.left) + "b")
            << r.run << " spaces";
    EXPECT_EQ(roulette::MergeSpacePairs(QString()), QString());
    EXPECT_EQ(roulette::MergeSpacePairs(QStringLiteral("\t\t")), QStringLiteral("\t\t"));
}

TEST(MergeSpacePairs, FindsAPairWhereverItStandsAndNothingElse) {
    // Pairs at every offset, also across the eight-character steps of the fast scan.
    for (int k = 0; k < 20; ++k) {
        const QString prefix(k, u'x');
        EXPECT_EQ(roulette::MergeSpacePairs(prefix + "  y"), prefix + " y") << k;
        EXPECT_EQ(roulette::MergeSpacePairs(prefix + " y "), prefix + " y ") << k;
    }
    // Bytes that spell two spaces across character boundaries are not spaces.
    const QString tricky = QString::fromUtf16(u"\u2041\u2000\u0100 a");
    bool merged = true;
    EXPECT_EQ(roulette::MergeSpacePairs(tricky, &merged), tricky);
    EXPECT_FALSE(merged);
    EXPECT_EQ(roulette::MergeSpacePairs(tricky + "  b", &merged), tricky + " b");
    EXPECT_TRUE(merged);
}

TEST(StripTrailingChar, RemovesAtMostOneMatchingLastCharacter) {
    EXPECT_EQ(roulette::StripTrailingChar(QStringLiteral("5  "), u' '), QStringLiteral("5 "));
    EXPECT_EQ(roulette::StripTrailingChar(QStringLiteral("5"), u' '), QStringLiteral("5"));
    EXPECT_EQ(roulette::StripTrailingChar(QString(), u' '), QString());
    EXPECT_EQ(roulette::StripTrailingChar(QStringLiteral(" "), u' '), QString());
}

// Tabs and line breaks separate entries as spaces do: a list kept one number a line, with
// any line ends, reads as its numbers. (They once stayed inside their entry, which made the
// whole list one bad entry, deleted at the next redraw.)
TEST(NormaliseList, OtherSeparatorsBecomeSpacesBeforeThePairsAreMerged) {
    const struct {
        const char16_t* list;
        const char16_t* normalised;
        bool merged;
    } cases[] = {
        {u"9\n5\n17", u"9 5 17", false},
        {u"9\n5\n17\n", u"9 5 17", false},  // the last line's end is the trailing space
        {u"5 12\r\n7 33", u"5 12 7 33", false},
        {u"5 12\r\n7 33\r\n", u"5 12 7 33", false},
        {u"5\r12\r7", u"5 12 7", false},  // old Mac line ends
        {u"5\t12\t7", u"5 12 7", false},
        {u"5\u202812\u20297", u"5 12 7", false},
        {u"5 \r\n12", u"5 12", true},    // a space before the line end: a pair
        {u"5\n\n12", u"5 12", true},     // an empty line
        {u"5\n\n\n12", u"5  12", true},  // as three spaces: one empty entry
        {u"5\r\n\r\n\r\n12", u"5  12", true},
        {u"\n5", u" 5", false},  // a leading empty entry stays, as a leading space does
        {u"\r\n", u"", false},
        {u"12  7 ", u"12 7", true},  // spaces alone: as ever
        {u"1 2 3", u"1 2 3", false},
        // Not separators: they stay inside their entry.
        {u"5\u00A06 7\v8 9\f1 2\u00853", u"5\u00A06 7\v8 9\f1 2\u00853", false},
    };
    for (const auto& c : cases) {
        const QString list = QString::fromUtf16(c.list);
        bool merged = !c.merged;
        EXPECT_EQ(roulette::NormaliseList(list, &merged), QString::fromUtf16(c.normalised))
            << QString(list).replace(u'\n', u'|').toStdString();
        EXPECT_EQ(merged, c.merged) << QString(list).replace(u'\n', u'|').toStdString();
    }
}

TEST(NormaliseList, FindsASeparatorWhereverItStandsAndCopiesNothingElse) {
    // At every offset, also across the eight-character steps of the fast scan.
    for (int k = 0; k < 20; ++k) {
        const QString prefix(k, u'7');
        for (const QString& separator :
             {QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("\r"),
              QStringLiteral("\t"), QStringLiteral("\u2028"), QStringLiteral("\u2029")})
            EXPECT_EQ(roulette::NormaliseList(prefix + separator + "5"), prefix + " 5")
                << k << " " << separator.front().unicode();
        EXPECT_EQ(roulette::NormaliseList(prefix + " \n 5"), prefix + "  5") << k;
    }
    // Characters whose bytes resemble a separator's are none.
    const QString tricky = QString::fromUtf16(u"\u0A00\u0D00\u2027\u202A\u0920 5");
    EXPECT_EQ(roulette::NormaliseList(tricky), tricky);
    // A list with nothing to change is handed back, not copied.
    const QString plain = QString::fromLatin1("5 12 7 33 1 2 3 4 5 6 7 8 9 10 11 12");
    EXPECT_EQ(roulette::NormaliseList(plain).constData(), plain.constData());
}

QStringList Entries(const QString& text) {
    QStringList out;
    roulette::ForEachEntry(text, [&](QStringView e) {
        out << e.toString();
        return true;
    });
    return out;
}

TEST(ForEachEntry, SplitsAtSpacesOnlyAndKeepsEmptyEntries) {
    EXPECT_EQ(Entries(QString()), QStringList());
    EXPECT_EQ(Entries(QStringLiteral("5")), QStringList({"5"}));
    EXPECT_EQ(Entries(QStringLiteral(" 5")), QStringList({"", "5"}));
    EXPECT_EQ(Entries(QStringLiteral("5 ")), QStringList({"5", ""}));
    EXPECT_EQ(Entries(QStringLiteral("1  2")), QStringList({"1", "", "2"}));
    EXPECT_EQ(Entries(QStringLiteral("1\t2\n3 4")), QStringList({"1\t2\n3", "4"}));
    EXPECT_EQ(Entries(QStringLiteral(" ")), QStringList({"", ""}));
}

TEST(TrimEntry, DropsControlCharactersAndSpacesAtBothEnds) {
    EXPECT_EQ(roulette::TrimEntry(u"\t 12\r\n").toString(), "12");
    EXPECT_EQ(roulette::TrimEntry(u"1\n2").toString(), "1\n2");
    EXPECT_TRUE(roulette::TrimEntry(u"\x01\x1f ").isEmpty());
}

TEST(DeleteWholeEntry, RemovesEveryWholeOccurrenceAndNothingInsideLongerEntries) {
    const struct {
        const char *text, *entry, *out;
    } cases[] = {
        {"5 0 10", "0", "5  10"},
        {"0 10 20 30 0", "0", " 10 20 30 "},
        {"40 5 40", "40", " 5 "},
        {"400 40 140", "40", "400  140"},
        {"5 abc 6 abcd", "abc", "5  6 abcd"},
        {"a\tabc\nabc", "abc", "a\t\n"},  // control characters bound entries too
        {"7", "7", ""},
        {"77 7", "7", "77 "},
        {"x", "y", "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(roulette::DeleteWholeEntry(QString::fromUtf8(c.text), QString::fromUtf8(c.entry)),
                  QString::fromUtf8(c.out))
            << c.text << " minus " << c.entry;
}

TEST(EntryForMessage, LongEntriesAreCutWithAnEllipsis) {
    const QString forty(roulette::kMessageEntryLength, u'x');
    EXPECT_EQ(roulette::EntryForMessage(QStringLiteral("abc")), "abc");
    EXPECT_EQ(roulette::EntryForMessage(forty), forty);
    EXPECT_EQ(roulette::EntryForMessage(forty + "y"), forty + QChar(0x2026));
    EXPECT_EQ(roulette::EntryForMessage(QString(5 << 20, u'7')), QString(40, u'7') + QChar(0x2026));
    // A character outside the BMP across the cut goes whole, not half.
    const QString emoji = QString::fromUtf16(u"\U0001F600");
    const QString cut = roulette::EntryForMessage(QString(39, u'x') + emoji + "tail");
    EXPECT_EQ(cut, QString(39, u'x') + QChar(0x2026));
}

TEST(Walk, StopsAtTheFirstBadEntryAndAfterTooManyEmptyEntries) {
    struct Case {
        QString text;
        roulette::Stop stop;
        QString rejected;
        int points;
    } cases[] = {
        {QStringLiteral("1 2 3"), roulette::Stop::None, QString(), 3},
        {QStringLiteral("5 abc 6"), roulette::Stop::NotANumber, QStringLiteral("abc"), 1},
        {QStringLiteral("5 0 10"), roulette::Stop::OutOfRange, QStringLiteral("0"), 1},
        {QStringLiteral("37"), roulette::Stop::OutOfRange, QStringLiteral("37"), 0},
        {QStringLiteral("-5"), roulette::Stop::OutOfRange, QStringLiteral("-5"), 0},
        {QStringLiteral("7.0"), roulette::Stop::NotANumber, QStringLiteral("7.0"), 0},
        {"5" + Spaces(101) + "6", roulette::Stop::None, QString(), 2},  // 100 empty entries
        {"5" + Spaces(102) + "6", roulette::Stop::EmptyRun, QString(), 1},
    };
    for (const Case& c : cases) {
        int points = 0;
        roulette::SpinRecord record(5, 99);  // refilled, whatever it held
        std::vector<uint8_t> numbers;
        const roulette::Outcome out = roulette::Walk(c.text, record, [&](const roulette::Point& p) {
            ++points;
            numbers.push_back(static_cast<uint8_t>(p.number));
        });
        EXPECT_EQ(out.stop, c.stop) << c.text.left(20).toStdString();
        EXPECT_EQ(out.rejected, c.rejected);
        EXPECT_EQ(points, c.points) << c.text.left(20).toStdString();
        EXPECT_EQ(record, numbers) << "the record holds the number of every point, in order";
    }
}

}  // namespace
