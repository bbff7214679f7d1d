// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include <QDialog>
#include <QString>

#include "sheets/FileSheets.h"

class QRadioButton;

namespace sheetlark {

// What the choice offers: the chosen patch (when there is one), its bank and the whole file.
struct SheetChoiceOffer {
    QString title; // the command's name: "Print", "Export PDF"...
    std::optional<int> bank; // the chosen patch's bank
    std::optional<int> number;
    QString patchRow; // "GT 007  CLEAN"
    int bankSheets = 0;
    int fileSheets = 0;
};

// The dialog that asks which sheets a command prints or saves: this patch, this bank or the whole
// file. Without a chosen patch only the whole file is offered. It is built and answered like any
// widget, so that tests drive it without a modal loop.
class SheetChoiceBox final : public QDialog {
    Q_OBJECT

public:
    SheetChoiceBox(const SheetChoiceOffer& offer, QWidget* parent = nullptr);

    PatchSelection selection() const;

private:
    SheetChoiceOffer m_offer;
    QRadioButton* m_patch;
    QRadioButton* m_bank;
    QRadioButton* m_file;
};

} // namespace sheetlark
