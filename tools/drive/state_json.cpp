#include "drive/state_json.h"

#include "app/about_box.h"
#include "app/main_window.h"
#include "app/run_state.h"
#include "locality/locality_view.h"
#include "search_ui/search_box.h"
#include "search_ui/suggestion_list.h"
#include "sheets/detail_sheet.h"
#include "sheets/locality_sheet.h"
#include "streets/street_window.h"
#include "toolkit/application.h"
#include "toolkit/colour_scheme.h"
#include "toolkit/field_text.h"
#include "toolkit/focus_ring.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/string_grid.h"
#include "toolkit/timer.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProxyStyle>
#include <QStyle>

namespace lumetra {
namespace {

QJsonArray toJson(const QStringList& list) {
    return QJsonArray::fromStringList(list);
}

// The control of a window by its object name; a window shown over it (a
// detail sheet, the Info box) may have controls of the same names.
template <class T> const T& control(const QWidget& window, const char* name) {
    for (const T* found : window.findChildren<T*>(name))
        if (found->window() == &window)
            return *found;
    qFatal("no control %s in %s", name, qPrintable(window.objectName()));
}

// The grid's context menu while it is open: each item's object name, text
// and whether it can be chosen; empty while it is closed.
QJsonArray contextMenuJson(const StringGrid* grid) {
    QJsonArray items;
    const auto* menu = grid->findChild<QMenu*>();
    if (!menu || !menu->isVisible())
        return items;
    for (const QAction* item : menu->actions())
        if (!item->isSeparator())
            items.append(QJsonObject{{"name", item->objectName()},
                                     {"text", item->text()},
                                     {"enabled", item->isEnabled()}});
    return items;
}

QJsonObject gridJson(const StringGrid* grid) {
    QJsonArray cells;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QJsonArray row;
        for (int c = 0; c < grid->colCount(); ++c)
            row.append(grid->cell(c, r));
        cells.append(row);
    }
    auto sel = grid->selection();
    QJsonArray colWidths;
    for (int c = 0; c < grid->colCount(); ++c)
        colWidths.append(grid->colWidth(c));
    return {{"rowCount", grid->rowCount()},
            {"row", grid->row()},
            {"cells", cells},
            {"selection", QJsonArray{sel.left, sel.top, sel.right, sel.bottom}},
            {"focus", grid->hasFocus()},
            {"colWidths", colWidths},
            {"rowHeight", grid->defaultRowHeight()},
            {"contextMenu", contextMenuJson(grid)}};
}

QJsonObject barJson(const ScrollBar* bar) {
    return {{"position", bar->position()}, {"max", bar->max()}};
}

QJsonObject editJson(const QLineEdit* edit) {
    return {{"text", edit->text()},
            {"hint", hintOf(edit)},
            {"maxLength", edit->maxLength()},
            {"focus", edit->hasFocus()},
            {"visible", edit->isVisible()}};
}

// The box's suggestions as its list shows them; empty while none are shown.
QJsonArray suggestionsJson(const SearchBox* box) {
    for (const SuggestionList* list : box->window()->findChildren<SuggestionList*>())
        if (list->box() == box)
            return toJson(list->labels());
    return {};
}

QJsonObject searchBoxJson(const SearchBox* box) {
    QJsonObject o = editJson(box);
    o["noMatch"] = box->noMatch();
    o["suggestions"] = suggestionsJson(box);
    return o;
}

// The object name of the checked item of a menu; empty when none is.
QString checkedItem(const QMenu* menu) {
    for (const QAction* item : menu->actions())
        if (item->isChecked())
            return item->objectName();
    return {};
}

QJsonObject notesJson(const QLabel& label, const QLineEdit& edit) {
    return {{"visible", label.isVisible() && edit.isVisible()},
            {"labelVisible", label.isVisible()},
            {"editVisible", edit.isVisible()},
            {"text", edit.text()}};
}

QString activeName() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w)
        w = QApplication::activeWindow();
    return w ? w->objectName() : QString();
}

QJsonObject zoneJson(const StreetWindow& w) {
    const auto& cities = control<QComboBox>(w, "ComboBox1");
    const auto& generalCode = control<QLineEdit>(w, "ECapGen");
    const auto& closeButton = control<QAbstractButton>(w, "BitBtn1");
    auto shown = [&w](const char* name) { return control<QWidget>(w, name).isVisible(); };
    return {{"caption", w.windowTitle()},
            {"ComboBox1", QJsonObject{{"index", cities.currentIndex()},
                                      {"top", cities.y()},
                                      {"count", cities.count()},
                                      {"focus", cities.hasFocus()},
                                      {"tabStop", bool(cities.focusPolicy() & Qt::TabFocus)}}},
            {"Label2", QJsonObject{{"top", control<QLabel>(w, "Label2").y()}}},
            {"BitBtn1", QJsonObject{{"focus", closeButton.hasFocus()},
                                    {"tabStop", bool(closeButton.focusPolicy() & Qt::TabFocus)}}},
            {"LCapGen", shown("LCapGen")},
            {"ECapGen",
             QJsonObject{{"visible", generalCode.isVisible()}, {"text", generalCode.text()}}},
            {"Label1", shown("Label1")},
            {"Panel2", shown("Panel2")},
            {"CercaZona", searchBoxJson(&control<SearchBox>(w, "CercaZona"))},
            {"StringGrid2", gridJson(&control<StringGrid>(w, "StringGrid2"))},
            {"ScrollBar2", barJson(&control<ScrollBar>(w, "ScrollBar2"))},
            {"notes", notesJson(control<QLabel>(w, "Label3"), control<QLineEdit>(w, "Edit1"))},
            {"ZoneHint", control<QLabel>(w, "ZoneHint").text()}};
}

// The street search's state; the grid's remembered row is the street
// window's, 0 while none is open (a new window starts from row 0).
QJsonObject zoneStateJson(const StreetSearch& streets, const StreetWindow* window) {
    const StreetRows& rows = streets.rows();
    return {{"StreetTopRecord", streets.topRecord()},
            {"StreetCount", streets.count()},
            {"HasCivici", streets.hasCivicNumbers()},
            {"StreetSavedRow", window ? window->results().savedRow() : 0},
            {"LastStreetText", streets.lastText()},
            {"StreetRowPv", toJson(rows.provinces)},
            {"StreetRowCap", toJson(rows.codes)},
            {"StreetRowUff", toJson(rows.offices)},
            {"StreetRowCiv", toJson(rows.notes)}};
}

// The About box unit's state, and the box's own while one is open.
QJsonObject aboutJson(const InfoState& info, const AboutBox* box) {
    QJsonObject o{{"CoverState", QString::fromStdString(info.CoverState)},
                  {"CreditsOffset", info.CreditsOffset},
                  {"CreditsPage", info.CreditsPage},
                  {"ClosedCoverWidth", info.ClosedCoverWidth},
                  {"ClosedImageLeft", info.ClosedImageLeft}};
    if (!box)
        return o;
    QWidget* focus = box->focusWidget();
    const auto& cover = control<QWidget>(*box, "Panel4");
    auto running = [box](const char* timer) {
        return QJsonObject{{"running", box->findChild<Timer*>(timer)->enabled()}};
    };
    o["caption"] = box->windowTitle();
    o["Label4"] = control<QLabel>(*box, "Label4").text();
    o["Label5"] = control<QLabel>(*box, "Label5").text();
    o["MouseInside"] = box->pointerInside();
    o["Panel4"] = QJsonObject{{"left", cover.x()}, {"width", cover.width()}};
    o["Image1"] = QJsonObject{{"left", control<QWidget>(*box, "Image1").x()}};
    o["Timer1"] = running("Timer1");
    o["Timer2"] = running("Timer2");
    o["InfoHint"] = QJsonObject{{"caption", control<QLabel>(*box, "InfoHint").text()}};
    o["focus"] = focus ? focus->objectName() : QString();
    return o;
}

// The sheet's class as the state has always named it.
QString sheetClass(const DetailSheet& sheet) {
    return qobject_cast<const LocalitySheet*>(&sheet) ? "TDettagli" : "TDettagliZone";
}

// A detail sheet: its class, caption, client size and focused control, and
// each named control with its text and its geometry within its parent.
QJsonObject sheetJson(const DetailSheet& sheet) {
    QWidget* focus = sheet.focusWidget();
    QJsonObject o{{"class", sheetClass(sheet)},
                  {"caption", sheet.windowTitle()},
                  {"clientWidth", sheet.width()},
                  {"clientHeight", sheet.height()},
                  {"focus", focus ? focus->objectName() : QString()}};
    for (const QWidget* control : sheet.findChildren<QWidget*>()) {
        if (control->objectName().isEmpty() || control->objectName().startsWith("qt_"))
            continue;
        QString text;
        if (auto* label = qobject_cast<const QLabel*>(control))
            text = label->text();
        else if (auto* edit = qobject_cast<const QLineEdit*>(control))
            text = edit->text();
        else if (auto* button = qobject_cast<const QAbstractButton*>(control))
            text = button->text();
        QJsonObject entry{{"text", text},
                          {"visible", control->isVisible()},
                          {"left", control->x()},
                          {"top", control->y()},
                          {"width", control->width()},
                          {"height", control->height()},
                          {"bold", control->font().bold()},
                          {"tabStop", bool(control->focusPolicy() & Qt::TabFocus)}};
        o[control->objectName()] = entry;
    }
    return o;
}

// Where a label's caption leaves ink within its parent: its text aligned in
// the label as the label draws it (word-wrapped to the label's width where it
// wraps), down to the pixels its characters cover.
QRect captionRect(const QLabel* label) {
    const QRect contents = label->contentsRect().adjusted(std::max(label->indent(), 0), 0, 0, 0);
    const QFontMetrics metrics(label->font());
    QRect ink;
    if (label->wordWrap()) {
        ink = metrics.boundingRect(contents, int(label->alignment()) | Qt::TextWordWrap,
                                   label->text());
    } else {
        const QRect line = QStyle::alignedRect(
            label->layoutDirection(), label->alignment(),
            QSize(metrics.horizontalAdvance(label->text()), metrics.height()), contents);
        ink = metrics.tightBoundingRect(label->text())
                  .translated(line.left(), line.top() + metrics.ascent());
    }
    return ink.translated(label->pos());
}

// The visible named controls of a window, each with its parent and the
// rectangle it draws in, within that parent (for a label the rectangle of
// its caption), and whether any of it is cut off: by the parent, which shows
// nothing of a child beyond its edges, by the label itself, or, for a field,
// by the field cutting its text.
QJsonArray layoutJson(const QWidget& window) {
    QJsonArray controls;
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        const QString name = control->objectName();
        // A window opened from this one lists its controls itself.
        if (name.isEmpty() || name.startsWith("qt_") || !control->isVisible() ||
            control->window() != &window)
            continue;
        const QWidget* parent = control->parentWidget();
        const QString parentName = parent->objectName().isEmpty()
                                       ? QString::fromLatin1(parent->metaObject()->className())
                                       : parent->objectName();
        QRect drawn = control->geometry();
        if (const auto* label = qobject_cast<const QLabel*>(control);
            label && label->pixmap().isNull() && !label->text().isEmpty())
            drawn = captionRect(label);
        bool cut = !control->geometry().contains(drawn) || !parent->rect().contains(drawn);
        if (const auto* field = qobject_cast<const QLineEdit*>(control))
            cut = cut || fieldTextOverflow(field) > 0;
        controls.append(QJsonObject{{"name", name},
                                    {"parent", parentName},
                                    {"left", drawn.x()},
                                    {"top", drawn.y()},
                                    {"width", drawn.width()},
                                    {"height", drawn.height()},
                                    {"cut", cut}});
    }
    return controls;
}

// The ring that marks the focused control: the control it surrounds, whether
// it shows, and where, within the control's parent; null while there is none.
QJsonValue focusRingJson() {
    const FocusRing* ring = FocusRing::current();
    if (!ring || !ring->control())
        return QJsonValue::Null;
    return QJsonObject{{"around", ring->control()->objectName()},
                       {"visible", ring->isVisible()},
                       {"left", ring->x()},
                       {"top", ring->y()},
                       {"width", ring->width()},
                       {"height", ring->height()}};
}

// Where each window that is shown lies on the screen, by its object name:
// its frame's rectangle. A menu that pops up is not a window.
QJsonObject windowsJson() {
    QJsonObject windows;
    for (const QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || top->objectName().isEmpty() || top->windowType() == Qt::Popup)
            continue;
        const QRect frame = top->frameGeometry();
        windows[top->objectName()] = QJsonObject{{"left", frame.x()},
                                                 {"top", frame.y()},
                                                 {"width", frame.width()},
                                                 {"height", frame.height()}};
    }
    return windows;
}

} // namespace

QJsonObject stateJson(MainWindow& main, const RunState& run) {
    const LocalitySearch& search = run.localities;
    const LocalityRows& rows = search.rows();
    const auto* localities = main.findChild<LocalityView*>();
    QJsonObject o{
        {"active", activeName()},
        {"caption", main.windowTitle()},
        {"Cerca", searchBoxJson(&control<SearchBox>(main, "Cerca"))},
        {"checkedMode", checkedItem(main.findChild<QMenu*>("Ricerca1"))},
        {"clipboard", QGuiApplication::clipboard()->text()},
        {"Label2", control<QLabel>(main, "Label2").text()},
        {"CapHint", control<QLabel>(main, "CapHint").text()},
        {"StringGrid1", gridJson(&control<StringGrid>(main, "StringGrid1"))},
        {"ScrollBar1", barJson(&control<ScrollBar>(main, "ScrollBar1"))},
        {"notes", notesJson(control<QLabel>(main, "Label1"), control<QLineEdit>(main, "Edit1"))},
        {"RowRec", toJson(rows.offices)},
        {"RowBil", toJson(rows.secondNames)},
        {"RowNote", toJson(rows.notes)},
        {"SearchMode", search.modeDef().name},
        {"KeyLen", search.modeDef().keyLength},
        {"RecordCount", search.recordCount()},
        {"TopRecord", search.topRecord()},
        {"SavedRow", localities->results().savedRow()},
        {"LastSearchText", search.lastText()},
        {"HasProvinces", search.provinces().loaded},
        {"ProvinceCodes", toJson(search.provinces().codes)},
        {"visible", main.isVisible()},
        {"style", static_cast<const QProxyStyle*>(QApplication::style())->baseStyle()->name()},
        {"colourScheme", followsDesktopColours() ? "desktop" : "program"}};
    const auto* zone = main.findChild<StreetWindow*>();
    o["Zonec"] = zoneStateJson(run.streets, zone);
    QJsonObject layouts{{main.objectName(), layoutJson(main)}};
    if (zone) {
        o["Zone"] = zoneJson(*zone);
        layouts[zone->objectName()] = layoutJson(*zone);
    }
    o["about"] = aboutJson(run.about, main.findChild<AboutBox*>());
    if (auto* sheet = main.findChild<DetailSheet*>()) {
        o["sheet"] = sheetJson(*sheet);
        layouts[sheet->objectName()] = layoutJson(*sheet);
    }
    o["layout"] = layouts;
    o["focusRing"] = focusRingJson();
    o["windows"] = windowsJson();
    return o;
}

} // namespace lumetra
