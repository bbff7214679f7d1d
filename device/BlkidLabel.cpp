// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/BlkidLabel.h"

#include <blkid/blkid.h>

#include <array>
#include <memory>
#include <type_traits>

namespace sheetlark {

namespace {

struct ProbeDeleter {
    void operator()(blkid_probe probe) const { blkid_free_probe(probe); }
};
using Probe = std::unique_ptr<std::remove_pointer_t<blkid_probe>, ProbeDeleter>;

struct ProbeResult {
    bool fileSystemFound = false;
    std::optional<std::string> value;
};

// Probes the node for a file system, among the given types only when types is not null, and reads
// one of its values ("LABEL", "UUID").
ProbeResult ProbeFileSystem(const std::string& deviceNode, char** types, const char* key)
{
    const Probe probe(blkid_new_probe_from_filename(deviceNode.c_str()));
    if (!probe)
        return {};
    blkid_probe_enable_partitions(probe.get(), 0);
    blkid_probe_enable_superblocks(probe.get(), 1);
    blkid_probe_set_superblocks_flags(probe.get(), BLKID_SUBLKS_LABEL | BLKID_SUBLKS_UUID);
    if (types && blkid_probe_filter_superblocks_type(probe.get(), BLKID_FLTR_ONLYIN, types) != 0)
        return {};
    if (blkid_do_safeprobe(probe.get()) != 0)
        return {};
    ProbeResult result {true, std::nullopt};
    const char* value = nullptr;
    if (blkid_probe_lookup_value(probe.get(), key, &value, nullptr) == 0 && value)
        result.value = value;
    return result;
}

// The recorders' cards carry FAT. Looking for the FAT family first takes a fraction of a millisecond,
// where a probe for every known file system reads so far into the device that it takes several.
std::optional<std::string> ReadProbedValue(const std::string& deviceNode, const char* key)
{
    std::array<char*, 3> fatFamily = {const_cast<char*>("vfat"), const_cast<char*>("exfat"), nullptr};
    ProbeResult result = ProbeFileSystem(deviceNode, fatFamily.data(), key);
    if (!result.fileSystemFound)
        result = ProbeFileSystem(deviceNode, nullptr, key);
    return result.value;
}

} // namespace

std::optional<std::string> ReadBlkidLabel(const std::string& deviceNode)
{
    return ReadProbedValue(deviceNode, "LABEL");
}

std::optional<std::string> ReadBlkidSerial(const std::string& deviceNode)
{
    std::optional<std::string> serial = ReadProbedValue(deviceNode, "UUID");
    return serial && !serial->empty() ? serial : std::nullopt;
}

} // namespace sheetlark
