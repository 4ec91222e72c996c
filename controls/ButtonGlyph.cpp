// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/ButtonGlyph.h"

#include "platform/FontSize.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPaintEngine>

#include <algorithm>
#include <cmath>

namespace {

// Measuring and drawing share these flags, so the width DrawCaptionPass tests is that of the text
// drawn, with a mnemonic's ampersand left out of both.
constexpr int captionFlags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;

void setPoints(QPainter &canvas, int points)
{
    QFont font = canvas.font();
    SetPointSize(font, points);
    canvas.setFont(font);
}

// The pixel density of what the painter draws on. The painter's own device
// may be the widget while its paint goes into an image of another density
// (QWidget::render, grab), so the paint engine's device decides.
qreal devicePixelRatioOf(const QPainter &canvas)
{
    if (const QPaintEngine *engine = canvas.paintEngine())
        if (const QPaintDevice *device = engine->paintDevice())
            return device->devicePixelRatio();
    return canvas.device() ? canvas.device()->devicePixelRatio() : 1.0;
}

} // namespace

TButtonGlyph::TButtonGlyph() : m_glyphBitmap(std::make_unique<TBitmap>())
{
    m_glyphBitmap->OnChange = [this](TBitmap *sender) { GlyphBitmapChanged(sender); };
    EnsureSharedGlyphCache();
}

TButtonGlyph::~TButtonGlyph()
{
    // The bitmap goes first: reset clears the pointer before deleting, so a change reported during
    // the deletion fails the sender test in GlyphBitmapChanged. The list must be given back before
    // the cache is asked whether it is empty.
    m_glyphBitmap.reset();
    DropStateImages();
    FreeSharedGlyphCacheIfEmpty();
}

// Gives back the slots first and then the list they lie in, leaving every index at -1 and the list
// pointer null. A second call therefore does nothing.
void TButtonGlyph::DropStateImages()
{
    for (int &index : m_stateIndexes) {
        if (index != -1 && m_glyphList)
            m_glyphList->ReleaseSlot(index);
        index = -1;
    }
    if (m_glyphList) {
        if (TGlyphCache *cache = SharedGlyphCache())
            cache->ReleaseList(m_glyphList);
        m_glyphList = nullptr;
    }
}

// Runs from the bitmap's own OnChange, wired in the constructor. The images are dropped before
// OnChange fires, so a repaint it causes renders from the new picture.
void TButtonGlyph::GlyphBitmapChanged(TBitmap *sender)
{
    if (!sender || sender != m_glyphBitmap.get())
        return;
    m_transparentColor = sender->TransparentColor();
    DropStateImages();
    if (OnChange)
        OnChange(this);
}

// value may be the held bitmap itself: TBitBtn2 passes its own glyph after a resize or a change of
// transparency, just to have the state images dropped.
void TButtonGlyph::AssignGlyph(const TBitmap *value)
{
    DropStateImages();
    m_glyphBitmap->Assign(value);
    if (value && value->Height() > 0)
        m_transparentColor = value->TransparentColor();
}

void TButtonGlyph::ChangeNumGlyphs(int value)
{
    // Keeping the count above zero protects the division by m_numGlyphs in RenderStateImage.
    if (value == m_numGlyphs || value <= 0)
        return;
    DropStateImages();
    m_numGlyphs = value;
}

// Cuts the state's cell out of the picture and stretches it to device pixels. With a 36-pixel-wide
// picture of 2 cells, gsDisabled starts at x = 18, while gsDown has no cell and falls back to cell
// 0. A width of 40 at ratio 1.25 gives 50 pixels.
QImage TButtonGlyph::RenderStateImage(TGlyphState state, int width, int height, bool transparent, qreal ratio) const
{
    const QImage &picture = m_glyphBitmap->Image();
    const int cellWidth = picture.width() / m_numGlyphs;
    const int cell = int(state) < m_numGlyphs ? int(state) : 0;
    const int pixelWidth = std::max(1, qRound(width * ratio));
    const int pixelHeight = std::max(1, qRound(height * ratio));
    // Nearest-pixel stretching keeps every colour exact, so the transparent
    // colour still matches after the cell was stretched.
    QImage image;
    if (cellWidth > 0) {
        image = picture.copy(cell * cellWidth, 0, cellWidth, picture.height())
                    .convertToFormat(QImage::Format_RGB32)
                    .scaled(pixelWidth, pixelHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    } else {
        // A picture narrower than its cell count has nothing to show: a blank face.
        image = QImage(pixelWidth, pixelHeight, QImage::Format_RGB32);
        image.fill(ColorToRGB(clBtnFace));
    }
    image.setDevicePixelRatio(ratio);
    // gsExclusive keeps its transparent colour, because BuildStateImage stores it with a mask made
    // from that colour. The other states are stored opaque, so here the button face is painted
    // into them.
    if (state != gsExclusive && transparent) {
        // Format_RGB32 pixels carry 0xFF in the top byte; masking both sides compares the colour
        // alone.
        const QRgb key = ColorToRGB(m_transparentColor).rgb() & 0xFFFFFF;
        const QRgb face = ColorToRGB(clBtnFace).rgb();
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if ((line[x] & 0xFFFFFF) == key)
                    line[x] = face;
        }
    }
    return image;
}

int TButtonGlyph::BuildStateImage(TGlyphState state, int width, int height, bool transparent, qreal devicePixelRatio)
{
    // With fewer than three cells the pressed state shares the slot of gsUp; PaintContent still
    // shows the press by moving the glyph one pixel.
    if (state == gsDown && m_numGlyphs < 3)
        state = gsUp;
    // A held slot is reused without comparing size or transparency, so whoever changes either must
    // drop the images first. Only another pixel ratio gets past this test.
    if (m_stateIndexes[state] != -1 && devicePixelRatio == m_imageRatio)
        return m_stateIndexes[state];
    if (m_glyphBitmap->Width() == 0 && m_glyphBitmap->Height() == 0)
        return -1;
    if (state == gsDisabled)
        return -1;

    // A new image always gets a list of its own size: when the held list has
    // another size (the button was made at one size and is painted at another),
    // or its images were made for another pixel density, all state images are
    // made again for what is asked now. A glyph's images share size and density.
    if (m_glyphList
        && (m_glyphList->Width() != width || m_glyphList->Height() != height || devicePixelRatio != m_imageRatio))
        DropStateImages();
    if (!m_glyphList) {
        // The list is asked for in logical size, the ratio being kept beside it. If ListForSize
        // throws, the pointer is still null and nothing is held.
        m_glyphList = EnsureSharedGlyphCache().ListForSize(width, height);
        m_imageRatio = devicePixelRatio;
    }

    try {
        const QImage image = RenderStateImage(state, width, height, transparent, m_imageRatio);
        if (state == gsExclusive)
            m_stateIndexes[state] = m_glyphList->StoreMaskedImage(image, m_transparentColor);
        else
            m_stateIndexes[state] = m_glyphList->StoreImage(image);
    } catch (...) {
        // Keep the holding rule: a list is only held while one of its slots is ours.
        bool holdsImage = false;
        // The list may already hold another state, for example gsUp when storing gsDown fails;
        // then it must stay.
        for (int index : m_stateIndexes)
            holdsImage = holdsImage || index != -1;
        if (!holdsImage) {
            SharedGlyphCache()->ReleaseList(m_glyphList);
            m_glyphList = nullptr;
        }
        throw;
    }
    m_glyphBitmap->Dormant();
    return m_stateIndexes[state];
}

void TButtonGlyph::PaintGlyphImage(QPainter &canvas, int x, int y, int width, int height, TGlyphState state,
                                   bool transparent)
{
    if (m_glyphBitmap->Width() == 0 || m_glyphBitmap->Height() == 0)
        return;
    // An index other than -1 implies that m_glyphList is set, so the drawing below needs no null
    // test.
    const int index = BuildStateImage(state, width, height, transparent, devicePixelRatioOf(canvas));
    if (index == -1)
        return;
    if (state == gsExclusive)
        m_glyphList->Draw(canvas, index, x, y, width, height, TImageList::ildTransparent);
    else if (m_checked)
        m_glyphList->Draw(canvas, index, x, y, width, height, TImageList::ildBlend50, clBtnFace, m_selColor);
    else
        m_glyphList->Draw(canvas, index, x, y, width, height, TImageList::ildNormal, clBtnFace);
}

// With fit, the painter's font loses a point per round until the caption fits or reaches 1 point,
// where it is drawn even if too wide. If 10 points need 72 pixels, 9 need 64 and 8 need 57, a
// 60-pixel rectangle gets 8. The smaller font stays set on the painter.
void TButtonGlyph::DrawCaptionPass(QPainter &canvas, const QString &caption, const QRect &r, bool fit)
{
    if (fit) {
        int points = PointSizeOf(canvas.font());
        for (;;) {
            const int needed = canvas.fontMetrics().boundingRect(r, captionFlags, caption).width();
            if (r.width() >= needed || points <= 1)
                break;
            --points;
            setPoints(canvas, points);
        }
    }
    canvas.drawText(r, captionFlags, caption);
}

// Only the first pass fits the font; the second relies on finding it already shrunk, so both come
// out at one size and their order matters. Disabled text is gray over white one pixel down and
// right, whatever shadow is.
void TButtonGlyph::PaintCaptionText(QPainter &canvas, const QString &caption, QRect textBounds, TGlyphState state,
                                    int shadow)
{
    QRect r = textBounds;
    canvas.setBrush(Qt::NoBrush);
    canvas.setBackgroundMode(Qt::TransparentMode);
    const QFont oldFont = canvas.font();
    if (state == gsDisabled) {
        r.translate(1, 1);
        canvas.setPen(ColorToRGB(clWhite));
        DrawCaptionPass(canvas, caption, r, true);
        r.translate(-1, -1);
        canvas.setPen(ColorToRGB(clGray));
        DrawCaptionPass(canvas, caption, r, false);
    } else {
        r.translate(shadow, shadow);
        // The caller's pen holds the caption colour and has to be saved before black replaces it
        // for the shadow.
        const QPen textPen = canvas.pen();
        canvas.setPen(ColorToRGB(clBlack));
        DrawCaptionPass(canvas, caption, r, true);
        r.translate(-shadow, -shadow);
        canvas.setPen(textPen);
        DrawCaptionPass(canvas, caption, r, false);
    }
    canvas.setFont(oldFont);
}

// For a client of 75 x 25 at the origin and margin 0, glyph and caption both get 71 x 21 at (2,
// 2). The margin moves the glyph right without narrowing it.
TGlyphLayout TButtonGlyph::ComputeLayout(const QRect &client, const QString &caption, int margin)
{
    const int clientWidth = client.width();
    const int clientHeight = client.height();
    TGlyphLayout layout;
    layout.TextBounds = caption.isEmpty() ? QRect(0, 0, 0, 0) : QRect(2, 2, clientWidth - 4, clientHeight - 4);
    layout.TextBounds.translate(client.left(), client.top());
    layout.GlyphX = margin + 2;
    layout.GlyphY = 2;
    layout.GlyphWidth = clientWidth - 4;
    layout.GlyphHeight = clientHeight - 4;
    return layout;
}

void TButtonGlyph::PaintContent(QPainter &canvas, const QRect &client, const QString &caption, int margin,
                                TGlyphState state, int shadow, bool transparent, int style3D, QRect &textBounds)
{
    TGlyphLayout layout = ComputeLayout(client, caption, margin);
    if (state == gsDown) {
        ++layout.GlyphX;
        ++layout.GlyphY;
        layout.TextBounds.translate(1, 1);
    }
    textBounds = layout.TextBounds;
    // Style 1 adds one pixel at the top and left while the far edges stay: 71 wide from x = 2
    // becomes 72 from x = 1, both ending at 73.
    if (style3D == 1)
        PaintGlyphImage(canvas, layout.GlyphX - 1, layout.GlyphY - 1, layout.GlyphWidth + 1, layout.GlyphHeight + 1,
                        state, transparent);
    else
        PaintGlyphImage(canvas, layout.GlyphX, layout.GlyphY, layout.GlyphWidth, layout.GlyphHeight, state,
                        transparent);
    // The caption comes after the glyph so that it lies on top of it.
    PaintCaptionText(canvas, caption, textBounds, state, shadow);
}
