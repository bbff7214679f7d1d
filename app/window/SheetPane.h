// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include <QFrame>

#include "sheets/EffectsDocument.h"

class QPlainTextEdit;

namespace sheetlark {

class SheetEditor;

// The pane on the right that shows a patch sheet. The user may edit the text (it is theirs to copy);
// the program replaces it whole with each new sheet. The edit commands act only while the pane has
// the keyboard focus, so that the window's Ctrl+C never copies a list row. What the pane copies is
// its text exactly, as plain text only.
class SheetPane final : public QFrame {
    Q_OBJECT

public:
    static constexpr int kNormalPixelSize = 11;
    static constexpr int kSmallestPixelSize = 6;
    static constexpr int kLargestPixelSize = 48;
    static constexpr int kFocusRingWidth = 2;

    explicit SheetPane(QWidget* parent = nullptr);

    // Replaces the text with a sheet's lines and puts the caret at the start with nothing selected.
    void showSheet(const std::vector<std::string>& lines);

    // What the empty pane says while no file is open; an empty text says nothing.
    void setStartHint(const QString& hint);

    // Marks found text in the shown sheet and scrolls to it; the next sheet clears the mark.
    void markText(TextMark mark);
    void dropMarks();

    // Marks whole lines of the shown sheet (a version's changes); the next sheet clears the marks.
    void markLines(const std::vector<int>& lines);

    // The text exactly as shown: lines joined by "\n", no-break spaces kept.
    QString text() const;
    bool hasText() const;

    int zoomSteps() const { return m_zoomSteps; }

    // The width the pane needs to show line whole at its normal size, frame and scroll bar included.
    int widthToShow(const QString& line) const;

public slots:
    // The Copy button: the whole text to the clipboard, then the caret at the start.
    void copyWholeSheet();

    void copySelection();
    void cutSelection();
    void pasteText();
    void selectAllText();
    void deleteSelection();

    void zoomIn();
    void zoomOut();
    void resetZoom();
    void setZoomSteps(int steps);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

signals:
    // After every change of the text, by the program or by the user: whether it holds anything.
    void textPresenceChanged(bool hasText);
    void zoomStepsChanged(int steps);

private:
    void putCaretAtStart();
    bool editorHasFocus() const;
    void editWhenFocused(void (QPlainTextEdit::*edit)());

    SheetEditor* m_editor;
    int m_zoomSteps = 0;
};

} // namespace sheetlark
