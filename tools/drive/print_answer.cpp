/*
 * Turns the text of a "print" action into a PrintAnswer and, when a print dialog opens, into the
 * printer the dialog returns. Every outcome goes out through the report callback as one {"print":
 * …} object. A recording printer sends its draw operations as JSON, and a failing one throws
 * before it sends anything. A PDF file is written by the printer from pdfPrinter, and the file is
 * reported only after that printer returns.
 */
#include "drive/print_answer.h"

#include <QJsonArray>

#include <type_traits>

namespace lumetra {
namespace {

using Report = std::function<void(const QJsonObject&)>;

// Each draw operation becomes one object keyed by its kind: "font", "text", or, for any other
// alternative of the variant, "line" with x1, y1, x2, y2.
QJsonObject opJson(const DrawOp& op) {
    return std::visit(
        [](const auto& o) -> QJsonObject {
            using T = std::decay_t<decltype(o)>;
            if constexpr (std::is_same_v<T, FontOp>)
                return {{"font", QJsonObject{{"family", o.family},
                                             {"bold", o.bold},
                                             {"points", o.points},
                                             {"em", o.em}}}};
            else if constexpr (std::is_same_v<T, TextOp>)
                return {{"text", o.text}, {"x", o.x}, {"y", o.y}};
            else
                return {{"line", QJsonArray{o.x1, o.y1, o.x2, o.y2}}};
        },
        op);
}

// Draws nothing: reports the job it is given, or fails as a printer that
// cannot start a job.
class RecordingPrinter : public Printer {
public:
    RecordingPrinter(const PrinterPage& page, bool fails, Report report)
        : page_(page), fails_(fails), report_(std::move(report)) {}

    PrinterPage page() const override { return page_; }

    void print(const QString& title, const DrawOps& ops) override {
        // Throws before anything is reported, so a failing job produces only the error and no
        // "print" line.
        if (fails_)
            throw PrintError("Errore di stampa: impossibile avviare la stampa su lumetra-drive");
        QJsonArray drawn;
        for (const DrawOp& op : ops)
            drawn.append(opJson(op));
        // The page count is always 1; every operation of the job goes into this one page.
        report_({{"print", QJsonObject{{"title", title}, {"pages", 1}, {"ops", drawn}}}});
    }

private:
    PrinterPage page_;
    bool fails_;
    Report report_;
};

// A real printer writing a PDF file, which reports the file once written.
class PdfFile : public Printer {
public:
    PdfFile(const QString& file, Report report)
        : file_(file), printer_(pdfPrinter(file)), report_(std::move(report)) {}

    PrinterPage page() const override { return printer_->page(); }

    void print(const QString& title, const DrawOps& ops) override {
        printer_->print(title, ops);
        // If the underlying printer throws, this line is never reached, so a "file" report means
        // the PDF was written.
        report_({{"print", QJsonObject{{"title", title}, {"file", file_}}}});
    }

private:
    QString file_;
    std::unique_ptr<Printer> printer_;
    Report report_;
};

} // namespace

std::optional<PrintAnswer> parsePrintAnswer(const QString& text) {
    const QStringList args = text.split(' ', Qt::SkipEmptyParts);
    // Only the single word counts: "cancel now" falls through to the four-word check and is
    // rejected.
    if (args == QStringList{"cancel"})
        return PrintAnswer{};
    if (args == QStringList{"fail"})
        return PrintAnswer{PrintAnswer::Fail, {PageOrientation::Portrait, 2400, 3400, 300}, {}};
    if (args.size() >= 2 && args[0] == "pdf")
        return PrintAnswer{PrintAnswer::Pdf, {}, text.trimmed().section(' ', 1).trimmed()};
    if (args.size() != 4 || (args[3] != "portrait" && args[3] != "landscape"))
        return std::nullopt;
    // All three numbers must parse and be positive: "2400 3400 300 landscape" is accepted, and
    // "2400 0 300 portrait" gives nullopt.
    bool ok[3] = {};
    PrinterPage page{args[3] == "landscape" ? PageOrientation::Landscape
                                            : PageOrientation::Portrait,
                     args[0].toInt(&ok[0]), args[1].toInt(&ok[1]), args[2].toInt(&ok[2])};
    if (!ok[0] || !ok[1] || !ok[2] || page.width <= 0 || page.height <= 0 || page.dpi <= 0)
        return std::nullopt;
    return PrintAnswer{PrintAnswer::Record, page, {}};
}

std::unique_ptr<Printer> answerPrintDialog(const PrintAnswer& answer, Report report) {
    switch (answer.kind) {
    case PrintAnswer::Record:
    case PrintAnswer::Fail:
        // Record and Fail build the same printer; only the fails flag differs.
        return std::make_unique<RecordingPrinter>(answer.page, answer.kind == PrintAnswer::Fail,
                                                  std::move(report));
    case PrintAnswer::Pdf:
        return std::make_unique<PdfFile>(answer.file, std::move(report));
    case PrintAnswer::Cancel:
        break;
    }
    // Reached for Cancel, which returns nullptr after reporting.
    report({{"print", QJsonObject{{"cancelled", true}}}});
    return nullptr;
}

} // namespace lumetra
