#include "desktop/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace zandrel::gui {

namespace {

constexpr char kContext[] = "Zandrel";

QPointer<QTranslator> ownTranslator;
QPointer<QTranslator> qtTranslator;

void drop(QPointer<QTranslator>& translator) {
    if (!translator) return;
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

// A translator of the given catalogue for the locale's languages, installed;
// none where no catalogue matches.
QPointer<QTranslator> install(const QLocale& locale, const QString& catalogue, const QString& folder) {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(locale, catalogue, QStringLiteral("_"), folder)) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

}  // namespace

void installTranslations(const QLocale& locale) {
    drop(ownTranslator);
    drop(qtTranslator);
    const QStringList languages = locale.uiLanguages();
    const QLocale first = languages.isEmpty() ? locale : QLocale(languages.first());
    if (first.language() == QLocale::English || first.language() == QLocale::C) return;
    ownTranslator = install(locale, QStringLiteral("zandrel"), QStringLiteral(":/i18n"));
    qtTranslator = install(locale, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

QString translated(const char* english) { return QCoreApplication::translate(kContext, english); }

QString shownMessage(Message message) {
    // `//~ message NAME` marks the catalogue entry whose Japanese text is
    // also the batch driver's (engine/messages.h).
    switch (message) {
        case Message::Overflow:
            //~ message Overflow
            return translated(QT_TRANSLATE_NOOP("Zandrel", "The value is too large."));
        case Message::PercentOverflow:
            //~ message PercentOverflow
            return translated(QT_TRANSLATE_NOOP("Zandrel", "The percent result is too large."));
        case Message::DivisionByZero:
            //~ message DivisionByZero
            return translated(QT_TRANSLATE_NOOP("Zandrel", "Cannot divide by zero."));
        case Message::QuitQuestion:
            //~ message QuitQuestion
            return translated(QT_TRANSLATE_NOOP("Zandrel", "Quit Zandrel?"));
        case Message::HistoryFolderRefuses:
            //~ message HistoryFolderRefuses
            return translated(QT_TRANSLATE_NOOP("Zandrel", "Cannot save the history: the folder may not be written."));
        case Message::HistoryDiskFull:
            //~ message HistoryDiskFull
            return translated(QT_TRANSLATE_NOOP("Zandrel", "Cannot save the history: the disk is full."));
        case Message::HistoryNotAFile:
            //~ message HistoryNotAFile
            return translated(QT_TRANSLATE_NOOP("Zandrel", "Cannot save the history: that name is not a file."));
        case Message::HistoryNotWritten:
            //~ message HistoryNotWritten
            return translated(QT_TRANSLATE_NOOP("Zandrel", "Cannot save the history: the file could not be written."));
        case Message::KeptHistoryNotRead:
            //~ message KeptHistoryNotRead
            return translated(QT_TRANSLATE_NOOP("Zandrel",
                                                "The kept history could not be read. It was set aside, with .unreadable "
                                                "added to its name, and the history starts empty."));
        case Message::KeptHistoryNotStored:
            //~ message KeptHistoryNotStored
            return translated(QT_TRANSLATE_NOOP("Zandrel", "Cannot keep the history: its file could not be written."));
    }
    return {};
}

}  // namespace zandrel::gui
