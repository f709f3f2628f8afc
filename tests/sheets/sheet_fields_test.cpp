// Both detail sheets laid out at every whole resolution from 72 to 216 pixels
// per inch, in the test's own process: the captions push the fields right
// where the running font needs it, and the fields stay inside their panel.
#include "sheets/locality_sheet.h"
#include "sheets/street_sheet.h"

#include <QLabel>
#include <QLineEdit>
#include <QRect>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace lumetra {
namespace {

// A sheet to lay out, with the controls the layout checks compare.
struct SheetCase {
    const char* name;
    // Builds the sheet for one fixed record at the given pixels per inch, with no parent widget.
    std::function<std::unique_ptr<DetailSheet>(int ppi)> open;
    // The rows' captions and the fields they name.
    std::vector<std::pair<const char*, const char*>> captioned;
    // The fields that run to the panel's right margin.
    std::vector<const char*> toMargin;
};

const SheetCase kSheets[] = {
    {"Locality",
     [](int ppi) {
         return std::make_unique<LocalitySheet>(LocalityDetails{.name = "ALFA",
                                                                .secondName = "ALPHA",
                                                                .provinceCode = "RM",
                                                                .provinceName = "Roma",
                                                                .hasProvinceTable = true,
                                                                .code = "00118",
                                                                .office = "UFFICIO ALFA",
                                                                .notes = "NOTA ALFA"},
                                                ppi, nullptr);
     },
     {{"LLoc", "ELoc"}, {"LPv", "EPv"}, {"LCap", "ECap"}, {"LRec", "ERec"}, {"LNot", "ENot"}},
     {"ELoc", "EBil", "ERec", "ENot"}},
    {"Street",
     [](int ppi) {
         return std::make_unique<StreetSheet>(StreetDetails{.city = "Milano",
                                                            .province = "MI",
                                                            .designation = "VIA",
                                                            .street = "VIA ALFA",
                                                            .code = "20121",
                                                            .office = "MILANO CENTRO",
                                                            .notes = "DA 1 A 99"},
                                              ppi, nullptr);
     },
     {{"LCitZon", "ECitZon"},
      {"Label2", "EViaZon"},
      {"Label1", "ECapZon"},
      {"LUffCon", "EUffCon"},
      {"LCivZon", "ECivZon"}},
     {"ELocZon", "EUffCon", "ECivZon"}},
};

// Throws instead of returning null, so a missing control ends the case with its name; GoogleTest
// reports the uncaught exception as a failure.
template <class Control> const Control& child(const QWidget& parent, const char* name) {
    const auto* found = parent.findChild<const Control*>(name);
    if (!found)
        throw std::runtime_error(std::string("no control ") + name);
    return *found;
}

TEST(SheetFields, StayInsideTheirPanelAtEveryResolution) {
    for (const SheetCase& c : kSheets)
        for (int ppi = 72; ppi <= 216; ++ppi) {
            SCOPED_TRACE(std::string(c.name) + " sheet at " + std::to_string(ppi) + " ppi");
            const std::unique_ptr<DetailSheet> sheet = c.open(ppi);
            const auto& panel = child<QWidget>(*sheet, "Panel1");
            // Within the panel's bevels: one pixel each, with a border between.
            const QRect inside = panel.rect().adjusted(3, 3, -3, -3);
            // findChildren searches all descendants, but only line edits and labels are checked.
            for (const QWidget* control : panel.findChildren<const QWidget*>()) {
                if (qobject_cast<const QLineEdit*>(control) ||
                    qobject_cast<const QLabel*>(control)) {
                    EXPECT_TRUE(inside.contains(control->geometry()))
                        << control->objectName().toStdString() << " runs past the panel";
                }
            }
            // The first field in toMargin sets the right edge that all the others must share.
            const int margin = child<QLineEdit>(panel, c.toMargin.front()).geometry().right();
            for (const char* name : c.toMargin)
                EXPECT_EQ(child<QLineEdit>(panel, name).geometry().right(), margin) << name;
            // QRect::right() is left + width - 1, so a caption from 8 with width 56 ends at 63 and
            // may touch a field starting at 64.
            for (const auto& [caption, field] : c.captioned)
                EXPECT_LT(child<QLabel>(panel, caption).geometry().right(),
                          child<QLineEdit>(panel, field).x())
                    << caption << " reaches " << field;
        }
}

} // namespace
} // namespace lumetra
