// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window's output commands (Print, Print Preview, Export PDF, Save Sheets As) with their dialogs
// answered by the test.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/output/PrintDialogs.h"
#include "app/output/SaveDialog.h"
#include "app/output/SheetChoice.h"
#include "app/output/UserNotice.h"
#include "tests/app/WindowFixture.h"

namespace sheetlark::testing {

class ResponderSheetChoice final : public SheetChoice {
public:
    // What the choice answers; nothing plays the user who cancelled.
    std::function<std::optional<PatchSelection>(const SheetChoiceOffer&)> respond
        = [](const SheetChoiceOffer&) { return std::optional<PatchSelection>(PatchSelection {}); };
    std::vector<SheetChoiceOffer> offers;

    std::optional<PatchSelection> choose(QWidget*, const SheetChoiceOffer& offer) override
    {
        offers.push_back(offer);
        return respond(offer);
    }
};

// Plays the user who typed a name, picked the type answerType (an index into the request's
// types) and, for an existing file, confirmed its replacement.
class ResponderSaveDialog final : public SaveDialog {
public:
    std::optional<QString> answer;
    std::size_t answerType = 0;
    std::vector<SaveRequest> requests;

    std::optional<SaveChoice> chooseFile(QWidget*, const SaveRequest& request) override
    {
        requests.push_back(request);
        if (!answer)
            return std::nullopt;
        return SaveChoice {*answer, answerType};
    }
};

// The print dialog sends the job to a PDF file; the preview draws its pages into one.
class PdfPrintDialogs final : public PrintDialogs {
public:
    explicit PdfPrintDialogs(std::filesystem::path pdf) : m_pdf(std::move(pdf)) { }

    bool choosePrinter(QPrinter& printer, int pageCount, QWidget* parent) override;
    void preview(QPrinter& printer, const std::function<void(QPrinter*)>& paint, QWidget* parent) override;

    int offeredPages = 0;
    int firstPage = 0; // a page range the user typed; 0 for all pages

private:
    std::filesystem::path m_pdf;
};

class RecordingNotice final : public UserNotice {
public:
    std::vector<QString> warnings;
    void warn(QWidget*, const QString&, const QString& text) override { warnings.push_back(text); }
};

// A window with the sample card open and the output dialogs replaced.
class OutputTest : public WindowTest {
protected:
    void SetUp() override;

    void Trigger(const char* actionName);
    std::filesystem::path EffectsFile() const { return temp.Path() / "card" / "ROLAND" / "BR0" / "Effects3.br1"; }
    // The files in folder, by name.
    static std::vector<std::string> FilesIn(const std::filesystem::path& folder);

    ResponderSheetChoice choice;
    ResponderSaveDialog save;
    PdfPrintDialogs print {temp.Path() / "printed.pdf"};
    RecordingNotice notice;
};

// Output of a program with its arguments; fails the test when it does not run.
std::string CommandOutput(const std::string& program, const std::vector<std::string>& args);
int PdfPageCount(const std::filesystem::path& pdf);

} // namespace sheetlark::testing
