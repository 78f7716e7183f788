/*
 * Builds the context menu of a chart node. entries decides which actions apply and in what order,
 * presentation gives each its wording and symbol, and make turns them into actions that either
 * call the platform or hand the node back through onSelect.
 */
#include <sorvane/views/charts/ChartMenu.h>

#include <sorvane/views/kit/LinuxWording.h>
#include <sorvane/views/kit/PlatformActions.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/SymbolIcons.h>
#include <sorvane/views/kit/UntrustedText.h>

#include <QMenu>

namespace sorvane::ChartMenu {
namespace {

struct Presentation {
    const char* objectName;
    std::string_view title;
    std::string_view symbol;
};

// The switch has no default, so a compiler can warn when a new entry lacks a case; the empty
// result serves only values outside the enum.
Presentation presentation(Entry entry) {
    switch (entry) {
    case Entry::showInFileManager:
        return {"charts.menu.showInFileManager", LinuxWording::onLinux("Reveal in Finder"), "finder"};
    case Entry::openFolder:
        return {"charts.menu.openFolder", "Open Folder", "folder"};
    case Entry::openFile:
        return {"charts.menu.openFile", "Open File", "arrow.up.right.square"};
    case Entry::focusHere:
        return {"charts.menu.focusHere", "Focus Here", "scope"};
    }
    return {"", "", ""};
}

} // namespace

std::vector<Entry> entries(const TreeNode& node, const TreeNode& root) {
    std::vector<Entry> list{Entry::showInFileManager,
                            node.kind == NodeKind::dir ? Entry::openFolder : Entry::openFile};
    // The root is already in focus, so it gets no such entry. Being last, the entry can be set
    // apart by the separator in make.
    if (node.id() != root.id()) {
        list.push_back(Entry::focusHere);
    }
    return list;
}

QMenu* make(const TreeNode& node, const TreeNode& root, std::function<void(const TreeNode&)> onSelect,
            QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("charts.contextMenu"));
    for (const Entry entry : entries(node, root)) {
        const Presentation shown = presentation(entry);
        if (entry == Entry::focusHere) {
            menu->addSeparator();
        }
        QAction* action =
            menu->addAction(SymbolIcons::icon(shown.symbol), UntrustedText::actionText(qtText(shown.title)));
        action->setObjectName(QLatin1String(shown.objectName));
        // A gathered "smaller items" node carries its folder's path: showing or opening it would act
        // on the folder, so those entries stay visible but do nothing.
        if (entry != Entry::focusHere && node.isGathered()) {
            action->setEnabled(false);
            // Skips the connection as well as disabling the action.
            continue;
        }
        // The node and callback are captured by value because the menu outlives this call, and the
        // references may be gone when an action is triggered.
        QObject::connect(action, &QAction::triggered, menu, [entry, node, onSelect] {
            switch (entry) {
            case Entry::showInFileManager:
                PlatformActions::showInFileManager(node.path);
                break;
            case Entry::openFolder:
            case Entry::openFile:
                PlatformActions::openFile(node.path);
                break;
            case Entry::focusHere:
                // Calling an empty std::function would throw.
                if (onSelect) {
                    onSelect(node);
                }
                break;
            }
        });
    }
    return menu;
}

} // namespace sorvane::ChartMenu
