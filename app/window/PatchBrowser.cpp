// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/PatchBrowser.h"

#include <algorithm>

#include <QSignalBlocker>
#include <QStringList>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QVBoxLayout>

#include "app/platform/PixelFont.h"
#include "app/window/PatchListBox.h"
#include "sheets/PatchSheet.h"

namespace sheetlark {

namespace {

constexpr int kTabWidth = 32;
// The whole browser's fixed width; since the tab bar neither scrolls nor elides, every tab of
// kTabWidth must fit across it.
constexpr int kBrowserWidth = 164;

// Every tab is 32 pixels wide, whatever its caption. The style's own label padding would leave too
// little room for "MTK" in that width, so the tabs draw their shape from the style and their caption
// centred in the whole tab.
class FixedWidthTabBar final : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    QSize tabSizeHint(int index) const override { return {kTabWidth, QTabBar::tabSizeHint(index).height()}; }
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

    // The current tab is painted last so that its shape lies over its neighbours'; with no tabs
    // currentIndex() is -1 and only the loop runs, drawing nothing.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        for (int index = 0; index < count(); ++index) {
            if (index != currentIndex())
                paintTab(painter, index);
        }
        if (currentIndex() >= 0)
            paintTab(painter, currentIndex());
    }

private:
    void paintTab(QStylePainter& painter, int index)
    {
        QStyleOptionTab option;
        initStyleOption(&option, index);
        painter.drawControl(QStyle::CE_TabBarTabShape, option);
        // The caption is centred in option.rect, the whole tab, rather than in the style's padded
        // label area; TextShowMnemonic underlines the character after an ampersand instead of
        // showing it.
        painter.drawItemText(option.rect, Qt::AlignCenter | Qt::TextShowMnemonic, option.palette,
            option.state.testFlag(QStyle::State_Enabled), option.text, QPalette::WindowText);
        if (option.state.testFlag(QStyle::State_HasFocus)) {
            QStyleOptionFocusRect focus;
            // Only the QStyleOption base part (state, rect, palette, direction) is copied into the
            // focus option.
            focus.QStyleOption::operator=(option);
            // The focus frame sits 3 pixels inside the tab on each side.
            focus.rect = option.rect.adjusted(3, 3, -3, -3);
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }
};

// bank must be below the size of kBankCaptions; the view's size is passed because a string_view
// need not end in a null.
QString Caption(std::size_t bank)
{
    const std::string_view caption = effects_layout::kBankCaptions[bank];
    return QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size()));
}

QStringList BankRows(const std::vector<PatchRecord>& records)
{
    QStringList rows;
    rows.reserve(static_cast<qsizetype>(records.size()));
    int number = 0;
    for (const PatchRecord& record : records)
        rows << QString::fromStdString(PatchListRow(++number, record));
    return rows;
}

} // namespace

PatchBrowser::PatchBrowser(QWidget* parent) : QTabWidget(parent)
{
    setObjectName(QStringLiteral("PageControl1"));
    setFixedWidth(kBrowserWidth);
    auto* tabs = new FixedWidthTabBar(this);
    // Without this, the tabs would stretch to fill the bar and lose their 32-pixel width.
    tabs->setExpanding(false);
    tabs->setUsesScrollButtons(false);
    tabs->setElideMode(Qt::ElideNone);
    setTabBar(tabs);

    for (std::size_t bank = 0; bank < m_lists.size(); ++bank) {
        const QString caption = Caption(bank);
        auto* page = new QWidget(this);
        page->setObjectName(QStringLiteral("TabSheet") + caption);
        auto* fill = new QVBoxLayout(page);
        // With zero margins the list fills its page.
        fill->setContentsMargins(0, 0, 0, 0);
        auto* list = new PatchListBox(page);
        list->setObjectName(QStringLiteral("ListBoxPatch") + caption);
        list->setAccessibleName(caption + QStringLiteral(" patches"));
        list->setFont(PixelFont(QStringLiteral("Courier New"), 13));
        fill->addWidget(list);
        addTab(page, caption);
        m_lists[bank] = list;
        // A user's choice in any bank's list reaches the window as the browser's one patchChosen.
        connect(list, &PatchListBox::rowChosen, this, &PatchBrowser::patchChosen);
    }
    setCurrentIndex(0);
    // Connected only after the tabs exist and tab 0 is in front, so building the browser neither
    // moves the focus nor raises patchChosen.
    connect(this, &QTabWidget::currentChanged, this, &PatchBrowser::turnToBank);
}

void PatchBrowser::showBanks(const PatchBanks& banks)
{
    for (std::size_t bank = 0; bank < m_lists.size(); ++bank) {
        PatchListBox* list = m_lists[bank];
        // Blocks the list's own signals while it is emptied and refilled; on an empty bank,
        // setCurrentRow(0) leaves no row selected.
        const QSignalBlocker quiet(list);
        list->clear();
        list->addItems(BankRows(banks[bank]));
        list->setCurrentRow(0);
    }
    m_loaded = true;
    // Blocked so that turning to tab 0 does not reach turnToBank, which would move the focus and
    // raise patchChosen.
    const QSignalBlocker quiet(this);
    setCurrentIndex(0);
}

std::optional<PatchPosition> PatchBrowser::chosenPatch() const
{
    if (!m_loaded || currentIndex() < 0)
        return std::nullopt;
    const int row = frontList().selectedRow();
    if (row < 0)
        return std::nullopt;
    // Rows count from 0 and patch numbers from 1: row 4 of tab 2 gives bank 2, patch 5.
    return PatchPosition {currentIndex(), row + 1};
}

std::array<int, effects_layout::kBankCount> PatchBrowser::selectedNumbers() const
{
    std::array<int, effects_layout::kBankCount> numbers {};
    for (std::size_t bank = 0; bank < m_lists.size(); ++bank)
        numbers[bank] = m_lists[bank]->selectedRow() + 1;
    return numbers;
}

void PatchBrowser::selectInEachBank(const std::array<int, effects_layout::kBankCount>& numbers)
{
    for (std::size_t bank = 0; bank < m_lists.size(); ++bank) {
        PatchListBox* list = m_lists[bank];
        // A number of 0, or above the list's row count, leaves that list's selection as it was.
        if (numbers[bank] < 1 || numbers[bank] > list->count())
            continue;
        const QSignalBlocker quiet(list);
        list->setCurrentRow(numbers[bank] - 1);
    }
}

void PatchBrowser::selectPatch(PatchPosition position)
{
    if (position.bank < 0 || position.bank >= count())
        return;
    {
        const QSignalBlocker quiet(this);
        setCurrentIndex(position.bank);
    }
    PatchListBox& list = frontList();
    const QSignalBlocker quiet(&list);
    list.setCurrentRow(position.number - 1);
}

void PatchBrowser::focusFrontList()
{
    frontList().setFocus();
}

bool PatchBrowser::hasListFocus() const
{
    return std::any_of(m_lists.begin(), m_lists.end(), [](const PatchListBox* list) { return list->hasFocus(); });
}

void PatchBrowser::turnToNextBank()
{
    setCurrentIndex((currentIndex() + 1) % count());
}

void PatchBrowser::turnToPreviousBank()
{
    // Adding count() keeps the left side from going negative before the %: with five tabs, tab 0
    // turns to (0 + 5 - 1) % 5 = 4, and forward from tab 4 gives (4 + 1) % 5 = 0.
    setCurrentIndex((currentIndex() + count() - 1) % count());
}

// The new tab's list takes the focus even before a file is shown; the sheet follows its selection.
void PatchBrowser::turnToBank()
{
    focusFrontList();
    emit patchChosen();
}

PatchListBox& PatchBrowser::frontList() const
{
    // Callers need a tab in front: at() checks the index, and -1 cast to std::size_t is out of
    // range, so it throws.
    return *m_lists.at(static_cast<std::size_t>(currentIndex()));
}

} // namespace sheetlark
