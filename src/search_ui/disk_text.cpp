/*
 * Encodes screen text character by character into Windows-1252, writing NUL wherever a character
 * has no single byte.
 */
#include "search_ui/disk_text.h"

namespace lumetra {

std::string toDisk(const QString& text) {
    std::string out;
    out.reserve(text.size());
    for (QChar c : text) {
        auto bytes = utf8ToCp1252(QString(c).toStdString());
        out += bytes && bytes->size() == 1 ? (*bytes)[0] : '\0';
    }
    return out;
}

} // namespace lumetra
