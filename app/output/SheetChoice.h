// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "app/output/SheetChoiceBox.h"

class QWidget;

namespace sheetlark {

// Asks the user for the sheets; nothing when the user cancelled.
class SheetChoice {
public:
    virtual ~SheetChoice() = default;
    virtual std::optional<PatchSelection> choose(QWidget* parent, const SheetChoiceOffer& offer) = 0;
};

// The SheetChoiceBox, shown modally.
class ModalSheetChoice final : public SheetChoice {
public:
    std::optional<PatchSelection> choose(QWidget* parent, const SheetChoiceOffer& offer) override;
};

} // namespace sheetlark
