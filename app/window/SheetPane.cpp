// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/SheetPane.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/compare/Contrast.h"
#include "app/platform/PixelFont.h"

namespace sheetlark {

namespace {

// How far a marked line stands apart from the page, as the compare window's changed rows do.
constexpr double kMarkContrast = 3.0;

// A document's own text keeps U+00A0 and marks the ends of its blocks with U+2029; the sheets' lines
// end in "\n".
QString PlainLines(QString raw)
{
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    raw.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return raw;
}

std::unique_ptr<QMimeData> PlainTextOnly(const QString& text)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    return data;
}

} // namespace

// The text editor of the pane. Qt's own copy converts a no-break space to a blank and adds rich-text
// formats that paste differently; a drop would insert text into the sheet. This editor copies its
// text as it is, as text/plain only, and leaves drops to the window, which opens dropped files.
class SheetEditor final : public QPlainTextEdit {
public:
    explicit SheetEditor(SheetPane& pane) : QPlainTextEdit(&pane), m_pane(pane) { }

protected:
    QMimeData* createMimeDataFromSelection() const override
    {
        return PlainTextOnly(PlainLines(textCursor().selectedText())).release();
    }

    void dragEnterEvent(QDragEnterEvent* event) override { event->ignore(); }
    void dragMoveEvent(QDragMoveEvent* event) override { event->ignore(); }
    void dropEvent(QDropEvent* event) override { event->ignore(); }

    void wheelEvent(QWheelEvent* event) override
    {
        if (!event->modifiers().testFlag(Qt::ControlModifier)) {
            QPlainTextEdit::wheelEvent(event);
            return;
        }
        const int notches = event->angleDelta().y() / 120;
        if (notches != 0)
            m_pane.setZoomSteps(m_pane.zoomSteps() + notches);
        event->accept();
    }

private:
    SheetPane& m_pane;
};

SheetPane::SheetPane(QWidget* parent) : QFrame(parent), m_editor(new SheetEditor(*this))
{
    setObjectName(QStringLiteral("PanelRight"));
    setFrameShape(QFrame::NoFrame);
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(kFocusRingWidth, kFocusRingWidth, kFocusRingWidth, kFocusRingWidth);

    m_editor->setObjectName(QStringLiteral("MemoPatch"));
    m_editor->installEventFilter(this);
    m_editor->setAccessibleName(QStringLiteral("Patch sheet"));
    m_editor->setFont(PixelFont(QStringLiteral("Courier New"), kNormalPixelSize));
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_editor->setTabChangesFocus(true);
    m_editor->viewport()->setAcceptDrops(false);
    m_editor->setAcceptDrops(false);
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
    m_editor->setExtraSelections({});
    m_editor->setPlainText(text.join(QLatin1Char('\n')));
    document->setUndoRedoEnabled(true);
    putCaretAtStart();
}

// A screen reader does not read a placeholder; it reads the description.
void SheetPane::setStartHint(const QString& hint)
{
    m_editor->setPlaceholderText(hint);
    m_editor->setAccessibleDescription(hint);
}

// An extra selection rather than the editor's own, so that the mark shows while the focus is
// elsewhere and a Copy still copies only what the user selected.
void SheetPane::markLines(const std::vector<int>& lines)
{
    // A tint of the highlight that keeps the text's own colour readable on it, in light and dark themes.
    const QColor tint = ContrastingTint(palette().color(QPalette::Active, QPalette::Highlight),
        palette().color(QPalette::Active, QPalette::Base), palette().color(QPalette::Active, QPalette::Text),
        kMarkContrast);
    QList<QTextEdit::ExtraSelection> marks;
    for (const int line : lines) {
        const QTextBlock block = m_editor->document()->findBlockByNumber(line);
        if (!block.isValid())
            continue;
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(block);
        mark.format.setBackground(tint);
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        marks << mark;
    }
    m_editor->setExtraSelections(marks);
}

void SheetPane::markText(TextMark mark)
{
    const QTextBlock block = m_editor->document()->findBlockByNumber(mark.line);
    if (!block.isValid())
        return;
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
    QTextCursor caret(block);
    caret.setPosition(start);
    m_editor->setTextCursor(caret);
    m_editor->ensureCursorVisible();
}

void SheetPane::dropMarks()
{
    m_editor->setExtraSelections({});
}

QString SheetPane::text() const
{
    return PlainLines(m_editor->document()->toRawText());
}

bool SheetPane::hasText() const
{
    return !m_editor->document()->isEmpty();
}

// The ring around the text while it has the keyboard focus, in the highlight colour, drawn in the
// margin kept for it so that nothing moves when the focus comes or goes.
bool SheetPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QFrame::eventFilter(watched, event);
}

void SheetPane::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (!m_editor->hasFocus())
        return;
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), kFocusRingWidth));
    const qreal half = kFocusRingWidth / 2.0;
    painter.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
}

int SheetPane::widthToShow(const QString& line) const
{
    const QFontMetrics metrics(PixelFont(QStringLiteral("Courier New"), kNormalPixelSize));
    const int margins = 2 * static_cast<int>(std::ceil(m_editor->document()->documentMargin()));
    return metrics.horizontalAdvance(line) + margins + 2 * (m_editor->frameWidth() + kFocusRingWidth)
        + m_editor->verticalScrollBar()->sizeHint().width() + 1;
}

void SheetPane::copyWholeSheet()
{
    QGuiApplication::clipboard()->setMimeData(PlainTextOnly(text()).release());
    putCaretAtStart();
}

void SheetPane::copySelection()
{
    editWhenFocused(&QPlainTextEdit::copy);
}

void SheetPane::cutSelection()
{
    editWhenFocused(&QPlainTextEdit::cut);
}

void SheetPane::pasteText()
{
    editWhenFocused(&QPlainTextEdit::paste);
}

void SheetPane::selectAllText()
{
    editWhenFocused(&QPlainTextEdit::selectAll);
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
    m_editor->setTextCursor(cursor);
}

void SheetPane::zoomIn()
{
    setZoomSteps(m_zoomSteps + 1);
}

void SheetPane::zoomOut()
{
    setZoomSteps(m_zoomSteps - 1);
}

void SheetPane::resetZoom()
{
    setZoomSteps(0);
}

void SheetPane::setZoomSteps(int steps)
{
    const int pixels = std::clamp(kNormalPixelSize + steps, kSmallestPixelSize, kLargestPixelSize);
    const int clamped = pixels - kNormalPixelSize;
    if (clamped == m_zoomSteps)
        return;
    m_zoomSteps = clamped;
    QFont font = m_editor->font();
    font.setPixelSize(pixels);
    m_editor->setFont(font);
    emit zoomStepsChanged(m_zoomSteps);
}

void SheetPane::putCaretAtStart()
{
    m_editor->setTextCursor(QTextCursor(m_editor->document()));
    m_editor->ensureCursorVisible();
}

void SheetPane::editWhenFocused(void (QPlainTextEdit::*edit)())
{
    if (editorHasFocus())
        (m_editor->*edit)();
}

bool SheetPane::editorHasFocus() const
{
    return m_editor->hasFocus();
}

} // namespace sheetlark
