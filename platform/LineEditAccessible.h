// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>

class QLineEdit;

// What a screen reader learns about a one-line edit: Qt's own line-edit
// interface, told over, with one difference. It works around a fault of Qt's
// AT-SPI bridge, seen in Qt 6.4.2 and still in Qt 6.8.2: asked for the text
// attributes at an offset (GetAttributeRun), it answers for a QLineEdit with an
// empty run (start = end = offset); Orca 43 builds the line it speaks from
// those runs and reads the value one character short ("20,5" for "20,55"). A
// line edit has no attributes of its own, so here one run covers the whole
// text. Only Orca 43 (Debian 12) needs it: Orca 48 (Debian 13) reads whole
// values from the same empty runs. It goes when Debian 12 is no longer built
// for, or sooner should Qt's bridge answer with real runs in every Qt we build
// with.
class LineEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface
{
public:
    explicit LineEditAccessible(QLineEdit *edit);

    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString &text) override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                             int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                            int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

private:
    QLineEdit *lineEdit() const;
    bool showsText() const;
};

// Gives the line edits of the class named (a QLineEdit subclass with its own
// meta-object, and the classes derived from it) a LineEditAccessible; other
// line edits keep Qt's own interface. The edit controls register themselves.
// Idempotent; call it once a QApplication exists, so that it takes precedence
// over Qt's own line-edit interface.
void InstallLineEditAccessible(const char *className);
