/*
 * Gives named, non-editable drop-down lists the program's own accessibility interface. A factory
 * installed with Qt picks out those lists; the interface reports the shown entry as its value and
 * the drop-down view as its one child, and it opens the pop-up when asked.
 */
#include "toolkit/combo_box_accessible.h"

#include <QAbstractItemView>
#include <QComboBox>

namespace lumetra {
namespace {

QAccessibleInterface* comboBoxFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("QComboBox"))
        return nullptr;
    auto* list = qobject_cast<QComboBox*>(object);
    // Returning nullptr lets Qt fall back to its own interface for unnamed or editable lists.
    if (!list || list->accessibleName().isEmpty() || list->isEditable())
        return nullptr;
    return new ComboBoxAccessible(list);
}

} // namespace

ComboBoxAccessible::ComboBoxAccessible(QComboBox* list)
    : QAccessibleWidget(list, QAccessible::ComboBox) {}

void ComboBoxAccessible::install() {
    QAccessible::installFactory(comboBoxFactory);
}

QComboBox* ComboBoxAccessible::list() const {
    return static_cast<QComboBox*>(widget());
}

QString ComboBoxAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value)
        return list()->currentText();
    return QAccessibleWidget::text(t);
}

QAccessible::State ComboBoxAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.hasPopup = true;
    // Expanded and collapsed follow whether the drop-down view is showing at the moment of the
    // query.
    state.expanded = list()->view()->isVisible();
    state.collapsed = !state.expanded;
    return state;
}

int ComboBoxAccessible::childCount() const {
    return 1;
}

QAccessibleInterface* ComboBoxAccessible::child(int index) const {
    return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
}

int ComboBoxAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // Only the drop-down view is child 0; any other interface, or null, gives -1.
    return child && child->object() == list()->view() ? 0 : -1;
}

QStringList ComboBoxAccessible::actionNames() const {
    // Show-menu and press are listed before the widget's own actions, and both open the list.
    return QStringList{QAccessibleActionInterface::showMenuAction(),
                       QAccessibleActionInterface::pressAction()} +
           QAccessibleWidget::actionNames();
}

// Opens the list, as Alt+Down does.
void ComboBoxAccessible::doAction(const QString& actionName) {
    if (actionName == QAccessibleActionInterface::showMenuAction() ||
        actionName == QAccessibleActionInterface::pressAction())
        list()->showPopup();
    else
        QAccessibleWidget::doAction(actionName);
}

} // namespace lumetra
