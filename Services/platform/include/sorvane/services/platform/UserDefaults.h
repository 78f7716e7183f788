#pragma once
// The user's settings ("user defaults"): QSettings of organisation and application "Sorvane", read and
// written at the moment of use.

#include <QAnyStringView>
#include <QStringList>
#include <QVariant>

namespace sorvane::platform::UserDefaults {

[[nodiscard]] QVariant value(QAnyStringView key);
void setValue(QAnyStringView key, const QVariant& value);

// The list of strings under `key`; empty when it is missing or of another shape. The settings file
// gives a list of one item back as a plain string, which therefore counts as that list.
[[nodiscard]] QStringList stringList(QAnyStringView key);

} // namespace sorvane::platform::UserDefaults
