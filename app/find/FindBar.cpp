// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/find/FindBar.h"

#include <algorithm>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "app/platform/PixelFont.h"

namespace sheetlark {

namespace {

constexpr int kResultsMaximumHeight = 200;

// The finder counts UTF-8 bytes; the pane counts UTF-16 units.
TextMark MarkInLine(const std::string& line, const LineMatch& match)
{
    const auto units = [&line](std::size_t from, std::size_t bytes) {
        return static_cast<int>(QString::fromUtf8(line.data() + from, static_cast<qsizetype>(bytes)).size());
    };
    return {static_cast<int>(match.line), units(0, match.offset), units(match.offset, match.length)};
}

// "7 patches, 12 lines".
QString CountText(std::size_t patches, std::size_t lines)
{
    const auto counted = [](std::size_t count, const char* one, const char* more) {
        return QString::number(count) + QLatin1Char(' ') + QString::fromLatin1(count == 1 ? one : more);
    };
    return counted(patches, "patch", "patches") + QStringLiteral(", ") + counted(lines, "line", "lines");
}

} // namespace

FindBar::FindBar(const EffectsDocument& document, QWidget* parent)
    : QWidget(parent), m_document(document), m_field(new QLineEdit), m_message(new QLabel)
{
    setObjectName(QStringLiteral("FindBar"));
    m_field->setObjectName(QStringLiteral("FindField"));
    m_field->setPlaceholderText(QStringLiteral("Find in sheets"));
    m_message->setObjectName(QStringLiteral("FindMessage"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 2);
    column->setSpacing(2);
    column->addWidget(m_field);
    column->addWidget(m_message);
    m_message->hide();

    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::textChanged, this, &FindBar::findText);
}

FindBar::~FindBar() = default;

void FindBar::buildResults()
{
    if (m_results)
        return;
    m_field->setClearButtonEnabled(true);
    m_results = new QListWidget;
    m_results->setObjectName(QStringLiteral("FindResults"));
    m_results->setFont(PixelFont(QStringLiteral("Courier New"), 11));
    m_results->setTextElideMode(Qt::ElideRight);
    m_results->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_results->setFocusPolicy(Qt::NoFocus);
    m_results->hide();
    layout()->addWidget(m_results);
    connect(m_results, &QListWidget::itemClicked, this, &FindBar::takeResult);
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
    m_sheetsStale = true;
    m_sheets.clear();
    if (isVisible())
        findText();
}

bool FindBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            takeCurrentResult();
            return true;
        case Qt::Key_Escape:
            closeBar();
            return true;
        case Qt::Key_Down:
            moveCurrentResult(1);
            return true;
        case Qt::Key_Up:
            moveCurrentResult(-1);
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FindBar::findText()
{
    buildResults();
    if (m_sheetsStale) {
        m_sheets = FileSheets(m_document.View());
        m_sheetsStale = false;
    }
    const std::string text = m_field->text().toStdString();
    m_matches = FindPatches(m_sheets, text);
    m_results->clear();
    std::size_t lines = 0;
    for (const PatchMatch& match : m_matches) {
        QStringList shown;
        for (const std::string& line : FoundLines(m_sheets[match.sheet], match))
            shown << QString::fromStdString(line);
        auto* item = new QListWidgetItem(shown.join(QLatin1Char('\n')));
        item->setToolTip(item->text());
        m_results->addItem(item);
        lines += match.lines.size();
    }
    fitResultsHeight();
    m_results->setVisible(!m_matches.empty());
    m_message->setText(m_matches.empty() ? QStringLiteral("No patch holds it.") : CountText(m_matches.size(), lines));
    m_message->setVisible(!text.empty());
}

// The results take the height of their rows, up to a limit, and leave the rest to the lists.
void FindBar::fitResultsHeight()
{
    int rows = 0;
    for (int row = 0; row < m_results->count(); ++row)
        rows += m_results->sizeHintForRow(row);
    const int frame = 2 * m_results->frameWidth();
    m_results->setFixedHeight(std::min(rows + frame, kResultsMaximumHeight));
}

void FindBar::takeResult(const QListWidgetItem* item)
{
    const int row = m_results->row(item);
    if (row < 0 || row >= static_cast<int>(m_matches.size()))
        return;
    const PatchMatch& match = m_matches[static_cast<std::size_t>(row)];
    const LineMatch& first = match.lines.front();
    emit patchFound({match.bankIndex, match.patchNumber}, MarkInLine(m_sheets[match.sheet].lines[first.line], first));
}

void FindBar::takeCurrentResult()
{
    if (m_results->count() == 0)
        return;
    if (!m_results->currentItem())
        m_results->setCurrentRow(0);
    takeResult(m_results->currentItem());
}

void FindBar::moveCurrentResult(int step)
{
    if (m_results->count() == 0)
        return;
    const int row = std::clamp(m_results->currentRow() + step, 0, m_results->count() - 1);
    m_results->setCurrentRow(row);
}

void FindBar::closeBar()
{
    hide();
    emit closed();
}

} // namespace sheetlark
