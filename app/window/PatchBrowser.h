// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>

#include <QTabWidget>

#include "device/EffectsFile.h"
#include "sheets/EffectsDocument.h"

namespace sheetlark {

class PatchListBox;

// The five tabs of patch lists, one a bank, in the recorder's order GT, MC, LN, EX, MTK. It knows
// whether the lists hold a file's patches and which patch the user has chosen; it raises patchChosen
// when the user selects a row or turns to another tab, never when the program fills or selects.
class PatchBrowser final : public QTabWidget {
    Q_OBJECT

public:
    explicit PatchBrowser(QWidget* parent = nullptr);

    // Fills every list with its bank's rows and selects patch 1 of each and the GT tab, quietly.
    void showBanks(const PatchBanks& banks);

    // The selected patch of the front tab's list; nothing before a file is shown or when that list
    // has no selection.
    std::optional<PatchPosition> chosenPatch() const;

    // The selected patch number of each bank's list, 0 where none is selected.
    std::array<int, effects_layout::kBankCount> selectedNumbers() const;
    // Selects a patch in each bank's list, quietly; numbers outside a list select nothing new.
    void selectInEachBank(const std::array<int, effects_layout::kBankCount>& numbers);

    // Puts a patch's tab in front and selects its row, quietly.
    void selectPatch(PatchPosition position);

    void focusFrontList();
    bool hasListFocus() const;

    // The tab after or before the front one, round the ends, as a click on it.
    void turnToNextBank();
    void turnToPreviousBank();

signals:
    void patchChosen();

private:
    void turnToBank();
    PatchListBox& frontList() const;

    std::array<PatchListBox*, effects_layout::kBankCount> m_lists {};
    bool m_loaded = false;
};

} // namespace sheetlark
