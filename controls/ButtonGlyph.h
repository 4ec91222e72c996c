// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/GlyphCache.h"
#include "platform/Bitmap.h"
#include "platform/Color.h"

#include <QPainter>
#include <QRect>
#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>
#include <memory>

enum TGlyphState : quint8 {
    gsUp = 0,
    gsDisabled = 1,
    gsDown = 2,
    gsExclusive = 3,
};

// Where PaintContent places glyph and caption before the pressed look moves them.
struct TGlyphLayout
{
    int GlyphX = 0;
    int GlyphY = 0;
    int GlyphWidth = 0;
    int GlyphHeight = 0;
    QRect TextBounds;
};

// The glyph of one bitmap button: holds its picture (NumGlyphs cells side by
// side: up, disabled, down, exclusive), renders one image per state into the
// shared glyph cache and paints glyph and shadowed caption onto the button.
class TButtonGlyph
{
public:
    TButtonGlyph();
    ~TButtonGlyph();
    TButtonGlyph(const TButtonGlyph &) = delete;
    TButtonGlyph &operator=(const TButtonGlyph &) = delete;

    // The glyph picture, owned. Any change of its content (through TBitmap)
    // drops the state images and fires OnChange.
    TBitmap *GlyphBitmap() const { return m_glyphBitmap.get(); }
    // The shared list holding this glyph's state images, or nullptr.
    TGlyphList *GlyphList() const { return m_glyphList; }
    // Slot of each state's image in GlyphList, -1 for none.
    const std::array<int, 4> &StateIndexes() const { return m_stateIndexes; }
    TColor TransparentColor() const { return m_transparentColor; }
    int NumGlyphs() const { return m_numGlyphs; }

    // Painted blended with SelColor when set; both act at the next paint.
    bool Checked() const { return m_checked; }
    void SetChecked(bool checked) { m_checked = checked; }
    TColor SelColor() const { return m_selColor; }
    void SetSelColor(TColor color) { m_selColor = color; }

    // Fired with this glyph after the content of GlyphBitmap changed.
    std::function<void(TButtonGlyph *sender)> OnChange;

    void DropStateImages();
    void GlyphBitmapChanged(TBitmap *sender);
    // GlyphBitmap takes a copy of value (nullptr: empty; GlyphBitmap itself:
    // keeps the picture); the state images are dropped and OnChange fires.
    void AssignGlyph(const TBitmap *value);
    // Values of 0 and the current value change nothing.
    void ChangeNumGlyphs(int value);

    // The slot of state's image, rendered at width x height when there is none
    // yet; -1 for an empty glyph and for gsDisabled. Throws
    // EInvalidOperation("Ungültige Bildgröße") for a size below 1.
    // The image has devicePixelRatio times as many pixels each way, so that it
    // is drawn at a screen's full resolution; images made for another ratio
    // are dropped and made again.
    int BuildStateImage(TGlyphState state, int width, int height, bool transparent, qreal devicePixelRatio = 1.0);
    void PaintGlyphImage(QPainter &canvas, int x, int y, int width, int height, TGlyphState state, bool transparent);
    // Paints caption centred in textBounds on one line, shadow pass first; the
    // painter's font shrinks a point at a time until the caption fits and gets
    // its old size back afterwards.
    void PaintCaptionText(QPainter &canvas, const QString &caption, QRect textBounds, TGlyphState state, int shadow);
    static TGlyphLayout ComputeLayout(const QRect &client, const QString &caption, int margin);
    // Paints glyph and caption for state onto canvas, whose font is the
    // button's font; textBounds receives the rectangle the caption was centred in.
    void PaintContent(QPainter &canvas, const QRect &client, const QString &caption, int margin, TGlyphState state,
                      int shadow, bool transparent, int style3D, QRect &textBounds);

private:
    void DrawCaptionPass(QPainter &canvas, const QString &caption, const QRect &r, bool fit);
    QImage RenderStateImage(TGlyphState state, int width, int height, bool transparent, qreal ratio) const;

    std::unique_ptr<TBitmap> m_glyphBitmap;
    TGlyphList *m_glyphList = nullptr;
    std::array<int, 4> m_stateIndexes{-1, -1, -1, -1};
    qreal m_imageRatio = 1.0; // the device pixel ratio the held images were made for
    TColor m_transparentColor = clOlive;
    int m_numGlyphs = 1;
    bool m_checked = false;
    TColor m_selColor = clWhite;
};
