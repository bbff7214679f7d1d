#include "device/BlkidLabel.h"

#include <blkid/blkid.h>

#include <memory>
#include <type_traits>

namespace sheetlark {

namespace {

struct ProbeDeleter {
    void operator()(blkid_probe probe) const { blkid_free_probe(probe); }
};
using Probe = std::unique_ptr<std::remove_pointer_t<blkid_probe>, ProbeDeleter>;

} // namespace

std::optional<std::string> ReadBlkidLabel(const std::string& deviceNode)
{
    const Probe probe(blkid_new_probe_from_filename(deviceNode.c_str()));
    if (!probe)
        return std::nullopt;
    blkid_probe_enable_partitions(probe.get(), 0);
    blkid_probe_enable_superblocks(probe.get(), 1);
    blkid_probe_set_superblocks_flags(probe.get(), BLKID_SUBLKS_LABEL);
    if (blkid_do_safeprobe(probe.get()) != 0)
        return std::nullopt;
    const char* label = nullptr;
    if (blkid_probe_lookup_value(probe.get(), "LABEL", &label, nullptr) != 0 || label == nullptr)
        return std::nullopt;
    return std::string(label);
}

} // namespace sheetlark
