// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/ShadLab.h"

#include "ImageTestSupport.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <memory>

namespace {

// The flags a left-aligned label without word wrap is expected to draw with. They hold no vertical
// alignment, so text starts at the top. Tests that wrap add Qt::TextWordWrap themselves.
constexpr int kLeftFlags = Qt::AlignLeft | Qt::TextExpandTabs | Qt::TextShowMnemonic;

// Sets the size in pixels, so box sizes don't depend on the screen's resolution. A font sized this
// way reports -1 as its pointSize(), which lets a test tell which unit a font carries.
QFont pxFont(int px, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(px);
    font.setBold(bold);
    return font;
}

// Measures the text from the top left corner of a roomy rectangle and returns the space it really
// takes. The wrap width matters only when the flags include Qt::TextWordWrap; otherwise a long
// line simply runs on.
QRect bounds(const QFont &font, const QString &text, int flags = kLeftFlags, int wrapWidth = 2000)
{
    return QFontMetrics(font).boundingRect(QRect(0, 0, wrapWidth, 1000), flags, text);
}

// Gives the exact width limit for box sizes: a caption fits a box this wide and no longer fits one
// pixel less.
int widthAt(int px, const QString &text)
{
    return bounds(pxFont(px), text).width();
}

// A label painted black on white, transparent, without shadow and without auto
// size, so that each test switches on only what it looks at.
std::unique_ptr<TShadowLabel> makeLabel(const QString &caption, int px, QSize box)
{
    auto label = std::make_unique<TShadowLabel>();
    // Has to come before font, box and caption, because each of those may otherwise resize the
    // label and the test would lose the box it asked for.
    label->setAutoSize(false);
    label->setTransparent(true);
    label->setShadow(0);
    QPalette palette = label->palette();
    // Without a colour group the colour goes to the active, inactive and disabled groups alike, so
    // the label's state doesn't affect the picture.
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Window, Qt::white);
    label->setPalette(palette);
    label->setFont(pxFont(px));
    label->resize(box);
    label->setText(caption);
    return label;
}

// Paints the label into a white image of its own size. All picture comparisons rest on this, so
// the label's size must be final before the call.
QImage renderOf(TShadowLabel &label)
{
    QImage image = Filled(label.size(), Qt::white);
    // DrawChildren alone leaves out DrawWindowBackground: Qt fills nothing on its own, and what
    // isn't white comes from the label's own painting.
    label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Draws the reference text with plain QPainter calls. Shadow and text can be laid over each other
// in one image by calling it twice, the lower one first.
void drawText(QImage &image, const QFont &font, const QRect &rect, int flags, const QString &text, const QColor &color)
{
    QPainter painter(&image);
    // Left to itself the painter takes the direction from the text, and Hebrew would be laid out
    // right to left and aligned to the other side.
    painter.setLayoutDirection(Qt::LeftToRight);
    painter.setFont(font);
    painter.setPen(color);
    // Keeps ink inside the rectangle, such as a second line in a box one line high. For a shifted
    // shadow rectangle this also cuts what would stick out above or to the left of it.
    painter.setClipRect(rect);
    painter.drawText(rect, flags, text);
}

// The expected picture of a label without shadow: one black text on white, with the rectangle
// equal to the whole image.
QImage textImage(QSize size, const QFont &font, int flags, const QString &text)
{
    QImage image = Filled(size, Qt::white);
    drawText(image, font, QRect(QPoint(), size), flags, text, Qt::black);
    return image;
}

// A row counts as inked once one pixel is darker than grey 200. Fainter edges left by smoothing
// are ignored, so a grey of 128 counts and one of 220 does not.
bool rowHasInk(const QImage &image, int y)
{
    for (int x = 0; x < image.width(); ++x) {
        if (qGray(image.pixel(x, y)) < 200)
            return true;
    }
    return false;
}

// Returns -1 for a blank image. Callers must rule that out before subtracting two results, or two
// blank pictures would look like a shift of 0.
int firstInkRow(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        if (rowHasInk(image, y))
            return y;
    }
    return -1;
}

// Runs of rows with ink, separated by blank rows: one per line of text.
int inkBands(const QImage &image)
{
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < image.height(); ++y) {
        const bool ink = rowHasInk(image, y);
        // Only the step from blank to ink counts: ink in rows 3 to 10 and 14 to 20 gives 2. The
        // gap under the dot of an "i" would split a line too, unless a taller letter bridges it,
        // as the capitals in "Eins" and "Zwei" do.
        if (ink && !inBand)
            ++bands;
        inBand = ink;
    }
    return bands;
}

} // namespace

// Checks the shadow label from three sides: the size it takes, the text and font it chooses for a
// box, and the pixels it paints. Expected sizes come from QFontMetrics and expected pictures from
// plain QPainter text, both with the same font and flags, so they hold whatever the installed font
// looks like. Qt Test runs the private slots in turn and calls a slot once per row of the "_data"
// slot named after it. Each test builds its own labels, so none depends on another having run.
class tst_ShadLab : public QObject
{
    Q_OBJECT
private slots:
    void constructionDefaults();
    void autoSizeFollowsCaptionFontAndWrap();
    void autoSizeOffKeepsTheBox();
    void autoSizeMeasuresCaptionUnchangedAndNeverShrinks();
    void autoSizeIsTheCaptionsOwnSize_data();
    void autoSizeIsTheCaptionsOwnSize();
    void pipeStartsNewLine_data();
    void pipeStartsNewLine();
    void shrinksToFirstFittingSize_data();
    void shrinksToFirstFittingSize();
    void cutsWordByWord_data();
    void cutsWordByWord();
    void drawsLikeDrawText_data();
    void drawsLikeDrawText();
    void shadow_data();
    void shadow();
    void shadowPixelIsOffsetAndBeneath();
    void shadowIsClippedToItsRectangle();
    void disabledPaintsLikeEnabled();
    void fillsBackgroundUnlessTransparent();
    void verticalOffset_data();
    void verticalOffset();
    void layoutMovesTextDown_data();
    void layoutMovesTextDown();
    void noRepaintForUnchangedValue_data();
    void noRepaintForUnchangedValue();
    void propertiesSettableByName_data();
    void propertiesSettableByName();
    void alignmentAndLayoutAreIndependent();
};

// Looks at a label nobody has touched. The "unchanged" rows of noRepaintForUnchangedValue_data()
// repeat the defaults for shadow and shadow colour, so a new default has to be entered there as
// well.
void tst_ShadLab::constructionDefaults()
{
    TShadowLabel label;
    QCOMPARE(label.Shadow(), 1);
    QCOMPARE(label.ShadowColor(), clBlack);
    QCOMPARE(label.text(), QStringLiteral("ShadowLabel"));
    QVERIFY(label.AutoSize());
    QVERIFY(!label.Transparent());
    QVERIFY(!label.wordWrap());
    QCOMPARE(label.Alignment(), TShadowLabel::taLeftJustify);
    QCOMPARE(label.Layout(), TShadowLabel::tlTop);
    // Auto size is on, so the 120 x 30 box gives way to the caption's own size.
    QCOMPARE(label.size(), bounds(label.font(), QStringLiteral("ShadowLabel")).size());
    // Guards the line before: if the caption happened to measure 120 x 30, equal sizes would not
    // show that the label had resized itself.
    QCOMPARE_NE(label.size(), QSize(120, 30));
}

void tst_ShadLab::autoSizeFollowsCaptionFontAndWrap()
{
    TShadowLabel label;
    label.setFont(pxFont(15));
    // Auto size is on from construction, so setting the font alone is enough to resize the label;
    // no caption has been set yet.
    QCOMPARE(label.size(), bounds(pxFont(15), QStringLiteral("ShadowLabel")).size());

    label.setText(QStringLiteral("Ein längerer Text"));
    QCOMPARE(label.size(), bounds(pxFont(15), QStringLiteral("Ein längerer Text")).size());

    // Word wrap keeps the width and wraps the caption into it.
    label.resize(60, 10);
    label.setWordWrap(true);
    QCOMPARE(label.width(), 60);
    const int wrapped =
        bounds(pxFont(15), QStringLiteral("Ein längerer Text"), kLeftFlags | Qt::TextWordWrap, 60).height();
    // Makes sure the caption really needs two lines or more at 60 pixels. If it fitted on one, the
    // height check below would say nothing about wrapping.
    QCOMPARE_GE(wrapped, 2 * QFontMetrics(pxFont(15)).height());
    QCOMPARE(label.height(), wrapped);
}

void tst_ShadLab::autoSizeOffKeepsTheBox()
{
    // The about box's order: auto size off first, then box, font and caption.
    TShadowLabel label;
    // Set by property name, so the name has to work before the label is given its box. If it
    // stayed on, the font and the caption would replace the 430 x 23 box.
    label.setProperty("AutoSize", false);
    label.setGeometry(84, 5, 430, 23);
    label.setFont(pxFont(15, true));
    label.setWordWrap(true);
    label.setText(QStringLiteral("Steuerlupe"));
    QCOMPARE(label.geometry(), QRect(84, 5, 430, 23));

    // Switching it on sizes the label at once.
    label.setAutoSize(true);
    // Only the height is compared, because word wrap is on and the width then stays as it was. The
    // word fits on one line in 430 pixels, so measuring without wrapping gives the same height.
    QCOMPARE(label.height(), bounds(pxFont(15, true), QStringLiteral("Steuerlupe")).height());
}

void tst_ShadLab::autoSizeMeasuresCaptionUnchangedAndNeverShrinks()
{
    auto label = makeLabel(QStringLiteral("Eins|Zwei"), 15, QSize(200, 100));
    // Switched on last, so the 200 x 100 box from makeLabel() gives way to the caption's size.
    label->setAutoSize(true);
    // "|" is an ordinary character when the label sizes itself: one line.
    QCOMPARE(label->size(), bounds(pxFont(15), QStringLiteral("Eins|Zwei")).size());

    // Painted, it is two lines in a box one line high, yet nothing shrinks or is cut.
    const TShadowLabel::Fit fit = label->fittedText();
    QCOMPARE(fit.text, QStringLiteral("Eins\r\nZwei"));
    QCOMPARE(fit.font.pixelSize(), 15);
    // The reference uses a bare line feed where the label has a carriage return and line feed: the
    // extra character must leave no trace in the picture. Both are cut at the bottom of the same
    // low box.
    QCOMPARE(renderOf(*label), textImage(label->size(), pxFont(15), kLeftFlags, QStringLiteral("Eins\nZwei")));

    // The same box without auto size does get fitted: two lines never fit one line's height.
    label->setAutoSize(false);
    // Two lines are too high even at the smallest size, and "Eins", line break, "Zwei" has no
    // blank to cut at. The whole text therefore goes and only the ellipsis is left.
    QCOMPARE(label->fittedText().text, QStringLiteral("..."));
    QCOMPARE(label->fittedText().pointSize, TShadowLabel::MinPointSize);
}

void tst_ShadLab::autoSizeIsTheCaptionsOwnSize_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<TShadowLabel::TAlignment>("alignment");
    const QList<std::pair<const char *, QFont>> fonts{
        {"default font", QFont()}, {"11 px", pxFont(11)}, {"13 px", pxFont(13)}, {"15 px bold", pxFont(15, true)}};
    const QList<std::pair<const char *, TShadowLabel::TAlignment>> alignments{{"left", TShadowLabel::taLeftJustify},
                                                                              {"centred", TShadowLabel::taCenter},
                                                                              {"right", TShadowLabel::taRightJustify}};
    for (const auto &[fontName, font] : fonts) {
        // Crosses the fonts with the alignments, four by three, and names a row after both, such
        // as "11 px, left".
        for (const auto &[alignmentName, alignment] : alignments)
            QTest::addRow("%s, %s", fontName, alignmentName) << font << alignment;
    }
}

// Where the caption would stand in the old box must not change the size it
// takes: glyph widths are fractional, and a centred or right-aligned text's
// edges round differently with every box width.
void tst_ShadLab::autoSizeIsTheCaptionsOwnSize()
{
    QFETCH(QFont, font);
    QFETCH(TShadowLabel::TAlignment, alignment);
    const QString caption = QStringLiteral("Ein deutlich längerer Text");
    // Measured once, left-aligned and without regard to the box; every box width and alignment
    // below has to arrive at this same size.
    const QSize expected = bounds(font, caption).size();
    for (int boxWidth = 100; boxWidth < 112; ++boxWidth) {
        // A new label for each width, so that no size taken in an earlier pass is carried over.
        TShadowLabel label;
        label.setAutoSize(false);
        label.resize(boxWidth, 30);
        label.setTextAlignment(alignment);
        label.setFont(font);
        label.setText(caption);
        // Comes after everything else, so that the label measures its caption while it still has
        // the old box and the alignment under test.
        label.setAutoSize(true);
        QVERIFY2(label.size() == expected,
                 qPrintable(QStringLiteral("box %1: %2 x %3, the caption %4 x %5")
                                .arg(boxWidth)
                                .arg(label.width())
                                .arg(label.height())
                                .arg(expected.width())
                                .arg(expected.height())));
    }
}

void tst_ShadLab::pipeStartsNewLine_data()
{
    // One row a line, as a table reads.
    // clang-format off
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");

    QTest::newRow("no pipe") << "Eins Zwei" << "Eins Zwei" << 1;
    QTest::newRow("one pipe") << "Eins|Zwei" << "Eins\r\nZwei" << 2;
    QTest::newRow("two pipes") << "Eins|Zwei|Drei" << "Eins\r\nZwei\r\nDrei" << 3;
    QTest::newRow("caption line break kept") << "Eins\r\nZwei|Drei" << "Eins\r\nZwei\r\nDrei" << 3;
    // clang-format on
}

void tst_ShadLab::pipeStartsNewLine()
{
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QFETCH(int, lines);

    // The box must hold three lines at 15 pixels. In a smaller one the text would shrink or be
    // cut, and the comparison with the full text would fail.
    auto label = makeLabel(caption, 15, QSize(200, 80));
    QCOMPARE(TShadowLabel::captionToText(caption), text);
    QCOMPARE(label->fittedText().text, text);
    QCOMPARE(inkBands(renderOf(*label)), lines);
    // The caption itself keeps its "|".
    QCOMPARE(label->text(), caption);
}

// Boxes are derived from measured text rather than written as numbers, so each row sits right at
// the edge where one size fits and the next larger does not.
void tst_ShadLab::shrinksToFirstFittingSize_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<bool>("wordWrap");
    QTest::addColumn<int>("points");
    QTest::addColumn<QFont>("drawnFont");

    const QString caption = QStringLiteral("Steuerlupe – Mehrwertsteuer");
    QFont at10Points = pxFont(15);
    // Replaces the pixel size: the font now has 10 points and reports -1 pixels.
    at10Points.setPointSize(10);
    const auto px = [](int pixels) { return pxFont(pixels); };
    const QString three = QStringLiteral("Alpha Beta Gamma");
    const int twoWords = widthAt(15, QStringLiteral("Alpha Beta"));
    const int twoLines = bounds(px(15), three, kLeftFlags | Qt::TextWordWrap, twoWords).height();

    // 15 px is 11 points; one point down is 13 px, then 12, 11 and 9 px for 7 points.
    QTest::newRow("fits at its own size")
        << px(15) << caption << QSize(widthAt(15, caption), 30) << false << 11 << px(15);
    // The font size goes down in points and is turned back into pixels. The pairs here follow
    // three quarters of a point per pixel, rounded: 15 px give 11.25, so 11 points; one less is 10
    // points, which is 13.3 and so 13 px.
    QTest::newRow("one pixel too narrow")
        << px(15) << caption << QSize(widthAt(15, caption) - 1, 30) << false << 10 << px(13);
    QTest::newRow("just fits at 9 points")
        << px(15) << caption << QSize(widthAt(12, caption), 30) << false << 9 << px(12);
    QTest::newRow("just misses 9 points")
        << px(15) << caption << QSize(widthAt(12, caption) - 1, 30) << false << 8 << px(11);
    QTest::newRow("fits at 7 points") << px(15) << caption << QSize(widthAt(9, caption), 30) << false << 7 << px(9);
    // The box is 1000 pixels wide so that the width can't matter; only the height of a line at 12
    // px decides.
    QTest::newRow("height decides") << px(15) << caption << QSize(1000, bounds(px(12), caption).height()) << false << 9
                                    << px(12);
    // Starts between two steps: 13 px are 9.75, counted as 10 points, so the next size tried is 9
    // points or 12 px.
    QTest::newRow("13 px counts as 10 points")
        << px(13) << caption << QSize(widthAt(13, caption) - 1, 30) << false << 9 << px(12);
    // A font given in points is shrunk in points, here from 12 to 10, and is not turned into a
    // pixel size on the way.
    QTest::newRow("font in points") << QFont(QStringLiteral("Arial"), 12) << caption
                                    << QSize(bounds(at10Points, caption).width(), 30) << false << 10 << at10Points;
    // The box is as wide as "Alpha Beta", so "Gamma" moves to a second line, and as high as
    // exactly those two lines. The next row takes one pixel of height away and forces the step to
    // 10 points.
    QTest::newRow("word wrap fits on two lines")
        << px(15) << three << QSize(twoWords, twoLines) << true << 11 << px(15);
    QTest::newRow("word wrap, one pixel too low")
        << px(15) << three << QSize(twoWords, twoLines - 1) << true << 10 << px(13);
}

void tst_ShadLab::shrinksToFirstFittingSize()
{
    QFETCH(QFont, font);
    QFETCH(QString, caption);
    QFETCH(QSize, box);
    QFETCH(bool, wordWrap);
    QFETCH(int, points);
    QFETCH(QFont, drawnFont);

    auto label = makeLabel(caption, 15, box);
    // Replaces the 15 pixel font from makeLabel(), which is only a starting value here.
    label->setFont(font);
    label->setWordWrap(wordWrap);

    const TShadowLabel::Fit fit = label->fittedText();
    QCOMPARE(fit.text, caption);
    QCOMPARE(fit.pointSize, points);
    // One of the two sizes is -1, depending on the unit the font was set in. Comparing both
    // therefore also checks that the unit was kept.
    QCOMPARE(fit.font.pixelSize(), drawnFont.pixelSize());
    QCOMPARE(fit.font.pointSize(), drawnFont.pointSize());

    const QImage painted = renderOf(*label);
    // The flags are taken from the label because the word wrap rows draw with other flags than
    // kLeftFlags.
    QCOMPARE(painted, textImage(box, drawnFont, label->drawFlags(), caption));
    // The label's own font is never changed by painting.
    QCOMPARE(label->font().pixelSize(), font.pixelSize());
    QCOMPARE(label->font().pointSize(), font.pointSize());
    // Asked again after painting, the label must give the same answer: shrinking starts from its
    // own font each time and not from the size last drawn.
    QCOMPARE(label->fittedText().pointSize, points);
}

void tst_ShadLab::cutsWordByWord_data()
{
    QTest::addColumn<int>("px");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("drawnPx");

    const QString three = QStringLiteral("Alpha Beta Gamma");
    const int lineAt9 = bounds(pxFont(9), QStringLiteral("Alpha")).height();
    // The width includes the blank and the ellipsis, since these have to fit along with the words
    // that are kept.
    const int twoWords = widthAt(9, QStringLiteral("Alpha Beta ..."));

    // 9 px is 7 points: nothing shrinks, the cutting starts at once.
    QTest::newRow("fits unchanged") << 9 << three << QSize(500, 30) << three << 7 << 9;
    // The text is cut at its last blank and gets " ..." appended, again and again until it fits:
    // "Alpha Beta Gamma" becomes "Alpha Beta ...", and one pixel less leads on to "Alpha ...".
    QTest::newRow("two words and ellipsis") << 9 << three << QSize(twoWords, 30) << "Alpha Beta ..." << 7 << 9;
    QTest::newRow("one pixel less, one word") << 9 << three << QSize(twoWords - 1, 30) << "Alpha ..." << 7 << 9;
    QTest::newRow("shrinks to 7 points, then cuts") << 15 << three << QSize(twoWords, 30) << "Alpha Beta ..." << 7 << 9;
    QTest::newRow("single long word") << 15 << "Donaudampfschifffahrt" << QSize(40, 30) << "..." << 7 << 9;
    // The ellipsis is the last resort and is returned even where it doesn't fit either, as in this
    // box of 5 pixels.
    QTest::newRow("box lower than a line") << 15 << "Alpha Beta" << QSize(500, 5) << "..." << 7 << 9;
    // The leading blanks are no place to cut. Once they are trimmed the word has no blank left, so
    // nothing but the ellipsis remains.
    QTest::newRow("leading blanks trimmed") << 9 << "  Donaudampfschifffahrt" << QSize(40, 30) << "..." << 7 << 9;
    // The caption becomes "Alpha", a blank and a line break, which is two lines high. Trimming
    // takes blank and break away together, and "Alpha" has no blank to cut at, so the result is
    // "..." and not "Alpha ...".
    QTest::newRow("trailing line break trimmed") << 9 << "Alpha |" << QSize(500, lineAt9) << "..." << 7 << 9;
    QTest::newRow("blanks only") << 9 << QString(20, u' ') << QSize(2, 30) << "..." << 7 << 9;
    QTest::newRow("tab is no blank") << 9 << "Alpha\tBetagamma" << QSize(60, 30) << "..." << 7 << 9;
    QTest::newRow("line break is no blank") << 9 << "Alpha|Beta" << QSize(500, lineAt9) << "..." << 7 << 9;
    // Only a blank separates words, so "Beta", line break, "Gamma" goes as one. Cutting "Delta"
    // leaves "Alpha Beta", line break, "Gamma ...", still two lines; the next cut leaves "Alpha
    // ...".
    QTest::newRow("last word goes with its blank")
        << 9 << "Alpha Beta|Gamma Delta" << QSize(500, lineAt9) << "Alpha ..." << 7 << 9;
    // 8 px are 6 points, already under the smallest size. The font is neither shrunk nor raised to
    // 7 points, and the words are cut at 8 px.
    QTest::newRow("font below 7 points is not shrunk")
        << 8 << three << QSize(bounds(pxFont(8), QStringLiteral("Alpha ...")).width(), 30) << "Alpha ..." << 6 << 8;
}

void tst_ShadLab::cutsWordByWord()
{
    QFETCH(int, px);
    QFETCH(QString, caption);
    QFETCH(QSize, box);
    QFETCH(QString, text);
    QFETCH(int, points);
    QFETCH(int, drawnPx);

    auto label = makeLabel(caption, px, box);
    const TShadowLabel::Fit fit = label->fittedText();
    QCOMPARE(fit.text, text);
    QCOMPARE(fit.pointSize, points);
    QCOMPARE(fit.font.pixelSize(), drawnPx);
    // Drawn with the size the row names, so the picture shows that painting uses the same text and
    // font that fittedText() reports.
    QCOMPARE(renderOf(*label), textImage(box, pxFont(drawnPx), kLeftFlags, text));
}

void tst_ShadLab::drawsLikeDrawText_data()
{
    // The alignment travels as an int and is turned back into the enum in the test; the flags are
    // what drawFlags() has to return for it.
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("flags");

    QTest::newRow("left") << "Links" << int(TShadowLabel::taLeftJustify) << kLeftFlags;
    QTest::newRow("right") << "Rechts" << int(TShadowLabel::taRightJustify)
                           << (Qt::AlignRight | Qt::TextExpandTabs | Qt::TextShowMnemonic);
    QTest::newRow("centre") << "Mitte" << int(TShadowLabel::taCenter)
                            << (Qt::AlignHCenter | Qt::TextExpandTabs | Qt::TextShowMnemonic);
    QTest::newRow("right, two lines") << "Eins|Zweiundzwanzig" << int(TShadowLabel::taRightJustify)
                                      << (Qt::AlignRight | Qt::TextExpandTabs | Qt::TextShowMnemonic);
    QTest::newRow("mnemonic underlines") << "&Datei" << int(TShadowLabel::taLeftJustify) << kLeftFlags;
    QTest::newRow("double ampersand") << "A&&B" << int(TShadowLabel::taLeftJustify) << kLeftFlags;
    QTest::newRow("tab expanded") << "A\tB" << int(TShadowLabel::taLeftJustify) << kLeftFlags;
    // Hebrew text is still laid out left to right: the "!" stays on the right.
    QTest::newRow("right-to-left script") << QStringLiteral("שלום!") << int(TShadowLabel::taLeftJustify) << kLeftFlags;
}

void tst_ShadLab::drawsLikeDrawText()
{
    QFETCH(QString, caption);
    QFETCH(int, alignment);
    QFETCH(int, flags);

    // The box has to take each caption of the table at 15 pixels, because the reference is drawn
    // at that size and with the full text.
    auto label = makeLabel(caption, 15, QSize(160, 40));
    label->setTextAlignment(TShadowLabel::TAlignment(alignment));
    QCOMPARE(label->drawFlags(), flags);
    const QString text = TShadowLabel::captionToText(caption);
    const QImage painted = renderOf(*label);
    QCOMPARE(painted, textImage(label->size(), pxFont(15), flags, text));
    if (caption.contains(u'&')) {
        // Shows that the mnemonic flag makes a difference for this caption. Without that, the
        // comparison above could pass although the "&" was handled wrongly in both pictures.
        QCOMPARE_NE(painted, textImage(label->size(), pxFont(15), flags & ~Qt::TextShowMnemonic, text));
    }
}

void tst_ShadLab::shadow_data()
{
    // The first column is the value set, the second the shift expected in the picture. Zero and
    // negative values both mean that no shadow is drawn.
    QTest::addColumn<int>("shadow");
    QTest::addColumn<int>("offset");

    QTest::newRow("default 1") << 1 << 1;
    QTest::newRow("2") << 2 << 2;
    QTest::newRow("0, none") << 0 << 0;
    QTest::newRow("negative, none") << -3 << 0;
}

void tst_ShadLab::shadow()
{
    QFETCH(int, shadow);
    QFETCH(int, offset);

    const QColor grey(128, 128, 128);
    const QString caption = QStringLiteral("Schatten");
    auto label = makeLabel(caption, 15, QSize(120, 30));
    label->setShadowColor(ColorFromQColor(grey));
    label->setShadow(shadow);

    // The reference is built in painting order: the shadow first, in a rectangle of the same size
    // moved right and down, then the text on top. The other way round, grey would cover the black.
    QImage expected = Filled(label->size(), Qt::white);
    const QRect box(QPoint(), label->size());
    if (offset > 0)
        drawText(expected, pxFont(15), box.translated(offset, offset), kLeftFlags, caption, grey);
    drawText(expected, pxFont(15), box, kLeftFlags, caption, Qt::black);
    QCOMPARE(renderOf(*label), expected);
}

void tst_ShadLab::shadowPixelIsOffsetAndBeneath()
{
    const QColor grey(128, 128, 128);
    // Upright strokes at 30 pixels give fully black pixels close to fully white ones, which the
    // search below needs; small text is mostly smoothed edges.
    auto label = makeLabel(QStringLiteral("Il"), 30, QSize(80, 50));
    // Rendered before the shadow is set, as the map of where text and empty spots lie.
    const QImage plain = renderOf(*label);
    label->setShadowColor(ColorFromQColor(grey));
    label->setShadow(2);
    const QImage shadowed = renderOf(*label);

    // A fully inked pixel of the text whose spot 2 right and 2 down is empty:
    // that spot now shows the shadow colour, and the text pixel stays on top.
    int found = 0;
    // The limits keep the spot 2 right and 2 down inside the image.
    for (int y = 0; y + 2 < plain.height(); ++y) {
        for (int x = 0; x + 2 < plain.width(); ++x) {
            if (plain.pixel(x, y) != qRgb(0, 0, 0) || plain.pixel(x + 2, y + 2) != qRgb(255, 255, 255))
                continue;
            ++found;
            // The shadow is the same text moved by whole pixels, so a fully inked pixel yields the
            // full shadow colour and an exact comparison is possible.
            QCOMPARE(QColor(shadowed.pixel(x + 2, y + 2)), grey);
            QCOMPARE(QColor(shadowed.pixel(x, y)), QColor(Qt::black));
        }
    }
    // Without a single matching pixel the loop would have compared nothing and the test would pass
    // empty-handed.
    QCOMPARE_GT(found, 0);
}

void tst_ShadLab::shadowIsClippedToItsRectangle()
{
    // A right-aligned word wider than the box runs out on the left; the shadow's
    // rectangle starts 3 pixels in, so nothing of the shadow shows left of that.
    auto label = makeLabel(QStringLiteral("Donaudampfschifffahrt"), 15, QSize(10, 10));
    // With auto size on the text is never shrunk or cut. Otherwise the 60 pixel box would leave
    // only an ellipsis, and nothing would run out on the left. The width is set afterwards because
    // switching it on resizes the label.
    label->setAutoSize(true);
    label->resize(60, label->height());
    label->setTextAlignment(TShadowLabel::taRightJustify);
    label->setShadowColor(clRed);
    label->setShadow(3);
    const QImage painted = renderOf(*label);

    int shadowPixels = 0;
    for (int y = 0; y < painted.height(); ++y) {
        for (int x = 0; x < painted.width(); ++x) {
            const QColor c(painted.pixel(x, y));
            // Finds shadow pixels by their red tint, smoothed edges included: (255, 190, 190)
            // counts and (255, 200, 200) does not. Black text and white ground have no tint and
            // are passed over.
            if (c.red() > c.green() + 60 && c.red() > c.blue() + 60) {
                ++shadowPixels;
                QVERIFY2(x >= 3 && y >= 3, qPrintable(QStringLiteral("shadow at %1,%2").arg(x).arg(y)));
            }
        }
    }
    // The position check above runs only for red pixels, so at least one must have been found for
    // it to mean anything.
    QCOMPARE_GT(shadowPixels, 0);
}

void tst_ShadLab::disabledPaintsLikeEnabled()
{
    auto label = makeLabel(QStringLiteral("&Aus|geschaltet"), 15, QSize(120, 40));
    label->setTransparent(false);
    label->setShadow(2);
    label->setShadowColor(clRed);
    QPalette palette = label->palette();
    // Active and inactive get the same colours, so it doesn't matter which of the two the unshown
    // label uses. The disabled group gets others, and any use of it would change the picture.
    palette.setColor(QPalette::Active, QPalette::Window, Qt::yellow);
    palette.setColor(QPalette::Inactive, QPalette::Window, Qt::yellow);
    palette.setColor(QPalette::Disabled, QPalette::Window, Qt::magenta);
    palette.setColor(QPalette::Active, QPalette::WindowText, Qt::blue);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, Qt::blue);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, Qt::green);
    label->setPalette(palette);

    const QImage enabled = renderOf(*label);
    label->setEnabled(false);
    const QImage disabled = renderOf(*label);
    QCOMPARE(disabled, enabled);
    // Equal pictures alone could both be wrong. The top right corner is clear of the left-aligned
    // text and must show the enabled background; the count below does the same for the text
    // colour.
    QCOMPARE(QColor(disabled.pixel(label->width() - 1, 0)), QColor(Qt::yellow));
    QCOMPARE_GT(CountColour(disabled, QColor(0, 0, 255)), 0);
}

void tst_ShadLab::fillsBackgroundUnlessTransparent()
{
    auto label = makeLabel(QStringLiteral("x"), 15, QSize(40, 20));
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor(10, 200, 30));
    label->setPalette(palette);

    // The bottom right corner is clear of the "x" in the top left. While the label is transparent,
    // the white of the image from renderOf() shows there instead of the palette's window colour.
    QCOMPARE(QColor(renderOf(*label).pixel(39, 19)), QColor(Qt::white));
    label->setTransparent(false);
    QCOMPARE(QColor(renderOf(*label).pixel(39, 19)), QColor(10, 200, 30));
}

void tst_ShadLab::verticalOffset_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("boxHeight");
    QTest::addColumn<int>("textHeight");
    QTest::addColumn<int>("offset");

    QTest::newRow("top") << int(TShadowLabel::tlTop) << 40 << 20 << 0;
    QTest::newRow("centre, 20 free") << int(TShadowLabel::tlCenter) << 37 << 17 << 10;
    // An odd rest is rounded down: 38 - 17 leaves 21, and half of that is 10.
    QTest::newRow("centre, 21 free") << int(TShadowLabel::tlCenter) << 38 << 17 << 10;
    QTest::newRow("centre, 1 too tall") << int(TShadowLabel::tlCenter) << 16 << 17 << 0;
    // One pixel too tall gives 0 by integer division alone, as -1 / 2 is 0. Three too tall would
    // give -1, so this row shows that a negative offset is held at 0.
    QTest::newRow("centre, 3 too tall") << int(TShadowLabel::tlCenter) << 14 << 17 << 0;
    QTest::newRow("bottom, 21 free") << int(TShadowLabel::tlBottom) << 38 << 17 << 21;
    QTest::newRow("bottom, too tall") << int(TShadowLabel::tlBottom) << 10 << 17 << 0;
}

void tst_ShadLab::verticalOffset()
{
    QFETCH(int, layout);
    QFETCH(int, boxHeight);
    QFETCH(int, textHeight);
    QFETCH(int, offset);

    QCOMPARE(TShadowLabel::verticalOffset(TShadowLabel::TTextLayout(layout), boxHeight, textHeight), offset);
}

void tst_ShadLab::layoutMovesTextDown_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("caption");
    // The free height: box height minus text height. Negative values make the box lower than the
    // text, and then the first line has to stay at the top.
    QTest::addColumn<int>("spare");
    QTest::addColumn<int>("shift");

    QTest::newRow("centre, 20 free") << int(TShadowLabel::tlCenter) << "Mitte" << 20 << 10;
    QTest::newRow("centre, 21 free") << int(TShadowLabel::tlCenter) << "Mitte" << 21 << 10;
    QTest::newRow("centre, two lines, 20 free") << int(TShadowLabel::tlCenter) << "Eins|Zwei" << 20 << 10;
    QTest::newRow("centre, text taller") << int(TShadowLabel::tlCenter) << "Eins|Zwei" << -12 << 0;
    QTest::newRow("bottom, 21 free") << int(TShadowLabel::tlBottom) << "Unten" << 21 << 21;
    QTest::newRow("bottom, text taller") << int(TShadowLabel::tlBottom) << "Eins|Zwei" << -12 << 0;
}

void tst_ShadLab::layoutMovesTextDown()
{
    QFETCH(int, layout);
    QFETCH(QString, caption);
    QFETCH(int, spare);
    QFETCH(int, shift);

    // Auto size on: the text keeps its size whatever the box, so the box can be
    // lower than the text.
    const int textHeight = bounds(pxFont(15), TShadowLabel::captionToText(caption)).height();
    auto label = makeLabel(caption, 15, QSize(100, 10));
    label->setAutoSize(true);
    label->resize(100, textHeight + spare);

    // Taken while the layout is still at the top. Only the difference counts, so the blank rows
    // above the letters drop out.
    const int top = firstInkRow(renderOf(*label));
    // Rules out -1 for a blank picture, where a shift of 0 would seem to be right.
    QCOMPARE_GE(top, 0);
    label->setTextLayout(TShadowLabel::TTextLayout(layout));
    QCOMPARE(firstInkRow(renderOf(*label)) - top, shift);
}

void tst_ShadLab::noRepaintForUnchangedValue_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("paints");

    QTest::newRow("Shadow unchanged") << QByteArray("Shadow") << QVariant(1) << 0;
    QTest::newRow("Shadow changed") << QByteArray("Shadow") << QVariant(3) << 1;
    QTest::newRow("ShadowColor unchanged") << QByteArray("ShadowColor") << QVariant::fromValue(clBlack) << 0;
    QTest::newRow("ShadowColor changed") << QByteArray("ShadowColor") << QVariant::fromValue(clGray) << 1;
}

void tst_ShadLab::noRepaintForUnchangedValue()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    QFETCH(int, paints);

    QWidget window;
    window.resize(200, 100);
    // Created before the window is shown, so it appears along with it. It is also destroyed before
    // its parent, which therefore never tries to delete an object on the stack.
    TShadowLabel label(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Lets paints still due from showing the window happen before counting starts; otherwise they
    // would be counted as caused by the property.
    QTest::qWait(20);

    PaintCounter counter(&label);
    QVERIFY(label.setProperty(property.constData(), value));
    // A change repaints at once, before the event loop runs again.
    QCOMPARE(counter.count, paints);
    // Gives queued paints time to arrive. The count must not grow, neither for an unchanged value
    // nor by a second paint after a change.
    QTest::qWait(20);
    QCOMPARE(counter.count, paints);
    QCOMPARE(label.property(property.constData()), value);
}

void tst_ShadLab::propertiesSettableByName_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    // Kept apart from the value because the two can differ: an enum property may be set by name,
    // such as "taCenter", and is compared as a number.
    QTest::addColumn<QVariant>("readBack");

    QTest::newRow("AutoSize") << QByteArray("AutoSize") << QVariant(false) << QVariant(false);
    QTest::newRow("WordWrap") << QByteArray("WordWrap") << QVariant(true) << QVariant(true);
    QTest::newRow("wordWrap") << QByteArray("wordWrap") << QVariant(true) << QVariant(true);
    QTest::newRow("Transparent") << QByteArray("Transparent") << QVariant(true) << QVariant(true);
    QTest::newRow("Shadow") << QByteArray("Shadow") << QVariant(0) << QVariant(0);
    QTest::newRow("ShadowColor") << QByteArray("ShadowColor") << QVariant::fromValue(clGray)
                                 << QVariant::fromValue(clGray);
    QTest::newRow("Alignment by number") << QByteArray("Alignment") << QVariant(1)
                                         << QVariant(int(TShadowLabel::taRightJustify));
    QTest::newRow("Alignment by name") << QByteArray("Alignment") << QVariant("taCenter")
                                       << QVariant(int(TShadowLabel::taCenter));
    QTest::newRow("Layout by number") << QByteArray("Layout") << QVariant(1) << QVariant(int(TShadowLabel::tlCenter));
    QTest::newRow("Layout by name") << QByteArray("Layout") << QVariant("tlBottom")
                                    << QVariant(int(TShadowLabel::tlBottom));
    QTest::newRow("text") << QByteArray("text") << QVariant("Hallo") << QVariant("Hallo");
}

void tst_ShadLab::propertiesSettableByName()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    QFETCH(QVariant, readBack);

    TShadowLabel label;
    // setProperty() returns false for a name the class doesn't declare, even though Qt then stores
    // it as a dynamic property. Reading the value back would not reveal a misspelt name; this
    // does.
    QVERIFY(label.setProperty(property.constData(), value));
    QVariant read = label.property(property.constData());
    // A variant holding an enum doesn't have the type of the int in the table, so it is turned
    // into a plain number before comparing.
    if (read.metaType().flags() & QMetaType::IsEnumeration)
        read = QVariant(read.toInt());
    QCOMPARE(read, readBack);
}

void tst_ShadLab::alignmentAndLayoutAreIndependent()
{
    TShadowLabel label;
    label.setTextLayout(TShadowLabel::tlBottom);
    label.setTextAlignment(TShadowLabel::taCenter);
    QCOMPARE(label.Layout(), TShadowLabel::tlBottom);
    QCOMPARE(label.Alignment(), TShadowLabel::taCenter);
    // QLabel keeps both directions in one alignment value. Setting one must leave the bits of the
    // other alone, in either order, as the change of layout below shows again.
    QCOMPARE(label.alignment(), Qt::AlignHCenter | Qt::AlignBottom);

    label.setTextLayout(TShadowLabel::tlCenter);
    QCOMPARE(label.Alignment(), TShadowLabel::taCenter);
    QCOMPARE(label.alignment(), Qt::AlignHCenter | Qt::AlignVCenter);

    // Text set through QLabel's own "text" property also resizes an auto-sized label.
    label.setProperty("text", QStringLiteral("Ein deutlich längerer Text"));
    QCOMPARE(label.size(), bounds(label.font(), QStringLiteral("Ein deutlich längerer Text")).size());
}

// Supplies main() with a QApplication, which widgets and font metrics need. The include after it
// brings in the meta-object code that Q_OBJECT requires for a class defined in a source file.
QTEST_MAIN(tst_ShadLab)
#include "tst_shadlab.moc"
