/*
 * Flags each key press as a keyboard choice while the combo box handles it.
 */
#include "streets/city_list.h"

#include <QKeyEvent>
#include <QScopedValueRollback>

namespace lumetra {

void CityList::keyPressEvent(QKeyEvent* event) {
    const QScopedValueRollback byKey(choosingByKey_, true);
    QComboBox::keyPressEvent(event);
}

} // namespace lumetra
