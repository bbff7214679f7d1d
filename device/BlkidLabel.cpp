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
    std::optional<std::string> label;
};

// Probes the node for a file system, among the given types only when types is not null.
ProbeResult ProbeFileSystem(const std::string& deviceNode, char** types)
{
    const Probe probe(blkid_new_probe_from_filename(deviceNode.c_str()));
    if (!probe)
        return {};
    blkid_probe_enable_partitions(probe.get(), 0);
    blkid_probe_enable_superblocks(probe.get(), 1);
    blkid_probe_set_superblocks_flags(probe.get(), BLKID_SUBLKS_LABEL);
    if (types && blkid_probe_filter_superblocks_type(probe.get(), BLKID_FLTR_ONLYIN, types) != 0)
        return {};
    if (blkid_do_safeprobe(probe.get()) != 0)
        return {};
    ProbeResult result {true, std::nullopt};
    const char* label = nullptr;
    if (blkid_probe_lookup_value(probe.get(), "LABEL", &label, nullptr) == 0 && label)
        result.label = label;
    return result;
}

} // namespace

// The recorders' cards carry FAT. Looking for the FAT family first takes a fraction of a millisecond,
// where a probe for every known file system reads so far into the device that it takes several.
std::optional<std::string> ReadBlkidLabel(const std::string& deviceNode)
{
    std::array<char*, 3> fatFamily = {const_cast<char*>("vfat"), const_cast<char*>("exfat"), nullptr};
    ProbeResult result = ProbeFileSystem(deviceNode, fatFamily.data());
    if (!result.fileSystemFound)
        result = ProbeFileSystem(deviceNode, nullptr);
    return result.label;
}

} // namespace sheetlark
