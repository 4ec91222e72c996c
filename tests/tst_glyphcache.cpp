#include "controls/GlyphCache.h"
#include "platform/Bitmap.h"
#include "platform/Color.h"
#include "platform/ImageList.h"

#include <QApplication>
#include <QFile>
#include <QPalette>
#include <QTest>

#include <set>

namespace {

QImage solid(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The message of the EInvalidOperation that body throws, or "" when it throws none.
template<typename Body>
QString invalidOperationOf(Body &&body)
{
    try {
        body();
    } catch (const EInvalidOperation &fault) {
        return QString::fromUtf8(fault.what());
    }
    return QString();
}

const QString invalidSize = QStringLiteral("Ungültige Bildgröße");
const QColor olive(128, 128, 0);

} // namespace

class tst_GlyphCache : public QObject
{
    Q_OBJECT
private slots:
    void releasedSlotIsClaimedAgainWithoutGrowingTheList();
    void releasingAFreeSlotChangesNothing_data();
    void releasingAFreeSlotChangesNothing();
    void listsAreSharedBySize();
    void releaseListFreesOnlyUnusedLists();
    void refusedSizesLeaveTheCacheUnchanged_data();
    void refusedSizesLeaveTheCacheUnchanged();
    void largestHeightIsAccepted();
    void storingASmallerImageFailsAndKeepsTheSlotFree_data();
    void storingASmallerImageFailsAndKeepsTheSlotFree();
    void maskedImageIsTransparentExactlyAtTheMaskColour();
    void imageListDrawStyles_data();
    void imageListDrawStyles();
    void drawTakesThePartFromTheTopLeftCorner();

    void kindGlyphIsLoadedOnceAndShared();
    void kindGlyphBitmaps_data();
    void kindGlyphBitmaps();

    void bitmapAssignCopiesAndNotifies();
    void bitmapTransparentColourIsTheBottomLeftPixel();
    void bitmapMissingResourceGivesEmpty();
    void colourValues_data();
    void colourValues();
    void systemColoursFollowTheApplicationPalette();
};

void tst_GlyphCache::releasedSlotIsClaimedAgainWithoutGrowingTheList()
{
    TGlyphList list(4, 4);
    QCOMPARE(list.StoreImage(solid(4, 4, Qt::red)), 0);
    QCOMPARE(list.StoreImage(solid(4, 4, Qt::green)), 1);
    QCOMPARE(list.Count(), 2);
    QCOMPARE(list.UsedCount(), 2);

    list.ReleaseSlot(0);
    QCOMPARE(list.UsedCount(), 1);
    QCOMPARE(list.UsedSlots(), (std::vector<bool>{false, true}));

    QCOMPARE(list.StoreImage(solid(4, 4, Qt::blue)), 0);
    QCOMPARE(list.Count(), 2);
    QCOMPARE(list.UsedCount(), 2);
    QCOMPARE(list.Image(0).pixelColor(2, 2), QColor(Qt::blue));
    QCOMPARE(list.Image(1).pixelColor(2, 2), QColor(Qt::green));

    QCOMPARE(list.StoreMaskedImage(solid(4, 4, Qt::yellow), clOlive), 2);
    QCOMPARE(list.Count(), 3);
    QCOMPARE(list.UsedSlots().size(), size_t(3));
}

void tst_GlyphCache::releasingAFreeSlotChangesNothing_data()
{
    QTest::addColumn<int>("slot");
    QTest::newRow("released before") << 0;
    QTest::newRow("never claimed") << 5;
    QTest::newRow("negative") << -1;
}

void tst_GlyphCache::releasingAFreeSlotChangesNothing()
{
    QFETCH(int, slot);
    TGlyphList list(4, 4);
    list.StoreImage(solid(4, 4, Qt::red));
    list.StoreImage(solid(4, 4, Qt::red));
    list.ReleaseSlot(0);

    list.ReleaseSlot(slot);
    QCOMPARE(list.UsedCount(), 1);
    QCOMPARE(list.UsedSlots(), (std::vector<bool>{false, true}));
    QCOMPARE(list.Count(), 2);
}

void tst_GlyphCache::listsAreSharedBySize()
{
    TGlyphCache cache;
    QVERIFY(cache.IsEmpty());
    TGlyphList *wide = cache.ListForSize(32, 20);
    QCOMPARE(cache.ListForSize(32, 20), wide);
    TGlyphList *tall = cache.ListForSize(20, 32);
    QVERIFY(tall != wide);
    QCOMPARE(tall->Width(), 20);
    QCOMPARE(tall->Height(), 32);
    QCOMPARE(cache.Lists().size(), size_t(2));
    QCOMPARE(cache.Lists()[0].get(), wide);
    QCOMPARE(cache.Lists()[1].get(), tall);
    QCOMPARE(cache.ListForSize(32, 20), wide);
    QCOMPARE(cache.Lists().size(), size_t(2));
}

void tst_GlyphCache::releaseListFreesOnlyUnusedLists()
{
    TGlyphCache cache;
    TGlyphList *list = cache.ListForSize(8, 8);
    const int slot = list->StoreImage(solid(8, 8, Qt::red));

    cache.ReleaseList(nullptr);
    QCOMPARE(cache.Lists().size(), size_t(1));

    cache.ReleaseList(list);
    QCOMPARE(cache.Lists().size(), size_t(1));
    QVERIFY(!cache.IsEmpty());

    TGlyphList *other = cache.ListForSize(4, 4);
    list->ReleaseSlot(slot);
    cache.ReleaseList(list);
    QCOMPARE(cache.Lists().size(), size_t(1));
    QCOMPARE(cache.Lists()[0].get(), other);

    cache.ReleaseList(other);
    QVERIFY(cache.IsEmpty());

    // A size released and asked for again gets a new, empty list.
    TGlyphList *again = cache.ListForSize(8, 8);
    QCOMPARE(again->Count(), 0);
    QCOMPARE(again->UsedCount(), 0);
}

void tst_GlyphCache::refusedSizesLeaveTheCacheUnchanged_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("width 0") << 0 << 16;
    QTest::newRow("height 0") << 16 << 0;
    QTest::newRow("negative width") << -3 << 16;
    QTest::newRow("height 32769") << 16 << 32769;
}

void tst_GlyphCache::refusedSizesLeaveTheCacheUnchanged()
{
    QFETCH(int, width);
    QFETCH(int, height);
    TGlyphCache cache;
    TGlyphList *existing = cache.ListForSize(16, 16);

    QCOMPARE(invalidOperationOf([&] { cache.ListForSize(width, height); }), invalidSize);
    QCOMPARE(cache.Lists().size(), size_t(1));
    QCOMPARE(cache.Lists()[0].get(), existing);
}

void tst_GlyphCache::largestHeightIsAccepted()
{
    TGlyphCache cache;
    TGlyphList *list = cache.ListForSize(1, 32768);
    QCOMPARE(list->Height(), 32768);
    QCOMPARE(list->Add(), 0);
}

void tst_GlyphCache::storingASmallerImageFailsAndKeepsTheSlotFree_data()
{
    QTest::addColumn<QSize>("imageSize");
    QTest::addColumn<bool>("masked");
    QTest::newRow("narrower") << QSize(7, 8) << false;
    QTest::newRow("lower") << QSize(8, 7) << false;
    QTest::newRow("narrower, masked") << QSize(7, 8) << true;
    QTest::newRow("lower, masked") << QSize(8, 7) << true;
}

void tst_GlyphCache::storingASmallerImageFailsAndKeepsTheSlotFree()
{
    QFETCH(QSize, imageSize);
    QFETCH(bool, masked);
    TGlyphList list(8, 8);
    const QImage small = solid(imageSize.width(), imageSize.height(), Qt::red);

    QCOMPARE(invalidOperationOf([&] {
                 if (masked)
                     list.StoreMaskedImage(small, clOlive);
                 else
                     list.StoreImage(small);
             }),
             invalidSize);
    QCOMPARE(list.UsedCount(), 0);
    QCOMPARE(list.StoreImage(solid(8, 8, Qt::green)), 0);
    QCOMPARE(list.UsedCount(), 1);
}

void tst_GlyphCache::maskedImageIsTransparentExactlyAtTheMaskColour()
{
    TGlyphList list(3, 1);
    QImage image(3, 1, QImage::Format_RGB32);
    image.setPixelColor(0, 0, olive);
    image.setPixelColor(1, 0, QColor(128, 128, 1)); // one step off olive: stays opaque
    image.setPixelColor(2, 0, Qt::red);
    const int slot = list.StoreMaskedImage(image, clOlive);
    QVERIFY(list.IsMasked(slot, 0, 0));
    QVERIFY(!list.IsMasked(slot, 1, 0));
    QVERIFY(!list.IsMasked(slot, 2, 0));

    // An image given with an explicit mask: white marks the transparent pixels.
    QImage mask(3, 1, QImage::Format_RGB32);
    mask.fill(Qt::black);
    mask.setPixelColor(2, 0, Qt::white);
    const int other = list.StoreImage(image, mask);
    QVERIFY(!list.IsMasked(other, 0, 0));
    QVERIFY(list.IsMasked(other, 2, 0));
    QVERIFY(!list.IsMasked(list.StoreImage(image), 0, 0));
}

void tst_GlyphCache::imageListDrawStyles_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("masked");
    QTest::addColumn<QColor>("atRed");
    QTest::addColumn<QColor>("atOlive");

    const QColor canvas(10, 20, 30);
    QTest::newRow("normal, opaque") << int(TImageList::ildNormal) << false << QColor(255, 0, 0) << olive;
    QTest::newRow("normal, masked, background") << int(TImageList::ildNormal) << true << QColor(255, 0, 0)
                                                << QColor(0, 0, 255);
    QTest::newRow("transparent, masked") << int(TImageList::ildTransparent) << true << QColor(255, 0, 0) << canvas;
    QTest::newRow("transparent, opaque") << int(TImageList::ildTransparent) << false << QColor(255, 0, 0) << olive;
    QTest::newRow("blend with white") << int(TImageList::ildBlend50) << false << QColor(255, 127, 127)
                                      << QColor(191, 191, 127);
}

void tst_GlyphCache::imageListDrawStyles()
{
    QFETCH(int, style);
    QFETCH(bool, masked);
    QFETCH(QColor, atRed);
    QFETCH(QColor, atOlive);

    TImageList list(2, 1);
    list.Add();
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixelColor(0, 0, Qt::red);
    image.setPixelColor(1, 0, olive);
    if (masked)
        list.ReplaceMasked(0, image, clOlive);
    else
        list.Replace(0, image);

    QImage canvas = solid(4, 3, QColor(10, 20, 30));
    {
        QPainter painter(&canvas);
        list.Draw(painter, 0, 1, 1, 2, 1, TImageList::DrawStyle(style), clBlue, clWhite);
    }
    QCOMPARE(canvas.pixelColor(1, 1), atRed);
    QCOMPARE(canvas.pixelColor(2, 1), atOlive);
    QCOMPARE(canvas.pixelColor(0, 1), QColor(10, 20, 30));
    QCOMPARE(canvas.pixelColor(3, 1), QColor(10, 20, 30));
    QCOMPARE(canvas.pixelColor(1, 0), QColor(10, 20, 30));
}

void tst_GlyphCache::drawTakesThePartFromTheTopLeftCorner()
{
    TImageList list(4, 4);
    list.Add();
    QImage image = solid(4, 4, Qt::red);
    image.setPixelColor(0, 0, Qt::green);
    list.Replace(0, image);

    QImage canvas = solid(6, 6, Qt::black);
    {
        QPainter painter(&canvas);
        list.Draw(painter, 0, 1, 1, 2, 3, TImageList::ildNormal);
    }
    QCOMPARE(canvas.pixelColor(1, 1), QColor(Qt::green));
    QCOMPARE(canvas.pixelColor(2, 3), QColor(Qt::red));
    QCOMPARE(canvas.pixelColor(3, 1), QColor(Qt::black)); // beyond dx
    QCOMPARE(canvas.pixelColor(1, 4), QColor(Qt::black)); // beyond dy
}

void tst_GlyphCache::kindGlyphIsLoadedOnceAndShared()
{
    const TBitmap *ok = KindGlyph(bkOK);
    QCOMPARE(KindGlyph(bkOK), ok);
    QVERIFY(!ok->Empty());
    QVERIFY(KindGlyph(bkYes) != ok);

    const TBitmap *custom = KindGlyph(bkCustom);
    QVERIFY(custom->Empty());
    QCOMPARE(custom->Width(), 0);
    QCOMPARE(KindGlyph(bkCustom), custom);
    QVERIFY(KindGlyphResource(bkCustom).isEmpty());
}

void tst_GlyphCache::kindGlyphBitmaps_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("resource");
    QTest::addColumn<int>("height");
    QTest::addColumn<QColor>("motif");

    const QColor green(0, 128, 0), red(255, 0, 0), teal(0, 128, 128), navy(0, 0, 128);
    QTest::newRow("OK") << int(bkOK) << ":/glyphs/BBOK.bmp" << 18 << green;
    QTest::newRow("Cancel") << int(bkCancel) << ":/glyphs/BBCANCEL.bmp" << 18 << red;
    QTest::newRow("Help") << int(bkHelp) << ":/glyphs/BBHELP.bmp" << 18 << teal;
    QTest::newRow("Yes") << int(bkYes) << ":/glyphs/BBYES.bmp" << 18 << green;
    QTest::newRow("No") << int(bkNo) << ":/glyphs/BBNO.bmp" << 18 << red;
    QTest::newRow("Close") << int(bkClose) << ":/glyphs/BBCLOSE.bmp" << 18 << navy;
    QTest::newRow("Abort") << int(bkAbort) << ":/glyphs/BBABORT.bmp" << 18 << red;
    QTest::newRow("Retry") << int(bkRetry) << ":/glyphs/BBRETRY.bmp" << 18 << green;
    QTest::newRow("Ignore") << int(bkIgnore) << ":/glyphs/BBIGNORE.bmp" << 18 << teal;
    QTest::newRow("All") << int(bkAll) << ":/glyphs/BBALL.bmp" << 19 << green;
}

void tst_GlyphCache::kindGlyphBitmaps()
{
    QFETCH(int, kind);
    QFETCH(QString, resource);
    QFETCH(int, height);
    QFETCH(QColor, motif);

    QCOMPARE(KindGlyphResource(TBitBtnKind(kind)), resource);
    const TBitmap *glyph = KindGlyph(TBitBtnKind(kind));
    QCOMPARE(glyph->Width(), 36);
    QCOMPARE(glyph->Height(), height);
    QCOMPARE(glyph->TransparentColor(), clOlive);
    QCOMPARE(glyph->Image().pixelColor(0, height - 1), olive);

    // An uncompressed 4-bit bitmap with a 16-colour palette.
    QFile file(resource);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("BM"));
    QCOMPARE(quint8(bytes[28]), quint8(4));
    QCOMPARE(quint8(bytes[30]), quint8(0));
    QCOMPARE(QImage(resource).colorCount(), 16);

    // The normal cell shows the motif's colour; the disabled cell only grey,
    // white and the background, and both pictures are there.
    std::set<QRgb> normal, disabled;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 36; ++x)
            (x < 18 ? normal : disabled).insert(glyph->Image().pixel(x, y) & 0xFFFFFF);
    QVERIFY(normal.count(motif.rgb() & 0xFFFFFF));
    QCOMPARE(disabled, (std::set<QRgb>{0x808080, 0xFFFFFF, 0x808000}));
}

void tst_GlyphCache::bitmapAssignCopiesAndNotifies()
{
    TBitmap source(solid(5, 3, Qt::red));
    TBitmap target;
    int changes = 0;
    TBitmap *sender = nullptr;
    target.OnChange = [&](TBitmap *from) {
        ++changes;
        sender = from;
    };

    target.Assign(&source);
    QCOMPARE(changes, 1);
    QCOMPARE(sender, &target);
    QCOMPARE(target.Width(), 5);
    QCOMPARE(target.Height(), 3);

    source.LoadFromImage(solid(5, 3, Qt::blue));
    QCOMPARE(target.Image().pixelColor(0, 0), QColor(Qt::red)); // a copy, not a view

    target.Assign(&target);
    QCOMPARE(changes, 2);
    QCOMPARE(target.Image().pixelColor(0, 0), QColor(Qt::red));

    target.Assign(nullptr);
    QCOMPARE(changes, 3);
    QVERIFY(target.Empty());
    QCOMPARE(target.Width(), 0);
}

void tst_GlyphCache::bitmapTransparentColourIsTheBottomLeftPixel()
{
    QImage image = solid(4, 3, Qt::white);
    image.setPixelColor(0, 2, QColor(1, 2, 3));
    QCOMPARE(TBitmap(image).TransparentColor(), RGBColor(1, 2, 3));

    QImage mono(4, 3, QImage::Format_Mono);
    mono.fill(0);
    QCOMPARE(TBitmap(mono).TransparentColor(), clWhite);
    QCOMPARE(TBitmap().TransparentColor(), clNone);
}

void tst_GlyphCache::bitmapMissingResourceGivesEmpty()
{
    TBitmap bitmap(solid(2, 2, Qt::red));
    int changes = 0;
    bitmap.OnChange = [&](TBitmap *) { ++changes; };
    QVERIFY(!bitmap.LoadFromFile(QStringLiteral(":/glyphs/NOSUCH.bmp")));
    QVERIFY(bitmap.Empty());
    QCOMPARE(changes, 1);
}

void tst_GlyphCache::colourValues_data()
{
    QTest::addColumn<TColor>("value");
    QTest::addColumn<QColor>("rgb");
    QTest::newRow("clBlack") << clBlack << QColor(0, 0, 0);
    QTest::newRow("clWhite") << clWhite << QColor(255, 255, 255);
    QTest::newRow("clGray") << clGray << QColor(128, 128, 128);
    QTest::newRow("clOlive") << clOlive << QColor(128, 128, 0);
    QTest::newRow("clGreen") << clGreen << QColor(0, 128, 0);
    QTest::newRow("clRed") << clRed << QColor(255, 0, 0);
    QTest::newRow("clBlue") << clBlue << QColor(0, 0, 255);
    QTest::newRow("mixed") << TColor(0x123456) << QColor(0x56, 0x34, 0x12);
}

void tst_GlyphCache::colourValues()
{
    QFETCH(TColor, value);
    QFETCH(QColor, rgb);
    QCOMPARE(ColorToRGB(value), rgb);
    QCOMPARE(ColorFromQColor(rgb), value);
    QVERIFY(!IsSystemColor(value));
}

void tst_GlyphCache::systemColoursFollowTheApplicationPalette()
{
    const QPalette original = QApplication::palette();
    QPalette palette = original;
    palette.setColor(QPalette::Button, QColor(11, 22, 33));
    palette.setColor(QPalette::Dark, QColor(44, 55, 66));
    palette.setColor(QPalette::WindowText, QColor(77, 88, 99));
    QApplication::setPalette(palette);
    QCOMPARE(ColorToRGB(clBtnFace), QColor(11, 22, 33));
    QCOMPARE(ColorToRGB(clBtnShadow), QColor(44, 55, 66));
    QCOMPARE(ColorToRGB(clWindowFrame), QColor(77, 88, 99));
    QApplication::setPalette(original);
    QCOMPARE(ColorToRGB(clBtnFace), original.color(QPalette::Active, QPalette::Button));
    QCOMPARE(clBtnFace, TColor(0x8000000F));
    QCOMPARE(clWindowFrame, TColor(0x80000006));
    QCOMPARE(clBtnShadow, TColor(0x80000010));
    QCOMPARE(ColorToRGB(clNone).alpha(), 0);
}

QTEST_MAIN(tst_GlyphCache)
#include "tst_glyphcache.moc"
