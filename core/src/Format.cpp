#include <sorvane/core/Format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <langinfo.h>
#include <string_view>

namespace sorvane {

std::string formatByteCount(std::uint64_t bytes) {
    if (bytes == 0) {
        return "Zero KB";
    }
    if (bytes == 1) {
        return "1 byte";
    }
    if (bytes < 1000) {
        return std::to_string(bytes) + " bytes";
    }
    struct Unit {
        std::string_view name;
        int decimals;
    };
    static constexpr std::array<Unit, 6> units{
        {{"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}, {"EB", 2}}};

    std::size_t index = 0;
    double value = static_cast<double>(bytes) / 1000.0;
    while (index + 1 < units.size() && value >= 1000.0) {
        value /= 1000.0;
        ++index;
    }
    double scale = std::pow(10.0, units[index].decimals);
    double rounded = std::round(value * scale) / scale;
    if (rounded >= 1000.0 && index + 1 < units.size()) {
        ++index;
        scale = std::pow(10.0, units[index].decimals);
        rounded = std::round(value / 1000.0 * scale) / scale;
    }

    // Written in the C locale's form, whatever the process's locale, so the trim below finds its '.';
    // the locale's own mark goes in only once the figure is trimmed.
    std::array<char, 64> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), rounded,
                                       std::chars_format::fixed, units[index].decimals);
    std::string number{buffer.data(), written.ptr};
    if (const auto mark = number.find('.'); mark != std::string::npos) {
        while (number.back() == '0') {
            number.pop_back();
        }
        if (number.back() == '.') {
            number.pop_back();
        } else {
            const char* radix = ::nl_langinfo(RADIXCHAR);
            number.replace(mark, 1, radix != nullptr && *radix != '\0' ? radix : ".");
        }
    }
    return number + " " + std::string{units[index].name};
}

} // namespace sorvane
