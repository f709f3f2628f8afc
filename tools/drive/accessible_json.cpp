/*
 * Walks a window's accessibility tree from its root interface and turns each node into a JSON
 * object: accessibleJson queries the root, nodeJson recurses through the children, and roleName,
 * stateNames and tableJson fill in the parts. Only what is present is written: an empty value, an
 * empty object name or a node without children leaves its key out, so a reader must treat a
 * missing key as absent.
 */
#include "drive/accessible_json.h"

#include <QAccessible>
#include <QJsonArray>
#include <QMetaEnum>
#include <QWidget>

namespace lumetra {
namespace {

QString roleName(QAccessible::Role role) {
    return QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(role));
}

QJsonArray stateNames(const QAccessible::State& state) {
    QJsonArray names;
    const std::pair<bool, const char*> states[] = {
        {bool(state.focusable), "focusable"}, {bool(state.focused), "focused"},
        {bool(state.selected), "selected"},   {bool(state.invisible), "invisible"},
        {bool(state.readOnly), "readOnly"},   {bool(state.editable), "editable"},
        {bool(state.disabled), "disabled"},   {bool(state.defaultButton), "defaultButton"},
    };
    // Names appear in the fixed order of the table above, and only for flags that are set, so a
    // node with none gets an empty array.
    for (const auto& [set, name] : states)
        if (set)
            names.append(QLatin1String(name));
    return names;
}

// The table's size, headers and selected rows, and the row a screen reader
// reads from the focused cell.
QJsonObject tableJson(QAccessibleInterface* node, QAccessibleTableInterface* table) {
    QJsonArray headers;
    for (int column = 0; column < table->columnCount(); ++column)
        headers.append(table->columnDescription(column));
    QJsonArray rows;
    for (int row : table->selectedRows())
        rows.append(row);
    QJsonObject o{{"rows", table->rowCount()},
                  {"columns", table->columnCount()},
                  {"headers", headers},
                  {"selectedRows", rows}};
    // focusedRow is written only when the table's focused child is a cell; otherwise the key is
    // left out.
    if (QAccessibleInterface* focus = node->focusChild())
        if (QAccessibleTableCellInterface* cell = focus->tableCellInterface())
            o["focusedRow"] = table->rowDescription(cell->rowIndex());
    return o;
}

QJsonObject nodeJson(QAccessibleInterface* node, int depth) {
    QJsonObject o{{"role", roleName(node->role())},
                  {"name", node->text(QAccessible::Name)},
                  {"description", node->text(QAccessible::Description)},
                  {"states", stateNames(node->state())}};
    if (const QString value = node->text(QAccessible::Value); !value.isEmpty())
        o["value"] = value;
    if (QObject* object = node->object(); object && !object->objectName().isEmpty())
        o["object"] = object->objectName();
    if (QAccessibleTableInterface* table = node->tableInterface())
        o["table"] = tableJson(node, table);
    if (QAccessibleTextInterface* text = node->textInterface()) {
        // attributes fills start and end with the span of the run at offset 0; only the first
        // character's attributes are reported, and the span is dropped.
        int start = 0;
        int end = 0;
        o["textAttributes"] = text->attributes(0, &start, &end);
    }
    if (QAccessibleActionInterface* actions = node->actionInterface())
        o["actions"] = QJsonArray::fromStringList(actions->actionNames());
    QJsonArray children;
    // The root is depth 0, so nodes of depth 12 are still written but their children are not.
    if (depth < 12)
        for (int i = 0; i < node->childCount(); ++i)
            if (QAccessibleInterface* child = node->child(i))
                children.append(nodeJson(child, depth + 1));
    if (!children.isEmpty())
        o["children"] = children;
    return o;
}

} // namespace

QJsonObject accessibleJson(QWidget* window) {
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
    return root ? nodeJson(root, 0) : QJsonObject();
}

} // namespace lumetra
