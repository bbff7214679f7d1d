// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QPrinter;
class QWidget;

namespace sheetlark {

// Qt's print and print preview dialogs, behind a seam so that tests answer them.
class PrintDialogs {
public:
    virtual ~PrintDialogs() = default;

    // The print dialog for printer; true when the user chose to print. pageCount bounds the dialog's
    // page range.
    virtual bool choosePrinter(QPrinter& printer, int pageCount, QWidget* parent) = 0;

    // The preview dialog over printer; paint draws the pages whenever the preview asks for them.
    virtual void preview(QPrinter& printer, const std::function<void(QPrinter*)>& paint, QWidget* parent) = 0;
};

class QtPrintDialogs final : public PrintDialogs {
public:
    bool choosePrinter(QPrinter& printer, int pageCount, QWidget* parent) override;
    void preview(QPrinter& printer, const std::function<void(QPrinter*)>& paint, QWidget* parent) override;
};

} // namespace sheetlark
