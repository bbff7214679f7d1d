// SPDX-License-Identifier: GPL-3.0-or-later
// The sheets as data: the JSON document and the CSV table written from the structured sheets.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sheets/SheetsCsv.h"
#include "sheets/SheetsJson.h"
#include "tests/support/Fixtures.h"

namespace sheetlark {
namespace {

using Json = nlohmann::ordered_json;
using testing::MakeRecord;

constexpr int kAlgorithm = effects_layout::kAlgorithmWord;

// GT 1: a guitar patch whose name needs quoting in CSV and holds an 8-bit character; its speaker
// switch word is 2, its effect of an unknown type, the other blocks off. GT 2: an algorithm without a
// sheet. MTK 1: the mastering algorithm, whose Input, Mixer and Output blocks have no switch.
class SheetsDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        banks[0] = {MakeRecord("CAF\xC9,\"Q\"", {{kAlgorithm, 0}, {26, 2}, {34, 1}, {35, 9}}),
            MakeRecord(" X", {{kAlgorithm, 7}})};
        banks[4] = {MakeRecord("MASTER", {{kAlgorithm, 2}})};
        std::copy(songName.begin(), songName.end(), song.begin());
    }

    EffectsFileView File() const { return {banks, song, "/media/u/CARD/ROLAND/BR0/Effects3.br1", 33000}; }

    PatchBanks banks;
    static constexpr std::string_view songName = "  LARK  ";
    std::array<std::uint8_t, 12> song {};
};

TEST_F(SheetsDataTest, JsonHoldsTheFileThenEachPatchWithItsBlocks)
{
    const std::string text = SheetsJsonText(File());
    EXPECT_TRUE(text.starts_with("{\n  \"format\": \"sheetlark-sheets\",\n  \"version\": 1,\n")) << "two-blank indent";
    EXPECT_TRUE(text.ends_with("\n}\n"));

    const Json document = Json::parse(text);
    EXPECT_EQ(document.dump(2) + "\n", text) << "the library's own layout, also where patch meets patch";
    std::vector<std::string> keys;
    for (const auto& [key, value] : document.items())
        keys.push_back(key);
    const std::vector<std::string> expectedKeys {"format", "version", "file", "folder", "song", "bytes", "patches"};
    EXPECT_EQ(keys, expectedKeys);
    EXPECT_EQ(document["file"], "Effects3.br1");
    EXPECT_EQ(document["folder"], "BR0");
    EXPECT_EQ(document["song"], "  LARK  ") << "blanks kept";
    EXPECT_EQ(document["bytes"], 33000);
    ASSERT_EQ(document["patches"].size(), 3u);

    const Json& guitar = document["patches"][0];
    EXPECT_EQ(guitar.dump(),
        Json::parse(R"({"bank": "GT", "number": 1, "name": "CAFÉ,\"Q\"",
        "algorithm": "COSM GTR AMP", "blocks": [
          {"name": "Preamp", "state": "Off", "parameters": []},
          {"name": "Speaker Sim", "state": "2", "parameters": [{"name": "Mic Set", "value": "CENTER"},
            {"name": "Mic Level", "value": "0"}, {"name": "Dir Level", "value": "0"}]},
          {"name": "Noise Suppressor", "state": "Off", "parameters": []},
          {"name": "FX", "state": "[9]?", "parameters": [{"name": "Unknown Effect", "value": null}]},
          {"name": "Delay", "state": "Off", "parameters": []}]})")
            .dump());

    const Json& unknown = document["patches"][1];
    EXPECT_EQ(unknown.dump(),
        Json::parse(R"({"bank": "GT", "number": 2, "name": " X", "algorithm": null, "algorithmCode": 7,
        "blocks": []})")
            .dump());

    const Json& master = document["patches"][2];
    EXPECT_EQ(master["bank"], "MTK");
    EXPECT_EQ(master["blocks"][0]["name"], "Input");
    EXPECT_TRUE(master["blocks"][0]["state"].is_null());
    EXPECT_EQ(master["blocks"][0]["parameters"][1].dump(), R"({"name":"DelayTime","value":"0 ms"})");
    EXPECT_EQ(master["blocks"][1]["name"], "Compressor");
    EXPECT_EQ(master["blocks"][1]["state"], "Off");
}

TEST_F(SheetsDataTest, JsonOfASelectionHoldsOnlyItsPatchesOrNone)
{
    const Json document = Json::parse(SheetsJsonText(File(), {4, 1}));
    ASSERT_EQ(document["patches"].size(), 1u);
    EXPECT_EQ(document["patches"][0]["name"], "MASTER");

    const std::string none = SheetsJsonText(File(), {1, std::nullopt});
    EXPECT_TRUE(none.ends_with("\"bytes\": 33000,\n  \"patches\": []\n}\n")) << none;
}

// A snapshot's sheets name the card folder it was taken from; the JSON names the folder as they do.
TEST_F(SheetsDataTest, JsonFolderIsWhatTheFolderLineShows)
{
    EffectsFileView file = File();
    file.folderName = "BR0 (snapshot 2026-12-17 08:49)";
    const Json document = Json::parse(SheetsJsonText(file, {4, 1}));
    EXPECT_EQ(document["folder"], "BR0 (snapshot 2026-12-17 08:49)");
    EXPECT_NE(SheetsDocumentText(file, {4, 1}).find("\nFolder: BR0 (snapshot 2026-12-17 08:49)\n"), std::string::npos);
}

// Only double quotes and backslashes are escaped; 8-bit texts stay UTF-8 as the sheet shows them, and a
// control character or a byte that is not UTF-8 reaches the document as U+FFFD, never as \u escape.
TEST_F(SheetsDataTest, JsonTextsAreEscapedOnlyWhereJsonNeedsIt)
{
    const struct {
        const char* what;
        std::string_view name; // the patch name's bytes
        std::string_view folder; // the folder's name as the file system gives it
        std::string_view written; // "name": ..., "folder": ... as the document holds them
    } cases[] = {
        {"plain", "CLEAN", "BR0", R"("CLEAN" "BR0")"},
        {"double quotes and backslash", "A\"B\\C", "B\"R\\0", R"("A\"B\\C" "B\"R\\0")"},
        {"slash left alone", "A/B", "BR0", R"("A/B" "BR0")"},
        {"8-bit characters as UTF-8", "CAF\xC9 \x80", "BR\xC3\xA9", "\"CAF\xC3\x89 \xE2\x82\xAC\" \"BR\xC3\xA9\""},
        {"controls as U+FFFD", "A\x1F\x7F", "B\tR\x7F", "\"A\xEF\xBF\xBD\xEF\xBF\xBD\" \"B\xEF\xBF\xBDR\xEF\xBF\xBD\""},
        {"a byte that is not UTF-8 as U+FFFD", "X", "BR\xFF", "\"X\" \"BR\xEF\xBF\xBD\""},
    };
    for (const auto& c : cases) {
        banks[0][0] = MakeRecord(c.name, {{kAlgorithm, 0}});
        const std::string fileName = "/media/u/CARD/ROLAND/" + std::string(c.folder) + "/Effects3.br1";
        const EffectsFileView file {banks, song, fileName, 33000};
        const std::string text = SheetsJsonText(file, {0, 1});
        const std::size_t name = text.find("\"name\": ") + 8;
        const std::size_t folder = text.find("\"folder\": ") + 10;
        const std::string written = text.substr(name, text.find(",\n", name) - name) + " "
            + text.substr(folder, text.find(",\n", folder) - folder);
        EXPECT_EQ(written, c.written) << c.what;
        EXPECT_TRUE(Json::accept(text)) << c.what;
    }
}

TEST_F(SheetsDataTest, CsvHasOneRowPerParameterAndOneForEachEmptyBlock)
{
    const std::string guitar = "GT,1,\"CAF\xC3\x89,\"\"Q\"\"\",COSM GTR AMP,";
    const std::string expected = "bank,patch,name,algorithm,block,state,parameter,value\r\n" //
        + guitar + "Preamp,Off,,\r\n" //
        + guitar + "Speaker Sim,2,Mic Set,CENTER\r\n" //
        + guitar + "Speaker Sim,2,Mic Level,0\r\n" //
        + guitar + "Speaker Sim,2,Dir Level,0\r\n" //
        + guitar + "Noise Suppressor,Off,,\r\n" //
        + guitar + "FX,[9]?,Unknown Effect,\r\n" //
        + guitar + "Delay,Off,,\r\n" //
        + "GT,2,\" X\",,ERROR,,,\r\n";
    EXPECT_EQ(SheetsCsvText(File(), {0, std::nullopt}), expected);

    const std::string master = SheetsCsvText(File(), {4, 1});
    EXPECT_NE(master.find("\r\nMTK,1,MASTER,MSTR TOOL KIT,Input,,Gain,-24 dB\r\n"), std::string::npos) << master;
    EXPECT_NE(master.find("\r\nMTK,1,MASTER,MSTR TOOL KIT,Compressor,Off,,\r\n"), std::string::npos);
}

TEST(CsvField, QuotedOnlyWhereRfc4180NeedsItOrABlankWouldBeLost)
{
    const struct {
        const char* what;
        std::string_view field;
        std::string_view written;
    } cases[] = {
        {"empty", "", ""},
        {"inner blank", "VOX WARM", "VOX WARM"},
        {"comma", "1,5", "\"1,5\""},
        {"double quotes doubled", "say \"hi\"", "\"say \"\"hi\"\"\""},
        {"line break", "a\r\nb", "\"a\r\nb\""},
        {"leading blank", " X", "\" X\""},
        {"trailing blank", "X ", "\"X \""},
        {"8-bit text as UTF-8", "CAF\xC3\x89", "CAF\xC3\x89"},
    };
    for (const auto& c : cases) {
        std::string out;
        AppendCsvField(out, c.field);
        EXPECT_EQ(out, c.written) << c.what;
    }
}

} // namespace
} // namespace sheetlark
