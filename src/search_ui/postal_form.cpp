#include "search_ui/postal_form.h"

#include "search_ui/disk_text.h"

#include <QStringList>

namespace lumetra {
namespace {

bool writable(const QString& text) {
    return toDisk(text).find('\0') == std::string::npos;
}

// The capital of a letter, where the data files can hold it; a letter without
// a single capital, or whose capital they cannot hold, stays as it is.
QChar capital(QChar c) {
    const QChar upper = c.toUpper();
    return upper != c && writable(QString(upper)) ? upper : c;
}

// What one character of a search text becomes.
QString fold(QChar c) {
    static const QString apostropheVowels = QStringLiteral("àèéìòùÀÈÉÌÒÙ");
    if (c == QChar(0x2019) || c == QChar(0x2018))
        return QStringLiteral("'");
    if (c == QChar(0xDF))
        return QStringLiteral("SS");
    QString folded(c);
    if (c.isLetter()) {
        const QString decomposed = folded.normalized(QString::NormalizationForm_D);
        QString bare;
        for (QChar part : decomposed)
            if (!part.isMark())
                bare += part;
        if (!bare.isEmpty())
            folded = bare;
        if (apostropheVowels.contains(c))
            folded += '\'';
    }
    for (QChar& part : folded)
        part = capital(part);
    return folded;
}

} // namespace

std::optional<EditedText> postalForm(const QString& text, int cursor, int maxLength) {
    QStringList pieces;
    qsizetype length = 0;
    for (QChar c : text) {
        pieces << fold(c);
        length += pieces.back().size();
    }
    for (int i = cursor - 1; length > maxLength && i >= 0; --i) {
        length -= pieces[i].size();
        pieces[i].clear();
    }
    if (length > maxLength)
        return std::nullopt;
    EditedText edited{pieces.join(QString()), 0};
    for (int i = 0; i < cursor && i < pieces.size(); ++i)
        edited.cursor += static_cast<int>(pieces[i].size());
    if (!writable(edited.text))
        return std::nullopt;
    return edited;
}

} // namespace lumetra
