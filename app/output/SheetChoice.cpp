// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/output/SheetChoice.h"

namespace sheetlark {

std::optional<PatchSelection> ModalSheetChoice::choose(QWidget* parent, const SheetChoiceOffer& offer)
{
    SheetChoiceBox box(offer, parent);
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.selection();
}

} // namespace sheetlark
