// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/WindowCommands.h"

#include <QAction>
#include <QActionGroup>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "app/window/ToolIcons.h"

namespace sheetlark {

namespace {

constexpr int kToolBarHeight = 28;
constexpr QSize kToolButtonSize(76, 22);

} // namespace

WindowCommands::WindowCommands(QMainWindow& window) : QObject(&window)
{
    auto* group = new QActionGroup(&window);
    group->setObjectName(QStringLiteral("ActionList1"));
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);

    makeAction(Command::Open, "ActionOpen", QStringLiteral("&Open..."))->setShortcut(QKeySequence::Open);
    makeAction(Command::Exit, "ActionExit", QStringLiteral("E&xit"))->setShortcut(Qt::CTRL | Qt::Key_Q);
    makeAction(Command::Print, "ActionPrint", QStringLiteral("&Print..."))->setShortcut(QKeySequence::Print);
    makeAction(Command::PrintPreview, "ActionPrintPreview", QStringLiteral("Print Pre&view..."));
    makeAction(Command::ExportPdf, "ActionExportPdf", QStringLiteral("&Export PDF..."));
    makeAction(Command::SaveSheets, "ActionSaveSheets", QStringLiteral("&Save Sheets As..."))
        ->setShortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    makeAction(Command::CompactLayout, "ActionCompactLayout", QStringLiteral("Compact La&yout"))->setCheckable(true);
    action(Command::CompactLayout)
        ->setStatusTip(QStringLiteral("Print and export as many whole sheets a page as fit, in two columns"));
    makeAction(Command::OpenSnapshot, "ActionOpenSnapshot", QStringLiteral("Open S&napshot..."));
    makeAction(Command::TakeSnapshot, "ActionTakeSnapshot", QStringLiteral("&Take Snapshot"));
    makeAction(Command::CompareWithSnapshot, "ActionCompareWithSnapshot", QStringLiteral("Compare With Sn&apshot..."));
    makeAction(Command::PutSnapshotBack, "ActionPutSnapshotBack", QStringLiteral("Put Snapshot &Back on the Card..."))
        ->setStatusTip(
            QStringLiteral("Write a snapshot's patches back over the open card's, keeping its present state"));
    makeAction(
        Command::SnapshotCardsWhenFound, "ActionSnapshotCardsWhenFound", QStringLiteral("Snapshot &Cards When Found"))
        ->setCheckable(true);
    makeAction(Command::CopySheet, "CopySheet", QStringLiteral("Copy &Sheet"))
        ->setStatusTip(QStringLiteral("Copy the shown sheet to the clipboard as plain text"));
    makeAction(Command::ZoomIn, "ZoomIn", QStringLiteral("Zoom &In"))
        ->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    makeAction(Command::ZoomOut, "ZoomOut", QStringLiteral("Zoom &Out"))->setShortcut(QKeySequence::ZoomOut);
    makeAction(Command::ZoomReset, "ZoomReset", QStringLiteral("&Normal Size"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    makeAction(Command::History, "ActionHistory", QStringLiteral("&History"))->setShortcut(Qt::CTRL | Qt::Key_H);
    action(Command::History)->setCheckable(true);
    action(Command::History)->setStatusTip(QStringLiteral("The shown patch's versions in the card's snapshots"));
    makeAction(Command::Manual, "Website", QStringLiteral("&Website"))->setShortcut(QKeySequence::HelpContents);
    makeAction(Command::About, "About1", QStringLiteral("&About"));
    makeAction(Command::Find, "ActionFind", QStringLiteral("&Find..."))->setShortcut(Qt::CTRL | Qt::Key_F);
    makeAction(Command::FindNext, "ActionFindNext", QStringLiteral("Find &Next"))->setShortcut(Qt::Key_F3);
    makeAction(Command::FindPrevious, "ActionFindPrevious", QStringLiteral("Find Pre&vious"))
        ->setShortcut(Qt::SHIFT | Qt::Key_F3);
    makeAction(Command::NextBank, "ActionNextBank", QStringLiteral("Ne&xt Bank"))
        ->setShortcut(Qt::CTRL | Qt::Key_PageDown);
    makeAction(Command::PreviousBank, "ActionPreviousBank", QStringLiteral("&Previous Bank"))
        ->setShortcut(Qt::CTRL | Qt::Key_PageUp);
    makeAction(Command::ComparePatches, "ActionCompare", QStringLiteral("&Compare..."))
        ->setShortcut(Qt::CTRL | Qt::Key_D);
    makeAction(Command::CompareWithFile, "ActionCompareWithFile", QStringLiteral("Compare &With File..."));
    setCompareEnabled(false);
    setSheetOutputEnabled(false);
    setFileCommandsEnabled(false, false);

    // The edit actions have no menu item or button; they live by their shortcuts, which the window
    // takes whatever control has the focus. They act on the sheet pane, except that Copy in a patch
    // list copies the shown sheet.
    const struct {
        Command command;
        const char* name;
        QString caption;
        QString hint;
        QKeySequence keys;
    } edits[] = {
        {Command::EditCopy, "EditCopy1", QStringLiteral("&Copy"), QStringLiteral("Copy"), Qt::CTRL | Qt::Key_C},
        {Command::EditCut, "EditCut1", QStringLiteral("Cu&t"), QStringLiteral("Cut"), Qt::CTRL | Qt::Key_X},
        {Command::EditDelete, "EditDelete1", QStringLiteral("&Delete"), QString(), Qt::Key_Delete},
        {Command::EditPaste, "EditPaste1", QStringLiteral("&Paste"), QStringLiteral("Paste"), Qt::CTRL | Qt::Key_V},
        {Command::EditSelectAll, "EditSelectAll1", QStringLiteral("Select &All"), QString(), QKeySequence()},
    };
    for (const auto& edit : edits) {
        QAction* action = makeAction(edit.command, edit.name, edit.caption);
        if (!edit.hint.isEmpty())
            action->setToolTip(edit.hint);
        action->setShortcut(edit.keys);
        window.addAction(action);
    }
    for (QAction* action : m_actions)
        group->addAction(action);

    buildMenus(window);
    buildToolBar(window);
}

QAction* WindowCommands::action(Command command) const
{
    return m_actions.at(static_cast<std::size_t>(command));
}

void WindowCommands::setCopyEnabled(bool enabled)
{
    m_copyButton->setEnabled(enabled);
    action(Command::CopySheet)->setEnabled(enabled);
}

void WindowCommands::setCompareEnabled(bool enabled)
{
    action(Command::ComparePatches)->setEnabled(enabled);
    action(Command::CompareWithFile)->setEnabled(enabled);
}

void WindowCommands::setSheetOutputEnabled(bool enabled)
{
    for (Command command : {Command::Print, Command::PrintPreview, Command::ExportPdf, Command::SaveSheets})
        action(command)->setEnabled(enabled);
}

void WindowCommands::setFileCommandsEnabled(bool enabled, bool canPutBack)
{
    action(Command::TakeSnapshot)->setEnabled(enabled);
    action(Command::CompareWithSnapshot)->setEnabled(enabled);
    action(Command::PutSnapshotBack)->setEnabled(enabled && canPutBack);
}

QAction* WindowCommands::makeAction(Command command, const char* objectName, const QString& caption)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(objectName));
    m_actions.at(static_cast<std::size_t>(command)) = action;
    return action;
}

void WindowCommands::buildMenus(QMainWindow& window)
{
    QMenuBar* bar = window.menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    file->addAction(action(Command::Open));
    m_recentMenu = file->addMenu(QStringLiteral("Open &Recent"));
    m_recentMenu->setObjectName(QStringLiteral("OpenRecent"));
    file->addAction(action(Command::OpenSnapshot));
    file->addSeparator();
    file->addAction(action(Command::SaveSheets));
    file->addAction(action(Command::ExportPdf));
    file->addSeparator();
    file->addAction(action(Command::Print));
    file->addAction(action(Command::PrintPreview));
    file->addAction(action(Command::CompactLayout));
    file->addSeparator();
    file->addAction(action(Command::TakeSnapshot));
    file->addAction(action(Command::CompareWithSnapshot));
    file->addAction(action(Command::PutSnapshotBack));
    file->addAction(action(Command::SnapshotCardsWhenFound));
    file->addSeparator();
    file->addAction(action(Command::Exit));
    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("Edit1"));
    edit->addAction(action(Command::CopySheet));
    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("View"));
    view->addAction(action(Command::ZoomIn));
    view->addAction(action(Command::ZoomOut));
    view->addAction(action(Command::ZoomReset));
    view->addSeparator();
    view->addAction(action(Command::History));
    view->addAction(action(Command::NextBank));
    view->addAction(action(Command::PreviousBank));
    QMenu* tools = bar->addMenu(QStringLiteral("&Tools"));
    tools->setObjectName(QStringLiteral("Tools1"));
    tools->addAction(action(Command::Find));
    tools->addAction(action(Command::FindNext));
    tools->addAction(action(Command::FindPrevious));
    tools->addSeparator();
    tools->addAction(action(Command::ComparePatches));
    tools->addAction(action(Command::CompareWithFile));
    // Qt's button for menus that do not fit a narrow window has no words of its own.
    if (auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button")))
        more->setAccessibleName(QStringLiteral("More menus"));
    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Help"));
    help->addAction(action(Command::Manual));
    help->addAction(action(Command::About));
}

void WindowCommands::buildToolBar(QMainWindow& window)
{
    auto* toolBar = new QToolBar(&window);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setFixedHeight(kToolBarHeight);
    toolBar->setContentsMargins(0, 0, 0, 0);
    toolBar->layout()->setSpacing(0);
    toolBar->toggleViewAction()->setVisible(false);
    if (auto* more = toolBar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(QStringLiteral("More tools"));
    window.addToolBar(Qt::TopToolBarArea, toolBar);

    // The buttons carry hints of their own, longer than the actions' captions.
    const auto addButton = [this, toolBar](Command command, const char* name, const QString& caption,
                               const QString& hint, const QIcon& icon) {
        QAction* action = this->action(command);
        auto* button = new QToolButton(toolBar);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(caption);
        button->setToolTip(hint);
        button->setIcon(icon);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        button->setFixedSize(kToolButtonSize);
        connect(button, &QToolButton::clicked, action, &QAction::trigger);
        toolBar->addWidget(button);
        return button;
    };
    addButton(Command::Open, "ButtonOpen", QStringLiteral("Open"),
        QStringLiteral("Open the Micro BR's \"Effects3.br1\" file"), OpenFileIcon());
    m_copyButton = addButton(Command::CopySheet, "SpeedButtonCopy", QStringLiteral("Copy"),
        QStringLiteral("Copy patch text to the clipboard"), CopyTextIcon());
    setCopyEnabled(false);
}

} // namespace sheetlark
