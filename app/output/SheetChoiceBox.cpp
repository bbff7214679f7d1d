// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/output/SheetChoiceBox.h"

#include <QDialogButtonBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "device/EffectsFile.h"

namespace sheetlark {

SheetChoiceBox::SheetChoiceBox(const SheetChoiceOffer& offer, QWidget* parent)
    : QDialog(parent), m_offer(offer), m_patch(new QRadioButton(this)), m_bank(new QRadioButton(this)),
      m_file(new QRadioButton(QStringLiteral("The whole file (%1 sheets)").arg(offer.fileSheets), this))
{
    setObjectName(QStringLiteral("SheetChoiceBox"));
    setWindowTitle(offer.title);
    m_patch->setObjectName(QStringLiteral("ChoiceThisPatch"));
    m_bank->setObjectName(QStringLiteral("ChoiceThisBank"));
    m_file->setObjectName(QStringLiteral("ChoiceWholeFile"));

    const bool patchChosen = offer.bank && offer.number;
    if (patchChosen) {
        m_patch->setText(QStringLiteral("This patch (%1)").arg(offer.patchRow));
        const auto caption = effects_layout::kBankCaptions[static_cast<std::size_t>(*offer.bank)];
        m_bank->setText(QStringLiteral("This bank (%1, %2 sheets)")
                            .arg(QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size())))
                            .arg(offer.bankSheets));
    } else {
        m_patch->setText(QStringLiteral("This patch"));
        m_bank->setText(QStringLiteral("This bank"));
    }
    m_patch->setEnabled(patchChosen);
    m_bank->setEnabled(patchChosen);
    (patchChosen ? m_patch : m_file)->setChecked(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* column = new QVBoxLayout(this);
    column->addWidget(m_patch);
    column->addWidget(m_bank);
    column->addWidget(m_file);
    column->addWidget(buttons);
}

PatchSelection SheetChoiceBox::selection() const
{
    if (m_patch->isChecked())
        return {m_offer.bank, m_offer.number};
    if (m_bank->isChecked())
        return {m_offer.bank, std::nullopt};
    return {};
}

} // namespace sheetlark
