#include "CodePoints.h"

#include <sorvane/core/Paths.h>

#include <sorvane/core/Text.h>

#include <unicode/utf8.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

namespace sorvane::paths {
namespace {

std::string currentFolder() {
    std::string buffer(4096, '\0');
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) {
            return "/";
        }
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return buffer;
}

std::string_view withoutTrailingSlashes(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') {
        path.remove_suffix(1);
    }
    return path;
}

} // namespace

std::string standardized(std::string_view path) {
    std::string absolute;
    if (path.empty() || path.front() != '/') {
        absolute = currentFolder();
        absolute += '/';
    }
    absolute += path;

    std::vector<std::string_view> components;
    std::string_view rest{absolute};
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const std::string_view component = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (component.empty() || component == ".") {
            continue;
        }
        if (component == "..") {
            if (!components.empty()) {
                components.pop_back();
            }
            continue;
        }
        components.push_back(component);
    }
    if (components.empty()) {
        return "/";
    }
    std::string out;
    out.reserve(absolute.size());
    for (const auto component : components) {
        out += '/';
        out += component;
    }
    return out;
}

std::string_view lastComponent(std::string_view path) {
    path = withoutTrailingSlashes(path);
    if (path == "/") {
        return {};
    }
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view deletingLastComponent(std::string_view path) {
    path = withoutTrailingSlashes(path);
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        return {};
    }
    if (slash == 0) {
        return "/";
    }
    return withoutTrailingSlashes(path.substr(0, slash));
}

std::string_view extension(std::string_view path) {
    const std::string_view name = lastComponent(path);
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) {
        return {};
    }
    return name.substr(dot + 1);
}

std::string appending(std::string_view base, std::string_view component) {
    std::string out{base};
    while (!out.empty() && out.back() == '/') {
        out.pop_back();
    }
    while (!component.empty() && component.front() == '/') {
        component.remove_prefix(1);
    }
    out += '/';
    out += component;
    return out;
}

bool isSameOrDescendant(std::string_view path, std::string_view ancestor) {
    path = withoutTrailingSlashes(path);
    ancestor = withoutTrailingSlashes(ancestor);
    if (ancestor == "/") {
        return !path.empty() && path.front() == '/';
    }
    if (!path.starts_with(ancestor)) {
        return false;
    }
    return path.size() == ancestor.size() || path[ancestor.size()] == '/';
}

bool isStandardized(std::string_view path) noexcept {
    if (path.empty() || path.front() != '/') {
        return false;
    }
    if (path.size() == 1) {
        return true;
    }
    std::string_view rest = path.substr(1);
    while (true) {
        const auto slash = rest.find('/');
        const std::string_view component = rest.substr(0, slash);
        if (component.empty() || component == "." || component == "..") {
            return false;
        }
        if (slash == std::string_view::npos) {
            return true;
        }
        rest = rest.substr(slash + 1);
    }
}

} // namespace sorvane::paths

namespace sorvane::paths {
namespace {

constexpr char hexDigits[] = "0123456789ABCDEF";

void appendEscapedByte(std::string& out, unsigned char byte) {
    out += "\\x";
    out += hexDigits[byte >> 4];
    out += hexDigits[byte & 0x0F];
}

int hexValue(char c) noexcept {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

std::string escapedPath(std::string_view raw) {
    if (raw.find("\\x") == std::string_view::npos && text::isValidUtf8(raw)) {
        return std::string{raw};
    }
    std::string out;
    out.reserve(raw.size() + raw.size() / 2);
    text::forEachCodePoint(raw, [&](UChar32 c, std::string_view piece) {
        if (c < 0) {
            // An ill-formed subpart: each of its bytes is escaped.
            for (const char byte : piece) {
                appendEscapedByte(out, static_cast<unsigned char>(byte));
            }
        } else if (c == '\\') {
            appendEscapedByte(out, '\\');
        } else {
            out.append(piece);
        }
    });
    return out;
}

std::string unescapedPath(std::string_view reported) {
    if (reported.find("\\x") == std::string_view::npos) {
        return std::string{reported};
    }
    std::string out;
    out.reserve(reported.size());
    for (std::size_t at = 0; at < reported.size(); ++at) {
        if (reported[at] == '\\' && at + 3 < reported.size() && reported[at + 1] == 'x' &&
            hexValue(reported[at + 2]) >= 0 && hexValue(reported[at + 3]) >= 0) {
            out += static_cast<char>(hexValue(reported[at + 2]) * 16 + hexValue(reported[at + 3]));
            at += 3;
        } else {
            out += reported[at];
        }
    }
    return out;
}

} // namespace sorvane::paths
