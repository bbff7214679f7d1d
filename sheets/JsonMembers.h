// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <rapidjson/rapidjson.h>

namespace sheetlark {

// The few calls every JSON document of ours makes on a rapidjson writer, for texts that are views
// rather than NUL-terminated strings, and for a value that may be absent (written as null).

template <typename Writer> void WriteKey(Writer& writer, std::string_view key)
{
    writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
}

template <typename Writer> void WriteText(Writer& writer, std::string_view text)
{
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

template <typename Writer> void WriteOptionalText(Writer& writer, const std::optional<std::string>& text)
{
    if (text)
        WriteText(writer, *text);
    else
        writer.Null();
}

} // namespace sheetlark
