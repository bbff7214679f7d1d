// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/ShownDocument.h"

#include "archive/SnapshotOrigin.h"
#include "device/FilePath.h"

namespace sheetlark {

EffectsLoadResult LoadShownDocument(
    const std::filesystem::path& snapshotRoot, const std::string& fileName, EffectsDocument& document)
{
    const EffectsLoadResult load = LoadEffectsDocument(fileName, document, AbsoluteForDisplay(fileName));
    document.folderName = SnapshotSheetFolder(snapshotRoot, document.fileName);
    return load;
}

} // namespace sheetlark
