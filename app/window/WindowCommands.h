// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include <QObject>

class QAction;
class QMainWindow;
class QMenu;
class QToolButton;

namespace sheetlark {

// Every command of the main window: the actions with their captions and keys, the menu bar, the tool
// bar and its two buttons. It decides where a command is offered, not what it does: the window
// connects each action's triggered signal to the slot that carries the command out.
class WindowCommands final : public QObject {
    Q_OBJECT

public:
    enum class Command {
        Open,
        Print,
        PrintPreview,
        ExportPdf,
        SaveSheets,
        CompactLayout, // checkable: print and export several sheets a page
        OpenSnapshot,
        TakeSnapshot, // of the open file
        CompareWithSnapshot, // the open file with a snapshot of its card
        PutSnapshotBack, // a snapshot's effects file written over the open card's
        SnapshotCardsWhenFound, // checkable: take a snapshot of every card the window finds
        Exit,
        CopySheet, // the tool bar's Copy button and Edit > Copy Sheet
        EditCopy,
        EditCut,
        EditDelete,
        EditPaste,
        EditSelectAll,
        ZoomIn,
        ZoomOut,
        ZoomReset,
        History, // checkable: the shown patch's versions beside the sheet
        Find,
        FindNext,
        FindPrevious,
        NextBank,
        PreviousBank,
        ComparePatches,
        CompareWithFile,
        Manual, // Help > Website
        About,
    };

    // Builds the actions, the menu bar and the tool bar of window.
    explicit WindowCommands(QMainWindow& window);

    QAction* action(Command command) const;

    // File > Open Recent, filled by the recent files.
    QMenu& recentMenu() const { return *m_recentMenu; }

    void setCopyEnabled(bool enabled);
    // The compare commands need a shown patch.
    void setCompareEnabled(bool enabled);

    // Print, Print Preview, Export PDF and Save Sheets As: offered while a file's sheets are shown.
    void setSheetOutputEnabled(bool enabled);

    // The commands that act on the open effects file; a snapshot can be put back only over a file
    // that is not itself a snapshot.
    void setFileCommandsEnabled(bool enabled, bool canPutBack);

private:
    static constexpr std::size_t kCommandCount = static_cast<std::size_t>(Command::About) + 1;

    QAction* makeAction(Command command, const char* objectName, const QString& caption);
    void buildMenus(QMainWindow& window);
    void buildToolBar(QMainWindow& window);

    std::array<QAction*, kCommandCount> m_actions {};
    QToolButton* m_copyButton = nullptr;
    QMenu* m_recentMenu = nullptr;
};

} // namespace sheetlark
