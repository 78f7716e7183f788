#include "MacWording.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QWidget>

namespace sorvane::MacWording {
namespace {

// Words only a Mac's places and tools use; "Mac" and "iOS" as whole words, so "machine" passes.
const QRegularExpression& macWords() {
    static const QRegularExpression words{
        QStringLiteral("\\bmacOS\\b|\\bMac\\b|\\bFinder\\b|Xcode|\\biOS\\b|Startup Disk|\\bMovies\\b|iCloud|"
                       "Spotlight|App Store|Time Machine|Library/|\\.app\\b")};
    return words;
}

std::optional<QString> firstIn(const QStringList& texts) {
    for (const QString& text : texts) {
        if (namesMac(text)) {
            return text;
        }
    }
    return std::nullopt;
}

// What one widget shows of its own: its text, help text, accessible name and its actions' texts.
QStringList ownTexts(const QWidget& widget) {
    QStringList texts{widget.toolTip(), widget.accessibleName()};
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        texts << label->text();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        texts << button->text();
    } else if (const auto* field = qobject_cast<const QLineEdit*>(&widget)) {
        texts << field->text() << field->placeholderText();
    }
    for (const QAction* action : widget.actions()) {
        texts << action->text() << action->toolTip();
    }
    return texts;
}

// The rows of a view's model two levels deep: painted rows are no widgets.
QStringList rowTexts(const QAbstractItemView& view) {
    QStringList texts;
    const QAbstractItemModel* model = view.model();
    if (model == nullptr) {
        return texts;
    }
    const auto rows = [&](const QModelIndex& parent, int depth, const auto& self) -> void {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            for (int column = 0; column < model->columnCount(parent); ++column) {
                const QModelIndex index = model->index(row, column, parent);
                texts << index.data(Qt::DisplayRole).toString() << index.data(Qt::ToolTipRole).toString();
            }
            if (depth > 0) {
                self(model->index(row, 0, parent), depth - 1, self);
            }
        }
    };
    rows(QModelIndex{}, 1, rows);
    return texts;
}

} // namespace

bool namesMac(const QString& text) {
    return text.contains(macWords());
}

std::optional<QString> firstShownOnScreen() {
    QList<const QWidget*> widgets;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            widgets << window;
            for (const QWidget* child : window->findChildren<QWidget*>()) {
                widgets << child;
            }
        }
    }
    for (const QWidget* widget : widgets) {
        // A closed menu still offers its entries.
        if (!widget->isVisible() && qobject_cast<const QMenu*>(widget) == nullptr) {
            continue;
        }
        if (auto found = firstIn(ownTexts(*widget))) {
            return found;
        }
        if (const auto* view = qobject_cast<const QAbstractItemView*>(widget)) {
            if (auto found = firstIn(rowTexts(*view))) {
                return found;
            }
        }
    }
    return std::nullopt;
}

} // namespace sorvane::MacWording
