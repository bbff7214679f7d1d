// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include <QWidget>

#include "app/compare/SideNames.h"
#include "sheets/EffectsDocument.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableView;

namespace sheetlark {

class ComparisonModel;
class OpenDialog;

// A window over the main window that shows two patch sheets side by side. One side is always the
// patch chosen in the main window and follows it. The other is either another patch of the open file,
// chosen here (the sides are then named by their rows), or the same patch of another effects file (a
// copy, a snapshot; ArrangeFileSides names the sides). With another file, a summary above the sides
// lists the patches whose sheets differ, each with its changes, and the window opens on one of them;
// picking one asks the main window to choose it. Every comparison reads the open file again, so that
// it compares what is on disk now, not what was loaded earlier.
class CompareWindow final : public QWidget {
    Q_OBJECT

public:
    using RoleOf = std::function<FileRole(const QString& fileName)>;

    // document is the main window's open file; openDialog must outlive this window; roleOf tells what
    // a file is, to name the sides; a file in the snapshot store at snapshotRoot is read as a snapshot.
    CompareWindow(const EffectsDocument& document, OpenDialog& openDialog, RoleOf roleOf,
        std::filesystem::path snapshotRoot, QWidget* parent);
    ~CompareWindow() override;

    // Shows the window over the main window, within the screen that one is on, and brings it to the
    // front; a window already shown stays where the user put it.
    void present();

    // The main window chose another patch.
    void followChosenPatch(PatchPosition position);
    // Compares the patch chosen in the main window with another patch of the open file: the one
    // chosen here before while this window lives, else the first patch of the file whose sheet differs
    // from it, else itself.
    void compareWithinOpenFile(PatchPosition chosen);
    // Asks for another effects file; a cancelled dialog or a file that does not open keeps the other
    // side as it was.
    void compareWithOtherFile(PatchPosition chosen);

    // Compares the open file's patch chosen with the same patch of fileName, and lists the patches
    // that differ between the two files with their changes. When the chosen patch is the same in both,
    // the first patch that differs is shown, and the main window asked to choose it.
    void compareWithFile(const QString& fileName, PatchPosition chosen);
    // The main window opened a file.
    void documentChanged();

    // The printer's difference text of the pair shown; empty when the sheets do not differ.
    QString comparisonText() const;

signals:
    void patchWanted(sheetlark::PatchPosition position);

public slots:
    void copyComparison();
    // Puts each side in the other's place.
    void swapSides();

protected:
    void changeEvent(QEvent* event) override;

private:
    // One side of the pair: a patch of a file and the word that heads it (none within one file).
    struct Side {
        const EffectsDocument* document = nullptr;
        PatchPosition position;
        QString word;
    };
    struct Pair {
        Side first;
        Side second;
    };
    Pair shownPair() const;
    SideName sideTitle(const Side& side) const;
    void placeOverParent();
    void openOnADifference();
    const EffectsDocument& otherDocument() const;
    void readOpenFileAgain();
    PatchPosition firstDifferingPatch(PatchPosition chosen) const;
    void spanHunkHeaders();
    void fillOtherPatches();
    void fillDifferingPatches();
    void showPair();
    void pickOtherPatch(int row);
    void pickDifferingPatch();
    void askForOtherFile();
    void returnToOpenFile();
    void showMessage(const QString& message);

    const EffectsDocument& m_document;
    OpenDialog& m_openDialog;
    std::filesystem::path m_snapshotRoot;
    RoleOf m_roleOf;
    EffectsDocument m_current; // the open file as read for this comparison
    std::optional<EffectsDocument> m_otherFile;
    FileSides m_sides; // of the open file and m_otherFile
    bool m_swapped = false;
    PatchPosition m_chosen; // the patch chosen in the main window, of the open file
    PatchPosition m_other; // the patch of the other side, of otherDocument()
    std::optional<PatchPosition> m_otherPatchChosen; // the other patch of the open file chosen here

    ComparisonModel* m_model;
    QComboBox* m_rightPatch;
    QPushButton* m_otherFileButton;
    QPushButton* m_openFileButton;
    QLabel* m_message;
    QLabel* m_summary;
    QListWidget* m_differing;
    QTableView* m_view;
    QCheckBox* m_onlyDifferences;
    QPushButton* m_swap;
    QPushButton* m_copy;
};

} // namespace sheetlark
