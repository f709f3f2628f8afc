#include "toolkit/printing.h"

#include "toolkit/whole_file.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

#include <utility>

namespace lumetra {
namespace {

PrintDialogHandler& installedHandler() {
    static PrintDialogHandler handler;
    return handler;
}

// Replays draw operations on a painter. A text's point is the top-left
// corner of its character cell, so it is drawn on the baseline one ascent
// below. A font's size is set as its em height in device pixels, which is the
// size in points at the device's resolution.
class Canvas {
public:
    explicit Canvas(QPainter& painter) : painter_(painter) {}

    void operator()(const FontOp& op) const {
        QFont font(op.family);
        font.setBold(op.bold);
        font.setPixelSize(op.em);
        painter_.setFont(font);
    }
    void operator()(const TextOp& op) const {
        const qreal ascent = QFontMetricsF(painter_.font(), painter_.device()).ascent();
        painter_.drawText(QPointF(op.x, op.y + ascent), op.text);
    }
    void operator()(const LineOp& op) const { painter_.drawLine(op.x1, op.y1, op.x2, op.y2); }

private:
    QPainter& painter_;
};

// Draws ops on device as one page: begin, the operations, end, each step
// checked. `where` names the printer or file in the error.
void drawPage(QPaintDevice& device, const DrawOps& ops, const std::string& where) {
    QPainter painter;
    if (!painter.begin(&device))
        throw PrintError("Errore di stampa: impossibile avviare la stampa su " + where);
    const Canvas canvas(painter);
    for (const DrawOp& op : ops)
        std::visit(canvas, op);
    if (!painter.end())
        throw PrintError("Errore di stampa: impossibile completare la stampa su " + where);
}

// A printer of the platform's printing system, or a PDF file.
class QtPrinter : public Printer {
public:
    explicit QtPrinter(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {}

    PrinterPage page() const override {
        const QRect area = printer_->pageRect(QPrinter::DevicePixel).toRect();
        const bool landscape = printer_->pageLayout().orientation() == QPageLayout::Landscape;
        return {landscape ? PageOrientation::Landscape : PageOrientation::Portrait, area.width(),
                area.height(), printer_->logicalDpiY()};
    }

    void print(const QString& title, const DrawOps& ops) override {
        printer_->setDocName(title);
        if (printer_->outputFormat() == QPrinter::PdfFormat &&
            !printer_->outputFileName().isEmpty()) {
            printFile(title, ops);
            return;
        }
        const std::string name = printer_->printerName().toStdString();
        drawPage(*printer_, ops, name);
        if (printer_->printerState() == QPrinter::Error)
            throw PrintError("Errore di stampa: impossibile completare la stampa su " + name);
    }

private:
    // A PDF file, with the page and resolution chosen for the printer, written
    // whole or not at all: a failed print leaves a file that was there as it
    // was.
    void printFile(const QString& title, const DrawOps& ops) const {
        const QString file = printer_->outputFileName();
        try {
            WholeFileWriter output(file);
            QPdfWriter pdf(&output.device());
            pdf.setPageLayout(printer_->pageLayout());
            pdf.setResolution(printer_->resolution());
            pdf.setTitle(title);
            pdf.setCreator(printer_->creator());
            drawPage(pdf, ops, file.toStdString());
            output.commit();
        } catch (const FileWriteError& error) {
            throw PrintError(std::string("Errore di stampa: ") + error.what());
        }
    }

    std::unique_ptr<QPrinter> printer_;
};

} // namespace

std::unique_ptr<Printer> PrintDialog::execute() const {
    if (const PrintDialogHandler handler = installedHandler())
        return handler();
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), parent_);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return std::make_unique<QtPrinter>(std::move(printer));
}

PrintDialogHandler setPrintDialogHandler(PrintDialogHandler handler) {
    return std::exchange(installedHandler(), std::move(handler));
}

std::unique_ptr<Printer> pdfPrinter(const QString& file) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    return std::make_unique<QtPrinter>(std::move(printer));
}

} // namespace lumetra
