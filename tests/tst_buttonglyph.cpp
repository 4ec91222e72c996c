// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/ButtonGlyph.h"
#include "controls/ButtonKinds.h"

#include "ImageTestSupport.h"

#include <QApplication>
#include <QTest>

#include <memory>

namespace {

// Olive marks the corner of a cell and canvasColour the untouched background. The tests find
// painted areas by colour, so canvasColour must differ from the cell colours, from olive and from
// the button face.
const QColor olive(128, 128, 0);
const QColor canvasColour(0x33, 0x66, 0x99);

// A glyph picture of solid 4 x 4 cells side by side, each with an olive
// bottom-left pixel, so the picture's transparent colour is olive.
QImage cells(const QList<QColor> &colours)
{
    // The cells lie in one row: three colours give a 12 x 4 picture, with cell i starting at x = 4
    // * i and its olive pixel at (4 * i, 3).
    QImage image(4 * int(colours.size()), 4, QImage::Format_RGB32);
    for (int i = 0; i < colours.size(); ++i) {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                image.setPixelColor(4 * i + x, y, colours[i]);
        image.setPixelColor(4 * i, 3, olive);
    }
    return image;
}

QFont captionFont(int pixelSize)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setStyleStrategy(QFont::NoAntialias); // two colours only, so passes can be told apart
    return font;
}

// What one PaintContent call leaves behind: the pixels, the caption rectangle it reported, and the
// painter's font, which shows whether shrinking the caption disturbed the caller's font.
struct Painted
{
    QImage image;
    QRect textBounds;
    QFont fontAfter;
};

// Paints glyph and caption on a canvas of the client's size filled with canvasColour, so a pixel
// of another colour was drawn by the glyph painter. The defaults are the plain case; a test passes
// just what it is about.
Painted paintContent(TButtonGlyph &glyph, QSize client, const QString &caption, TGlyphState state, int shadow = 1,
                     int margin = 0, int style3D = 2, bool transparent = false, const QFont &font = captionFont(11),
                     QColor textColour = Qt::red)
{
    Painted result{Filled(client, canvasColour), QRect(), QFont()};
    QPainter painter(&result.image);
    painter.setFont(font);
    painter.setPen(textColour);
    glyph.PaintContent(painter, QRect(QPoint(0, 0), client), caption, margin, state, shadow, transparent, style3D,
                       result.textBounds);
    // Taken from the painter itself, because a font changed during PaintContent and not put back
    // would show only there.
    result.fontAfter = painter.font();
    return result;
}

// Paints the glyph alone, without caption or layout, as 8 x 8 at (1, 1) on a 10 x 10 canvas. That
// doubles a 4 x 4 cell, so cell pixel (0, 3) lands on (1..2, 7..8), and a one-pixel border of
// canvas stays around it.
QImage paintGlyph(TButtonGlyph &glyph, TGlyphState state, bool transparent = false)
{
    QImage image = Filled(10, 10, canvasColour);
    QPainter painter(&image);
    glyph.PaintGlyphImage(painter, 1, 1, 8, 8, state, transparent);
    return image;
}

// Halves each channel sum with integer division, so the result is rounded down: red and blue give
// (127, 0, 127), olive and blue give (64, 64, 127). The tests compare exactly, so the tint must
// round the same way.
QColor mean(QColor a, QColor b)
{
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

} // namespace

// Drives a button's glyph painter and checks both the pixels it draws and the images it stores. A
// picture holds one to four cells side by side; painting a state picks a cell, builds an image of
// the asked size in a list from the shared cache, and remembers its slot in StateIndexes. The
// tests change picture, cell count or size and look at which slots, lists and cache survive. Since
// the cache is shared by all painters, each test must destroy its own before it ends.
class tst_ButtonGlyph : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and each data row. A painter that outlives its
    // test would keep the cache alive and fail here, before its leftover slots could upset the
    // slot numbers of the next test.
    void init() { QCOMPARE(SharedGlyphCache(), nullptr); }

    void computeLayout_data();
    void computeLayout();
    void paintContentPlacesGlyphAndCaption_data();
    void paintContentPlacesGlyphAndCaption();
    void imageAskedAtAnotherSizeIsBuiltAgainAtThatSize();
    void storedImageIsReturnedWhateverSizeIsAsked();

    void captionShrinksUntilItFits_data();
    void captionShrinksUntilItFits();
    void captionPasses_data();
    void captionPasses();

    void cellChoice_data();
    void cellChoice();
    void twoCellsPressedDrawsTheUpImage();
    void disabledShowsNoGlyph_data();
    void disabledShowsNoGlyph();
    void transparentAndChecked_data();
    void transparentAndChecked();
    void kindGlyphPaintsItsFirstCell();

    void changeNumGlyphs_data();
    void changeNumGlyphs();
    void glyphChangeDropsImagesAndNotifies();
    void assignGlyph();
    void tooSmallImageFailsAndHoldsNoList();

    void sharedCacheLivesWhileAPainterOrListDoes();
    void twoPaintersShareOneList();
};

// With a 100 x 30 client the inset of 2 on each side leaves 96 x 26. The margin moves only the
// glyph's x and never its size: 2 + 5 = 7, 2 - 1 = 1.
void tst_ButtonGlyph::computeLayout_data()
{
    QTest::addColumn<QRect>("client");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("margin");
    QTest::addColumn<QRect>("glyph");
    QTest::addColumn<QRect>("text");

    QTest::newRow("caption") << QRect(0, 0, 100, 30) << "OK" << 0 << QRect(2, 2, 96, 26) << QRect(2, 2, 96, 26);
    QTest::newRow("margin 5") << QRect(0, 0, 100, 30) << "OK" << 5 << QRect(7, 2, 96, 26) << QRect(2, 2, 96, 26);
    QTest::newRow("margin -1") << QRect(0, 0, 100, 30) << "OK" << -1 << QRect(1, 2, 96, 26) << QRect(2, 2, 96, 26);
    QTest::newRow("empty caption") << QRect(0, 0, 100, 30) << "" << 0 << QRect(2, 2, 96, 26) << QRect(0, 0, 0, 0);
    // The glyph position is relative to the client's corner, while the text rectangle includes it:
    // 10 + 2 = 12 and 5 + 2 = 7. A caller has to add the client's origin to the glyph alone.
    QTest::newRow("moved client") << QRect(10, 5, 40, 20) << "OK" << 0 << QRect(2, 2, 36, 16) << QRect(12, 7, 36, 16);
    // Without a caption the text rectangle is empty but still sits at the client's corner.
    QTest::newRow("moved client, empty caption")
        << QRect(10, 5, 40, 20) << "" << 0 << QRect(2, 2, 36, 16) << QRect(10, 5, 0, 0);
}

void tst_ButtonGlyph::computeLayout()
{
    QFETCH(QRect, client);
    QFETCH(QString, caption);
    QFETCH(int, margin);
    QFETCH(QRect, glyph);
    QFETCH(QRect, text);

    const TGlyphLayout layout = TButtonGlyph::ComputeLayout(client, caption, margin);
    QCOMPARE(QRect(layout.GlyphX, layout.GlyphY, layout.GlyphWidth, layout.GlyphHeight), glyph);
    QCOMPARE(layout.TextBounds, text);
}

// Expected places for a 100 x 30 client. Being pressed moves glyph and text by one pixel right and
// down. Style 1 alone changes the glyph, to an inset of 1 and a size of 97 x 27, and leaves the
// text where it was.
void tst_ButtonGlyph::paintContentPlacesGlyphAndCaption_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("style3D");
    QTest::addColumn<int>("margin");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("glyph");
    QTest::addColumn<QRect>("text");

    const QRect none(0, 0, 0, 0);
    QTest::newRow("up, 3D 2") << int(gsUp) << 2 << 0 << "OK" << QRect(2, 2, 96, 26) << QRect(2, 2, 96, 26);
    QTest::newRow("down, 3D 2") << int(gsDown) << 2 << 0 << "OK" << QRect(3, 3, 96, 26) << QRect(3, 3, 96, 26);
    QTest::newRow("up, 3D 1") << int(gsUp) << 1 << 0 << "OK" << QRect(1, 1, 97, 27) << QRect(2, 2, 96, 26);
    QTest::newRow("down, 3D 1") << int(gsDown) << 1 << 0 << "OK" << QRect(2, 2, 97, 27) << QRect(3, 3, 96, 26);
    QTest::newRow("up, 3D 0") << int(gsUp) << 0 << 0 << "OK" << QRect(2, 2, 96, 26) << QRect(2, 2, 96, 26);
    // The glyph is still 96 wide but starts at 7, so only 100 - 7 = 93 columns fall on the canvas.
    QTest::newRow("margin 5") << int(gsUp) << 2 << 5 << "OK" << QRect(7, 2, 93, 26) << QRect(2, 2, 96, 26);
    QTest::newRow("empty caption") << int(gsUp) << 2 << 0 << "" << QRect(2, 2, 96, 26) << none;
    // The empty text rectangle takes the pressed shift too, from (0, 0) to (1, 1).
    QTest::newRow("empty caption, down") << int(gsDown) << 2 << 0 << "" << QRect(3, 3, 96, 26) << QRect(1, 1, 0, 0);
}

void tst_ButtonGlyph::paintContentPlacesGlyphAndCaption()
{
    QFETCH(int, state);
    QFETCH(int, style3D);
    QFETCH(int, margin);
    QFETCH(QString, caption);
    QFETCH(QRect, glyph);
    QFETCH(QRect, text);

    TButtonGlyph painter;
    painter.GlyphBitmap()->LoadFromImage(cells({Qt::green}));
    // Shadow 0 and the text in green: the caption adds no colour of its own.
    const Painted painted = paintContent(painter, QSize(100, 30), caption, TGlyphState(state), 0, margin, style3D,
                                         false, captionFont(11), Qt::green);
    // The margin pushes the glyph out over the right edge: the canvas clips it.
    QCOMPARE(BoxOf(painted.image, Qt::green) | BoxOf(painted.image, olive), glyph);
    // The first box finds the glyph's own colours; this one makes sure that nothing else was drawn
    // outside it.
    QCOMPARE(BoxOfAllBut(painted.image, canvasColour), glyph);
    QCOMPARE(painted.textBounds, text);
}

// A list holds images of one size. When a state without an image is needed at another size, the
// painter gives up its images and starts a new list, so the states seen before have to be built
// again.
void tst_ButtonGlyph::imageAskedAtAnotherSizeIsBuiltAgainAtThatSize()
{
    TButtonGlyph glyph;
    // Three cells are needed so that the pressed state has an image of its own; with fewer it
    // would draw the first cell.
    glyph.GlyphBitmap()->LoadFromImage(cells({Qt::red, Qt::white, Qt::blue}));
    glyph.ChangeNumGlyphs(3);
    // As a button does when its window is made: its size less 3.
    QCOMPARE_GE(glyph.BuildStateImage(gsUp, 97, 27, false), 0);
    QCOMPARE(glyph.GlyphList()->Width(), 97);

    // The pressed image is new and painted at 96 x 26: everything is made at that size now.
    const Painted down = paintContent(glyph, QSize(100, 30), QString(), gsDown);
    QCOMPARE(down.image.pixelColor(50, 15), QColor(Qt::blue));
    QCOMPARE(BoxOfAllBut(down.image, canvasColour), QRect(3, 3, 96, 26));
    QCOMPARE(glyph.GlyphList()->Width(), 96);
    QCOMPARE(glyph.GlyphList()->Height(), 26);
    // The up image went with the old 97 x 27 list. That list had no other user, so the cache holds
    // just the new one.
    QCOMPARE(glyph.StateIndexes()[gsUp], -1);
    QCOMPARE(SharedGlyphCache()->Lists().size(), size_t(1));

    const Painted up = paintContent(glyph, QSize(100, 30), QString(), gsUp);
    QCOMPARE(BoxOfAllBut(up.image, canvasColour), QRect(2, 2, 96, 26));
    // The size matches this time, so the up image joins the pressed one in the same list.
    QCOMPARE(glyph.GlyphList()->UsedCount(), 2);
}

// The counterpart of the test above: once a state has an image, its slot is returned without a
// look at the size or the transparent flag. Whoever needs a new size for the same state must drop
// the images first.
void tst_ButtonGlyph::storedImageIsReturnedWhateverSizeIsAsked()
{
    TButtonGlyph glyph;
    glyph.GlyphBitmap()->LoadFromImage(cells({Qt::red}));
    const int slot = glyph.BuildStateImage(gsUp, 20, 10, false);
    QCOMPARE(glyph.BuildStateImage(gsUp, 50, 40, true), slot);
    QCOMPARE(glyph.GlyphList()->Width(), 20);
    QCOMPARE(glyph.GlyphList()->Count(), 1);

    // Painted smaller: the top-left part of the stored image.
    QImage image = Filled(30, 30, canvasColour);
    {
        // The inner block ends the painter before the image is examined.
        QPainter painter(&image);
        glyph.PaintGlyphImage(painter, 0, 0, 6, 4, gsUp, false);
    }
    // The stored image is 20 x 10 and only 6 x 4 is asked for, so the drawn area must follow the
    // request and not the list.
    QCOMPARE(BoxOfAllBut(image, canvasColour), QRect(0, 0, 6, 4));
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::red));
}

void tst_ButtonGlyph::captionShrinksUntilItFits_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("clientWidth");
    QTest::addColumn<bool>("pointFont");
    QTest::addColumn<int>("minHeight"); // the height of the caption's ink
    QTest::addColumn<int>("maxHeight");

    // At its own size the 20-pixel font's capitals are 12 pixels high or more;
    // shrunk to fit they are lower. A font of one point is under two pixels
    // high, so that little or nothing of it shows.
    QTest::newRow("fits") << "OK" << 100 << false << 12 << 36;
    QTest::newRow("too wide") << "Abbrechen" << 40 << false << 1 << 11;
    QTest::newRow("too wide, font in points") << "Abbrechen" << 40 << true << 1 << 11;
    QTest::newRow("down to one point") << "Donaudampfschifffahrtsgesellschaft" << 8 << false << 0 << 2;
}

void tst_ButtonGlyph::captionShrinksUntilItFits()
{
    QFETCH(QString, caption);
    QFETCH(int, clientWidth);
    QFETCH(bool, pointFont);
    QFETCH(int, minHeight);
    QFETCH(int, maxHeight);

    QFont font = captionFont(20);
    // A QFont holds its size in pixels or in points, and setting one clears the other. Shrinking
    // has to work from either.
    if (pointFont)
        font.setPointSize(15);
    const QRect available(2, 2, clientWidth - 4, 36);

    TButtonGlyph glyph;
    // The painter has no picture, and the shadow is 0, so the black pixels are the caption's ink
    // alone.
    const Painted painted = paintContent(glyph, QSize(clientWidth, 40), caption, gsUp, 0, 0, 2, false, font, Qt::black);
    // The painter must get its font back unshrunk. Both sizes are compared because the one not in
    // use reads -1, which shows a font that came back in the other unit.
    QCOMPARE(painted.fontAfter, font);
    QCOMPARE(painted.fontAfter.pixelSize(), font.pixelSize());
    QCOMPARE(painted.fontAfter.pointSize(), font.pointSize());

    const QRect text = BoxOf(painted.image, Qt::black);
    QCOMPARE_LE(text.width(), available.width());
    QCOMPARE_GE(text.height(), minHeight);
    QCOMPARE_LE(text.height(), maxHeight);
}

// The caption is drawn twice: first in the under colour, moved by the offset, then in the top
// colour at its own place. The shadow value is that offset in both directions and may be negative,
// which puts the shadow up and to the left.
void tst_ButtonGlyph::captionPasses_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("shadow");
    QTest::addColumn<QColor>("top");
    QTest::addColumn<QColor>("under");
    QTest::addColumn<QPoint>("offset");

    QTest::newRow("shadow 2") << int(gsUp) << 2 << QColor(Qt::red) << QColor(Qt::black) << QPoint(2, 2);
    // With no offset the top pass covers the under pass completely, so no black pixel is left.
    // Other tests use shadow 0 to get a caption of one colour.
    QTest::newRow("shadow 0") << int(gsUp) << 0 << QColor(Qt::red) << QColor(Qt::black) << QPoint(0, 0);
    QTest::newRow("shadow -1") << int(gsUp) << -1 << QColor(Qt::red) << QColor(Qt::black) << QPoint(-1, -1);
    QTest::newRow("pressed, shadow 3") << int(gsDown) << 3 << QColor(Qt::red) << QColor(Qt::black) << QPoint(3, 3);
    // A disabled caption is grey over white with a fixed offset of 1; the 4 given here must have
    // no effect.
    QTest::newRow("disabled ignores shadow")
        << int(gsDisabled) << 4 << QColor(128, 128, 128) << QColor(Qt::white) << QPoint(1, 1);
}

// Predicts each pixel of the painted caption from a reference picture that shows where the letters
// are, so no glyph shapes of the font need to be known.
void tst_ButtonGlyph::captionPasses()
{
    QFETCH(int, state);
    QFETCH(int, shadow);
    QFETCH(QColor, top);
    QFETCH(QColor, under);
    QFETCH(QPoint, offset);

    TButtonGlyph glyph;
    const QSize client(80, 30);
    const QString caption = QStringLiteral("K&opf");
    // Where the caption's own pixels are: one pass, in red, at the state's place.
    const TGlyphState placeOf = state == gsDown ? gsDown : gsUp;
    const QImage reference = paintContent(glyph, client, caption, placeOf, 0).image;
    const QImage painted = paintContent(glyph, client, caption, TGlyphState(state), shadow).image;

    // The bounds check is needed because p - offset can leave the image: with offset (2, 2), pixel
    // (0, 0) asks about (-2, -2).
    auto isText = [&](QPoint p) { return reference.rect().contains(p) && reference.pixelColor(p) == QColor(Qt::red); };
    int textPixels = 0;
    for (int y = 0; y < client.height(); ++y) {
        for (int x = 0; x < client.width(); ++x) {
            const QPoint p(x, y);
            // The order of the choices is the order of the passes: where both fall on one pixel,
            // the top colour wins. With offset (2, 2), pixel (12, 9) is shadow if (10, 7) is text
            // and (12, 9) is not.
            const QColor expected = isText(p) ? top : isText(p - offset) ? under : canvasColour;
            textPixels += isText(p);
            QVERIFY2(painted.pixelColor(p) == expected,
                     qPrintable(QStringLiteral("pixel %1,%2 is %3").arg(x).arg(y).arg(painted.pixelColor(p).name())));
        }
    }
    // Guards against an empty reference, which would let a caption that was never drawn pass.
    QCOMPARE_GT(textPixels, 30);
}

// The cell colours in order are red, white, blue and yellow. Pressed takes the third cell if there
// is one, exclusive the fourth; otherwise both fall back to the first. White is expected nowhere,
// as the second cell is not used for these states.
void tst_ButtonGlyph::cellChoice_data()
{
    QTest::addColumn<int>("numGlyphs");
    QTest::addColumn<int>("state");
    QTest::addColumn<QColor>("shown");
    QTest::addColumn<bool>("masked");

    const QColor red(Qt::red), blue(Qt::blue), yellow(Qt::yellow);
    QTest::newRow("1 cell, up") << 1 << int(gsUp) << red << false;
    QTest::newRow("1 cell, down") << 1 << int(gsDown) << red << false;
    QTest::newRow("2 cells, down") << 2 << int(gsDown) << red << false;
    QTest::newRow("3 cells, up") << 3 << int(gsUp) << red << false;
    QTest::newRow("3 cells, down") << 3 << int(gsDown) << blue << false;
    QTest::newRow("4 cells, down") << 4 << int(gsDown) << blue << false;
    // An exclusive image leaves out the transparent colour even though paintGlyph asks for an
    // opaque one, so the canvas shows through at the corner.
    QTest::newRow("1 cell, exclusive") << 1 << int(gsExclusive) << red << true;
    QTest::newRow("3 cells, exclusive") << 3 << int(gsExclusive) << red << true;
    QTest::newRow("4 cells, exclusive") << 4 << int(gsExclusive) << yellow << true;
}

void tst_ButtonGlyph::cellChoice()
{
    QFETCH(int, numGlyphs);
    QFETCH(int, state);
    QFETCH(QColor, shown);
    QFETCH(bool, masked);

    const QList<QColor> colours{Qt::red, Qt::white, Qt::blue, Qt::yellow};
    TButtonGlyph glyph;
    glyph.GlyphBitmap()->LoadFromImage(cells(colours.mid(0, numGlyphs)));
    glyph.ChangeNumGlyphs(numGlyphs);

    // Painted at (1, 1) twice the cell size: the cell's olive corner is (1..2, 7..8).
    const QImage image = paintGlyph(glyph, TGlyphState(state));
    QCOMPARE(image.pixelColor(4, 4), shown);
    // This is the last painted column, where the next cell would show if the cell width were taken
    // wrongly.
    QCOMPARE(image.pixelColor(8, 1), shown);
    QCOMPARE(image.pixelColor(1, 8), masked ? canvasColour : olive);
    QCOMPARE(image.pixelColor(9, 9), canvasColour);
    QCOMPARE(glyph.GlyphList()->UsedCount(), 1);
}

void tst_ButtonGlyph::twoCellsPressedDrawsTheUpImage()
{
    TButtonGlyph glyph;
    glyph.GlyphBitmap()->LoadFromImage(cells({Qt::red, Qt::white}));
    glyph.ChangeNumGlyphs(2);
    // The up image has to be there first: the pressed paint must then find it and not add a second
    // copy.
    paintContent(glyph, QSize(30, 20), QString(), gsUp);
    const Painted down = paintContent(glyph, QSize(30, 20), QString(), gsDown);
    // Only the image is shared. The place still follows the pressed state, so the 26 x 16 glyph
    // starts at 3 and not at 2.
    QCOMPARE(BoxOfAllBut(down.image, canvasColour), QRect(3, 3, 26, 16));
    QCOMPARE(glyph.StateIndexes()[gsUp], 0);
    // The pressed state keeps no slot of its own, so -1 here does not mean that nothing can be
    // drawn for it.
    QCOMPARE(glyph.StateIndexes()[gsDown], -1);
    QCOMPARE(glyph.GlyphList()->Count(), 1);
    QCOMPARE(glyph.GlyphList()->UsedCount(), 1);
}

void tst_ButtonGlyph::disabledShowsNoGlyph_data()
{
    QTest::addColumn<int>("numGlyphs");
    QTest::newRow("1 cell") << 1;
    QTest::newRow("2 cells") << 2;
    QTest::newRow("3 cells") << 3;
    QTest::newRow("4 cells") << 4;
}

// A disabled button shows no glyph for any cell count, the second cell included. It is checked as
// well, to show that the selection tint does not bring the glyph back.
void tst_ButtonGlyph::disabledShowsNoGlyph()
{
    QFETCH(int, numGlyphs);
    TButtonGlyph glyph;
    glyph.GlyphBitmap()->LoadFromImage(cells(QList<QColor>(numGlyphs, Qt::red)));
    glyph.ChangeNumGlyphs(numGlyphs);
    glyph.SetChecked(true);

    const Painted painted = paintContent(glyph, QSize(40, 20), QString(), gsDisabled);
    QCOMPARE(BoxOfAllBut(painted.image, canvasColour), QRect());
    // A result of -1 means there is no image to draw. The request must not take a list from the
    // cache either, or an unused one would be held.
    QCOMPARE(glyph.BuildStateImage(gsDisabled, 36, 16, false), -1);
    QCOMPARE(glyph.StateIndexes(), (std::array<int, 4>{-1, -1, -1, -1}));
    QCOMPARE(glyph.GlyphList(), nullptr);
}

// Transparent does not mean see-through for these states: the olive pixels are filled with the
// button face colour. Checked then averages the result with the selection colour, so the last row
// mixes blue with the face and not with olive.
void tst_ButtonGlyph::transparentAndChecked_data()
{
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("state");
    QTest::addColumn<QColor>("atRed");
    QTest::addColumn<QColor>("atOlive");

    const QColor red(Qt::red), blue(Qt::blue);
    const QColor face = ColorToRGB(clBtnFace);
    QTest::newRow("plain") << false << false << int(gsUp) << red << olive;
    QTest::newRow("transparent") << true << false << int(gsUp) << red << face;
    QTest::newRow("transparent, down") << true << false << int(gsDown) << red << face;
    QTest::newRow("checked") << false << true << int(gsUp) << mean(red, blue) << mean(olive, blue);
    QTest::newRow("checked, down") << false << true << int(gsDown) << mean(red, blue) << mean(olive, blue);
    QTest::newRow("transparent, checked") << true << true << int(gsUp) << mean(red, blue) << mean(face, blue);
}

void tst_ButtonGlyph::transparentAndChecked()
{
    QFETCH(bool, transparent);
    QFETCH(bool, checked);
    QFETCH(int, state);
    QFETCH(QColor, atRed);
    QFETCH(QColor, atOlive);

    // If the button face had the canvas colour, a filled corner could not be told from one left
    // unpainted.
    QCOMPARE_NE(ColorToRGB(clBtnFace), canvasColour);
    TButtonGlyph glyph;
    glyph.GlyphBitmap()->LoadFromImage(cells({Qt::red}));
    glyph.SetChecked(checked);
    // Set in the unchecked rows too, where blue must not show.
    glyph.SetSelColor(clBlue);
    const QImage image = paintGlyph(glyph, TGlyphState(state), transparent);
    QCOMPARE(image.pixelColor(4, 4), atRed);
    QCOMPARE(image.pixelColor(1, 8), atOlive);
    QCOMPARE(image.pixelColor(0, 0), canvasColour);
}

void tst_ButtonGlyph::kindGlyphPaintsItsFirstCell()
{
    TButtonGlyph glyph;
    glyph.AssignGlyph(KindGlyph(bkCancel));
    glyph.ChangeNumGlyphs(2);
    QCOMPARE(glyph.TransparentColor(), clOlive);

    // One cell at its own size: the red cross on the button face.
    QImage image = Filled(18, 18, canvasColour);
    {
        QPainter painter(&image);
        glyph.PaintGlyphImage(painter, 0, 0, 18, 18, gsUp, true);
    }
    const QImage &source = KindGlyph(bkCancel)->Image();
    for (int y = 0; y < 18; ++y) {
        for (int x = 0; x < 18; ++x) {
            // Drawn unscaled, the cell matches its source pixel by pixel, apart from olive, which
            // becomes the button face.
            const QColor expected = source.pixelColor(x, y) == olive ? ColorToRGB(clBtnFace) : source.pixelColor(x, y);
            QCOMPARE(image.pixelColor(x, y), expected);
        }
    }
    // A fixed colour in the middle, so that a blank source picture cannot pass the comparison
    // above.
    QCOMPARE(image.pixelColor(9, 9), QColor(Qt::red));
}

// Zero and the value already set are ignored and must keep the stored images. A real change drops
// them, since they were cut with the old cell width.
void tst_ButtonGlyph::changeNumGlyphs_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("drops");
    QTest::newRow("0") << 0 << false;
    QTest::newRow("current value") << 1 << false;
    QTest::newRow("2") << 2 << true;
}

void tst_ButtonGlyph::changeNumGlyphs()
{
    QFETCH(int, value);
    QFETCH(bool, drops);

    TButtonGlyph glyph;
    int changes = 0;
    glyph.OnChange = [&](TButtonGlyph *) { ++changes; };
    glyph.GlyphBitmap()->LoadFromImage(cells({Qt::red, Qt::blue}));
    // Loading the picture has already called the handler, so counting starts again here.
    // ChangeNumGlyphs itself must not call it in any of the rows.
    changes = 0;
    paintGlyph(glyph, gsUp);
    paintGlyph(glyph, gsExclusive);
    const auto indexes = glyph.StateIndexes();
    // Not owned: the list is destroyed in the row that drops the images, so the pointer may be
    // followed only in the branch where they stay.
    TGlyphList *list = glyph.GlyphList();

    glyph.ChangeNumGlyphs(value);
    QCOMPARE(changes, 0);
    if (drops) {
        QCOMPARE(glyph.NumGlyphs(), value);
        QCOMPARE(glyph.StateIndexes(), (std::array<int, 4>{-1, -1, -1, -1}));
        QCOMPARE(glyph.GlyphList(), nullptr);
        // The cache itself still exists because the painter does; it just holds no lists.
        QVERIFY(SharedGlyphCache()->IsEmpty());
    } else {
        QCOMPARE(glyph.NumGlyphs(), 1);
        QCOMPARE(glyph.StateIndexes(), indexes);
        QCOMPARE(glyph.GlyphList(), list);
        QCOMPARE(list->UsedCount(), 2);
    }
}

// A new picture must do three things at once: drop the images made from the old one, read the
// transparent colour again, and call OnChange with the glyph itself as sender.
void tst_ButtonGlyph::glyphChangeDropsImagesAndNotifies()
{
    TButtonGlyph glyph;
    std::vector<TButtonGlyph *> senders;
    glyph.OnChange = [&](TButtonGlyph *sender) { senders.push_back(sender); };
    glyph.GlyphBitmap()->LoadFromImage(cells({Qt::red}));
    QCOMPARE(senders, (std::vector<TButtonGlyph *>{&glyph}));
    QCOMPARE(paintGlyph(glyph, gsUp).pixelColor(4, 4), QColor(Qt::red));

    // A new picture with another bottom-left colour.
    QImage picture = cells({Qt::blue});
    picture.setPixelColor(0, 3, Qt::white);
    glyph.GlyphBitmap()->LoadFromImage(picture);
    QCOMPARE(senders.size(), size_t(2));
    QCOMPARE(glyph.TransparentColor(), clWhite);
    QCOMPARE(glyph.GlyphList(), nullptr);
    QVERIFY(SharedGlyphCache()->IsEmpty());
    const QImage image = paintGlyph(glyph, gsUp, true);
    QCOMPARE(image.pixelColor(4, 4), QColor(Qt::blue));
    // The white corner is replaced by the button face, so the new transparent colour is used in
    // drawing and not only reported.
    QCOMPARE(image.pixelColor(1, 8), ColorToRGB(clBtnFace));

    // Another bitmap's change is not this glyph's business.
    TBitmap other;
    glyph.GlyphBitmapChanged(&other);
    QCOMPARE(senders.size(), size_t(2));
    QCOMPARE_NE(glyph.GlyphList(), nullptr);
}

void tst_ButtonGlyph::assignGlyph()
{
    TButtonGlyph glyph;
    int changes = 0;
    glyph.OnChange = [&](TButtonGlyph *) { ++changes; };

    TBitmap source(cells({Qt::red}));
    glyph.AssignGlyph(&source);
    QCOMPARE(changes, 1);
    source.LoadFromImage(cells({Qt::blue}));
    // Changing the source afterwards must not reach the glyph, which paints its own red copy.
    QCOMPARE(paintGlyph(glyph, gsUp).pixelColor(4, 4), QColor(Qt::red)); // a copy
    QCOMPARE_NE(glyph.GlyphList(), nullptr);

    // Its own bitmap: same picture, images dropped.
    glyph.AssignGlyph(glyph.GlyphBitmap());
    QCOMPARE(changes, 2);
    QCOMPARE(glyph.GlyphList(), nullptr);
    QCOMPARE(glyph.GlyphBitmap()->Image().pixelColor(2, 2), QColor(Qt::red));

    // Null empties the glyph and notifies like any other assignment. After that, painting draws
    // nothing and building gives -1 without taking a list.
    glyph.AssignGlyph(nullptr);
    QCOMPARE(changes, 3);
    QVERIFY(glyph.GlyphBitmap()->Empty());
    const Painted painted = paintContent(glyph, QSize(30, 20), QString(), gsUp);
    QCOMPARE(BoxOfAllBut(painted.image, canvasColour), QRect());
    QCOMPARE(glyph.BuildStateImage(gsUp, 26, 16, false), -1);
    QCOMPARE(glyph.GlyphList(), nullptr);
}

// Building an image with no area throws. The painter must come out of it with no list and no
// slots, whether or not it had images before.
void tst_ButtonGlyph::tooSmallImageFailsAndHoldsNoList()
{
    TButtonGlyph glyph;
    glyph.GlyphBitmap()->LoadFromImage(cells({Qt::red, Qt::white, Qt::blue}));
    glyph.ChangeNumGlyphs(3);
    QCOMPARE(MessageOf<EInvalidOperation>([&] { glyph.BuildStateImage(gsUp, 0, 10, false); }), kInvalidImageSize);
    QCOMPARE(glyph.GlyphList(), nullptr);

    // Now the painter holds an 8 x 8 list, so the next failure happens after the old images have
    // been given up for a new size.
    paintGlyph(glyph, gsUp);
    QCOMPARE_NE(glyph.GlyphList(), nullptr);
    QCOMPARE(MessageOf<EInvalidOperation>([&] {
                 QImage image = Filled(4, 4, canvasColour);
                 QPainter painter(&image);
                 QRect textBounds;
                 // A 3 x 3 client less 2 on each side gives a size of -1. The pressed state is
                 // used because the stored up image would be returned without a size check.
                 glyph.PaintContent(painter, QRect(0, 0, 3, 3), QString(), 0, gsDown, 1, false, 2, textBounds);
             }),
             kInvalidImageSize);
    QCOMPARE(glyph.GlyphList(), nullptr);
    QCOMPARE(glyph.StateIndexes(), (std::array<int, 4>{-1, -1, -1, -1}));
    QVERIFY(SharedGlyphCache()->IsEmpty());
}

// The cache is created with the first painter and goes away with the last painter or list, so
// SharedGlyphCache gives null in between. Code that keeps the pointer must not outlive them.
void tst_ButtonGlyph::sharedCacheLivesWhileAPainterOrListDoes()
{
    {
        auto first = std::make_unique<TButtonGlyph>();
        TGlyphCache *cache = SharedGlyphCache();
        QCOMPARE_NE(cache, nullptr);
        auto second = std::make_unique<TButtonGlyph>();
        QCOMPARE(SharedGlyphCache(), cache);

        first->GlyphBitmap()->LoadFromImage(cells({Qt::red}));
        paintGlyph(*first, gsUp);
        second.reset(); // a list is still there: the cache stays
        QCOMPARE(SharedGlyphCache(), cache);
    }
    // Leaving the block destroyed the last painter and its list together, and the cache with them.
    QCOMPARE(SharedGlyphCache(), nullptr);

    // Made again by the next painter.
    TButtonGlyph later;
    QCOMPARE_NE(SharedGlyphCache(), nullptr);
    QVERIFY(SharedGlyphCache()->IsEmpty());
}

// Painters asking for the same size share one list, each with its own slot. A painter that goes
// away frees only its slot; the list stays while another painter still uses it.
void tst_ButtonGlyph::twoPaintersShareOneList()
{
    auto red = std::make_unique<TButtonGlyph>();
    auto blue = std::make_unique<TButtonGlyph>();
    red->GlyphBitmap()->LoadFromImage(cells({Qt::red}));
    blue->GlyphBitmap()->LoadFromImage(cells({Qt::blue}));
    paintGlyph(*red, gsUp);
    paintGlyph(*blue, gsUp);
    QCOMPARE(red->GlyphList(), blue->GlyphList());
    // Stays valid while blue holds the list, which is why blue is destroyed last.
    TGlyphList *list = red->GlyphList();
    QCOMPARE(list->UsedCount(), 2);
    QCOMPARE(red->StateIndexes()[gsUp], 0);
    QCOMPARE(blue->StateIndexes()[gsUp], 1);

    red.reset();
    QCOMPARE(SharedGlyphCache()->Lists().size(), size_t(1));
    QCOMPARE(list->UsedCount(), 1);
    QCOMPARE(paintGlyph(*blue, gsUp).pixelColor(4, 4), QColor(Qt::blue));

    // The freed slot goes to the next image, and the remaining one stays intact.
    auto yellow = std::make_unique<TButtonGlyph>();
    yellow->GlyphBitmap()->LoadFromImage(cells({Qt::yellow}));
    QCOMPARE(paintGlyph(*yellow, gsUp).pixelColor(4, 4), QColor(Qt::yellow));
    QCOMPARE(yellow->StateIndexes()[gsUp], 0);
    QCOMPARE(yellow->GlyphList(), list);
    QCOMPARE(paintGlyph(*blue, gsUp).pixelColor(4, 4), QColor(Qt::blue));
    // Count includes free slots, unlike UsedCount. It is 2 and not 3 because yellow took over slot
    // 0 that red had freed.
    QCOMPARE(list->Count(), 2);
    yellow.reset();

    blue.reset();
    QCOMPARE(SharedGlyphCache(), nullptr);
}

// Makes the application object that fonts and painting need, then runs the slots. The moc include
// has to follow because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(tst_ButtonGlyph)
#include "tst_buttonglyph.moc"
