// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/find/FindBar.h"

#include <algorithm>

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/platform/PixelFont.h"

namespace sheetlark {

namespace {

// The results take at most half of the column they share with the lists, and never less than this.
constexpr int kResultsLeastLimit = 200;

// The finder counts UTF-8 bytes; the pane counts UTF-16 units.
TextMark MarkInLine(const std::string& line, const LineMatch& match)
{
    // This counts the UTF-16 units in bytes of line starting at from. For example, in "é x" a
    // match at byte 3 starts at unit 2, because é is two bytes but one unit.
    const auto units = [&line](std::size_t from, std::size_t bytes) {
        return static_cast<int>(QString::fromUtf8(line.data() + from, static_cast<qsizetype>(bytes)).size());
    };
    // The mark is the line, the start and the length, all in UTF-16 units.
    return {static_cast<int>(match.line), units(0, match.offset), units(match.offset, match.length)};
}

} // namespace

FindBar::FindBar(const EffectsDocument& document, QWidget* parent)
    : QWidget(parent), m_document(document), m_fieldRow(new QHBoxLayout), m_field(new QLineEdit), m_message(new QLabel)
{
    setObjectName(QStringLiteral("FindBar"));
    m_field->setObjectName(QStringLiteral("FindField"));
    m_field->setPlaceholderText(QStringLiteral("Find in sheets"));
    m_field->setAccessibleName(QStringLiteral("Find"));
    m_field->setAccessibleDescription(QStringLiteral("Finds text in the sheets of all five banks"));
    m_message->setObjectName(QStringLiteral("FindMessage"));

    // The column holds the field row and the message. The results list is added under them later
    // by buildResults.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 2);
    column->setSpacing(2);
    m_fieldRow->setSpacing(2);
    m_fieldRow->addWidget(m_field);
    column->addLayout(m_fieldRow);
    column->addWidget(m_message);
    m_message->hide();

    // The filter sees Enter, Escape and the arrow keys before the line edit handles them.
    m_field->installEventFilter(this);
    // Every edit, including clearing the field, searches again.
    connect(m_field, &QLineEdit::textChanged, this, &FindBar::findText);
}

FindBar::~FindBar() = default;

void FindBar::buildResults()
{
    // The results are built once; later calls change nothing.
    if (m_results)
        return;
    m_field->setClearButtonEnabled(true);
    // Qt's clear button carries no words of its own; a screen reader would call it "button".
    if (auto* clear = m_field->findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction"))) {
        clear->setText(QStringLiteral("Clear"));
        clear->setToolTip(QStringLiteral("Clear the find field"));
    }
    // Escape closes the bar too, but a mouse user looks for the close button beside the field.
    auto* close = new QToolButton;
    close->setObjectName(QStringLiteral("FindClose"));
    close->setAutoRaise(true);
    close->setIcon(
        QIcon::fromTheme(QStringLiteral("window-close"), style()->standardIcon(QStyle::SP_TitleBarCloseButton)));
    close->setToolTip(QStringLiteral("Close the find bar (Esc)"));
    close->setAccessibleName(QStringLiteral("Close find"));
    m_fieldRow->addWidget(close);
    connect(close, &QToolButton::clicked, this, &FindBar::closeBar);
    m_results = new QListWidget;
    m_results->setObjectName(QStringLiteral("FindResults"));
    m_results->setAccessibleName(QStringLiteral("Find results"));
    m_results->setFont(PixelFont(QStringLiteral("Courier New"), 11));
    m_results->setTextElideMode(Qt::ElideRight);
    m_results->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_results->hide();
    m_results->installEventFilter(this);
    layout()->addWidget(m_results);
    // The parent's resizes are watched so that the results can be fitted again to half of its
    // height.
    if (parentWidget())
        parentWidget()->installEventFilter(this);
    connect(m_results, &QListWidget::itemClicked, this, &FindBar::takeResult);
    // The arrow keys in the list, as in the field, show each result they reach.
    connect(m_results, &QListWidget::currentItemChanged, this, [this](const QListWidgetItem* item) {
        // The item is null when the list is cleared or loses its current row.
        if (item)
            takeResult(item);
    });
}

void FindBar::open()
{
    buildResults();
    show();
    m_field->setFocus(Qt::ShortcutFocusReason);
    m_field->selectAll();
}

void FindBar::documentChanged()
{
    // The sheets are read again lazily by the next findText. A hidden bar defers that until it
    // next searches.
    m_sheetsStale = true;
    m_sheets.clear();
    if (isVisible())
        findText();
}

bool FindBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && m_results) {
        fitResultsHeight();
        // Returning false lets the parent still handle its own resize.
        return false;
    }
    if ((watched == m_field || watched == m_results) && event->type() == QEvent::KeyPress
        && handleKey(*static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

// The keys the field and the results list share; the list moves by its own arrow keys.
bool FindBar::handleKey(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        takeCurrentResult();
        return true;
    case Qt::Key_Escape:
        closeBar();
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
        // When the list has focus, its own arrow keys move the current row, and currentItemChanged
        // takes the result.
        if (m_results->hasFocus())
            return false;
        // From the field, the arrow keys move the list's current row by one without taking the
        // focus from the field.
        moveCurrentResult(key.key() == Qt::Key_Down ? 1 : -1);
        return true;
    default:
        return false;
    }
}

void FindBar::showNextMatch()
{
    stepMatch(1);
}

void FindBar::showPreviousMatch()
{
    stepMatch(-1);
}

void FindBar::stepMatch(int step)
{
    if (m_matches.empty()) {
        // With nothing matched, stepping only opens the bar so that text can be typed.
        open();
        return;
    }
    show();
    std::size_t patch = 0;
    std::size_t line = 0;
    // Going forward moves to the next line of the same result, then to the first line of the next
    // result, and from the last result back to the first. For example, with results of 3 and 1
    // lines, {0,2} goes to {1,0}, and {1,0} goes to {0,0}.
    if (m_taken && step > 0) {
        patch = m_taken->patch;
        line = m_taken->line + 1;
        if (line == m_matches[patch].lines.size()) {
            patch = (patch + 1) % m_matches.size();
            line = 0;
        }
    } else if (m_taken) {
        patch = m_taken->patch;
        if (m_taken->line > 0) {
            line = m_taken->line - 1;
        } else {
            patch = (patch + m_matches.size() - 1) % m_matches.size();
            line = m_matches[patch].lines.size() - 1;
        }
    } else if (step < 0) {
        patch = m_matches.size() - 1;
        line = m_matches[patch].lines.size() - 1;
    }
    showMatch(patch, line);
}

void FindBar::showMatch(std::size_t patch, std::size_t line)
{
    {
        // The blocker keeps currentItemChanged from calling takeResult, which would reset the line
        // to 0 and undo the step.
        const QSignalBlocker quiet(m_results);
        m_results->setCurrentRow(static_cast<int>(patch));
    }
    m_results->scrollToItem(m_results->currentItem());
    m_taken = MatchPlace {patch, line};
    const PatchMatch& match = m_matches[patch];
    const LineMatch& found = match.lines[line];
    // The mark is measured on the sheet's own line, where the finder's byte offsets apply.
    emit patchFound({match.bank, match.number}, MarkInLine(m_sheets[match.sheet].lines[found.line], found));
}

void FindBar::findText()
{
    buildResults();
    // The document's sheets are read only the first time and after documentChanged, not on every
    // keystroke.
    if (m_sheetsStale) {
        m_sheets = FileSheets(m_document.View());
        m_sheetsStale = false;
    }
    const std::string text = m_field->text().toStdString();
    m_matches = FindPatches(m_sheets, text);
    // New text makes the place taken last and the pane's marks out of date.
    m_taken.reset();
    emit marksDropped();
    // Without the blocker, clearing and filling the list would fire currentItemChanged and take a
    // result while the user types.
    const QSignalBlocker quiet(m_results);
    m_results->clear();
    for (const PatchMatch& match : m_matches) {
        QStringList shown;
        for (const std::string& line : FoundLines(m_sheets[match.sheet], match))
            shown << QString::fromStdString(line);
        // Each patch is one list row, with all its matching lines joined by newlines.
        auto* item = new QListWidgetItem(shown.join(QLatin1Char('\n')));
        item->setToolTip(item->text());
        m_results->addItem(item);
    }
    fitResultsHeight();
    m_results->setVisible(!m_matches.empty());
    m_message->setText(
        m_matches.empty() ? QStringLiteral("No patch holds it.") : QString::fromStdString(FoundCountText(m_matches)));
    // An empty field hides the message.
    m_message->setVisible(!text.empty());
}

// The results take the height of their rows, up to half of the column, and leave the rest to the lists.
void FindBar::fitResultsHeight()
{
    int rows = 0;
    for (int row = 0; row < m_results->count(); ++row)
        rows += m_results->sizeHintForRow(row);
    const int frame = 2 * m_results->frameWidth();
    // For example, a 300-pixel parent gives 150, so the limit is 200; an 800-pixel parent gives
    // 400.
    const int limit = std::max(kResultsLeastLimit, parentWidget() ? parentWidget()->height() / 2 : 0);
    // The results take the height of all their rows plus the frame, up to the limit.
    m_results->setFixedHeight(std::min(rows + frame, limit));
}

void FindBar::takeResult(const QListWidgetItem* item)
{
    const int row = m_results->row(item);
    // A row outside the matches is ignored.
    if (row < 0 || row >= static_cast<int>(m_matches.size()))
        return;
    // Taking a result shows its first matching line.
    showMatch(static_cast<std::size_t>(row), 0);
}

void FindBar::takeCurrentResult()
{
    if (m_results->count() == 0)
        return;
    if (!m_results->currentItem())
        m_results->setCurrentRow(0); // which takes it
    else
        takeResult(m_results->currentItem());
}

void FindBar::moveCurrentResult(int step)
{
    if (m_results->count() == 0)
        return;
    // Clamping means moving does not wrap at the ends. With no current row (-1), Down selects row
    // 0 and Up is clamped to row 0.
    const int row = std::clamp(m_results->currentRow() + step, 0, m_results->count() - 1);
    if (row == m_results->currentRow())
        return;
    // This emits currentItemChanged, which takes the new result.
    m_results->setCurrentRow(row);
}

void FindBar::closeBar()
{
    hide();
    // Marks are dropped before closed is emitted, so the pane is cleared by the time listeners
    // react to the close.
    emit marksDropped();
    emit closed();
}

} // namespace sheetlark
