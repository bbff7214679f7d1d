// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include <QWidget>

#include "app/window/PatchBrowser.h"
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

// A window beside the main window that shows two patch sheets side by side. The left (old) side is
// always the patch chosen in the main window and follows it. The right (new) side is either another
// patch of the open file, chosen here, or the same patch of another effects file (a copy, a
// snapshot); with another file, the patches whose sheets differ are listed, and picking one asks the
// main window to choose it.
class CompareWindow final : public QWidget {
    Q_OBJECT

public:
    // document is the main window's open file; both services must outlive this window.
    CompareWindow(const EffectsDocument& document, OpenDialog& openDialog, QWidget* parent);
    ~CompareWindow() override;

    // The main window chose another patch.
    void followChosenPatch(PatchPosition position);
    // The right side becomes a patch of the open file.
    void compareWithinOpenFile(PatchPosition left, PatchPosition right);
    // Asks for another effects file; a cancelled dialog or a file that does not open keeps the right
    // side as it was.
    void compareWithOtherFile(PatchPosition left);

    // Compares the open file's patch at left with the same patch of fileName, and lists the patches
    // that differ between the two files.
    void compareWithFile(const QString& fileName, PatchPosition left);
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
    const EffectsDocument& rightDocument() const;
    void fillRightPatches();
    void fillDifferingPatches();
    void showPair();
    void pickRightPatch(int row);
    void pickDifferingPatch();
    void askForOtherFile();
    void returnToOpenFile();
    void showMessage(const QString& message);
    QString sideTitle(const char* side, const EffectsDocument& document, PatchPosition position) const;

    const EffectsDocument& m_document;
    OpenDialog& m_openDialog;
    std::optional<EffectsDocument> m_otherFile;
    PatchPosition m_left;
    PatchPosition m_right;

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
