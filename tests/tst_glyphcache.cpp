// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/ButtonKinds.h"
#include "controls/GlyphCache.h"
#include "platform/Bitmap.h"
#include "platform/Color.h"
#include "platform/ImageList.h"

#include "ImageTestSupport.h"

#include <QApplication>
#include <QFile>
#include <QTest>

namespace {

// Checks how button glyphs are stored and shared. A TGlyphList holds equally sized images in
// numbered slots that are claimed, released and claimed again. A TGlyphCache hands out one list
// per size and drops a list when it is released with no slot in use. KindGlyph supplies the
// built-in pictures of the button kinds, whose bitmap files are checked too. The colour here is
// the background that masked storing turns transparent, matching clOlive.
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

    void kindGlyphIsLoadedOnceAndShared();
    void kindGlyphBitmaps_data();
    void kindGlyphBitmaps();
};

void tst_GlyphCache::releasedSlotIsClaimedAgainWithoutGrowingTheList()
{
    TGlyphList list(4, 4);
    QCOMPARE(list.StoreImage(Filled(4, 4, Qt::red)), 0);
    QCOMPARE(list.StoreImage(Filled(4, 4, Qt::green)), 1);
    QCOMPARE(list.Count(), 2);
    QCOMPARE(list.UsedCount(), 2);

    // Releasing gives the slot back but does not shorten the list: Count stays at 2 while
    // UsedCount falls to 1. Slot 1 keeps its number, which its owner still relies on.
    list.ReleaseSlot(0);
    QCOMPARE(list.UsedCount(), 1);
    QCOMPARE(list.UsedSlots(), (std::vector<bool>{false, true}));

    QCOMPARE(list.StoreImage(Filled(4, 4, Qt::blue)), 0);
    QCOMPARE(list.Count(), 2);
    QCOMPARE(list.UsedCount(), 2);
    QCOMPARE(list.Image(0).pixelColor(2, 2), QColor(Qt::blue));
    QCOMPARE(list.Image(1).pixelColor(2, 2), QColor(Qt::green));

    // With slots 0 and 1 both taken again there is nothing to reuse, so the list grows and the
    // image gets index 2.
    QCOMPARE(list.StoreMaskedImage(Filled(4, 4, Qt::yellow), clOlive), 2);
    QCOMPARE(list.Count(), 3);
    QCOMPARE(list.UsedSlots().size(), size_t(3));
}

void tst_GlyphCache::releasingAFreeSlotChangesNothing_data()
{
    QTest::addColumn<int>("slot");
    // Slot 0 is released once in the test body before this row releases it again. The other two
    // rows lie outside the two slots that exist, one on either side.
    QTest::newRow("released before") << 0;
    QTest::newRow("never claimed") << 5;
    QTest::newRow("negative") << -1;
}

void tst_GlyphCache::releasingAFreeSlotChangesNothing()
{
    QFETCH(int, slot);
    TGlyphList list(4, 4);
    list.StoreImage(Filled(4, 4, Qt::red));
    list.StoreImage(Filled(4, 4, Qt::red));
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
    // Width and height are not interchangeable: 20 × 32 needs a list of its own beside 32 × 20.
    TGlyphList *tall = cache.ListForSize(20, 32);
    QCOMPARE_NE(tall, wide);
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
    const int slot = list->StoreImage(Filled(8, 8, Qt::red));

    cache.ReleaseList(nullptr);
    QCOMPARE(cache.Lists().size(), size_t(1));

    // One slot is still in use, so the call must leave the list in place for the image's owner.
    cache.ReleaseList(list);
    QCOMPARE(cache.Lists().size(), size_t(1));
    QVERIFY(!cache.IsEmpty());

    TGlyphList *other = cache.ListForSize(4, 4);
    list->ReleaseSlot(slot);
    // No slot is in use now, so the cache drops the list. The pointer list must not be used after
    // this call; the check below compares only with other.
    cache.ReleaseList(list);
    QCOMPARE(cache.Lists().size(), size_t(1));
    QCOMPARE(cache.Lists()[0].get(), other);

    cache.ReleaseList(other);
    QVERIFY(cache.IsEmpty());

    // A size released and asked for again gets a new, empty list.
    TGlyphList *again = cache.ListForSize(8, 8);
    // Newness is judged by the counts and not by the pointer, since a new list may be given the
    // address of the one dropped.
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
    // One more than the largest height accepted, which largestHeightIsAccepted covers with 32768.
    QTest::newRow("height 32769") << 16 << 32769;
}

void tst_GlyphCache::refusedSizesLeaveTheCacheUnchanged()
{
    QFETCH(int, width);
    QFETCH(int, height);
    TGlyphCache cache;
    TGlyphList *existing = cache.ListForSize(16, 16);

    // The size has to be refused before a list is entered in the cache; otherwise the count below
    // would be 2.
    QCOMPARE(MessageOf<EInvalidOperation>([&] { cache.ListForSize(width, height); }), kInvalidImageSize);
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
    // Each row is one pixel short in a single direction, so both width and height must be checked,
    // with and without a mask colour.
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
    const QImage small = Filled(imageSize.width(), imageSize.height(), Qt::red);

    QCOMPARE(MessageOf<EInvalidOperation>([&] {
                 if (masked)
                     list.StoreMaskedImage(small, clOlive);
                 else
                     list.StoreImage(small);
             }),
             kInvalidImageSize);
    QCOMPARE(list.UsedCount(), 0);
    // Getting slot 0 shows that the refused image left no claim behind. A slot claimed before the
    // size check and never given back would push this image to 1.
    QCOMPARE(list.StoreImage(Filled(8, 8, Qt::green)), 0);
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
    QImage mask = Filled(3, 1, Qt::black);
    // The red pixel is marked here and the olive one is not, the reverse of the masking by colour
    // above. With an explicit mask the image's own colours decide nothing.
    mask.setPixelColor(2, 0, Qt::white);
    const int other = list.StoreImage(image, mask);
    QVERIFY(!list.IsMasked(other, 0, 0));
    QVERIFY(list.IsMasked(other, 2, 0));
    // Stored without mask or mask colour, the olive pixel stays opaque.
    QVERIFY(!list.IsMasked(list.StoreImage(image), 0, 0));
}

void tst_GlyphCache::kindGlyphIsLoadedOnceAndShared()
{
    const TBitmap *ok = KindGlyph(bkOK);
    // Compares addresses: a second request must return the same object and not an equal copy.
    QCOMPARE(KindGlyph(bkOK), ok);
    QVERIFY(!ok->Empty());
    QCOMPARE_NE(KindGlyph(bkYes), ok);

    const TBitmap *custom = KindGlyph(bkCustom);
    // A kind without a picture of its own still yields an object, empty and shared like the
    // others, so the caller can ask it for its size without testing for null.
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
    // The bitmap holds two cells of 18 pixels side by side, the normal picture on the left and the
    // disabled one on the right.
    QCOMPARE(glyph->Width(), 36);
    QCOMPARE(glyph->Height(), height);
    QCOMPARE(glyph->TransparentColor(), clOlive);
    // The bottom left pixel has to show the background colour, the same olive that
    // TransparentColor reports.
    QCOMPARE(glyph->Image().pixelColor(0, height - 1), olive);

    // An uncompressed 4-bit bitmap with a 16-colour palette.
    QFile file(resource);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("BM"));
    // In the header of a BMP file, byte 28 is the low byte of the bits per pixel and byte 30 that
    // of the compression method, where 0 means uncompressed.
    QCOMPARE(quint8(bytes[28]), quint8(4));
    QCOMPARE(quint8(bytes[30]), quint8(0));
    QCOMPARE(QImage(resource).colorCount(), 16);

    // The normal cell shows the motif's colour; the disabled cell only grey,
    // white and the background, and both pictures are there.
    const QSet<QRgb> normal = ColoursIn(glyph->Image(), QRect(0, 0, 18, height));
    const QSet<QRgb> disabled = ColoursIn(glyph->Image(), QRect(18, 0, 18, height));
    QVERIFY(normal.contains(motif.rgb()));
    // The set must match exactly: a stray colour fails, and so does a cell missing its grey or
    // white. The normal cell need only contain its motif colour.
    QCOMPARE(disabled, (QSet<QRgb>{qRgb(0x80, 0x80, 0x80), qRgb(0xFF, 0xFF, 0xFF), qRgb(0x80, 0x80, 0x00)}));
}

QTEST_MAIN(tst_GlyphCache)
#include "tst_glyphcache.moc"
