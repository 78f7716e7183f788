// Feeds arbitrary bytes to both record decoders. Whatever decodes must encode (compact and pretty)
// and decode again to an equal value; anything else than a sorvane::Error escaping is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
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

// The decoded value, or nothing when the input is refused the proper way.
template <class Decode>
auto decodedOrNothing(Decode decode, std::string_view input) -> std::optional<decltype(decode(input))> {
    try {
        return decode(input);
    } catch (const Error&) {
        return std::nullopt;
    }
}

void checkRecord(std::string_view input) {
    if (const auto record = decodedOrNothing(json::decodeScannerRecord, input)) {
        require(json::decodeScannerRecord(json::encodeScannerRecord(*record)) == *record);
    }
}

void checkResult(std::string_view input) {
    if (const auto result = decodedOrNothing(json::decodeScanResult, input)) {
        require(json::decodeScanResult(json::encodeSnapshot(*result)) == *result);
        const ScannerRecord record{ScannerRecord::RecordKind::result, std::nullopt, *result};
        require(json::decodeScannerRecord(json::encodeScannerRecord(record)) == record);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input{reinterpret_cast<const char*>(data), size};
    checkRecord(input);
    checkResult(input);
    return 0;
}
