/*
 * Converts between the data files' Windows-1252 bytes and screen text one character at a time
 * through tables, and turns screen text back into bytes, with a NUL byte for any character the
 * code page lacks.
 */
#include "text/disk_text.h"

#include "common/cp1252.h"

namespace lumetra {

QString fromDisk(std::string_view bytes) {
    // The text has exactly one character per byte, so it is sized once and every slot is filled by
    // the loop.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (char b : bytes)
        *out++ = QChar(Cp1252CodeUnits[static_cast<unsigned char>(b)]);
    return text;
}

std::string toDisk(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text)
        out += cp1252Byte(c.unicode()).value_or('\0');
    return out;
}

QString capitalsOnDisk(const QString& text) {
    QString capitals = text;
    for (QChar& c : capitals) {
        const QChar upper = c.toUpper();
        // A capital is taken only when Windows-1252 can encode it; otherwise the letter stays as
        // typed.
        if (upper != c && cp1252Byte(upper.unicode()))
            c = upper;
    }
    return capitals;
}

} // namespace lumetra
