#include <QSettings>
#include <sorvane/services/platform/UserDefaults.h>

namespace sorvane::platform::UserDefaults {
namespace {

QSettings settings() {
    return QSettings{QStringLiteral("Sorvane"), QStringLiteral("Sorvane")};
}

} // namespace

QVariant value(QAnyStringView key) {
    return settings().value(key);
}

void setValue(QAnyStringView key, const QVariant& value) {
    settings().setValue(key, value);
}

QStringList stringList(QAnyStringView key) {
    const QVariant stored = value(key);
    switch (stored.typeId()) {
    case QMetaType::QStringList:
        return stored.toStringList();
    case QMetaType::QString:
        return {stored.toString()};
    case QMetaType::QVariantList: {
        QStringList list;
        for (const QVariant& item : stored.toList()) {
            if (item.typeId() != QMetaType::QString) {
                return {};
            }
            list.push_back(item.toString());
        }
        return list;
    }
    default:
        return {};
    }
}

} // namespace sorvane::platform::UserDefaults
