#pragma once
// The title and symbol each section of the main window is shown with (rail rows, the Go menu,
// screen headers).

#include <sorvane/store/AppSection.h>
#include <string_view>

namespace sorvane::SectionPresentation {

[[nodiscard]] std::string_view title(AppSection section);
[[nodiscard]] std::string_view symbol(AppSection section);

} // namespace sorvane::SectionPresentation
