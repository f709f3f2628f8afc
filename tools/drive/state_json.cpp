#include "drive/state_json.h"
#include "app/capc_state.h"
#include "app/info_state.h"

#include "app/taboutbox.h"
#include "app/tcapf.h"
#include "search_ui/search_box.h"
#include "sheets/detail_sheet.h"
#include "streets/tzone.h"
#include "streets/zonec_state.h"
#include "toolkit/application.h"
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
#include <QStyle>

namespace lumetra {
namespace {

QJsonArray toJson(const QStringList& list) {
    return QJsonArray::fromStringList(list);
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
            {"rowHeight", grid->defaultRowHeight()}};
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

QJsonObject searchBoxJson(const SearchBox* box) {
    QJsonObject o = editJson(box);
    o["noMatch"] = box->noMatch();
    return o;
}

// The object name of the checked item of a menu; empty when none is.
QString checkedItem(const QMenu* menu) {
    for (const QAction* item : menu->actions())
        if (item->isChecked())
            return item->objectName();
    return {};
}

QJsonObject notesJson(const QLabel* label, const QLineEdit* edit) {
    return {{"visible", label->isVisible() && edit->isVisible()},
            {"labelVisible", label->isVisible()},
            {"editVisible", edit->isVisible()},
            {"text", edit->text()}};
}

QString activeName() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w)
        w = QApplication::activeWindow();
    return w ? w->objectName() : QString();
}

QJsonObject zoneJson(const TZone& w) {
    auto shown = [](const QWidget* c) { return c->isVisible(); };
    return {{"caption", w.windowTitle()},
            {"ComboBox1", QJsonObject{{"index", w.ComboBox1->currentIndex()},
                                      {"top", w.ComboBox1->y()},
                                      {"count", w.ComboBox1->count()}}},
            {"Label2", QJsonObject{{"top", w.Label2->y()}}},
            {"LCapGen", shown(w.LCapGen)},
            {"ECapGen", QJsonObject{{"visible", shown(w.ECapGen)}, {"text", w.ECapGen->text()}}},
            {"Label1", shown(w.Label1)},
            {"Panel2", shown(w.Panel2)},
            {"CercaZona", searchBoxJson(w.CercaZona)},
            {"StringGrid2", gridJson(w.StringGrid2)},
            {"ScrollBar2", barJson(w.ScrollBar2)},
            {"notes", notesJson(w.Label3, w.Edit1)},
            {"ZoneHint", w.ZoneHint->text()}};
}

QJsonObject zoneStateJson(const ZonecState& z) {
    return {{"StreetTopRecord", z.StreetTopRecord},
            {"StreetCount", z.StreetCount},
            {"HasCivici", z.HasCivici},
            {"StreetSavedRow", z.StreetSavedRow},
            {"LastStreetText", z.LastStreetText},
            {"StreetRowPv", toJson(z.StreetRowPv)},
            {"StreetRowCap", toJson(z.StreetRowCap)},
            {"StreetRowUff", toJson(z.StreetRowUff)},
            {"StreetRowCiv", toJson(z.StreetRowCiv)}};
}

// The About box unit's state, and the box's own while one is open.
QJsonObject aboutJson(const InfoState& info, const TAboutBox* box) {
    QJsonObject o{{"CoverState", QString::fromStdString(info.CoverState)},
                  {"CreditsOffset", info.CreditsOffset},
                  {"CreditsPage", info.CreditsPage},
                  {"ClosedCoverWidth", info.ClosedCoverWidth},
                  {"ClosedImageLeft", info.ClosedImageLeft}};
    if (!box)
        return o;
    QWidget* focus = box->focusWidget();
    o["caption"] = box->windowTitle();
    o["Label4"] = box->Label4->text();
    o["Label5"] = box->Label5->text();
    o["MouseInside"] = box->MouseInside;
    o["Panel4"] = QJsonObject{{"left", box->Panel4->x()}, {"width", box->Panel4->width()}};
    o["Image1"] = QJsonObject{{"left", box->Image1->x()}};
    o["Timer1"] = QJsonObject{{"running", box->Timer1->enabled()}};
    o["Timer2"] = QJsonObject{{"running", box->Timer2->enabled()}};
    o["InfoHint"] = QJsonObject{{"caption", box->InfoHint->text()}};
    o["focus"] = focus ? focus->objectName() : QString();
    return o;
}

// A detail sheet: its class, caption, client size and focused control, and
// each named control with its text and its geometry within its parent.
QJsonObject sheetJson(const DetailSheet& sheet) {
    QString className = QString::fromLatin1(sheet.metaObject()->className());
    QWidget* focus = sheet.focusWidget();
    QJsonObject o{{"class", className.section("::", -1)},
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
// rectangle it draws in, within that parent: for a label the rectangle of
// its caption, and whether the label cuts it.
QJsonArray layoutJson(const QWidget& window) {
    QJsonArray controls;
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        const QString name = control->objectName();
        if (name.isEmpty() || name.startsWith("qt_") || !control->isVisible())
            continue;
        const QWidget* parent = control->parentWidget();
        const QString parentName = parent->objectName().isEmpty()
                                       ? QString::fromLatin1(parent->metaObject()->className())
                                       : parent->objectName();
        QRect drawn = control->geometry();
        bool cut = false;
        if (const auto* label = qobject_cast<const QLabel*>(control);
            label && label->pixmap().isNull() && !label->text().isEmpty()) {
            drawn = captionRect(label);
            cut = !control->geometry().contains(drawn);
        }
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

} // namespace

QJsonObject stateJson(TCapF& main, CapcState& s, ZonecState& z, InfoState& info) {
    QJsonObject o{{"active", activeName()},
                  {"caption", main.windowTitle()},
                  {"Cerca", searchBoxJson(main.Cerca)},
                  {"checkedMode", checkedItem(main.Ricerca1)},
                  {"clipboard", QGuiApplication::clipboard()->text()},
                  {"Label2", main.Label2->text()},
                  {"CapHint", main.CapHint->text()},
                  {"StringGrid1", gridJson(main.StringGrid1)},
                  {"ScrollBar1", barJson(main.ScrollBar1)},
                  {"notes", notesJson(main.Label1, main.Edit1)},
                  {"RowRec", toJson(s.RowRec)},
                  {"RowBil", toJson(s.RowBil)},
                  {"RowNote", toJson(s.RowNote)},
                  {"SearchMode", s.SearchMode},
                  {"KeyLen", s.KeyLen},
                  {"RecordCount", s.RecordCount},
                  {"TopRecord", s.TopRecord},
                  {"SavedRow", s.SavedRow},
                  {"LastSearchText", s.LastSearchText},
                  {"HasProvinces", s.HasProvinces},
                  {"ProvinceCodes", toJson(s.ProvinceCodes)},
                  {"visible", main.isVisible()},
                  {"Zonec", zoneStateJson(z)}};
    QJsonObject layouts{{main.objectName(), layoutJson(main)}};
    if (auto* zone = main.findChild<TZone*>()) {
        o["Zone"] = zoneJson(*zone);
        layouts[zone->objectName()] = layoutJson(*zone);
    }
    o["about"] = aboutJson(info, main.findChild<TAboutBox*>());
    if (auto* sheet = main.findChild<DetailSheet*>()) {
        o["sheet"] = sheetJson(*sheet);
        layouts[sheet->objectName()] = layoutJson(*sheet);
    }
    o["layout"] = layouts;
    return o;
}

} // namespace lumetra
