/*
 * Wraps a non-wrapping plain text editor in a borderless frame on the right of the window. Sheets
 * replace the text whole, outside the undo history, and each change of the text, by program or
 * user, re-emits whether it is empty. Found text shows through an extra selection that the next
 * sheet clears, and the edit slots reach the editor only while it holds focus.
 */
#include "app/SheetPane.h"

#include <algorithm>

#include <QPlainTextEdit>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include "app/PixelFont.h"

namespace sheetlark {

SheetPane::SheetPane(QWidget* parent) : QFrame(parent), m_editor(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("PanelRight"));
    setFrameShape(QFrame::NoFrame);
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);

    m_editor->setObjectName(QStringLiteral("MemoPatch"));
    m_editor->setFont(pixelFont(QStringLiteral("Courier New"), 11));
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_editor->setTabChangesFocus(true);
    fill->addWidget(m_editor);

    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] { emit textPresenceChanged(hasText()); });
}

// The program's sheets do not go on the pane's undo stack; the user's edits do.
void SheetPane::showSheet(const std::vector<std::string>& lines)
{
    QStringList text;
    text.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines)
        text << QString::fromStdString(line);
    QTextDocument* document = m_editor->document();
    document->setUndoRedoEnabled(false);
    // Clears the last mark before the text changes, since it belongs to the old sheet.
    m_editor->setExtraSelections({});
    m_editor->setPlainText(text.join(QLatin1Char('\n')));
    document->setUndoRedoEnabled(true);
    putCaretAtStart();
}

// An extra selection rather than the editor's own, so that the mark shows while the focus is
// elsewhere and a Copy still copies only what the user selected.
void SheetPane::markText(TextMark mark)
{
    const QTextBlock block = m_editor->document()->findBlockByNumber(mark.line);
    // A line beyond the sheet marks nothing.
    if (!block.isValid())
        return;
    // The block's length counts its line separator, so one is taken off and both ends are clamped
    // into the line: for "Reverb" (7, so 6) a mark at 4 of length 5 runs from 4 to 6, covering
    // "rb".
    const int lineLength = block.length() - 1;
    const int start = block.position() + std::clamp(mark.start, 0, lineLength);
    const int end = block.position() + std::clamp(mark.start + mark.length, 0, lineLength);
    QTextCursor found(block);
    found.setPosition(start);
    found.setPosition(end, QTextCursor::KeepAnchor);
    QTextEdit::ExtraSelection selection;
    selection.cursor = found;
    selection.format.setBackground(palette().brush(QPalette::Active, QPalette::Highlight));
    selection.format.setForeground(palette().brush(QPalette::Active, QPalette::HighlightedText));
    m_editor->setExtraSelections({selection});
    // The caret goes to the mark's start with nothing selected, which scrolls the mark into view.
    QTextCursor caret(block);
    caret.setPosition(start);
    m_editor->setTextCursor(caret);
    m_editor->ensureCursorVisible();
}

QString SheetPane::text() const
{
    return m_editor->toPlainText();
}

bool SheetPane::hasText() const
{
    return !m_editor->document()->isEmpty();
}

void SheetPane::copyWholeSheet()
{
    // Selecting all makes copy() take the whole text; putting the caret at the start then drops
    // that selection.
    m_editor->selectAll();
    m_editor->copy();
    putCaretAtStart();
}

void SheetPane::copySelection()
{
    if (editorHasFocus())
        m_editor->copy();
}

void SheetPane::cutSelection()
{
    if (editorHasFocus())
        m_editor->cut();
}

void SheetPane::pasteText()
{
    if (editorHasFocus())
        m_editor->paste();
}

void SheetPane::selectAllText()
{
    if (editorHasFocus())
        m_editor->selectAll();
}

// Delete with nothing selected deletes the character after the caret, as in any text field.
void SheetPane::deleteSelection()
{
    if (!editorHasFocus())
        return;
    QTextCursor cursor = m_editor->textCursor();
    if (cursor.hasSelection())
        cursor.removeSelectedText();
    else
        cursor.deleteChar();
    // Writes the edited cursor back so the caret sits where the deletion happened.
    m_editor->setTextCursor(cursor);
}

void SheetPane::putCaretAtStart()
{
    m_editor->setTextCursor(QTextCursor(m_editor->document()));
    m_editor->ensureCursorVisible();
}

bool SheetPane::editorHasFocus() const
{
    return m_editor->hasFocus();
}

} // namespace sheetlark
