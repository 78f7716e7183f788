// Feeds arbitrary bytes to both record decoders. Whatever decodes must encode (compact and pretty)
// and decode again to an equal value; anything else than a sorvane::Error escaping is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sorvane/core/Error.h>
#include <sorvane/core/RecordCodec.h>
#include <string_view>

namespace {

using namespace sorvane;

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void checkRecord(std::string_view input) {
    ScannerRecord record;
    try {
        record = json::decodeScannerRecord(input);
    } catch (const Error&) {
        return;
    }
    require(json::decodeScannerRecord(json::encodeScannerRecord(record)) == record);
}

void checkResult(std::string_view input) {
    ScanResult result;
    try {
        result = json::decodeScanResult(input);
    } catch (const Error&) {
        return;
    }
    require(json::decodeScanResult(json::encodeSnapshot(result)) == result);
    const ScannerRecord record{ScannerRecord::RecordKind::result, std::nullopt, result};
    require(json::decodeScannerRecord(json::encodeScannerRecord(record)) == record);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input{reinterpret_cast<const char*>(data), size};
    checkRecord(input);
    checkResult(input);
    return 0;
}
