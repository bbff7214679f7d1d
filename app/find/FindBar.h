// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <vector>

#include <QWidget>

#include "sheets/EffectsDocument.h"
#include "sheets/PatchFinder.h"

class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace sheetlark {

// A find field over the patch lists: every change of its text lists the patches of all five banks
// that hold it, each with every matching line as sheetlark-print --find prints them, under a count.
// Enter takes the current result (the first when none is current), a click takes the clicked one,
// and the arrow keys take each result they reach; the next and previous match go through every
// matching line of every result in turn. Escape or the close button beside the field closes the bar.
class FindBar final : public QWidget {
    Q_OBJECT

public:
    // document is the main window's open file and must outlive the bar.
    explicit FindBar(const EffectsDocument& document, QWidget* parent = nullptr);
    ~FindBar() override;

    // Shows the bar with its text selected and the keyboard focus in its field.
    void open();
    // The main window opened a file: the results are found again in it.
    void documentChanged();

    // The next or previous matching line after the one taken last, round the ends; the bar is shown
    // when hidden, and a bar with nothing to find puts the focus in its field.
    void showNextMatch();
    void showPreviousMatch();

signals:
    // The user took a result: the patch and its first match, in the sheet as the pane shows it.
    void patchFound(sheetlark::PatchPosition position, sheetlark::TextMark match);
    // Escape or the close button closed the bar.
    void closed();
    // The marks of an earlier search no longer stand: the text changed or the bar closed.
    void marksDropped();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The results list and the field's clear button, built when the bar is first opened: the
    // window starts without them.
    void buildResults();
    void findText();
    void fitResultsHeight();
    void takeResult(const QListWidgetItem* item);
    void takeCurrentResult();
    void moveCurrentResult(int step);
    void stepMatch(int step);
    void showMatch(std::size_t patch, std::size_t line);
    bool handleKey(const QKeyEvent& key);
    void closeBar();

    const EffectsDocument& m_document;
    std::vector<FileSheet> m_sheets;
    bool m_sheetsStale = true;
    std::vector<PatchMatch> m_matches;
    // The match taken last: a result and one of its lines.
    struct MatchPlace {
        std::size_t patch = 0;
        std::size_t line = 0;
    };
    std::optional<MatchPlace> m_taken;

    QHBoxLayout* m_fieldRow;
    QLineEdit* m_field;
    QListWidget* m_results = nullptr;
    QLabel* m_message;
};

} // namespace sheetlark
