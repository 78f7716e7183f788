#include "TrashMoves.h"

#include <algorithm>
#include <exception>
#include <sorvane/services/FileActions.h>

namespace sorvane::trashmoves {

bool moveToTrash(const std::string& path, const std::string& name, std::vector<std::string>& failures) {
    try {
        (void)FileActions::moveToTrash(path);
        return true;
    } catch (const std::exception& failure) {
        failures.push_back(name + ": " + failure.what());
        return false;
    }
}

std::string outcomeMessage(std::size_t moved, std::string_view noun, const std::vector<std::string>& failures,
                           FailureWording wording) {
    std::string message = "Moved " + std::to_string(moved);
    if (failures.empty() || wording == FailureWording::countAndNoun) {
        message.append(" ").append(noun).append(moved == 1 ? "" : "s");
    }
    if (failures.empty()) {
        message += " to Trash.";
        return message;
    }
    message += ". Failed: ";
    const std::size_t shown = std::min<std::size_t>(failures.size(), 3);
    for (std::size_t i = 0; i < shown; ++i) {
        message += (i == 0 ? "" : "; ") + failures[i];
    }
    return message;
}

} // namespace sorvane::trashmoves
