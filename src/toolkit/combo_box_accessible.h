#pragma once

#include <QAccessibleWidget>

class QComboBox;

namespace lumetra {

// A drop-down list that has a name of its own (its caption's) as assistive
// technology sees it: named by that name, its value the entry it shows, its
// child the list that drops down. Qt names a drop-down list on Linux by the
// entry it shows, so that a list whose entries are what is chosen, like the
// street window's cities, would be read as "Roma" rather than "Città".
// Drop-down lists without a name of their own keep Qt's interface.
class ComboBoxAccessible : public QAccessibleWidget {
public:
    explicit ComboBoxAccessible(QComboBox* list);

    // Makes assistive technology use this interface for every drop-down
    // list that has an accessible name.
    static void install();

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    QComboBox* list() const;
};

} // namespace lumetra
