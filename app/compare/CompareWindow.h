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

// A window beside the main window that shows two patch sheets side by side, the older state on the
// Old side. One side is always the patch chosen in the main window and follows it. The other is either
// another patch of the open file, chosen here, or the same patch of another effects file (a copy, a
// snapshot); with another file, the patches whose sheets differ are listed, and picking one asks the
// main window to choose it. Every comparison reads the open file again, so that it compares what is
// on disk now, not what was loaded earlier.
class CompareWindow final : public QWidget {
    Q_OBJECT

public:
    using RoleOf = std::function<FileRole(const QString& fileName)>;

    // document is the main window's open file; openDialog must outlive this window; roleOf tells what
    // a file is, to name the sides; a file in the snapshot store at snapshotRoot is read as a snapshot.
    CompareWindow(const EffectsDocument& document, OpenDialog& openDialog, RoleOf roleOf,
        std::filesystem::path snapshotRoot, QWidget* parent);
    ~CompareWindow() override;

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
    // that differ between the two files.
    void compareWithFile(const QString& fileName, PatchPosition chosen);
    // The main window opened a file.
    void documentChanged();

    // The printer's difference text of the pair shown; empty when the sheets do not differ.
    QString comparisonText() const;

signals:
    void patchWanted(sheetlark::PatchPosition position);

public slots:
    void copyComparison();

protected:
    void changeEvent(QEvent* event) override;

private:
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
    SideName sideTitle(const char* side, const EffectsDocument& document, PatchPosition position) const;

    const EffectsDocument& m_document;
    OpenDialog& m_openDialog;
    std::filesystem::path m_snapshotRoot;
    RoleOf m_roleOf;
    EffectsDocument m_current; // the open file as read for this comparison
    std::optional<EffectsDocument> m_otherFile;
    bool m_otherIsOlder = false;
    PatchPosition m_chosen; // the patch chosen in the main window, of the open file
    PatchPosition m_other; // the patch of the other side, of otherDocument()
    std::optional<PatchPosition> m_otherPatchChosen; // the other patch of the open file chosen here

    ComparisonModel* m_model;
    QComboBox* m_rightPatch;
    QPushButton* m_otherFileButton;
    QPushButton* m_openFileButton;
    QLabel* m_message;
    QListWidget* m_differing;
    QTableView* m_view;
    QCheckBox* m_onlyDifferences;
    QPushButton* m_copy;
};

} // namespace sheetlark
