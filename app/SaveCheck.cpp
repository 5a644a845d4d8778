/*
 * Save's bytes come from a trial load: moved out on success, while a failure becomes a refusal
 * reported on the form.
 */
#include "app/SaveCheck.h"

#include "app/FormCommands.h"
#include "convert/FormRefusal.h"
#include "file/LoadBack.h"

std::optional<std::vector<uint8_t>> CheckedFileBytes(QWidget& form, const DeviceConfig_t& cfg) {
    LoadBackResult checked = FileBytesThatLoadBack(cfg);
    if (checked.ok()) return std::move(checked.bytes);
    ReportRefusal(form, LoadBackRefusalOfForm(checked));
    return std::nullopt;
}
