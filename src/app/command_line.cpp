#include "app/command_line.h"

#include <QCommandLineParser>

namespace lumetra {

CommandLineRequest readCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // A single dash starts a long name, so that Qt's own options (-platform,
    // -reverse) are never read as bundles of -h and -v.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{"h", "help"});
    const QCommandLineOption version(QStringList{"v", "version"});
    parser.addOption(help);
    parser.addOption(version);
    // Unknown options make parse() report an error but the known ones are
    // still read: the unknown ones are ignored.
    parser.parse(arguments);
    const QStringList given = parser.optionNames();
    for (const QString& name : given) {
        if (help.names().contains(name))
            return CommandLineRequest::Help;
        if (version.names().contains(name))
            return CommandLineRequest::Version;
    }
    return CommandLineRequest::Run;
}

QString helpText() {
    return QStringLiteral(
        "Uso: lumetra [OPZIONE]\n"
        "Trova i Codici di Avviamento Postale (C.A.P.) delle località italiane e, per\n"
        "le città divise in zone postali, delle loro vie e piazze.\n"
        "\n"
        "  -h, --help     mostra questo aiuto ed esce\n"
        "  -v, --version  mostra la versione ed esce\n"
        "\n"
        "Senza opzioni apre la finestra del programma; gli altri argomenti sono\n"
        "ignorati. I dati sono letti dalla cartella del programma.\n");
}

QString versionText() {
    return QStringLiteral("lumetra " LUMETRA_VERSION " (dati al " LUMETRA_DATA_DATE ")\n");
}

} // namespace lumetra
